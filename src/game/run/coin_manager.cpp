// The coins are children of the manager and live as long as it does; flights
// hold a Ref to their coin, so a coin destroyed from outside simply drops out
// of the rotation instead of being touched after it is gone.
#include "game/run/coin_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"

void CoinManager::OnCreate() {
    if (target)
        targetPosition = target->transform().position();
    else
        engine::Log::Error("CoinManager: field 'target' is not set; coins fly to the world origin",
                           this);

    if (!animatedCoinPrefab) {
        if (maxCoins > 0)
            engine::Log::Error(
                "CoinManager: field 'animatedCoinPrefab' is not set; no coin will fly", this);
        return;
    }
    for (int i = 0; i < maxCoins; ++i) {
        engine::SceneObject& coin = world().Instantiate(*animatedCoinPrefab, &gameObject());
        coin.transform().SetPosition(engine::Vec3(0.f));
        coin.SetActive(false);
        coinsQueue.emplace_back(&coin);
    }
}

void CoinManager::AddCoins(engine::Vec3 collecedPos, int amount) {
    for (int i = 0; i < amount; ++i) {
        // Skip coins that were destroyed behind our back.
        while (!coinsQueue.empty() && !coinsQueue.front()) coinsQueue.pop_front();
        // Every coin is in the air: the rest of the burst is dropped, not deferred.
        if (coinsQueue.empty()) break;

        engine::Ref<engine::SceneObject> coin = coinsQueue.front();
        coinsQueue.pop_front();
        coin->SetActive(true);
        const float s = engine::Random::Range(-spread, spread);
        coin->transform().SetPosition(collecedPos + engine::Vec3(s, 0.f, 0.f));
        const float duration = engine::Random::Range(minAnimDuration, maxAnimDuration);
        engine::Ref<CoinManager> self(this);
        engine::DoMove(coin->transform(), targetPosition, duration)
            .SetEase(easeType)
            .SetUnscaled()
            .OnComplete([self, coin] {
                if (self) self->Land(coin);
            });
    }
}

void CoinManager::Land(engine::Ref<engine::SceneObject> coin) {
    if (!coin) return;
    coin->SetActive(false);
    coinsQueue.push_back(std::move(coin));
}
