// ShopController: the skin shop of the home screen, a ball tab and a road tab.
//
// Item i of a tab is its i-th button and asset, the stored owned-item key
// ending in i and the material the play scene dresses the ball ("ball<i>") or
// the road ("RoadMat/Road<i>") with. Item 0 of each tab is owned from the
// start. Tapping an owned item chooses it at once (the choice is stored for the
// play scene); tapping one not owned only previews it on the tab's buy/select
// button (BuyBtn), which buys it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/home/item_shop_so.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BuyBtn;
class ButtonShop;

class ShopController : public engine::Behaviour {
  public:
    static inline engine::Ref<ShopController> instance;

    static constexpr const char* kSelected = "Selected";
    // What a purchase charges, whatever the item's asset shows.
    static constexpr int kBallPrice = 350;
    static constexpr int kRoadPrice = 200;
    // Below this many coins a purchase is refused without a word.
    static constexpr int kMoneyFloor = 100;
    static constexpr float kTabSlideSeconds = 0.3f;
    static constexpr float kRoadTabX = -1225.f;

    // The strip holding both tabs' item rows; it carries a RectTransform.
    engine::Ref<engine::SceneObject> panelHolder;
    engine::Ref<engine::SceneObject> underLineBall;
    engine::Ref<engine::SceneObject> underLineRoad;
    engine::Ref<engine::SceneObject> selectBallBtn;
    engine::Ref<engine::SceneObject> selectRoadBtn;
    engine::Ref<BuyBtn> buySelectBtnBall;
    engine::Ref<BuyBtn> buySelectBtnRoad;
    // The buy/select buttons' captions: a price or "Selected".
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::Text> PriceTextRoad;
    // The buy/select buttons' video marks.
    engine::Ref<engine::Image> watchVid;
    engine::Ref<engine::Image> watchVidRoad;
    // The item buttons (each with a ButtonShop and a Button), in item order.
    std::vector<engine::Ref<engine::SceneObject>> listBallBtn;
    std::vector<engine::Ref<engine::SceneObject>> listRoadBtn;
    // The item assets, in the same order.
    std::vector<std::shared_ptr<ItemShopSO>> listBallSO;
    std::vector<std::shared_ptr<ItemShopSO>> listRoadSO;
    // The ball and the road item last tapped.
    int32_t _idBall = 0;
    int32_t _idRoad = 0;

    // Tab buttons.
    void OnBallClick();
    void OnRoadClick();
    // Attached to every item button's tap; the tapped item is the UI's
    // selected object.
    void OnBallItemClick();
    void OnRoadItemClick();
    // Owned marks, the caption and the chosen item's border of a tab.
    void CheckBuyBall();
    void CheckBuyRoad();
    // True when the player holds fewer than kMoneyFloor coins.
    bool CheckMoney() const;

    // Item i's button component, or nullptr (reported) when the row has none.
    ButtonShop* BallButton(int i) const;
    ButtonShop* RoadButton(int i) const;
    static bool BallOwned(int i);
    static bool RoadOwned(int i);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

  private:
    // The two tabs are twins that differ only in these.
    struct Tab;
    Tab BallTab();
    Tab RoadTab();

    void DressRow(const Tab& tab);
    void CheckBuy(const Tab& tab);
    void OnItemClick(const Tab& tab);
    void SlideTo(float x);
    ButtonShop* ButtonOf(const std::vector<engine::Ref<engine::SceneObject>>& row, int i) const;
    // Says whether a designer field is set; an empty one is reported once by name.
    bool Has(bool present, const char* field) const;
    // Any other fault of the shop's build or save, reported once by its text.
    void Fault(const std::string& fault) const;

    mutable std::vector<std::string> reported_;
};
