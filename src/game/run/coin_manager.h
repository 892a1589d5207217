// CoinManager: coins flying across the screen to the coin counter.
//
// A fixed set of coin objects, made once when the manager is created, takes
// turns: a coin is either idle (hidden, in the queue) or flying (shown, out of
// it). A burst larger than the idle coins is cut short rather than making more,
// so a payout never allocates. Flights run on unscaled time: a slowed or paused
// game still pays its coins visibly. The flight is only a show; callers update
// the balance and its text themselves.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"

class CoinManager : public engine::Behaviour {
  public:
    // The flying coin.
    engine::TemplatePtr animatedCoinPrefab;
    // Where coins fly to, usually the coin counter.
    engine::Ref<engine::SceneObject> target;
    // Coin objects made, the most that can fly at once.
    int maxCoins = 0;
    // Bounds of a flight's random duration, seconds.
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 0.9f;
    engine::Ease easeType = engine::kDefaultEase;
    // Largest sideways offset of a flight's start.
    float spread = 0.f;
    // Idle coins, first in first out. Never longer than maxCoins and reserved
    // for that many, so the rotation never allocates.
    std::vector<engine::Ref<engine::SceneObject>> coinsQueue;
    // target's world position when the manager was created.
    engine::Vec3 targetPosition{0.f};

    // Flies up to `amount` coins from the world position `collecedPos`.
    void AddCoins(engine::Vec3 collecedPos, int amount);

  protected:
    void OnCreate() override;

  private:
    void Land(engine::SceneObject& coin);
};
