// The buy button acts on the tab's last tapped item: an owned one is only
// chosen, one for coins is bought when the coins suffice (the fixed price,
// whatever the asset shows), one for a video starts the unlock video. A
// purchase is stored at once and makes the item owned and chosen.
#include "game/home/buy_btn.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/core/stored_keys.h"
#include "game/home/button_shop.h"
#include "game/home/game_controller.h"
#include "game/home/shop_controller.h"
#include "game/run/game_manager.h"

namespace {

engine::Store& SavedData() {
    return engine::World::Current().store();
}

}  // namespace

void BuyBtn::OnFirstFrame() {
    ShopController* shop = Shop();
    if (!shop) return;
    listBB = shop->listBallBtn;
    listRB = shop->listRoadBtn;
}

void BuyBtn::OnBallBuyClick() {
    OnBuyClick(false);
}
void BuyBtn::OnRoadBuyClick() {
    OnBuyClick(true);
}

void BuyBtn::OnBuyClick(bool road) {
    ShopController* shop = Shop();
    if (!shop) return;
    const int item = road ? shop->_idRoad : shop->_idBall;
    switch (buyTypeBtn) {
        case BuyTypeBtn::none:
            if (GameManager* manager = GameManager::instance.Get())
                (road ? manager->roadId : manager->ballId) = item;
            break;
        case BuyTypeBtn::coin: {
            if (shop->CheckMoney()) return;
            const int price = road ? ShopController::kRoadPrice : ShopController::kBallPrice;
            if (GameData::CoinData() < price) {
                if (!road) engine::Log::Info(kNotEnoughMoney);
                return;
            }
            HideBorders(road);
            GameData::CoinData(GameData::CoinData() - price);
            RefreshCoinText();
            Complete(road, item);
            break;
        }
        case BuyTypeBtn::watchVideo: {
            GameController* home = GameController::Instance.Get();
            if (!home) {
                engine::Log::Error("BuyBtn: no GameController to show the unlock video", this);
                return;
            }
            // The reward pays for the item tapped now, even if another item is
            // tapped while the video plays.
            home->watchAdsShop([self = engine::Ref<BuyBtn>(this), road, item] {
                if (BuyBtn* b = self.Get()) b->VideoWatched(road, item);
            });
            break;
        }
    }
}

void BuyBtn::VideoWatched(bool road, int item) {
    // A second reward for an item already owned must not count it twice.
    if (road ? ShopController::RoadOwned(item) : ShopController::BallOwned(item)) return;
    HideBorders(road);
    engine::Log::Info(kVideoWatched);
    Complete(road, item);
}

void BuyBtn::HideBorders(bool road) {
    for (const engine::Ref<engine::SceneObject>& object : road ? listRB : listBB) {
        ButtonShop* item = object.Get() ? object->GetComponent<ButtonShop>() : nullptr;
        if (item && item->BoderChose.Get()) item->BoderChose->SetActive(false);
    }
}

void BuyBtn::Complete(bool road, int item) {
    ShopController* shop = Shop();
    if (!shop) return;
    (road ? shop->_idRoad : shop->_idBall) = item;
    SavedData().SetInt(road ? stored_keys::RoadOwned(item) : stored_keys::BallOwned(item), item);
    if (GameManager* manager = GameManager::instance.Get())
        (road ? manager->roadId : manager->ballId) = item;
    buyTypeBtn = BuyTypeBtn::none;
    if (engine::Text* caption = (road ? shop->PriceTextRoad : shop->PriceText).Get())
        caption->text = ShopController::kSelected;
    SavedData().SetInt(road ? stored_keys::kRoadChosen : stored_keys::kBallChosen, item);
    if (ButtonShop* button = road ? shop->RoadButton(item) : shop->BallButton(item);
        button && button->BoderChose.Get())
        button->BoderChose->SetActive(true);
    road ? shop->CheckBuyRoad() : shop->CheckBuyBall();
    if (road)
        GameData::BuyOneRoadData(SaturatingAdd(GameData::BuyOneRoadData(), 1));
    else
        GameData::BuyOneBallData(SaturatingAdd(GameData::BuyOneBallData(), 1));
    // Coins (or a watched video) were spent: make the item durable now.
    SavedData().Save();
}

ShopController* BuyBtn::Shop() {
    ShopController* shop = ShopController::instance.Get();
    if (!shop && !reportedNoShop_) {
        reportedNoShop_ = true;
        engine::Log::Error("BuyBtn: no ShopController in the scene", this);
    }
    return shop;
}

void BuyBtn::RefreshCoinText() {
    GameController* home = GameController::Instance.Get();
    if (engine::Text* coins = home ? home->totalCoinTxt.Get() : nullptr)
        coins->text = std::to_string(GameData::CoinData());
}
