// The work is a small state machine (notes of each track, its pan, the delay,
// the master), each Step spending a budget of samples of work, so a slice
// ends mid-track and the next one carries on where it stopped. The limiter's
// window minimum is a monotonic queue and its smoothing a running sum, so
// mastering stays linear in the song's length.
#include "engine/audio/mix_render_job.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <utility>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Work units Master counts per frame (it walks the mix a few times).
constexpr double kMasterWorkPerFrame = 4.0;

bool Playable(const Note& n) {
    return std::isfinite(n.startSeconds) && std::isfinite(n.durationSeconds) &&
           std::isfinite(n.midiPitch) && std::isfinite(n.frequency) && std::isfinite(n.velocity) &&
           n.startSeconds >= 0.f && n.startSeconds < Synth::kMaxSeconds;
}

size_t NoteSamples(const Note& n, const Instrument& ins, int rate) {
    return size_t(std::ceil(double(ins.envelope.Length(std::max(0.f, n.durationSeconds))) * rate));
}

}  // namespace

MixRenderJob::MixRenderJob(std::vector<MixTrack> tracks, MixSettings settings)
    : tracks_(std::move(tracks)), settings_(settings) {
    settings_.sampleRate = std::clamp(settings_.sampleRate, 8000, 192000);
    const int rate = settings_.sampleRate;
    double end = 0.0;
    double noteWork = 0.0;
    size_t dropped = 0;
    for (MixTrack& t : tracks_) {
        // A note edge with no ramp is a click whatever the music: every note
        // gets at least a couple of milliseconds of attack and release.
        t.instrument.envelope.attack = std::max(t.instrument.envelope.attack, 0.0015f);
        t.instrument.envelope.release = std::max(t.instrument.envelope.release, 0.004f);
        const size_t before = t.notes.size();
        std::erase_if(t.notes, [](const Note& n) { return !Playable(n); });
        dropped += before - t.notes.size();
        for (const Note& n : t.notes) {
            end = std::max(end, double(n.startSeconds) +
                                    t.instrument.envelope.Length(std::max(0.f, n.durationSeconds)));
            noteWork += double(NoteSamples(n, t.instrument, rate));
        }
    }
    if (dropped > 0)
        Log::Error(
            "MixRenderJob: " + std::to_string(dropped) +
            " note(s) with a value that is not a number or a start outside the song were dropped");
    end = std::min(end + settings_.tailSeconds, double(Synth::kMaxSeconds));
    frames_ = size_t(std::ceil(end * rate));
    clip_ = std::make_shared<AudioClip>();
    clip_->name = "mix";
    clip_->sampleRate = rate;
    clip_->channels = 2;
    clip_->samples.assign(frames_ * 2, 0.f);
    // Notes past the end (the kMaxSeconds cap) would grow the bus; the bus is
    // sized to the longest note so MixNote never reallocates mid-song.
    size_t longest = frames_;
    for (const MixTrack& t : tracks_)
        for (const Note& n : t.notes)
            longest = std::max(longest, size_t(std::llround(double(n.startSeconds) * rate)) +
                                            NoteSamples(n, t.instrument, rate));
    bus_.assign(longest, 0.f);
    send_.assign(frames_, 0.f);
    const size_t delayFrames =
        std::max<size_t>(1, size_t(std::llround(settings_.delaySeconds * rate)));
    echoLeft_.assign(delayFrames, 0.f);
    echoRight_.assign(delayFrames, 0.f);
    workTotal_ = noteWork + double(tracks_.size() + 1) * double(frames_) +
                 kMasterWorkPerFrame * double(frames_) + 1.0;
    if (tracks_.empty()) phase_ = Phase::Delay;
}

float MixRenderJob::Progress() const {
    if (Done()) return 1.f;
    return float(std::clamp(workDone_ / workTotal_, 0.0, 0.999));
}

void MixRenderJob::Finish() {
    while (!Step(size_t(1) << 24)) {
    }
}

bool MixRenderJob::Step(size_t budget) {
    double left = double(budget);
    const int rate = settings_.sampleRate;
    while (left > 0.0 && phase_ != Phase::Done) {
        switch (phase_) {
            case Phase::Notes: {
                MixTrack& t = tracks_[track_];
                if (note_ >= t.notes.size()) {
                    phase_ = Phase::Pan;
                    break;
                }
                const Note& n = t.notes[note_++];
                Synth::MixNote(bus_, rate, n, t.instrument, seed_++);
                const double work = double(NoteSamples(n, t.instrument, rate));
                workDone_ += work;
                left -= std::max(work, 1.0);
                break;
            }
            case Phase::Pan:
                PanTrack();
                workDone_ += double(frames_);
                left -= double(frames_);
                note_ = 0;
                phase_ = ++track_ < tracks_.size() ? Phase::Notes : Phase::Delay;
                break;
            case Phase::Delay: {
                const size_t frames = std::min(frames_ - delayDone_, size_t(std::max(left, 1.0)));
                RunDelay(frames);
                workDone_ += double(frames);
                left -= double(frames);
                if (delayDone_ >= frames_) phase_ = Phase::Master;
                break;
            }
            case Phase::Master:
                Master();
                workDone_ += kMasterWorkPerFrame * double(frames_);
                left -= kMasterWorkPerFrame * double(frames_);
                phase_ = Phase::Done;
                // Working memory goes with the job's end, not with the job.
                bus_ = {};
                send_ = {};
                limiterGain_ = {};
                echoLeft_ = {};
                echoRight_ = {};
                break;
            case Phase::Done:
                break;
        }
    }
    return Done();
}

void MixRenderJob::PanTrack() {
    const MixTrack& t = tracks_[track_];
    // Constant power: a track sounds as loud panned as in the middle.
    const double angle = (std::clamp(double(t.pan), -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    const float left = float(std::cos(angle) * std::numbers::sqrt2) * t.volume;
    const float right = float(std::sin(angle) * std::numbers::sqrt2) * t.volume;
    const float send = std::clamp(t.send, 0.f, 1.f) * t.volume;
    float* out = clip_->samples.data();
    for (size_t i = 0; i < frames_; ++i) {
        const float s = bus_[i];
        out[2 * i] += left * s;
        out[2 * i + 1] += right * s;
        send_[i] += send * s;
    }
    std::fill(bus_.begin(), bus_.end(), 0.f);
}

void MixRenderJob::RunDelay(size_t frames) {
    const size_t length = echoLeft_.size();
    const float feedback = std::clamp(settings_.delayFeedback, 0.f, 0.9f);
    const float wet = settings_.delayReturn;
    const float damp = float(1.0 - std::exp(-2.0 * std::numbers::pi *
                                            std::clamp(double(settings_.delayDampingHz), 50.0,
                                                       0.45 * settings_.sampleRate) /
                                            settings_.sampleRate));
    float* out = clip_->samples.data();
    for (size_t k = 0; k < frames; ++k) {
        const size_t i = delayDone_ + k;
        // What left the lines one delay ago, crossed over: left feeds right
        // and right feeds left, so the echo bounces between the speakers.
        const float fromLeft = echoLeft_[echoAt_];
        const float fromRight = echoRight_[echoAt_];
        echoLow_ += damp * (fromRight - echoLow_);
        echoLeft_[echoAt_] = send_[i] + feedback * echoLow_;
        echoRight_[echoAt_] = fromLeft;
        // The first repeat comes from the other side, the next back again.
        out[2 * i] += wet * fromRight;
        out[2 * i + 1] += wet * fromLeft;
        if (++echoAt_ == length) echoAt_ = 0;
    }
    delayDone_ += frames;
}

double MixRenderJob::LimitedRms(float gain) {
    const float* mix = clip_->samples.data();
    const size_t n = frames_;
    const size_t window =
        std::max<size_t>(1, size_t(settings_.lookaheadSeconds * settings_.sampleRate));
    limiterGain_.resize(n);
    // What each frame needs on its own.
    std::vector<float>& need = limiterGain_;
    for (size_t i = 0; i < n; ++i) {
        const float peak = std::max(std::fabs(mix[2 * i]), std::fabs(mix[2 * i + 1])) * gain;
        need[i] = peak > settings_.ceiling ? settings_.ceiling / peak : 1.f;
    }
    // Window minimum over [i - window, i + window] (a monotonic queue), then
    // the mean of those minima over the same span: every minimum in the span
    // of a frame is at most what that frame needs, so their mean is too.
    std::vector<float> low(n);
    std::deque<size_t> queue;
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t reach = std::min(n - 1, i + window);
        for (; next <= reach; ++next) {
            while (!queue.empty() && need[queue.back()] >= need[next]) queue.pop_back();
            queue.push_back(next);
        }
        while (queue.front() + window < i) queue.pop_front();
        low[i] = need[queue.front()];
    }
    double sum = 0.0;
    size_t count = 0;
    size_t from = 0, to = 0;  // the span [from, to) now summed
    double squares = 0.0;
    limitedFrames_ = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t wantFrom = i >= window ? i - window : 0;
        const size_t wantTo = std::min(n, i + window + 1);
        for (; to < wantTo; ++to, ++count) sum += low[to];
        for (; from < wantFrom; ++from, --count) sum -= low[from];
        const float g = std::min(1.f, float(sum / double(count)));
        need[i] = g;
        if (g < 1.f) ++limitedFrames_;
        const double l = double(mix[2 * i]) * gain * g, r = double(mix[2 * i + 1]) * gain * g;
        squares += l * l + r * r;
    }
    return n ? std::sqrt(squares / double(2 * n)) : 0.0;
}

void MixRenderJob::Master() {
    float* mix = clip_->samples.data();
    double squares = 0.0;
    for (size_t i = 0; i < 2 * frames_; ++i) squares += double(mix[i]) * mix[i];
    const double rms = frames_ ? std::sqrt(squares / double(2 * frames_)) : 0.0;
    if (rms <= 1e-9) return;  // silence stays silence
    // Limiting lowers the RMS a little; two rounds of make-up bring it back.
    // No target: the mix keeps its level and is only limited.
    const bool makeUp = settings_.targetRms > 0.f;
    float gain = makeUp ? float(settings_.targetRms / rms) : 1.f;
    for (int round = 0; makeUp && round < 3; ++round) {
        const double limited = LimitedRms(gain);
        if (limited <= 1e-9) break;
        const float next = gain * float(settings_.targetRms / limited);
        if (std::fabs(next / gain - 1.f) < 0.005f) break;
        gain = next;
    }
    LimitedRms(gain);
    masterGain_ = gain;
    const size_t fade = std::min(frames_, size_t(settings_.fadeSeconds * settings_.sampleRate));
    for (size_t i = 0; i < frames_; ++i) {
        float g = gain * limiterGain_[i];
        if (i + fade >= frames_ && fade > 0) g *= float(frames_ - i) / float(fade);
        // The limiter's average may land a rounding hair over the ceiling.
        mix[2 * i] = std::clamp(mix[2 * i] * g, -settings_.ceiling, settings_.ceiling);
        mix[2 * i + 1] = std::clamp(mix[2 * i + 1] * g, -settings_.ceiling, settings_.ceiling);
    }
}

}  // namespace engine
