// The services are made only when missing, in the order the game relies on,
// and kept across scenes; the effect clips and the default groove come from
// the start-up prerender when it made them (ClipPrerender, keyed per clip)
// and are rendered on the spot otherwise, so tests and tools need no set-up.
#include "game/scenes/run_services.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_prerender.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/home/button_song.h"
#include "game/music/game_effects.h"
#include "game/run/game_manager.h"
#include "game/scenes/chart.h"
#include "game/scenes/run_music.h"
#include "game/scenes/run_palette.h"

namespace {

// Long enough for a level of the default tempo; a chosen song brings its own.
constexpr float kDefaultMusicSeconds = 64.f;
constexpr int kDefaultBpm = 120;
// Time past the finish that the song still plays while the win panel comes.
constexpr float kMusicTail = 4.f;

// The game's effects by their clip number (see GameEffects for what each is).
std::string EffectKey(int index) {
    return std::string("GameEffect/") + music::GameEffects::Name(index);
}

// The groove a sound manager starts with, made once per process (a chosen
// song's groove is made per world, by RunMusic::Groove).
constexpr const char* kDefaultGrooveKey = "RunMusic/default";

engine::AudioClipPtr MakeDefaultGroove() {
    engine::AudioClipPtr clip = RunMusic::Render(kDefaultBpm, kDefaultMusicSeconds);
    if (clip) clip->name = kDefaultGrooveKey;
    return clip;
}

engine::AudioSource& AddSource(engine::SceneObject& parent, const char* name) {
    engine::AudioSource& source = parent.CreateChild(name).AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    return source;
}

}  // namespace

RunServices EnsureRunServices(engine::World& world) {
    RunServices made;

    made.manager = GameManager::instance.Get();
    if (!made.manager) {
        made.manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        RunPalette::Load().ApplyTo(*made.manager);
    }

    made.data = GameData::instance.Get();
    if (!made.data) made.data = &world.CreateObject("GameData").AddComponent<GameData>();

    made.sound = SoundManager::instance.Get();
    if (!made.sound) {
        engine::SceneObject& object = world.CreateObject("SoundManager");
        SoundManager& sound = object.AddComponent<SoundManager>();
        sound.music = &AddSource(object, "Music");
        engine::AudioSource& effects = AddSource(object, "Effects");
        sound.sound = &effects;
        // A fresh install has effects on; its first-launch step, which stores
        // that, may not have run yet when this is made inside a scene build.
        const bool fresh = !world.store().HasKey(GameData::kFirstTimeKey);
        effects.SetVolume(fresh ? 1.f : float(GameData::SoundData()));
        for (int i = 0; i < music::GameEffects::kCount; ++i)
            sound.listSound.push_back(engine::ClipPrerender::Get(
                EffectKey(i), [i] { return music::GameEffects::Make(i); }));
        sound.music->SetClip(engine::ClipPrerender::Get(kDefaultGrooveKey, MakeDefaultGroove));
        made.sound = &sound;
    }
    return made;
}

std::vector<engine::ClipPrerender::Job> RunSoundJobs() {
    std::vector<engine::ClipPrerender::Job> batch;
    for (int i = 0; i < music::GameEffects::kCount; ++i)
        batch.push_back({EffectKey(i), [i] { return music::GameEffects::Make(i); }});
    batch.push_back({kDefaultGrooveKey, MakeDefaultGroove});
    return batch;
}

void PrerenderRunSounds() {
    engine::ClipPrerender::Start(RunSoundJobs());
}

void ChooseSong(engine::World& world, const Chart& chart, int levelIndex) {
    RunServices services = EnsureRunServices(world);
    if (engine::AudioSource* music = services.sound->music.Get())
        music->SetClip(RunMusic::Groove("RunMusic/" + chart.name, chart.bpm,
                                        chart.DurationSeconds() + kMusicTail));
    GameData::SongBackgroundData(levelIndex);
    engine::Log::Info(std::to_string(levelIndex));
    services.manager->songNameNArtist = chart.title;
    GameData::LevelData(levelIndex + 1);
    services.manager->LevelIndex = levelIndex;
    services.manager->speed = chart.speed;
    GameData::BallColorData(Chart::ColourName(chart.startColour));
}

void UseSongsOwnMusic(engine::World& world, int levelIndex) {
    RunServices services = EnsureRunServices(world);
    const std::vector<ButtonSong::Listed> list = ButtonSong::LoadList();
    if (levelIndex < 0 || size_t(levelIndex) >= list.size() || !list[size_t(levelIndex)].song)
        return;
    ButtonSong& song = *list[size_t(levelIndex)].song;
    if (!song.score()) return;
    if (engine::AudioSource* music = services.sound->music.Get()) music->SetClip(song.Clip());
    services.sound->songMap = song.Map();
}
