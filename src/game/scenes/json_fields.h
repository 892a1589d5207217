// JsonFields: the game's name for the engine's strict JSON field reader, so
// that the game's readers and the engine's check their data the same way.
#pragma once

#include "engine/core/json_read.h"

using JsonFields = engine::JsonRead;
