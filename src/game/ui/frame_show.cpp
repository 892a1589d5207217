// What FrameShow has loaded lives in a world service (Loaded), so each test
// world starts without a popup canvas; the canvas is made on the first popup
// of a scene and its panels come from the pool manager by template.
#include "game/ui/frame_show.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/core/pool_manager.h"
#include "game/ui/store_page.h"

namespace VariRivove::UI {
namespace {

std::string Quoted(const std::string& title) {
    return fmt::format("\"{}\"", title);
}

}  // namespace

FrameShow::Loaded& FrameShow::Here() {
    return engine::World::Current().Service<Loaded>();
}

// Tolerates there being no current world and answers null then. The four accessors below read
// through this and pass the null on, so asking what is loaded never goes through Here.
FrameShow::Loaded* FrameShow::Find() {
    engine::World* world = engine::World::TryCurrent();
    return world ? world->FindService<Loaded>() : nullptr;
}

engine::Canvas* FrameShow::canvasFrame() {
    Loaded* loaded = Find();
    return loaded ? loaded->canvasFrame.Get() : nullptr;
}
engine::TemplatePtr FrameShow::panelConfirm() {
    Loaded* loaded = Find();
    return loaded ? loaded->panelConfirm : nullptr;
}
engine::TemplatePtr FrameShow::panelRate() {
    Loaded* loaded = Find();
    return loaded ? loaded->panelRate : nullptr;
}
engine::TemplatePtr FrameShow::panelNotice() {
    Loaded* loaded = Find();
    return loaded ? loaded->panelNotice : nullptr;
}

void FrameShow::CheckInstance() {
    Loaded& loaded = Here();
    // The Ref reads as empty both before the first popup and after the scene that owned the canvas
    // has ended, so this one test covers the first canvas and each later replacement.
    if (!loaded.canvasFrame) {
        if (engine::TemplatePtr recipe = engine::Resources::LoadTemplate(kCanvasFrame)) {
            engine::SceneObject* copy = PoolManager::Spawn(recipe, nullptr, engine::Vec3(0.f));
            engine::Canvas* canvas = copy ? copy->GetComponent<engine::Canvas>() : nullptr;
            if (canvas) {
                loaded.canvasFrame = canvas;
            } else if (copy) {
                engine::Log::Error(fmt::format(
                    "The template '{}' has no Canvas on its root; popups need one to lie on",
                    kCanvasFrame));
                // A copy without a Canvas goes back to the pool and loaded.canvasFrame stays
                // empty. Place then refuses the popup, and the next popup tries the template
                // again.
                PoolManager::Recycle(copy);
            }
        }
    }
    // A template's pool is made with it: closed popups wait there for the next
    // one of their kind instead of being rebuilt every time.
    auto load = [](engine::TemplatePtr& slot, const char* name) {
        // A failed load leaves the slot null, so it is tried again on the next popup rather than
        // remembered as missing. CreatePool is reached on every popup, not just the one that
        // loaded the template, so this relies on it accepting a template that already has a pool.
        if (!slot) slot = engine::Resources::LoadTemplate(name);
        if (slot) PoolManager::CreatePool(slot, 0);
    };
    load(loaded.panelConfirm, kPanelConfirm);
    load(loaded.panelRate, kPanelRate);
    load(loaded.panelNotice, kPanelNotice);
}

// Takes a copy of the recipe, lays it on the canvas and returns its panel, or null. It only reads
// the canvas and never makes it, so CheckInstance has to run first. `what` serves the error text
// alone.
PanelConfirm* FrameShow::Place(const engine::TemplatePtr& recipe, const char* name,
                               const std::string& what) {
    engine::Canvas* canvas = Here().canvasFrame.Get();
    if (!canvas || !recipe) {
        engine::Log::Error(fmt::format(
            "The popup {} was not shown: the template '{}' is missing (PopupTemplates::Register "
            "registers the game's popup templates)",
            what, canvas ? name : kCanvasFrame));
        // The message names the canvas template whenever the canvas is absent, even if the panel's
        // recipe is missing too; the panel's own name appears only once there is a canvas.
        return nullptr;
    }
    engine::SceneObject* copy =
        PoolManager::Spawn(recipe, &canvas->gameObject(), engine::Vec3(0.f));
    if (!copy) return nullptr;
    PanelConfirm* panel = copy->GetComponent<PanelConfirm>();
    if (!panel) {
        engine::Log::Error(fmt::format(
            "The popup {} was not shown: the template '{}' has no PanelConfirm on its root", what,
            name));
        PoolManager::Recycle(copy);
        return nullptr;
    }
    // The panel is handed back inactive. No caller here activates it, so that is left to the
    // panel's own ShowConfirm or ShowNotice, after the layout below is done.
    copy->SetActive(false);
    // The copy may be a reused one, so its order among the siblings, its offsets and its scale are
    // set each time instead of being taken as the template left them.
    copy->SetAsLastSibling();
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        rect->SetOffsetMin(engine::Vec2(0.f));
        rect->SetOffsetMax(engine::Vec2(0.f));
    }
    copy->transform().SetLocalScale(engine::Vec3(1.f));
    return panel;
}

PanelConfirm* FrameShow::ShowConfirm(const std::string& title, const std::string& content,
                                     std::function<void()> YesAction,
                                     std::function<void()> NoAction) {
    CheckInstance();
    PanelConfirm* panel = Place(Here().panelConfirm, kPanelConfirm, Quoted(title));
    if (panel) panel->ShowConfirm(title, content, std::move(YesAction), std::move(NoAction));
    return panel;
}

PanelConfirm* FrameShow::ShowNotice(const std::string& title, const std::string& content,
                                    std::function<void()> okAction) {
    CheckInstance();
    PanelConfirm* panel = Place(Here().panelNotice, kPanelNotice, Quoted(title));
    if (panel) panel->ShowNotice(title, content, std::move(okAction));
    return panel;
}

PanelConfirm* FrameShow::ShowRatePopup(std::function<void()> rateAction,
                                       std::function<void()> latterAction) {
    CheckInstance();
    PanelConfirm* panel = Place(Here().panelRate, kPanelRate, Quoted(kRateTitle));
    if (!panel) return nullptr;
    // The page failing to open (no address, or one the device refuses) is
    // logged; the player has still answered, so the caller's step runs.
    auto rate = [rateAction = std::move(rateAction)] {
        StorePage::Open();
        if (rateAction) rateAction();
    };
    // The rate panel is an ordinary PanelConfirm: rating takes the yes place and declining the no
    // place. Only the yes step is wrapped, since declining has nothing to do with the store.
    panel->ShowConfirm(kRateTitle, kRateContent, std::move(rate), std::move(latterAction));
    return panel;
}

}  // namespace VariRivove::UI
