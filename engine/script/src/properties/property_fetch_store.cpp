// Fetching and storing property values by kind: each kind calls the getter
// or setter in its own shape and converts between what they deliver and
// take and the script's typed values.
#include <cstring>

#include "engine/geometry.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"
#include "script/property_values.h"
#include "script/runtime_binding.h"

namespace {

// ---- Reaching the getter and the setter ------------------------------------

// Calls the row's getter or setter with the arguments given, in the shape
// their types make. A global row names runtime operations, called as
// (context, [index name,] arguments...); an object row holds the object
// model's operations, called as (context, target, arguments...). An
// operation that is not there raises the clear error that names the
// property.
class Access {
 public:
  // For a global row target_ stays null, and that is what makes Get and Set look operations up by
  // name. A null index is replaced by the empty name, so an indexed operation receives a name in
  // either case.
  Access(ZnExecContext& context, const ZnPropertyInfo& row, ZnNameRef index)
      : context(context),
        kind(row.kind),
        name_(row.name),
        type_name_(row.type_name),
        getter_name_(row.getter),
        setter_name_(row.setter),
        indexed_(row.indexed != 0),
        index_(index != nullptr ? index : kZnEmptyName) {}
  // The row and the target are kept as pointers, not copied, so they must outlive this object. The
  // entry points at the end of the file build it on the stack for a single fetch or store.
  Access(ZnExecContext& context, const ZnObjectPropertyInfo& row, const ZnPropertyTarget& target)
      : context(context),
        kind(row.kind),
        name_(row.name),
        type_name_(row.type_name),
        type_(row.type),
        getter_(&row.getter),
        setter_(&row.setter),
        target_(&target) {}

  // True when the operation ran and left a status that is not failed.
  template <typename... Arguments>
  bool Get(Arguments... arguments) {
    // The shape of the call is deduced from the static types of the arguments. A caller that
    // passes int32_t* where the getter takes uint32_t* would still compile but call through the
    // wrong type, so the types must match the kind exactly.
    return target_ != nullptr ? CallObject(getter_, arguments...) : Call(getter_name_, arguments...);
  }
  template <typename... Arguments>
  bool Set(Arguments... arguments) {
    return target_ != nullptr ? CallObject(setter_, arguments...) : Call(setter_name_, arguments...);
  }

  // The row's type descriptor, or null after raising the clear error.
  template <typename Descriptor>
  const Descriptor* Type(const Descriptor* (*find)(const char*)) {
    // An object row may carry its descriptor directly. It is stored as an untyped pointer, so the
    // row's kind has to agree with the Descriptor asked for. Otherwise the descriptor is looked up
    // by name.
    if (type_ != nullptr) return static_cast<const Descriptor*>(type_);
    const Descriptor* type = type_name_ != nullptr ? find(type_name_) : nullptr;
    if (type == nullptr) ZnExecContextThrowNotAvailable(context, name_, type_name_);
    return type;
  }

  ZnExecContext& context;
  const uint32_t kind;

 private:
  template <typename... Arguments>
  bool Call(const char* method, Arguments... arguments) {
    // An indexed row puts the index name between the context and the other arguments. The two
    // cases need separate function types, because the cast must describe the exact parameter list.
    if (indexed_) {
      using Operation = void (*)(ZnExecContext&, ZnNameRef, Arguments...);
      // A row without a method name and a name with no bound code end in the same error.
      Operation operation = method != nullptr ? ZnRuntimeMethodCode<Operation>(method) : nullptr;
      if (operation == nullptr) return NotAvailable(method);
      operation(context, index_, arguments...);
    } else {
      using Operation = void (*)(ZnExecContext&, Arguments...);
      Operation operation = method != nullptr ? ZnRuntimeMethodCode<Operation>(method) : nullptr;
      if (operation == nullptr) return NotAvailable(method);
      operation(context, arguments...);
    }
    // The operations return nothing themselves. Success is read from the context afterwards, so
    // the status must not already be failed when a fetch or store begins.
    return !context.IsFailedStatus();
  }

  template <typename... Arguments>
  bool CallObject(const ZnMethod* method, Arguments... arguments) {
    using Operation = void (*)(ZnExecContext&, const ZnPropertyTarget&, Arguments...);
    // Object rows hold the method record itself, so no lookup by name is needed. The target is
    // passed by const reference, right after the context.
    Operation operation = method->CodeAs<Operation>();
    if (operation == nullptr) return NotAvailable(method->info.name);
    operation(context, *target_, arguments...);
    return !context.IsFailedStatus();
  }

  // Returning false lets the call sites report and leave in one statement. The caller then treats
  // a missing operation like one that ran and failed.
  bool NotAvailable(const char* method) {
    ZnExecContextThrowNotAvailable(context, name_, method);
    return false;
  }

  const char* name_;
  const char* type_name_;
  const void* type_ = nullptr;
  const char* getter_name_ = nullptr;
  const char* setter_name_ = nullptr;
  bool indexed_ = false;
  ZnNameRef index_ = nullptr;
  const ZnMethod* getter_ = nullptr;
  const ZnMethod* setter_ = nullptr;
  const ZnPropertyTarget* target_ = nullptr;
};

// Memory ran out while a result was made.
void Fail(ZnExecContext& context) { context.status = kZnExecStatusError; }

// ---- Typed results ---------------------------------------------------------------

void TakeReference(ZnExecValue& r_value, ZnValueRef value, uint32_t type) {
  // No retain happens here: the caller gives its reference to the result. The payload fields share
  // storage, so bits is cleared first to leave no stale bytes beside a narrower field.
  r_value.bits = 0;
  r_value.valueref = value;
  r_value.type = type;
}

void PutBool(ZnExecValue& r_value, bool flag) {
  r_value.bits = 0;
  // The flag is stored as exactly 1 or 0.
  r_value.bool_value = flag ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}
void PutInt(ZnExecValue& r_value, int32_t number) {
  r_value.bits = 0;
  r_value.int_value = number;
  r_value.type = kZnExecTypeInt;
}
void PutUInt(ZnExecValue& r_value, uint32_t number) {
  r_value.bits = 0;
  r_value.uint_value = number;
  r_value.type = kZnExecTypeUInt;
}
void PutReal(ZnExecValue& r_value, double number) {
  r_value.bits = 0;
  r_value.double_value = number;
  r_value.type = kZnExecTypeDouble;
}
void PutChar(ZnExecValue& r_value, ZnNativeChar character) {
  r_value.bits = 0;
  r_value.char_value = character;
  r_value.type = kZnExecTypeChar;
}
void PutColor(ZnExecValue& r_value, const ZnColor& color) {
  r_value.bits = 0;
  r_value.color = color;
  r_value.type = kZnExecTypeColor;
}
void PutRectangle(ZnExecValue& r_value, const ZnRectangle& rectangle) {
  r_value.bits = 0;
  r_value.rectangle = rectangle;
  r_value.type = kZnExecTypeRectangle;
}
void PutPoint(ZnExecValue& r_value, const ZnPoint& point) {
  r_value.bits = 0;
  r_value.point = point;
  r_value.type = kZnExecTypePoint;
}

// A string result (none gives the empty string); the reference passes over.
void PutString(ZnExecValue& r_value, ZnStringRef string) {
  // The shared empty string is retained because whoever releases the result will release it as an
  // ordinary reference.
  TakeReference(r_value, string != nullptr ? string : ZnValueRetainInline(kZnEmptyString), kZnExecTypeStringRef);
}

bool PutCString(ZnExecContext& context, ZnExecValue& r_value, const char* text) {
  ZnStringRef string = nullptr;
  // When the string cannot be made, r_value is left untouched and the failure shows in the
  // context's status.
  if (!ZnStringCreateWithCString(text, &string)) {
    Fail(context);
    return false;
  }
  PutString(r_value, string);
  return true;
}

// The values are passed on as variable arguments, so the format must contain exactly two %d. The
// overload below needs four.
bool PutFormat(ZnExecContext& context, ZnExecValue& r_value, const char* format, int a, int b) {
  ZnStringRef string = nullptr;
  if (!ZnStringFormat(&string, format, a, b)) {
    Fail(context);
    return false;
  }
  PutString(r_value, string);
  return true;
}

bool PutFormat(ZnExecContext& context, ZnExecValue& r_value, const char* format, int a, int b, int c, int d) {
  ZnStringRef string = nullptr;
  if (!ZnStringFormat(&string, format, a, b, c, d)) {
    Fail(context);
    return false;
  }
  PutString(r_value, string);
  return true;
}

// "mixed": the range differs.
void PutMixed(ZnExecContext& context, ZnExecValue& r_value) { PutCString(context, r_value, "mixed"); }

// ---- Fetch ------------------------------------------------------------------------

template <typename T>
void Release(T&) {}
void Release(ZnValueRef& value) {
  if (value != nullptr) ZnValueReleaseInline(value);
  value = nullptr;
}

// A plain getter (with the mixed byte first for the mixed kinds); deliver
// turns the value into the result.
template <typename T, typename Deliver>
void FetchPlain(Access& access, bool mixed_kind, ZnExecValue& r_value, Deliver deliver) {
  // The value starts zeroed, so a getter that fails before writing leaves something defined
  // behind. For the mixed kinds the flag is the first output, ahead of the value.
  T value{};
  bool mixed = false;
  bool called = mixed_kind ? access.Get(&mixed, &value) : access.Get(&value);
  if (!called) {
    Release(value);
    return;
  }
  // A set flag overrides the value: if the objects in a range differ, the script gets the word
  // "mixed" whatever the getter wrote beside it.
  if (mixed) {
    Release(value);
    PutMixed(access.context, r_value);
    return;
  }
  // The value goes to deliver as it is. For references this passes ownership on, which is why the
  // deliver functions take the reference over without retaining it.
  deliver(value);
}

// An optional getter: the pointer comes back at the buffer, or none for no
// value (the empty string).
template <typename T, typename Deliver>
void FetchOptional(Access& access, bool mixed_kind, ZnExecValue& r_value, Deliver deliver) {
  // The getter receives the address of a pointer that already points at buffer. To give 5 it
  // writes 5 through the pointer. To give no value it sets the pointer to null, and the script
  // then reads the empty string.
  T buffer{};
  T* pointer = &buffer;
  bool mixed = false;
  bool called = mixed_kind ? access.Get(&mixed, &pointer) : access.Get(&pointer);
  if (!called) return;
  // The flag is tested before the pointer, so a range that differs reads as "mixed" even when the
  // getter also reported no value.
  if (mixed) {
    PutMixed(access.context, r_value);
  } else if (pointer == nullptr) {
    PutString(r_value, nullptr);
  } else {
    deliver(*pointer);
  }
}

template <typename T>
void FreeItems(T* items, uint32_t) {
  // Plain items hold no references, so freeing the array is enough. The overload for strings below
  // is chosen for arrays whose elements must be released first.
  ZnMemoryDeallocate(items);
}
void FreeItems(ZnStringRef* items, uint32_t count) {
  // Null elements are skipped, so an array that was only partly filled can be freed with its full
  // count.
  for (uint32_t i = 0; i < count; ++i)
    if (items[i] != nullptr) ZnValueReleaseInline(items[i]);
  ZnMemoryDeallocate(items);
}

// A list getter; the items are joined into the result text.
template <typename T, typename Join>
void FetchList(Access& access, bool mixed_kind, char delimiter, ZnExecValue& r_value, Join join) {
  // The getter allocates the array and this function frees it. Both outputs start empty, so the
  // cleanup can tell whether anything was handed out.
  uint32_t count = 0;
  T* items = nullptr;
  bool mixed = false;
  bool called = mixed_kind ? access.Get(&mixed, &count, &items) : access.Get(&count, &items);
  if (!called) {
    // A getter can fail after it has allocated, so the array is checked on this path too.
    if (items != nullptr) FreeItems(items, count);
    return;
  }
  if (mixed) {
    PutMixed(access.context, r_value);
  } else {
    ZnStringRef text = nullptr;
    // The join builds a new text and leaves the items alone, so they are freed below whether or
    // not it succeeded.
    if (join(items, count, delimiter, &text)) {
      PutString(r_value, text);
    } else {
      Fail(access.context);
    }
  }
  if (items != nullptr) FreeItems(items, count);
}

// A proper list whose elements are joined as a list text.
void FetchProperList(Access& access, char delimiter, ZnExecValue& r_value) {
  ZnProperListRef list = nullptr;
  if (!access.Get(&list)) {
    Release(list);
    return;
  }
  ZnListRef text_list = nullptr;
  // From here ok carries the state through the steps: once creating or appending fails, the loop
  // stops and the join is skipped. A null source list counts as length 0 and gives an empty text.
  bool ok = ZnListCreateMutable(delimiter, &text_list);
  uint32_t length = list != nullptr ? ZnProperListGetLength(list) : 0;
  for (uint32_t i = 0; ok && i < length; ++i) ok = ZnListAppend(text_list, ZnProperListFetchElementAtIndex(list, i));
  Release(list);
  ZnStringRef text = nullptr;
  // The joining call also disposes of the text list, so nothing here releases it after this point.
  if (ok && ZnListCopyAsStringAndRelease(text_list, &text)) {
    PutString(r_value, text);
    return;
  }
  // With ok still true the join was tried and has dealt with the list. Only a list that did not
  // get that far is released here, since a second release would be one too many.
  if (!ok && text_list != nullptr) ZnValueReleaseInline(text_list);
  Fail(access.context);
}

void FetchCustom(Access& access, bool mixed_kind, ZnExecValue& r_value) {
  const ZnExecCustomTypeInfo* type = access.Type<ZnExecCustomTypeInfo>(ZnRuntimeCustomTypeFind);
  if (type == nullptr) return;
  // The record below has a fixed size on the stack, and the getter writes type->size bytes into it
  // without knowing the limit. A larger type is refused before the call.
  if (type->size > kZnExecCustomRecordMaximum) {
    Fail(access.context);
    return;
  }
  // The getter sees untyped memory, so the buffer is aligned for 8-byte members. It is zeroed so
  // that fields the getter leaves alone have a defined value.
  alignas(8) unsigned char record[kZnExecCustomRecordMaximum] = {};
  bool mixed = false;
  bool called = mixed_kind ? access.Get(&mixed, static_cast<void*>(record)) : access.Get(static_cast<void*>(record));
  if (!called) return;
  if (mixed) {
    // The record may own references even when the answer is "mixed", so it is freed through its
    // type before the word is delivered.
    ZnExecFreeCustom(access.context, *type, record);
    PutMixed(access.context, r_value);
    return;
  }
  // On this path the record is handed to the formatter and is not freed again here.
  ZnExecFormatCustom(access.context, *type, record, r_value);
}

void FetchEnum(Access& access, bool mixed_kind, bool optional, ZnExecValue& r_value) {
  const ZnExecEnumTypeInfo* type = access.Type<ZnExecEnumTypeInfo>(ZnRuntimeEnumTypeFind);
  if (type == nullptr) return;
  // One formatter serves both shapes: the optional getter delivers through a pointer, the plain
  // one directly, and both end as a uint32_t.
  auto format = [&](uint32_t value) { ZnExecFormatEnum(access.context, *type, value, r_value); };
  if (optional) {
    FetchOptional<uint32_t>(access, mixed_kind, r_value, format);
  } else {
    FetchPlain<uint32_t>(access, mixed_kind, r_value, format);
  }
}

void FetchSet(Access& access, ZnExecValue& r_value) {
  // A set travels as one 32-bit mask, and the descriptor turns its bits into text. Sets have no
  // mixed or optional form, hence the fixed false below.
  const ZnExecSetTypeInfo* type = access.Type<ZnExecSetTypeInfo>(ZnRuntimeSetTypeFind);
  if (type == nullptr) return;
  FetchPlain<uint32_t>(access, false, r_value,
                       [&](uint32_t mask) { ZnExecFormatSet(access.context, *type, mask, r_value); });
}

// ---- Store conversions -----------------------------------------------------------

// The value (consumed) converted to the exec type; false with status 0 (no
// error added) when it does not convert.
bool Convert(ZnExecContext& context, ZnExecValue& x_value, uint32_t type, ZnExecValue& r_converted) {
  // The result starts as none, so it can be released or ignored if the conversion fails before
  // filling it.
  r_converted = ZnExecValueMakeNone();
  if (type == kZnExecTypeStringRef && x_value.type == kZnExecTypeDouble) {
    // A number set as text (a name from a loop counter): formatted under
    // the context's number format, as the general conversion does.
    const double real = x_value.double_value;
    // A number holds no reference, so overwriting the value is enough to consume it. The number
    // itself was copied out just before.
    x_value = ZnExecValueMakeNone();
    if (!ZnExecContextFormatReal(context, real, &r_converted.stringref)) {
      r_converted = ZnExecValueMakeNone();
      context.status = kZnExecStatusError;
      return false;
    }
    r_converted.type = kZnExecTypeStringRef;
    return true;
  }
  ZnExecValueCopyAsType(context, x_value, type, r_converted);
  // A good status is not enough: the result must also carry the type asked for, because the
  // setters read the payload field of that type. Anything else is released and counted as a
  // failure.
  if (context.IsFailedStatus() || r_converted.type != type) {
    ZnExecValueRelease(r_converted);
    if (!context.IsFailedStatus()) context.status = kZnExecStatusError;
    return false;
  }
  return true;
}

bool ConvertToText(ZnExecContext& context, ZnExecValue& x_value, ZnStringRef* r_text) {
  // The reference made by the conversion passes to the caller, who must release the text. On false
  // there is nothing to release.
  ZnExecValue text;
  if (!Convert(context, x_value, kZnExecTypeStringRef, text)) return false;
  *r_text = text.stringref;
  return true;
}

// A number within [low, high]; a value that is not a number or lies outside
// raises 453.
bool ConvertRanged(ZnExecContext& context, ZnExecValue& x_value, uint32_t type, int64_t low, int64_t high,
                   ZnExecValue& r_converted) {
  // A failed conversion is reported as a range error too, so the script sees one error whether it
  // gave a word or a number that is too large.
  if (!Convert(context, x_value, type, r_converted)) {
    ZnExecContextThrow(context, kZnExecErrorPropertyRange, nullptr);
    return false;
  }
  // Both number types are widened to 64 bits, so signed and unsigned values can be compared with
  // the same limits. For a 16-bit unsigned kind 65535 passes and 70000 raises the error.
  const int64_t number =
      type == kZnExecTypeInt ? int64_t{r_converted.int_value} : int64_t{r_converted.uint_value};
  if (number < low || number > high) {
    ZnExecContextThrow(context, kZnExecErrorPropertyRange, nullptr);
    return false;
  }
  return true;
}

// The range a ranged kind stores, by kind; false for kinds without one.
bool RangeOf(uint32_t kind, uint32_t* r_type, int64_t* r_low, int64_t* r_high) {
  // Narrow kinds still travel as 32-bit numbers, so the setter could not tell that a value does
  // not fit. The limits are therefore checked before the call. The 32-bit kinds have no entry and
  // take the plain conversion.
  switch (kind) {
    case kZnPropertyKindInt16:
    case kZnPropertyKindMixedInt16:
    case kZnPropertyKindOptionalInt16:
    case kZnPropertyKindMixedOptionalInt16:
      *r_type = kZnExecTypeInt;
      *r_low = -32768;
      *r_high = 32767;
      return true;
    case kZnPropertyKindUInt16:
    case kZnPropertyKindMixedUInt16:
    case kZnPropertyKindOptionalUInt16:
    case kZnPropertyKindMixedOptionalUInt16:
      *r_type = kZnExecTypeUInt;
      *r_low = 0;
      *r_high = 65535;
      return true;
    // Eight-bit values occur only in optional form here, so 255 is stored and 300 is refused.
    case kZnPropertyKindOptionalUInt8:
    case kZnPropertyKindMixedOptionalUInt8:
      *r_type = kZnExecTypeUInt;
      *r_low = 0;
      *r_high = 255;
      return true;
    default:
      return false;
  }
}

// Converts a plain value by exec type and calls the setter with the
// payload as T.
template <typename T>
void StorePlain(Access& access, ZnExecValue& x_value, uint32_t type, T ZnExecValue::*field) {
  // The range's type and the field given by the caller must agree. For a 16-bit signed kind
  // RangeOf says int and Store passes int_value. A mismatch would read the wrong member of the
  // payload.
  ZnExecValue converted;
  uint32_t ranged_type = 0;
  int64_t low = 0, high = 0;
  bool ok = RangeOf(access.kind, &ranged_type, &low, &high)
                ? ConvertRanged(access.context, x_value, ranged_type, low, high, converted)
                : Convert(access.context, x_value, type, converted);
  if (!ok) return;
  // The result of the call is not needed: a failing setter has left its mark in the context, and
  // the converted value is released either way.
  access.Set(converted.*field);
  ZnExecValueRelease(converted);
}

void StoreBool(Access& access, ZnExecValue& x_value) {
  ZnExecValue converted;
  if (!Convert(access.context, x_value, kZnExecTypeBool, converted)) return;
  // The comparison turns the payload into a real bool, which is the parameter type the setter is
  // called with.
  access.Set(converted.bool_value != 0);
}

// The optional kinds: an empty value of type 1 is stored as none, anything
// else converted.
template <typename T>
void StoreOptional(Access& access, ZnExecValue& x_value, uint32_t type, T ZnExecValue::*field) {
  // Only an empty value of the general reference type means none. An empty text that arrives as a
  // typed string goes through the conversion like any other value.
  if (x_value.type == kZnExecTypeValueRef && ZnValueIsEmpty(x_value.valueref)) {
    ZnExecValueRelease(x_value);
    // The cast gives the null its pointer type. A bare nullptr would deduce a different parameter
    // type and so a different function shape.
    access.Set(static_cast<const T*>(nullptr));
    return;
  }
  ZnExecValue converted;
  uint32_t ranged_type = 0;
  int64_t low = 0, high = 0;
  bool ok = RangeOf(access.kind, &ranged_type, &low, &high)
                ? ConvertRanged(access.context, x_value, ranged_type, low, high, converted)
                : Convert(access.context, x_value, type, converted);
  if (!ok) return;
  // The setter gets the address of this local copy, which is valid only during the call. A setter
  // that wants to keep the value must copy it.
  T value = converted.*field;
  access.Set(static_cast<const T*>(&value));
}

void StoreOptionalBool(Access& access, ZnExecValue& x_value) {
  if (x_value.type == kZnExecTypeValueRef && ZnValueIsEmpty(x_value.valueref)) {
    ZnExecValueRelease(x_value);
    access.Set(static_cast<const bool*>(nullptr));
    return;
  }
  ZnExecValue converted;
  if (!Convert(access.context, x_value, kZnExecTypeBool, converted)) return;
  // The setter takes a pointer to bool, so the payload is first turned into a local of that type
  // and not pointed at directly.
  bool flag = converted.bool_value != 0;
  access.Set(static_cast<const bool*>(&flag));
}

// A reference-valued kind: the reference goes to the setter and is
// released afterwards.
void StoreReference(Access& access, ZnExecValue& x_value, uint32_t type) {
  ZnExecValue converted;
  if (!Convert(access.context, x_value, type, converted)) return;
  // The reference is lent for the length of the call. It is released right after, so a setter that
  // keeps the value needs its own reference.
  access.Set(converted.valueref);
  ZnExecValueRelease(converted);
}

void StoreEnum(Access& access, ZnExecValue& x_value, bool optional) {
  const ZnExecEnumTypeInfo* type = access.Type<ZnExecEnumTypeInfo>(ZnRuntimeEnumTypeFind);
  // The missing descriptor has already been reported. The value still has to be released, because
  // storing consumes it on failure as well.
  if (type == nullptr) {
    ZnExecValueRelease(x_value);
    return;
  }
  // This test comes before parsing, because an empty value names no member of the enumeration and
  // would otherwise be treated as a bad one.
  if (optional && x_value.type == kZnExecTypeValueRef && ZnValueIsEmpty(x_value.valueref)) {
    ZnExecValueRelease(x_value);
    access.Set(static_cast<const uint32_t*>(nullptr));
    return;
  }
  uint32_t value = 0;
  // The parser takes the value along with the descriptor, so it is not released again here. If it
  // fails, the setter is not called and the property keeps its value.
  if (!ZnExecParseEnum(access.context, *type, x_value, &value)) return;
  if (optional) {
    // Optional setters take a pointer and plain ones the number itself, so the same value needs
    // two different calls.
    access.Set(static_cast<const uint32_t*>(&value));
  } else {
    access.Set(value);
  }
}

void StoreSet(Access& access, ZnExecValue& x_value) {
  const ZnExecSetTypeInfo* type = access.Type<ZnExecSetTypeInfo>(ZnRuntimeSetTypeFind);
  if (type == nullptr) {
    ZnExecValueRelease(x_value);
    return;
  }
  uint32_t mask = 0;
  // The text is turned into a complete mask before the setter runs, so a failure in the middle of
  // the text stores nothing.
  if (!ZnExecParseSet(access.context, *type, x_value, &mask)) return;
  access.Set(mask);
}

void StoreCustom(Access& access, ZnExecValue& x_value) {
  const ZnExecCustomTypeInfo* type = access.Type<ZnExecCustomTypeInfo>(ZnRuntimeCustomTypeFind);
  // A missing descriptor has raised its own error in Type, so the status is set here only for a
  // record that is too large for the buffer.
  if (type == nullptr || type->size > kZnExecCustomRecordMaximum) {
    ZnExecValueRelease(x_value);
    if (type != nullptr) Fail(access.context);
    return;
  }
  alignas(8) unsigned char record[kZnExecCustomRecordMaximum] = {};
  // A failed parse returns without freeing the record. Once the parse has succeeded, the record
  // belongs to this function.
  if (!ZnExecParseCustom(access.context, *type, x_value, record)) return;
  access.Set(static_cast<const void*>(record));
  // The setter only saw the record through a const pointer. Whatever the parser put into it is
  // freed here, also after a failed setter.
  ZnExecFreeCustom(access.context, *type, record);
}

// Kinds 15, 17, 18 and 20: integers read from the text (else the kind's
// error).
void StoreIntegers(Access& access, ZnExecValue& x_value) {
  const uint32_t kind = access.kind;
  // The error depends on how many numbers were expected: two for the pair, four for the other
  // kinds.
  const uint16_t error = kind == kZnPropertyKindInt16Pair ? kZnExecErrorPropertyPair : kZnExecErrorPropertyQuad;
  ZnStringRef text = nullptr;
  if (!ConvertToText(access.context, x_value, &text)) return;
  bool ok = false;
  ZnPropertyQuad quad = {};
  // All kinds collect their numbers in one quad, and the pair uses its first two places. Below,
  // each kind is repacked into the type its setter takes.
  if (kind == kZnPropertyKindInt16Pair) {
    int16_t x = 0, y = 0;
    ok = ZnUtilStringToPoint(text, &x, &y);
    quad.values[0] = x;
    quad.values[1] = y;
  } else if (kind == kZnPropertyKindInt16Quad) {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    ok = ZnUtilStringToRectangle(text, &left, &top, &right, &bottom);
    quad = {{left, top, right, bottom}};
  } else {
    // This branch serves both the 32-bit quad and the 32-bit rectangle. They read the same four
    // numbers and part ways only at the setter.
    ok = ZnUtilStringToRectangle32(text, &quad.values[0], &quad.values[1], &quad.values[2], &quad.values[3]);
  }
  // The numbers have been copied out, so the text is released before the error check and both
  // outcomes are covered.
  ZnValueReleaseInline(text);
  if (!ok) {
    ZnExecContextThrow(access.context, error, nullptr);
    return;
  }
  if (kind == kZnPropertyKindInt16Pair) {
    ZnPropertyPair pair = {{quad.values[0], quad.values[1]}};
    access.Set(static_cast<const ZnPropertyPair*>(&pair));
  } else if (kind == kZnPropertyKindRectangle32) {
    ZnRectangle32 rectangle;
    // The script gives corners, while the rectangle holds a size. For 10,20,110,70 this passes 10,
    // 20, 110 - 10 = 100 and 70 - 20 = 50. Fetch adds the size back, so the script reads the same
    // four numbers again.
    ZnRectangle32Set(&rectangle, quad.values[0], quad.values[1], quad.values[2] - quad.values[0],
                     quad.values[3] - quad.values[1]);
    access.Set(rectangle);
  } else {
    access.Set(static_cast<const ZnPropertyQuad*>(&quad));
  }
}

// A list kind: the text split into items of T (else the error), handed to
// the setter as (count, items) and freed.
template <typename T>
void StoreList(Access& access, ZnExecValue& x_value, char delimiter, uint16_t error,
               bool (*parse)(ZnStringRef, char, uint32_t*, T**)) {
  ZnStringRef text = nullptr;
  if (!ConvertToText(access.context, x_value, &text)) return;
  uint32_t count = 0;
  T* items = nullptr;
  // The parser allocates the items, and an empty result may have no array at all. That is why the
  // pointer is tested before it is freed below.
  bool ok = parse(text, delimiter, &count, &items);
  ZnValueReleaseInline(text);
  if (!ok) {
    // The parser may have left an error of its own. It is dropped so that the script sees just the
    // error chosen for this kind.
    ZnExecDropPendingError();
    ZnExecContextThrow(access.context, error, nullptr);
    return;
  }
  // The items are lent to the setter as a const array and freed right after, so a setter that
  // keeps them must copy or retain them.
  access.Set(count, static_cast<const T*>(items));
  if (items != nullptr) FreeItems(items, count);
}

// Kind 66: lines of points as the geometry reader takes them.
void StorePointList(Access& access, ZnExecValue& x_value) {
  ZnStringRef text = nullptr;
  if (!ConvertToText(access.context, x_value, &text)) return;
  ZnPoint* points = nullptr;
  uint32_t count = 0;
  bool read = ZnUtilStringToPointList(text, &points, &count);
  // Emptiness is read before the text is released. It is needed below, where an empty text stores
  // an empty list and does not count as unreadable.
  bool empty = ZnStringGetLength(text) == 0;
  ZnValueReleaseInline(text);
  // A false answer with points handed out only reports separators.
  if (!read && points == nullptr && !empty) {
    ZnExecDropPendingError();
    ZnExecContextThrow(access.context, kZnExecErrorPropertyList, nullptr);
    return;
  }
  access.Set(count, static_cast<const ZnPoint*>(points));
  ZnMemoryDeallocate(points);
}

// No getter of this kind delivers a storable value, or the kind is not
// defined.
void Refuse(ZnExecContext& context, ZnExecValue& x_value) {
  // The value is released although nothing was stored, because the caller gave it up when it asked
  // for the store. No error entry is added, only the status.
  ZnExecValueRelease(x_value);
  context.status = kZnExecStatusError;
}

// The kind fixes two things at once: the exact types the getter is called with and how the result
// becomes a script value. A new kind needs a case here, and one in Store if scripts may set it.
void Fetch(Access& access, ZnExecValue& r_value) {
  ZnExecContext& context = access.context;
  const uint32_t kind = access.kind;
  // These small functions capture r_value by reference, so they may run only while this call is
  // active. The fetch helpers call them before returning.
  auto string = [&](ZnStringRef value) { PutString(r_value, value); };
  auto boolean = [&](bool value) { PutBool(r_value, value); };
  auto integer = [&](int32_t value) { PutInt(r_value, value); };
  auto unsigned_integer = [&](uint32_t value) { PutUInt(r_value, value); };
  auto real = [&](double value) { PutReal(r_value, value); };
  auto rectangle = [&](const ZnRectangle& value) { PutRectangle(r_value, value); };
  auto point = [&](const ZnPoint& value) { PutPoint(r_value, value); };
  auto color = [&](const ZnColor& value) { PutColor(r_value, value); };
  switch (kind) {
    case kZnPropertyKindAny:
      FetchPlain<ZnValueRef>(access, false, r_value, [&](ZnValueRef value) {
        // A null answer becomes the empty string but keeps the general reference type, so the
        // script can use the result without a null check.
        TakeReference(r_value, value != nullptr ? value : ZnValueRetainInline(kZnEmptyString), kZnExecTypeValueRef);
      });
      return;
    case kZnPropertyKindBool:
    case kZnPropertyKindMixedBool:
      FetchPlain<bool>(access, kind == kZnPropertyKindMixedBool, r_value, boolean);
      return;
    // The getters of 16-bit kinds also deliver a full int32_t, so both widths share a call. The
    // narrow limits matter only when storing.
    case kZnPropertyKindInt16:
    case kZnPropertyKindInt32:
    case kZnPropertyKindMixedInt16:
      FetchPlain<int32_t>(access, kind == kZnPropertyKindMixedInt16, r_value, integer);
      return;
    // Kinds marked as read-only are fetched here but have no case in Store, so setting them ends
    // in Refuse.
    case kZnPropertyKindUInt32ReadOnly:
    case kZnPropertyKindUInt16:
    case kZnPropertyKindUInt32:
      FetchPlain<uint32_t>(access, false, r_value, unsigned_integer);
      return;
    // All three kinds here are mixed, hence the fixed true. The getter must take the flag as its
    // first output.
    case kZnPropertyKindMixedUInt32ReadOnly:
    case kZnPropertyKindMixedUInt16:
    case kZnPropertyKindMixedUInt32ReadOnlyOther:
      FetchPlain<uint32_t>(access, true, r_value, unsigned_integer);
      return;
    case kZnPropertyKindReal:
      FetchPlain<double>(access, false, r_value, real);
      return;
    case kZnPropertyKindChar:
      FetchPlain<ZnNativeChar>(access, false, r_value, [&](ZnNativeChar value) { PutChar(r_value, value); });
      return;
    case kZnPropertyKindString:
    case kZnPropertyKindStringOther:
    case kZnPropertyKindMixedString:
      FetchPlain<ZnStringRef>(access, kind == kZnPropertyKindMixedString, r_value, string);
      return;
    case kZnPropertyKindData:
      FetchPlain<ZnDataRef>(access, false, r_value, [&](ZnDataRef value) {
        TakeReference(r_value, value != nullptr ? value : ZnValueRetainInline(kZnEmptyData), kZnExecTypeDataRef);
      });
      return;
    case kZnPropertyKindColor:
      FetchPlain<ZnColor>(access, false, r_value, color);
      return;
    case kZnPropertyKindRectangle:
      FetchPlain<ZnRectangle>(access, false, r_value, rectangle);
      return;
    case kZnPropertyKindRectangle32:
      FetchPlain<ZnRectangle32>(access, false, r_value, [&](const ZnRectangle32& value) {
        // The script sees the right and bottom edges, not the size: x 10 with width 100 prints 110
        // as the third number.
        PutFormat(context, r_value, "%d,%d,%d,%d", value.x, value.y, value.x + value.width, value.y + value.height);
      });
      return;
    case kZnPropertyKindPoint:
      FetchPlain<ZnPoint>(access, false, r_value, point);
      return;
    // There is no script type for a plain pair, so it is delivered as text, and StoreIntegers
    // reads it back from text.
    case kZnPropertyKindInt16Pair:
      FetchPlain<ZnPropertyPair>(access, false, r_value, [&](const ZnPropertyPair& value) {
        PutFormat(context, r_value, "%d,%d", value.values[0], value.values[1]);
      });
      return;
    case kZnPropertyKindInt16Quad:
    case kZnPropertyKindInt32Quad:
      FetchPlain<ZnPropertyQuad>(access, false, r_value, [&](const ZnPropertyQuad& value) {
        PutFormat(context, r_value, "%d,%d,%d,%d", value.values[0], value.values[1], value.values[2],
                  value.values[3]);
      });
      return;
    case kZnPropertyKindArray:
      FetchPlain<ZnArrayRef>(access, false, r_value, [&](ZnArrayRef value) {
        // A missing array reads as the empty string, so the result's type differs from that of an
        // array that is present.
        if (value == nullptr) {
          PutString(r_value, nullptr);
        } else {
          TakeReference(r_value, value, kZnExecTypeArrayRef);
        }
      });
      return;
    case kZnPropertyKindSet:
      FetchSet(access, r_value);
      return;
    case kZnPropertyKindEnum:
    case kZnPropertyKindMixedEnum:
      FetchEnum(access, kind == kZnPropertyKindMixedEnum, false, r_value);
      return;
    case kZnPropertyKindOptionalEnum:
    case kZnPropertyKindMixedOptionalEnum:
      FetchEnum(access, kind == kZnPropertyKindMixedOptionalEnum, true, r_value);
      return;
    case kZnPropertyKindCustom:
    case kZnPropertyKindMixedCustom:
      FetchCustom(access, kind == kZnPropertyKindMixedCustom, r_value);
      return;
    case kZnPropertyKindOptionalBool:
    case kZnPropertyKindMixedOptionalBool:
      FetchOptional<bool>(access, kind == kZnPropertyKindMixedOptionalBool, r_value, boolean);
      return;
    case kZnPropertyKindOptionalUInt8:
    case kZnPropertyKindOptionalUInt16:
    case kZnPropertyKindOptionalUInt32:
      FetchOptional<uint32_t>(access, false, r_value, unsigned_integer);
      return;
    // The 8-bit and 16-bit optional getters use a uint32_t buffer as well, so one call serves all
    // three widths.
    case kZnPropertyKindMixedOptionalUInt8:
    case kZnPropertyKindMixedOptionalUInt16:
    case kZnPropertyKindMixedOptionalUInt32:
      FetchOptional<uint32_t>(access, true, r_value, unsigned_integer);
      return;
    case kZnPropertyKindOptionalInt16:
    case kZnPropertyKindMixedOptionalInt16:
    case kZnPropertyKindMixedOptionalInt32ReadOnly:
      // Of the three kinds only the first has no flag, so testing against it covers the two mixed
      // ones.
      FetchOptional<int32_t>(access, kind != kZnPropertyKindOptionalInt16, r_value, integer);
      return;
    case kZnPropertyKindOptionalReal:
      FetchOptional<double>(access, false, r_value, real);
      return;
    case kZnPropertyKindOptionalRectangle:
      FetchOptional<ZnRectangle>(access, false, r_value, rectangle);
      return;
    case kZnPropertyKindOptionalPoint:
      FetchOptional<ZnPoint>(access, false, r_value, point);
      return;
    case kZnPropertyKindOptionalColor:
      FetchOptional<ZnColor>(access, false, r_value, color);
      return;
    case kZnPropertyKindName:
      FetchPlain<ZnNameRef>(access, false, r_value, [&](ZnNameRef value) {
        TakeReference(r_value, value != nullptr ? value : ZnValueRetainInline(kZnEmptyName), kZnExecTypeNameRef);
      });
      return;
    // Both proper list kinds can be fetched but have no case in Store. They differ only in the
    // delimiter of the text.
    case kZnPropertyKindProperListLines:
      FetchProperList(access, '\n', r_value);
      return;
    case kZnPropertyKindProperListItems:
      FetchProperList(access, ',', r_value);
      return;
    // The second kind is not symmetrical: it reads as lines but is set from comma-separated items.
    // Setting a,b hands over two strings, which come back on two lines.
    case kZnPropertyKindStringLines:
    case kZnPropertyKindStringLinesFromItems:
      FetchList<ZnStringRef>(access, false, '\n', r_value, ZnExecFormatStringList);
      return;
    case kZnPropertyKindMixedStringItems:
      FetchList<ZnStringRef>(access, true, ',', r_value, ZnExecFormatStringList);
      return;
    case kZnPropertyKindIntegerLines:
      FetchList<int32_t>(access, false, '\n', r_value, ZnExecFormatIntegerList);
      return;
    case kZnPropertyKindIntegerItems:
      FetchList<int32_t>(access, false, ',', r_value, ZnExecFormatIntegerList);
      return;
    case kZnPropertyKindMixedIntegerItems:
      FetchList<int32_t>(access, true, ',', r_value, ZnExecFormatIntegerList);
      return;
    case kZnPropertyKindMixedIntegerLinesReadOnly:
      FetchList<int32_t>(access, true, '\n', r_value, ZnExecFormatIntegerList);
      return;
    case kZnPropertyKindRealLines:
      FetchList<double>(access, false, '\n', r_value, ZnExecFormatRealList);
      return;
    // Both kinds read the same way. They differ when stored, where one goes through the general
    // list parser and the other through the geometry reader.
    case kZnPropertyKindPointLines:
    case kZnPropertyKindPointList:
      FetchList<ZnPoint>(access, false, '\n', r_value, ZnExecFormatPointList);
      return;
    case kZnPropertyKindTyped: {
      // The getter chooses the type itself and fills a complete value. On success it moves into
      // the result without a copy. On failure, whatever was filled in is released and r_value
      // stays as it was.
      ZnExecValue typed = ZnExecValueMakeNone();
      if (access.Get(&typed)) {
        r_value = typed;
      } else {
        ZnExecValueRelease(typed);
      }
      return;
    }
    default:
      // An unknown kind calls no getter, since its shape would be a guess.
      context.status = kZnExecStatusError;
      return;
  }
}

// Each path consumes x_value, whether the setter runs or not, so callers must not use or release
// it afterwards.
void Store(Access& access, ZnExecValue& x_value) {
  ZnExecContext& context = access.context;
  switch (access.kind) {
    case kZnPropertyKindAny:
      StoreReference(access, x_value, kZnExecTypeValueRef);
      return;
    case kZnPropertyKindBool:
    case kZnPropertyKindMixedBool:
      StoreBool(access, x_value);
      return;
    // The case passes int_value for all three. StorePlain asks RangeOf whether the kind also needs
    // the 16-bit limits, so 40000 is accepted for the 32-bit kind and refused for the other two.
    case kZnPropertyKindInt16:
    case kZnPropertyKindInt32:
    case kZnPropertyKindMixedInt16:
      StorePlain(access, x_value, kZnExecTypeInt, &ZnExecValue::int_value);
      return;
    case kZnPropertyKindUInt16:
    case kZnPropertyKindUInt32:
    case kZnPropertyKindMixedUInt16:
      StorePlain(access, x_value, kZnExecTypeUInt, &ZnExecValue::uint_value);
      return;
    case kZnPropertyKindReal:
      StorePlain(access, x_value, kZnExecTypeDouble, &ZnExecValue::double_value);
      return;
    case kZnPropertyKindChar:
      StorePlain(access, x_value, kZnExecTypeChar, &ZnExecValue::char_value);
      return;
    // The mixed kinds share the setter shape of their plain partners: the flag exists only for
    // getters, as a single value is stored for the whole range.
    case kZnPropertyKindString:
    case kZnPropertyKindStringOther:
    case kZnPropertyKindMixedString:
      StoreReference(access, x_value, kZnExecTypeStringRef);
      return;
    case kZnPropertyKindData:
      StoreReference(access, x_value, kZnExecTypeDataRef);
      return;
    case kZnPropertyKindColor:
      StorePlain(access, x_value, kZnExecTypeColor, &ZnExecValue::color);
      return;
    case kZnPropertyKindRectangle:
      StorePlain(access, x_value, kZnExecTypeRectangle, &ZnExecValue::rectangle);
      return;
    case kZnPropertyKindPoint:
      StorePlain(access, x_value, kZnExecTypePoint, &ZnExecValue::point);
      return;
    // These four have no conversion to a typed value. They go through text, so anything that
    // converts to a string of the right numbers is accepted.
    case kZnPropertyKindRectangle32:
    case kZnPropertyKindInt16Pair:
    case kZnPropertyKindInt16Quad:
    case kZnPropertyKindInt32Quad:
      StoreIntegers(access, x_value);
      return;
    case kZnPropertyKindArray:
      StoreReference(access, x_value, kZnExecTypeArrayRef);
      return;
    case kZnPropertyKindSet:
      StoreSet(access, x_value);
      return;
    case kZnPropertyKindEnum:
    case kZnPropertyKindMixedEnum:
      StoreEnum(access, x_value, false);
      return;
    case kZnPropertyKindOptionalEnum:
    case kZnPropertyKindMixedOptionalEnum:
      StoreEnum(access, x_value, true);
      return;
    case kZnPropertyKindCustom:
    case kZnPropertyKindMixedCustom:
      StoreCustom(access, x_value);
      return;
    case kZnPropertyKindOptionalBool:
    case kZnPropertyKindMixedOptionalBool:
      StoreOptionalBool(access, x_value);
      return;
    // The three widths differ only in their limits, which StoreOptional takes from the kind: 255,
    // 65535 or no extra check.
    case kZnPropertyKindOptionalUInt8:
    case kZnPropertyKindOptionalUInt16:
    case kZnPropertyKindOptionalUInt32:
    case kZnPropertyKindMixedOptionalUInt8:
    case kZnPropertyKindMixedOptionalUInt16:
    case kZnPropertyKindMixedOptionalUInt32:
      StoreOptional(access, x_value, kZnExecTypeUInt, &ZnExecValue::uint_value);
      return;
    case kZnPropertyKindOptionalInt16:
    case kZnPropertyKindMixedOptionalInt16:
      StoreOptional(access, x_value, kZnExecTypeInt, &ZnExecValue::int_value);
      return;
    case kZnPropertyKindOptionalReal:
      StoreOptional(access, x_value, kZnExecTypeDouble, &ZnExecValue::double_value);
      return;
    case kZnPropertyKindOptionalRectangle:
      StoreOptional(access, x_value, kZnExecTypeRectangle, &ZnExecValue::rectangle);
      return;
    case kZnPropertyKindOptionalPoint:
      StoreOptional(access, x_value, kZnExecTypePoint, &ZnExecValue::point);
      return;
    case kZnPropertyKindOptionalColor:
      StoreOptional(access, x_value, kZnExecTypeColor, &ZnExecValue::color);
      return;
    case kZnPropertyKindName:
      StoreReference(access, x_value, kZnExecTypeNameRef);
      return;
    case kZnPropertyKindStringLines:
      StoreList<ZnStringRef>(access, x_value, '\n', kZnExecErrorPropertyList, ZnExecParseStringList);
      return;
    // Here the text is split at commas for both kinds, although the first of them is fetched as
    // lines.
    case kZnPropertyKindStringLinesFromItems:
    case kZnPropertyKindMixedStringItems:
      StoreList<ZnStringRef>(access, x_value, ',', kZnExecErrorPropertyList, ZnExecParseStringList);
      return;
    // Number lists report the range error when the text cannot be read, while string and point
    // lists report the list error.
    case kZnPropertyKindIntegerLines:
      StoreList<int32_t>(access, x_value, '\n', kZnExecErrorPropertyRange, ZnExecParseIntegerList);
      return;
    case kZnPropertyKindIntegerItems:
    case kZnPropertyKindMixedIntegerItems:
      StoreList<int32_t>(access, x_value, ',', kZnExecErrorPropertyRange, ZnExecParseIntegerList);
      return;
    case kZnPropertyKindRealLines:
      StoreList<double>(access, x_value, '\n', kZnExecErrorPropertyRange, ZnExecParseRealList);
      return;
    case kZnPropertyKindPointLines:
      StoreList<ZnPoint>(access, x_value, '\n', kZnExecErrorPropertyList, ZnExecParsePointList);
      return;
    case kZnPropertyKindPointList:
      StorePointList(access, x_value);
      return;
    case kZnPropertyKindTyped: {
      // No conversion takes place: the setter sees the script's value as it came, whatever its
      // type, and must check the type itself. It is only lent, so it is released here.
      access.Set(static_cast<const ZnExecValue*>(&x_value));
      ZnExecValueRelease(x_value);
      return;
    }
    default:
      Refuse(context, x_value);
      return;
  }
}

}  // namespace

// The Access object lives for this one call and picks the name-based lookup, because it is built
// without a target.
void ZnExecFetchProperty(ZnExecContext& context, const ZnPropertyInfo& row, ZnNameRef index, ZnExecValue& r_value) {
  Access access(context, row, index);
  Fetch(access, r_value);
}

// The value is consumed even when the store fails, so a caller that still needs it must pass a
// copy.
void ZnExecStoreProperty(ZnExecContext& context, const ZnPropertyInfo& row, ZnNameRef index, ZnExecValue& x_value) {
  Access access(context, row, index);
  Store(access, x_value);
}

// The target makes Access use the operations held in the row. The conversions are the same as for
// global properties, so a kind behaves alike in both tables.
void ZnExecFetchObjectProperty(ZnExecContext& context, const ZnObjectPropertyInfo& row, const ZnPropertyTarget& target,
                               ZnExecValue& r_value) {
  Access access(context, row, target);
  Fetch(access, r_value);
}

// As with the global store, the value is consumed on success and on failure, and the outcome is
// read from the context's status.
void ZnExecStoreObjectProperty(ZnExecContext& context, const ZnObjectPropertyInfo& row, const ZnPropertyTarget& target,
                               ZnExecValue& x_value) {
  Access access(context, row, target);
  Store(access, x_value);
}
