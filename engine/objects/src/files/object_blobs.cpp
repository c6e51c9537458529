// Objects as clipboard blobs (objects/object_blobs.h). The reader checks
// every block length against the bytes that remain before it reads the
// block, and discards every object read when any block fails.
#include "objects/object_blobs.h"

#include <cstring>
#include <new>

#include "cards/pointed_controls.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/io_status.h"
#include "objects/logical_font_table.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects/styled_text.h"
#include "script/exec_context_ops.h"

namespace {

// Packs objects into a run of blocks and rebuilds them from it. A block is an eight-byte header
// with the version, a big-endian body length and a body of one or more records;
// ZnObjectWriteRecord and ZnObjectFromStream are the two sides of a record and have to change
// together. ZnObjectsWriter appends a block per Write and gives up its buffer once, through
// TakeData. Both directions work through the shared logical font table, which is cleared after
// each block, and reading also sets Znforeigncharset, which ZnObjectsFromData resets at the end.
constexpr uint32_t kHeaderLength = 8;
constexpr uint32_t kBlockPrefix = 12;
constexpr uint32_t kLegacyLimit = 7000;
constexpr uint32_t kOldestVersion = 2700;
constexpr uint32_t kNewestVersion = 8100;

// "QUOR" and four digits: the version, or 0 when the header is not one.
uint32_t HeaderVersion(const uint8_t* header) {
  // Reads eight bytes, so the caller checks the length first. "QUOR8100" gives 8100; "QUOR0500"
  // gives 500, which is below the oldest version and becomes 0.
  if (std::memcmp(header, "QUOR", 4) != 0) return 0;
  uint32_t version = 0;
  for (uint32_t i = 4; i < kHeaderLength; ++i) {
    if (header[i] < '0' || header[i] > '9') return 0;
    version = version * 10 + (header[i] - '0');
  }
  return version >= kOldestVersion && version <= kNewestVersion ? version : 0;
}

uint32_t BigEndian32(const uint8_t* bytes) {
  // Widened before shifting, as a byte of 128 or more moved up by 24 would not fit a signed int.
  // 00 00 01 2C gives 300.
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// The card whose per-card data a pasted control takes: the target's
// current card (the target stack's, or the card itself).
uint32_t TargetCardId(ZnObject* target) {
  ZnStack* stack = ZnStack::From(target);
  ZnObject* card = stack != nullptr ? stack->GetCurrentCard() : ZnCard::From(target);
  return card != nullptr ? card->GetId() : 0;
}

// Fields and buttons copied without their card keep their data under card
// 0; it moves to the card the control will live on.
void MoveCardData(ZnObject* object, ZnObject* target) {
  ZnControl* control = ZnControl::From(object);
  if (control == nullptr || object->GetType() == kZnObjectTypeCard) return;
  const uint32_t card_id = TargetCardId(target);
  if (card_id == 0) return;
  ZnPerCardData* data = control->TakeCardData(0, false);
  if (data != nullptr) control->PutCardData(data, card_id);
}

}  // namespace

void ZnObjectsDeleteUnpasted(ZnObject* object) {
  // The controls a card read brings along belong to no stack yet.
  if (ZnCard* card = ZnCard::From(object)) {
    // Collected first so that no control is deleted while the walk over the card's pointers is
    // still running.
    std::vector<ZnControl*> controls;
    ZnEachPointedControl(card->GetPointers(), [&](ZnControl* control) { controls.push_back(control); });
    for (ZnControl* control : controls) delete control;
  }
  delete object;
}

namespace {

ZnObject* ReadObject(ZnIOHandle* handle, uint32_t version, uint8_t tag, ZnObject* target) {
  if (tag == kZnStackFileTagStack) {
    ZnStack* stack = nullptr;
    if (!ZnModeCreateStack(&stack)) {
      ZnExecDropPendingError();
      return nullptr;
    }
    if (stack->LoadFromTag(handle, version, tag) != kZnIOStatusOk) {
      delete stack;
      return nullptr;
    }
    return stack;
  }
  ZnObject* object = nullptr;
  if (tag == kZnStackFileTagCard) {
    const ZnStackChildClass* card_class = ZnStackFindChildClassByTag(tag);
    object = card_class != nullptr ? card_class->create() : nullptr;
  } else if (tag == kZnStackFileTagStyledText) {
    // Styled text on the clipboards.
    object = new (std::nothrow) ZnStyledText;
  } else {
    object = ZnStackCreateControl(tag);
  }
  if (object == nullptr) return nullptr;
  object->SetParent(target);
  int32_t status = object->Load(handle, version);
  // A card's controls follow it in the same record and are read only once the card itself has
  // loaded.
  if (status == kZnIOStatusOk && tag == kZnStackFileTagCard)
    status = ZnCard::From(object)->LoadControls(handle, version);
  if (status != kZnIOStatusOk) {
    // A card may fail after some of its controls were read, so a plain delete would not be enough.
    ZnObjectsDeleteUnpasted(object);
    return nullptr;
  }
  return object;
}

}  // namespace

ZnObjectsWriter::ZnObjectsWriter(bool legacy) : legacy_(legacy) {
  // A constructor cannot return a failure, so the null handle stands for it and the first Write
  // turns it into failed_.
  if (!ZnSHandleCreateForMemory(&handle_)) handle_ = nullptr;
}

ZnObjectsWriter::~ZnObjectsWriter() {
  if (handle_ != nullptr) ZnSHandleClose(handle_);
}

// The leading 0 is what the reader stores as Znforeigncharset, and the closing 0 is its check that
// the object ended where it should. The font table is built from this object before it is saved,
// and goes ahead of the object because the reader loads it first.
int32_t ZnObjectWriteRecord(uint32_t part, ZnIOHandle* handle, ZnObject* object, uint32_t version) {
  int32_t status = ZnIOWriteUInt8(0, handle);
  if (status == kZnIOStatusOk && !ZnLogicalFontTableBuild(object, part)) status = kZnIOStatusError;
  if (status == kZnIOStatusOk) status = ZnLogicalFontTableSave(handle, version);
  if (status == kZnIOStatusOk) status = object->Save(handle, true, false, version);
  if (status == kZnIOStatusOk && object->GetType() == kZnObjectTypeCard)
    status = ZnCard::From(object)->SaveControls(handle, true, version);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(0, handle);
  return status;
}

void ZnObjectsWriter::Write(ZnObject* object, uint32_t part) {
  if (handle_ == nullptr || failed_) {
    failed_ = true;
    return;
  }
  Znsaveoffset = ZnPoint{0, 0};
  // Even a legacy writer uses the single newest record when the object needs a version above 7000.
  const bool three = legacy_ && object->GetSaveVersionNeeded() <= kLegacyLimit;
  const uint8_t placeholder[4] = {0, 0, 0, 0};
  int32_t status = ZnSHandleWrite(three ? "QUOR2700" : "QUOR8100", 1, kHeaderLength, handle_);
  const int64_t length_at = ZnSHandleTell(handle_);
  if (status == kZnIOStatusOk) status = ZnSHandleWrite(placeholder, 1, 4, handle_);
  if (three) {
    // The reader expects this order, the oldest first to match the header.
    for (uint32_t version : {2700u, 5500u, 7000u})
      if (status == kZnIOStatusOk) status = ZnObjectWriteRecord(part, handle_, object, version);
  } else if (status == kZnIOStatusOk) {
    status = ZnObjectWriteRecord(part, handle_, object, kNewestVersion);
  }
  const int64_t end = ZnSHandleTell(handle_);
  // Tested before the subtraction below, which would otherwise turn a failed tell into a huge
  // length.
  if (status == kZnIOStatusOk && (length_at < 0 || end < length_at + 4)) status = kZnIOStatusError;
  if (status == kZnIOStatusOk) {
    // In a first block the length field is at 8. If the records end at 312, the body is 312 - 8 -
    // 4 = 300, written as 00 00 01 2C.
    const auto body = static_cast<uint32_t>(end - length_at - 4);
    const uint8_t length[4] = {static_cast<uint8_t>(body >> 24), static_cast<uint8_t>(body >> 16),
                               static_cast<uint8_t>(body >> 8), static_cast<uint8_t>(body)};
    // This returns to the end of the buffer, so the next Write appends its block there.
    status = ZnSHandleWriteAt(length, 4, static_cast<uint32_t>(length_at), handle_);
  }
  ZnLogicalFontTableClear();
  if (status != kZnIOStatusOk) failed_ = true;
}

bool ZnObjectsWriter::TakeData(ZnDataRef* r_data) {
  void* bytes = nullptr;
  uint32_t length = 0;
  ZnIOHandle* handle = handle_;
  // Cleared at once because the call below closes the handle even when it fails. A later Write or
  // TakeData then fails.
  handle_ = nullptr;
  if (handle == nullptr || ZnSHandleTakeBufferAndClose(handle, &bytes, &length) != kZnIOStatusOk) return false;
  bool made = ZnDataCreateWithBytes(static_cast<const uint8_t*>(bytes), length, r_data);
  ZnMemoryDeallocate(bytes);
  return made;
}

bool ZnObjectsToData(ZnObject* object, uint32_t part, ZnDataRef* r_data) {
  ZnObjectsWriter writer(false);
  writer.Write(object, part);
  return !writer.HasFailed() && writer.TakeData(r_data);
}

// Returns null unless the whole record reads, down to its closing 0. The font table and
// Znforeigncharset stay as the record set them, so the caller has to clear both.
ZnObject* ZnObjectFromStream(ZnIOHandle* handle, uint32_t version, ZnObject* target) {
  uint8_t foreign = 0;
  uint8_t tag = 0;
  if (ZnIOReadUInt8(&foreign, handle) != kZnIOStatusOk) return nullptr;
  Znforeigncharset = foreign != 0;
  if (ZnLogicalFontTableLoad(handle, version) != kZnIOStatusOk) return nullptr;
  if (ZnIOReadUInt8(&tag, handle) != kZnIOStatusOk) return nullptr;
  ZnObject* object = ReadObject(handle, version, tag, target);
  if (object == nullptr) return nullptr;
  uint8_t end = 1;
  if (ZnIOReadUInt8(&end, handle) != kZnIOStatusOk || end != 0) {
    ZnObjectsDeleteUnpasted(object);
    return nullptr;
  }
  MoveCardData(object, target);
  return object;
}

// All or nothing: one bad block empties the result. Empty input gives an empty result too, so the
// two look alike to the caller.
std::vector<ZnObject*> ZnObjectsFromData(const uint8_t* bytes, uint32_t length, ZnObject* target) {
  std::vector<ZnObject*> objects;
  bool failed = false;
  uint32_t at = 0;
  while (!failed && at < length) {
    const uint32_t left = length - at;
    if (left < kBlockPrefix) {
      failed = true;
      break;
    }
    const uint32_t version = HeaderVersion(bytes + at);
    const uint32_t body = BigEndian32(bytes + at + kHeaderLength);
    // Compared by subtraction, which the test above keeps from wrapping, where adding to body
    // could overflow. With 100 bytes left, a body of 88 fits and 89 fails.
    if (version == 0 || body > left - kBlockPrefix) {
      failed = true;
      break;
    }
    ZnIOHandle* handle = nullptr;
    if (!ZnSHandleCreateForData(bytes + at + kBlockPrefix, body, &handle)) {
      ZnExecDropPendingError();
      failed = true;
      break;
    }
    ZnObject* object = ZnObjectFromStream(handle, version, target);
    // A legacy block carries newer records of the same object after the
    // first: the newest that reads is kept.
    if (object != nullptr && version == kOldestVersion) {
      for (uint32_t newer : {5500u, 7000u}) {
        ZnObject* again = ZnObjectFromStream(handle, newer, target);
        // A newer record that fails does not fail the block: the last good object stays. The loop
        // stops, as the handle no longer stands at the start of a record.
        if (again == nullptr) break;
        ZnObjectsDeleteUnpasted(object);
        object = again;
      }
    }
    ZnLogicalFontTableClear();
    ZnSHandleClose(handle);
    if (object == nullptr) {
      failed = true;
      break;
    }
    objects.push_back(object);
    // Moves by the stated length, whatever part of the body was read.
    at += kBlockPrefix + body;
  }
  Znforeigncharset = false;
  if (failed) {
    for (ZnObject* object : objects) ZnObjectsDeleteUnpasted(object);
    objects.clear();
  }
  return objects;
}
