// Needs: the targets found by path when a clip is added. A clip samples its
// tracks each frame by linear interpolation between the keyframes around
// the time (held at the ends); a clip that is not looping samples its end
// once and stops, so the last pose is exact.
#include "engine/ui/ui_animation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Reads just the last key of each track, so it relies on the time order AddClip establishes. A
// clip without keys has length 0.
float UiClip::Length() const {
    float length = 0.f;
    for (const UiTrack& t : tracks)
        if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
    return length;
}

void UiAnimation::AddClip(std::string trigger, UiClip clip) {
    for (UiTrack& track : clip.tracks) {
        auto byTime = [](const UiKeyframe& a, const UiKeyframe& b) { return a.time < b.time; };
        // The sort is stable, so keys sharing a time keep their written order; two such keys make
        // the value jump from the first to the second.
        if (!std::is_sorted(track.keys.begin(), track.keys.end(), byTime)) {
            Log::Warning(
                "UiAnimation clip '" + trigger + "' has keyframes out of time order; sorted them",
                this);
            std::stable_sort(track.keys.begin(), track.keys.end(), byTime);
        }
    }
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].trigger == trigger) {
            // targets_ matches the old clip's tracks index by index, so a playing clip must stop
            // before its tracks are replaced. Replacing in place leaves the other clips' indices,
            // and so playing_, valid.
            if (playing_ == int(i)) Stop();
            clips_[i].clip = std::move(clip);
            return;
        }
    clips_.push_back({std::move(trigger), std::move(clip)});
}

bool UiAnimation::HasClip(std::string_view trigger) const {
    return std::any_of(clips_.begin(), clips_.end(),
                       [&](const Named& n) { return n.trigger == trigger; });
}

// The view points into clips_, so it must not be kept across an AddClip, which can replace or move
// the entries.
std::string_view UiAnimation::currentClip() const {
    return playing_ >= 0 ? std::string_view(clips_[playing_].trigger) : std::string_view{};
}

void UiAnimation::SetTrigger(std::string_view trigger) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].trigger != trigger) continue;
        playing_ = int(i);
        time_ = 0.f;
        // The targets are rebuilt in track order. A path that finds nothing still adds an empty
        // entry, so that later tracks keep lining up with their targets.
        targets_.clear();
        for (const UiTrack& track : clips_[i].clip.tracks) {
            SceneObject* target =
                track.target.empty() ? &gameObject() : gameObject().Find(track.target);
            if (!target)
                Log::Warning("UiAnimation clip '" + clips_[i].trigger + "' animates '" +
                                 track.target + "', which is not below '" + gameObject().name +
                                 "'; that track is skipped",
                             this);
            targets_.emplace_back(target);
        }
        // Posing at time 0 now avoids showing the object in its previous state until the next
        // OnFrame.
        Sample(clips_[i].clip, 0.f);
        return;
    }
    std::string known;
    for (const Named& n : clips_) known += (known.empty() ? "" : ", ") + ("'" + n.trigger + "'");
    Log::Warning("UiAnimation on '" + gameObject().name + "' has no clip for trigger '" +
                     std::string(trigger) +
                     "' (it has: " + (known.empty() ? std::string("none") : known) + ")",
                 this);
}

void UiAnimation::Stop() {
    playing_ = -1;
    time_ = 0.f;
    targets_.clear();
}

void UiAnimation::OnFrame() {
    if (playing_ < 0) return;
    const UiClip& clip = clips_[playing_].clip;
    const TimeState& clock = world().time();
    time_ += useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    float length = clip.Length();
    // The end is handled separately below, because a frame step rarely lands exactly on the last
    // key.
    if (time_ < length) {
        Sample(clip, time_);
        return;
    }
    // Wrapping keeps the time past the end, so the loop does not drift: 1.3 in a clip of length
    // 0.5 continues at 0.3. A looping clip of zero length has nothing to wrap into, so it takes
    // the path below and stops.
    if (clip.loop && length > 0.f) {
        time_ = Repeat(time_, length);
        Sample(clip, time_);
        return;
    }
    // The final pose must be set before Stop, which clears the targets that Sample writes to.
    Sample(clip, length);
    Stop();
}

// Needs at least one key, which Sample checks before calling, and keys in time order for the
// binary search.
Vec3 UiAnimation::Evaluate(const std::vector<UiKeyframe>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two returns above guarantee that it exists and has a
    // key before it. With keys 0.8 at time 0 and 1.0 at time 0.2, t = 0.05 gives f = 0.25 and a
    // value of 0.85.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const UiKeyframe& k) { return time < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0.f ? (t - prev->time) / span : 1.f;
    return LerpUnclamped(prev->value, next->value, f);
}

void UiAnimation::Sample(const UiClip& clip, float t) {
    for (size_t i = 0; i < clip.tracks.size() && i < targets_.size(); ++i) {
        const UiTrack& track = clip.tracks[i];
        SceneObject* target = targets_[i].Get();
        // A track is skipped when its target was not found or it has no keys; the remaining tracks
        // still play.
        if (!target || track.keys.empty()) continue;
        Vec3 v = Evaluate(track.keys, t);
        // A target lacking the component a track needs is left as it is, without a warning.
        switch (track.property) {
            case UiTrackProperty::AnchoredPosition:
                if (auto* rt = target->GetComponent<RectTransform>())
                    rt->SetAnchoredPosition(Vec2(v));
                break;
            case UiTrackProperty::LocalScale:
                target->transform().SetLocalScale(v);
                break;
            case UiTrackProperty::Alpha:
                if (auto* g = target->GetComponent<Graphic>())
                    g->SetAlpha(v.x);
                else if (auto* group = target->GetComponent<CanvasGroup>())
                    group->SetAlpha(v.x);
                break;
        }
    }
}

}  // namespace engine
