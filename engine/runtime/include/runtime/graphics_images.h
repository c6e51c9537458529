// The Graphics module's image commands: flip, rotate and crop of a whole
// image, and flip and rotate of the paint selection of the image being
// edited; preparing pictures ahead of drawing, resetting the paint
// settings and the image cache's limit and use. The rules (which images
// may change, angles reduced to a degree of the circle) are here; the
// pixels are the object model's.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/foundation.h"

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
// The image decodes its picture now; anything but an image does nothing.
void ZnGraphicsExecPrepareImage(ZnExecContext& context, ZnObjectBase* image);
// The path resolved, the file's picture decoded into the image cache; a
// missing file or one that is no picture leaves no error.
void ZnGraphicsExecPrepareImageFile(ZnExecContext& context, ZnStringRef path);
// The paint tools' settings back to their reset values: brush 8, spray 34,
// eraser 2, line size 1, grid size 8, 16 slices, 4 polygon sides, grid,
// filled, centered and round ends off, no pen or brush pattern, a black pen
// and a white brush.
void ZnGraphicsExecResetPaint(ZnExecContext& context);
// "imagecachelimit" and "imagecacheusage" in bytes (a use beyond 32 bits
// reads as 4294967295).
void ZnGraphicsGetImageCacheLimit(ZnExecContext& context, uint32_t* r_limit);
void ZnGraphicsSetImageCacheLimit(ZnExecContext& context, uint32_t limit);
void ZnGraphicsGetImageCacheUsage(ZnExecContext& context, uint32_t* r_usage);
