// The overlay is built from the engine's UI parts as one root kept across
// scenes: a full-screen backdrop that swallows taps, the title, the countdown
// and the close button. It counts whole seconds down on the unscaled clock
// and ends once, by its end or by the close button.
#include "plugins/ads/ad_video_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace plugins {
namespace {

// Builds an ad's display and drives it from opening to its single end. Open makes the root, hangs
// the widgets from it through this helper, and adds the component that holds handles to the button
// and the countdown. From then on OnFrame lowers the remaining time and rewrites the number.
// Running out of time and tapping close both lead to End, where `ended_` lets only the first
// through to destroy the root and report the result.
engine::RectTransform& Child(engine::SceneObject& parent, const char* name, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                             engine::Vec2 sizeDelta) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(position);
    return rt;
}

}  // namespace

// Does not look for an overlay that is already open; AdSdkService::OpenVideo checks that before it
// calls.
AdVideoOverlay& AdVideoOverlay::Open(engine::World& world, Options options) {
    engine::SceneObject& root = world.CreateObject("AdVideoOverlay");
    world.KeepAcrossScenes(root);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = options.sortOrder;
    root.AddComponent<engine::RectTransform>();

    // The backdrop is what blocks the game: every tap that misses the close
    // control ends on it.
    auto& backdrop = Child(root, "Backdrop", engine::Vec2(0.f), engine::Vec2(1.f),
                           engine::Vec2(0.5f), engine::Vec2(0.f), engine::Vec2(0.f));
    backdrop.gameObject().AddComponent<engine::Image>().SetColor(
        engine::Color{0.02f, 0.02f, 0.05f, 0.94f});

    auto& title = Child(root, "Title", engine::Vec2(0.f, 0.5f), engine::Vec2(1.f, 0.5f),
                        engine::Vec2(0.5f), engine::Vec2(0.f, 220.f), engine::Vec2(-80.f, 120.f));
    auto& titleText = title.gameObject().AddComponent<engine::Text>();
    titleText.text = options.title;
    titleText.fontSize = 64.f;
    titleText.bold = true;

    // The text stays unset here; ShowRemaining fills it in before Open returns.
    auto& count = Child(root, "Countdown", engine::Vec2(0.5f), engine::Vec2(0.5f),
                        engine::Vec2(0.5f), engine::Vec2(0.f, -40.f), engine::Vec2(400.f, 240.f));
    auto& countText = count.gameObject().AddComponent<engine::Text>();
    countText.fontSize = 180.f;
    countText.bold = true;

    auto& close = Child(root, "Close", engine::Vec2(1.f), engine::Vec2(1.f), engine::Vec2(1.f),
                        engine::Vec2(-40.f, -60.f), engine::Vec2(140.f, 140.f));
    auto& closeImage = close.gameObject().AddComponent<engine::Image>();
    closeImage.sprite.shape = engine::ImageShape::Icon;
    closeImage.sprite.iconName = "close";
    auto& closeButton = close.gameObject().AddComponent<engine::Button>();

    // Sits on the root itself, so the gameObject() that End destroys is the object the whole
    // display hangs from.
    auto& overlay = root.AddComponent<AdVideoOverlay>();
    overlay.onEnded_ = std::move(options.ended);
    // Negative, NaN and infinite lengths become 0, which ends as watched on the first OnFrame. An
    // infinite one would never run down and has no int value to display.
    overlay.remaining_ = std::max(0.f, std::isfinite(options.seconds) ? options.seconds : 0.f);
    overlay.close_ = closeButton;
    overlay.countdown_ = countText;
    // The listener holds this handle and not a raw pointer, so a click after the overlay has gone
    // finds null and does nothing.
    engine::Ref<AdVideoOverlay> self(overlay);
    closeButton.onClick.AddListener([self] {
        if (AdVideoOverlay* o = self.Get()) o->Close();
    });
    overlay.ShowRemaining();
    return overlay;
}

// Reports false, so a rewarded video closes without its reward. After the end it has no effect, as
// End returns at once.
void AdVideoOverlay::Close() {
    End(false);
}

void AdVideoOverlay::OnFrame() {
    // The object lives on until the end of the frame in which it ended, so a late call must not
    // move the countdown.
    if (ended_) return;
    remaining_ -= world().time().unscaledDeltaTime;
    if (remaining_ <= 0.f) {
        // The last step usually overshoots: 0.010 left minus a frame of 0.016 gives -0.006, which
        // is set to 0 for the display and remainingSeconds().
        remaining_ = 0.f;
        ShowRemaining();
        End(true);
        return;
    }
    ShowRemaining();
}

void AdVideoOverlay::ShowRemaining() {
    // Rounding up shows 14.2 as 15 and 0.3 as 1, so 0 appears only when the time is up.
    if (engine::Text* t = countdown_.Get()) t->text = std::to_string(int(std::ceil(remaining_)));
}

void AdVideoOverlay::End(bool watchedToEnd) {
    if (ended_) return;
    // Set before the callback runs, so a Close() made from inside it returns at the check above.
    ended_ = true;
    // Moved to a local so that its captures are released when End returns, not when the component
    // is destroyed. A moved-from std::function has an unspecified state, hence the explicit reset.
    auto ended = std::move(onEnded_);
    onEnded_ = nullptr;
    world().Destroy(gameObject());
    if (ended) ended(watchedToEnd);
}

}  // namespace plugins
