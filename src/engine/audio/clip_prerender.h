// ClipPrerender: synthesised clips rendered on a worker thread before a scene
// asks for them, so building that scene only picks them up.
//
//     ClipPrerender::Start("effect0", [] { return Synth::Effect(0); });  // at start-up
//     ...
//     AudioClipPtr pling = ClipPrerender::Get("effect0", [] { return Synth::Effect(0); });
//
// Start begins rendering on a thread of its own and returns at once; a key
// already started (or done) is left alone. A batch renders its keys one after
// another on one thread (kinder to a machine with few cores than a thread
// each). Get returns the clip of a started key,
// waiting for its render to finish if need be; a key never started is
// rendered on the calling thread then and there. Either way a key is rendered
// once (until it is forgotten) and every caller gets the same clip, which is why the
// makers must be deterministic and the clips must never be changed (devices
// upload a clip the first time it plays).
//
// Thread-safe. The makers run on worker threads: they may log, but must not
// touch a world. A program that starts renders waits for them with
// WaitForAll before main returns (the makers use statics that are destroyed
// after it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipPrerender {
  public:
    using Maker = std::function<AudioClipPtr()>;

    ClipPrerender() = delete;

    struct Job {
        std::string key;
        Maker make;
    };

    static void Start(const std::string& key, Maker make);
    static void Start(std::vector<Job> batch);
    static AudioClipPtr Get(const std::string& key, const Maker& make);
    // Whether the key's render has finished (false for a key never started).
    static bool Ready(const std::string& key);
    // The clip of a finished render, else null: never waits, never renders.
    static AudioClipPtr Peek(const std::string& key);
    // Publishes a clip made elsewhere (in slices between frames, where there
    // are no workers) under `key`; false, and nothing changes, when the key
    // already has a render.
    static bool Put(const std::string& key, AudioClipPtr clip);
    // Drops the key's clip (or its render still running, which finishes and
    // is then thrown away): whoever holds the clip keeps it, and the next Get
    // or Start of the key makes it again. False when the key had nothing.
    static bool Forget(const std::string& key);
    // Blocks until every started render has finished.
    static void WaitForAll();
};

}  // namespace engine
