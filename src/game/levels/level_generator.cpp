// LevelGenerator's Builder (the layout rules are in level_generator.h).
//
// The Builder walks the sections in time and keeps the road as pieces of
// constant speed (time, z, speed), so ZAt turns any onset time into the z the
// rig will be at then; every plane and pad adds a piece. Random choices come
// from a seeded xorshift64* of its own, never the library's, so every machine
// writes the same charts. Ball group layouts are a fixed table of three lanes
// 3 units apart or more; the first groups prefer layouts that put another
// colour at an edge or the middle until each of the three is covered.
#include "game/levels/level_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "game/core/colour_names.h"
#include "game/levels/level_check.h"

namespace {

using music::MusicOnset;

// Ball group layouts: (red, blue, yellow) lanes, every two 3 units apart or more.
constexpr std::array<std::array<float, 3>, 18> kLayouts{{
    {-3.f, 0.f, 3.f},
    {0.f, 3.f, -3.f},
    {3.f, -3.f, 0.f},
    {-3.f, 3.f, 0.f},
    {0.f, -3.f, 3.f},
    {3.f, 0.f, -3.f},
    {-3.5f, -0.5f, 2.5f},
    {2.5f, -3.5f, -0.5f},
    {-0.5f, 2.5f, -3.5f},
    {-2.5f, 0.5f, 3.5f},
    {3.5f, -2.5f, 0.5f},
    {0.5f, 3.5f, -2.5f},
    {-2.f, 1.f, 4.f},
    {4.f, -2.f, 1.f},
    {1.f, 4.f, -2.f},
    {-3.5f, 0.f, 4.f},
    {4.f, -3.5f, 0.f},
    {0.f, 4.f, -3.5f},
}};

// A still ball at an edge or in the middle meets a ball this close.
constexpr float kIdleNear = 0.7f;

// Two decimals are also what the chart writer prints, so the values LevelCheck sees are those that
// end up in the file. Halves round away from zero: 0.125 gives 0.13.
float R2(double v) {
    return float(std::round(v * 100.0) / 100.0);
}

// Moving on by 1 or 2 places among three colours can never land on c again: from 2, k = 1 gives 3
// % 3 = 0 and k = 2 gives 4 % 3 = 1. This relies on the colours being numbered 0 to 2, which Group
// also uses as column indexes.
ChartColour Other(ChartColour c, uint64_t pick) {
    const int k = 1 + int(pick % 2);
    return ChartColour((int(c) + k) % 3);
}

// The helpers share a running state: own_ is the ball's colour, lane_ the lane it was last led to
// and last_ the time that spacing is measured from. Map and plan are held by reference and must
// outlive the Builder, as they do in Generate's single expression.
class Builder {
  public:
    // A xorshift state of zero would stay zero for good, so the lowest bit is forced on. Seeds 4
    // and 5 therefore give the same sequence.
    Builder(const music::MusicMap& map, const LevelPlan& plan)
        : map_(map), plan_(plan), state_(plan.seed | 1) {
        pieces_.push_back({0.0, 0.0, plan.speed});
        own_ = plan.startColour;
    }

    Chart Build() {
        Chart c;
        c.name = plan_.name;
        c.title = plan_.title.empty() ? plan_.name : plan_.title;
        c.artist = plan_.artist;
        c.bpm = int(std::lround(map_.bpm));
        c.speed = plan_.speed;
        c.startColour = plan_.startColour;
        // The helpers write through this pointer to a local, so they may be called only while
        // Build is running.
        chart_ = &c;

        const std::vector<music::MusicSection> sections = Sections();
        float loudest = -1.f;
        for (const auto& s : sections) loudest = std::max(loudest, s.energy);
        // Content stops a beat and a half before the end: at 0.5 s a beat, a 60 s song takes
        // nothing from 59.25 s on.
        const double endOfContent = map_.length - 1.5 * map_.beat;
        // The first song of the list gets no speed burst, because the burst already counts as
        // done.
        bool burstDone = plan_.place == 0;
        for (size_t i = 0; i < sections.size(); ++i) {
            const music::MusicSection& s = sections[i];
            // Energy is measured against the first section's, so that section keeps the plan's
            // speed unless the lower limit in SectionSpeed raises it.
            const int speed =
                LevelGenerator::SectionSpeed(plan_, s.energy, sections.front().energy);
            double from = std::max(2.0, s.start);
            // A boundary gets its plane only if the last content is more than 0.4 s back and the
            // quiet stretch plus a beat still fits. Otherwise the section is laid all the same, in
            // the old colour and at the old speed.
            if (i > 0 && s.start - last_ > 0.4 &&
                s.start + LevelGenerator::kPlaneQuiet + map_.beat < endOfContent) {
                Plane(s.start, speed);
                from = s.start + LevelGenerator::kPlaneQuiet;
            }
            const double to = std::min(s.end - 0.2, endOfContent);
            // `loudest` is the maximum of these same energies, so >= picks the sections that reach
            // it. One of six beats or less is passed over, and a later one that is equally loud
            // may take the burst.
            const bool burstHere = !burstDone && s.energy >= loudest && to - from > 6.0 * map_.beat;
            Section(s, from, to, burstHere);
            burstDone = burstDone || burstHere;
        }
        // Whichever is later wins: one beat after the last content, or half a beat before the song
        // ends. The finish therefore never comes ahead of the last content.
        const double finishAt = std::max(last_ + map_.beat, map_.length - 0.5 * map_.beat);
        c.finish = R2(ZAt(finishAt) + 2.0);
        for (int k = 0; k < 3; ++k) {
            const double t = k < 2 ? finishAt * double(k + 1) / 3.0 : finishAt - 0.5 * map_.beat;
            c.stars[size_t(k)] = R2(ZAt(t));
        }
        // A burst coin is shifted forward by its reach, so append order alone does not guarantee z
        // order. The stable sort also keeps equal z values in append order, where a plain sort
        // could differ between libraries.
        std::stable_sort(c.spawns.begin(), c.spawns.end(),
                         [](const ChartSpawn& a, const ChartSpawn& b) { return a.z < b.z; });
        Scenery(c);
        return c;
    }

  private:
    struct Piece {
        double time;
        double z;
        int speed;
    };

    uint64_t Next() {
        // xorshift64*: the same numbers on every machine and library.
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    // The top 53 bits times 2^-53 fill a double's precision exactly, so the result is at least 0
    // and always below 1.
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

    double ZAt(double t) const {
        const Piece& p = pieces_.back();
        return p.z + (t - p.time) * double(LevelCheck::kForwardFraction) * double(p.speed);
    }
    // ZAt is evaluated before the new piece is stored, so the piece starts at the z the old speed
    // had reached and the road has no jump.
    void ChangeSpeed(double t, int speed) { pieces_.push_back({t, ZAt(t), speed}); }
    int Speed() const { return pieces_.back().speed; }

    // Sections as the map has them; a map without any is one section.
    std::vector<music::MusicSection> Sections() const {
        if (!map_.sections.empty()) return map_.sections;
        return {music::MusicSection{"song", 0.0, map_.length, int(map_.length / (4.0 * map_.beat)),
                                    0.6f}};
    }

    // The order matters: the text compares with the old speed and the z comes from the old piece,
    // so both must be done before ChangeSpeed. own_ changes last.
    void Plane(double t, int speed) {
        const ChartColour next = Other(own_, Next());
        std::string text = speed > Speed() ? "Faster!" : colour_names::PopText(int(next));
        chart_->planes.push_back({R2(ZAt(t) + LevelCheck::kPlaneReach), next, speed, text});
        ChangeSpeed(t, speed);
        own_ = next;
        last_ = t;
    }

    // Tells whether a ball of another colour stands at one of the wanted spots. The own ball is
    // skipped: with red as own colour, -3.5, -0.5, 2.5 covers the centre through blue at -0.5,
    // while red at -3.5 does not count for the left.
    bool Covers(const std::array<float, 3>& l, int own, bool left, bool right, bool centre) const {
        for (int i = 0; i < 3; ++i) {
            if (i == own) continue;
            if (left && l[size_t(i)] <= Chart::kLeftBound + kIdleNear) return true;
            if (right && l[size_t(i)] >= Chart::kRightBound - kIdleNear) return true;
            if (centre && std::abs(l[size_t(i)]) < kIdleNear) return true;
        }
        return false;
    }

    // keepLane picks the layouts that leave the own ball in the current lane; without it, only
    // layouts that move the ball are considered.
    void Group(double t, bool keepLane) {
        const int own = int(own_);
        std::vector<const std::array<float, 3>*> pick;
        for (const auto& l : kLayouts) {
            const bool same = std::abs(l[size_t(own)] - lane_) < 0.1f;
            if (same == keepLane) pick.push_back(&l);
        }
        // Falling back to the whole table keeps the modulo below from dividing by zero, whatever
        // lane_ holds.
        if (pick.empty())
            for (const auto& l : kLayouts) pick.push_back(&l);
        // Coverage only narrows the choice. If no candidate helps, `pick` stays as it was, so the
        // lane rule comes before coverage.
        if (!coveredLeft_ || !coveredRight_ || !coveredCentre_) {
            std::vector<const std::array<float, 3>*> useful;
            for (const auto* l : pick)
                if (Covers(*l, own, !coveredLeft_, !coveredRight_, !coveredCentre_))
                    useful.push_back(l);
            if (!useful.empty()) pick = useful;
        }
        const std::array<float, 3>& l = *pick[Next() % pick.size()];
        coveredLeft_ = coveredLeft_ || Covers(l, own, true, false, false);
        coveredRight_ = coveredRight_ || Covers(l, own, false, true, false);
        coveredCentre_ = coveredCentre_ || Covers(l, own, false, false, true);
        lane_ = l[size_t(own)];
        ChartSpawn s;
        s.kind = ChartSpawn::Kind::BallGroup;
        s.z = R2(ZAt(t));
        s.a = engine::Vec3(l[0], 0.5f, 0.f);
        s.b = engine::Vec3(l[1], 0.5f, 0.f);
        s.c = engine::Vec3(l[2], 0.5f, 0.f);
        chart_->spawns.push_back(s);
        last_ = t;
    }

    // A speed above 0 makes this a burst coin, placed kCoinReach further on. Its z is taken before
    // ChangeSpeed, while the new speed counts from t itself.
    void Coin(double t, float x, int speed = 0) {
        ChartSpawn s;
        s.kind = ChartSpawn::Kind::Coin;
        s.x = x;
        if (speed > 0) {
            s.hasSpeed = true;
            s.speed = speed;
            s.z = R2(ZAt(t) + LevelCheck::kCoinReach);
            ChangeSpeed(t, speed);
        } else {
            s.z = R2(ZAt(t));
        }
        chart_->spawns.push_back(s);
        lane_ = x;
        last_ = t;
    }

    void Mover(double t) {
        ChartSpawn s;
        s.kind = ChartSpawn::Kind::MovingBall;
        s.z = R2(ZAt(t));
        // All draws come from one shared sequence, so adding, dropping or reordering one changes
        // the choices that follow and thus the generated charts.
        if (Unit() < 0.35) {
            // One to take, swinging gently in the middle.
            s.colour = own_;
            s.x = -0.25f;
            s.sway = 0.6f;
            s.missText = false;
            lane_ = 0.f;
        } else {
            // One to pass, on one side: the other side is free.
            s.colour = Other(own_, Next());
            const bool left = Unit() < 0.5;
            s.x = left ? -3.f : 2.1f;
            s.sway = 0.8f;
            s.missText = true;
            coveredLeft_ = coveredLeft_ || left;
        }
        chart_->spawns.push_back(s);
        last_ = t;
    }

    void Section(const music::MusicSection& s, double from, double to, bool burst) {
        const double beat = map_.beat;
        const float energy = std::clamp(s.energy, 0.f, 1.f);
        const bool quiet = energy < 0.45f;
        // The gap shrinks with energy and place. At 0.5 s a beat, energy 0.5 and place 2 it is 0.5
        // * 1.4 * 0.9 = 0.63 s; the floor of 0.3 s also holds when a far place turns the last
        // factor negative.
        const double gap =
            std::max(0.3, beat * (2.0 - 1.2 * double(energy)) * (1.0 - 0.05 * double(plan_.place)));
        // The lead's range in this section, for the coins' lanes.
        int low = std::numeric_limits<int>::max(), high = std::numeric_limits<int>::min();
        std::vector<const MusicOnset*> in;
        for (const MusicOnset& o : map_.onsets)
            if (o.time >= from && o.time < to) {
                in.push_back(&o);
                if (o.kind == MusicOnset::Lead)
                    low = std::min(low, o.pitch), high = std::max(high, o.pitch);
            }
        for (size_t i = 0; i < in.size(); ++i) {
            const MusicOnset& o = *in[i];
            const double t = o.time;
            // last_ may lie in the future after a mover or a burst, which makes this negative and
            // keeps the stretch empty.
            const double since = t - last_;
            const bool reachable = ZAt(t) >= double(LevelGenerator::kSpawnAhead);
            if (burst && reachable && t >= from + 2.0 * beat && since >= gap) {
                // A speed burst, a pad back to the section's pace, then room.
                const int back = Speed();
                Coin(t, std::abs(lane_) < 3.5f ? lane_ : 0.f, LevelGenerator::kBurstSpeed);
                const double padAt = t + 0.3;
                chart_->speedPads.push_back({R2(ZAt(padAt) + LevelCheck::kPadReach), back});
                ChangeSpeed(padAt, back);
                // Pushing last_ a second past the pad clears the road: with the 0.25 s minimum
                // below, nothing lands before t + 1.55 s.
                last_ = padAt + 1.0;
                burst = false;
                continue;
            }
            if (since < 0.25) continue;
            // The held note must end inside the section's range, so a moving ball does not run
            // into the next plane.
            if (o.kind == MusicOnset::Lead && o.length >= 1.5 * beat && reachable && since >= gap &&
                t + o.length < to) {
                Mover(t);
                // This replaces the time Mover stored. A 2 s note with a gap of 0.63 s gives t +
                // 1.2 s, so a group can follow from t + 1.83 s.
                last_ = t + std::max(gap, 0.6 * o.length);
                continue;
            }
            if (quiet && o.kind == MusicOnset::Lead && reachable) {
                // This onset is itself a lead of the section, so low and high hold real pitches
                // here. The minimum of 1 avoids dividing by zero when all the leads share one
                // pitch.
                const float span = float(std::max(high - low, 1));
                // The lowest pitch lands at -3 and the highest at 3: with a range of 60 to 72,
                // pitch 69 gives -3 + 6 * 9 / 12 = 1.5.
                Coin(t, R2(std::clamp(-3.f + 6.f * float(o.pitch - low) / span, -3.f, 3.f)));
                continue;
            }
            const bool strong = (o.kind == MusicOnset::Kick || o.kind == MusicOnset::Snare)
                                    ? o.strength >= 0.35f
                                : o.kind == MusicOnset::Lead ? o.strength >= 0.3f
                                                             : false;
            // A quiet section spaces its groups by two beats in place of the gap. Hats, bass and
            // chords never count as strong.
            if (!strong || since < (quiet ? 2.0 * beat : gap)) continue;
            // A fast lead run: a quick pair, the own ball in one lane for both.
            if (!quiet && o.kind == MusicOnset::Lead) {
                const MusicOnset* next = nullptr;
                for (size_t j = i + 1; j < in.size(); ++j)
                    if (in[j]->kind == MusicOnset::Lead) {
                        next = in[j];
                        break;
                    }
                // At 0.5 s a beat the second note must follow within 0.12 to 0.275 s: closer would
                // crowd the pair, later is no fast run.
                if (next && next->time - t <= 0.55 * beat && next->time - t >= 0.12 &&
                    next->time < to) {
                    Group(t, false);
                    Group(next->time, true);
                    while (i + 1 < in.size() && in[i + 1]->time <= next->time) ++i;
                    continue;
                }
            }
            Group(t, false);
        }
    }

    void Scenery(Chart& c) const {
        // Marks stop 20 short of the finish, so c.finish must be set before Scenery runs. With a
        // finish at 500, snow falls at 40 and 360.
        auto every = [&](float first, float step) {
            std::vector<float> out;
            for (float z = first; z < c.finish - 20.f; z += step) out.push_back(z);
            return out;
        };
        c.scenery.roadEvery = 20.f;
        c.scenery.snow = every(40.f, 320.f);
        c.scenery.ships = every(90.f, 260.f);
        c.scenery.portals = every(150.f, 360.f);
        c.scenery.swoops = every(240.f, 420.f);
        c.scenery.fireworks = true;
    }

    const music::MusicMap& map_;
    const LevelPlan& plan_;
    uint64_t state_;
    std::vector<Piece> pieces_;
    Chart* chart_ = nullptr;
    ChartColour own_ = ChartColour::Red;
    float lane_ = 0.f;
    // Starting below zero keeps the spacing rules from holding back the first content.
    double last_ = -1.0;
    bool coveredLeft_ = false, coveredRight_ = false, coveredCentre_ = false;
};

}  // namespace

// A place further down the list widens the swing: speed 15, place 2 and energy 0.9 after a first
// 0.5 give 15 + 5 * 0.4 = 17. A calm section never drops below 8.
int LevelGenerator::SectionSpeed(const LevelPlan& plan, float energy, float firstEnergy) {
    const float span = 3.f + float(plan.place);
    return std::max(8, plan.speed + int(std::lround(span * (energy - firstEnergy))));
}

Chart LevelGenerator::Generate(const music::MusicMap& map, const LevelPlan& plan) {
    return Builder(map, plan).Build();
}
