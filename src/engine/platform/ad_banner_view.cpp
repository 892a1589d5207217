/*
 * Shows a plain labelled strip at the top or bottom of the screen where a banner ad would be.
 * LoadAd draws once for a fill and, if it gets one, schedules Appear after the configured load
 * time. Appear builds the canvas, strip and label in the world that was current at construction.
 * Destroy and the destructor both remove that object tree through strip_.
 */
#include "engine/platform/ad_banner_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/ad_network_sdk.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {
// In the canvas's reference units (1080 wide).
Vec2 SizeOf(AdSize size) {
    switch (size) {
        case AdSize::Banner:
            break;
    }
    return Vec2(960.f, 150.f);
}
}  // namespace

std::shared_ptr<AdBannerView> AdBannerView::Create(std::string adUnitId, AdSize size,
                                                   AdPosition position) {
    return std::make_shared<AdBannerView>(AdNetworkSdk::Current(), std::move(adUnitId), size,
                                          position);
}

AdBannerView::AdBannerView(AdNetworkSdk& sdk, std::string adUnitId, AdSize size,
                           AdPosition position)
    : sdk_(&sdk),
      world_(&World::Current()),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position) {}

AdBannerView::~AdBannerView() {
    if (SceneObject* strip = strip_.Get()) strip->world().Destroy(*strip);
}

void AdBannerView::LoadAd(const AdRequest& /*request*/) {
    if (requested_ || destroyed_ || adUnitId_.empty()) return;
    // Set before the draw, so a view that gets no fill stays empty: later LoadAd calls return
    // early.
    requested_ = true;
    if (!sdk_->DrawFill()) return;
    // The pending callback must not keep the view alive; if its owners let go first, nothing
    // appears. shared_from_this needs a shared owner, which Create provides.
    std::weak_ptr<AdBannerView> weak = shared_from_this();
    sdk_->ScheduleOnMain(sdk_->config().loadSeconds, [weak] {
        if (auto self = weak.lock()) self->Appear();
    });
}

void AdBannerView::Destroy() {
    destroyed_ = true;
    if (SceneObject* strip = strip_.Get()) strip->world().Destroy(*strip);
    strip_.Reset();
}

void AdBannerView::Appear() {
    if (destroyed_ || strip_) return;
    World& world = *world_;
    SceneObject& root = world.CreateObject("AdBanner");
    world.KeepAcrossScenes(root);
    auto& canvas = root.AddComponent<Canvas>();
    // Under a video overlay, above the game.
    canvas.sortOrder = sdk_->config().overlaySortOrder - 1;
    root.AddComponent<RectTransform>();

    const float y = position_ == AdPosition::Top ? 1.f : 0.f;
    SceneObject& strip = root.CreateChild("Strip");
    auto& rt = strip.AddComponent<RectTransform>();
    // Anchor and pivot share y, so the strip sits flush inside its edge: 1 aligns the tops, 0 the
    // bottoms.
    rt.SetAnchors(Vec2(0.5f, y), Vec2(0.5f, y));
    rt.SetPivot(Vec2(0.5f, y));
    rt.SetSizeDelta(SizeOf(size_));
    rt.SetAnchoredPosition(Vec2(0.f));
    // A banner takes the taps that land on it, and only those.
    strip.AddComponent<Image>().SetColor(Color{0.92f, 0.92f, 0.95f, 1.f});

    SceneObject& label = strip.CreateChild("Label");
    auto& lrt = label.AddComponent<RectTransform>();
    lrt.SetAnchors(Vec2(0.f), Vec2(1.f));
    lrt.SetSizeDelta(Vec2(0.f));
    auto& text = label.AddComponent<Text>();
    text.text = "Advertisement";
    text.fontSize = 48.f;
    text.SetColor(Color{0.2f, 0.2f, 0.25f, 1.f});
    // Holds the root, not the strip child, so removal starts at the canvas.
    strip_ = root;
}

}  // namespace engine
