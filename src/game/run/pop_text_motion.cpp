/*
 * Drives scale, height and alpha from the time since the object was enabled. OnEnable resets all
 * of them, so a reused text starts afresh.
 */
#include "game/run/pop_text_motion.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/pool/object_pool.h"
#include "engine/ui/text.h"

void PopTextMotion::OnEnable() {
    time_ = 0.f;
    // The rise is measured from here, so the text must be placed before it is enabled.
    start_ = transform().localPosition();
    transform().SetLocalScale(engine::Vec3(0.6f, 0.6f, 1.f));
    if (auto* text = GetComponent<engine::Text>()) text->SetAlpha(1.f);
}

void PopTextMotion::OnFrame() {
    time_ += world().time().deltaTime;
    const float life = std::min(time_ / kLifeSeconds, 1.f);
    const float pop = std::min(time_ / kPopSeconds, 1.f);
    // Pop 0 gives 0.6, 0.5 gives 0.85 and 1 gives 1.0: growth slows after halfway.
    const float scale = 0.6f + 0.5f * pop - 0.1f * std::max(0.f, pop * 2.f - 1.f);
    transform().SetLocalScale(engine::Vec3(scale, scale, 1.f));
    transform().SetLocalPosition(start_ + engine::Vec3(0.f, kRise * life, 0.f));
    if (auto* text = GetComponent<engine::Text>()) text->SetAlpha(1.f - life * life);
    if (time_ >= kLifeSeconds) world().Service<engine::ObjectPool>().GiveBack(gameObject());
}
