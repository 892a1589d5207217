// AdVideoOverlay: the full-screen "video" a simulated ad network shows.
//
// A canvas above every game canvas (its sortOrder comes from the network's
// configuration) with a backdrop that takes every tap, a title, a countdown
// of whole seconds and a close control. It counts down in unscaled time, so a
// paused game does not freeze the ad. Watching to the end or tapping close
// ends it once: `ended(watchedToEnd)` runs on the main thread and the overlay
// removes itself at the end of that frame.
//
// The overlay survives scene loads: an ad that is on screen stays there until
// it ends, whatever the game does underneath.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}  // namespace engine

namespace plugins {

class AdVideoOverlay final : public engine::Behaviour {
  public:
    struct Options {
        std::string title;
        float seconds = 15.f;
        int sortOrder = 30000;
        std::function<void(bool watchedToEnd)> ended;
    };

    // Builds the overlay as a root object of `world` that is kept across scenes.
    static AdVideoOverlay& Open(engine::World& world, Options options);

    // What the close control does: ends the video before its end.
    void Close();

    float remainingSeconds() const { return remaining_; }
    bool hasEnded() const { return ended_; }
    engine::Button* closeButton() const { return close_.Get(); }
    engine::Text* countdownText() const { return countdown_.Get(); }

  protected:
    void OnFrame() override;

  private:
    void End(bool watchedToEnd);
    void ShowRemaining();

    std::function<void(bool)> onEnded_;
    float remaining_ = 0.f;
    bool ended_ = false;
    engine::Ref<engine::Button> close_;
    engine::Ref<engine::Text> countdown_;
};

}  // namespace plugins
