// The game's application icon, painted in code: a putting green with its hole, flag
// and ball on a rounded square, transparent outside it. The build paints it at the
// sizes the desktop's icon theme asks for, so no picture is kept in the sources.
#pragma once

#include "engine/render/Bitmap.h"

namespace icon {

/// The icon as RGBA, `size` pixels square (16 to 1024), edges smoothed by 4 x 4 samples a pixel.
engine::Bitmap PaintIcon(int size);

}  // namespace icon
