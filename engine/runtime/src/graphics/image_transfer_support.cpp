// What the export and import commands share: the window id a script
// writes, and the screen's snapshot asked for through the object model.
#include "graphics/image_transfer_support.h"

#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

// Reads a window id from decimal digits and takes a screen snapshot for an optional display name.
bool ZnImageTransferWindowId(ZnStringRef text, uint32_t* r_id) {
  const uint32_t length = text != nullptr ? ZnStringGetLength(text) : 0;
  if (length == 0 || length > 10) return false;
  uint64_t id = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const ZnChar unit = ZnStringGetCharAtIndex(text, i);
    if (unit < '0' || unit > '9') return false;
    id = id * 10 + uint64_t(unit - '0');
  }
  // Ten digits can exceed 32 bits, so the sum is kept in 64: 4294967295 passes, 4294967296 is
  // refused.
  if (id > UINT32_MAX) return false;
  *r_id = static_cast<uint32_t>(id);
  return true;
}

ZnImageBitmap* ZnImageTransferScreenSnapshot(ZnImageTransfer* transfer, const ZnRectangle* rectangle, uint32_t window,
                                             ZnStringRef display, const ZnPoint* size) {
  if (transfer == nullptr) return nullptr;
  ZnNameRef name = nullptr;
  // Null or empty text leaves the name null. A name that cannot be made drops its error and yields
  // no snapshot.
  if (display != nullptr && ZnStringGetLength(display) > 0 && !ZnNameCreate(display, &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnImageBitmap* bitmap = transfer->SnapshotScreen(rectangle, window, name, size);
  // The name created above is released only after the snapshot has used it.
  if (name != nullptr) ZnValueRelease(name);
  return bitmap;
}
