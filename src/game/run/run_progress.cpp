// RunProgress's frame: the bar's fill is the farthest z reached over the
// distance to the finish, nothing else, so a frame neither lays out nor
// formats nor allocates. The percentage text and the best-of-song store key
// are made only at the end screens.
#include "game/run/run_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"

using Observer::Callback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

void RunProgress::OnCreate() {
    if (!instance) instance = this;
    EventDispatcherExtension::RegisterListener(*this, EventID::WinGame,
                                               Callback::Bind(this, &RunProgress::Won));
}

void RunProgress::OnFirstFrame() {
    player_ = DragPlayer::instance;
    // The start is the rig's z, not the ball's, because OnFrame measures the same transform.
    if (player_ && player_->movmentTrf) startZ_ = player_->movmentTrf->transform().position().z;
    if (finishZ <= startZ_)
        engine::Log::Error("RunProgress: the finish (z " + std::to_string(finishZ) +
                               ") does not stand ahead of the start; the bar stays empty",
                           this);
    if (bar) bar->SetFillAmount(Reached());
}

// With the start at 10 and the finish at 210, z 60 gives 50 / 200 = 0.25.
float RunProgress::Share(float z) const {
    // Keeps the division below from a zero or negative distance.
    if (finishZ <= startZ_) return 0.f;
    return std::clamp((z - startZ_) / (finishZ - startZ_), 0.f, 1.f);
}

void RunProgress::OnFrame() {
    // Looked up again while empty, in case the ball was not there on the first frame.
    if (!player_) player_ = DragPlayer::instance;
    if (player_ && player_->movmentTrf && !won_) {
        const float share = Share(player_->movmentTrf->transform().position().z);
        // Only a farther share is taken, so a rig that moves back does not shrink the bar.
        if (share > reached_) reached_ = share;
    }
    if (bar) bar->SetFillAmount(Reached());
}

// Sets the flag that ends measuring in OnFrame, so the bar stays full wherever the rig stands
// afterwards.
void RunProgress::Won() {
    won_ = true;
    reached_ = 1.f;
    if (bar) bar->SetFillAmount(1.f);
}

float RunProgress::Reached() const {
    return won_ ? 1.f : reached_;
}

int RunProgress::PercentReached() const {
    if (won_) return kWonPercent;
    // Rounds down and stops one short of kWonPercent, so reaching the finish z without the win
    // event does not count as a win.
    return std::min(kWonPercent - 1, int(std::floor(reached_ * 100.f)));
}

// The song index comes from the manager, so without one nothing is kept.
void RunProgress::KeepBest() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return;
    engine::Store& store = world().store();
    const std::string key = BestKey(manager->LevelIndex);
    const int percent = PercentReached();
    // A missing entry reads as 0, so a first run at 0 percent writes nothing; an equal result does
    // not write either.
    if (store.GetInt(key, 0) < percent) store.SetInt(key, percent);
}

std::string RunProgress::PercentText(int percent) {
    return std::to_string(percent) + " %";
}

std::string RunProgress::BestKey(int songIndex) {
    return stored_keys::BestPercent(songIndex).str();
}

// Reads no member and goes through the current world's store; a song with no entry gives 0.
int RunProgress::StoredBest(int songIndex) {
    return engine::World::Current().store().GetInt(BestKey(songIndex), 0);
}
