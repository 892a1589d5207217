// Input: touches, the mouse and the keyboard, as one fixed state per frame.
//
// Back ends (the desktop window, the browser, a replay) push raw events whenever
// they arrive through OnPointerDown/Move/Up, OnKey and friends. BeginFrame, the
// first service hook of a frame, turns what arrived since the previous frame into
// this frame's state, which then stays fixed for the whole frame: every behaviour
// reads the same touches whichever of them runs first.
//
// Coordinates: screen pixels, origin at the BOTTOM-left corner, x right, y up.
// Window systems that count from the top (GLFW, the browser) flip with
// FromTopLeft before they feed an event.
//
// Pointers: id 0 is the mouse (its left button); touch back ends number their
// fingers from 1. With mouseActsAsTouch (the default) the mouse also shows as
// touch 0, so that the game, written for phones, plays with a mouse unchanged.
//
// Nothing is lost between frames: a pointer, a key or a mouse button shows at most
// one change per frame, and a change that cannot show in this frame waits, in
// order, for the next. A finger that goes down and up between two frames reads
// Began in one frame and Ended in the next; a key pressed and released between two
// frames reads down in one frame and up in the next.
//
// Touch phases of a frame:
//   Began       the finger went down; position is where it went down, delta zero
//   Moved       it is down and moved; delta is the movement since the previous frame
//   Stationary  it is down and did not move; delta zero
//   Ended       it was lifted; position is where, delta the last bit of movement
//   Canceled    the system took it away; like Ended, but no tap
//
// The mouse wheel: OnScroll adds up every notch that arrives before a frame; the
// frame shows the sum as mouseScrollDelta (y up is the wheel turned away from
// the player, x right a sideways tilt) and the next frame starts from zero.
// mousePosition is where the pointer hovers, so the wheel acts on what is under it.
//
// Focus: Focused() is false while the window has lost the keyboard or is
// minimised (the window says so through SetFocused); true by default and in
// headless worlds.
//
// Data: one small record per finger that is down, a bit triple (held, went down,
// went up) per key and mouse button, and two event vectors (arrived, waiting) that
// keep their capacity, so a frame allocates nothing once the game is running.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/world_service.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch.h"
#include "engine/math/vec.h"

namespace engine {

class Input final : public WorldService {
  public:
    // The mouse's pointer id. Touch back ends number their fingers from 1.
    static constexpr int kMousePointer = 0;
    // Left, right, middle.
    static constexpr int kMouseButtonCount = 3;
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;
    // Input runs before every other service, so that they see this frame's state.
    static constexpr int kOrder = -1000;

    explicit Input(World& world);

    // The mouse also shows as touch 0 (its left button is the finger).
    bool mouseActsAsTouch = true;

    // Raw event feed for back ends; call at any time, in the order things happened.
    void OnPointerDown(int pointerId, Vec2 position);
    void OnPointerMove(int pointerId, Vec2 position);
    void OnPointerUp(int pointerId, Vec2 position);
    // The system took the pointer away (touchcancel): it ends where it last was.
    void OnPointerCancel(int pointerId);
    void OnKey(Key key, bool down);
    // The right (1) and middle (2) buttons; button 0 is the pointer kMousePointer.
    void OnMouseButton(int button, bool down);
    // The window lost the keyboard and pointer: every key and button comes up and
    // every finger is canceled, so nothing stays stuck down.
    void OnFocusLost();
    // Wheel notches (fractions from a touchpad); they add up until the next frame.
    void OnScroll(Vec2 notches);
    // Takes effect at once. Sizes below 1 pixel are refused with an error.
    void SetScreenSize(int width, int height);

    bool Focused() const;
    void SetFocused(bool focused);

    // A window-system position (origin top-left, y down) in input coordinates.
    Vec2 FromTopLeft(Vec2 topLeftPixels) const;
    // The last position fed for a pointer (also events still waiting), or the
    // centre of the screen for a pointer never seen.
    Vec2 LastFedPosition(int pointerId) const;

    // A raw event as a recorder sees it; fed back through the calls above it is
    // the same event again.
    struct RawEvent {
        enum class Kind : uint8_t {
            PointerDown,
            PointerMove,
            PointerUp,
            PointerCancel,
            Key,
            Button
        };
        Kind kind;
        int id;  // pointer id, key index or mouse button
        Vec2 position;
        bool down;
    };
    // Called with every raw event as it is fed, and the number of the frame whose
    // BeginFrame first takes it (script events are fed inside that BeginFrame,
    // a back end's before it): a recorded run is the list of these. One listener;
    // an empty function removes it.
    using RawEventListener = std::function<void(int64_t frame, const RawEvent&)>;
    void SetRawEventListener(RawEventListener listener) { listener_ = std::move(listener); }

    // This frame's touches, in the order their fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    // Scripted input for tests, replays and the autoplay bot.
    ScriptedInput& script() { return script_; }

    // Static facade over the current world --------------------------------------
    static int touchCount();
    // An index outside 0..touchCount()-1 logs an error and returns a Canceled touch
    // with fingerId -1 (which no drag or tap logic acts on).
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // This frame's wheel notches (zero when the wheel did not turn).
    static Vec2 mouseScrollDelta();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static int screenWidth();
    static int screenHeight();
    static ScriptedInput& Script();

    int Order() const override { return kOrder; }
    void BeginFrame() override;

  private:
    enum class EventKind : uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        Key,
        Button
    };
    struct Event {
        EventKind kind;
        int id;  // pointer id, key index or mouse button
        Vec2 position;
        bool down;
    };
    struct Pointer {
        int id;
        Vec2 reported;  // where the last frame showed it: the base of this frame's delta
        Vec2 raw;       // where the events left it
        TouchPhase shown = TouchPhase::Began;
        bool beganPending = true;
        bool endPending = false;
        bool cancelPending = false;
        bool ending() const { return endPending || cancelPending; }
    };
    struct Switch {
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
    };
    // Who an event belongs to, so that a waiting event holds back the later ones
    // of the same pointer, key or button and order is kept.
    struct Channel {
        uint8_t group;  // 0 pointer, 1 key, 2 button
        int id;
        bool operator==(const Channel&) const = default;
    };

    void Push(EventKind kind, int id, Vec2 position, bool down);
    // False when the event has to wait for the next frame.
    bool Apply(const Event& e);
    bool ApplyPointer(const Event& e);
    static bool ApplySwitch(Switch& s, bool down);
    Pointer* FindPointer(int id);
    void BuildTouches();
    static Channel ChannelOf(const Event& e);
    const Switch* KeySwitch(Key key) const;
    const Switch* ButtonSwitch(int button) const;
    static Input& Current();

    std::vector<Event> arrived_;
    std::vector<Event> working_;
    std::vector<Channel> heldBack_;
    std::vector<Pointer> pointers_;
    std::vector<std::pair<int, Vec2>> lastFed_;
    std::vector<Touch> touches_;
    Switch keys_[kKeyCount];
    Switch buttons_[kMouseButtonCount];
    Vec2 mousePosition_{0.f};
    Vec2 scrollArrived_{0.f};
    Vec2 scrollDelta_{0.f};
    bool focused_ = true;
    int width_ = kDefaultScreenWidth;
    int height_ = kDefaultScreenHeight;
    ScriptedInput script_;
    RawEventListener listener_;
    bool inBeginFrame_ = false;
};

}  // namespace engine
