// The scrollbar's record in stack files: tag 15, the common record (whose
// flags carry the style bits), the four values scaled to 0..65535 over the
// range, the range texts with the number format, and the property sets.
#include <cmath>

#include "engine/number_parse.h"
#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/scrollbar.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// Load insets the rectangle of records at or below this version.
constexpr uint32_t kOldVersion = 2000;

// A scaled value as the record stores it: truncated toward zero, held to
// what an unsigned 16-bit field can count.
uint16_t Scaled(double value) {
  const double truncated = std::trunc(value);
  // Written as a negated comparison so that NaN also gives 0; testing for values at or below zero
  // would let NaN reach the cast.
  if (!(truncated > 0)) return 0;
  // The limit is applied before the cast, because converting an out-of-range double to an integer
  // is undefined. 12.9 is stored as 12 and 70000 as 65535.
  return truncated >= 65535 ? 65535 : static_cast<uint16_t>(truncated);
}

// A null or unreadable text counts as 0, so Load always gets a number for each end.
double TextValue(ZnStringRef text) {
  double value = 0;
  if (text == nullptr || !ZnUtilStringToReal(text, &value)) return 0;
  return value;
}

}  // namespace

int32_t ZnScrollbar::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  // The record is filled before anything is written, so a failure here leaves the stream without a
  // stray tag.
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagScrollbar, handle);
  // From here each write runs only while the status is still good, and the first failure is what
  // the caller gets. Load reads the parts in this same order, so neither side can be reordered
  // alone.
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  const uint32_t flags = GetFlags();
  if (status == kZnIOStatusOk && (flags & kZnScrollbarFlagValuesSaved) != 0) {
    const double range = end_value_ - start_value_;
    // An empty range gives 0 instead of a division by zero. The factor keeps its sign for the
    // position: in 0 to 100 a thumb at 25 gives 16383.75, stored as 16383, and in 100 to 0 a thumb
    // at 75 gives the same number, since both factors are negative.
    const double f = range == 0 ? 0 : 65535.0 / range;
    // Sizes and steps count along the range whichever way it runs: a
    // descending range stores their magnitudes.
    const double g = std::fabs(f);
    for (double value : {(thumb_ - start_value_) * f, thumb_size_ * g, line_increment_ * g, page_increment_ * g})
      if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(Scaled(value), handle);
  }
  if (status == kZnIOStatusOk && (flags & kZnScrollbarFlagValuesSaved) != 0 &&
      (flags & kZnScrollbarFlagRangeSaved) != 0) {
    const bool unicode = version >= kZnStackFileVersionUnicode;
    // A missing text is still written, as an empty string, because Load expects both strings
    // whenever the two flags are set.
    status = ZnIOWriteString(start_text_ != nullptr ? start_text_ : kZnEmptyString, handle, unicode, 2);
    if (status == kZnIOStatusOk)
      status = ZnIOWriteString(end_text_ != nullptr ? end_text_ : kZnEmptyString, handle, unicode, 2);
    for (uint16_t value : {format_width_, format_trailing_, format_forced_})
      if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(value, handle);
  }
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnScrollbar::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                                    uint32_t version) {
  // The scrollbar adds no extension data of its own, here or in LoadExtensions; both hand over to
  // ZnObject.
  return ZnObject::SaveExtensions(stream, record, without_id, version);
}

int32_t ZnScrollbar::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                    uint32_t length) {
  return ZnObject::LoadExtensions(stream, record, version, length);
}

int32_t ZnScrollbar::Load(ZnIOHandle* handle, uint32_t version) {
  // The common record has to be loaded first: its flags decide which of the following fields are
  // present.
  int32_t status = ZnControl::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  const uint32_t flags = GetFlags();
  // The four numbers are held raw because the range they are scaled to comes after them in the
  // stream.
  uint16_t stored[4] = {0, 0, 0, 0};
  if ((flags & kZnScrollbarFlagValuesSaved) != 0) {
    for (uint16_t& value : stored)
      if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&value, handle);
    if (status != kZnIOStatusOk) return status;
  }
  if ((flags & kZnScrollbarFlagValuesSaved) != 0 && (flags & kZnScrollbarFlagRangeSaved) != 0) {
    const bool unicode = version >= kZnStackFileVersionUnicode;
    // The holders own the strings until both texts and the format have been read, so an early
    // return frees them and leaves the object's current texts alone.
    ZnOwnedValue start;
    ZnOwnedValue end;
    status = ZnIOReadString(start.out(), handle, unicode, 2);
    if (status == kZnIOStatusOk) status = ZnIOReadString(end.out(), handle, unicode, 2);
    for (uint16_t* value : {&format_width_, &format_trailing_, &format_forced_})
      if (status == kZnIOStatusOk) status = ZnIOReadUInt16(value, handle);
    if (status != kZnIOStatusOk) return status;
    ZnValueRelease(start_text_);
    ZnValueRelease(end_text_);
    start_text_ = static_cast<ZnStringRef>(start.take());
    end_text_ = static_cast<ZnStringRef>(end.take());
    // The numeric ends are not stored separately; they are derived again from the texts.
    start_value_ = TextValue(start_text_);
    end_value_ = TextValue(end_text_);
  }
  if ((flags & kZnScrollbarFlagValuesSaved) != 0) {
    // Undoes the scaling in Save with the range now in force: over 0 to 100 a stored 16383 comes
    // back as about 24.999, the fraction having been cut on saving. Over 100 to 0 the factor is
    // negative and the same number gives about 75.
    const double x = (end_value_ - start_value_) / 65535.0;
    thumb_ = start_value_ + x * stored[0];
    thumb_size_ = std::fabs(x) * stored[1];
    line_increment_ = std::fabs(x) * stored[2];
    page_increment_ = std::fabs(x) * stored[3];
  }
  if (version <= kOldVersion) {
    ZnRectangle rect = GetRect();
    int32_t inset = (flags & kZnObjectFlagTraversalOn) != 0 ? kZnControlFocusBorderWidth : 0;
    // The 4 is added to any focus border inset, and only for a horizontal scale that shows its
    // value.
    if (!IsVertical() && IsScale() && (flags & kZnScrollbarFlagShowValue) != 0) inset += 4;
    if (inset > 0) SetRect(ZnRectangleInset(rect, inset));
  }
  status = LoadPropertySets(handle, version);
  if (status != kZnIOStatusOk) return status;
  // Done last, once the rectangle, flags and range have their loaded values.
  ComputeSliderThickness();
  return kZnIOStatusOk;
}
