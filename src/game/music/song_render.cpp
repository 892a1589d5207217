// Needs: ClipPrerender, which holds the clips under "Song/<key>". This file
// keeps the list of kept songs (the one asked for last first) and each kept
// song's render progress, behind one mutex; a song pushed off the list is
// forgotten by ClipPrerender outside that lock. Progress is an atomic that the
// render writes after every slice and a loading screen reads at any time. The
// clip is named after the key's title (the text before '/') before it is
// published, since a published clip is never changed.
//
// Where there are no threads (the browser) a render is a sliced job run
// between frames, started once per kept key and published with Put when its
// slices end, unless the song has left the list meanwhile. A Get before then
// renders on the spot, and the sliced copy's Put is then refused.
#include "game/music/song_render.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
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

// Progress of the renders of the kept songs, by key.
std::map<std::string, std::shared_ptr<Shown>>& Progresses() {
    static std::map<std::string, std::shared_ptr<Shown>> p;
    return p;
}

// The kept songs' keys, the one asked for last first (at most kKeptSongs).
std::deque<std::string>& Kept() {
    static std::deque<std::string> kept;
    return kept;
}

std::atomic<int> g_rendersBegun{0};

#if CHROMA_SINGLE_THREAD
// Keys whose sliced render has been started, so that a second tap does not
// queue the same song twice (a song dropped from the cache leaves it too).
std::set<std::string>& Started() {
    static std::set<std::string> started;
    return started;
}
#endif

std::shared_ptr<Shown> ShownFor(const std::string& key) {
    std::lock_guard lock(Lock());
    auto& slot = Progresses()[key];
    if (!slot) slot = std::make_shared<Shown>();
    return slot;
}

engine::ClipPrerender::Maker Maker(const std::string& key, std::shared_ptr<const Score> score) {
    std::shared_ptr<Shown> shown = ShownFor(key);
    return [shown, name = key, score = std::move(score)]() -> engine::AudioClipPtr {
        g_rendersBegun.fetch_add(1, std::memory_order_relaxed);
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

// `key` is asked for: it goes to the front of the kept songs, and a song
// pushed past kKeptSongs leaves the cache.
void Use(const std::string& key) {
    std::vector<std::string> dropped;
    {
        std::lock_guard lock(Lock());
        std::deque<std::string>& kept = Kept();
        if (!kept.empty() && kept.front() == key) return;
        std::erase(kept, key);
        kept.push_front(key);
        while (kept.size() > SongRender::kKeptSongs) {
            dropped.push_back(std::move(kept.back()));
            kept.pop_back();
            Progresses().erase(dropped.back());
#if CHROMA_SINGLE_THREAD
            Started().erase(dropped.back());
#endif
        }
    }
    for (const std::string& old : dropped) engine::ClipPrerender::Forget(ClipKey(old));
}

#if CHROMA_SINGLE_THREAD
bool IsKept(const std::string& key) {
    std::lock_guard lock(Lock());
    const std::deque<std::string>& kept = Kept();
    return std::find(kept.begin(), kept.end(), key) != kept.end();
}

// Where there are no workers (the browser), a song renders in slices between
// frames, so the page keeps drawing its loading bar; the finished clip is
// published under the song's key. A song asked for before its slices end is
// made where it is asked for instead, and the sliced copy is then dropped.
class SlicedSongRender final : public engine::SlicedJob {
  public:
    SlicedSongRender(std::string key, std::shared_ptr<Shown> shown, const Score& score)
        : key_(std::move(key)), shown_(std::move(shown)), job_(SongRender::MakeJob(score)) {}

    bool Step(Duration budget) override {
        if (!begun_) {
            begun_ = true;
            g_rendersBegun.fetch_add(1, std::memory_order_relaxed);
        }
        const auto end = std::chrono::steady_clock::now() + budget;
        while (!job_.Done() && (std::chrono::steady_clock::now() < end)) {
            job_.Step(SongRender::kSliceWork);
            shown_->progress.store(job_.Progress());
        }
        if (!job_.Done()) return false;
        if (engine::AudioClipPtr clip = job_.Clip(); clip && !published_) {
            published_ = true;
            // A song dropped from the cache while its slices ran is not
            // published: it would be a third song held.
            if (!IsKept(key_)) return true;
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
    bool begun_ = false;
};

bool FirstStart(const std::string& key) {
    std::lock_guard lock(Lock());
    return Started().insert(key).second;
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
    Use(key);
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
    if (!score) {
        // Without a score only a finished clip can be handed out; read it
        // without a maker, so a song another thread dropped since the check
        // comes back empty instead of being rendered from no score.
        if (!Ready(key)) return nullptr;
        Use(key);
        return engine::ClipPrerender::Peek(ClipKey(key));
    }
    Use(key);
    return engine::ClipPrerender::Get(ClipKey(key), Maker(key, std::move(score)));
}

static std::vector<engine::AudioClipPtr> KeptClipList() {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(Lock());
        keys.assign(Kept().begin(), Kept().end());
    }
    std::vector<engine::AudioClipPtr> clips;
    for (const std::string& key : keys)
        if (engine::AudioClipPtr clip = engine::ClipPrerender::Peek(ClipKey(key)))
            clips.push_back(std::move(clip));
    return clips;
}

size_t SongRender::KeptClips() {
    return KeptClipList().size();
}

size_t SongRender::KeptBytes() {
    size_t bytes = 0;
    for (const engine::AudioClipPtr& clip : KeptClipList())
        bytes += clip->samples.size() * sizeof(float);
    return bytes;
}

int SongRender::RendersBegun() {
    return g_rendersBegun.load(std::memory_order_relaxed);
}

}  // namespace music
