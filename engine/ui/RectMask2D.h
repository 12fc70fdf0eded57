// Clips everything below this element to its rectangle (scroll views use it on
// their viewport). Clipped-away parts are neither drawn nor hit by the pointer.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
