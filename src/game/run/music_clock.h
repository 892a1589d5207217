// MusicClock: the run's clock, kept on the song the player hears.
//
// The road is laid on the song's beats, so the rig must travel by song time,
// not by frame time: a frame hitch, a slow device or a sound card whose clock
// runs a little fast would otherwise walk the balls off the beat over a
// minute of play. The clock hands out run time (seconds into the song) for
// any moment of world time, and takes one reading of the music's play
// position per frame.
//
// Algorithm. Run time is world time plus an offset. Each reading compares the
// device's position with the clock at that moment (the drift):
//   - a drift past kSnapSeconds (30 ms) is taken whole: the clock jumps to the
//     audio time (a seek, a device that restarted, a long hitch);
//   - a smaller one is taken a share kGain at a time, so the jitter of the
//     device's reports never reaches the rig as jerks;
//   - the clock may not run ahead of the latest reading by more than the
//     device usually leaves between two moves of its position (zero for a
//     device that reports every frame, a mixing period for one that reports
//     in chunks): a device that stalls holds the clock where the music
//     stands instead of letting the road run on without it.
// Run time never goes back: a clock that finds itself ahead waits (the rig
// stands) until the music catches up.
//
// Without readings (a device that reports no position, as the silent one) the
// clock is the frame clock from the moment it started.
//
// Plain data, no allocation; the rig's Movement owns one.
#pragma once

#include <cstdint>

class MusicClock {
  public:
    static constexpr double kSnapSeconds = 0.030;
    static constexpr double kGain = 0.15;

    // Begins (or resumes) at `runTime` seconds into the song at world time
    // `worldTime`; earlier readings are forgotten.
    void Start(double worldTime, double runTime);
    // One reading: the music stood at `audioTime` at world time `worldTime`.
    void Hear(double worldTime, double audioTime);
    // Run time at `worldTime` (never less than any value it handed out since
    // Start, never less than the start's run time).
    double At(double worldTime);

    // The last reading's audio time minus the clock's time at that moment.
    double drift() const { return drift_; }
    // Jumps to the audio time since Start.
    int snaps() const { return snaps_; }
    // The clock has had a reading since Start.
    bool following() const { return heard_; }

  private:
    double Model(double worldTime) const { return worldTime + offset_; }
    void Correct(double drift);

    double offset_ = 0.0;
    double startRun_ = 0.0;
    double handed_ = 0.0;
    double drift_ = 0.0;
    int snaps_ = 0;
    bool heard_ = false;
    // The position has stood too long to be believed; readings wait for it to move.
    bool deaf_ = false;
    // The latest reading, when its value last moved, and how long the device
    // usually leaves between two moves (and between two readings).
    double lastAudio_ = 0.0;
    double lastHeardAt_ = 0.0;
    double lastMoveAt_ = 0.0;
    double moveGap_ = 0.0;
    double readGap_ = 0.0;
    int moves_ = 0;
};
