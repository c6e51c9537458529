// The cell header shared by every value type, cell allocation, and the
// per-type operations that the value core dispatches to.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/value.h"
#include "foundation/value_header.h"

constexpr uint32_t kZnValueFlagInterned = 1u << 27;
constexpr uint32_t kZnValueTypeCodeShift = 28;
constexpr uint32_t kZnValueTypeFlagsMask = (1u << 27) - 1;

inline uint32_t ZnValueTypeCodeOf(ZnValueRef value) { return value->flags >> kZnValueTypeCodeShift; }
inline uint32_t ZnValueTypeFlags(ZnValueRef value) { return value->flags & kZnValueTypeFlagsMask; }

// Every cell has room for at least the header and one pointer, the link that
// a cell on a free list keeps.
constexpr size_t kZnMinimumCellSize = sizeof(ZnValue) + sizeof(void*);

// Allocates a zero-filled cell of the type (count 1, flags = code << 28).
bool ZnValueAllocateCell(uint32_t type_code, size_t size, ZnValueRef* r_cell);

// What each value type gives the value core. A null slot takes the default
// written beside it.
struct ZnValueTypeOps {
  // Releases what the cell owns (the cell itself is freed by the core).
  void (*destroy)(ZnValueRef value);
  // Required for every registered type.
  uint32_t (*hash)(ZnValueRef value);
  // Called only for two distinct, non-unique values of the same type code.
  bool (*equal)(ZnValueRef left, ZnValueRef right);
  // Required.
  bool (*describe)(ZnValueRef value, ZnStringRef* r_description);
  // Immutable copy; null: the value itself.
  bool (*copy)(ZnValueRef value, bool release, ZnValueRef* r_copy);
  // True for an empty value of the type; null: never empty.
  bool (*is_empty)(ZnValueRef value);
  // The type info of values of this type; null: the one held in the cell's
  // third word (records, handlers, errors, foreign values).
  ZnTypeInfoRef (*type_info)(ZnValueRef value);
};

// For each capacity of kZnHashTableCapacities, 2^64 / capacity rounded up
// (0 for capacity 0): the multiplier that gives a hash's remainder by the
// capacity without a division.
extern const std::array<uint64_t, 40> kZnHashTableReciprocals;

// hash % kZnHashTableCapacities[index] for an index from 1: two multiplies
// in place of the division that every table lookup would wait for.
inline uint32_t ZnHashTableSlotOf(uint32_t hash, uint32_t index) {
#if defined(__SIZEOF_INT128__)
  uint64_t fraction = kZnHashTableReciprocals[index] * hash;
  return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * kZnHashTableCapacities[index]) >> 64);
#else
  return hash % kZnHashTableCapacities[index];
#endif
}

// The smallest capacity index of kZnHashTableCapacities (at least 1) whose
// load limit admits the count; 0 for a count of 0.
uint8_t ZnHashTableCapacityIndexFor(uint32_t count);

// Registered by each type's initialise step.
void ZnValueRegisterTypeOps(uint32_t type_code, const ZnValueTypeOps* ops);

// Cells of codes 10, 11, 12, 14 and 15 keep their type info right after the
// header.
struct ZnTypedCell : ZnValue {
  ZnTypeInfoRef type_info;
};

// A {values, count} pair of owned references.
struct ZnValueBuffer {
  ZnValueRef* values = nullptr;
  size_t count = 0;
  void Free();
  bool Extend(size_t new_count);
};

// Initialise and finalise steps of the library, in the order ZnInitialize
// runs them.
bool ZnUnicodeInitialize();
void ZnUnicodeFinalize();
bool ZnValueCoreInitialize();
void ZnValueCoreFinalize();
bool ZnStringsInitialize();
void ZnStringsFinalize();
bool ZnNamesInitialize();
void ZnNamesFinalize();
bool ZnErrorsInitialize();
void ZnErrorsFinalize();
bool ZnTypeInfosInitialize();
void ZnTypeInfosFinalize();
bool ZnForeignValuesInitialize();
void ZnForeignValuesFinalize();
bool ZnNumbersInitialize();
void ZnNumbersFinalize();
bool ZnArraysInitialize();
void ZnArraysFinalize();
bool ZnListsInitialize();
void ZnListsFinalize();
bool ZnSetsInitialize();
void ZnSetsFinalize();
bool ZnDataInitialize();
void ZnDataFinalize();
bool ZnRecordsInitialize();
void ZnRecordsFinalize();
bool ZnLocalesInitialize();
void ZnLocalesFinalize();
bool ZnProperListsInitialize();
void ZnProperListsFinalize();
bool ZnStreamsInitialize();
void ZnStreamsFinalize();

// Steps of the system layer, in the order ZnSInitialize runs them.
bool ZnSCommandLineInitialize();
void ZnSCommandLineFinalize();
bool ZnSFileInitialize();
void ZnSFileFinalize();
bool ZnSStandardStreamsInitialize();
void ZnSStandardStreamsFinalize();
