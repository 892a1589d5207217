// ChangeColorPlane: a plane across the road that hands the player its colour
// and its speed. The player's contact rules read the fields; the plane's own
// work is to paint itself, once, in its colour on its first frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Gradient;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class GameManager;

class ChangeColorPlane : public engine::Behaviour {
  public:
    enum class Colour { Red = 0, Blue = 1, Yellow = 2 };

    // The colour the player takes.
    Colour ColourChange = Colour::Red;
    // The run speed the player takes, in the run manager's speed units.
    int speedlvl = 0;
    // Popped up by the HUD when the player passes.
    std::string speedText;
    engine::Ref<engine::ParticleSystem> planeParticle;
    // Arrow effects; red and yellow planes paint them, a blue plane keeps the
    // template's look.
    std::vector<engine::Ref<engine::ParticleSystem>> ArrowP;
    // The renderer on the plane's own object, fetched when the component is
    // created.
    engine::Ref<engine::MeshRenderer> rend;
    // Fetched when the component is created.
    engine::Ref<GameManager> gameManager;

    // Makes now what the first-frame painting would otherwise allocate mid-run:
    // the renderer's own material copy, and room in the particles' gradient for
    // `trail` (the gradient this plane's colour paints). What shows does not
    // change: the first frame paints as before.
    void Prepare(const engine::Gradient& trail);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
};
