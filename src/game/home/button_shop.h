// ButtonShop: one item button of the skin shop (a ball or a road).
//
// The shop writes the item's index and picture on its first frame and attaches
// what a tap does; the button only carries the item's marks.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace engine {
class Image;
}

class ButtonShop : public engine::Behaviour {
  public:
    enum class BuyType : int32_t { coin = 0, watchVideo = 1 };

    engine::Ref<engine::Image> itemImg;
    // The selection border: exactly one item button per tab shows it.
    engine::Ref<engine::SceneObject> BoderChose;
    // The owned mark.
    engine::Ref<engine::SceneObject> boughtImg;
    // The item's index; written by the shop on its first frame.
    int32_t _itemId = 0;
    BuyType buyType = BuyType::coin;
};
