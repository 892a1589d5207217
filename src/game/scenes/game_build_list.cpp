// Besides the scenes, the build list gives a fresh install its starting ball
// colour. The colour is stored by a song button's binding when the song is
// tapped, so until then the save has none, and a play scene started without
// the home screen (a direct load of "1", a replay after a crash) would roll a
// white ball that matches no ball on the road. The first song's binding is
// the colour its level starts in; a save that has a colour keeps it.
#include "game/scenes/game_build_list.h"

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/core/game_data.h"
#include "game/home/button_chose_script.h"
#include "game/home/button_song.h"
#include "game/scenes/boot_scene.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/play_scene.h"
#include "game/ui/game_shapes.h"
#include "game/ui/popup_templates.h"

namespace {

void GiveAFreshInstallItsBallColour(engine::Store& saved) {
    if (!saved.GetString(GameData::kBallColorKey, "").empty()) return;
    const std::vector<ButtonSong::Listed> songs = ButtonSong::LoadList();
    if (songs.empty()) return;
    if (const char* name = ButtonChoseScript::BallColorName(songs.front().lvlColor))
        saved.SetString(GameData::kBallColorKey, name);
}

}  // namespace

namespace GameBuildList {

std::vector<std::string> Register(engine::World& world) {
    // Every scene may show a popup (the no-video notice, the rate request).
    VariRivove::UI::PopupTemplates::Register();
    GameUi::RegisterShapes();
    world.AddSceneToBuild(BootScene::kName, BootScene::Build);
    world.AddSceneToBuild(HomeScene::kName, HomeScene::Build);
    std::vector<std::string> played = RegisterPlayScenes(world);
    GiveAFreshInstallItsBallColour(world.store());
    return played;
}

}  // namespace GameBuildList
