// The type descriptors that property records carry for the enumerated,
// set-valued and custom property kinds, and the conversions between script
// values and what getters deliver and setters take: an enumeration value
// (u32) and its tag, a set (a 32-bit mask) and its comma list of tags, a
// custom value record and its text. The descriptors themselves are constant
// data of the runtime modules (runtime_binding.h finds them by name).
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "script/exec_value.h"

// An enumeration entry; an output-only entry is shown by a get but never
// accepted by a set.
struct ZnExecEnumEntry {
  const char* tag;
  uint32_t value;
  bool output_only;
};

// An enumeration, named in dotted form ("Interface.LookAndFeel").
struct ZnExecEnumTypeInfo {
  const char* name;
  uint32_t count;
  const ZnExecEnumEntry* entries;
};

// A set member: its tag and its bit (the mask is 1 shifted left by the bit
// modulo 32).
struct ZnExecSetEntry {
  const char* tag;
  uint32_t bit;
};

struct ZnExecSetTypeInfo {
  const char* name;
  uint32_t count;
  const ZnExecSetEntry* entries;
};

// A custom value type ("Engine.NumberFormat"): a value record of `size`
// bytes that getters fill and setters receive.
struct ZnExecCustomTypeInfo {
  const char* name;
  uint32_t size;
  // Text to record. False when the text is refused: the function has then
  // raised its own error (or left the status 0 with nothing raised).
  bool (*parse)(ZnExecContext& context, ZnStringRef text, void* r_record);
  // Record to its script form (a new reference). False with status 0.
  bool (*format)(ZnExecContext& context, const void* record, ZnValueRef* r_value);
  // Releases what the record holds (nothing for plain records).
  void (*free)(ZnExecContext& context, void* record);
};

// The largest custom record any module declares; callers keep a buffer of
// this size on the stack.
constexpr uint32_t kZnExecCustomRecordMaximum = 64;

// Error of an enumerated property set to a tag it does not accept.
constexpr uint16_t kZnExecErrorBadEnumTag = 855;

// The tag of the first entry with that value, as a string (type 3). When no
// entry has it r_value is left untouched.
void ZnExecFormatEnum(ZnExecContext& context, const ZnExecEnumTypeInfo& type, uint32_t value, ZnExecValue& r_value);
// The value converted to a string and compared without regard to case with
// the tags of the entries that are not output-only, in order: the first
// match gives its value. No match raises 855 (status 0); a value that
// cannot be made a string leaves the status the conversion gave. The value
// is consumed.
bool ZnExecParseEnum(ZnExecContext& context, const ZnExecEnumTypeInfo& type, ZnExecValue& x_value,
                     uint32_t* r_value);

// The tags whose bits are set, in table order, joined by commas (type 3; a
// mask with no member bit gives the empty string). False with status 0 when
// the text cannot be made.
bool ZnExecFormatSet(ZnExecContext& context, const ZnExecSetTypeInfo& type, uint32_t mask, ZnExecValue& r_value);
// The value converted to a string and split at commas; each piece that
// equals a tag exactly (case-sensitive, spaces kept) sets that tag's bit.
// Pieces that match nothing are ignored; the mask is always delivered
// unless the value has no text form (status 0). The value is consumed.
bool ZnExecParseSet(ZnExecContext& context, const ZnExecSetTypeInfo& type, ZnExecValue& x_value, uint32_t* r_mask);

// A custom record that a getter filled, formatted into r_value; the record
// is freed in every case. False (status 0 or the format's error) when it
// cannot be formatted.
bool ZnExecFormatCustom(ZnExecContext& context, const ZnExecCustomTypeInfo& type, void* x_record,
                        ZnExecValue& r_value);
// The value converted to a string and parsed into the record (of the type's
// size). The value is consumed. On success the caller hands the record to
// the setter and frees it with ZnExecFreeCustom afterwards; on failure
// there is nothing to free.
bool ZnExecParseCustom(ZnExecContext& context, const ZnExecCustomTypeInfo& type, ZnExecValue& x_value,
                       void* r_record);
void ZnExecFreeCustom(ZnExecContext& context, const ZnExecCustomTypeInfo& type, void* x_record);
