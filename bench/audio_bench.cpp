// Audio costs: synthesising a song-length score, every shipped song's score
// through the mixer, and the effect presets (load time), mixing voices on the
// loopback device and keeping many voices in step with their sources (per
// frame).
#include <benchmark/benchmark.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/home/button_song.h"
#include "game/music/game_effects.h"
#include "game/music/song_render.h"

namespace {

// A minute at 120 bpm: melody in eighths, bass in quarters, drums on the beat.
std::vector<engine::Note> MinuteScore() {
    using engine::Synth;
    std::vector<engine::Note> notes;
    const float beat = 0.5f;
    const float scale[] = {60, 62, 64, 67, 69, 72, 74, 76};
    for (int i = 0; i < 240; ++i) {
        engine::Note n;
        n.startSeconds = i * beat * 0.5f;
        n.durationSeconds = beat * 0.4f;
        n.midiPitch = scale[(i * 5) % 8];
        n.instrument = i % 16 < 8 ? Synth::kLead : Synth::kBell;
        notes.push_back(n);
    }
    for (int i = 0; i < 120; ++i) {
        engine::Note bass;
        bass.startSeconds = i * beat;
        bass.durationSeconds = beat * 0.8f;
        bass.midiPitch = 36.f + float((i / 4) % 4) * 2.f;
        bass.instrument = Synth::kBass;
        notes.push_back(bass);
        engine::Note drum = bass;
        drum.instrument = i % 2 ? Synth::kSnare : Synth::kKick;
        drum.frequency = i % 2 ? 4000.f : 110.f;
        drum.durationSeconds = 0.15f;
        notes.push_back(drum);
    }
    return notes;
}

void BM_RenderMinuteScore(benchmark::State& state) {
    const auto score = MinuteScore();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Synth::RenderNotes(score, 44100));
    state.SetItemsProcessed(state.iterations() * int64_t(score.size()));
}
BENCHMARK(BM_RenderMinuteScore)->Unit(benchmark::kMillisecond);

void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < music::GameEffects::kCount; ++i)
            benchmark::DoNotOptimize(music::GameEffects::Make(i));
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

// One 1024-frame block (21 ms of sound) with n looping voices sounding.
void BM_LoopbackMix(benchmark::State& state) {
    engine::World world;
    auto& audio = world.Service<engine::AudioSystem>();
    audio.Open(engine::AudioDeviceKind::Loopback);
    auto clip =
        engine::Synth::RenderNotes({engine::Note{0.f, 2.f, 60.f, 0.f, 1.f, engine::Synth::kPad}});
    for (int i = 0; i < state.range(0); ++i) {
        auto& source = world.CreateObject("s").AddComponent<engine::AudioSource>();
        source.SetClip(clip);
        source.SetVolume(0.02f);
        source.loop = true;
        source.Play();
    }
    for (auto _ : state) benchmark::DoNotOptimize(audio.RenderLoopback(1024));
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_LoopbackMix)->Arg(1)->Arg(16)->Arg(48)->Unit(benchmark::kMicrosecond);

// A frame's audio upkeep with every voice taken.
void BM_FrameWithFullVoices(benchmark::State& state) {
    engine::World world;
    auto& audio = world.Service<engine::AudioSystem>();
    audio.Open(state.range(0) ? engine::AudioDeviceKind::Loopback
                              : engine::AudioDeviceKind::Silent);
    auto& source = world.CreateObject("s").AddComponent<engine::AudioSource>();
    auto clip = music::GameEffects::Make(7);
    source.loop = true;
    source.SetClip(clip);
    source.Play();
    for (int i = 0; i < engine::AudioSystem::kMaxVoices; ++i) source.PlayOneShot(clip);
    for (auto _ : state) {
        source.SetVolume(source.volume() > 0.5f ? 0.4f : 0.6f);
        audio.EndFrame();
    }
}
BENCHMARK(BM_FrameWithFullVoices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One shipped song's score rendered whole, as the loading screen waits for it
// (argument: the song's place in the list). Run on one core for the figure:
//     taskset -c 0 ./build/release/bench/bench_audio_bench --benchmark_filter=RenderSong
void BM_RenderSong(benchmark::State& state) {
    engine::World world;
    const std::vector<ButtonSong::Listed> list = ButtonSong::LoadList();
    const size_t i = size_t(state.range(0));
    if (i >= list.size() || !list[i].song || !list[i].song->score()) {
        state.SkipWithError("no such song");
        return;
    }
    const music::Score& score = *list[i].song->score();
    for (auto _ : state) {
        engine::MixRenderJob job = music::SongRender::MakeJob(score);
        job.Finish();
        benchmark::DoNotOptimize(job.Clip());
    }
    state.SetLabel(list[i].song->songName + ", " + std::to_string(int(score.Seconds())) + " s");
}
BENCHMARK(BM_RenderSong)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
