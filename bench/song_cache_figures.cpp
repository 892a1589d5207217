// The rendered-song cache over a session that plays every shipped song in
// turn (each through a fresh ButtonSong, as every home visit reads the list
// anew) and then replays the last one: after each song, how many rendered
// songs the cache holds and their megabytes, next to what keeping every song
// rendered so far would hold. A last line says whether the replay rendered.
//
//     ./build/release/bench/bench_song_cache_figures
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/clip_prerender.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/home/button_song.h"
#include "game/music/song_render.h"

namespace {

double Megabytes(size_t bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

std::shared_ptr<ButtonSong> Listed(size_t i) {
    const std::vector<ButtonSong::Listed> list = ButtonSong::LoadList();
    return i < list.size() ? list[i].song : nullptr;
}

}  // namespace

int main() {
    engine::Log::SetStderrEnabled(false);
    engine::World world;
    const size_t songs = ButtonSong::LoadList().size();
    std::printf("%-24s %12s %10s %16s\n", "song", "kept songs", "kept MB", "all-kept MB");
    size_t allBytes = 0;
    std::string last;
    size_t lastIndex = 0;
    for (size_t i = 0; i < songs; ++i) {
        std::shared_ptr<ButtonSong> song = Listed(i);
        if (!song || !song->score()) continue;
        const engine::AudioClipPtr clip = song->Clip();
        if (!clip) continue;
        allBytes += clip->samples.size() * sizeof(float);
        last = song->songName;
        lastIndex = i;
        std::printf("%-24s %12zu %10.1f %16.1f\n", song->songName.c_str(),
                    music::SongRender::KeptClips(), Megabytes(music::SongRender::KeptBytes()),
                    Megabytes(allBytes));
    }
    const int before = music::SongRender::RendersBegun();
    if (std::shared_ptr<ButtonSong> again = Listed(lastIndex)) again->Clip();
    std::printf("replay of %s: %s\n", last.c_str(),
                music::SongRender::RendersBegun() == before ? "the kept clip, no render"
                                                            : "rendered again");
    engine::ClipPrerender::WaitForAll();
    return 0;
}
