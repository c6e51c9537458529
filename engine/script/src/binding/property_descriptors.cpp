// Conversions between script values and the enumeration values, set masks
// and custom records that property getters deliver and setters take.
#include "script/property_descriptors.h"

#include <cstring>

#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

namespace {

// Consumes the value: its text, or false with the status the conversion
// left (0).
bool TakeString(ZnExecContext& context, ZnExecValue& x_value, ZnStringRef* r_text) {
  ZnExecValue text = ZnExecValueMakeNone();
  // The reference this conversion makes passes to the caller on success. ZnExecParseEnum,
  // ZnExecParseSet and ZnExecParseCustom therefore release the text on their way out, whether or
  // not it parsed.
  ZnExecValueCopyAsType(context, x_value, kZnExecTypeStringRef, text);
  if (context.IsFailedStatus() || text.type != kZnExecTypeStringRef) {
    ZnExecValueRelease(text);
    return false;
  }
  *r_text = text.stringref;
  return true;
}

// Takes over the caller's reference to text. What r_value held is overwritten without a release,
// so it must not own anything on entry. The type is written last, over a cleared payload.
void StoreString(ZnExecValue& r_value, ZnStringRef text) {
  r_value.bits = 0;
  r_value.stringref = text;
  r_value.type = kZnExecTypeStringRef;
}

bool StoreCString(ZnExecContext& context, const char* text, ZnExecValue& r_value) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithCString(text, &string)) {
    context.status = kZnExecStatusError;
    return false;
  }
  StoreString(r_value, string);
  return true;
}

}  // namespace

// The first entry with the value wins, so table order decides which tag is reported when two share
// one. A value with no entry leaves both r_value and the status as they were.
void ZnExecFormatEnum(ZnExecContext& context, const ZnExecEnumTypeInfo& type, uint32_t value, ZnExecValue& r_value) {
  for (uint32_t i = 0; i < type.count; ++i) {
    if (type.entries[i].value == value) {
      StoreCString(context, type.entries[i].tag, r_value);
      return;
    }
  }
}

// Tags match without regard to case. A text that matches none throws kZnExecErrorBadEnumTag and
// leaves r_value unwritten; a value that can't become a string returns false before that, without
// this error.
bool ZnExecParseEnum(ZnExecContext& context, const ZnExecEnumTypeInfo& type, ZnExecValue& x_value,
                     uint32_t* r_value) {
  ZnStringRef text = nullptr;
  if (!TakeString(context, x_value, &text)) return false;
  for (uint32_t i = 0; i < type.count; ++i) {
    const ZnExecEnumEntry& entry = type.entries[i];
    // An output-only entry can be delivered by ZnExecFormatEnum but is passed over here, so
    // setting a property to that tag ends in the bad tag error.
    if (!entry.output_only && ZnStringIsEqualToCString(text, entry.tag, kZnStringOptionCaseless)) {
      ZnValueReleaseInline(text);
      *r_value = entry.value;
      return true;
    }
  }
  ZnValueReleaseInline(text);
  ZnExecContextThrow(context, kZnExecErrorBadEnumTag, nullptr);
  return false;
}

// Lists the tags of the set bits in table order, separated by commas. With entries for bits 0, 1
// and 3, a mask of 10 (binary 1010) gives the tags of bits 1 and 3. Bits without an entry are
// dropped.
bool ZnExecFormatSet(ZnExecContext& context, const ZnExecSetTypeInfo& type, uint32_t mask, ZnExecValue& r_value) {
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable(',', &list)) {
    context.status = kZnExecStatusError;
    return false;
  }
  for (uint32_t i = 0; i < type.count; ++i) {
    // The remainder keeps the shift below 32, since a wider shift of a 32-bit value is undefined.
    // ZnExecParseSet reduces the bit the same way, so both directions agree.
    uint32_t bit = uint32_t{1} << (type.entries[i].bit % 32);
    if ((mask & bit) == 0) continue;
    const char* tag = type.entries[i].tag;
    if (!ZnListAppendNativeChars(list, tag, static_cast<uint32_t>(std::strlen(tag)))) {
      ZnValueReleaseInline(list);
      context.status = kZnExecStatusError;
      return false;
    }
  }
  ZnStringRef text = nullptr;
  if (!ZnListCopyAsStringAndRelease(list, &text)) {
    context.status = kZnExecStatusError;
    return false;
  }
  StoreString(r_value, text);
  return true;
}

// The reverse of ZnExecFormatSet, but matching case exactly, unlike ZnExecParseEnum. With tag a on
// bit 0 and b on bit 2, "b,a,b" gives 1 | 4 = 5: order and repeats don't matter. A piece that
// matches no tag adds nothing and raises no error.
bool ZnExecParseSet(ZnExecContext& context, const ZnExecSetTypeInfo& type, ZnExecValue& x_value, uint32_t* r_mask) {
  ZnStringRef text = nullptr;
  if (!TakeString(context, x_value, &text)) return false;
  ZnRange* pieces = nullptr;
  uint32_t count = 0;
  if (!ZnStringBreakIntoChunks(text, ',', kZnStringOptionExact, &pieces, &count)) {
    ZnValueReleaseInline(text);
    context.status = kZnExecStatusError;
    return false;
  }
  uint32_t mask = 0;
  bool failed = false;
  for (uint32_t p = 0; p < count && !failed; ++p) {
    ZnStringRef piece = nullptr;
    if (!ZnStringCopySubstring(text, pieces[p].start, pieces[p].count, &piece)) {
      // Leaves the loop instead of returning, so that pieces and text are freed in one place
      // below.
      failed = true;
      break;
    }
    for (uint32_t i = 0; i < type.count; ++i) {
      if (ZnStringIsEqualToCString(piece, type.entries[i].tag, kZnStringOptionExact)) {
        mask |= uint32_t{1} << (type.entries[i].bit % 32);
        break;
      }
    }
    ZnValueReleaseInline(piece);
  }
  ZnMemoryDeallocate(pieces);
  ZnValueReleaseInline(text);
  if (failed) {
    context.status = kZnExecStatusError;
    return false;
  }
  *r_mask = mask;
  return true;
}

// Consumes the record on success and failure alike, so the caller must not free it again.
bool ZnExecFormatCustom(ZnExecContext& context, const ZnExecCustomTypeInfo& type, void* x_record,
                        ZnExecValue& r_value) {
  ZnValueRef value = nullptr;
  bool formatted = type.format(context, x_record, &value);
  // The record goes before the result is used, so the value that format makes must not point into
  // it.
  ZnExecFreeCustom(context, type, x_record);
  if (!formatted) {
    if (context.status != kZnExecStatusError) context.status = kZnExecStatusError;
    return false;
  }
  ZnExecValueSetValue(r_value, value);
  return true;
}

bool ZnExecParseCustom(ZnExecContext& context, const ZnExecCustomTypeInfo& type, ZnExecValue& x_value,
                       void* r_record) {
  ZnStringRef text = nullptr;
  if (!TakeString(context, x_value, &text)) return false;
  bool parsed = type.parse(context, text, r_record);
  // The text is let go right after parsing; a parse callback that keeps it in the record needs its
  // own reference.
  ZnValueReleaseInline(text);
  if (!parsed) {
    context.status = kZnExecStatusError;
    return false;
  }
  return true;
}

void ZnExecFreeCustom(ZnExecContext& context, const ZnExecCustomTypeInfo& type, void* x_record) {
  if (type.free != nullptr) type.free(context, x_record);
}
