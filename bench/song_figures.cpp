// Prints the figures of every shipped song, rendered as the game renders it:
// title, tempo, key, length, sections, peak dBFS, RMS dB, clipped samples,
// the section loudness (dB RMS per section) and the render time on this one
// thread. With --wav DIR it also writes each song to DIR/<asset>.wav (16-bit
// stereo) for listening or for sox.
//
//     ./build/release/bench/bench_song_figures [--wav /tmp/songs]
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "game/home/button_song.h"
#include "game/music/music_map.h"
#include "game/music/song_figures.h"
#include "game/music/song_render.h"

namespace {

// Writes a 44-byte header, then the samples as 16-bit integers. Each field goes out in the host's
// byte order, while RIFF expects little-endian numbers.
void WriteWav(const std::string& path, const engine::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // RIFF counts what follows its first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(clip.channels));
    u32(uint32_t(clip.sampleRate));
    u32(uint32_t(clip.sampleRate * clip.channels * 2));
    u16(uint16_t(clip.channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Full scale maps to 32767 either way, so 0.5 becomes 16384; samples must stay within -1 to 1
    // to fit 16 bits.
    for (float s : clip.samples) u16(uint16_t(int16_t(std::lround(double(s) * 32767.0))));
}

// Indexed by a score's key, so that has to stay within 0 to 11: 0 prints C and 9 prints A.
const char* kKeys[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

}  // namespace

int main(int argc, char** argv) {
    std::string wavDir;
    // A trailing --wav with no folder after it is ignored, and of several the last wins.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) wavDir = argv[++i];
    engine::World world;
    std::printf("%-20s %5s %-16s %7s %-28s %9s %7s %5s %9s  %s\n", "title", "bpm", "key", "length",
                "sections", "peak dBFS", "RMS dB", "clip", "render s", "section RMS dB");
    for (const ButtonSong::Listed& l : ButtonSong::LoadList()) {
        if (!l.song || !l.song->score()) continue;
        const music::Score& score = *l.song->score();
        // The time covers making the job and finishing it, but not measuring the figures or
        // writing the file.
        const auto start = std::chrono::steady_clock::now();
        engine::MixRenderJob job = music::SongRender::MakeJob(score);
        job.Finish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const engine::AudioClipPtr clip = job.Clip();
        const music::MusicMap map = music::MapOf(score);
        const music::SongFigures f = music::SongFigures::Of(*clip, map);
        std::string sections, loudness;
        // A section named "Verse" of 8 bars prints as "Ve8". The loudness list is read by the same
        // index, so it needs one entry per section of the map.
        for (size_t i = 0; i < map.sections.size(); ++i) {
            sections += (i ? " " : "") + map.sections[i].name.substr(0, 2) +
                        std::to_string(map.sections[i].bars);
            char b[16];
            std::snprintf(b, sizeof b, "%s%.1f", i ? " " : "", f.sectionRmsDb[i]);
            loudness += b;
        }
        const std::string key = std::string(kKeys[score.key]) + " " + score.mode;
        std::printf("%-20s %5d %-16s %6.1fs %-28s %9.2f %7.2f %5ld %9.3f  %s\n",
                    l.song->songName.c_str(), score.bpm, key.c_str(), map.length, sections.c_str(),
                    f.peakDb, f.rmsDb, f.clipped, seconds, loudness.c_str());
        // The folder has to exist already, since opening the stream creates the file but no
        // directories.
        if (!wavDir.empty()) WriteWav(wavDir + "/" + l.asset + ".wav", *clip);
    }
    return 0;
}
