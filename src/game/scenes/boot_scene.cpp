// The boot scene: a dark screen with the game's name, a progress ring and bar
// and the percentage, while the home scene loads.
//
// The two ad adapters are placed here because the boot scene is loaded before
// anything can ask for a video; both keep themselves across every later scene.
#include "game/scenes/boot_scene.h"

#include <string>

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
#include "game/scenes/template_kit.h"

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr Color kNight{0.08f, 0.09f, 0.19f, 1.f};
constexpr Color kCard{0.16f, 0.19f, 0.35f, 1.f};
constexpr Color kGold{1.f, 0.75f, 0.04f, 1.f};

engine::Image& AddImage(RectTransform& rt, engine::ImageShape shape, Color color) {
    engine::Image& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite.shape = shape;
    image.sprite.color = color;
    image.sprite.cornerRadius = 20.f;
    image.raycastTarget = false;
    return image;
}

engine::Text& AddText(RectTransform& rt, std::string text, float size) {
    engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.bold = true;
    return label;
}

}  // namespace

namespace BootScene {

void Build(engine::Scene& scene) {
    scene.CreateObject("Admob").AddComponent<VariRivove::Ads::AdmodAdvertisement>();
    scene.CreateObject("PlacementAds").AddComponent<VariRivove::Ads::PlacementAdvertisement>();

    SceneObject& canvas = scene.CreateObject("BootCanvas");
    canvas.AddComponent<RectTransform>();
    TemplateKit::FitWholeScreen(canvas.AddComponent<engine::Canvas>());
    LoadToFirstScene& loader = canvas.AddComponent<LoadToFirstScene>();
    loader.sceneIndex = kHomeBuildIndex;

    RectTransform& screen = TemplateKit::Backdrop(canvas, "Loading");
    AddImage(screen, engine::ImageShape::Rect, kNight);
    SceneObject& s = screen.gameObject();
    AddText(TemplateKit::Rect(s, "Name", Vec2(0.5f), Vec2(0.f, 520.f), Vec2(900.f, 160.f)),
            "Chroma Roll", 120.f);

    engine::Image& ring =
        AddImage(TemplateKit::Rect(s, "Ring", Vec2(0.5f), Vec2(0.f, 100.f), Vec2(360.f)),
                 engine::ImageShape::Ring, kGold);
    ring.fillMethod = engine::FillMethod::Radial360;
    ring.fillOrigin = engine::FillOrigin::Top;
    ring.SetFillAmount(0.f);

    RectTransform& barRt =
        TemplateKit::Rect(s, "Slider", Vec2(0.5f), Vec2(0.f, -250.f), Vec2(800.f, 40.f));
    AddImage(barRt, engine::ImageShape::RoundedRect, kCard);
    engine::Slider& bar = barRt.gameObject().AddComponent<engine::Slider>();
    bar.interactable = false;
    RectTransform& fill = TemplateKit::Stretch(barRt.gameObject(), "Fill");
    AddImage(fill, engine::ImageShape::RoundedRect, kGold);
    bar.fillRect = &fill;
    bar.SetValueWithoutNotify(0.f);

    loader.loadingScreen = &s;
    loader.loadingImg = &ring;
    loader.slider = &bar;
    loader.Percent =
        &AddText(TemplateKit::Rect(s, "Percent", Vec2(0.5f), Vec2(0.f, 100.f), Vec2(300.f, 120.f)),
                 "0%", 80.f);
    s.SetActive(false);
}

}  // namespace BootScene
