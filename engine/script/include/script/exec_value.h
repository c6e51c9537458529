// The typed exec value: what every evaluation fills. An 8-byte payload that
// holds either a foundation value reference or a plain machine value, and
// the exec type that says which.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/geometry.h"
#include "foundation/api.h"
#include "foundation/value_header.h"

class ZnExecContext;

enum ZnExecType : uint32_t {
  kZnExecTypeNone = 0,
  kZnExecTypeValueRef = 1,
  kZnExecTypeBooleanRef = 2,
  kZnExecTypeStringRef = 3,
  kZnExecTypeNameRef = 4,
  kZnExecTypeDataRef = 5,
  kZnExecTypeArrayRef = 6,
  kZnExecTypeNumberRef = 7,
  kZnExecTypeUInt = 8,
  kZnExecTypeInt = 9,
  kZnExecTypeBool = 10,
  kZnExecTypeDouble = 11,
  kZnExecTypeFloat = 12,
  kZnExecTypeChar = 13,
  kZnExecTypePoint = 14,
  kZnExecTypeColor = 15,
  kZnExecTypeRectangle = 16,
};

struct ZnExecValue {
  union {
    ZnValueRef valueref;
    ZnBooleanRef booleanref;
    ZnStringRef stringref;
    ZnNameRef nameref;
    ZnDataRef dataref;
    ZnArrayRef arrayref;
    ZnNumberRef numberref;
    uint32_t uint_value;
    int32_t int_value;
    uint8_t bool_value;
    double double_value;
    float float_value;
    ZnNativeChar char_value;
    ZnPoint point;
    ZnColor color;
    ZnRectangle rectangle;
    uint64_t bits;
  };
  uint32_t type;

  ZnExecValue() = default;
  // Copied as its two fields: a record is mostly written field by field
  // just before it is copied, and a copy of its 16 bytes at once would wait
  // for those writes to reach memory instead of taking them from the
  // processor's store buffer.
  ZnExecValue(const ZnExecValue& other) : bits(other.bits), type(other.type) {}
  ZnExecValue& operator=(const ZnExecValue& other) {
    bits = other.bits;
    type = other.type;
    return *this;
  }
};

static_assert(sizeof(ZnColor) <= 8 && sizeof(ZnRectangle) <= 8, "exec payload is 8 bytes");

// Types 1 to 7 hold one reference owned by the record.
constexpr bool ZnExecValueTypeIsValueRef(uint32_t type) { return type >= 1 && type <= 7; }
constexpr bool ZnExecValueTypeIsNumber(uint32_t type) {
  return type == kZnExecTypeUInt || type == kZnExecTypeInt || type == kZnExecTypeDouble ||
         type == kZnExecTypeFloat;
}

// An empty record (type 0, payload cleared).
inline ZnExecValue ZnExecValueMakeNone() {
  ZnExecValue value;
  value.bits = 0;
  value.type = kZnExecTypeNone;
  return value;
}

// Releases the reference of a reference type and clears the record. Plain
// records are cleared inline: loops release them all the time.
void ZnExecValueReleaseReference(ZnExecValue& x_value);
inline void ZnExecValueRelease(ZnExecValue& x_value) {
  if (ZnExecValueTypeIsValueRef(x_value.type)) {
    ZnExecValueReleaseReference(x_value);
    return;
  }
  x_value = ZnExecValueMakeNone();
}
// The same with the reference count taken down in place: for the records
// that every call releases (its parameters and their copies).
inline void ZnExecValueReleaseInline(ZnExecValue& x_value) {
  if (ZnExecValueTypeIsValueRef(x_value.type)) ZnValueReleaseInline(x_value.valueref);
  x_value = ZnExecValueMakeNone();
}
// Takes over the caller's reference; the type follows the value's type code
// (null 0, boolean 2, number 7, name 4, string 3, data 5, array 6, else 1).
// A null pointer stores type 0.
void ZnExecValueSetValue(ZnExecValue& r_value, ZnValueRef value);

// The record as a foundation value (a new reference for the caller). The
// source record is consumed: its reference passes to the result and the
// record is cleared. False with status 0 when a value cannot be made.
bool ZnExecValueToValueRef(ZnExecContext& context, ZnExecValue& x_value, ZnValueRef* r_value);

// Copies the record: a reference type (or type 0 with a payload) with the
// foundation's value copy, any other type bytewise. False (error pending)
// when the copy cannot be made; r_to is then type 0. Plain records are
// copied inline.
bool ZnExecValueCopyReference(const ZnExecValue& from, ZnExecValue& r_to);
// True for a value that the foundation's value copy gives back as itself,
// retained (null, booleans, numbers, names, immutable strings): a reference
// the caller owns then stands for the copy, with no copy made and the
// reference dropped.
bool ZnValueIsItsOwnCopy(ZnValueRef value);
// The same for a record: one holding such a value.
inline bool ZnExecValueIsItsOwnCopy(const ZnExecValue& value) {
  return ZnExecValueTypeIsValueRef(value.type) && value.valueref != nullptr && ZnValueIsItsOwnCopy(value.valueref);
}
inline bool ZnExecValueCopy(const ZnExecValue& from, ZnExecValue& r_to) {
  if (ZnExecValueTypeIsValueRef(from.type) || (from.type == kZnExecTypeNone && from.valueref != nullptr))
    return ZnExecValueCopyReference(from, r_to);
  r_to = from;
  return true;
}

// The value converted to the wanted type with the conversion that belongs
// to it (type 1 keeps the value as it is). The value's reference is
// consumed. On failure the status is 0, r_to is type 0 and no error is
// added.
bool ZnExecValueFromValueRef(ZnExecContext& context, ZnValueRef value, uint32_t to_type, ZnExecValue& r_to);
// Numeric type to numeric type (8, 9, 11, 12); any other pair sets status 0.
bool ZnExecValueConvertNumber(ZnExecContext& context, const ZnExecValue& from, uint32_t to_type,
                              ZnExecValue& r_to);
// A string to a numeric type: its cached number, else the text read as a
// real (cached while convert-octals is off), then taken to the type as
// ZnExecValueConvertNumber takes a double. Status 0 on failure.
bool ZnExecValueParseNumber(ZnExecContext& context, ZnStringRef string, uint32_t to_type, ZnExecValue& r_to);

// Converts x_from into the wanted type in r_to. The source is consumed in
// every case (a reference it held is moved or released) and left cleared.
// On failure the context's status is 0, r_to is type 0 and no error is
// added.
void ZnExecValueCopyAsType(ZnExecContext& context, ZnExecValue& x_from, uint32_t to_type, ZnExecValue& r_to);

// Conversions of plain foundation values with the context's settings (number
// format, convert-octals). They add no error and leave the status alone;
// references delivered belong to the caller.
bool ZnExecConvertToString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string);
bool ZnExecConvertToNumber(ZnExecContext& context, ZnValueRef value, ZnNumberRef* r_number);
bool ZnExecConvertToReal(ZnExecContext& context, ZnValueRef value, double* r_real);
bool ZnExecConvertToInteger(ZnExecContext& context, ZnValueRef value, int32_t* r_integer);
bool ZnExecConvertToUnsignedInteger(ZnExecContext& context, ZnValueRef value, uint32_t* r_integer);
bool ZnExecConvertToBoolean(ZnExecContext& context, ZnValueRef value, ZnBooleanRef* r_boolean);
bool ZnExecConvertToBool(ZnExecContext& context, ZnValueRef value, bool* r_bool);
bool ZnExecConvertToArray(ZnExecContext& context, ZnValueRef value, bool strict, ZnArrayRef* r_array);
bool ZnExecConvertToData(ZnExecContext& context, ZnValueRef value, ZnDataRef* r_data);
bool ZnExecConvertToName(ZnExecContext& context, ZnValueRef value, ZnNameRef* r_name);
bool ZnExecConvertToChar(ZnExecContext& context, ZnValueRef value, ZnNativeChar* r_char);
bool ZnExecConvertToColor(ZnExecContext& context, ZnValueRef value, ZnColor* r_color);
bool ZnExecConvertToPoint(ZnExecContext& context, ZnValueRef value, ZnPoint* r_point);
bool ZnExecConvertToRectangle(ZnExecContext& context, ZnValueRef value, ZnRectangle* r_rectangle);

// The operand of add, subtract, multiply and divide, in place: nothing
// becomes the double 0; a value that converts to a real becomes type 11,
// else an array or empty value becomes type 6; types 6 and 11 stay; 8, 9
// and 12 become doubles; anything else fails (the record is then left as it
// was). A replaced reference is released. Adds no error.
bool ZnExecConvertToRealOrArray(ZnExecContext& context, ZnExecValue& x_value);
