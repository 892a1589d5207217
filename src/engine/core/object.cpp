/*
 * Ties an object to its anchor: the object holds the first count itself, so the anchor outlives it
 * while Refs remain.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

void detail::Release(Anchor* a) {
    if (a && --a->refs == 0) delete a;
}

Object::Object() : anchor_(new detail::Anchor{this, 1}), id_(g_nextInstanceId++) {}

Object::~Object() {
    anchor_->object = nullptr;
    detail::Release(anchor_);
}

std::string Object::DebugName() const {
    return "Object#" + std::to_string(id_);
}

}  // namespace engine
