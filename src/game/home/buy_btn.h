// BuyBtn: the buy/select button of one shop tab.
//
// What a tap does depends on the item last tapped in the tab: nothing but
// confirming the choice for an owned item, a purchase for coins, or the unlock
// video. A purchase makes the item owned and chosen at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class ShopController;

class BuyBtn : public engine::Behaviour {
  public:
    enum class BuyTypeBtn : int32_t { none = 0, coin = 1, watchVideo = 2 };

    // The shop's ball and road item buttons, taken from the shop on the first
    // frame.
    std::vector<engine::Ref<engine::SceneObject>> listBB;
    std::vector<engine::Ref<engine::SceneObject>> listRB;
    // What a tap does now; none when the shop opens.
    BuyTypeBtn buyTypeBtn = BuyTypeBtn::none;

    // Bound to the ball tab's button and to the road tab's.
    void OnBallBuyClick();
    void OnRoadBuyClick();

    static constexpr const char* kNotEnoughMoney = "Not enough money!";
    static constexpr const char* kVideoWatched = "watch video to have item ^^";

  protected:
    void OnFirstFrame() override;

  private:
    // The ball and the road tab are twins; `road` picks the road's lists,
    // keys, counter and price.
    void OnBuyClick(bool road);
    void VideoWatched(bool road, int item);
    void HideBorders(bool road);
    // The purchase of `item`, by coins or by video, made good.
    void Complete(bool road, int item);
    ShopController* Shop();
    void RefreshCoinText();

    bool reportedNoShop_ = false;
};
