// The Graphics module's method table: the colour, point and rectangle tests,
// "is within", the image commands, and the image cache's properties.
#include "runtime/graphics_images.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

// Pairs the Graphics names with their functions in one constant table and exports it as the
// module's record. "Graphics.ImageCacheLimit" has two rows, told apart by their functions'
// parameters: the getter takes a pointer to fill and the setter takes the value.
// "Graphics.ImageCacheUsage" has a getter alone, so this table offers no way to set it. Each test
// has a separate function for its negative form, so both need a row.
constexpr ZnMethod kGraphicsMethods[] = {
    ZnMethodRow<ZnGraphicsExecCropImage>("Graphics.CropImage"),
    ZnMethodRow<ZnGraphicsExecFlipImage>("Graphics.FlipImage"),
    ZnMethodRow<ZnGraphicsExecFlipSelection>("Graphics.FlipSelection"),
    ZnMethodRow<ZnGraphicsGetImageCacheLimit>("Graphics.ImageCacheLimit"),
    ZnMethodRow<ZnGraphicsSetImageCacheLimit>("Graphics.ImageCacheLimit"),
    ZnMethodRow<ZnGraphicsGetImageCacheUsage>("Graphics.ImageCacheUsage"),
    ZnMethodRow<ZnGraphicsEvalIsAColor>("Graphics.IsAColor"),
    ZnMethodRow<ZnGraphicsEvalIsAPoint>("Graphics.IsAPoint"),
    ZnMethodRow<ZnGraphicsEvalIsARectangle>("Graphics.IsARectangle"),
    ZnMethodRow<ZnGraphicsEvalIsNotAColor>("Graphics.IsNotAColor"),
    ZnMethodRow<ZnGraphicsEvalIsNotAPoint>("Graphics.IsNotAPoint"),
    ZnMethodRow<ZnGraphicsEvalIsNotARectangle>("Graphics.IsNotARectangle"),
    ZnMethodRow<ZnGraphicsEvalIsNotWithin>("Graphics.IsNotWithin"),
    ZnMethodRow<ZnGraphicsEvalIsWithin>("Graphics.IsWithin"),
    ZnMethodRow<ZnGraphicsExecPrepareImage>("Graphics.PrepareImage"),
    ZnMethodRow<ZnGraphicsExecPrepareImageFile>("Graphics.PrepareImageFile"),
    ZnMethodRow<ZnGraphicsExecResetPaint>("Graphics.ResetPaint"),
    ZnMethodRow<ZnGraphicsExecRotateImage>("Graphics.RotateImage"),
    ZnMethodRow<ZnGraphicsExecRotateSelection>("Graphics.RotateSelection"),
};

}  // namespace

// The row count follows the array, and the record's three other pointer and count pairs are empty
// for this module.
const ZnRuntimeModule kZnGraphicsModule = {
    "Graphics", kGraphicsMethods, sizeof kGraphicsMethods / sizeof kGraphicsMethods[0], nullptr, 0, nullptr, 0,
    nullptr, 0,
};
