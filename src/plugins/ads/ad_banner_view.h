// AdBannerView: a banner of the first ad network, a strip across the top or
// the bottom of the screen above the game's canvases.
//
// LoadAd asks for an ad; when one is found the strip appears (on the main
// thread, the network's own work). Destroy removes it, or stops a load still
// on its way. Dropping the last reference to the view removes it too.
// The view must be made and used on the main thread while its world lives.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "plugins/ads/ad_request.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace plugins {

class AdNetworkSdk;

enum class AdSize { Banner };
enum class AdPosition { Top, Bottom };

class AdBannerView final : public std::enable_shared_from_this<AdBannerView> {
  public:
    // Reaches the current world's network.
    static std::shared_ptr<AdBannerView> Create(std::string adUnitId, AdSize size,
                                                AdPosition position);

    void LoadAd(const AdRequest& request);
    void Destroy();

    bool isVisible() const { return strip_.Get() != nullptr; }
    bool isDestroyed() const { return destroyed_; }
    AdPosition position() const { return position_; }
    const std::string& adUnitId() const { return adUnitId_; }

    AdBannerView(AdNetworkSdk& sdk, std::string adUnitId, AdSize size, AdPosition position);
    ~AdBannerView();
    AdBannerView(const AdBannerView&) = delete;
    AdBannerView& operator=(const AdBannerView&) = delete;

  private:
    void Appear();

    AdNetworkSdk* sdk_;
    engine::World* world_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool requested_ = false;
    bool destroyed_ = false;
    engine::Ref<engine::SceneObject> strip_;
};

}  // namespace plugins
