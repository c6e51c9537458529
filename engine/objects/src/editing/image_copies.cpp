// Images through the clipboard for the copy, cut and paste statements:
// the selection of the image being edited, the bytes of an image control
// copied as an object, and a picture pasted into the edited image or as a
// new image.
#include <new>
#include <vector>

#include "editing/object_editing.h"
#include "editing/templates.h"
#include "engine/engine_globals.h"
#include "engine/tool_selection.h"
#include "foundation/foundation.h"
#include "objects/editable_image_rep.h"
#include "objects/image.h"
#include "objects/object_blobs.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// The tools that paint on images (brush, bucket, curve, dropper, eraser,
// lasso, line, oval, pencil, polygon, rectangle, regular and rounded
// polygons, select, spray and text).
bool IsPaintTool(uint32_t tool) {
  switch (tool) {
    case 2: case 3: case 5: case 6: case 7: case 12: case 13: case 14: case 15:
    case 17: case 18: case 19: case 20: case 24: case 25: case 26:
      return true;
    default:
      return false;
  }
}

// The image being edited while a paint tool is chosen for its stack, or
// null.
ZnImage* EditedImage() {
  ZnImage* image = ZnPaintGetEditedImage();
  if (image == nullptr || !image->IsEditing()) return nullptr;
  ZnStack* stack = ZnStack::From(image->GetStackObject());
  const uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(nullptr) : Zntool;
  return IsPaintTool(tool) ? image : nullptr;
}

}  // namespace

bool ZnObjectsEditing::CopyEditedImage(bool cut) {
  ZnImage* image = EditedImage();
  if (image == nullptr) return false;
  if (cut) {
    image->CopyToClipboardAndRedraw();
  } else {
    image->CopyToClipboard();
  }
  return true;
}

bool ZnObjectsEditing::ImageDataOf(ZnObjectBase* object, ZnDataRef* r_data) {
  ZnImage* image = ZnImage::From(object);
  return image != nullptr && image->GetCompressedData(r_data) && *r_data != nullptr;
}

bool ZnObjectsEditing::PasteImageIntoEditedImage(ZnDataRef data) {
  ZnImage* edited = EditedImage();
  if (edited == nullptr || data == nullptr) return false;
  // The picture goes through an image of its own size.
  ZnImage source;
  if (source.SetRepFromBytes(ZnDataGetBytePtr(data), ZnDataGetLength(data))) {
    source.ApplyRepGeometry();
    edited->PasteBitmap(source);
  }
  ZnExecDropPendingError();
  return true;
}

ZnObjectBase* ZnObjectsEditing::PasteImageData(ZnExecContext&, ZnDataRef data, bool force) {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  if (stack == nullptr || data == nullptr) return nullptr;
  if (!force && stack->GetEffectiveTool(nullptr) != kZnToolPointer) return nullptr;
  ZnImage* model = ZnImage::From(ZnObjectsTemplate(ZnObjectsTemplateSlotOfType(kZnObjectTypeImage)));
  ZnImage* image = model != nullptr ? new (std::nothrow) ZnImage(*model) : new (std::nothrow) ZnImage;
  if (image == nullptr) return nullptr;
  image->SetParent(nullptr);
  if (!image->SetRepFromBytes(ZnDataGetBytePtr(data), ZnDataGetLength(data))) {
    ZnExecDropPendingError();
    ZnObjectsDeleteUnpasted(image);
    return nullptr;
  }
  image->ApplyRepGeometry();
  std::vector<ZnObject*> objects = {image};
  return PasteObjects(objects);
}
