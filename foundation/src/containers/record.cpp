// Records: one value per field of a record type info, checked against the
// field types when the record is made or a field is stored.
#include <cstring>

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/record.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "value/value_private.h"

namespace {

constexpr uint32_t kZnRecordFlagMutable = 1u << 0;

// The type info as given (possibly named) sits right after the header, where
// ZnValueGetTypeInfo reads it.
struct ZnRecordCell : ZnTypedCell {
  // The concrete record type the type info resolved to (owned).
  ZnTypeInfoRef record_type;
  // One owned reference per field, numbered as the type numbers its fields.
  ZnValueRef* values;
  // The number of values held: what destruction releases.
  uint32_t count;
};

inline ZnRecordCell* CellOf(ZnRecordRef record) { return static_cast<ZnRecordCell*>(record); }
inline bool IsMutable(const ZnRecordCell* cell) { return (cell->flags & kZnRecordFlagMutable) != 0; }

// The concrete record type of a type info (borrowed); false with an error
// pending when it does not resolve to one.
bool ResolveRecordType(ZnTypeInfoRef type, ZnTypeInfoRef* r_record_type) {
  ZnResolvedTypeInfo resolved;
  if (!ZnTypeInfoResolve(type, &resolved)) return false;
  if (resolved.type == nullptr || !ZnTypeInfoIsRecord(resolved.type)) return ZnErrorThrowGeneric(nullptr);
  *r_record_type = resolved.type;
  return true;
}

// A record cell of the type with `count` empty value slots.
bool AllocateRecord(ZnTypeInfoRef type, ZnTypeInfoRef record_type, uint32_t record_flags, ZnRecordCell** r_cell) {
  uint32_t count = ZnRecordTypeInfoGetFieldCount(record_type);
  ZnValueRef* values = nullptr;
  if (count != 0 && !ZnMemoryNewArray(count, values)) return false;
  ZnValueRef value;
  if (!ZnValueAllocateCell(kZnValueTypeCodeRecord, sizeof(ZnRecordCell), &value)) {
    ZnMemoryDeleteArray(values);
    return false;
  }
  ZnRecordCell* cell = static_cast<ZnRecordCell*>(value);
  cell->flags |= record_flags;
  cell->type_info = ZnValueRetain(type);
  cell->record_type = ZnValueRetain(record_type);
  cell->values = values;
  cell->count = count;
  *r_cell = cell;
  return true;
}

// Whether the value may be stored in the field; false with an error pending
// when the conformance check itself fails.
bool ValueConforms(ZnValueRef value, ZnTypeInfoRef field_type, bool* r_conforms) {
  *r_conforms = ZnTypeInfoConforms(ZnValueGetTypeInfo(value), field_type);
  return *r_conforms || !ZnErrorIsPending();
}

// The index of the field named (caselessly): the type's own fields first,
// then each base level's.
bool FindField(ZnTypeInfoRef record_type, ZnNameRef name, uint32_t* r_index) {
  ZnTypeInfoRef level = record_type;
  while (level != nullptr && ZnTypeInfoIsRecord(level)) {
    uint32_t end = ZnRecordTypeInfoGetFieldCount(level);
    ZnTypeInfoRef base = ZnRecordTypeInfoGetBaseType(level);
    uint32_t begin = base != nullptr ? ZnRecordTypeInfoGetFieldCount(base) : 0;
    for (uint32_t i = begin; i < end; ++i) {
      if (ZnNameIsEqualToCaseless(ZnRecordTypeInfoGetFieldName(level, i), name)) {
        *r_index = i;
        return true;
      }
    }
    level = base;
  }
  return false;
}

// Stores the value (retained) in field `index` after checking it.
bool StoreAtIndex(ZnRecordCell* cell, uint32_t index, ZnValueRef value) {
  bool conforms;
  if (!ValueConforms(value, ZnRecordTypeInfoGetFieldType(cell->record_type, index), &conforms)) return false;
  if (!conforms) return ZnErrorThrowGeneric(nullptr);
  ZnValueRetain(value);
  ZnValueRelease(cell->values[index]);
  cell->values[index] = value;
  return true;
}

bool CreateRecord(ZnTypeInfoRef type, const ZnValueRef* values, uint32_t count, uint32_t record_flags,
                  ZnRecordRef* r_record) {
  ZnTypeInfoRef record_type = nullptr;
  if (!ResolveRecordType(type, &record_type)) return false;
  uint32_t field_count = ZnRecordTypeInfoGetFieldCount(record_type);
  if (count < field_count)
    return ZnErrorThrowGeneric(ZnSTR("record does not conform to target type: not enough fields"));
  for (uint32_t i = 0; i < field_count; ++i) {
    ZnTypeInfoRef field_type = ZnRecordTypeInfoGetFieldType(record_type, i);
    bool conforms;
    if (!ValueConforms(values[i], field_type, &conforms)) return false;
    if (!conforms)
      return ZnErrorThrowGenericWithMessage(ZnSTR("record field %{field} does not conform to target type %{type}"),
                                            "field", values[i], "type", field_type,
                                            static_cast<const char*>(nullptr));
  }
  ZnRecordCell* cell;
  if (!AllocateRecord(type, record_type, record_flags, &cell)) return false;
  for (uint32_t i = 0; i < field_count; ++i) cell->values[i] = ZnValueRetain(values[i]);
  *r_record = cell;
  return true;
}

bool CopyWith(ZnRecordRef record, bool release, ZnRecordRef* r_copy) {
  ZnRecordCell* cell = CellOf(record);
  if (!IsMutable(cell)) {
    *r_copy = release ? record : ZnValueRetain(record);
    return true;
  }
  if (release && cell->references == 1) {
    cell->flags &= ~kZnRecordFlagMutable;
    *r_copy = record;
    return true;
  }
  if (!CreateRecord(cell->type_info, cell->values, cell->count, 0, r_copy)) return false;
  if (release) ZnValueRelease(record);
  return true;
}

bool MutableCopyWith(ZnRecordRef record, bool release, ZnRecordRef* r_copy) {
  ZnRecordCell* cell = CellOf(record);
  if (!CreateRecord(cell->type_info, cell->values, cell->count, kZnRecordFlagMutable, r_copy)) return false;
  if (release) ZnValueRelease(record);
  return true;
}

// Gives the cell a new type, keeping the first `count` values: extra values
// are released, missing ones become kZnNull.
bool Retype(ZnRecordCell* cell, ZnTypeInfoRef type, ZnTypeInfoRef record_type, uint32_t count) {
  if (count > cell->count) {
    void* block = cell->values;
    size_t current = cell->count;
    if (!ZnMemoryResizeArray(count, sizeof(ZnValueRef), &block, &current)) return false;
    cell->values = static_cast<ZnValueRef*>(block);
    for (uint32_t i = cell->count; i < count; ++i) cell->values[i] = ZnValueRetain(kZnNull);
  } else {
    for (uint32_t i = count; i < cell->count; ++i) ZnValueRelease(cell->values[i]);
  }
  cell->count = count;
  ZnValueRetain(type);
  ZnValueRelease(cell->type_info);
  cell->type_info = type;
  ZnValueRetain(record_type);
  ZnValueRelease(cell->record_type);
  cell->record_type = record_type;
  cell->flags &= ~kZnRecordFlagMutable;
  return true;
}

// Whether `derived` is `base` or has it among its bases; false with an
// error pending when that cannot be told.
bool IsDerived(ZnTypeInfoRef derived, ZnTypeInfoRef base, bool* r_derived) {
  *r_derived = ZnRecordTypeInfoIsDerivedFrom(derived, base);
  return *r_derived || !ZnErrorIsPending();
}

bool CopyAsBaseTypeAndRelease(ZnRecordRef record, ZnTypeInfoRef base_type, ZnRecordRef* r_copy) {
  ZnRecordCell* cell = CellOf(record);
  ZnTypeInfoRef base_record = nullptr;
  if (!ResolveRecordType(base_type, &base_record)) return false;
  bool derived;
  if (!IsDerived(cell->record_type, base_record, &derived)) return false;
  uint32_t base_count = ZnRecordTypeInfoGetFieldCount(base_record);
  if (cell->references == 1 && derived && base_count <= cell->count) {
    if (!Retype(cell, base_type, base_record, base_count)) return false;
    *r_copy = record;
    return true;
  }
  if (!CreateRecord(base_type, cell->values, cell->count, 0, r_copy)) return false;
  ZnValueRelease(record);
  return true;
}

bool CopyAsDerivedTypeAndRelease(ZnRecordRef record, ZnTypeInfoRef derived_type, ZnRecordRef* r_copy) {
  ZnRecordCell* cell = CellOf(record);
  ZnTypeInfoRef derived_record = nullptr;
  if (!ResolveRecordType(derived_type, &derived_record)) return false;
  bool derived;
  if (!IsDerived(derived_record, cell->record_type, &derived)) return false;
  uint32_t derived_count = ZnRecordTypeInfoGetFieldCount(derived_record);
  // The record's values fill the first fields, so the type must extend its own.
  if (!derived || derived_count < cell->count) return ZnErrorThrowGeneric(nullptr);
  if (cell->references == 1) {
    if (!Retype(cell, derived_type, derived_record, derived_count)) return false;
    *r_copy = record;
    return true;
  }
  ZnRecordCell* copy;
  if (!AllocateRecord(derived_type, derived_record, 0, &copy)) return false;
  for (uint32_t i = 0; i < derived_count; ++i)
    copy->values[i] = ZnValueRetain(i < cell->count ? cell->values[i] : kZnNull);
  *r_copy = copy;
  ZnValueRelease(record);
  return true;
}

void DestroyOp(ZnValueRef value) {
  ZnRecordCell* cell = CellOf(value);
  for (uint32_t i = 0; i < cell->count; ++i) ZnValueRelease(cell->values[i]);
  ZnMemoryDeleteArray(cell->values);
  ZnValueRelease(cell->record_type);
  ZnValueRelease(cell->type_info);
}

uint32_t HashStep(uint32_t seed, uint32_t word) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                            static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
  return ZnHashBytesStream(seed, bytes, sizeof(bytes));
}

uint32_t HashOp(ZnValueRef value) {
  ZnRecordCell* cell = CellOf(value);
  uint32_t hash = HashStep(0, ZnHashPointer(cell->type_info));
  for (uint32_t i = 0; i < cell->count; ++i) hash = HashStep(hash, ZnValueHash(cell->values[i]));
  return hash;
}

bool EqualOp(ZnValueRef left, ZnValueRef right) {
  ZnRecordCell* a = CellOf(left);
  ZnRecordCell* b = CellOf(right);
  if (a->type_info != b->type_info || a->count != b->count) return false;
  for (uint32_t i = 0; i < a->count; ++i)
    if (!ZnValueIsEqualTo(a->values[i], b->values[i])) return false;
  return true;
}

// Records have no description: false with nothing pending.
bool DescribeOp(ZnValueRef, ZnStringRef*) { return false; }

bool CopyOp(ZnValueRef value, bool release, ZnValueRef* r_copy) { return CopyWith(value, release, r_copy); }

constexpr ZnValueTypeOps kZnRecordTypeOps = {
    DestroyOp, HashOp, EqualOp, DescribeOp, CopyOp, nullptr, nullptr,
};

}  // namespace

bool ZnRecordCreate(ZnTypeInfoRef type, const ZnValueRef* values, uint32_t count, ZnRecordRef* r_record) {
  return CreateRecord(type, values, count, 0, r_record);
}

bool ZnRecordCreateMutable(ZnTypeInfoRef type, ZnRecordRef* r_record) {
  ZnTypeInfoRef record_type = nullptr;
  if (!ResolveRecordType(type, &record_type)) return false;
  ZnRecordCell* cell;
  if (!AllocateRecord(type, record_type, kZnRecordFlagMutable, &cell)) return false;
  for (uint32_t i = 0; i < cell->count; ++i) cell->values[i] = ZnValueRetain(kZnNull);
  *r_record = cell;
  return true;
}

bool ZnRecordIsMutable(ZnRecordRef record) { return IsMutable(CellOf(record)); }

bool ZnRecordFetchValue(ZnRecordRef record, ZnNameRef field, ZnValueRef* r_value) {
  ZnRecordCell* cell = CellOf(record);
  uint32_t index;
  if (!FindField(cell->record_type, field, &index) || index >= cell->count) return false;
  *r_value = cell->values[index];
  return true;
}

bool ZnRecordStoreValue(ZnRecordRef record, ZnNameRef field, ZnValueRef value) {
  ZnRecordCell* cell = CellOf(record);
  if (!IsMutable(cell)) return ZnErrorThrowGeneric(nullptr);
  uint32_t index;
  if (!FindField(cell->record_type, field, &index) || index >= cell->count) return false;
  return StoreAtIndex(cell, index, value);
}

bool ZnRecordIterate(ZnRecordRef record, uint32_t* x_index, ZnNameRef* r_field, ZnValueRef* r_value) {
  ZnRecordCell* cell = CellOf(record);
  if (*x_index >= cell->count) return false;
  *r_field = ZnRecordTypeInfoGetFieldName(cell->record_type, *x_index);
  *r_value = cell->values[*x_index];
  *x_index += 1;
  return true;
}

bool ZnRecordEncodeAsArray(ZnRecordRef record, ZnArrayRef* r_array) {
  ZnRecordCell* cell = CellOf(record);
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return false;
  for (uint32_t i = 0; i < cell->count; ++i) {
    if (!ZnArrayStoreValue(array, false, ZnRecordTypeInfoGetFieldName(cell->record_type, i), cell->values[i])) {
      ZnValueRelease(array);
      return false;
    }
  }
  if (ZnArrayCopyAndRelease(array, r_array)) return true;
  ZnValueRelease(array);
  return false;
}

bool ZnRecordDecodeFromArray(ZnArrayRef array, ZnTypeInfoRef type, ZnRecordRef* r_record) {
  ZnRecordRef record;
  if (!ZnRecordCreateMutable(type, &record)) return false;
  ZnRecordCell* cell = CellOf(record);
  for (uint32_t i = 0; i < cell->count; ++i) {
    ZnValueRef value;
    if (!ZnArrayFetchValue(array, false, ZnRecordTypeInfoGetFieldName(cell->record_type, i), &value) ||
        !StoreAtIndex(cell, i, value)) {
      ZnValueRelease(record);
      return false;
    }
  }
  cell->flags &= ~kZnRecordFlagMutable;
  *r_record = record;
  return true;
}

bool ZnRecordCopy(ZnRecordRef record, ZnRecordRef* r_copy) { return CopyWith(record, false, r_copy); }

bool ZnRecordCopyAndRelease(ZnRecordRef record, ZnRecordRef* r_copy) { return CopyWith(record, true, r_copy); }

bool ZnRecordMutableCopy(ZnRecordRef record, ZnRecordRef* r_copy) { return MutableCopyWith(record, false, r_copy); }

bool ZnRecordMutableCopyAndRelease(ZnRecordRef record, ZnRecordRef* r_copy) {
  return MutableCopyWith(record, true, r_copy);
}

bool ZnRecordCopyAsBaseType(ZnRecordRef record, ZnTypeInfoRef base_type, ZnRecordRef* r_copy) {
  ZnValueRetain(record);
  if (CopyAsBaseTypeAndRelease(record, base_type, r_copy)) return true;
  ZnValueRelease(record);
  return false;
}

bool ZnRecordCopyAsBaseTypeAndRelease(ZnRecordRef record, ZnTypeInfoRef base_type, ZnRecordRef* r_copy) {
  return CopyAsBaseTypeAndRelease(record, base_type, r_copy);
}

bool ZnRecordCopyAsDerivedType(ZnRecordRef record, ZnTypeInfoRef derived_type, ZnRecordRef* r_copy) {
  ZnValueRetain(record);
  if (CopyAsDerivedTypeAndRelease(record, derived_type, r_copy)) return true;
  ZnValueRelease(record);
  return false;
}

bool ZnRecordCopyAsDerivedTypeAndRelease(ZnRecordRef record, ZnTypeInfoRef derived_type, ZnRecordRef* r_copy) {
  return CopyAsDerivedTypeAndRelease(record, derived_type, r_copy);
}

bool ZnRecordsInitialize() {
  ZnValueRegisterTypeOps(kZnValueTypeCodeRecord, &kZnRecordTypeOps);
  return true;
}

void ZnRecordsFinalize() {}
