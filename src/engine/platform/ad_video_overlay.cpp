/*
 * Builds an overlay that counts down in whole seconds and reports whether the time ran out or it
 * was closed early. Open creates the objects and stores the callback and the time left, which
 * OnFrame reduces. Both the close button and the expired countdown finish in End, which destroys
 * the object and calls the callback at most once.
 */
#include "engine/platform/ad_video_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

RectTransform& Child(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
    SceneObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(position);
    return rt;
}

}  // namespace

AdVideoOverlay& AdVideoOverlay::Open(World& world, Options options) {
    SceneObject& root = world.CreateObject("AdVideoOverlay");
    world.KeepAcrossScenes(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = options.sortOrder;
    root.AddComponent<RectTransform>();

    // The backdrop is what blocks the game: every tap that misses the close
    // control ends on it.
    auto& backdrop =
        Child(root, "Backdrop", Vec2(0.f), Vec2(1.f), Vec2(0.5f), Vec2(0.f), Vec2(0.f));
    backdrop.gameObject().AddComponent<Image>().SetColor(Color{0.02f, 0.02f, 0.05f, 0.94f});

    auto& title = Child(root, "Title", Vec2(0.f, 0.5f), Vec2(1.f, 0.5f), Vec2(0.5f),
                        Vec2(0.f, 220.f), Vec2(-80.f, 120.f));
    auto& titleText = title.gameObject().AddComponent<Text>();
    titleText.text = options.title;
    titleText.fontSize = 64.f;
    titleText.bold = true;

    auto& count = Child(root, "Countdown", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.f, -40.f),
                        Vec2(400.f, 240.f));
    auto& countText = count.gameObject().AddComponent<Text>();
    countText.fontSize = 180.f;
    countText.bold = true;

    auto& close = Child(root, "Close", Vec2(1.f), Vec2(1.f), Vec2(1.f), Vec2(-40.f, -60.f),
                        Vec2(140.f, 140.f));
    auto& closeImage = close.gameObject().AddComponent<Image>();
    closeImage.sprite.shape = ImageShape::Icon;
    closeImage.sprite.iconName = "close";
    auto& closeButton = close.gameObject().AddComponent<Button>();

    auto& overlay = root.AddComponent<AdVideoOverlay>();
    overlay.onEnded_ = std::move(options.ended);
    // Negative, NaN and infinite lengths become 0; an infinite one would never count down to its
    // end.
    overlay.remaining_ = std::max(0.f, std::isfinite(options.seconds) ? options.seconds : 0.f);
    overlay.close_ = closeButton;
    overlay.countdown_ = countText;
    // The listener keeps a Ref and asks it on each click, so a click that finds no overlay does
    // nothing.
    Ref<AdVideoOverlay> self(overlay);
    closeButton.onClick.AddListener([self] {
        if (AdVideoOverlay* o = self.Get()) o->Close();
    });
    // Fills in the starting number now, as the text is otherwise empty until the first OnFrame.
    overlay.ShowRemaining();
    return overlay;
}

void AdVideoOverlay::Close() {
    End(false);
}

void AdVideoOverlay::OnFrame() {
    if (ended_) return;
    remaining_ -= world().time().unscaledDeltaTime;
    if (remaining_ <= 0.f) {
        // A long frame can overshoot: 0.2 s left minus a 1.5 s frame is -1.3, which would show as
        // "-1".
        remaining_ = 0.f;
        ShowRemaining();
        End(true);
        return;
    }
    ShowRemaining();
}

void AdVideoOverlay::ShowRemaining() {
    // Rounding up shows 4.2 s as "5" and keeps "0" for when the time is over.
    if (Text* t = countdown_.Get()) t->text = std::to_string(int(std::ceil(remaining_)));
}

void AdVideoOverlay::End(bool watchedToEnd) {
    if (ended_) return;
    // Set before the callback runs, so a Close made from inside it returns at once.
    ended_ = true;
    // Moved to a local so the call below does not depend on the overlay's member after Destroy.
    auto ended = std::move(onEnded_);
    onEnded_ = nullptr;
    world().Destroy(gameObject());
    if (ended) ended(watchedToEnd);
}

}  // namespace engine
