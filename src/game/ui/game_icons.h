// The game's icons ("play", "lock", "gear", "cart", "trophy", "gift", "music",
// "sound", "vibrate", "close", "video", "home", "replay", "symbols" and the
// colour marks "markBar", "markRing", "markTriangle"), for Images with
// ImageShape::Icon and the icon's name in the sprite's iconName.
#pragma once

namespace GameUi {

// Registers them with engine::IconRegistry; RegisterShapes (game_shapes.h)
// calls it, so that one call at start-up registers everything.
void RegisterIcons();

}  // namespace GameUi
