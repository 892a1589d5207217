// The shop panel: the whole screen in the night colour (nothing of the home
// screen shows around it, whatever the screen's shape), sliding in by its
// anchored position from where GameController parks it. Two tabs, balls and
// roads, each with its underline; a holder twice a row wide that slides left
// by one row to show the roads; and per tab a buy button that reads
// "Selected", a price or a video offer.
//
// The rows are grids of three items a line, scrolling past two lines. Items
// come from data/shop (ItemShopSO::LoadList); an item that could not be read
// keeps its slot (its skin and saved purchase) but is not offered. The shop
// attaches the items' taps itself, on its first frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/home/button_shop.h"
#include "game/home/buy_btn.h"
#include "game/home/game_controller.h"
#include "game/home/item_shop_so.h"
#include "game/home/shop_controller.h"
#include "game/scenes/home/home_parts.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

namespace {

constexpr float kShopItem = 230.f;
constexpr float kShopRowWidth = 1225.f;
constexpr float kShopRowHeight = 720.f;
constexpr float kShopLine = 270.f;

void ShopRow(SceneObject& holder, const char* name, float x,
             const std::vector<ItemShopSO::Listed>& items,
             std::vector<engine::Ref<SceneObject>>& buttons,
             std::vector<std::shared_ptr<ItemShopSO>>& assets) {
    // Between the tabs and the buy button; more items than two lines scroll.
    SceneObject& row =
        UiKit::Rect(holder, name, UiKit::kMiddle, Vec2(x, 0.f), Vec2(kShopRowWidth, kShopRowHeight))
            .gameObject();
    const size_t lines = (items.size() + 2) / 3;
    const UiKit::List list =
        UiKit::ScrollList(row, Vec2(kShopRowWidth, kShopLine * float(lines) + 30.f), kShopLine);
    for (size_t i = 0; i < items.size(); ++i) {
        const float col = float(i % 3);
        const float line = float(i / 3);
        RectTransform& rt =
            UiKit::Rect(list.content->gameObject(), "Item" + std::to_string(i), UiKit::kTop,
                        Vec2(-260.f + 260.f * col, -kShopLine * 0.5f - 15.f - kShopLine * line),
                        Vec2(kShopItem));
        UiKit::Picture(rt, UiKit::Look(ImageShape::RoundedRect, Palette::kCardLight, 36.f), true);
        SceneObject& o = rt.gameObject();
        o.AddComponent<engine::Button>();
        ButtonShop& item = o.AddComponent<ButtonShop>();
        item.buyType = ButtonShop::BuyType(items[i].buyType);
        item.itemImg =
            &UiKit::Picture(UiKit::Rect(o, "Picture", UiKit::kMiddle, Vec2(0.f), Vec2(150.f)),
                            UiKit::Look(ImageShape::Circle, Palette::kWhite));
        RectTransform& border =
            UiKit::Rect(o, "Border", UiKit::kMiddle, Vec2(0.f), Vec2(kShopItem + 20.f));
        UiKit::Picture(border, UiKit::Look(ImageShape::Ring, Palette::kGold)).sprite.thickness =
            0.06f;
        item.BoderChose = &border.gameObject();
        border.gameObject().SetActive(false);
        RectTransform& bought =
            UiKit::Rect(o, "Owned", UiKit::kMiddle, Vec2(80.f, -80.f), Vec2(60.f));
        UiKit::Picture(bought, UiKit::Look(ImageShape::Circle, Palette::kGreen));
        item.boughtImg = &bought.gameObject();
        bought.gameObject().SetActive(false);
        if (!items[i].item) o.SetActive(false);
        buttons.emplace_back(&o);
        assets.push_back(items[i].item);
    }
}

SceneObject& BuyButton(SceneObject& window, const char* name, void (BuyBtn::*onTap)(),
                       engine::Ref<BuyBtn>& out, engine::Ref<engine::Text>& caption,
                       engine::Ref<engine::Image>& videoMark) {
    RectTransform& rt =
        UiKit::Rect(window, name, UiKit::kMiddle, Vec2(0.f, -440.f), Vec2(560.f, 150.f));
    UiKit::Picture(rt, UiKit::Look(ImageShape::RoundedRect, Palette::kGreen, 50.f), true);
    SceneObject& o = rt.gameObject();
    BuyBtn& buy = o.AddComponent<BuyBtn>();
    o.AddComponent<engine::Button>().onClick.AddListener(UiKit::Call(buy, onTap));
    caption = &UiKit::Write(UiKit::Stretch(o, "Caption"), ShopController::kSelected, {64.f});
    videoMark = &UiKit::Picture(UiKit::Rect(o, "Video", UiKit::kMiddle, Vec2(0.f), Vec2(100.f)),
                                UiKit::Icon("video"));
    videoMark->gameObject().SetActive(false);
    out = &buy;
    return o;
}

}  // namespace

namespace HomeParts {

SceneObject& BuildShop(Home& home) {
    RectTransform& panelRt = UiKit::Backdrop(*home.canvas, "ShopPanel");
    panelRt.SetAnchoredPosition(Vec2(GameController::kShopClosedX, GameController::kShopClosedY));
    UiKit::Picture(panelRt, UiKit::Look(ImageShape::Rect, Palette::kNight), true);
    SceneObject& panel = panelRt.gameObject();
    ShopController& shop = panel.AddComponent<ShopController>();
    SceneObject& window = UiKit::Window(panel, Vec2(1000.f, 1300.f), "Shop");

    const engine::Sprite tab = UiKit::Look(ImageShape::Rect, engine::Color::Clear());
    UiKit::Button(window, "BallTab", UiKit::kMiddle, Vec2(-220.f, 440.f), Vec2(380.f, 110.f), tab,
                  "Balls")
        .onClick.AddListener(UiKit::Call(shop, &ShopController::OnBallClick));
    UiKit::Button(window, "RoadTab", UiKit::kMiddle, Vec2(220.f, 440.f), Vec2(380.f, 110.f), tab,
                  "Roads")
        .onClick.AddListener(UiKit::Call(shop, &ShopController::OnRoadClick));
    RectTransform& ballLine = UiKit::Rect(window, "BallUnderline", UiKit::kMiddle,
                                          Vec2(-220.f, 380.f), Vec2(300.f, 10.f));
    UiKit::Picture(ballLine, UiKit::Look(ImageShape::Rect, Palette::kGold));
    RectTransform& roadLine =
        UiKit::Rect(window, "RoadUnderline", UiKit::kMiddle, Vec2(220.f, 380.f), Vec2(300.f, 10.f));
    UiKit::Picture(roadLine, UiKit::Look(ImageShape::Rect, Palette::kGold));
    roadLine.gameObject().SetActive(false);
    shop.underLineBall = &ballLine.gameObject();
    shop.underLineRoad = &roadLine.gameObject();

    RectTransform& holderRt =
        UiKit::Rect(window, "Holder", UiKit::kMiddle, Vec2(0.f), Vec2(kShopRowWidth * 2.f, 900.f));
    // The holder slides left by one row's width to show the roads.
    holderRt.SetPivot(Vec2(0.25f, 0.5f));
    holderRt.SetAnchoredPosition(Vec2(0.f));
    SceneObject& holder = holderRt.gameObject();
    shop.panelHolder = &holder;
    ShopRow(holder, "Balls", -kShopRowWidth * 0.5f, ItemShopSO::LoadList("balls"), shop.listBallBtn,
            shop.listBallSO);
    ShopRow(holder, "Roads", kShopRowWidth * 0.5f, ItemShopSO::LoadList("roads"), shop.listRoadBtn,
            shop.listRoadSO);

    shop.selectBallBtn = &BuyButton(window, "BuyBall", &BuyBtn::OnBallBuyClick,
                                    shop.buySelectBtnBall, shop.PriceText, shop.watchVid);
    shop.selectRoadBtn = &BuyButton(window, "BuyRoad", &BuyBtn::OnRoadBuyClick,
                                    shop.buySelectBtnRoad, shop.PriceTextRoad, shop.watchVidRoad);
    shop.selectRoadBtn->SetActive(false);

    UiKit::CloseButton(window, Vec2(410.f, 560.f))
        .onClick.AddListener(UiKit::Call(*home.controller, &GameController::OnCloseShop));
    panel.SetActive(false);
    home.controller->shopPanelTrf = &panelRt;
    return panel;
}

}  // namespace HomeParts
