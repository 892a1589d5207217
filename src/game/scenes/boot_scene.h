// The boot scene: the first scene of the build list. It carries the two ad
// network adapters, which survive every scene after it, and the loader that
// brings the home scene in behind a progress bar.
#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace BootScene {

inline constexpr const char* kName = "Boot";
// The build index the loader brings in: the home scene.
inline constexpr int kHomeBuildIndex = 1;

void Build(engine::Scene& scene);

}  // namespace BootScene
