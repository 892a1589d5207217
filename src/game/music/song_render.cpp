#include "game/music/song_render.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/clip_prerender.h"
#include "engine/core/sliced_job.h"
#include "game/music/arrangement.h"

namespace music {
namespace {

struct Shown {
    std::atomic<float> progress{0.f};
};

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

// Progress of every render started, by key; lives as long as the process (a
// handful of songs).
std::map<std::string, std::shared_ptr<Shown>>& Progresses() {
    static std::map<std::string, std::shared_ptr<Shown>> p;
    return p;
}

std::shared_ptr<Shown> ShownFor(const std::string& key) {
    std::lock_guard lock(Lock());
    auto& slot = Progresses()[key];
    if (!slot) slot = std::make_shared<Shown>();
    return slot;
}

engine::ClipPrerender::Maker Maker(const std::string& key, std::shared_ptr<const Score> score) {
    std::shared_ptr<Shown> shown = ShownFor(key);
    return [shown, name = key, score = std::move(score)]() -> engine::AudioClipPtr {
        engine::MixRenderJob job = SongRender::MakeJob(*score);
        while (!job.Step(SongRender::kSliceWork)) shown->progress.store(job.Progress());
        shown->progress.store(1.f);
        engine::AudioClipPtr clip = job.Clip();
        // Named before anyone can see it: a published clip is never changed.
        clip->name = name.substr(0, name.find('/'));
        return clip;
    };
}

std::string ClipKey(const std::string& key) {
    return "Song/" + key;
}

#if CHROMA_SINGLE_THREAD
// Where there are no workers (the browser), a song renders in slices between
// frames, so the page keeps drawing its loading bar; the finished clip is
// published under the song's key. A song asked for before its slices end is
// made where it is asked for instead, and the sliced copy is then dropped.
class SlicedSongRender final : public engine::SlicedJob {
  public:
    SlicedSongRender(std::string key, std::shared_ptr<Shown> shown, const Score& score)
        : key_(std::move(key)), shown_(std::move(shown)), job_(SongRender::MakeJob(score)) {}

    bool Step(Duration budget) override {
        const auto end = std::chrono::steady_clock::now() + budget;
        while (!job_.Done() && (std::chrono::steady_clock::now() < end)) {
            job_.Step(SongRender::kSliceWork);
            shown_->progress.store(job_.Progress());
        }
        if (!job_.Done()) return false;
        if (engine::AudioClipPtr clip = job_.Clip(); clip && !published_) {
            published_ = true;
            clip->name = key_.substr(0, key_.find('/'));
            engine::ClipPrerender::Put(ClipKey(key_), clip);
        }
        shown_->progress.store(1.f);
        return true;
    }
    float Progress() const override { return job_.Progress(); }

  private:
    std::string key_;
    std::shared_ptr<Shown> shown_;
    engine::MixRenderJob job_;
    bool published_ = false;
};

// Keys whose sliced render has been started, so that a second tap does not
// queue the same song twice.
bool FirstStart(const std::string& key) {
    static std::set<std::string> started;
    return started.insert(key).second;
}
#endif

}  // namespace

engine::MixRenderJob SongRender::MakeJob(const Score& score) {
    std::vector<engine::MixTrack> tracks;
    for (ArrangedTrack& t : Arrange(score)) tracks.push_back(std::move(t.mix));
    engine::MixSettings settings;
    settings.sampleRate = kSampleRate;
    settings.delaySeconds = float(0.75 * 60.0 / score.bpm);
    return engine::MixRenderJob(std::move(tracks), settings);
}

void SongRender::Start(const std::string& key, std::shared_ptr<const Score> score) {
    if (!score) return;
#if CHROMA_SINGLE_THREAD
    if (Ready(key) || !FirstStart(key)) return;
    engine::RunInBackground(std::make_shared<SlicedSongRender>(key, ShownFor(key), *score));
#else
    engine::ClipPrerender::Start(ClipKey(key), Maker(key, std::move(score)));
#endif
}

bool SongRender::Ready(const std::string& key) {
    return engine::ClipPrerender::Ready(ClipKey(key));
}

float SongRender::Progress(const std::string& key) {
    if (Ready(key)) return 1.f;
    std::lock_guard lock(Lock());
    auto it = Progresses().find(key);
    return it == Progresses().end() ? 0.f : it->second->progress.load();
}

engine::AudioClipPtr SongRender::Get(const std::string& key, std::shared_ptr<const Score> score) {
    if (!score && !Ready(key)) return nullptr;
    return engine::ClipPrerender::Get(ClipKey(key), Maker(key, std::move(score)));
}

}  // namespace music
