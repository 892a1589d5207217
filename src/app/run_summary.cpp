// RunWatch reads the run as the player sees it after every frame: the HUD's
// panels decide the outcome (won or lost, then nothing more changes), the run
// manager's bonus coins are the score, the balance's growth the coins.
#include "run_summary.h"

#include <cstdio>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/core/game_data.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"

namespace chroma {

void RunWatch::Start(engine::World& world) {
    startBalance_ = GameData::CoinData();
    startGameTime_ = world.time().time;
    wallStart_ = std::chrono::steady_clock::now();
}

void RunWatch::AfterFrame(engine::World& world) {
    if (decided()) return;
    gameSeconds_ = world.time().time - startGameTime_;
    wallSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    if (const GameManager* manager = GameManager::instance.Get()) score_ = manager->bonusCoin;
    coins_ = GameData::CoinData() - startBalance_;
    if (const DragPlayer* player = DragPlayer::instance.Get()) {
        stars_ = player->starInThisLvl;
        failures_ = player->retryTime;
    }
    const InGameUI* hud = InGameUI::instance.Get();
    if (!hud) return;
    if (hud->winPanel && hud->winPanel->activeInHierarchy())
        result_ = Result::Won;
    else if (hud->losePanel && hud->losePanel->activeInHierarchy())
        result_ = Result::Lost;
}

std::string RunWatch::Summary() const {
    const char* word = result_ == Result::Won    ? "won"
                       : result_ == Result::Lost ? "lost"
                                                 : "unfinished";
    char line[256];
    std::snprintf(
        line, sizeof line,
        "result: %s, score %d, coins %d, stars %d, failures %d, game time %.2f s, wall time %.2f s",
        word, score_, coins_, stars_, failures_, gameSeconds_, wallSeconds_);
    return line;
}

}  // namespace chroma
