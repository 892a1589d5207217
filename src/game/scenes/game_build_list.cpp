#include "game/scenes/game_build_list.h"

#include "engine/core/world.h"
#include "game/scenes/boot_scene.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/play_scene.h"
#include "game/ui/popup_templates.h"

namespace GameBuildList {

std::vector<std::string> Register(engine::World& world) {
    // Every scene may show a popup (the no-video notice, the rate request).
    VariRivove::UI::PopupTemplates::Register();
    world.AddSceneToBuild(BootScene::kName, BootScene::Build);
    world.AddSceneToBuild(HomeScene::kName, HomeScene::Build);
    return RegisterPlayScenes(world);
}

}  // namespace GameBuildList
