// The boot scene: a dark screen with the game's name, a progress ring and bar
// and the percentage, while the home scene loads. It is drawn with the same
// kit and colours as the home screen's own loading screen, so the step from
// one to the other does not flicker.
//
// The two ad adapters are placed here because the boot scene is loaded before
// anything can ask for a video; both keep themselves across every later scene.
#include "game/scenes/boot_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/admod_advertisement.h"
#include "game/ads/placement_advertisement.h"
#include "game/home/load_to_first_scene.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace BootScene {

void Build(engine::Scene& scene) {
    scene.CreateObject("Admob").AddComponent<VariRivove::Ads::AdmodAdvertisement>();
    scene.CreateObject("PlacementAds").AddComponent<VariRivove::Ads::PlacementAdvertisement>();

    SceneObject& canvas = scene.CreateObject("BootCanvas");
    canvas.AddComponent<RectTransform>();
    UiKit::FitWholeScreen(canvas.AddComponent<engine::Canvas>());
    LoadToFirstScene& loader = canvas.AddComponent<LoadToFirstScene>();
    loader.sceneIndex = kHomeBuildIndex;

    RectTransform& screen = UiKit::Backdrop(canvas, "Loading");
    UiKit::Picture(screen, UiKit::Look(engine::ImageShape::Rect, Palette::kNight));
    SceneObject& s = screen.gameObject();
    UiKit::Label(s, "Name", Vec2(0.f, 520.f), Vec2(900.f, 160.f), "Chroma Roll", {120.f});
    const UiKit::Loading parts = UiKit::LoadingParts(s, 100.f, -250.f);

    loader.loadingScreen = &s;
    loader.loadingImg = parts.ring;
    loader.slider = parts.bar;
    loader.Percent = parts.percent;
    s.SetActive(false);
}

}  // namespace BootScene
