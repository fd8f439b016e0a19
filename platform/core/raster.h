// raster.h - drawing on the picture. Coordinates may lie anywhere in the int range: what falls
// off the picture is clipped silently, and no arithmetic here can overflow for such input.
#pragma once

#include "platform/core/picture.h"

namespace platform {

void drawDot(Picture& pic, int x, int y, Pixel colour);
// Bresenham; both ends included; the same pixels whichever end comes first.
void drawLine(Picture& pic, int x1, int y1, int x2, int y2, Pixel colour);
// One-pixel outline; corners in either order.
void drawBox(Picture& pic, int x1, int y1, int x2, int y2, Pixel colour);
// Filled, edges included; corners in either order.
void drawBar(Picture& pic, int x1, int y1, int x2, int y2, Pixel colour);
// One 10 x 20 character cell with its top-left corner at (x, y): rows y-20..y-1.
void drawChar(Picture& pic, int x, int y, unsigned char c, Pixel fore, Pixel back);

}  // namespace platform
