// SpawnCoin: a spawn point that puts a lone coin or a coin holder (two balls of
// one colour with a coin) on the road when the spawn trigger reaches it, then
// switches itself off 0.5 s later. Coins never spawn on their own first frame.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

class BallCoinController;

class SpawnCoin : public engine::Behaviour {
  public:
    enum class BallColourEnum { Red = 0, Blue = 1, Yellow = 2 };

    static constexpr float kSwitchOffDelay = 0.5f;

    bool hasChangeSpeed = false;
    int speedChange = 0;
    bool oneCoin = false;
    // The lone-coin template (tag "Coin" and its speed marker come with it).
    engine::TemplatePtr coinPrefab;
    // The coin-holder template; its root carries BallCoinController.
    engine::TemplatePtr coinHolder;
    engine::Vec3 ball1Pos{0.f};
    engine::Vec3 ball2Pos{0.f};
    engine::Vec3 coinPos{0.f};
    engine::Color32 red{255, 0, 0, 255};
    engine::Color32 blue{0, 0, 255, 255};
    engine::Color32 yellow{255, 255, 0, 255};
    BallColourEnum BallCoinColor = BallColourEnum::Red;

    // Run time: the holder spawned last.
    engine::Ref<BallCoinController> coinBallC;

  protected:
    void OnContact(engine::Collider& other) override;

  private:
    void SpawnOneCoin();
    void SpawnCoinHolder();
    engine::Task SwitchOff();
};
