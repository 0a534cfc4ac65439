#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Path.h"

// Drawing steps the segmented control, the progress view and the activity indicator share, so
// that their edges land on device pixels the same way.
namespace ui {

// The size of one device pixel in the context's present user space (axis-aligned drawing).
float devicePixelSize(const GraphicsContext& context);

// The user-space coordinate nearest to value that lies on a device pixel boundary.
float snappedToDevicePixelX(const GraphicsContext& context, float x);
float snappedToDevicePixelY(const GraphicsContext& context, float y);

// A rounded shape with a border exactly one device pixel wide: the border colour fills the
// outline and the fill covers it inset by a pixel, which stays crisp where a stroke centred on
// the outline would smear over two pixels.
void fillRoundedRectWithBorder(GraphicsContext& context, Rect rect, float radius, Color border,
                               const LinearGradient& fill);

// A vertical line one device pixel wide, its left edge on the pixel boundary nearest to x.
void fillVerticalHairline(GraphicsContext& context, float x, float top, float height, Color color);

} // namespace ui
