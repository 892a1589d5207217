// A banner is a strip made on the main thread once its load is answered: a
// canvas above the game with one grey bar and a label, kept across scenes
// like a real banner. The view holds the strip weakly; the strip goes with
// the view or with Destroy, whichever comes first.
#include "plugins/ads/ad_banner_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "plugins/ads/ad_network_sdk.h"

namespace plugins {
namespace {
// In the canvas's reference units (1080 wide).
engine::Vec2 SizeOf(AdSize size) {
    switch (size) {
        case AdSize::Banner:
            break;
    }
    return engine::Vec2(960.f, 150.f);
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
      world_(&engine::World::Current()),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position) {}

AdBannerView::~AdBannerView() {
    if (engine::SceneObject* strip = strip_.Get()) strip->world().Destroy(*strip);
}

void AdBannerView::LoadAd(const AdRequest& /*request*/) {
    if (requested_ || destroyed_ || adUnitId_.empty()) return;
    requested_ = true;
    if (!sdk_->DrawFill()) return;
    std::weak_ptr<AdBannerView> weak = shared_from_this();
    sdk_->ScheduleOnMain(sdk_->config().loadSeconds, [weak] {
        if (auto self = weak.lock()) self->Appear();
    });
}

void AdBannerView::Destroy() {
    destroyed_ = true;
    if (engine::SceneObject* strip = strip_.Get()) strip->world().Destroy(*strip);
    strip_.Reset();
}

void AdBannerView::Appear() {
    if (destroyed_ || strip_) return;
    engine::World& world = *world_;
    engine::SceneObject& root = world.CreateObject("AdBanner");
    world.KeepAcrossScenes(root);
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Under a video overlay, above the game.
    canvas.sortOrder = sdk_->config().overlaySortOrder - 1;
    root.AddComponent<engine::RectTransform>();

    const float y = position_ == AdPosition::Top ? 1.f : 0.f;
    engine::SceneObject& strip = root.CreateChild("Strip");
    auto& rt = strip.AddComponent<engine::RectTransform>();
    rt.SetAnchors(engine::Vec2(0.5f, y), engine::Vec2(0.5f, y));
    rt.SetPivot(engine::Vec2(0.5f, y));
    rt.SetSizeDelta(SizeOf(size_));
    rt.SetAnchoredPosition(engine::Vec2(0.f));
    // A banner takes the taps that land on it, and only those.
    strip.AddComponent<engine::Image>().SetColor(engine::Color{0.92f, 0.92f, 0.95f, 1.f});

    engine::SceneObject& label = strip.CreateChild("Label");
    auto& lrt = label.AddComponent<engine::RectTransform>();
    lrt.SetAnchors(engine::Vec2(0.f), engine::Vec2(1.f));
    lrt.SetSizeDelta(engine::Vec2(0.f));
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Advertisement";
    text.fontSize = 48.f;
    text.SetColor(engine::Color{0.2f, 0.2f, 0.25f, 1.f});
    strip_ = root;
}

}  // namespace plugins
