// UiAnimation: short named clips on a UI object, played by trigger ("Show",
// "scoreC"...).
//
// A clip is a few keyframe tracks, each moving one property of the animation's
// own object or of a descendant (by path, "" for the object itself):
//   AnchoredPosition  value.xy  -> RectTransform::SetAnchoredPosition
//   LocalScale        value.xyz -> Transform::SetLocalScale
//   Alpha             value.x   -> the Graphic's colour alpha (or, without a
//                                  Graphic, the object's CanvasGroup alpha)
// Values between keys are linear; before the first key a track holds the first
// value, after the last key the last. SetTrigger starts the named clip from its
// beginning (again, when it was playing) and shows its first frame at once;
// OnFrame advances it by the frame time (scaled, or unscaled when
// useUnscaledTime is on), and a clip that is not looping ends showing its last
// keyframe exactly.
//
// Clips are plain data, defined in code by the scene builders:
//   anim.AddClip("Show", {.tracks = {{UiTrackProperty::LocalScale, "",
//       {{0.f, {0.8f, 0.8f, 1.f}}, {0.2f, {1.f, 1.f, 1.f}}}}}});
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;

enum class UiTrackProperty { AnchoredPosition, LocalScale, Alpha };

struct UiKeyframe {
    float time = 0.f;
    Vec3 value{0.f};
};

struct UiTrack {
    UiTrackProperty property = UiTrackProperty::LocalScale;
    // Path below the animation's object ("Panel/Title"); empty: the object itself.
    std::string target;
    // In time order.
    std::vector<UiKeyframe> keys;
};

struct UiClip {
    std::vector<UiTrack> tracks;
    bool loop = false;
    // The time of the latest keyframe.
    float Length() const;
};

class UiAnimation final : public Behaviour {
  public:
    bool useUnscaledTime = false;

    // Registers (or replaces) the clip a trigger plays. Keys out of time order
    // are sorted, with a warning naming the clip.
    void AddClip(std::string trigger, UiClip clip);
    bool HasClip(std::string_view trigger) const;
    // Plays the clip registered under `trigger` from its start. An unknown
    // trigger logs a warning naming the known ones and changes nothing.
    void SetTrigger(std::string_view trigger);
    void Stop();

    bool isPlaying() const { return playing_ >= 0; }
    // The trigger of the clip playing, or "" when none is.
    std::string_view currentClip() const;
    float time() const { return time_; }

  protected:
    void OnFrame() override;

  private:
    struct Named {
        std::string trigger;
        UiClip clip;
    };
    void Sample(const UiClip& clip, float t);
    static Vec3 Evaluate(const std::vector<UiKeyframe>& keys, float t);

    std::vector<Named> clips_;
    // Track targets of the playing clip, looked up once when it starts.
    std::vector<Ref<SceneObject>> targets_;
    int playing_ = -1;
    float time_ = 0.f;
};

}  // namespace engine
