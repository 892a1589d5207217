// LevelCheck: can a chart be won, and is it won only by playing?
//
// Needs only the chart (no world): the shipped charts are checked in the
// tests, and the level command checks every chart it writes.
//
// The road in time (Timeline). The rig covers 0.8 x speed units a second.
// A speed change counts from the moment the ball first touches its marker
// (the rig keeps that moment inside a physics step), which is the marker's
// z less its reach: the ball's radius plus the marker's half depth. The
// timeline walks the chart as a player who takes every own-colour ball and
// every coin meets it: planes and pads always, a speed marker on a ball group
// or coin when the player takes it. It gives the run time of every z, and
// so the moment each ball group reaches the ball.
//
// Winnability (Check). The ball's sideways place is a set of intervals,
// starting at x 0. Between two pieces of content it can widen by what the
// steering allows in that time: the ball closes 0.4 of its distance to the
// finger's target every frame, and the target stays inside -4 .. 4.4, so in
// n frames it covers (bound - x)(1 - 0.6^n) towards a bound. At each piece
// of content the set is cut to the places that are allowed there: within
// kHitReach of an own-colour ball when the content is an own-colour target
// (a group's own ball; a moving ball of the own colour), at least kClearance
// from every ball of another colour. An empty set is a chart that cannot be
// won, named with the chart, the time and the reason. Positions outside the
// steering range, content past the finish and a finish the road never
// reaches are faults too.
//
// Idle play (IdleWins). A player who holds the ball still (at the left edge,
// the right edge, the centre, or who never touches the screen) must meet a
// ball of another colour somewhere; a chart that such a player wins is a
// fault.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/chart.h"

class LevelCheck {
  public:
    LevelCheck() = delete;

    static constexpr float kBallRadius = 0.5f;
    // Reach of each marker: where the ball first touches it, before its z.
    static constexpr float kPlaneReach = kBallRadius + 0.1f;
    static constexpr float kPadReach = kBallRadius + 0.5f;
    static constexpr float kStarReach = kBallRadius + 0.15f;
    // Round markers (a ball, a coin) are met off their centre: a steered ball
    // rolls half a unit higher than the road's balls and coins, so the reach
    // is the leg of a right triangle, sqrt(radii^2 - 0.5^2).
    static constexpr float kBallReach = 0.866f;
    static constexpr float kCoinReach = 0.912f;
    // A ball of another colour is met when the two centres come closer than
    // the sum of the radii; the margin covers the lift of a sideways swing.
    static constexpr float kClearance = 1.2f;
    // An own-colour ball is taken when the ball passes this close.
    static constexpr float kHitReach = 0.6f;
    static constexpr float kFrameSeconds = 1.f / 60.f;
    static constexpr float kForwardFraction = 0.8f;

    struct Timeline {
        struct Piece {
            float z;      // from here
            double time;  // the run time at z
            int speed;    // the speed from here on
        };
        std::vector<Piece> pieces;
        // Run time at which the ball is at z.
        double TimeAt(float z) const;
        float ZAt(double time) const;
    };

    // The colour the player has at z (planes before z).
    static ChartColour ColourAt(const Chart& chart, float z);
    static Timeline Walk(const Chart& chart);

    struct Fault {
        double time;
        float z;
        std::string reason;
        // "<chart>: at 12.34 s (z 148.1): <reason>"
        std::string Describe(const std::string& chart) const;
    };
    // Every fault that stops a player from winning; empty when it can be won.
    static std::vector<Fault> Check(const Chart& chart);

    enum class Idle { LeftEdge, RightEdge, Centre, NoInput };
    static const char* IdleName(Idle idle);
    // The x a still ball holds for an idle player.
    static float IdleX(Idle idle);
    // Whether the idle player meets no ball of another colour (and so wins).
    static bool IdleWins(const Chart& chart, Idle idle, std::string* passedAt = nullptr);
    // Every check a shipped chart must pass: winnable and no idle win.
    static std::vector<std::string> Problems(const Chart& chart);
};
