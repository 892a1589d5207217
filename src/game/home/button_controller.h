// ButtonController: the home screen's song list.
//
// It owns the song buttons: on creation it numbers them and gives every song
// already unlocked its playable look; on its first frame it dresses each
// button by its offer and attaches what a tap does (play, buy for coins,
// unlock by video), writes the last chosen song into the title line and starts
// it as the home music. It also recounts the songs won with three stars for
// the achievements on every start.
//
// Song i is button i, asset i, the stored keys ending in i and the play scene
// named i + 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/home/button_song.h"

namespace engine {
class Text;
}

class ButtonChoseScript;

class ButtonController : public engine::Behaviour {
  public:
    static constexpr const char* kWatchVideoCaption = "Watch Video To Unlock";
    static constexpr const char* kUseCoinCaption = "Use Coin";
    static constexpr float kUseCoinFontSize = 15.f;
    // How long a freshly unlocked button takes no taps, how long the star count
    // waits for the buttons to light their stars, and how long the home music
    // waits before it starts.
    static constexpr float kRelistDelay = 0.1f;
    static constexpr float kStarCountDelay = 0.1f;
    static constexpr float kHomeMusicDelay = 0.1f;
    // How often the home music looks again for a song still rendering.
    static constexpr float kHomeMusicRetry = 0.25f;

    // Whether a song's score renders on a worker behind the loading screen
    // (the game) or within the frame that needs it (a world on a simulated
    // clock, whose frames are not wall time). Set by the scene builder.
    bool renderInBackground = false;

    // The home screen's title line: the last chosen song.
    engine::Ref<engine::Text> TittleSong;
    // The song assets, in list order.
    std::vector<std::shared_ptr<ButtonSong>> btnSongs;
    // The song buttons, in the same order.
    std::vector<engine::Ref<ButtonChoseScript>> btnGO;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

  private:
    // Tap callbacks, by song index.
    void Play(int i);
    void BuyForCoins(int i);
    void UnlockByVideo(int i);
    void Unlocked(int i);

    // Hands song i to the run manager and the save; false, with nothing handed
    // over, while a play scene loads (the run on its way keeps its own song).
    bool ChooseSong(int i);
    void SetPlayableLook(int i);
    void RelistAsPlayable(int i);
    void AttachPlay(int i);
    void AttachDuePlays();
    void PlayHomeMusic();
    void RefreshCoinText();
    engine::Task StarCount();
    // Waits, behind the loading screen, for song i's render, then plays it.
    engine::Task RenderThenPlay(int i);

    // Songs both lists have: a mismatch is reported once and the extra
    // entries are left alone.
    int SongCount() const;
    ButtonChoseScript* SongButton(int i) const;
    ButtonSong* Song(int i) const;
    // SongBackgroundData, or 0 when it names no song of this list.
    int ChosenSong();

    // Buttons waiting for their Play callback after an unlock, oldest first.
    std::vector<int> relisting_;
    bool warnedChosen_ = false;
    // The song whose render the loading screen shows, or -1.
    int rendering_ = -1;
};
