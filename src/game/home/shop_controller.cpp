// The shop dresses each tab's row from its assets on its first frame (the
// item pictures, the owned marks, the border on the chosen item) and wires
// the item buttons itself. Tabs slide the holder by one row's width; a second
// quick tap turns the slide round instead of starting another.
#include "game/home/shop_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/effect_clip.h"
#include "game/core/game_data.h"
#include "game/core/require_field.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/home/button_shop.h"
#include "game/home/buy_btn.h"
#include "game/run/game_manager.h"

namespace {

// Looked up afresh for each use, so the static ownership tests work without a ShopController and
// no reference to a store is kept between calls.
engine::Store& SavedData() {
    return engine::World::Current().store();
}

// Switches the component's whole object, not just the component. A null is skipped, which lets
// callers go on after a missing field has been reported.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

}  // namespace

// The reference members alias the controller's own fields, so a write through a const Tab still
// reaches the shop: setting lastTapped sets _idBall or _idRoad. A Tab must not outlive its
// controller; it is built anew for each call and not stored.
struct ShopController::Tab {
    const char* name;
    std::vector<engine::Ref<engine::SceneObject>>& buttons;
    std::vector<std::shared_ptr<ItemShopSO>>& items;
    int32_t& lastTapped;
    engine::Ref<engine::Text>& priceText;
    engine::Ref<engine::Image>& watchVid;
    engine::Ref<BuyBtn>& buyBtn;
    const char* chosenKey;
    const char* priceTextField;
    const char* watchVidField;
    const char* buyBtnField;
    bool road;
};

// The values are matched to Tab's members by position, so a new member needs its value at the same
// place here and in RoadTab.
ShopController::Tab ShopController::BallTab() {
    return Tab{"listBallBtn", listBallBtn, listBallSO,         _idBall,
               PriceText,     watchVid,    buySelectBtnBall,   stored_keys::kBallChosen,
               "PriceText",   "watchVid",  "buySelectBtnBall", false};
}

ShopController::Tab ShopController::RoadTab() {
    return Tab{"listRoadBtn",   listRoadBtn,    listRoadSO,         _idRoad,
               PriceTextRoad,   watchVidRoad,   buySelectBtnRoad,   stored_keys::kRoadChosen,
               "PriceTextRoad", "watchVidRoad", "buySelectBtnRoad", true};
}

// The first shop keeps the instance; a later one takes it only when the Ref has gone empty.
void ShopController::OnCreate() {
    if (!instance.Get()) instance = this;
}

// The shop opens on the ball tab, so the ball's select button is shown and the road's hidden. Rows
// are dressed before the checks mark the owned and chosen items.
void ShopController::OnFirstFrame() {
    DressRow(BallTab());
    DressRow(RoadTab());
    if (Has(selectBallBtn.Get() != nullptr, "selectBallBtn")) selectBallBtn->SetActive(true);
    if (Has(selectRoadBtn.Get() != nullptr, "selectRoadBtn")) selectRoadBtn->SetActive(false);
    CheckBuyBall();
    CheckBuyRoad();
}

// A length mismatch is reported but does not stop the row. With 8 buttons and 6 items, buttons 6
// and 7 keep the picture they have, yet still get their ids and listeners.
void ShopController::DressRow(const Tab& tab) {
    if (tab.items.size() != tab.buttons.size())
        Fault(std::string(tab.name) + " and its item list have different lengths (" +
              std::to_string(tab.buttons.size()) + " buttons, " + std::to_string(tab.items.size()) +
              " items)");
    for (size_t i = 0; i < tab.buttons.size(); ++i) {
        ButtonShop* item = ButtonOf(tab.buttons, int(i));
        if (!item) continue;
        const ItemShopSO* asset = i < tab.items.size() ? tab.items[i].get() : nullptr;
        if (engine::Image* picture = item->itemImg.Get(); picture && asset)
            picture->sprite = asset->itemImg;
        // The row index becomes the item's id, which OnItemClick uses for the ownership test, the
        // asset lookup and the stored choice. Reordering a row therefore changes what existing
        // saves refer to.
        item->_itemId = int32_t(i);
        engine::Button* button = item->gameObject().GetComponent<engine::Button>();
        if (!button) {
            Fault(std::string(tab.name) + "[" + std::to_string(i) + "] has no Button");
            continue;
        }
        // Copied out because the listener outlives the Tab, which is a temporary of OnFirstFrame.
        // The listener holds a Ref and tests it at tap time, so a tap after the shop is gone does
        // nothing.
        const bool road = tab.road;
        button->onClick.AddListener([self = engine::Ref<ShopController>(this), road] {
            if (ShopController* shop = self.Get())
                road ? shop->OnRoadItemClick() : shop->OnBallItemClick();
        });
    }
}

// Changes only what is shown; the chosen items, captions and saved data stay as they are. Objects
// that are not set are skipped without a report.
void ShopController::OnBallClick() {
    SlideTo(0.f);
    if (engine::SceneObject* o = underLineBall.Get()) o->SetActive(true);
    if (engine::SceneObject* o = underLineRoad.Get()) o->SetActive(false);
    if (engine::SceneObject* o = selectBallBtn.Get()) o->SetActive(true);
    if (engine::SceneObject* o = selectRoadBtn.Get()) o->SetActive(false);
}

void ShopController::OnRoadClick() {
    SlideTo(kRoadTabX);
    if (engine::SceneObject* o = underLineBall.Get()) o->SetActive(false);
    if (engine::SceneObject* o = underLineRoad.Get()) o->SetActive(true);
    if (engine::SceneObject* o = selectBallBtn.Get()) o->SetActive(false);
    if (engine::SceneObject* o = selectRoadBtn.Get()) o->SetActive(true);
}

// The target is an absolute position, so tapping the open tab again ends at the same place. The
// slide also brings y to 0.
void ShopController::SlideTo(float x) {
    if (!Has(panelHolder.Get() != nullptr, "panelHolder")) return;
    engine::RectTransform* strip = panelHolder->GetComponent<engine::RectTransform>();
    if (!strip) {
        Fault("panelHolder has no RectTransform to slide");
        return;
    }
    // A quick second tap turns the strip round instead of two slides pulling at it.
    engine::Tweens::Kill(strip);
    engine::DoAnchorPos(*strip, {x, 0.f}, kTabSlideSeconds);
}

void ShopController::OnBallItemClick() {
    OnItemClick(BallTab());
}
void ShopController::OnRoadItemClick() {
    OnItemClick(RoadTab());
}

void ShopController::OnItemClick(const Tab& tab) {
    engine::SceneObject* tapped = engine::EventSystem::Current().currentSelectedObject();
    // The tapped test keeps a null selection from matching an empty slot in the row.
    auto found = std::find_if(tab.buttons.begin(), tab.buttons.end(),
                              [tapped](const engine::Ref<engine::SceneObject>& b) {
                                  return tapped && b.Get() == tapped;
                              });
    ButtonShop* item = tapped ? tapped->GetComponent<ButtonShop>() : nullptr;
    if (found == tab.buttons.end() || !item) {
        // Only a tap on one of this tab's items may change its choice.
        engine::Log::Warning(
            std::string("ShopController: the selected object is not an item of ") + tab.name, this);
        return;
    }
    // Set for a preview too, unlike the stored choice, which changes only when the item is owned.
    tab.lastTapped = item->_itemId;
    // The whole row is cleared because the lit border may belong to an earlier preview rather than
    // to the stored choice.
    for (size_t i = 0; i < tab.buttons.size(); ++i)
        if (ButtonShop* b = ButtonOf(tab.buttons, int(i)); b && b->BoderChose.Get())
            b->BoderChose->SetActive(false);
    if (engine::SceneObject* border = item->BoderChose.Get()) border->SetActive(true);
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySound(effect_clip::Number(EffectClip::PanelClose));

    // The results of Has are ignored here on purpose: a missing field is reported, and the null
    // tests below let the rest of the tap take effect.
    engine::Text* caption = tab.priceText.Get();
    Has(caption != nullptr, tab.priceTextField);
    engine::Image* videoMark = tab.watchVid.Get();
    Has(videoMark != nullptr, tab.watchVidField);
    BuyBtn* buy = tab.buyBtn.Get();
    Has(buy != nullptr, tab.buyBtnField);
    const int id = tab.lastTapped;
    const bool owned = tab.road ? RoadOwned(id) : BallOwned(id);
    if (owned) {
        // The running game and the store get the same id; without a GameManager the choice is
        // still saved.
        if (GameManager* manager = GameManager::instance.Get())
            (tab.road ? manager->roadId : manager->ballId) = id;
        SetShown(caption, true);
        SetShown(videoMark, false);
        if (caption) caption->text = kSelected;
        SavedData().SetInt(tab.chosenKey, id);
        if (buy) buy->buyTypeBtn = BuyBtn::BuyTypeBtn::none;
    } else if (item->buyType == ButtonShop::BuyType::coin) {
        SetShown(caption, true);
        SetShown(videoMark, false);
        // The cast turns a negative id into a huge index, so one comparison covers both ends of
        // the list. The price found here only fills the caption; nothing is charged on this path.
        const ItemShopSO* asset =
            size_t(id) < tab.items.size() ? tab.items[size_t(id)].get() : nullptr;
        // An item without its asset still sells at the shop's own price.
        if (caption)
            caption->text =
                std::to_string(asset ? asset->price : (tab.road ? kRoadPrice : kBallPrice));
        if (buy) buy->buyTypeBtn = BuyBtn::BuyTypeBtn::coin;
    } else {
        // Any buy type other than coin lands here and is offered for a video.
        SetShown(caption, false);
        SetShown(videoMark, true);
        if (buy) buy->buyTypeBtn = BuyBtn::BuyTypeBtn::watchVideo;
    }
}

void ShopController::CheckBuyBall() {
    CheckBuy(BallTab());
}
void ShopController::CheckBuyRoad() {
    CheckBuy(RoadTab());
}

// Switches owned marks and the chosen border on but none off, so clearing an earlier border is
// left to OnItemClick.
void ShopController::CheckBuy(const Tab& tab) {
    for (size_t i = 0; i < tab.buttons.size(); ++i) {
        const bool owned = tab.road ? RoadOwned(int(i)) : BallOwned(int(i));
        if (!owned) continue;
        if (ButtonShop* item = ButtonOf(tab.buttons, int(i)); item && item->boughtImg.Get())
            item->boughtImg->SetActive(true);
    }
    engine::Text* caption = tab.priceText.Get();
    if (Has(caption != nullptr, tab.priceTextField)) {
        SetShown(caption, true);
        caption->text = kSelected;
    }
    if (Has(tab.watchVid.Get() != nullptr, tab.watchVidField)) SetShown(tab.watchVid.Get(), false);
    int chosen = SavedData().GetInt(tab.chosenKey);
    if (chosen < 0 || size_t(chosen) >= tab.buttons.size()) {
        // A choice from a longer row (an older version of the shop): show the
        // default item rather than none; the play scene falls back the same way.
        Fault(std::string(tab.chosenKey) + " holds " + std::to_string(chosen) +
              ", which is not an item of " + tab.name + "; showing item 0");
        // Changes the display only; the stored value stays. With 8 buttons and a stored 9, item 0
        // gets the border and the key still holds 9.
        chosen = 0;
    }
    if (ButtonShop* item = ButtonOf(tab.buttons, chosen); item && item->BoderChose.Get())
        item->BoderChose->SetActive(true);
    if (BuyBtn* buy = tab.buyBtn.Get(); Has(buy != nullptr, tab.buyBtnField))
        buy->buyTypeBtn = BuyBtn::BuyTypeBtn::none;
}

// True means too poor: 99 coins give true, 100 give false. False does not mean the item is
// affordable, since 100 coins pass here while a ball costs 350.
bool ShopController::CheckMoney() const {
    return GameData::CoinData() < kMoneyFloor;
}

ButtonShop* ShopController::BallButton(int i) const {
    return ButtonOf(listBallBtn, i);
}
ButtonShop* ShopController::RoadButton(int i) const {
    return ButtonOf(listRoadBtn, i);
}

// An item is owned when its key holds the item's own index, not a plain flag. Item 3 needs a
// stored 3, and a 1 there would not count; for item 0 a stored 0 means owned.
bool ShopController::BallOwned(int i) {
    return SavedData().GetInt(stored_keys::BallOwned(i)) == i;
}
bool ShopController::RoadOwned(int i) {
    return SavedData().GetInt(stored_keys::RoadOwned(i)) == i;
}

ButtonShop* ShopController::ButtonOf(const std::vector<engine::Ref<engine::SceneObject>>& row,
                                     int i) const {
    // An index outside the row gives nullptr without a report. The sign is tested before the cast
    // to size_t.
    if (i < 0 || size_t(i) >= row.size()) return nullptr;
    engine::SceneObject* object = row[size_t(i)].Get();
    ButtonShop* item = object ? object->GetComponent<ButtonShop>() : nullptr;
    // The row is named by its address, so callers must pass the member vector itself; a copy of
    // listBallBtn would be reported as listRoadBtn.
    if (!item)
        Fault("item button " + std::to_string(i) + " (" +
              (&row == &listBallBtn ? "listBallBtn" : "listRoadBtn") + ") has no ButtonShop");
    return item;
}

// Takes the finished null test, so one method serves fields of different types. Callers
// dereference the field on true, so the missing path has to yield false.
bool ShopController::Has(bool present, const char* field) const {
    if (present) return true;
    return ReportMissingField(*this, "ShopController", field, "HomeParts::BuildShop");
}

// The text itself is the identity: the same fault on a later tap is dropped, while the same fault
// on another item index is logged separately. The list is mutable so that const lookups such as
// ButtonOf can report.
void ShopController::Fault(const std::string& fault) const {
    if (std::find(reported_.begin(), reported_.end(), fault) != reported_.end()) return;
    reported_.push_back(fault);
    engine::Log::Error("ShopController: " + fault, this);
}
