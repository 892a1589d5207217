// SongRender: a song's score rendered to its stereo clip, kept while the song
// is likely to play.
//
// Needs the score and a key that names its content (ButtonSong keys a song by
// title and a hash of its score, so two different scores of one title never
// share a clip). Start hands the render to ClipPrerender's worker, which runs
// the job slice by slice and publishes its progress for a loading screen;
// Get returns the clip (waiting for a started render, or rendering on the
// calling thread when none was started).
//
// The cache: a song's clip is about 20 MB (stereo floats at 22050 Hz), too
// much to keep every song of the list on a phone. The cache keeps the
// kKeptSongs songs asked for last (Start or Get): the one playing and the one
// chosen next, which is also what the home screen plays. A third song drops
// the oldest from the cache; its clip lives on with whoever still plays it and
// is freed with the last holder. A replay, a continue or the way back home
// asks for a song still kept, so it gets the clip already made; a dropped song
// asked for again is rendered again.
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

    static constexpr size_t kKeptSongs = 2;
    // The rendered clips the cache holds now, and their samples' bytes (for
    // the figures; a render still running counts in neither).
    static size_t KeptClips();
    static size_t KeptBytes();
    // Renders begun in this process (each song key counts once per render).
    static int RendersBegun();
};

}  // namespace music
