// Foreign value cells: creation from native contents or by export from a
// foundation value, and the value-core operations of type code 15.
#include <cstring>

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/string.h"
#include "handler_private.h"

namespace {

// Builds cells that carry a native value behind a fixed header, and supplies the operations the
// value core calls on them. The three creators follow one path: find the type's descriptor,
// allocate a cell, fill its contents by copy, move or export, then mark it live in FinishCell. A
// failed fill goes to DiscardCell instead, where the missing live flag keeps finalize away from
// unfinished contents. The cell keeps the type info it was made with, and the later operations
// look the callbacks up again through it.
ZnForeignValueCell* ForeignCellOf(ZnValueRef value) { return static_cast<ZnForeignValueCell*>(value); }

// The contents start at the header size rounded up to the strictest alignment, so a native type
// with ordinary alignment can sit there. With an alignment of 16, a 24-byte header gives (24 + 15)
// / 16 * 16 = 32.
void* ContentsOf(ZnValueRef value) { return reinterpret_cast<uint8_t*>(value) + kZnForeignContentsOffset; }

// The descriptor of a foreign type (stepping through one named type), or
// false with the error for an unbound or non-foreign type.
bool DescriptorOf(ZnTypeInfoRef type, const ZnForeignTypeDescriptor** r_descriptor) {
  // Tested first because the descriptor lookup gives null for an unbound name too, and the caller
  // would then be told that the type is not foreign.
  if (ZnTypeInfoIsNamed(type) && !ZnNamedTypeInfoIsBound(type)) return ZnErrorThrowUnboundType(type);
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(type);
  if (descriptor == nullptr) return ZnErrorThrowGeneric(ZnSTR("typeinfo is not a foreign type"));
  *r_descriptor = descriptor;
  return true;
}

// A cell whose contents are not live yet, so that freeing it skips finalize.
bool AllocateForeignCell(ZnTypeInfoRef type, const ZnForeignTypeDescriptor* descriptor, ZnValueRef* r_cell) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeForeignValue, kZnForeignContentsOffset + descriptor->size, &cell))
    return false;
  // The type is kept as passed, so a value made under a named type stays tied to that name and not
  // to the foreign type behind it.
  ForeignCellOf(cell)->type_info = ZnValueRetain(type);
  *r_cell = cell;
  return true;
}

// Frees a half-made cell; a callback that failed without saying why gets a
// generic error so that exactly one error is pending.
bool DiscardCell(ZnValueRef cell, const char* reason) {
  // Runs ForeignDestroy with the live flag clear: the type reference is given back and the
  // contents are left alone.
  ZnValueRelease(cell);
  if (!ZnErrorIsPending()) ZnErrorThrowGeneric(ZnSTR(reason));
  return false;
}

// Must be the last step of a creator, since from here on releasing the cell finalizes its
// contents.
bool FinishCell(ZnValueRef cell, ZnForeignValueRef* r_value) {
  cell->flags |= kZnForeignValueFlagLive;
  *r_value = cell;
  return true;
}

// ---------------------------------------------------------------------------
// Value-core operations for type code 15.

void ForeignDestroy(ZnValueRef value) {
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(ForeignCellOf(value)->type_info);
  if ((value->flags & kZnForeignValueFlagLive) != 0 && descriptor != nullptr && descriptor->finalize != nullptr)
    descriptor->finalize(ContentsOf(value));
  // Released last, because the descriptor used above is stored inside the type info.
  ZnValueRelease(ForeignCellOf(value)->type_info);
}

uint32_t ForeignHash(ZnValueRef value) {
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(ForeignCellOf(value)->type_info);
  uint32_t hash = 0;
  // Without a working hash callback the values share hash 0, which is slow in a table but keeps
  // equal values on equal hashes.
  if (descriptor == nullptr || descriptor->hash == nullptr || !descriptor->hash(ContentsOf(value), &hash)) return 0;
  return hash;
}

bool ForeignEqual(ZnValueRef left, ZnValueRef right) {
  // Contents are comparable only under the same foreign type.
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(ForeignCellOf(left)->type_info);
  // Descriptors are compared by address. A value made under a name and one made under the foreign
  // type bound to it reach the same descriptor, so they can be equal.
  if (descriptor == nullptr || descriptor != ZnForeignTypeInfoGetDescriptor(ForeignCellOf(right)->type_info))
    return false;
  bool equal = false;
  if (descriptor->equal == nullptr || !descriptor->equal(ContentsOf(left), ContentsOf(right), &equal)) return false;
  return equal;
}

bool ForeignDescribe(ZnValueRef value, ZnStringRef* r_description) {
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(ForeignCellOf(value)->type_info);
  if (descriptor != nullptr && descriptor->describe != nullptr)
    return descriptor->describe(ContentsOf(value), r_description);
  return ZnStringFormat(r_description, "<foreign: %p>", static_cast<void*>(value));
}

constexpr ZnValueTypeOps kForeignOps = {
    ForeignDestroy, ForeignHash, ForeignEqual, ForeignDescribe, nullptr, nullptr, nullptr,
};

}  // namespace

void ZnForeignRegisterTypeOps() { ZnValueRegisterTypeOps(kZnValueTypeCodeForeignValue, &kForeignOps); }

bool ZnForeignValueCreate(ZnTypeInfoRef type, const void* contents, ZnForeignValueRef* r_value) {
  const ZnForeignTypeDescriptor* descriptor = nullptr;
  if (!DescriptorOf(type, &descriptor)) return false;
  ZnValueRef cell;
  if (!AllocateForeignCell(type, descriptor, &cell)) return false;
  if (descriptor->copy == nullptr) {
    // Without a copy callback the plain bytes are the value. The size test lets an empty type be
    // created from null contents.
    if (descriptor->size > 0) std::memcpy(ContentsOf(cell), contents, descriptor->size);
  } else if (!descriptor->copy(const_cast<void*>(contents), ContentsOf(cell))) {
    return DiscardCell(cell, "foreign value copy failed");
  }
  return FinishCell(cell, r_value);
}

bool ZnForeignValueCreateAndRelease(ZnTypeInfoRef type, void* contents, ZnForeignValueRef* r_value) {
  const ZnForeignTypeDescriptor* descriptor = nullptr;
  if (!DescriptorOf(type, &descriptor)) return false;
  ZnValueRef cell;
  if (!AllocateForeignCell(type, descriptor, &cell)) return false;
  if (descriptor->move == nullptr) {
    // Without a move callback the bytes change hands as they are; once the cell is live, its
    // finalize covers whatever they refer to.
    if (descriptor->size > 0) std::memcpy(ContentsOf(cell), contents, descriptor->size);
  } else if (!descriptor->move(contents, ContentsOf(cell))) {
    return DiscardCell(cell, "foreign value move failed");
  }
  return FinishCell(cell, r_value);
}

bool ZnForeignValueExport(ZnTypeInfoRef type, ZnValueRef value, ZnForeignValueRef* r_value) {
  const ZnForeignTypeDescriptor* descriptor = nullptr;
  if (!DescriptorOf(type, &descriptor)) return false;
  // Checked before allocating, so there is no cell to discard on this path.
  if (descriptor->export_value == nullptr) return ZnForeignThrowExportError(type, "no export conversion");
  ZnValueRef cell;
  if (!AllocateForeignCell(type, descriptor, &cell)) return false;
  if (!descriptor->export_value(value, false, ContentsOf(cell))) return DiscardCell(cell, "foreign export failed");
  return FinishCell(cell, r_value);
}

// Points into the cell, so it holds good only while the value is alive.
void* ZnForeignValueGetContentsPtr(ZnForeignValueRef value) { return ContentsOf(value); }
