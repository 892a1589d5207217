// SongRender: a song's score rendered to its stereo clip, once per process.
//
// Needs the score and a key that names its content (ButtonSong keys a song by
// title and a hash of its score, so two different scores of one title never
// share a clip). Start hands the render to ClipPrerender's worker, which runs
// the job slice by slice and publishes its progress for a loading screen;
// Get returns the clip (waiting for a started render, or rendering on the
// calling thread when none was started). A render never runs twice: a replay
// or a second visit to the song list gets the clip already made.
//
// The mix settings: a dotted-eighth echo (its time follows the tempo), the
// master at -18 dBFS RMS with a -1.2 dBFS ceiling, songs at 22050 Hz.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mix_render_job.h"
#include "game/music/score.h"

namespace music {

class SongRender {
  public:
    SongRender() = delete;

    static constexpr int kSampleRate = 22050;
    // Work units per slice on the worker (a few milliseconds each).
    static constexpr size_t kSliceWork = size_t(1) << 18;

    static engine::MixRenderJob MakeJob(const Score& score);

    static void Start(const std::string& key, std::shared_ptr<const Score> score);
    static bool Ready(const std::string& key);
    // 0..1 of a started render (1 once ready, 0 for a key never started).
    static float Progress(const std::string& key);
    static engine::AudioClipPtr Get(const std::string& key, std::shared_ptr<const Score> score);
};

}  // namespace music
