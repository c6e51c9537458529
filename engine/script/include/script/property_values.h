// Property values by kind: the rows of the property tables, and the two
// generic operations between a script value and a property's getter or
// setter. Each row names a value kind; the kind fixes the shape of the
// getter and setter (what they deliver and take) and how the value is
// converted to and from the script's typed values.
//
// The getters and setters are operations of the runtime library, reached
// through its method binding (runtime_binding.h) by the row's record names
// and by the shape the kind gives:
// - a plain getter: (context, T* out); a setter: (context, T value) or, for
//   the pointer kinds, (context, const T* value-or-none);
// - an indexed row's getter and setter take the index name after the
//   context: (context, ZnNameRef index, ...);
// - optional getters: (context, T** out) — the pointer arrives pointing at
//   a buffer, the getter fills it or sets the pointer to none;
// - list getters: (context, uint32_t* count, T** items), the items
//   allocated with ZnMemoryAllocate and freed (strings released) by the
//   fetch; list setters: (context, uint32_t count, const T* items);
// - mixed getters take a bool* "mixed" first: when it comes back set, the
//   value reads as "mixed" whatever else was delivered.
// A row whose operation is not bound raises one clear error naming the
// property and the operation.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "script/exec_value.h"
#include "script/runtime_binding.h"

class ZnObjectBase;

// The value kinds (what each delivers and takes; "optional" kinds may have
// no value, "mixed" kinds may differ across a range of text).
enum : uint32_t {
  kZnPropertyKindAny = 0,
  kZnPropertyKindBool = 1,
  // Signed, stored within -32768 to 32767.
  kZnPropertyKindInt16 = 2,
  kZnPropertyKindInt32 = 3,
  kZnPropertyKindUInt32ReadOnly = 4,
  // Unsigned, stored at most 65535.
  kZnPropertyKindUInt16 = 5,
  kZnPropertyKindUInt32 = 8,
  kZnPropertyKindReal = 9,
  kZnPropertyKindChar = 10,
  kZnPropertyKindString = 11,
  kZnPropertyKindData = 12,
  kZnPropertyKindColor = 13,
  kZnPropertyKindRectangle = 14,
  // {x, y, width, height} read and written as "left,top,right,bottom".
  kZnPropertyKindRectangle32 = 15,
  kZnPropertyKindPoint = 16,
  kZnPropertyKindInt16Pair = 17,
  kZnPropertyKindInt16Quad = 18,
  kZnPropertyKindInt32Quad = 20,
  kZnPropertyKindArray = 21,
  kZnPropertyKindSet = 22,
  kZnPropertyKindEnum = 23,
  kZnPropertyKindCustom = 24,
  kZnPropertyKindOptionalBool = 25,
  // Optional unsigned at most 255.
  kZnPropertyKindOptionalUInt8 = 26,
  kZnPropertyKindOptionalInt16 = 27,
  kZnPropertyKindOptionalUInt16 = 28,
  kZnPropertyKindOptionalUInt32 = 29,
  kZnPropertyKindOptionalReal = 30,
  kZnPropertyKindStringOther = 31,
  kZnPropertyKindOptionalRectangle = 32,
  kZnPropertyKindOptionalPoint = 33,
  kZnPropertyKindOptionalColor = 34,
  kZnPropertyKindOptionalEnum = 35,
  kZnPropertyKindName = 36,
  // A proper list read as lines (37) or as items (43); not storable.
  kZnPropertyKindProperListLines = 37,
  kZnPropertyKindStringLines = 38,
  kZnPropertyKindIntegerLines = 39,
  kZnPropertyKindRealLines = 41,
  kZnPropertyKindPointLines = 42,
  kZnPropertyKindProperListItems = 43,
  kZnPropertyKindIntegerItems = 44,
  // Read as lines, written as items.
  kZnPropertyKindStringLinesFromItems = 46,
  kZnPropertyKindMixedBool = 47,
  kZnPropertyKindMixedInt16 = 48,
  kZnPropertyKindMixedUInt32ReadOnly = 49,
  kZnPropertyKindMixedUInt16 = 50,
  kZnPropertyKindMixedUInt32ReadOnlyOther = 51,
  kZnPropertyKindMixedOptionalBool = 52,
  kZnPropertyKindMixedOptionalInt16 = 53,
  kZnPropertyKindMixedOptionalInt32ReadOnly = 54,
  kZnPropertyKindMixedOptionalUInt8 = 55,
  kZnPropertyKindMixedOptionalUInt16 = 56,
  kZnPropertyKindMixedOptionalUInt32 = 57,
  kZnPropertyKindMixedString = 58,
  kZnPropertyKindMixedCustom = 59,
  kZnPropertyKindMixedEnum = 60,
  kZnPropertyKindMixedOptionalEnum = 61,
  kZnPropertyKindMixedIntegerItems = 62,
  kZnPropertyKindMixedStringItems = 63,
  kZnPropertyKindMixedIntegerLinesReadOnly = 64,
  // The getter fills a typed value itself; the setter takes it unconverted.
  kZnPropertyKindTyped = 65,
  kZnPropertyKindPointList = 66,
};

// Execution errors of the conversions.
enum : uint16_t {
  kZnExecErrorPropertyRange = 453,
  kZnExecErrorPropertyList = 849,
  kZnExecErrorPropertyPair = 853,
  kZnExecErrorPropertyQuad = 854,
};

// What kinds 17, 18 and 20 hand over.
struct ZnPropertyPair {
  int32_t values[2];
};
struct ZnPropertyQuad {
  int32_t values[4];
};

// One row of a property table.
struct ZnPropertyInfo {
  // The property's keyword id (or a derived id).
  uint32_t property;
  // 1 for the row of the "effective" variant.
  uint8_t effective;
  uint32_t kind;
  // The dotted name of the enumeration, set or custom type of the kinds
  // that need one (22, 23, 24, 35, 59, 60, 61); null otherwise.
  const char* type_name;
  // The method records of the getter and the setter ("Engine.ItemDelimiter");
  // a row without a setter is read-only.
  const char* getter;
  const char* setter;
  // 1 when the property has a plain and an effective row.
  uint8_t has_effective;
  // 1 for the row used when an index name is given.
  uint8_t indexed;
  // 0 object, 1 text range, 2 line.
  uint32_t chunk_level;
  // The property's name as scripts write it, for messages.
  const char* name;
};

// What the getter and setter of an object property receive: the object,
// the part (the card on which per-card data is read; 0 for none) and, for an
// indexed row, the index name.
// A range of an object's text that a property addresses ("the textFont of
// word 2 of field 1"): code units start..finish of the text the chunk was
// resolved against, with the delimiters a set appended to it (added).
struct ZnTextChunkRef {
  // The finest chunk part's type.
  uint32_t chunk_type;
  // The text resolved against (borrowed).
  ZnValueRef text;
  int32_t start;
  int32_t finish;
  int32_t added;
  // The chunk is a line part alone: paragraph rows come first.
  bool lines_only;
};

struct ZnPropertyTarget {
  ZnObjectBase* object;
  uint32_t part;
  ZnNameRef index;
  // Null for a property of the whole object.
  const ZnTextChunkRef* chunk = nullptr;
};

// One row of an object class's property table. The fields follow
// ZnPropertyInfo, but the getter and setter are the object model's own
// operations (shapes as above with the target after the context), held as
// method rows; a setter without code marks a read-only row. A type that the
// object model defines is held directly; one of the runtime library is
// named.
struct ZnObjectPropertyInfo {
  uint32_t property;
  uint8_t effective;
  uint32_t kind;
  const void* type;
  const char* type_name;
  ZnMethod getter;
  ZnMethod setter;
  uint8_t has_effective;
  uint8_t indexed;
  // 0 for rows of whole objects; the others belong to text ranges.
  uint32_t target_kind;
  const char* name;
};

// Calls the row's getter in the shape of its kind and makes its result a
// typed value. The index name goes to indexed rows (null for none). When
// the getter fails (status 0, 10 or 11) r_value is left alone.
void ZnExecFetchProperty(ZnExecContext& context, const ZnPropertyInfo& row, ZnNameRef index, ZnExecValue& r_value);
// Converts the value (consumed) to what the row's kind takes and calls the
// setter. Range errors raise 453; the list and pair errors 849, 853 and
// 854; enumeration tags 855. Any other failed conversion leaves status 0
// without an error of its own, and the setter is not called.
void ZnExecStoreProperty(ZnExecContext& context, const ZnPropertyInfo& row, ZnNameRef index, ZnExecValue& x_value);

// The same for a row of an object's table, with the target handed to the
// getter or setter.
void ZnExecFetchObjectProperty(ZnExecContext& context, const ZnObjectPropertyInfo& row, const ZnPropertyTarget& target,
                               ZnExecValue& r_value);
void ZnExecStoreObjectProperty(ZnExecContext& context, const ZnObjectPropertyInfo& row, const ZnPropertyTarget& target,
                               ZnExecValue& x_value);

// ---- List formats --------------------------------------------------------

// The items joined by the delimiter ("%d", "%f" with six decimals, the
// strings, "%d,%d" with an empty item for a separator point); no items give
// the empty string. False only when memory runs out.
bool ZnExecFormatIntegerList(const int32_t* items, uint32_t count, char delimiter, ZnStringRef* r_text);
bool ZnExecFormatRealList(const double* items, uint32_t count, char delimiter, ZnStringRef* r_text);
bool ZnExecFormatStringList(const ZnStringRef* items, uint32_t count, char delimiter, ZnStringRef* r_text);
bool ZnExecFormatPointList(const ZnPoint* items, uint32_t count, char delimiter, ZnStringRef* r_text);

// The text cut at each delimiter; the items are allocated with
// ZnMemoryAllocate (the caller frees them, and releases string items). An
// empty text gives no items. Integers and reals: an empty item is 0, a
// final delimiter adds no item, a malformed item fails. Strings: every
// piece is an item, empty ones and one after a final delimiter included.
// Points: an empty item is the separator point, other items are two
// comma-separated integers, a final delimiter adds no item.
bool ZnExecParseIntegerList(ZnStringRef text, char delimiter, uint32_t* r_count, int32_t** r_items);
bool ZnExecParseRealList(ZnStringRef text, char delimiter, uint32_t* r_count, double** r_items);
bool ZnExecParseStringList(ZnStringRef text, char delimiter, uint32_t* r_count, ZnStringRef** r_items);
bool ZnExecParsePointList(ZnStringRef text, char delimiter, uint32_t* r_count, ZnPoint** r_items);
