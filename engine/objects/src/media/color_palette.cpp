// The records of the colour palette (tag 17) and the magnifier (tag 16).
#include "objects/color_palette.h"

#include <new>

#include "objects/byte_layer.h"
#include "objects/image.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

bool ZnColorPalette::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnControl(this); }

int32_t ZnColorPalette::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagColorPalette, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnColorPalette::Load(ZnIOHandle* handle, uint32_t version) {
  const int32_t status = ZnControl::Load(handle, version);
  return status != kZnIOStatusOk ? status : LoadPropertySets(handle, version);
}

ZnControl* ZnColorPalette::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnColorPalette(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

bool ZnMagnifier::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnControl(this); }

void ZnMagnifier::Draw(ZnDrawingContext& context, const ZnRectangle&, bool, bool) {
  ZnImageDrawMagnified(context, GetRect());
}

bool ZnMagnifier::MouseMove(int32_t x, int32_t y) {
  const bool inside = ZnRectangleContainsPoint(GetRect(), static_cast<int16_t>(x), static_cast<int16_t>(y));
  if (inside || (GetState() & kZnObjectStateMousePressed) != 0)
    ZnImageMagnifierMouseMove(x - GetRect().x, y - GetRect().y);
  return inside || (GetState() & kZnObjectStateMousePressed) != 0;
}

bool ZnMagnifier::MouseDown(uint32_t button) {
  SetStateBits(true, kZnObjectStateMousePressed);
  return ZnImageMagnifierMouseDown(button);
}

bool ZnMagnifier::MouseUp(uint32_t button, uint32_t) {
  SetStateBits(false, kZnObjectStateMousePressed);
  return ZnImageMagnifierMouseUp(button);
}

int32_t ZnMagnifier::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagMagnifier, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  return status;
}

int32_t ZnMagnifier::Load(ZnIOHandle* handle, uint32_t version) { return ZnControl::Load(handle, version); }

ZnControl* ZnMagnifier::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnMagnifier(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}
