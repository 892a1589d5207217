// What the win and lose screens do alike when the player leaves them or asks
// for the doubled-coin video.
#pragma once

#include "engine/core/object.h"
#include "game/run/game_manager.h"

namespace end_screen {

// Replays the song after the full-screen ad: the music comes back to the
// player's volume, the speed to the song's own (colour planes and speed pads
// changed it during the run), and the replay is counted.
void ReplayAfterAd(GameManager& manager);

// Back to the home scene, with the song's own speed for the next run.
void GoHome(GameManager& manager);

// Adds coins straight to the saved balance.
void PayIntoBalance(int coins);

// The doubled reward is worked out now, when the button is pressed, and paid
// once the video has been watched, on the main thread in a later frame. If
// the screen has gone by then the coins still reach the balance: the player
// watched for them.
template <class Screen>
void OfferDoubledCoins(GameManager& manager, Screen& screen, void (Screen::*pay)(int)) {
    const int reward = 2 * manager.bonusCoin;
    engine::Ref<Screen> self(&screen);
    manager.watchAdsx2Coin([self, pay, reward] {
        if (Screen* s = self.Get())
            (s->*pay)(reward);
        else
            PayIntoBalance(reward);
    });
}

}  // namespace end_screen
