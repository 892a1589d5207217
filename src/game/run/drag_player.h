// DragPlayer: the ball the player steers.
//
// It sits on the ball, a child of the rig that Movement carries forward, and
// owns everything the ball does on its own account:
//   - set-up on the first frame: skin, starting colour and the colours of its
//     particles and trail, the sky tint, the run's coins back to 0
//     (drag_player.cpp);
//   - steering: the first finger's sideways movement moves the ball across
//     the road in the rig's local space, between -4 and 4.4 (drag_player.cpp);
//   - the contact rules: every trigger the ball enters is judged by its tag, in
//     a fixed order, and the stop and finish sequences that end an attempt
//     (drag_player_contacts.cpp);
//   - the continue: back 12 units along world Z, visible again, collider off
//     for a moment (drag_player_continue.cpp).
//
// The camera follower and the HUD are taken from their static instances on
// the first frame; everything else is set by the level designer. A field left
// empty is reported once by name and the rest of the run goes on.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/vec.h"
#include "game/core/require_field.h"
#include "game/run/movement.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class SphereCollider;
class TrailRenderer;
}  // namespace engine

class CameraFollow;
class GameManager;
class InGameUI;
class SoundManager;

class DragPlayer : public engine::Behaviour {
  public:
    // The DragPlayer in service; each load of the play scene sets it anew.
    static inline engine::Ref<DragPlayer> instance;

    static constexpr float kLeftBound = -4.f;
    // Not 4: the road's right edge sits a little further out.
    static constexpr float kRightBound = 4.4f;
    static constexpr float kCheckpointBack = 12.f;
    static constexpr float kColliderReenableDelay = 0.1f;
    static constexpr int kFinishSpeed = 120;

    engine::Ref<GameManager> gameManager;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<CameraFollow> camFollow;
    engine::Ref<InGameUI> inGameUI;
    // Pixels, read when the component is created.
    int screenWidth = 0;
    engine::Ref<engine::Rigidbody> rb;
    bool dragable = false;
    // "Red", "Blue" or "Yellow".
    std::string BallColor;
    // The colour the level starts in, for a save whose stored ball colour is
    // missing or not one of the three (the ball would match nothing).
    std::string levelColor;
    engine::Ref<engine::SphereCollider> playerCollider;
    // The despawner behind the ball and the spawn trigger ahead of it.
    engine::Ref<engine::SceneObject> unPool;
    engine::Ref<engine::SceneObject> spawn;
    engine::Ref<Movement> movement;
    // The rig.
    engine::Ref<engine::SceneObject> movmentTrf;
    // Steering sensitivity.
    float speed = 15.f;
    engine::Ref<engine::MeshRenderer> playerMeshRender;
    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::SceneObject> Plasma;
    engine::Ref<engine::ParticleSystem> PlasmaParticle;
    engine::Gradient trailColor;
    engine::Color32 red;
    engine::Color32 blue;
    engine::Color32 yellow;
    int starInThisLvl = 0;
    int retryTime = 0;
    engine::Ref<engine::SceneObject> ParticalGO;
    engine::Ref<engine::ParticleSystem> starPS;
    engine::Ref<engine::ParticleSystem> particalCollide;
    engine::Ref<engine::ParticleSystem> hit2;
    engine::Ref<engine::ParticleSystem> particalRespawn;
    engine::Ref<engine::ParticleSystem> particleDie;
    engine::Ref<engine::ParticleSystem> fastP;
    std::vector<engine::Ref<engine::ParticleSystem>> listDieP;
    // The steering target's local X.
    float newPosX = 0.f;

    // Blends the sky's tint back to white over 0.2 s.
    void SetDefaultSkybox();
    // Paints the ball, its death burst, second hit burst, trail and plasma in
    // the stored starting colour. An unknown colour name changes nothing.
    void SetUpColorPlayer();
    // Switches contacts back on after a continue.
    void EnableCollider();

    // Drag handlers the scene's pointer events may call. They only log: the
    // ball steers from the touch state in OnFrame.
    void BeginDrag();
    void Drag();
    void EndDrag();
    void SetPosMove();

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContact(engine::Collider& other) override;

  private:
    // Set-up and steering (drag_player.cpp).
    void Steer();
    // K for a colour name: `red`, `blue` or `yellow`; null for any other name.
    const engine::Color32* OwnColor(std::string_view colorName) const;
    // G for a colour name, from the run manager; null for any other name.
    const engine::Gradient* TrailGradient(std::string_view colorName);
    void PaintBall(engine::Color32 k);
    void PaintDeathBurst(engine::Color32 k);
    void PaintTrail(const engine::Gradient& g);
    void SetStartColor(const engine::Ref<engine::ParticleSystem>& ps, engine::Color32 k,
                       const char* field);

    // Contact rules (drag_player_contacts.cpp).
    void ScoringHit(engine::SceneObject& touched);
    void ColourChange(engine::SceneObject& touched);
    void Star(engine::SceneObject& touched);
    void Finish();
    void Coin(engine::SceneObject& touched);
    void SpeedDown(engine::SceneObject& touched);
    void Failure(engine::SceneObject& touched);
    void AddRunCoin();
    void DisableRenderer(engine::SceneObject& touched);
    void PlaceShowAndPlay(const engine::Ref<engine::ParticleSystem>& ps, const char* field,
                          engine::Vec3 at);
    void PlaySound(int clip);
    engine::Task StopSequence();
    engine::Task FinishSequence();
    engine::Task HideLater(engine::Ref<engine::SceneObject> object, float delay);
    engine::Task LightStars(int count);

    // The continue (drag_player_continue.cpp).
    void ContinueCheckPoint();

    // Says whether a field is set; an empty one is reported once by name.
    template <class T>
    bool Has(const engine::Ref<T>& field, const char* name) {
        return RequireField(*this, field, name, "DragPlayer", "RunTemplates::MakeRig");
    }
    // Logs "DragPlayer: <message>" as an error, the first time only, so a level
    // fault shows once instead of every frame.
    void ReportOnce(const std::string& message);

    // Where the pointer was at the last drag event.
    engine::Vec2 pointerPos_{0.f};
    std::unordered_set<std::string> reported_;
};
