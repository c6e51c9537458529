// The magnifier: the enlarged view of the image in magnify mode, whose
// mouse goes to that image's paint tools, and its record (tag 16).
#include "objects/magnifier.h"

#include <new>

#include "objects/byte_layer.h"
#include "objects/image.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// Set by Open and emptied by Close; a second magnifier that opens takes the place of the first
// here.
ZnObjectRef g_open_magnifier;

}  // namespace

// The type is checked before the cast, since the reference hands back a plain object base; null
// means that no magnifier is open.
ZnMagnifier* ZnMagnifier::GetOpen() {
  ZnObjectBase* object = g_open_magnifier.Get();
  return object != nullptr && object->GetType() == kZnObjectTypeMagnifier ? static_cast<ZnMagnifier*>(object)
                                                                          : nullptr;
}

bool ZnMagnifier::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnControl(this); }

// Null when memory runs out. Without attach the copy is returned unplaced, and placement and
// invisible go unused.
ZnControl* ZnMagnifier::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnMagnifier(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

void ZnMagnifier::Open() {
  ZnControl::Open();
  g_open_magnifier.Set(this);
  // Zero makes the first mouse move after opening set the pointer.
  tracking_ = 0;
}

void ZnMagnifier::Close() {
  ZnControl::Close();
  // The image leaves magnify mode; the window holding this magnifier is
  // the one closing, so it is not closed again.
  if (ZnImage* image = ZnImageGetMagnified()) image->CloseMagnifier(false);
  // Emptied last, so GetOpen can still find this magnifier while the image leaves magnify mode.
  g_open_magnifier.Set(nullptr);
}

bool ZnMagnifier::FocusNext(uint32_t) { return false; }

bool ZnMagnifier::FocusPrevious(uint32_t) { return false; }

// ---- The mouse -------------------------------------------------------------------------------

bool ZnMagnifier::MouseMove(int32_t x, int32_t y) {
  ZnImage* image = ZnImageGetMagnified();
  // Leaves tracking_ alone, so the pointer is still set on the first move once an image is
  // magnified.
  if (image == nullptr) return false;
  // Runs once per visit: later moves skip it until MouseRelease or Open sets tracking_ back to
  // zero.
  if (tracking_ == 0) {
    // Over the magnifier the pointer shows the tool of the image's stack.
    ZnStack* own = ZnStack::From(GetStackObject());
    ZnStack* images = ZnStack::From(image->GetStackObject());
    if (own != nullptr && images != nullptr) own->SetCursor(images->GetCursor(), false);
    tracking_ = 1;
  }
  // The image's handler takes positions relative to the magnifier's corner: with the corner at
  // 100,50 a pointer at 130,90 is passed as 30,40.
  return ZnImageMagnifierMouseMove(x - GetRect().x, y - GetRect().y);
}

void ZnMagnifier::MouseRelease() { tracking_ = 0; }

// The test comes first in this and the other button methods, so the image's handlers run only
// while an image is magnified; otherwise the event is reported as not handled.
bool ZnMagnifier::MouseDown(uint32_t button) {
  return ZnImageGetMagnified() != nullptr && ZnImageMagnifierMouseDown(button);
}

bool ZnMagnifier::MouseUp(uint32_t button, uint32_t) {
  return ZnImageGetMagnified() != nullptr && ZnImageMagnifierMouseUp(button);
}

bool ZnMagnifier::MouseDoubleDown(uint32_t button) {
  return ZnImageGetMagnified() != nullptr && ZnImageMagnifierMouseDoubleDown(button);
}

bool ZnMagnifier::MouseDoubleUp(uint32_t button) {
  return ZnImageGetMagnified() != nullptr && ZnImageMagnifierMouseDoubleUp(button);
}

// ---- Drawing -------------------------------------------------------------------------------

void ZnMagnifier::Draw(ZnDrawingContext& context, const ZnRectangle&, bool, bool) {
  // With no magnified image nothing is painted, not even a background.
  if (ZnImageGetMagnified() == nullptr) return;
  ZnImageDrawMagnified(context, GetRect());
}

// ---- The record ---------------------------------------------------------------------------

int32_t ZnMagnifier::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  // The record is filled before the tag is written, so a failure here leaves the stream without a
  // stray tag.
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagMagnifier, handle);
  // Skipped when the tag failed to write, and the status of the first failure is returned.
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  return status;
}

int32_t ZnMagnifier::Load(ZnIOHandle* handle, uint32_t version) { return ZnControl::Load(handle, version); }
