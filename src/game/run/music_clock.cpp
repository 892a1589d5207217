// MusicClock's arithmetic: run time = world time + offset. Each reading of the
// device's position gives a drift; a large one is taken whole, a small one is
// eased in a little per reading, so the road neither jumps nor wanders. A
// device that reports its position in coarse steps is recognised from the
// running mean gap between position moves, and a reading that repeats the
// last position is not taken as news.
#include "game/run/music_clock.h"

#include <algorithm>
#include <cmath>

namespace {
// Each new gap between readings or moves counts this much in the running mean.
constexpr double kGapWeight = 0.1;
// A gap between two moves longer than this many usual gaps is a stall, not a
// change in how the device reports: it does not teach the usual gap.
constexpr double kStallGaps = 4.0;
// A position that stands this long is not a stall any more but a device that
// stopped telling the truth (unplugged, frozen): the clock stops listening to
// it and runs on frame time, so the run never freezes with it.
constexpr double kDeafAfter = 0.5;
}  // namespace

void MusicClock::Start(double worldTime, double runTime) {
    offset_ = runTime - worldTime;
    startRun_ = runTime;
    handed_ = runTime;
    drift_ = 0.0;
    snaps_ = 0;
    heard_ = false;
    deaf_ = false;
    lastAudio_ = 0.0;
    lastHeardAt_ = worldTime;
    lastMoveAt_ = worldTime;
    moveGap_ = 0.0;
    readGap_ = 0.0;
    moves_ = 0;
}

void MusicClock::Hear(double worldTime, double audioTime) {
    if (!std::isfinite(audioTime)) return;
    if (!heard_) {
        heard_ = true;
        deaf_ = false;
        lastAudio_ = audioTime;
        lastHeardAt_ = worldTime;
        lastMoveAt_ = worldTime;
        Correct(audioTime - Model(worldTime));
        return;
    }
    const double gap = worldTime - lastHeardAt_;
    if (gap > 0.0) readGap_ = readGap_ == 0.0 ? gap : readGap_ + kGapWeight * (gap - readGap_);
    lastHeardAt_ = worldTime;
    // A report that has not moved says nothing new about the drift: a device
    // that reports in chunks repeats itself between them, and a stall is
    // already held by the cap in At.
    if (audioTime == lastAudio_) {
        if (worldTime - lastMoveAt_ > kDeafAfter) deaf_ = true;
        return;
    }
    const double moveGap = worldTime - lastMoveAt_;
    if (deaf_) {
        deaf_ = false;
    } else if (moves_ == 0) {
        moveGap_ = moveGap;
        ++moves_;
    } else if (moveGap < kStallGaps * moveGap_) {
        moveGap_ += kGapWeight * (moveGap - moveGap_);
        ++moves_;
    }
    lastMoveAt_ = worldTime;
    lastAudio_ = audioTime;
    Correct(audioTime - Model(worldTime));
}

void MusicClock::Correct(double drift) {
    drift_ = drift;
    if (std::abs(drift) > kSnapSeconds) {
        offset_ += drift;
        ++snaps_;
    } else {
        offset_ += kGain * drift;
    }
}

double MusicClock::At(double worldTime) {
    double t = Model(worldTime);
    if (heard_ && !deaf_) {
        // How far past its latest report the music may have got by now: the
        // time since the report moved, but no more than the device usually
        // leaves between moves beyond one reading (nothing, for a device that
        // moves at every reading), so a stall holds the clock where it stands.
        const double usual = std::max(0.0, moveGap_ - readGap_) + 0.25 * readGap_;
        const double lead = std::min(std::max(0.0, worldTime - lastMoveAt_), usual);
        t = std::min(t, lastAudio_ + lead);
    }
    t = std::max({t, handed_, startRun_});
    handed_ = t;
    return t;
}
