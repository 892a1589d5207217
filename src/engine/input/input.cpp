// How a frame's input state is made (BeginFrame):
//   1. the script feeds its events due in this frame (after the back end's, which
//      arrived earlier);
//   2. fingers that showed Ended or Canceled last frame are forgotten;
//   3. the arrived events are applied in order. An event that would be a second
//      change in this frame for its pointer, key or button (an up after a down, a
//      down after an up) waits for the next frame, and so does every later event
//      of the same pointer, key or button, so nothing is reordered or dropped;
//   4. each finger shows one phase: Began if it went down, Ended/Canceled if it
//      came up, else Moved or Stationary by comparing where the events left it with
//      where the previous frame showed it. Mouse button 0 follows pointer 0.
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Input::Input(World& world) : WorldService(world), script_(world, *this) {
    arrived_.reserve(64);
    working_.reserve(64);
    heldBack_.reserve(8);
    pointers_.reserve(10);
    lastFed_.reserve(10);
    touches_.reserve(10);
    mousePosition_ = Vec2(float(width_) * 0.5f, float(height_) * 0.5f);
}

// --- raw feed ----------------------------------------------------------------------

void Input::Push(EventKind kind, int id, Vec2 position, bool down) {
    arrived_.push_back(Event{kind, id, position, down});
    if (kind == EventKind::Key || kind == EventKind::Button || kind == EventKind::PointerCancel)
        return;
    for (auto& [pointer, at] : lastFed_)
        if (pointer == id) {
            at = position;
            return;
        }
    lastFed_.emplace_back(id, position);
}

void Input::OnPointerDown(int pointerId, Vec2 position) {
    Push(EventKind::PointerDown, pointerId, position, true);
}
void Input::OnPointerMove(int pointerId, Vec2 position) {
    Push(EventKind::PointerMove, pointerId, position, true);
}
void Input::OnPointerUp(int pointerId, Vec2 position) {
    Push(EventKind::PointerUp, pointerId, position, false);
}
void Input::OnPointerCancel(int pointerId) {
    Push(EventKind::PointerCancel, pointerId, Vec2(0.f), false);
}

void Input::OnKey(Key key, bool down) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) {
        Log::Warning("Input::OnKey: key code " + std::to_string(index) +
                     " is not an engine::Key; the back end should map it or drop it");
        return;
    }
    Push(EventKind::Key, index, Vec2(0.f), down);
}

void Input::OnMouseButton(int button, bool down) {
    if (button == 0) {
        // The left button is the mouse pointer itself, so that it can act as a touch.
        const Vec2 at = LastFedPosition(kMousePointer);
        if (down)
            OnPointerDown(kMousePointer, at);
        else
            OnPointerUp(kMousePointer, at);
        return;
    }
    if (button < 0 || button >= kMouseButtonCount) {
        Log::Warning("Input::OnMouseButton: button " + std::to_string(button) +
                     " is not read by the engine (0 left, 1 right, 2 middle)");
        return;
    }
    Push(EventKind::Button, button, Vec2(0.f), down);
}

void Input::OnFocusLost() {
    for (int k = 0; k < kKeyCount; ++k) Push(EventKind::Key, k, Vec2(0.f), false);
    for (int b = 1; b < kMouseButtonCount; ++b) Push(EventKind::Button, b, Vec2(0.f), false);
    // Fingers that are down now, and those whose down is still waiting to show.
    std::vector<int> ids;
    for (const Pointer& p : pointers_) ids.push_back(p.id);
    for (const Event& e : arrived_)
        if (e.kind == EventKind::PointerDown) ids.push_back(e.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int id : ids) OnPointerCancel(id);
}

void Input::OnScroll(Vec2 notches) {
    // A driver that reports garbage must not throw a list to infinity.
    if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
    scrollArrived_ += notches;
}

bool Input::Focused() const {
    return focused_;
}

void Input::SetFocused(bool focused) {
    focused_ = focused;
}

void Input::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Input::SetScreenSize(" + std::to_string(width) + ", " + std::to_string(height) +
                   "): a screen needs at least 1 x 1 pixels; the size stays " +
                   std::to_string(width_) + " x " + std::to_string(height_));
        return;
    }
    width_ = width;
    height_ = height;
}

Vec2 Input::FromTopLeft(Vec2 topLeftPixels) const {
    return Vec2(topLeftPixels.x, float(height_) - topLeftPixels.y);
}

Vec2 Input::LastFedPosition(int pointerId) const {
    for (auto& [pointer, at] : lastFed_)
        if (pointer == pointerId) return at;
    return Vec2(float(width_) * 0.5f, float(height_) * 0.5f);
}

// --- the frame -------------------------------------------------------------------------

Input::Channel Input::ChannelOf(const Event& e) {
    switch (e.kind) {
        case EventKind::Key:
            return {1, e.id};
        case EventKind::Button:
            return {2, e.id};
        default:
            return {0, e.id};
    }
}

void Input::BeginFrame() {
    script_.Feed(world().time().frameCount);

    std::erase_if(pointers_, [](const Pointer& p) {
        return p.shown == TouchPhase::Ended || p.shown == TouchPhase::Canceled;
    });
    for (Switch& s : keys_) s.wentDown = s.wentUp = false;
    for (Switch& s : buttons_) s.wentDown = s.wentUp = false;
    scrollDelta_ = scrollArrived_;
    scrollArrived_ = Vec2(0.f);

    working_.swap(arrived_);
    arrived_.clear();
    heldBack_.clear();
    for (const Event& e : working_) {
        const Channel channel = ChannelOf(e);
        const bool waiting =
            std::find(heldBack_.begin(), heldBack_.end(), channel) != heldBack_.end();
        if (waiting || !Apply(e)) {
            if (!waiting) heldBack_.push_back(channel);
            arrived_.push_back(e);
        }
    }
    working_.clear();
    BuildTouches();
}

bool Input::Apply(const Event& e) {
    switch (e.kind) {
        case EventKind::Key:
            return ApplySwitch(keys_[e.id], e.down);
        case EventKind::Button:
            return ApplySwitch(buttons_[e.id], e.down);
        default:
            return ApplyPointer(e);
    }
}

bool Input::ApplySwitch(Switch& s, bool down) {
    if (s.held == down) return true;  // key repeat, or an up with nothing down
    if (s.wentDown || s.wentUp) return false;
    s.held = down;
    (down ? s.wentDown : s.wentUp) = true;
    return true;
}

Input::Pointer* Input::FindPointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool Input::ApplyPointer(const Event& e) {
    Pointer* p = FindPointer(e.id);
    if (p && p->ending()) return false;  // it must show its end before anything else
    const bool mouse = e.id == kMousePointer;
    switch (e.kind) {
        case EventKind::PointerDown:
            if (p) {
                p->raw = e.position;  // a repeated down: the finger is simply still there
            } else {
                Pointer fresh;
                fresh.id = e.id;
                fresh.reported = fresh.raw = e.position;
                pointers_.push_back(fresh);
            }
            break;
        case EventKind::PointerMove:
            if (p) p->raw = e.position;  // without a finger down it is only the mouse hovering
            break;
        case EventKind::PointerUp:
            if (!p) return true;  // a stray up (the down came before the window had focus)
            p->raw = e.position;
            p->endPending = true;
            break;
        case EventKind::PointerCancel:
            if (!p) return true;
            p->cancelPending = true;
            return true;
        default:
            break;
    }
    if (mouse) mousePosition_ = e.position;
    return true;
}

void Input::BuildTouches() {
    touches_.clear();
    Switch& left = buttons_[0];
    for (Pointer& p : pointers_) {
        Touch t;
        t.fingerId = p.id;
        if (p.beganPending) {
            p.beganPending = false;
            t.phase = TouchPhase::Began;
            t.position = p.reported;
        } else {
            t.phase = p.cancelPending       ? TouchPhase::Canceled
                      : p.endPending        ? TouchPhase::Ended
                      : p.raw != p.reported ? TouchPhase::Moved
                                            : TouchPhase::Stationary;
            t.position = p.raw;
            t.deltaPosition = p.raw - p.reported;
            p.reported = p.raw;
        }
        p.shown = t.phase;
        if (p.id == kMousePointer) {
            if (t.phase == TouchPhase::Began) left.held = left.wentDown = true;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                left.held = false;
                left.wentUp = true;
            }
            if (!mouseActsAsTouch) continue;
        }
        touches_.push_back(t);
    }
}

// --- static facade ----------------------------------------------------------------------

Input& Input::Current() {
    return World::Current().Service<Input>();
}

const Input::Switch* Input::KeySwitch(Key key) const {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) {
        Log::Error("Input: key code " + std::to_string(index) + " is not an engine::Key");
        return nullptr;
    }
    return &keys_[index];
}

const Input::Switch* Input::ButtonSwitch(int button) const {
    if (button < 0 || button >= kMouseButtonCount) {
        Log::Error("Input: mouse button " + std::to_string(button) +
                   " is not read by the engine (0 left, 1 right, 2 middle)");
        return nullptr;
    }
    return &buttons_[button];
}

int Input::touchCount() {
    return int(Current().touches_.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = Current().touches_;
    if (index < 0 || index >= int(touches.size())) {
        Log::Error("Input::GetTouch(" + std::to_string(index) + "): there are " +
                   std::to_string(touches.size()) +
                   " touches this frame; check Input::touchCount() first");
        return Touch{};
    }
    return touches[size_t(index)];
}

bool Input::GetMouseButton(int button) {
    const Switch* s = Current().ButtonSwitch(button);
    return s && s->held;
}
bool Input::GetMouseButtonDown(int button) {
    const Switch* s = Current().ButtonSwitch(button);
    return s && s->wentDown;
}
bool Input::GetMouseButtonUp(int button) {
    const Switch* s = Current().ButtonSwitch(button);
    return s && s->wentUp;
}
Vec2 Input::mousePosition() {
    return Current().mousePosition_;
}
Vec2 Input::mouseScrollDelta() {
    return Current().scrollDelta_;
}

bool Input::GetKey(Key key) {
    const Switch* s = Current().KeySwitch(key);
    return s && s->held;
}
bool Input::GetKeyDown(Key key) {
    const Switch* s = Current().KeySwitch(key);
    return s && s->wentDown;
}
bool Input::GetKeyUp(Key key) {
    const Switch* s = Current().KeySwitch(key);
    return s && s->wentUp;
}

int Input::screenWidth() {
    return Current().width_;
}
int Input::screenHeight() {
    return Current().height_;
}
ScriptedInput& Input::Script() {
    return Current().script_;
}

}  // namespace engine
