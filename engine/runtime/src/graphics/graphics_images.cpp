// The image commands' rules, over the object model's pixel commands.
#include "runtime/graphics_images.h"

#include "frame/runtime_throw.h"
#include "script/object_interface.h"

namespace {

enum : uint16_t {
  kErrorCropFile = 136,
  kErrorFlipFile = 211,
  kErrorRotateFile = 514,
};

// Degrees anticlockwise reduced to 0 .. 359.
uint32_t ReducedAngle(int32_t angle) {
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
