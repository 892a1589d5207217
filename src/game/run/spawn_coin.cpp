// SpawnCoin's writes. A pooled coin or holder may come from any earlier spawn
// point, so a holder's speed marker, part positions, colour, tags, activation
// and renderers are all written again on every spawn; a lone coin needs only
// its place and activation.
#include "game/run/spawn_coin.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/colour_names.h"
#include "game/core/require_field.h"
#include "game/run/ball_coin_controller.h"
#include "game/run/speed_controller.h"

namespace {

void Missing(const engine::Object& where, const char* owner, const char* field) {
    ReportMissingField(where, owner, field, "PlaceSpawn or RunTemplates::MakeCoin, MakeCoinHolder");
}

}  // namespace

void SpawnCoin::OnContact(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Spawn")) return;
    if (oneCoin)
        SpawnOneCoin();
    else
        SpawnCoinHolder();
    StartSequence(SwitchOff());
}

engine::Task SpawnCoin::SwitchOff() {
    co_await engine::Seconds(kSwitchOffDelay);
    gameObject().SetActive(false);
}

void SpawnCoin::SpawnOneCoin() {
    if (!coinPrefab) {
        Missing(gameObject(), "SpawnCoin", "coinPrefab");
        return;
    }
    engine::SceneObject& coin = world().Service<engine::ObjectPool>().Take(
        coinPrefab, transform().position(), coinPrefab->rotation);
    coin.SetActive(true);
}

void SpawnCoin::SpawnCoinHolder() {
    if (!coinHolder) {
        Missing(gameObject(), "SpawnCoin", "coinHolder");
        return;
    }
    engine::SceneObject& holder = world().Service<engine::ObjectPool>().Take(
        coinHolder, transform().position(), coinHolder->rotation);
    BallCoinController* c = holder.GetComponent<BallCoinController>();
    coinBallC = c;
    if (!c) {
        engine::Log::Error(
            "SpawnCoin: the template '" + coinHolder->name +
                "' has no BallCoinController on its root; the holder is left as it is",
            &gameObject());
        return;
    }

    if (c->SC) {
        c->SC->changeSpeed = hasChangeSpeed;
        c->SC->speed = speedChange;
    } else {
        Missing(*c, "BallCoinController", "SC");
    }

    const struct {
        const engine::Ref<engine::SceneObject>& part;
        engine::Vec3 pos;
        const char* name;
    } parts[] = {{c->coinTrf, coinPos, "coinTrf"},
                 {c->ball1Trf, ball1Pos, "ball1Trf"},
                 {c->ball2Trf, ball2Pos, "ball2Trf"}};
    for (const auto& p : parts) {
        if (p.part)
            p.part->transform().SetLocalPosition(p.pos);
        else
            Missing(*c, "BallCoinController", p.name);
    }

    engine::Color32 colour = red;
    const char* tag = colour_names::kRed;
    switch (BallCoinColor) {
        case BallColourEnum::Red:
            colour = red;
            tag = colour_names::kRed;
            break;
        case BallColourEnum::Blue:
            colour = blue;
            tag = colour_names::kBlue;
            break;
        case BallColourEnum::Yellow:
            colour = yellow;
            tag = colour_names::kYellow;
            break;
    }
    if (c->rend1)
        c->rend1->material().SetColor(engine::ToColor(colour));
    else
        Missing(*c, "BallCoinController", "rend1");
    if (c->rend2)
        c->rend2->material().SetColor(engine::ToColor(colour));
    else
        Missing(*c, "BallCoinController", "rend2");
    if (c->ball1Trf) c->ball1Trf->tag = tag;
    if (c->ball2Trf) c->ball2Trf->tag = tag;

    if (c->ball1Trf) c->ball1Trf->SetActive(true);
    if (c->ball2Trf) c->ball2Trf->SetActive(true);
    if (c->coinTrf) {
        c->coinTrf->SetActive(true);
        if (auto* coinRend = c->coinTrf->GetComponentInChildren<engine::MeshRenderer>())
            coinRend->SetEnabled(true);
        else
            engine::Log::Error("SpawnCoin: the coin of '" + coinHolder->name + "' has no renderer",
                               &gameObject());
    }
    // A ball hit in an earlier life had its renderer switched off; a holder
    // that showed the ball but not its renderer would leave an invisible ball
    // on the road that still scores or fails the player.
    if (c->rend1) c->rend1->SetEnabled(true);
    if (c->rend2) c->rend2->SetEnabled(true);
}
