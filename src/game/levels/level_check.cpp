// LevelCheck's working parts (the model is in level_check.h).
//
// Meets turns the chart into what the ball meets, in z order: for each piece
// of content the stretch of x it must be in (an own-colour target) and the
// stretches it must keep clear of (balls of another colour). The ball's
// possible places are a Set, sorted disjoint intervals, kept normalised after
// each step: Widen for the steering between two meets, Cut to a target's hit
// zone, Remove for a ball of another colour and its clearance. The first meet
// that leaves the set empty is the fault, named with the chart's time.
#include "game/levels/level_check.h"
#include "game/core/colour_names.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr float kLeft = Chart::kLeftBound;
constexpr float kRight = Chart::kRightBound;
// What the ball keeps of its distance to the finger's target each frame.
constexpr float kSteerKeep = 0.6f;
// A still ball meets a ball of another colour sideways closer than this: the
// two radii, in the leg left beside the half unit the ball rolls higher
// (0.866), less a margin so that a graze is not counted as a sure hit.
constexpr float kIdleHit = 0.8f;

using Interval = std::pair<float, float>;
using Set = std::vector<Interval>;

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// A piece of content as the ball meets it: where it must be, where it must not.
struct Meet {
    float z = 0.f;
    // An own-colour target the ball takes there (hit zone), if any.
    bool hasTarget = false;
    Interval target{0.f, 0.f};
    std::string targetName;
    // Balls of another colour: the stretches they cover.
    std::vector<std::pair<Interval, std::string>> others;
};

std::vector<Meet> Meets(const Chart& chart) {
    std::vector<Meet> out;
    const auto& lanes = colour_names::kByIndex;
    for (const ChartSpawn& s : chart.spawns) {
        Meet m;
        m.z = s.z;
        const ChartColour own = LevelCheck::ColourAt(chart, s.z);
        switch (s.kind) {
            case ChartSpawn::Kind::BallGroup: {
                const engine::Vec3 at[] = {s.a, s.b, s.c};
                for (int i = 0; i < 3; ++i) {
                    const std::string name =
                        std::string("the ") + lanes[i] + " ball at x " + Number(at[i].x);
                    if (i == int(own)) {
                        m.hasTarget = true;
                        m.target = {at[i].x - LevelCheck::kHitReach,
                                    at[i].x + LevelCheck::kHitReach};
                        m.targetName = name;
                    } else {
                        m.others.push_back({{at[i].x, at[i].x}, name});
                    }
                }
                break;
            }
            case ChartSpawn::Kind::MovingBall: {
                // Its spawner sets it up to 0.5 to the right, and it swings.
                const Interval covers{s.x - s.sway, s.x + 0.5f + s.sway};
                const std::string name = std::string("the moving ") + colour_names::Name(s.colour) +
                                         " ball at x " + Number(s.x);
                if (s.colour == own) {
                    m.hasTarget = true;
                    m.target = {s.x + 0.25f - LevelCheck::kHitReach,
                                s.x + 0.25f + LevelCheck::kHitReach};
                    m.targetName = name;
                } else {
                    m.others.push_back({covers, name});
                }
                break;
            }
            case ChartSpawn::Kind::Coin:
                // A coin is free to take or leave, unless it sets the speed the
                // rest of the level is timed by.
                if (s.hasSpeed) {
                    m.hasTarget = true;
                    m.target = {s.x - LevelCheck::kHitReach, s.x + LevelCheck::kHitReach};
                    m.targetName = "the speed coin at x " + Number(s.x);
                }
                break;
            case ChartSpawn::Kind::CoinHolder:
                if (s.hasSpeed) {
                    const float c = s.x + s.c.x;
                    m.hasTarget = true;
                    m.target = {c - LevelCheck::kHitReach, c + LevelCheck::kHitReach};
                    m.targetName = "the speed coin at x " + Number(c);
                }
                if (s.colour != own)
                    for (const engine::Vec3& b : {s.a, s.b})
                        m.others.push_back({{s.x + b.x, s.x + b.x},
                                            std::string("the ") + colour_names::Name(s.colour) +
                                                " holder ball at x " + Number(s.x + b.x)});
                break;
        }
        if (m.hasTarget || !m.others.empty()) out.push_back(std::move(m));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Meet& a, const Meet& b) { return a.z < b.z; });
    return out;
}

void Normalise(Set& s) {
    std::sort(s.begin(), s.end());
    Set merged;
    for (const Interval& i : s) {
        if (i.first > i.second) continue;
        if (!merged.empty() && i.first <= merged.back().second + 1e-4f)
            merged.back().second = std::max(merged.back().second, i.second);
        else
            merged.push_back(i);
    }
    s = std::move(merged);
}

// Everywhere the ball can be `seconds` after being somewhere in `s`.
Set Widen(const Set& s, double seconds) {
    const int frames = int(std::floor(seconds / double(LevelCheck::kFrameSeconds) + 1e-6));
    const float k = 1.f - std::pow(kSteerKeep, float(frames));
    Set out;
    for (const Interval& i : s)
        out.push_back({i.first - (i.first - kLeft) * k, i.second + (kRight - i.second) * k});
    Normalise(out);
    return out;
}

Set Cut(const Set& s, const Interval& keep) {
    Set out;
    for (const Interval& i : s) {
        const float a = std::max(i.first, keep.first), b = std::min(i.second, keep.second);
        if (a <= b) out.push_back({a, b});
    }
    return out;
}

Set Remove(const Set& s, const Interval& gone) {
    Set out;
    for (const Interval& i : s) {
        if (i.second <= gone.first || i.first >= gone.second) {
            out.push_back(i);
            continue;
        }
        if (i.first < gone.first) out.push_back({i.first, gone.first});
        if (i.second > gone.second) out.push_back({gone.second, i.second});
    }
    return out;
}

std::string Describe(const Set& s) {
    std::string out;
    for (const Interval& i : s) {
        if (!out.empty()) out += ", ";
        out += Number(i.first) + " .. " + Number(i.second);
    }
    return out.empty() ? "nowhere" : out;
}

}  // namespace

double LevelCheck::Timeline::TimeAt(float z) const {
    const Piece* p = &pieces.front();
    for (const Piece& q : pieces)
        if (q.z <= z) p = &q;
    return p->time + double(z - p->z) / double(kForwardFraction * float(p->speed));
}

float LevelCheck::Timeline::ZAt(double time) const {
    const Piece* p = &pieces.front();
    for (const Piece& q : pieces)
        if (q.time <= time) p = &q;
    return p->z + float((time - p->time) * double(kForwardFraction * float(p->speed)));
}

ChartColour LevelCheck::ColourAt(const Chart& chart, float z) {
    ChartColour own = chart.startColour;
    float latest = -1.f;
    for (const ChartPlane& p : chart.planes)
        if (p.z - kPlaneReach <= z && p.z > latest) {
            latest = p.z;
            own = p.colour;
        }
    return own;
}

LevelCheck::Timeline LevelCheck::Walk(const Chart& chart) {
    std::vector<std::pair<float, int>> changes;
    for (const ChartPlane& p : chart.planes) changes.push_back({p.z - kPlaneReach, p.speed});
    for (const ChartSpeedPad& p : chart.speedPads) changes.push_back({p.z - kPadReach, p.speed});
    for (const ChartSpawn& s : chart.spawns) {
        if (!s.hasSpeed) continue;
        if (s.kind == ChartSpawn::Kind::BallGroup) {
            const engine::Vec3 at[] = {s.a, s.b, s.c};
            changes.push_back({s.z + at[int(ColourAt(chart, s.z))].z - kBallReach, s.speed});
        } else if (s.kind == ChartSpawn::Kind::Coin) {
            changes.push_back({s.z - LevelCheck::kCoinReach, s.speed});
        } else if (s.kind == ChartSpawn::Kind::CoinHolder) {
            changes.push_back({s.z + s.c.z - LevelCheck::kCoinReach, s.speed});
        }
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Timeline t;
    t.pieces.push_back({0.f, 0.0, chart.speed});
    for (const auto& [z, speed] : changes) {
        const Timeline::Piece& last = t.pieces.back();
        const float at = std::max(z, last.z);
        t.pieces.push_back({at, t.TimeAt(at), speed});
    }
    return t;
}

std::string LevelCheck::Fault::Describe(const std::string& chart) const {
    return chart + ": at " + Number(time) + " s (z " + Number(z) + "): " + reason;
}

std::vector<LevelCheck::Fault> LevelCheck::Check(const Chart& chart) {
    std::vector<Fault> faults;
    const Timeline road = Walk(chart);
    auto fault = [&](float z, std::string reason) {
        faults.push_back({road.TimeAt(z), z, std::move(reason)});
    };

    auto inRange = [&](float z, float x, const char* what) {
        if (x < kLeft || x > kRight)
            fault(z, std::string(what) + " at x " + Number(x) +
                         " is outside the steering range -4 .. 4.4");
    };
    for (const ChartSpawn& s : chart.spawns) {
        if (s.z < 0.f || s.z >= chart.finish)
            fault(s.z, "content past the finish (" + Number(chart.finish) + ")");
        switch (s.kind) {
            case ChartSpawn::Kind::BallGroup:
                for (const engine::Vec3& b : {s.a, s.b, s.c}) inRange(s.z, b.x, "a ball");
                break;
            case ChartSpawn::Kind::MovingBall:
                inRange(s.z, s.x - s.sway, "a moving ball's swing");
                inRange(s.z, s.x + 0.5f + s.sway, "a moving ball's swing");
                break;
            case ChartSpawn::Kind::Coin:
                inRange(s.z, s.x, "a coin");
                break;
            case ChartSpawn::Kind::CoinHolder:
                for (const engine::Vec3& b : {s.a, s.b, s.c})
                    inRange(s.z, s.x + b.x, "a coin holder's ball or coin");
                break;
        }
    }
    for (const Timeline::Piece& p : road.pieces)
        if (p.speed <= 0 && p.z < chart.finish)
            fault(p.z, "the speed drops to " + std::to_string(p.speed) +
                           ": the finish is never reached");
    if (!(chart.finish > 0.f)) fault(0.f, "the finish is not ahead of the start");
    for (float star : chart.stars)
        if (star <= 0.f || star >= chart.finish) fault(star, "a star point past the finish");

    Set can{{0.f, 0.f}};
    double lastTime = 0.0;
    for (const Meet& m : Meets(chart)) {
        const double t = road.TimeAt(m.z);
        const Set wide = Widen(can, t - lastTime);
        Set allowed{{kLeft, kRight}};
        if (m.hasTarget) allowed = Cut(allowed, m.target);
        for (const auto& [covers, name] : m.others)
            allowed = Remove(allowed, {covers.first - kClearance, covers.second + kClearance});
        Set next;
        for (const Interval& i : allowed) {
            Set piece = Cut(wide, i);
            next.insert(next.end(), piece.begin(), piece.end());
        }
        Normalise(next);
        if (next.empty()) {
            std::string reason;
            if (allowed.empty()) {
                reason = m.hasTarget ? m.targetName + " cannot be taken clear of "
                                     : std::string("no lane is free of ");
                for (size_t i = 0; i < m.others.size(); ++i)
                    reason += (i ? " and " : "") + m.others[i].second;
            } else {
                reason = "the ball cannot get from x " + Describe(can) + " to x " +
                         Describe(allowed) + " in " + Number(t - lastTime) + " s" +
                         (m.hasTarget ? " (for " + m.targetName + ")" : "");
            }
            fault(m.z, reason);
            // Go on from anywhere allowed, so one fault does not hide the next.
            next = allowed.empty() ? wide : allowed;
        }
        can = std::move(next);
        lastTime = t;
    }
    std::stable_sort(faults.begin(), faults.end(),
                     [](const Fault& a, const Fault& b) { return a.z < b.z; });
    return faults;
}

const char* LevelCheck::IdleName(Idle idle) {
    switch (idle) {
        case Idle::LeftEdge:
            return "holding the left edge";
        case Idle::RightEdge:
            return "holding the right edge";
        case Idle::Centre:
            return "holding the centre";
        case Idle::NoInput:
            return "touching nothing";
    }
    return "";
}

float LevelCheck::IdleX(Idle idle) {
    switch (idle) {
        case Idle::LeftEdge:
            return kLeft;
        case Idle::RightEdge:
            return kRight;
        case Idle::Centre:
        case Idle::NoInput:
            return 0.f;
    }
    return 0.f;
}

bool LevelCheck::IdleWins(const Chart& chart, Idle idle, std::string* passedAt) {
    const float x = IdleX(idle);
    for (const Meet& m : Meets(chart))
        for (const auto& [covers, name] : m.others) {
            // Met wherever in its stretch the ball stands: a sure hit.
            if (x > covers.second - kIdleHit && x < covers.first + kIdleHit) {
                if (passedAt) *passedAt = name + " at z " + Number(m.z);
                return false;
            }
        }
    return true;
}

std::vector<std::string> LevelCheck::Problems(const Chart& chart) {
    std::vector<std::string> out;
    for (const Fault& f : Check(chart)) out.push_back(f.Describe(chart.name));
    for (Idle idle : {Idle::LeftEdge, Idle::RightEdge, Idle::Centre, Idle::NoInput})
        if (IdleWins(chart, idle))
            out.push_back(chart.name + ": " + IdleName(idle) +
                          " wins the level: no ball of another colour stands in that lane");
    return out;
}
