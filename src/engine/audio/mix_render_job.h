// MixRenderJob: renders a multi-track arrangement into one stereo clip, in
// slices, so a worker thread can run it to the end while a loading screen
// shows Progress(), and a build without threads can run a slice per frame.
//
// Needs: tracks (an instrument, its notes, a volume, a pan and how much of it
// feeds the shared delay). The work, in order:
//   1. Notes: each track's notes are rendered into one mono bus (the
//      instrument's envelope shapes every note, so notes start and end at
//      zero), which is then panned (constant power) into the stereo mix and
//      into the delay's send.
//   2. Delay: a ping-pong echo of the send (dark feedback, tempo-set time)
//      is added under the dry mix.
//   3. Master: one gain brings the mix to `targetRms`, then a look-ahead
//      limiter holds every sample at or below `ceiling`. The limiter's gain
//      is the window minimum of what each sample needs, averaged over the
//      same window, so it is never above what a peak needs and it changes
//      smoothly (no click where it bites). The make-up gain is found again
//      after limiting, so loud and quiet songs end at the same RMS.
// The clip's last `fadeSeconds` fade out so the echo's tail never cuts off.
//
// Deterministic: the same tracks give the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/instrument.h"
#include "engine/audio/note.h"

namespace engine {

struct MixTrack {
    Instrument instrument;
    // Linear gain on the whole track.
    float volume = 1.f;
    // -1 (left) .. 1 (right).
    float pan = 0.f;
    // 0..1: the share of the track sent into the delay.
    float send = 0.f;
    // Note::instrument is not read: every note plays this track's instrument.
    std::vector<Note> notes;
};

struct MixSettings {
    int sampleRate = 22050;
    float delaySeconds = 0.375f;
    float delayFeedback = 0.35f;
    // Level of the echo under the dry mix.
    float delayReturn = 0.5f;
    // Cutoff of the echo's feedback: each repeat darker.
    float delayDampingHz = 3500.f;
    // Time the echo rings on after the last note.
    float tailSeconds = 1.5f;
    float fadeSeconds = 0.25f;
    // RMS over the whole clip (0.125 is -18 dBFS); 0 keeps the mix's level.
    float targetRms = 0.125f;
    // Highest sample allowed (0.87 is -1.2 dBFS).
    float ceiling = 0.87f;
    float lookaheadSeconds = 0.004f;
};

class MixRenderJob {
  public:
    MixRenderJob(std::vector<MixTrack> tracks, MixSettings settings);

    // Does about `budget` units of work (one unit: one sample of one note,
    // or one frame of the delay or the master) and returns whether the job is
    // done. A job that is done does nothing more.
    bool Step(size_t budget);
    // Runs the job to the end.
    void Finish();
    bool Done() const { return phase_ == Phase::Done; }
    // 0..1, by work done (never falls).
    float Progress() const;
    // The clip once Done(), else null. Stereo, interleaved.
    AudioClipPtr Clip() const { return Done() ? clip_ : nullptr; }

    // The make-up gain the master applied and how many frames the limiter
    // turned down: figures for tools and tests.
    float MasterGain() const { return masterGain_; }
    size_t LimitedFrames() const { return limitedFrames_; }

  private:
    enum class Phase { Notes, Pan, Delay, Master, Done };

    void PanTrack();
    void RunDelay(size_t frames);
    void Master();
    // The limiter's gain for every frame of the mix scaled by `gain`, in
    // limiterGain_; returns the RMS the limited mix would have.
    double LimitedRms(float gain);

    std::vector<MixTrack> tracks_;
    MixSettings settings_;
    AudioClipPtr clip_;
    std::vector<float> bus_;
    std::vector<float> send_;
    std::vector<float> limiterGain_;
    size_t frames_ = 0;
    Phase phase_ = Phase::Notes;
    size_t track_ = 0;
    size_t note_ = 0;
    uint32_t seed_ = 1;
    // Ping-pong echo lines and where the delay phase has reached.
    std::vector<float> echoLeft_, echoRight_;
    size_t echoAt_ = 0;
    float echoLow_ = 0.f;
    size_t delayDone_ = 0;
    // Work for Progress: all of it, and what is done.
    double workTotal_ = 1.0;
    double workDone_ = 0.0;
    float masterGain_ = 1.f;
    size_t limitedFrames_ = 0;
};

}  // namespace engine
