// The Graphics module's image commands: flip, rotate and crop of a whole
// image, and flip and rotate of the paint selection of the image being
// edited. The rules (which images may change, angles reduced to a degree
// of the circle) are here; the pixels are the object model's.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"

class ZnObjectBase;

// An image showing a file only flips its view.
void ZnGraphicsExecFlipImage(ZnExecContext& context, ZnObjectBase* image, bool horizontal);
// Error 211 when the image being edited shows a file; nothing without one.
void ZnGraphicsExecFlipSelection(ZnExecContext& context, bool horizontal);
// Error 514 for an image showing a file; a turn of 0 (mod 360) does nothing.
void ZnGraphicsExecRotateImage(ZnExecContext& context, ZnObjectBase* image, int32_t angle);
void ZnGraphicsExecRotateSelection(ZnExecContext& context, int32_t angle);
// Error 136 for an image showing a file; no image does nothing.
void ZnGraphicsExecCropImage(ZnExecContext& context, ZnObjectBase* image, ZnRectangle rectangle);
