// RunProgress: how far into the song the run has come, and the best of each song.
//
// It needs the rig (through DragPlayer::instance), where the finish stands
// (set by the level builder) and the HUD's thin bar along the top.
//
// Every frame it reads the rig's distance along the road and sets the bar's
// fill from it: a fill amount only, so nothing is laid out, formatted or
// allocated per frame. It keeps the farthest point reached, because a continue
// moves the rig 12 units back and what the player reached stays reached. The
// share shows as a whole percentage, floored, so only a won run reads "100 %"
// (the finish contact comes just before the finish line itself; the win makes
// it whole).
//
// The song's best percentage is stored under "BestPercent" followed by the
// song index, beside the song's "HighScore"; the end panels and a run left
// from the pause panel keep it, and the song list shows it on the card of a
// song not yet won.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/core/stored_keys.h"

namespace engine {
class Image;
}

class DragPlayer;

class RunProgress : public engine::Behaviour {
  public:
    static inline engine::Ref<RunProgress> instance;

    static constexpr const char* kBestPercentKey = stored_keys::kBestPercentPrefix;
    static constexpr int kWonPercent = 100;

    // Set by the designer -------------------------------------------------------
    // The bar's fill: an Image with a horizontal fill.
    engine::Ref<engine::Image> bar;
    // Set by the level builder ------------------------------------------------
    // Where the finish stands along world Z.
    float finishZ = 0.f;

    // The farthest share of the road reached, 0..1 (1 once the run is won).
    float Reached() const;
    // Reached() as a whole percentage: 0..99, or 100 once the run is won.
    int PercentReached() const;
    // Stores PercentReached() as the song's best when it beats the stored one.
    void KeepBest();

    // "72 %".
    static std::string PercentText(int percent);
    // The stored best percentage of song `songIndex` (0 when never played).
    static int StoredBest(int songIndex);
    static std::string BestKey(int songIndex);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void Won();
    float Share(float z) const;

    engine::Ref<DragPlayer> player_;
    float startZ_ = 0.f;
    float reached_ = 0.f;
    bool won_ = false;
};
