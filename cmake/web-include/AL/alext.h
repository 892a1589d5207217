// The browser's OpenAL (Web Audio underneath) has none of the desktop
// library's SOFT extensions: no loopback device, no device pause. Without
// this header the host's alext.h would be found, which declares them for a
// library the page does not have.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
