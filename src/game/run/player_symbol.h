// PlayerSymbol: the player's ball shows the symbol of its colour (see
// color_symbols.h). The ball spins as it rolls, so the symbol rides on an
// object of its own beside it under the rig: every late frame (after the
// ball steered) it takes the ball's place, the mark of the player's colour
// and the ball's visibility. Its creation installs the symbols for the run.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
class RenderSettings;
}  // namespace engine

class DragPlayer;

class PlayerSymbol : public engine::Behaviour {
  public:
    engine::Ref<DragPlayer> player;
    // The ball's renderer: the symbol hides with it.
    engine::Ref<engine::MeshRenderer> ballRend;

  protected:
    void OnCreate() override;
    void OnLateFrame() override;

  private:
    engine::Ref<engine::MeshRenderer> rend_;
    engine::RenderSettings* settings_ = nullptr;
};
