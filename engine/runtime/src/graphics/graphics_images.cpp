// The image commands' rules, over the object model's pixel commands; the
// paint settings' reset and the image cache's figures.
#include "runtime/graphics_images.h"

#include <cstdint>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "frame/runtime_throw.h"
#include "runtime/interface_settings.h"
#include "script/exec_context_ops.h"
#include "script/object_interface.h"

namespace {

// Carries out the image and paint commands, mostly by handing them to the object interface. That
// interface is fetched on each call and may be null; the image commands then do nothing and the
// cache figures read 0. Cropping, rotating an image and flipping a selection are refused with one
// of these numbers when the image shows a file.
enum : uint16_t {
  kErrorCropFile = 136,
  kErrorFlipFile = 211,
  kErrorRotateFile = 514,
};

// Degrees anticlockwise reduced to 0 .. 359.
uint32_t ReducedAngle(int32_t angle) {
  // The remainder keeps the sign of the angle, so a negative one needs 360 added: -90 becomes 270,
  // 450 becomes 90 and -360 becomes 0.
  const int32_t reduced = angle % 360;
  return static_cast<uint32_t>(reduced < 0 ? reduced + 360 : reduced);
}

}  // namespace

void ZnGraphicsExecFlipImage(ZnExecContext&, ZnObjectBase* image, bool horizontal) {
  if (ZnObjectInterface* objects = ZnScriptGetObjectInterface()) objects->FlipImage(image, horizontal);
}

void ZnGraphicsExecFlipSelection(ZnExecContext& context, bool horizontal) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* image = objects != nullptr ? objects->EditedImage() : nullptr;
  // Having no edited image is no error; the command just ends.
  if (image == nullptr) return;
  if (objects->ImageShowsFile(image)) {
    ZnRuntimeThrow(context, kErrorFlipFile);
    return;
  }
  objects->FlipSelection(image, horizontal);
}

void ZnGraphicsExecRotateImage(ZnExecContext& context, ZnObjectBase* image, int32_t angle) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr) return;
  if (objects->ImageShowsFile(image)) {
    ZnRuntimeThrow(context, kErrorRotateFile);
    return;
  }
  const uint32_t reduced = ReducedAngle(angle);
  // Whole turns such as 720 reduce to 0 and leave the pixels alone.
  if (reduced != 0) objects->RotateImage(image, reduced);
}

void ZnGraphicsExecRotateSelection(ZnExecContext&, int32_t angle) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* image = objects != nullptr ? objects->EditedImage() : nullptr;
  const uint32_t reduced = ReducedAngle(angle);
  if (image != nullptr && reduced != 0) objects->RotateSelection(image, reduced);
}

void ZnGraphicsExecCropImage(ZnExecContext& context, ZnObjectBase* image, ZnRectangle rectangle) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (image == nullptr || objects == nullptr) return;
  if (objects->ImageShowsFile(image)) {
    ZnRuntimeThrow(context, kErrorCropFile);
    return;
  }
  objects->CropImage(image, rectangle);
}

void ZnGraphicsExecPrepareImage(ZnExecContext&, ZnObjectBase* image) {
  if (ZnObjectInterface* objects = ZnScriptGetObjectInterface()) objects->PrepareImage(image);
}

void ZnGraphicsExecPrepareImageFile(ZnExecContext&, ZnStringRef path) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnStringRef absolute = nullptr;
  // The path is resolved last, so the early return has no string to release. The pending error is
  // dropped because a path that cannot be prepared is passed over quietly.
  if (objects == nullptr || path == nullptr || !ZnSPathResolve(path, &absolute)) {
    ZnExecDropPendingError();
    return;
  }
  // A path that names no file is no URL to fetch either: nothing to do.
  if (ZnSPathExists(absolute, true)) objects->PrepareImageFile(absolute);
  ZnValueRelease(absolute);
}

void ZnGraphicsExecResetPaint(ZnExecContext& context) {
  // The shapes go through their setters, which know the built-in images.
  ZnInterfaceSetBrush(context, 8);
  ZnInterfaceSetSpray(context, 34);
  ZnInterfaceSetEraser(context, 2);
  ZnInterfaceSetLineSize(context, 1);
  ZnInterfaceSetGridSize(context, 8);
  // This setting and Znpolysides are plain globals, written directly rather than through a setter.
  Znmultispace = 1;
  ZnInterfaceSetSlices(context, 16);
  ZnInterfaceSetCentered(context, false);
  ZnInterfaceSetFilled(context, false);
  ZnInterfaceSetGrid(context, false);
  ZnInterfaceSetRoundEnds(context, false);
  Znpolysides = 4;
  ZnInterfaceSetPenPattern(context, nullptr);
  // The colour is given by its three channels with no name; 0xFFFF is a full channel, as white
  // below shows.
  const ZnInterfaceNamedColor black = {nullptr, 0, 0, 0};
  ZnInterfaceSetPenColor(context, &black);
  ZnInterfaceSetBrushPattern(context, nullptr);
  const ZnInterfaceNamedColor white = {nullptr, 0xFFFF, 0xFFFF, 0xFFFF};
  ZnInterfaceSetBrushColor(context, &white);
}

void ZnGraphicsGetImageCacheLimit(ZnExecContext&, uint32_t* r_limit) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  // The figure has 64 bits but the result only 32. A plain cast would turn 5,000,000,000 into
  // 705,032,704, so larger figures are held at 4,294,967,295.
  const uint64_t limit = objects != nullptr ? objects->GetImageCacheLimit() : 0;
  *r_limit = limit > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(limit);
}

void ZnGraphicsSetImageCacheLimit(ZnExecContext&, uint32_t limit) {
  if (ZnObjectInterface* objects = ZnScriptGetObjectInterface()) objects->SetImageCacheLimit(limit);
}

void ZnGraphicsGetImageCacheUsage(ZnExecContext&, uint32_t* r_usage) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  // Held at the 32-bit maximum in the same way as the limit.
  const uint64_t usage = objects != nullptr ? objects->GetImageCacheUsage() : 0;
  *r_usage = usage > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(usage);
}
