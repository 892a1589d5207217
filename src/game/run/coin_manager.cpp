// The coins are children of the manager and live as long as it does. A flight
// is its coin's own tween, so a coin destroyed from outside stops its flight
// and simply drops out of the rotation instead of being touched after it is
// gone. The landing callback holds only the coin's address (the tween
// guarantees it is alive then) and finds its manager through the parent, so
// it fits std::function's inline storage and a payout allocates nothing.
#include "game/run/coin_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/require_field.h"

void CoinManager::OnCreate() {
    if (target)
        targetPosition = target->transform().position();
    else
        ReportMissingField(*this, "CoinManager", "target", "RunTemplates::MakeHud, HomeScene",
                           "coins fly to the world origin");

    if (!animatedCoinPrefab) {
        if (maxCoins > 0)
            ReportMissingField(*this, "CoinManager", "animatedCoinPrefab",
                               "RunTemplates::MakeHud, HomeScene", "no coin will fly");
        return;
    }
    coinsQueue.reserve(size_t(std::max(maxCoins, 0)));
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
        auto live = std::find_if(coinsQueue.begin(), coinsQueue.end(),
                                 [](const engine::Ref<engine::SceneObject>& c) { return bool(c); });
        coinsQueue.erase(coinsQueue.begin(), live);
        // Every coin is in the air: the rest of the burst is dropped, not deferred.
        if (coinsQueue.empty()) break;

        engine::SceneObject* coin = coinsQueue.front().Get();
        coinsQueue.erase(coinsQueue.begin());
        coin->SetActive(true);
        const float s = engine::Random::Range(-spread, spread);
        coin->transform().SetPosition(collecedPos + engine::Vec3(s, 0.f, 0.f));
        const float duration = engine::Random::Range(minAnimDuration, maxAnimDuration);
        engine::DoMove(coin->transform(), targetPosition, duration)
            .SetEase(easeType)
            .SetUnscaled()
            .OnComplete([coin] {
                engine::SceneObject* home = coin->parent();
                if (CoinManager* manager = home ? home->GetComponent<CoinManager>() : nullptr)
                    manager->Land(*coin);
            });
    }
}

void CoinManager::Land(engine::SceneObject& coin) {
    coin.SetActive(false);
    coinsQueue.emplace_back(&coin);
}
