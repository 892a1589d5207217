// DragPlayer, part two: what the ball does when it enters a trigger.
//
// The touched object's tag decides, compared in a fixed order (own colour,
// colour plane, star point, finish, miss detector, coin, speed-down pad) and
// the first match wins; any other tag is a failure. A touched object that lacks
// the component its tag needs is a level fault: the rest of that contact is
// skipped with one error and the run goes on.
//
// Two timed sequences end an attempt. The stop sequence after a failure
// disables the ball at once, stops the rig 0.15 s later and 0.8 s after that
// offers the run's one continue (CountDown) or declares the loss (LoseGame).
// The finish sequence switches the ball's contacts and the spawners off, lifts
// the camera and declares the win 1.5 s later while the rig rolls on.
#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/device.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/store/store.h"
#include "engine/tween/audio_tweens.h"
#include "engine/tween/material_tweens.h"
#include "engine/ui/image.h"
#include "game/core/colour_names.h"
#include "game/core/effect_clip.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/run/camera_follow.h"
#include "game/run/change_color_plane.h"
#include "game/run/coin_manager.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/moving_ball_c.h"
#include "game/run/simple_cam_follow.h"
#include "game/run/speed_controller.h"

using Observer::EventDispatcherExtension;
using Observer::EventID;

namespace {
constexpr int kClipFailure = effect_clip::Number(EffectClip::Failure);
constexpr int kClipStar = effect_clip::Number(EffectClip::Star);
constexpr int kClipFastCoin = effect_clip::Number(EffectClip::FastCoin);
// Speed streaks show only above this speed after a scoring hit.
constexpr int kStreakSpeed = 65;
// A coin that sets a speed above this one earns the "Cool!" pop.
constexpr int kCoolSpeed = 70;
constexpr int kPlaneVibrationMs = 80;
constexpr int kFailureVibrationMs = 1000;
constexpr float kPlaneSkySeconds = 0.3f;
constexpr float kStarHideDelay = 0.3f;
constexpr float kStarLightDelay = 0.6f;
constexpr int kStarsInLevel = 3;
constexpr float kStopFadeSeconds = 0.4f;
constexpr float kStopRigDelay = 0.15f;
constexpr float kStopVerdictDelay = 0.8f;
// Rewinding lets the player hear the bar they failed in again after a continue.
constexpr float kSongRewindFrom = 1.f;
constexpr float kSongRewind = 0.55f;
constexpr float kFinishFadeSeconds = 1.f;
constexpr float kFinishWinDelay = 1.5f;
const engine::Vec3 kBurstAhead{0.f, 0.f, 1.f};
}  // namespace

void DragPlayer::OnContact(engine::Collider& other) {
    engine::SceneObject& touched = other.gameObject();
    const std::string& tag = touched.tag;
    const int speedBefore = gameManager ? gameManager->speed : 0;
    // An empty colour (a fresh install) must not make untagged objects score.
    if (!BallColor.empty() && tag == BallColor) {
        ScoringHit(touched);
    } else if (tag == "ChangeColorPlane") {
        ColourChange(touched);
    } else if (tag == "StarPoint") {
        Star(touched);
    } else if (tag == "FinishPoint") {
        Finish();
    } else if (tag == "MissTxt") {
        EventDispatcherExtension::PostEvent(*this, EventID::TextMiss);
    } else if (tag == "Coin") {
        Coin(touched);
    } else if (tag == "DecreaseSpeed") {
        SpeedDown(touched);
    } else {
        Failure(touched);
    }
    // The new speed counts from the moment of the contact inside the step,
    // which keeps the road on the song's beats.
    if (gameManager && gameManager->speed != speedBefore && movement && playerCollider)
        movement->SpeedChangedOnContact(*playerCollider, other, speedBefore);
}

void DragPlayer::ScoringHit(engine::SceneObject& touched) {
    const engine::Vec3 here = transform().position();
    if (const engine::Color32* k = OwnColor(BallColor))
        SetStartColor(particalCollide, *k, "particalCollide");
    PlaceShowAndPlay(hit2, "hit2", here + kBurstAhead);
    if (Has(ParticalGO, "ParticalGO")) {
        ParticalGO->transform().SetPosition(here);
        ParticalGO->SetParent(&gameObject(), true);
        ParticalGO->SetActive(true);
    }
    if (Has(particalCollide, "particalCollide")) particalCollide->Play();
    // Beside the effects: the hit plays a note of the song's chord on its grid.
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlayHitNote();

    MovingBallC* moving = touched.GetComponent<MovingBallC>();
    if (moving && moving->MissCol) moving->MissCol->SetActive(false);
    DisableRenderer(touched);

    if (!moving) {
        SpeedController* marker = touched.GetComponent<SpeedController>();
        if (!marker) {
            ReportOnce(
                "'" + touched.name + "' is tagged " + touched.tag +
                " but carries neither MovingBallC nor SpeedController; the hit is not counted");
            return;
        }
        if (marker->changeSpeed && Has(gameManager, "gameManager")) {
            gameManager->speed = marker->speed;
            if (Has(fastP, "fastP")) {
                fastP->gameObject().SetActive(true);
                fastP->Play();
                if (marker->speed <= kStreakSpeed) fastP->gameObject().SetActive(false);
            }
        }
    }
    AddRunCoin();
}

void DragPlayer::ColourChange(engine::SceneObject& touched) {
    ChangeColorPlane* plane = touched.GetComponent<ChangeColorPlane>();
    if (!plane) {
        ReportOnce("'" + touched.name +
                   "' is tagged ChangeColorPlane but carries no ChangeColorPlane");
        return;
    }
    if (Has(gameManager, "gameManager")) gameManager->speed = plane->speedlvl;
    if (Has(inGameUI, "inGameUI")) inGameUI->TextSpeedPop(plane->speedText);
    if (gameManager && gameManager->isVibrate) engine::Device::Vibrate(kPlaneVibrationMs);

    const char* colorName = nullptr;
    switch (plane->ColourChange) {
        case ChangeColorPlane::Colour::Red:
            colorName = colour_names::kRed;
            break;
        case ChangeColorPlane::Colour::Blue:
            colorName = colour_names::kBlue;
            break;
        case ChangeColorPlane::Colour::Yellow:
            colorName = colour_names::kYellow;
            break;
    }
    if (colorName) {
        const engine::Color32 k = *OwnColor(colorName);
        BallColor = colorName;
        SetStartColor(hit2, k, "hit2");
        PaintBall(k);
        PaintDeathBurst(k);
        if (const engine::Gradient* g = TrailGradient(colorName)) PaintTrail(*g);
        SetStartColor(particalCollide, k, "particalCollide");

        engine::RenderSettings& settings = engine::RenderSettings::Current();
        if (settings.skybox && gameManager) {
            const std::string_view c = colorName;
            const engine::Color tint =
                engine::ToColor(c == colour_names::kRed    ? gameManager->lessRed
                                : c == colour_names::kBlue ? gameManager->lessBlue
                                                           : gameManager->lessYellow);
            // Red overwrites the tint; blue and yellow add their change to any
            // tint blend still running (the periodic reset to white).
            if (c == colour_names::kRed)
                engine::DoColor(*settings.skybox, engine::RenderSettings::kTint, tint,
                                kPlaneSkySeconds, this);
            else
                engine::DoBlendableColor(*settings.skybox, engine::RenderSettings::kTint, tint,
                                         kPlaneSkySeconds, this);
        } else if (!settings.skybox) {
            ReportOnce("the scene has no sky material to tint");
        }
        settings.DynamicGIUpdate();
    }
    if (Has(particalCollide, "particalCollide")) particalCollide->Play();
}

void DragPlayer::Star(engine::SceneObject& touched) {
    StartSequence(HideLater(engine::Ref<engine::SceneObject>(touched), kStarHideDelay));
    PlaySound(kClipStar);
    ++starInThisLvl;
    if (starInThisLvl >= 1 && starInThisLvl <= kStarsInLevel)
        StartSequence(LightStars(starInThisLvl));

    if (!Has(gameManager, "gameManager")) return;
    const stored_keys::IndexedKey key = stored_keys::Star(gameManager->LevelIndex);
    engine::Store& store = world().store();
    if (store.GetInt(key, 0) > starInThisLvl) {
        engine::Log::Info("No more star!!!");
        return;
    }
    store.SetInt(key, starInThisLvl);
    engine::Log::Info(std::to_string(store.GetInt(key, 0)));
}

void DragPlayer::Finish() {
    dragable = false;
    if (Has(gameManager, "gameManager")) gameManager->speed = kFinishSpeed;
    if (Has(camFollow, "camFollow")) camFollow->followPlayer = false;
    StartSequence(FinishSequence());
}

void DragPlayer::Coin(engine::SceneObject& touched) {
    PlaceShowAndPlay(starPS, "starPS", transform().position() + kBurstAhead);
    DisableRenderer(touched);
    AddRunCoin();

    SpeedController* marker = touched.GetComponent<SpeedController>();
    if (!marker) {
        ReportOnce("'" + touched.name + "' is tagged Coin but carries no SpeedController");
        return;
    }
    if (!marker->changeSpeed || !Has(gameManager, "gameManager")) return;
    gameManager->speed = marker->speed;
    if (Has(fastP, "fastP")) {
        fastP->gameObject().SetActive(true);
        fastP->Play();
    }
    if (marker->speed > kCoolSpeed) {
        PlaySound(kClipFastCoin);
        if (Has(inGameUI, "inGameUI")) inGameUI->TextSpeedPop("Cool!");
    }
}

void DragPlayer::SpeedDown(engine::SceneObject& touched) {
    SpeedController* marker = touched.GetComponent<SpeedController>();
    if (!marker) {
        ReportOnce("'" + touched.name + "' is tagged DecreaseSpeed but carries no SpeedController");
        return;
    }
    if (Has(gameManager, "gameManager")) gameManager->speed = marker->speed;
    if (Has(fastP, "fastP")) fastP->gameObject().SetActive(false);
}

void DragPlayer::Failure(engine::SceneObject& touched) {
    ++retryTime;
    PlaySound(kClipFailure);
    EventDispatcherExtension::PostEvent(*this, EventID::CamShaking);
    StartSequence(StopSequence());

    touched.SetActive(false);
    if (Has(playerMeshRender, "playerMeshRender")) playerMeshRender->SetEnabled(false);
    if (Has(fastP, "fastP")) fastP->gameObject().SetActive(false);
    if (Has(particleDie, "particleDie")) {
        particleDie->gameObject().SetActive(true);
        particleDie->transform().SetPosition(transform().position());
        particleDie->Play();
    }
    engine::Log::Info("Va cham!!");
    if (gameManager && gameManager->isVibrate) engine::Device::Vibrate(kFailureVibrationMs);
}

engine::Task DragPlayer::StopSequence() {
    dragable = false;
    if (Has(rb, "rb")) rb->isKinematic = true;
    if (Has(playerCollider, "playerCollider")) playerCollider->SetEnabled(false);
    engine::AudioSource* music = soundManager ? soundManager->music.Get() : nullptr;
    if (music) engine::DoFade(*music, 0.f, kStopFadeSeconds);

    co_await engine::Seconds(kStopRigDelay);
    if (Has(camFollow, "camFollow")) {
        if (camFollow->simpCamFollow)
            camFollow->simpCamFollow->SetEnabled(false);
        else
            ReportOnce("the camera follower's 'simpCamFollow' is not set");
    }
    music = soundManager ? soundManager->music.Get() : nullptr;
    if (music) {
        float position = music->time();
        if (position > kSongRewindFrom) position -= kSongRewind;
        music->Stop();
        // Stopping rewinds the source to 0; put the rewound place back so the
        // first tap after a continue resumes near where the ball failed.
        music->SetTime(position);
    }
    if (Has(Plasma, "Plasma")) Plasma->SetActive(false);
    if (Has(movement, "movement")) movement->moveForward = false;

    co_await engine::Seconds(kStopVerdictDelay);
    if (retryTime >= 2) {
        if (gameManager) gameManager->showRate = true;
        EventDispatcherExtension::PostEvent(*this, EventID::LoseGame);
    } else if (retryTime == 1) {
        EventDispatcherExtension::PostEvent(*this, EventID::CountDown);
        if (gameManager) gameManager->showRate = false;
    }
}

engine::Task DragPlayer::FinishSequence() {
    if (Has(playerCollider, "playerCollider")) playerCollider->SetEnabled(false);
    if (Has(spawn, "spawn")) spawn->SetActive(false);
    if (Has(unPool, "unPool")) unPool->SetActive(false);
    if (camFollow) camFollow->MoveUpCam();
    if (soundManager && soundManager->music)
        engine::DoFade(*soundManager->music, 0.f, kFinishFadeSeconds);

    co_await engine::Seconds(kFinishWinDelay);
    EventDispatcherExtension::PostEvent(*this, EventID::WinGame);
}

engine::Task DragPlayer::HideLater(engine::Ref<engine::SceneObject> object, float delay) {
    co_await engine::Seconds(delay);
    if (object) object->SetActive(false);
}

engine::Task DragPlayer::LightStars(int count) {
    co_await engine::Seconds(kStarLightDelay);
    if (!Has(inGameUI, "inGameUI")) co_return;
    const size_t lit = std::min(size_t(count), inGameUI->starOff.size());
    for (size_t i = 0; i < lit; ++i)
        if (inGameUI->starOff[i]) inGameUI->starOff[i]->sprite = inGameUI->starOn;
    if (inGameUI->coinManager && inGameUI->collectedCoinPos)
        inGameUI->coinManager->AddCoins(inGameUI->collectedCoinPos->transform().position(), 1);
    else
        ReportOnce("the HUD's coinManager or collectedCoinPos is not set; no star coin flies");
}

void DragPlayer::AddRunCoin() {
    GameData::CoinData(SaturatingAdd(GameData::CoinData(), 1));
    if (Has(gameManager, "gameManager"))
        gameManager->bonusCoin = SaturatingAdd(gameManager->bonusCoin, 1);
    EventDispatcherExtension::PostEvent(*this, EventID::UpdateCoin);
    if (Has(inGameUI, "inGameUI")) inGameUI->ScoreCurrentUpdate();
}

void DragPlayer::DisableRenderer(engine::SceneObject& touched) {
    if (engine::MeshRenderer* renderer = touched.GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(false);
    else
        ReportOnce("'" + touched.name + "' has no MeshRenderer to hide");
}

void DragPlayer::PlaceShowAndPlay(const engine::Ref<engine::ParticleSystem>& ps, const char* field,
                                  engine::Vec3 at) {
    if (!Has(ps, field)) return;
    ps->transform().SetPosition(at);
    ps->gameObject().SetActive(true);
    ps->Play();
}

void DragPlayer::PlaySound(int clip) {
    if (Has(soundManager, "soundManager")) soundManager->PlaySound(clip);
}
