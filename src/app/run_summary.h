// RunWatch: follows one run of a play scene from the app's side and says how it
// ended: won when the win panel comes up, lost when the lose panel does (the
// second failure, or a continue countdown that ran out). While the scene is up
// it keeps the run's figures as the player sees them: the score (the run's
// coins, as the HUD shows it), the coins the balance gained, the stars lit and
// the failures. One summary line carries them, printed whatever the log level:
//   result: won, score 42, coins 45, stars 3, failures 0, game time 61.25 s, wall time 0.38 s
#pragma once

#include <chrono>
#include <string>

namespace engine {
class World;
}

namespace chroma {

class RunWatch {
  public:
    enum class Result { Unfinished, Won, Lost };

    // Call once the play scene is loaded, before its first frame.
    void Start(engine::World& world);
    // Call after every frame.
    void AfterFrame(engine::World& world);

    bool decided() const { return result_ != Result::Unfinished; }
    Result result() const { return result_; }
    int score() const { return score_; }
    int coins() const { return coins_; }
    int stars() const { return stars_; }
    int failures() const { return failures_; }
    // "won", "lost" or "unfinished", then the figures.
    std::string Summary() const;
    // 0 for a win, 1 otherwise.
    int ExitCode() const { return result_ == Result::Won ? 0 : 1; }

  private:
    Result result_ = Result::Unfinished;
    int startBalance_ = 0;
    int score_ = 0, coins_ = 0, stars_ = 0, failures_ = 0;
    double gameSeconds_ = 0.0;
    double startGameTime_ = 0.0;
    std::chrono::steady_clock::time_point wallStart_{};
    double wallSeconds_ = 0.0;
};

}  // namespace chroma
