// Per-card data records: their data by owner kind, the conversion of a
// legacy plain string into paragraphs on first use, and their stack-file
// form.
#include "objects/per_card_data.h"

#include <cstring>
#include <new>

#include "engine/mac_roman.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/object.h"
#include "objects/paragraph.h"
#include "script/exec_context_ops.h"

namespace {

// Save takes its caller's tag and compares it with this to write one hilite byte; Load decides by
// the owner's type instead.
constexpr uint8_t kTagButtonRecord = 9;
constexpr uint8_t kTagParagraph = 12;
constexpr uint8_t kTagParagraphWithAttrs = 26;
// A legacy string is written with a one-byte length that counts its NUL.
constexpr uint32_t kLegacyStringLimit = 254;

}  // namespace

ZnPerCardData::ZnPerCardData(uint32_t card_id) : id_(card_id) {}

ZnPerCardData::ZnPerCardData(const ZnPerCardData& source) : ZnPerCardData(source, nullptr) {}

// The mark is masked off at first because SetLegacyString puts it back once the string is really
// copied. If that copy fails, the record stays without a string and without the mark.
ZnPerCardData::ZnPerCardData(const ZnPerCardData& source, ZnField* owner)
    : ZnListNode(), id_(source.id_ & ~kLegacyMark), value_(source.value_) {
  if (source.legacy_ != nullptr && !SetLegacyString(source.legacy_, source.legacy_length_)) ZnExecDropPendingError();
  if (source.paragraphs_ != nullptr) {
    paragraphs_ = ZnParagraphRingCopy(source.paragraphs_, owner);
    if (owner == nullptr && paragraphs_ != nullptr) {
      // A plain copy keeps each paragraph's owner.
      const ZnParagraph* from = source.paragraphs_;
      ZnParagraph* to = paragraphs_;
      // Both rings are walked in step, and the loop ends when the copied ring comes round to its
      // head.
      do {
        to->SetOwner(from->GetOwner());
        from = from->NextParagraph();
        to = to->NextParagraph();
      } while (to != paragraphs_);
    }
  }
}

ZnPerCardData::~ZnPerCardData() { ClearData(); }

// Empties the record but keeps its card id and value_. The mark goes with the string, since Load
// reads the mark as the sign that a string follows the id.
void ZnPerCardData::ClearData() {
  ZnParagraphRingDelete(paragraphs_);
  delete[] legacy_;
  legacy_ = nullptr;
  legacy_length_ = 0;
  id_ &= ~kLegacyMark;
}

// Takes ownership of the ring. Passing the ring already held is allowed and does not delete it; a
// legacy string is dropped in either case.
void ZnPerCardData::SetParagraphs(ZnParagraph* ring) {
  if (ring != paragraphs_) ZnParagraphRingDelete(paragraphs_);
  delete[] legacy_;
  legacy_ = nullptr;
  legacy_length_ = 0;
  id_ &= ~kLegacyMark;
  paragraphs_ = ring;
}

// Copies length bytes and adds a NUL. The old string is freed before the copy, so text must not
// point into it. On failure the record holds no string and the mark is off.
bool ZnPerCardData::SetLegacyString(const char* text, uint32_t length) {
  ZnParagraphRingDelete(paragraphs_);
  delete[] legacy_;
  legacy_ = new (std::nothrow) char[length + 1];
  if (legacy_ == nullptr) {
    legacy_length_ = 0;
    id_ &= ~kLegacyMark;
    return false;
  }
  std::memcpy(legacy_, text, length);
  legacy_[length] = '\0';
  legacy_length_ = length;
  id_ |= kLegacyMark;
  return true;
}

ZnParagraph* ZnPerCardData::GetParagraphs() {
  if (legacy_ != nullptr) {
    // One paragraph per piece between line feeds, empty pieces included.
    ZnParagraph* ring = nullptr;
    uint32_t start = 0;
    // The loop runs one step past the last character so that the final piece is closed too. For
    // "a\n\nb" (length 4) pieces end at i = 1, 2 and 4, giving "a", "" and "b"; a string of length
    // 0 gives one empty paragraph.
    for (uint32_t i = 0; i <= legacy_length_; ++i) {
      if (i < legacy_length_ && legacy_[i] != '\n') continue;
      auto* paragraph = new (std::nothrow) ZnParagraph;
      ZnStringRef piece = nullptr;
      if (paragraph == nullptr || !ZnStringCreateWithNativeChars(legacy_ + start, i - start, &piece) ||
          !paragraph->SetText(piece)) {
        ZnExecDropPendingError();
        ZnValueRelease(piece);
        delete paragraph;
        break;
      }
      ZnValueRelease(piece);
      paragraph->AppendTo(ring);
      start = i + 1;
    }
    delete[] legacy_;
    legacy_ = nullptr;
    legacy_length_ = 0;
    id_ &= ~kLegacyMark;
    paragraphs_ = ring;
  }
  // Reached by a record without data, and also when the first piece above could not be built. The
  // caller gets null only when this allocation fails.
  if (paragraphs_ == nullptr) {
    auto* paragraph = new (std::nothrow) ZnParagraph;
    if (paragraph == nullptr) return nullptr;
    paragraph->EnsureBlocks();
    paragraphs_ = paragraph;
  }
  return paragraphs_;
}

// The caller becomes the owner of the ring. A legacy string is not converted here, so a record
// that still holds one answers null unless GetParagraphs ran first.
ZnParagraph* ZnPerCardData::TakeParagraphs() {
  ZnParagraph* ring = paragraphs_;
  paragraphs_ = nullptr;
  return ring;
}

// The id word is read first because its mark chooses the form: a string when set, tagged
// paragraphs when clear. A button's record is one byte whatever the mark says.
int32_t ZnPerCardData::Load(ZnIOHandle* handle, ZnObject* owner, ZnField* field, uint32_t version) {
  int32_t status = ZnIOReadUInt32(&id_, handle);
  if (status != kZnIOStatusOk) return status;
  if (owner != nullptr && owner->GetType() == kZnObjectTypeButton) {
    uint8_t hilite = 0;
    status = ZnIOReadUInt8(&hilite, handle);
    if (status == kZnIOStatusOk) value_ = hilite != 0 ? 1 : 0;
    return status;
  }
  if ((id_ & kLegacyMark) != 0) {
    char* chars = nullptr;
    uint32_t length = 0;
    status = ZnIOReadCStringBlock(&chars, &length, handle, 1, true, true);
    if (status != kZnIOStatusOk) return status;
    const bool kept = SetLegacyString(chars != nullptr ? chars : "", length);
    // SetLegacyString made its own copy, so the read buffer is freed whether or not that worked.
    ZnMemoryDeallocate(chars);
    return kept ? kZnIOStatusOk : kZnIOStatusError;
  }
  ZnParagraph* ring = nullptr;
  for (;;) {
    uint8_t tag = 0;
    status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) break;
    if (tag != kTagParagraph && tag != kTagParagraphWithAttrs) {
      // Any other tag belongs to whatever follows this record, so it goes back for the caller to
      // read. This is the normal end of the list.
      status = ZnSHandlePutBack(tag, handle);
      break;
    }
    auto* paragraph = new (std::nothrow) ZnParagraph;
    if (paragraph == nullptr) {
      status = kZnIOStatusError;
      break;
    }
    paragraph->SetOwner(field);
    status = paragraph->Load(handle, version, tag == kTagParagraphWithAttrs);
    if (status != kZnIOStatusOk) {
      delete paragraph;
      break;
    }
    paragraph->AppendTo(ring);
  }
  // Done after a failure as well, so that the paragraphs already read have an owner and are freed
  // with the record.
  paragraphs_ = ring;
  return status;
}

int32_t ZnPerCardData::Save(ZnIOHandle* handle, uint8_t tag, uint32_t card_filter, ZnField* owner,
                            uint32_t version) {
  // A filter of 0 writes the record under its own id. Any other filter writes only the matching
  // record, with 0 as its id; a record passed over counts as success.
  if (card_filter != 0 && card_filter != id_) return kZnIOStatusOk;
  int32_t status = ZnIOWriteUInt8(tag, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(card_filter != 0 ? 0 : id_, handle);
  if (status != kZnIOStatusOk) return status;
  if (tag == kTagButtonRecord) return ZnIOWriteUInt8(value_ != 0 ? 1 : 0, handle);
  if (legacy_ != nullptr) {
    // A string of 300 characters is written as its first 254; the one in memory stays whole.
    const uint32_t length = legacy_length_ > kLegacyStringLimit ? kLegacyStringLimit : legacy_length_;
    return ZnIOWriteCString(legacy_, length, handle, 1, true);
  }
  ZnParagraph* paragraph = paragraphs_;
  if (paragraph == nullptr) return kZnIOStatusOk;
  do {
    if (owner != nullptr) paragraph->SetOwner(owner);
    status = paragraph->Save(handle, version);
    paragraph = paragraph->NextParagraph();
  } while (status == kZnIOStatusOk && paragraph != paragraphs_);
  return status;
}

bool ZnPerCardDataCopyRing(const ZnPerCardData* ring, ZnPerCardData*& list) {
  const ZnPerCardData* record = ring;
  if (record == nullptr) return true;
  do {
    auto* copy = new (std::nothrow) ZnPerCardData(*record);
    // The "&& false" makes the answer false whatever the throw returns.
    if (copy == nullptr) return ZnErrorThrowOutOfMemory() && false;
    copy->AppendTo(list);
    record = record->NextRecord();
  } while (record != ring);
  return true;
}

void ZnPerCardDataDeleteRing(ZnPerCardData*& list) {
  while (list != nullptr) {
    ZnPerCardData* record = list;
    // Unlinking comes before the delete so that list never names a freed record; the loop ends
    // when RemoveFrom leaves list null.
    record->RemoveFrom(list);
    delete record;
  }
}
