// The card record in stack files and clipboard data: tag 4, the common
// object record (its extension block opening with an empty card record),
// the custom property sets, then tag 7 and the control id of each pointer
// in layer order. And the records of the controls a card's pointers name,
// which travel with a card on the clipboard.
#include "cards/pointed_controls.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_record.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

int32_t ZnCard::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // Older files know only opaque cards; the card keeps its own flags.
  if (version < kZnStackFileVersion2700) record.flags |= kZnObjectFlagOpaque;
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagCard, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  ZnRingEach(pointers_, [&](ZnObjectPtr* pointer) {
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(kZnStackFileTagObjectPointer, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(pointer->GetId(), handle);
    return status == kZnIOStatusOk;
  });
  return status;
}

int32_t ZnCard::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) {
  return SaveExtensionsWithPrefix(stream, record, version);
}

int32_t ZnCard::Load(ZnIOHandle* handle, uint32_t version) {
  int32_t status = ZnObject::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  if (version < kZnStackFileVersion2700) {
    SetFlagBits(true, kZnObjectFlagOpaque);
    SetInkRaw(3);
  }
  ZnRectangle rect = GetRect();
  rect.y = 0;
  SetRect(rect);
  status = LoadPropertySets(handle, version);
  while (status == kZnIOStatusOk) {
    uint8_t tag;
    status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) break;
    if (tag != kZnStackFileTagObjectPointer) return ZnSHandlePutBack(tag, handle);
    uint32_t id;
    status = ZnIOReadUInt32(&id, handle);
    if (status == kZnIOStatusOk && AppendPointer(id) == nullptr) {
      ZnExecDropPendingError();
      status = kZnIOStatusError;
    }
  }
  return status;
}

int32_t ZnCard::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                               uint32_t length) {
  return LoadExtensionBlock(stream, record, version, length);
}

int32_t ZnCard::SaveControls(ZnIOHandle* handle, bool without_id, uint32_t version) {
  int32_t status = kZnIOStatusOk;
  ZnEachPointedControl(pointers_, [&](ZnControl* control) {
    status = control->Save(handle, without_id, false, version);
    return status == kZnIOStatusOk;
  });
  return status;
}

int32_t ZnCard::LoadControls(ZnIOHandle* handle, uint32_t version) {
  ZnObjectPtr* pointer = pointers_;
  if (pointer == nullptr) return kZnIOStatusOk;
  do {
    uint8_t tag;
    int32_t status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    ZnControl* control = ZnStackCreateControl(tag);
    if (control == nullptr) return kZnIOStatusError;
    control->SetParent(this);
    status = control->Load(handle, version);
    if (status != kZnIOStatusOk) {
      delete control;
      return status;
    }
    pointer->SetObject(control);
    pointer = pointer->NextPointer();
  } while (pointer != pointers_);
  return kZnIOStatusOk;
}
