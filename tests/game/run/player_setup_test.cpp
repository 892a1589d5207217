// The ball's set-up on the play scene's first frame: skin, starting colour,
// the colours of its effects and trail, the sky tint and its reset every
// minute, and the drag handlers that only log.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "engine/store/store.h"
#include "engine/tween/material_tweens.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/movement.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::SceneObject;

constexpr Color32 kBallRed{200, 10, 10, 255};
constexpr Color32 kBallBlue{10, 10, 200, 255};
constexpr Color32 kBallYellow{200, 200, 10, 255};
// The skin's own colour is unlike the three ball colours, so a ball that was left unpainted can be
// recognised.
const Color kSkinColor{0.3f, 0.6f, 0.3f, 1.f};
// Particles keep this colour when the stored name matches none of the three, which tells "not
// painted" from "painted".
const Color kDesignerStart{0.9f, 0.9f, 0.9f, 1.f};
const Color kTrailRed = Color::Red();
const Color kTrailBlue = Color::Blue();
const Color kTrailYellow = Color::Yellow();
const Color kDesignerTrail = Color::Gray();

engine::Gradient Solid(Color c) {
    return engine::Gradient({{c, 0.f}}, {{1.f, 0.f}});
}

engine::AudioClipPtr Clip(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    // The sample count sets the length, so 20 s means 20 times the clip's sample rate.
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 0.f);
    return clip;
}

// The ball and what its set-up paints, with the stored values it reads.
struct SetUpScene {
    // The constructor runs no frame, so a test can still change volumes or capture the log before
    // the set-up takes place. A negative skin leaves the stored key missing.
    explicit SetUpScene(const std::string& storedColor, int skin = -1, int music = 1) {
        GameData::BallColorData(storedColor);
        GameData::MusicData(music);
        if (skin >= 0) world.store().SetInt(stored_keys::kBallChosen, skin);
        // Only skins 0 and 2 are registered, under the names ball0 and ball2. Entry 1 of `skins`
        // stays null, and asking for any other number is the missing-skin case.
        for (int i : {0, 2}) {
            auto m = engine::Material::Create("Lit", kSkinColor);
            m->name = "ball" + std::to_string(i);
            engine::Resources::Add<engine::Material>(m->name, m);
            skins[i] = m;
        }
        engine::RenderSettings::Current().skybox = engine::Material::Create("Sky");
        // Grey is a starting tint that the set-up must visibly turn to white.
        sky().SetColor("_Tint", Color::Gray());

        engine::World::BuildScope build(world);
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        // A count other than zero makes the set-up's reset to 0 visible.
        manager->bonusCoin = 9;
        manager->trailRed = Solid(kTrailRed);
        manager->trailBlue = Solid(kTrailBlue);
        manager->trailYellow = Solid(kTrailYellow);

        SceneObject& soundRoot = world.CreateObject("SoundManager");
        sounds = &soundRoot.AddComponent<SoundManager>();
        musicSource = &soundRoot.CreateChild("Music").AddComponent<engine::AudioSource>();
        effects = &soundRoot.CreateChild("Sound").AddComponent<engine::AudioSource>();
        musicSource->playOnAwake = false;
        musicSource->SetClip(Clip(20.f));
        sounds->music = musicSource;
        sounds->sound = effects;
        // Only the set-up's effect has a clip: one more one-shot means effect 3.
        sounds->listSound.assign(8, nullptr);
        // The set-up plays effect number 3, so this is the slot that needs a clip.
        sounds->listSound[3] = Clip(5.f);

        SceneObject& rig = world.CreateObject("Rig");
        // The rig stands away from the origin, so the respawn effect, created at the origin, has
        // to be moved to match the ball's position.
        rig.transform().SetPosition({0.f, 0.f, 25.f});
        rig.AddComponent<Movement>();
        ball = &rig.CreateChild("Ball");
        ball->transform().SetLocalPosition({0.f, 0.5f, 0.f});
        renderer = &ball->AddComponent<engine::MeshRenderer>();
        // This black material is what the ball keeps if the chosen skin cannot be found.
        renderer->SetSharedMaterial(sceneMaterial);
        player = &ball->AddComponent<DragPlayer>();
        player->red = kBallRed;
        player->blue = kBallBlue;
        player->yellow = kBallYellow;
        trail = &world.CreateObject("Trail").AddComponent<engine::TrailRenderer>();
        // The grey gradient survives only if the set-up finds no matching colour.
        trail->colorGradient = Solid(kDesignerTrail);
        player->trail = trail;
        player->PlasmaParticle = &Particles("Plasma");
        player->PlasmaParticle->colorOverLifetime.color = Solid(kDesignerTrail);
        player->particleDie = &Particles("Die");
        player->listDieP = {&Particles("Die1"), &Particles("Die2")};
        player->hit2 = &Particles("Hit2");
        SceneObject& respawn = world.CreateObject("Respawn");
        player->particalRespawn = &respawn.AddComponent<engine::ParticleSystem>();
        player->particalRespawn->main.playOnAwake = false;
        // The effect starts inactive, so the set-up has to activate its object as well as play it.
        respawn.SetActive(false);
    }

    engine::ParticleSystem& Particles(const std::string& name) {
        auto& ps = world.CreateObject(name).AddComponent<engine::ParticleSystem>();
        ps.main.playOnAwake = false;
        // Every system starts in a known colour, which lets a test see whether the set-up painted
        // it.
        ps.main.startColor = kDesignerStart;
        return ps;
    }
    // The settings are shared, so this gives the sky of the scene built last.
    engine::Material& sky() { return *engine::RenderSettings::Current().skybox; }
    void RunUntil(double t) {
        while (world.time().time < t - 1e-6) world.Step();
    }

    engine::World world;
    engine::MaterialPtr skins[3];
    // This initialiser runs before the constructor's body, which hands the material to the
    // renderer.
    engine::MaterialPtr sceneMaterial = engine::Material::Create("Lit", Color::Black());
    GameManager* manager;
    SoundManager* sounds;
    engine::AudioSource* musicSource;
    engine::AudioSource* effects;
    SceneObject* ball;
    engine::MeshRenderer* renderer;
    DragPlayer* player;
    engine::TrailRenderer* trail;
};

TEST(PlayerSetUp, TheFirstFramePaintsTheBallInTheStoredColourWithTheChosenSkin) {
    struct Case {
        std::string stored;
        int skin;  // -1: the key is missing
        // Null means that the stored name is none of the three colours, so the paint should be
        // left alone.
        const Color32* k;
        Color trail;
    };
    // The cases pair the three known colours with a chosen skin and with a missing key, and also
    // cover names without a colour, such as Green.
    const Case cases[] = {
        {"Red", 2, &kBallRed, kTrailRed},           {"Blue", 0, &kBallBlue, kTrailBlue},
        {"Yellow", -1, &kBallYellow, kTrailYellow}, {"", 2, nullptr, kDesignerTrail},
        {"Green", -1, nullptr, kDesignerTrail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored colour '" + c.stored + "', skin " + std::to_string(c.skin));
        SetUpScene s(c.stored, c.skin);
        // The shots are counted before the first frame, so the difference holds only what the
        // set-up played.
        const int shots = s.effects->oneShotCount();
        s.world.Step();

        EXPECT_EQ(s.player->BallColor, c.stored);
        EXPECT_TRUE(s.player->dragable);
        EXPECT_EQ(s.manager->bonusCoin, 0);
        EXPECT_EQ(s.effects->oneShotCount() - shots, 1);
        // A missing key falls back to skin 0, so the Yellow and Green cases expect ball0.
        EXPECT_EQ(s.renderer->sharedMaterial(), s.skins[c.skin < 0 ? 0 : c.skin]);

        // Without a matching colour the ball shows the skin's colour, while the particles keep the
        // designer's.
        const Color ball = c.k ? engine::ToColor(*c.k) : kSkinColor;
        const Color burst = c.k ? engine::ToColor(*c.k) : kDesignerStart;
        EXPECT_EQ(s.renderer->material().color(), ball);
        EXPECT_EQ(s.player->particleDie->main.startColor, burst);
        for (const auto& ps : s.player->listDieP) EXPECT_EQ(ps->main.startColor, burst);
        EXPECT_EQ(s.player->hit2->main.startColor, burst);
        EXPECT_EQ(s.trail->colorGradient.Evaluate(0.3f), c.trail);
        EXPECT_EQ(s.player->PlasmaParticle->colorOverLifetime.color.Evaluate(0.3f), c.trail);

        EXPECT_TRUE(s.player->particalRespawn->gameObject().activeSelf());
        EXPECT_TRUE(s.player->particalRespawn->isPlaying());
        EXPECT_EQ(s.player->particalRespawn->transform().position(),
                  s.ball->transform().position());
    }
}

TEST(PlayerSetUp, TheSongStartsFromTheTopAtTheStoredMusicVolume) {
    for (int music : {0, 1}) {
        SetUpScene s("Red", 0, music);
        // Both values are set to something the set-up has to overwrite: 7 s must go back to 0, and
        // 0.5 must become the stored 0 or 1.
        s.musicSource->SetTime(7.f);
        s.musicSource->SetVolume(0.5f);
        s.world.Step();
        EXPECT_FLOAT_EQ(s.musicSource->time(), 0.f);
        EXPECT_FLOAT_EQ(s.musicSource->volume(), float(music));
    }
}

TEST(PlayerSetUp, AMissingSkinKeepsTheScenesMaterialAndTheRunGoesOn) {
    // No skin is registered under ball7, so the lookup fails. The failure must be logged by name
    // without stopping the rest of the set-up, which still paints the ball blue.
    SetUpScene s("Blue", 7);
    engine::LogCapture log;
    s.world.Step();
    EXPECT_TRUE(log.Contains("ball7", engine::LogLevel::Error));
    // The paint is read through material(), while sharedMaterial() still compares equal to the
    // scene's own material.
    EXPECT_EQ(s.renderer->sharedMaterial(), s.sceneMaterial);
    EXPECT_EQ(s.renderer->material().color(), engine::ToColor(kBallBlue));
    EXPECT_TRUE(s.player->dragable);
}

TEST(PlayerSetUp, TheSkyTurnsWhiteAtTheStartAndEveryMinuteAfter) {
    SetUpScene s("Red", 0);
    s.world.Step();
    const double start = s.world.time().time;
    s.RunUntil(start + 0.25);
    EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), Color::White()));

    // Three rounds show that the reset repeats and is not a single delayed call.
    for (double minute : {60.0, 120.0, 180.0}) {
        SCOPED_TRACE(minute);
        // The red blend takes 0.1 s and is over well before the minute, so it cannot run into the
        // reset.
        s.RunUntil(start + minute - 0.5);
        // A colour plane tinted the sky a moment before the minute.
        engine::DoColor(s.sky(), "_Tint", Color::Red(), 0.1f);
        // Still red 0.05 s before the minute means that the reset did not come early; white 0.25 s
        // after it means that the blend back has finished.
        s.RunUntil(start + minute - 0.05);
        EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), Color::Red()));
        s.RunUntil(start + minute + 0.25);
        EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), Color::White()));
    }
}

TEST(PlayerSetUp, TheFirstDragPlayerCreatedIsTheOneInService) {
    SetUpScene s("Red", 0);
    s.world.Step();
    ASSERT_EQ(DragPlayer::instance.Get(), s.player);
    SceneObject& second = s.world.CreateObject("SecondBall");
    second.AddComponent<engine::MeshRenderer>();
    // A later player must not take the place of the one in service.
    DragPlayer& other = second.AddComponent<DragPlayer>();
    EXPECT_EQ(DragPlayer::instance.Get(), s.player);

    // Destroying the rig takes the ball with it, so s.ball and s.player must not be used after
    // this line.
    s.world.DestroyImmediate(s.ball->parent() ? *s.ball->parent() : *s.ball);
    // The second player still exists but is not promoted. The place stays empty until another
    // player is created, and the third one then takes it.
    EXPECT_FALSE(DragPlayer::instance);
    SceneObject& third = s.world.CreateObject("ThirdBall");
    third.AddComponent<engine::MeshRenderer>();
    DragPlayer& next = third.AddComponent<DragPlayer>();
    EXPECT_EQ(DragPlayer::instance.Get(), &next);
    EXPECT_NE(&other, &next);
}

TEST(PlayerSetUp, TheDragHandlersOnlyLog) {
    SetUpScene s("Red", 0);
    s.world.Step();
    const engine::Vec3 before = s.ball->transform().localPosition();
    engine::LogCapture log;
    s.player->BeginDrag();
    s.player->Drag();
    s.player->SetPosMove();
    s.player->EndDrag();
    EXPECT_TRUE(log.Contains("begin drag", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("end drag", engine::LogLevel::Info));
    const auto entries = log.Entries();
    // Four calls give three entries because SetPosMove logs nothing. The assertion also guards the
    // indexing below.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "begin drag");
    EXPECT_EQ(entries[1].text, "drag");
    EXPECT_EQ(entries[2].text, "end drag");
    // One more frame gives a movement left pending by the handlers the chance to show before the
    // position is compared.
    s.world.Step();
    EXPECT_EQ(s.player->newPosX, 0.f);
    EXPECT_EQ(s.ball->transform().localPosition(), before);
}

}  // namespace
