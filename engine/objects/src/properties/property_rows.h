// Building the rows of property tables: an operation of the object model
// as a row's getter or setter, the read-only and missing setters, the row
// forms (both variants, plain and effective, indexed), and short names of
// the value kinds.
#pragma once

#include <cstdint>

#include "script/property_values.h"

namespace zn_property_rows {

template <auto Code>
constexpr ZnMethod Op(const char* name) {
  return ZnMethodRow<Code>(name);
}
// No setter: the row is read-only.
constexpr ZnMethod kReadOnly = {{nullptr, 0}, nullptr, nullptr};
// No getter and no setter: the row blocks the property of the parent table.
constexpr ZnMethod kBlocked = {{nullptr, 0}, nullptr, nullptr};
// An operation that belongs to a part of the engine that is not built yet.
constexpr ZnMethod Missing(const char* name) { return {{name, 0}, nullptr, nullptr}; }

constexpr ZnObjectPropertyInfo Row(uint32_t id, uint8_t effective, uint8_t has_effective, uint8_t indexed,
                                   uint32_t kind, const void* type, ZnMethod getter, ZnMethod setter,
                                   const char* name) {
  return {id, effective, kind, type, nullptr, getter, setter, has_effective, indexed, 0, name};
}
// One row for both forms; the plain and the effective row of a property
// with both; the row for the form with an index.
constexpr ZnObjectPropertyInfo Both(uint32_t id, uint32_t kind, const void* type, ZnMethod getter, ZnMethod setter,
                                    const char* name) {
  return Row(id, 0, 0, 0, kind, type, getter, setter, name);
}
constexpr ZnObjectPropertyInfo Plain(uint32_t id, uint32_t kind, const void* type, ZnMethod getter, ZnMethod setter,
                                     const char* name) {
  return Row(id, 0, 1, 0, kind, type, getter, setter, name);
}
constexpr ZnObjectPropertyInfo Effective(uint32_t id, uint32_t kind, const void* type, ZnMethod getter, ZnMethod setter,
                                         const char* name) {
  return Row(id, 1, 1, 0, kind, type, getter, setter, name);
}
constexpr ZnObjectPropertyInfo Block(uint32_t id, const char* name) {
  return Row(id, 0, 0, 0, kZnPropertyKindAny, nullptr, kBlocked, kBlocked, name);
}
constexpr ZnObjectPropertyInfo Indexed(uint32_t id, uint32_t kind, const void* type, ZnMethod getter, ZnMethod setter,
                                       const char* name) {
  return Row(id, 0, 0, 1, kind, type, getter, setter, name);
}

// The kinds of the rows.
constexpr uint32_t kAny = kZnPropertyKindAny;
constexpr uint32_t kBool = kZnPropertyKindBool;
constexpr uint32_t kInt16 = kZnPropertyKindInt16;
constexpr uint32_t kInt32 = kZnPropertyKindInt32;
constexpr uint32_t kUInt16 = kZnPropertyKindUInt16;
constexpr uint32_t kUInt32 = kZnPropertyKindUInt32;
constexpr uint32_t kString = kZnPropertyKindString;
constexpr uint32_t kStringOther = kZnPropertyKindStringOther;
constexpr uint32_t kData = kZnPropertyKindData;
constexpr uint32_t kRect = kZnPropertyKindRectangle;
constexpr uint32_t kPoint = kZnPropertyKindPoint;
constexpr uint32_t kArray = kZnPropertyKindArray;
constexpr uint32_t kEnum = kZnPropertyKindEnum;
constexpr uint32_t kCustom = kZnPropertyKindCustom;
constexpr uint32_t kOptUInt16 = kZnPropertyKindOptionalUInt16;
constexpr uint32_t kOptUInt32 = kZnPropertyKindOptionalUInt32;
constexpr uint32_t kOptEnum = kZnPropertyKindOptionalEnum;
constexpr uint32_t kOptRect = kZnPropertyKindOptionalRectangle;
constexpr uint32_t kLines = kZnPropertyKindStringLines;
constexpr uint32_t kIntegerItems = kZnPropertyKindIntegerItems;
constexpr uint32_t kIntegerLines = kZnPropertyKindIntegerLines;
constexpr uint32_t kTyped = kZnPropertyKindTyped;

}  // namespace zn_property_rows
