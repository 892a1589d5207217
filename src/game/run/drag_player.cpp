// DragPlayer, part one: creation, the first-frame set-up, steering, the sky
// reset and the drag log handlers. The contact rules are in
// drag_player_contacts.cpp, the continue in drag_player_continue.cpp.
//
// Steering reads the first touch once per frame. Only a finger that moved
// this frame steers: the target X moves half-way toward the raw step, bounded
// on the side it moves toward, and the ball swings 40% of the way to the
// target through the direction-and-length slerp about the rig's origin (so a
// sideways move lifts or lowers it a little; the Y clamp pulls it back).
#include "game/run/drag_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/slerp.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "engine/store/store.h"
#include "engine/tween/material_tweens.h"
#include "game/core/colour_names.h"
#include "game/core/effect_clip.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/run/camera_follow.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/pause_controller.h"

using Observer::Callback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

namespace {
constexpr int kClipSetUp = effect_clip::Number(EffectClip::SetUp);
constexpr float kSkyResetSeconds = 0.2f;
constexpr float kSkyResetPeriod = 60.f;
constexpr float kMinY = 0.3f;
constexpr float kMaxY = 1.f;
constexpr float kTargetStep = 0.5f;
constexpr float kBallSwing = 0.4f;
// Screen widths a second a held steering key slides the ball as: from lane to
// lane (three units) in about a fifth of a second.
constexpr float kKeyScreensPerSecond = 2.f;
}  // namespace

void DragPlayer::OnCreate() {
    if (!instance) instance = this;
    playerMeshRender = GetComponent<engine::MeshRenderer>();
    EventDispatcherExtension::RegisterListener(
        *this, EventID::ContinueCheckPoint, Callback::Bind(this, &DragPlayer::ContinueCheckPoint));
    // Steering is measured against the width the road is shown in: on a wide
    // window that is the camera's portrait column, not the whole window.
    screenWidth = engine::Input::screenWidth();
    if (const engine::Camera* camera = engine::Camera::main()) {
        const int height = engine::Input::screenHeight();
        const float aspect = camera->ColumnAspect(float(screenWidth) / float(std::max(height, 1)));
        screenWidth = std::min(screenWidth, int(std::lround(float(height) * aspect)));
    }
    gameManager = GameManager::instance;
    soundManager = SoundManager::instance;
}

void DragPlayer::OnFirstFrame() {
    inGameUI = InGameUI::instance;
    camFollow = CameraFollow::instance;
    // A scene built out of order still finds its managers here.
    if (!gameManager) gameManager = GameManager::instance;
    if (!soundManager) soundManager = SoundManager::instance;

    if (Has(soundManager, "soundManager")) {
        soundManager->PlaySound(kClipSetUp);
        if (engine::AudioSource* music = soundManager->music.Get()) {
            music->SetTime(0.f);
        } else {
            ReportOnce("the sound manager has no 'music' source");
        }
    }
    if (Has(gameManager, "gameManager")) {
        gameManager->bonusCoin = 0;
        // A star point stores the song's best star count mid-run: its key gets
        // its room now, so that the write then allocates nothing.
        world().store().Reserve("Star" + std::to_string(gameManager->LevelIndex));
    }
    if (soundManager && soundManager->music)
        soundManager->music->SetVolume(float(GameData::MusicData()));

    BallColor = GameData::BallColorData();
    if (!OwnColor(BallColor) && OwnColor(levelColor)) {
        engine::Log::Warning("DragPlayer: the saved ball colour '" + BallColor +
                                 "' is not Red, Blue or Yellow; the level's " + levelColor +
                                 " is used and stored",
                             this);
        GameData::BallColorData(levelColor);
        BallColor = levelColor;
    }
    dragable = true;
    rb = GetComponent<engine::Rigidbody>();

    if (Has(playerMeshRender, "playerMeshRender")) {
        const int skin = world().store().GetInt(stored_keys::kBallChosen, 0);
        // A missing skin is reported by Resources; the ball keeps the scene's material.
        if (auto material =
                engine::Resources::Load<engine::Material>("ball" + std::to_string(skin)))
            playerMeshRender->SetSharedMaterial(material);
    }

    SetUpColorPlayer();

    if (Has(particalRespawn, "particalRespawn")) {
        particalRespawn->gameObject().SetActive(true);
        particalRespawn->transform().SetPosition(transform().position());
        particalRespawn->Play();
    }

    SetDefaultSkybox();
    CallEvery(&DragPlayer::SetDefaultSkybox, kSkyResetPeriod, kSkyResetPeriod);
}

void DragPlayer::SetUpColorPlayer() {
    const std::string colorName = GameData::BallColorData();
    const engine::Color32* k = OwnColor(colorName);
    if (!k) return;
    PaintBall(*k);
    PaintDeathBurst(*k);
    SetStartColor(hit2, *k, "hit2");
    if (const engine::Gradient* g = TrailGradient(colorName)) PaintTrail(*g);
}

void DragPlayer::SetDefaultSkybox() {
    engine::MaterialPtr& sky = engine::RenderSettings::Current().skybox;
    if (!sky) {
        ReportOnce("the scene has no sky material to tint");
        return;
    }
    engine::DoBlendableColor(*sky, engine::RenderSettings::kTint, engine::Color::White(),
                             kSkyResetSeconds, this);
}

void DragPlayer::OnFrame() {
    Steer();
}

void DragPlayer::Steer() {
    engine::Transform& ball = transform();
    const engine::Vec3 local = ball.localPosition();
    const float y = engine::Clamp(local.y, kMinY, kMaxY);

    // A paused run does not steer, nor does it while the count-in holds the road.
    if (!dragable || PauseController::HoldsRun()) return;
    float d = 0.f;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase != engine::TouchPhase::Moved) return;
        d = touch.deltaPosition.x;
    } else {
        // A keyboard steers like a finger sliding at a steady pace.
        const int way =
            int(engine::Input::GetKey(engine::Key::Right) ||
                engine::Input::GetKey(engine::Key::D)) -
            int(engine::Input::GetKey(engine::Key::Left) || engine::Input::GetKey(engine::Key::A));
        if (way == 0) return;
        d = float(way) * kKeyScreensPerSecond * float(screenWidth) * engine::Time::DeltaTime();
    }
    if (screenWidth <= 0) {
        ReportOnce("the screen reported no width, steering is off");
        return;
    }

    const float w = float(screenWidth);
    if (d < 0.f) {
        newPosX = engine::Lerp(newPosX, std::max(kLeftBound, newPosX + speed * d / w), kTargetStep);
    } else if (d > 0.f) {
        newPosX =
            engine::Lerp(newPosX, std::min(kRightBound, newPosX + speed * d / w), kTargetStep);
    }

    const engine::Vec3 target(newPosX, y, local.z);
    ball.SetLocalPosition(engine::Slerp(local, target, kBallSwing));
}

// The drag handlers only log; they exist so the scene's pointer events have
// something to call.
void DragPlayer::BeginDrag() {
    engine::Log::Info("begin drag");
    SetPosMove();
}

void DragPlayer::Drag() {
    engine::Log::Info("drag");
    SetPosMove();
}

void DragPlayer::EndDrag() {
    engine::Log::Info("end drag");
    SetPosMove();
}

void DragPlayer::SetPosMove() {
    pointerPos_ = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                  : engine::Input::mousePosition();
}

// Colours ----------------------------------------------------------------------

const engine::Color32* DragPlayer::OwnColor(std::string_view colorName) const {
    if (colorName == colour_names::kRed) return &red;
    if (colorName == colour_names::kBlue) return &blue;
    if (colorName == colour_names::kYellow) return &yellow;
    return nullptr;
}

const engine::Gradient* DragPlayer::TrailGradient(std::string_view colorName) {
    if (!Has(gameManager, "gameManager")) return nullptr;
    if (colorName == colour_names::kRed) return &gameManager->trailRed;
    if (colorName == colour_names::kBlue) return &gameManager->trailBlue;
    if (colorName == colour_names::kYellow) return &gameManager->trailYellow;
    return nullptr;
}

void DragPlayer::PaintBall(engine::Color32 k) {
    if (Has(playerMeshRender, "playerMeshRender"))
        playerMeshRender->material().SetColor(engine::ToColor(k));
}

void DragPlayer::PaintDeathBurst(engine::Color32 k) {
    SetStartColor(particleDie, k, "particleDie");
    for (size_t i = 0; i < listDieP.size(); ++i) SetStartColor(listDieP[i], k, "listDieP");
}

void DragPlayer::PaintTrail(const engine::Gradient& g) {
    trailColor = g;
    if (Has(trail, "trail")) trail->colorGradient = trailColor;
    if (Has(PlasmaParticle, "PlasmaParticle")) PlasmaParticle->colorOverLifetime.color = trailColor;
}

void DragPlayer::SetStartColor(const engine::Ref<engine::ParticleSystem>& ps, engine::Color32 k,
                               const char* field) {
    if (Has(ps, field)) ps->main.startColor = engine::ToColor(k);
}

void DragPlayer::ReportOnce(const std::string& message) {
    if (!reported_.insert(message).second) return;
    engine::Log::Error("DragPlayer: " + message, this);
}
