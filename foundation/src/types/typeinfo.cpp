// Type info cells: creation of every kind, accessors, naming and binding, the
// value-core operations of type code 13 and the built-in named types.
#include <cstring>

#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "typeinfo_private.h"

// Makes the cells that describe types and keeps the built-in ones in these globals. Creators
// allocate a cell of one kind, fill it with retained parts and hand it to FinishTypeInfo, which
// uniques it, so that equal types end up as one cell and can be compared by address. Named types
// are the part that changes: they start unbound, are bound later, and the readers of foreign,
// record, handler, error and custom contents first step through one such binding.
// ZnTypeInfosInitialize fills the globals and ZnTypeInfosFinalize clears them.
ZnTypeInfoRef kZnNullTypeInfo = nullptr;
ZnTypeInfoRef kZnBooleanTypeInfo = nullptr;
ZnTypeInfoRef kZnNumberTypeInfo = nullptr;
ZnTypeInfoRef kZnStringTypeInfo = nullptr;
ZnTypeInfoRef kZnNameTypeInfo = nullptr;
ZnTypeInfoRef kZnDataTypeInfo = nullptr;
ZnTypeInfoRef kZnArrayTypeInfo = nullptr;
ZnTypeInfoRef kZnListTypeInfo = nullptr;
ZnTypeInfoRef kZnSetTypeInfo = nullptr;
ZnTypeInfoRef kZnProperListTypeInfo = nullptr;
ZnTypeInfoRef kZnAnyTypeInfo = nullptr;

namespace {

// Type hashes never leave the process, so any good mixing step will do.
uint32_t HashMix(uint32_t hash, uint32_t value) {
  // The shifted running hash makes the result depend on order, so two record fields that change
  // places normally give another hash. The arithmetic is unsigned, so overflow simply wraps.
  hash ^= value + 0x9E3779B9u + (hash << 6) + (hash >> 2);
  return hash;
}

void ReleaseIfSet(ZnValueRef value) {
  if (value != nullptr) ZnValueRelease(value);
}

// Creators take their references through this, so an absent part stays null and ReleaseIfSet skips
// it when the cell dies.
ZnValueRef RetainIfSet(ZnValueRef value) {
  return value != nullptr ? ZnValueRetain(value) : nullptr;
}

// ---------------------------------------------------------------------------
// Value-core operations for type code 13.

void TypeInfoDestroy(ZnValueRef value) {
  ZnTypeInfoCell* cell = ZnTypeInfoCellOf(value);
  // Gives back what the creator of the kind retained or allocated. Cells also arrive here half
  // filled after a failed allocation, so a creator must not store a count before the entries it
  // covers.
  switch (ZnTypeInfoGetKind(value)) {
    case kZnTypeInfoKindCustom:
      ReleaseIfSet(cell->custom.base);
      break;
    case kZnTypeInfoKindRecord:
      for (uint32_t i = 0; i < cell->record.field_count; i++) {
        ReleaseIfSet(cell->record.fields[i].name);
        ReleaseIfSet(cell->record.fields[i].type);
      }
      ZnMemoryDeleteArray(cell->record.fields);
      ReleaseIfSet(cell->record.base);
      break;
    case kZnTypeInfoKindHandler: {
      for (uint32_t i = 0; i < cell->handler.parameter_count; i++)
        ReleaseIfSet(cell->handler.parameters[i].type);
      ZnMemoryDeleteArray(cell->handler.parameters);
      ReleaseIfSet(cell->handler.return_type);
      // The array alone is freed; its entries are not released one by one.
      ZnMemoryDeleteArray(cell->handler.layout_types);
      ZnHandlerTypeInfoCallInterface* node = cell->handler.call_interfaces;
      while (node != nullptr) {
        // The link has to be read before its node is freed.
        ZnHandlerTypeInfoCallInterface* next = node->next;
        ZnMemoryDelete(node);
        node = next;
      }
      break;
    }
    case kZnTypeInfoKindError:
      ReleaseIfSet(cell->error.domain);
      ReleaseIfSet(cell->error.message);
      break;
    case kZnTypeInfoKindForeign:
      ReleaseIfSet(cell->foreign.descriptor.basetype);
      ReleaseIfSet(cell->foreign.descriptor.bridgetype);
      // This is the cell's own copy of the codes, made by ZnForeignTypeInfoCreate, and not the
      // array the caller passed. The cast merely removes the const of the descriptor field.
      ZnMemoryDeleteArray(const_cast<ZnForeignLayoutCode*>(cell->foreign.descriptor.layout));
      ZnMemoryDeleteArray(cell->foreign.struct_elements);
      break;
    case kZnTypeInfoKindOptional:
      ReleaseIfSet(cell->optional.base);
      break;
    case kZnTypeInfoKindAlias:
      ReleaseIfSet(cell->alias.name);
      ReleaseIfSet(cell->alias.target);
      break;
    case kZnTypeInfoKindNamed:
      ReleaseIfSet(cell->named.name);
      ReleaseIfSet(cell->named.bound);
      break;
    // The built-in kinds own nothing beyond the cell itself.
    default:
      break;
  }
}

// Has to agree with TypeInfoEqual: cells which that function calls equal must hash alike, or
// uniquing would miss the existing cell. Parts are hashed by address because they are compared by
// address there.
uint32_t TypeInfoHash(ZnValueRef value) {
  ZnTypeInfoCell* cell = ZnTypeInfoCellOf(value);
  ZnTypeInfoKind kind = ZnTypeInfoGetKind(value);
  uint32_t hash = ZnHashInteger(static_cast<int32_t>(kind));
  switch (kind) {
    case kZnTypeInfoKindCustom:
    case kZnTypeInfoKindForeign:
      // Hashing by identity makes each creation a type of its own, even from an identical
      // descriptor or callback table.
      return HashMix(hash, ZnHashPointer(value));
    case kZnTypeInfoKindOptional:
      return HashMix(hash, ZnHashPointer(cell->optional.base));
    case kZnTypeInfoKindNamed:
      // Types with the empty name do not share a cell, so the cell's own address takes the place
      // of the name.
      if (cell->named.name == kZnEmptyName) return HashMix(hash, ZnHashPointer(value));
      // The bound type is left out on purpose. Binding and unbinding change it while the cell is
      // already uniqued, and a hash that moved with it would make the cell impossible to find
      // again.
      return HashMix(hash, ZnHashPointer(cell->named.name));
    case kZnTypeInfoKindAlias:
      if (cell->alias.name == kZnEmptyName) return HashMix(hash, ZnHashPointer(value));
      hash = HashMix(hash, ZnHashPointer(cell->alias.name));
      return HashMix(hash, ZnHashPointer(cell->alias.target));
    case kZnTypeInfoKindError:
      hash = HashMix(hash, ZnHashPointer(cell->error.domain));
      return HashMix(hash, ZnHashPointer(cell->error.message));
    case kZnTypeInfoKindRecord:
      hash = HashMix(hash, ZnHashPointer(cell->record.base));
      hash = HashMix(hash, ZnHashUInteger(cell->record.field_count));
      for (uint32_t i = 0; i < cell->record.field_count; i++) {
        hash = HashMix(hash, ZnHashPointer(cell->record.fields[i].name));
        hash = HashMix(hash, ZnHashPointer(cell->record.fields[i].type));
      }
      return hash;
    case kZnTypeInfoKindHandler:
      // The foreign-handler flag is not mixed in. Two handler types that differ just in that flag
      // share a hash, and TypeInfoEqual tells them apart.
      hash = HashMix(hash, ZnHashUInteger(cell->handler.parameter_count));
      hash = HashMix(hash, ZnHashPointer(cell->handler.return_type));
      for (uint32_t i = 0; i < cell->handler.parameter_count; i++) {
        hash = HashMix(hash, ZnHashPointer(cell->handler.parameters[i].type));
        hash = HashMix(hash, ZnHashUInteger(cell->handler.parameters[i].mode));
      }
      return hash;
    default:
      return hash;
  }
}

// Compares one level deep: parts match when they are the same cell. This is enough for part types
// that were uniqued when made, and it also ends for a record that refers back to itself through a
// named type.
bool TypeInfoEqual(ZnValueRef left, ZnValueRef right) {
  if (left == right) return true;
  ZnTypeInfoKind kind = ZnTypeInfoGetKind(left);
  if (kind != ZnTypeInfoGetKind(right)) return false;
  ZnTypeInfoCell* a = ZnTypeInfoCellOf(left);
  ZnTypeInfoCell* b = ZnTypeInfoCellOf(right);
  switch (kind) {
    case kZnTypeInfoKindCustom:
    case kZnTypeInfoKindForeign:
      return false;
    case kZnTypeInfoKindRecord:
      // The counts must match before the loop, which indexes both arrays with the same i.
      if (a->record.field_count != b->record.field_count || a->record.base != b->record.base) return false;
      for (uint32_t i = 0; i < a->record.field_count; i++) {
        // Position counts as well as content, so fields (a, b) and (b, a) make two different
        // record types.
        if (a->record.fields[i].name != b->record.fields[i].name ||
            a->record.fields[i].type != b->record.fields[i].type)
          return false;
      }
      return true;
    case kZnTypeInfoKindHandler:
      // A foreign handler type stays distinct from a plain one with the same signature.
      if ((left->flags & kZnTypeInfoFlagForeignHandler) != (right->flags & kZnTypeInfoFlagForeignHandler) ||
          a->handler.parameter_count != b->handler.parameter_count ||
          a->handler.return_type != b->handler.return_type)
        return false;
      for (uint32_t i = 0; i < a->handler.parameter_count; i++) {
        if (a->handler.parameters[i].type != b->handler.parameters[i].type ||
            a->handler.parameters[i].mode != b->handler.parameters[i].mode)
          return false;
      }
      return true;
    case kZnTypeInfoKindError:
      // The message is compared by address, so equal texts held in two different string cells make
      // two error types.
      return a->error.domain == b->error.domain && a->error.message == b->error.message;
    case kZnTypeInfoKindOptional:
      return a->optional.base == b->optional.base;
    case kZnTypeInfoKindAlias:
      // An alias with the empty name hashes by identity, so it is equal only
      // to itself.
      if (a->alias.name == kZnEmptyName) return false;
      return a->alias.name == b->alias.name && a->alias.target == b->alias.target;
    case kZnTypeInfoKindNamed:
      if (a->named.name == kZnEmptyName) return false;
      return a->named.name == b->named.name;
    default:
      // Built-in kinds carry no contents, so two cells of the same kind are equal.
      return true;
  }
}

// Named types are shown by name. The rest, aliases included, appear as unnamed with their address,
// and an optional adds its prefix without describing its base.
bool TypeInfoDescribe(ZnValueRef value, ZnStringRef* r_description) {
  const char* prefix = ZnTypeInfoGetKind(value) == kZnTypeInfoKindOptional ? "optional " : "";
  if (ZnTypeInfoGetKind(value) == kZnTypeInfoKindNamed)
    return ZnStringFormat(r_description, "<type: %s%@>", prefix,
                          ZnNameGetString(ZnTypeInfoCellOf(value)->named.name));
  return ZnStringFormat(r_description, "<type: %sunnamed[%p]>", prefix, static_cast<void*>(value));
}

// Reads the global at the time of the call, so the answer is null until ZnTypeInfosInitialize has
// made the undefined type. No reference is added.
ZnTypeInfoRef TypeInfoTypeInfo(ZnValueRef) { return kZnNullTypeInfo; }

constexpr ZnValueTypeOps kTypeInfoOps = {
    TypeInfoDestroy, TypeInfoHash, TypeInfoEqual, TypeInfoDescribe, nullptr, nullptr, TypeInfoTypeInfo,
};

// Errors are initialised before type infos but create named error types, so
// the operations are registered by the first creation.
bool g_ops_registered = false;

void EnsureOpsRegistered() {
  if (g_ops_registered) return;
  ZnValueRegisterTypeOps(kZnValueTypeCodeTypeInfo, &kTypeInfoOps);
  g_ops_registered = true;
}

// ---------------------------------------------------------------------------
// Creation helpers.

bool AllocateTypeInfo(ZnTypeInfoKind kind, ZnTypeInfoCell** r_cell) {
  EnsureOpsRegistered();
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeTypeInfo, sizeof(ZnTypeInfoCell), &cell)) return false;
  // The kind shares the flags word with bits such as the foreign-handler flag, hence the or. It is
  // set at once because TypeInfoDestroy picks its case by kind, even for a cell that is given up
  // half made.
  cell->flags |= kind;
  *r_cell = ZnTypeInfoCellOf(cell);
  return true;
}

// Uniques the new cell; on failure the cell is released.
bool FinishTypeInfo(ZnTypeInfoCell* cell, ZnTypeInfoRef* r_type) {
  // The cell must be complete by now, since uniquing depends on its hash and equality. The type
  // handed back may be an older equal cell, so callers must go on with r_type and not touch the
  // cell they filled.
  if (!ZnValueInterAndRelease(cell, r_type)) {
    ZnValueRelease(cell);
    return false;
  }
  return true;
}

// Counts entries up to the first one for which `is_end` holds when `count` is
// negative.
template <typename T, typename IsEnd>
uint32_t EntryCount(const T* entries, int32_t count, IsEnd is_end) {
  // A count of zero or more is taken at its word, without looking for an end mark. With -1,
  // entries named x, y and null count as 2, and a null array counts as 0.
  if (count >= 0) return static_cast<uint32_t>(count);
  uint32_t n = 0;
  while (entries != nullptr && !is_end(entries[n])) n++;
  return n;
}

// The name a type info offers in the double-bind message.
ZnNameRef OfferedName(ZnTypeInfoRef type) {
  if (type == nullptr) return nullptr;
  switch (ZnTypeInfoGetKind(type)) {
    case kZnTypeInfoKindNamed:
      return ZnTypeInfoCellOf(type)->named.name;
    case kZnTypeInfoKindAlias:
      return ZnTypeInfoCellOf(type)->alias.name;
    case kZnTypeInfoKindError:
      // An error type info carries no name of its own, so its domain is reported.
      return ZnTypeInfoCellOf(type)->error.domain;
    default:
      return nullptr;
  }
}

// Makes the named type of `name`, binds `inner` to it and gives the named one.
// Consumes `inner` in every case.
bool BindNewNamed(ZnNameRef name, ZnTypeInfoRef inner, ZnTypeInfoRef* r_type) {
  ZnTypeInfoRef named;
  // Creating a name that exists already gives the existing cell. A second definition under a bound
  // name therefore gets past this step and fails in the bind below.
  if (!ZnNamedTypeInfoCreate(name, &named)) {
    ZnValueRelease(inner);
    return false;
  }
  bool bound = ZnNamedTypeInfoBind(named, inner);
  // The binding holds its own reference by now, so the one passed in is dropped here whether or
  // not the bind worked.
  ZnValueRelease(inner);
  if (!bound) {
    // If the name existed before, this gives back just the reference taken above; the older type
    // and its binding stay.
    ZnValueRelease(named);
    return false;
  }
  *r_type = named;
  return true;
}

// A null result marks a code without a libffi type, and ZnForeignTypeInfoCreate relies on that to
// reject bad layouts. A boolean travels as one unsigned byte, like UInt8. The returned types are
// libffi's own statics and must not be freed.
ffi_type* FfiTypeForCode(ZnForeignLayoutCode code) {
  switch (code) {
    case kZnForeignLayoutCodeVoid: return &ffi_type_void;
    case kZnForeignLayoutCodeBoolean: return &ffi_type_uint8;
    case kZnForeignLayoutCodeUInt8: return &ffi_type_uint8;
    case kZnForeignLayoutCodeSInt8: return &ffi_type_sint8;
    case kZnForeignLayoutCodeUInt16: return &ffi_type_uint16;
    case kZnForeignLayoutCodeSInt16: return &ffi_type_sint16;
    case kZnForeignLayoutCodeUInt32: return &ffi_type_uint32;
    case kZnForeignLayoutCodeSInt32: return &ffi_type_sint32;
    case kZnForeignLayoutCodeUInt64: return &ffi_type_uint64;
    case kZnForeignLayoutCodeSInt64: return &ffi_type_sint64;
    case kZnForeignLayoutCodeFloat: return &ffi_type_float;
    case kZnForeignLayoutCodeDouble: return &ffi_type_double;
    case kZnForeignLayoutCodePointer: return &ffi_type_pointer;
    default: return nullptr;
  }
}

// Built-in named types, in the order they are made.
struct BuiltinNamedType {
  const char* name;
  ZnTypeInfoKind kind;
  ZnTypeInfoRef* slot;
};
// Drives both start and stop, so a new built-in type needs one row here plus its global and
// accessor. Note the crossed words: the public name ending in "stringlist" belongs to the list
// kind, and the one ending in "list" to the proper list kind.
const BuiltinNamedType kBuiltinNamedTypes[] = {
    {"kestrova.lang.undefined", kZnTypeInfoKindNull, &kZnNullTypeInfo},
    {"kestrova.lang.boolean", kZnTypeInfoKindBoolean, &kZnBooleanTypeInfo},
    {"kestrova.lang.number", kZnTypeInfoKindNumber, &kZnNumberTypeInfo},
    {"kestrova.lang.string", kZnTypeInfoKindString, &kZnStringTypeInfo},
    {"kestrova.lang.name", kZnTypeInfoKindName, &kZnNameTypeInfo},
    {"kestrova.lang.data", kZnTypeInfoKindData, &kZnDataTypeInfo},
    {"kestrova.lang.array", kZnTypeInfoKindArray, &kZnArrayTypeInfo},
    {"kestrova.lang.stringlist", kZnTypeInfoKindList, &kZnListTypeInfo},
    {"kestrova.lang.set", kZnTypeInfoKindSet, &kZnSetTypeInfo},
    {"kestrova.lang.list", kZnTypeInfoKindProperList, &kZnProperListTypeInfo},
    {"kestrova.lang.any", kZnTypeInfoKindAny, &kZnAnyTypeInfo},
};

}  // namespace

// Follows a single binding. An unbound name gives null, a name bound to another name gives that
// second name, and a type of another kind comes back unchanged. No reference is added.
ZnTypeInfoRef ZnTypeInfoStepNamed(ZnTypeInfoRef type) {
  if (type != nullptr && ZnTypeInfoGetKind(type) == kZnTypeInfoKindNamed) return ZnTypeInfoCellOf(type)->named.bound;
  return type;
}

// ---------------------------------------------------------------------------
// Built-in constants.

ZnTypeInfoRef ZnAnyTypeInfo() { return kZnAnyTypeInfo; }
// Like its neighbours, hands out the global without a reference, and gives null before start and
// after stop.
ZnTypeInfoRef ZnNullTypeInfo() { return kZnNullTypeInfo; }
ZnTypeInfoRef ZnBooleanTypeInfo() { return kZnBooleanTypeInfo; }
ZnTypeInfoRef ZnNumberTypeInfo() { return kZnNumberTypeInfo; }
ZnTypeInfoRef ZnStringTypeInfo() { return kZnStringTypeInfo; }
ZnTypeInfoRef ZnNameTypeInfo() { return kZnNameTypeInfo; }
ZnTypeInfoRef ZnDataTypeInfo() { return kZnDataTypeInfo; }
ZnTypeInfoRef ZnArrayTypeInfo() { return kZnArrayTypeInfo; }
ZnTypeInfoRef ZnSetTypeInfo() { return kZnSetTypeInfo; }
ZnTypeInfoRef ZnListTypeInfo() { return kZnListTypeInfo; }
ZnTypeInfoRef ZnProperListTypeInfo() { return kZnProperListTypeInfo; }

// These tests look at the cell itself and do not follow bindings: a name bound to a foreign type
// is named here, not foreign.
bool ZnTypeInfoIsAlias(ZnTypeInfoRef type) { return ZnTypeInfoGetKind(type) == kZnTypeInfoKindAlias; }
bool ZnTypeInfoIsNamed(ZnTypeInfoRef type) { return ZnTypeInfoGetKind(type) == kZnTypeInfoKindNamed; }
bool ZnTypeInfoIsOptional(ZnTypeInfoRef type) { return ZnTypeInfoGetKind(type) == kZnTypeInfoKindOptional; }
bool ZnTypeInfoIsHandler(ZnTypeInfoRef type) { return ZnTypeInfoGetKind(type) == kZnTypeInfoKindHandler; }
bool ZnTypeInfoIsRecord(ZnTypeInfoRef type) { return ZnTypeInfoGetKind(type) == kZnTypeInfoKindRecord; }
bool ZnTypeInfoIsError(ZnTypeInfoRef type) { return ZnTypeInfoGetKind(type) == kZnTypeInfoKindError; }
bool ZnTypeInfoIsForeign(ZnTypeInfoRef type) { return ZnTypeInfoGetKind(type) == kZnTypeInfoKindForeign; }
bool ZnTypeInfoIsCustom(ZnTypeInfoRef type) { return ZnTypeInfoGetKind(type) == kZnTypeInfoKindCustom; }

// ---------------------------------------------------------------------------
// Built-in, alias, named and optional type infos.

bool ZnBuiltinTypeInfoCreate(ZnTypeInfoKind kind, ZnTypeInfoRef* r_type) {
  // Other kinds carry contents that a bare cell would lack.
  if (kind > kZnTypeInfoKindProperList && kind != kZnTypeInfoKindAny)
    return ZnErrorThrowGeneric(ZnSTR("not a builtin typeinfo kind"));
  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kind, &cell)) return false;
  // With no contents to differ in, repeated creations of one kind end up sharing one cell.
  return FinishTypeInfo(cell, r_type);
}

// Unlike a named type, an alias has its target fixed at creation and counted in its identity: the
// same name with two targets makes two types. ZnTypeInfoStepNamed does not look through it.
bool ZnAliasTypeInfoCreate(ZnNameRef name, ZnTypeInfoRef target, ZnTypeInfoRef* r_type) {
  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kZnTypeInfoKindAlias, &cell)) return false;
  cell->alias.name = RetainIfSet(name);
  cell->alias.target = RetainIfSet(target);
  return FinishTypeInfo(cell, r_type);
}

ZnNameRef ZnAliasTypeInfoGetName(ZnTypeInfoRef alias) {
  return ZnTypeInfoIsAlias(alias) ? ZnTypeInfoCellOf(alias)->alias.name : nullptr;
}

ZnTypeInfoRef ZnAliasTypeInfoGetTarget(ZnTypeInfoRef alias) {
  return ZnTypeInfoIsAlias(alias) ? ZnTypeInfoCellOf(alias)->alias.target : nullptr;
}

// Gives an unbound type for a new name. For a name still in use it gives the existing cell, along
// with any binding it already has.
bool ZnNamedTypeInfoCreate(ZnNameRef name, ZnTypeInfoRef* r_type) {
  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kZnTypeInfoKindNamed, &cell)) return false;
  cell->named.name = RetainIfSet(name);
  return FinishTypeInfo(cell, r_type);
}

ZnNameRef ZnNamedTypeInfoGetName(ZnTypeInfoRef named) {
  return ZnTypeInfoIsNamed(named) ? ZnTypeInfoCellOf(named)->named.name : nullptr;
}

// Also false for a type that is not named, so callers test ZnTypeInfoIsNamed first when the
// difference matters.
bool ZnNamedTypeInfoIsBound(ZnTypeInfoRef named) { return ZnNamedTypeInfoGetBoundTypeInfo(named) != nullptr; }

ZnTypeInfoRef ZnNamedTypeInfoGetBoundTypeInfo(ZnTypeInfoRef named) {
  return ZnTypeInfoIsNamed(named) ? ZnTypeInfoCellOf(named)->named.bound : nullptr;
}

// The binding is written into the shared cell, so everyone who holds the named type sees it at
// once.
bool ZnNamedTypeInfoBind(ZnTypeInfoRef named, ZnTypeInfoRef type) {
  if (!ZnTypeInfoIsNamed(named) || type == nullptr)
    return ZnErrorThrowGeneric(ZnSTR("Can't bind typeinfo: not a named typeinfo"));
  ZnTypeInfoCell* cell = ZnTypeInfoCellOf(named);
  // A binding is not replaced silently; the old one has to be removed with ZnNamedTypeInfoUnbind
  // first. Binding the same type a second time is refused as well.
  if (cell->named.bound != nullptr)
    return ZnErrorThrowGenericWithMessage(ZnSTR("Can't bind typeinfo %{name}: already bound to %{self}"),
                                          "name", static_cast<ZnValueRef>(OfferedName(type)), "self",
                                          static_cast<ZnValueRef>(cell->named.name), nullptr);
  cell->named.bound = ZnValueRetain(type);
  return true;
}

bool ZnNamedTypeInfoUnbind(ZnTypeInfoRef named) {
  if (ZnNamedTypeInfoGetBoundTypeInfo(named) == nullptr)
    return ZnErrorThrowGeneric(ZnSTR("Can't unbind typeinfo: not bound"));
  ZnTypeInfoCell* cell = ZnTypeInfoCellOf(named);
  // May free the bound type. Code that got it from ZnNamedTypeInfoResolve and did not retain it
  // cannot use it after this.
  ZnValueRelease(cell->named.bound);
  cell->named.bound = nullptr;
  return true;
}

// The type handed out is borrowed from the binding, in contrast to the creators, whose result the
// caller must release.
bool ZnNamedTypeInfoResolve(ZnTypeInfoRef named, ZnTypeInfoRef* r_bound_type) {
  ZnTypeInfoRef bound = ZnNamedTypeInfoGetBoundTypeInfo(named);
  if (bound == nullptr) return ZnErrorThrowGeneric(ZnSTR("Can't resolve typeinfo: not bound"));
  *r_bound_type = bound;
  return true;
}

bool ZnOptionalTypeInfoCreate(ZnTypeInfoRef base, ZnTypeInfoRef* r_type) {
  // Optional does not nest: asking for the optional of an optional number gives the same optional
  // number back, with a new reference. A name bound to an optional is still wrapped, because the
  // test sees the named kind.
  if (base != nullptr && ZnTypeInfoIsOptional(base)) {
    *r_type = ZnValueRetain(base);
    return true;
  }
  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kZnTypeInfoKindOptional, &cell)) return false;
  cell->optional.base = RetainIfSet(base);
  return FinishTypeInfo(cell, r_type);
}

ZnTypeInfoRef ZnOptionalTypeInfoGetBaseTypeInfo(ZnTypeInfoRef optional) {
  return ZnTypeInfoIsOptional(optional) ? ZnTypeInfoCellOf(optional)->optional.base : nullptr;
}

// ---------------------------------------------------------------------------
// Foreign type infos.

bool ZnForeignTypeInfoCreate(const ZnForeignTypeDescriptor* descriptor, ZnTypeInfoRef* r_type) {
  uint32_t count = descriptor->layout_size;
  if (count > 0 && descriptor->layout == nullptr)
    return ZnErrorThrowGeneric(ZnSTR("invalid foreign layout"));
  // A structure cannot hold void, and unknown codes have no libffi type.
  for (uint32_t i = 0; i < count; i++) {
    ZnForeignLayoutCode code = descriptor->layout[i];
    // Void is accepted alone but not beside others: a layout of just Void passes, while Void
    // followed by SInt32 is rejected. Checking the codes before allocating means the later lookups
    // cannot give null.
    if (FfiTypeForCode(code) == nullptr || (count > 1 && code == kZnForeignLayoutCodeVoid))
      return ZnErrorThrowGeneric(ZnSTR("invalid foreign layout"));
  }

  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kZnTypeInfoKindForeign, &cell)) return false;
  ZnForeignTypeInfoContents& foreign = cell->foreign;
  // Copies sizes and callbacks by value, so the caller's descriptor need not outlive this call.
  foreign.descriptor = *descriptor;
  // The copy brought the caller's layout pointer along. It is cleared before the next allocation
  // can fail, since releasing the cell frees the layout it holds, and that must not be the
  // caller's array.
  foreign.descriptor.layout = nullptr;
  foreign.descriptor.layout_size = 0;
  // The copied pointers carried no references; these are the ones TypeInfoDestroy gives back.
  foreign.descriptor.basetype = RetainIfSet(descriptor->basetype);
  foreign.descriptor.bridgetype = RetainIfSet(descriptor->bridgetype);

  ZnForeignLayoutCode* codes;
  if (!ZnMemoryNewArray(count, codes)) {
    ZnValueRelease(cell);
    return false;
  }
  if (count > 0) std::memcpy(codes, descriptor->layout, count * sizeof(ZnForeignLayoutCode));
  foreign.descriptor.layout = codes;
  foreign.descriptor.layout_size = count;

  // A single code uses libffi's own type directly, so the value is passed as a plain scalar and
  // not as a structure with one member.
  if (count == 1) {
    foreign.layout_type = FfiTypeForCode(codes[0]);
  } else if (count > 1) {
    // The extra slot holds the null that ends a libffi element list. SInt32 and Double, for
    // example, need three slots: sint32, double, null.
    if (!ZnMemoryNewArray(count + 1, foreign.struct_elements)) {
      ZnValueRelease(cell);
      return false;
    }
    for (uint32_t i = 0; i < count; i++) foreign.struct_elements[i] = FfiTypeForCode(codes[i]);
    foreign.struct_elements[count] = nullptr;
    // Size and alignment are computed by libffi when a call interface is prepared.
    foreign.struct_type.size = 0;
    foreign.struct_type.alignment = 0;
    foreign.struct_type.type = FFI_TYPE_STRUCT;
    foreign.struct_type.elements = foreign.struct_elements;
    // Points into the cell itself, so the contents of this cell cannot be moved or copied
    // elsewhere without setting the pointer again.
    foreign.layout_type = &foreign.struct_type;
  }
  return FinishTypeInfo(cell, r_type);
}

bool ZnNamedForeignTypeInfoCreate(ZnNameRef name, const ZnForeignTypeDescriptor* descriptor,
                                  ZnTypeInfoRef* r_type) {
  ZnTypeInfoRef inner;
  if (!ZnForeignTypeInfoCreate(descriptor, &inner)) return false;
  // If the name is already bound, this fails and the foreign type made above is released with it.
  return BindNewNamed(name, inner, r_type);
}

// The result lies inside the type info, so it lasts as long as that cell does. Its address also
// identifies the type, which ForeignEqual depends on.
const ZnForeignTypeDescriptor* ZnForeignTypeInfoGetDescriptor(ZnTypeInfoRef type) {
  type = ZnTypeInfoStepNamed(type);
  if (type == nullptr || !ZnTypeInfoIsForeign(type)) return nullptr;
  return &ZnTypeInfoCellOf(type)->foreign.descriptor;
}

ffi_type* ZnForeignTypeInfoGetLayoutType(ZnTypeInfoRef type) {
  type = ZnTypeInfoStepNamed(type);
  if (type == nullptr || !ZnTypeInfoIsForeign(type)) return nullptr;
  return ZnTypeInfoCellOf(type)->foreign.layout_type;
}

// ---------------------------------------------------------------------------
// Record type infos.

bool ZnRecordTypeInfoCreate(const ZnRecordTypeInfoField* fields, int32_t field_count, ZnTypeInfoRef base_type,
                            ZnTypeInfoRef* r_type) {
  // With a negative count, the first field without a name ends the list.
  uint32_t count = EntryCount(fields, field_count, [](const ZnRecordTypeInfoField& f) { return f.name == nullptr; });
  if (count > 0 && fields == nullptr) return ZnErrorThrowGeneric(ZnSTR("invalid record fields"));
  // The base is stored as its bound type.
  if (base_type != nullptr && ZnTypeInfoIsNamed(base_type) && !ZnNamedTypeInfoResolve(base_type, &base_type))
    return false;

  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kZnTypeInfoKindRecord, &cell)) return false;
  if (!ZnMemoryNewArray(count, cell->record.fields)) {
    ZnValueRelease(cell);
    return false;
  }
  for (uint32_t i = 0; i < count; i++) {
    cell->record.fields[i].name = RetainIfSet(fields[i].name);
    cell->record.fields[i].type = RetainIfSet(fields[i].type);
  }
  // Stored after the entries are filled, so the release on a failed array allocation does not walk
  // fields that are not there.
  cell->record.field_count = count;
  // When the base was given by name, this retains the type behind it. Unbinding that name later
  // leaves the record's base as it is.
  cell->record.base = RetainIfSet(base_type);
  return FinishTypeInfo(cell, r_type);
}

namespace {

// The record behind a type info after one named step, or null.
ZnTypeInfoCell* RecordCell(ZnTypeInfoRef type) {
  type = ZnTypeInfoStepNamed(type);
  if (type == nullptr || !ZnTypeInfoIsRecord(type)) return nullptr;
  return ZnTypeInfoCellOf(type);
}

// The field at `index` over the whole chain, or null.
const ZnRecordTypeInfoField* RecordField(ZnTypeInfoRef record, uint32_t index) {
  // Indexes run over the whole chain with the base's fields first, so a field keeps its index in
  // records derived from its own.
  uint32_t total = ZnRecordTypeInfoGetFieldCount(record);
  if (index >= total) return nullptr;
  // Walks from the most derived record down, with total as the end of the current record's range.
  // Take a base with 3 fields and a derived record with 2, so total is 5. The derived record
  // starts at 3: index 4 is its field 1. Index 1 lies below 3, so total becomes 3, the base starts
  // at 0, and its field 1 is the answer.
  for (ZnTypeInfoCell* cell = RecordCell(record); cell != nullptr; cell = RecordCell(cell->record.base)) {
    uint32_t first = total - cell->record.field_count;
    if (index >= first) return &cell->record.fields[index - first];
    total = first;
  }
  return nullptr;
}

}  // namespace

// Gives the direct base alone, borrowed from the record; null stands both for no base and for a
// type that is not a record.
ZnTypeInfoRef ZnRecordTypeInfoGetBaseType(ZnTypeInfoRef record) {
  ZnTypeInfoCell* cell = RecordCell(record);
  return cell != nullptr ? cell->record.base : nullptr;
}

uint32_t ZnRecordTypeInfoGetFieldCount(ZnTypeInfoRef record) {
  uint32_t count = 0;
  // RecordCell gives null for a missing base, which ends the loop, and for a type that is not a
  // record, which then counts 0 fields.
  for (ZnTypeInfoCell* cell = RecordCell(record); cell != nullptr; cell = RecordCell(cell->record.base))
    count += cell->record.field_count;
  return count;
}

ZnNameRef ZnRecordTypeInfoGetFieldName(ZnTypeInfoRef record, uint32_t index) {
  const ZnRecordTypeInfoField* field = RecordField(record, index);
  return field != nullptr ? field->name : nullptr;
}

ZnTypeInfoRef ZnRecordTypeInfoGetFieldType(ZnTypeInfoRef record, uint32_t index) {
  const ZnRecordTypeInfoField* field = RecordField(record, index);
  return field != nullptr ? field->type : nullptr;
}

// ---------------------------------------------------------------------------
// Handler type infos.

namespace {

bool CreateHandlerTypeInfo(bool foreign, const ZnHandlerTypeInfoParameter* parameters, int32_t parameter_count,
                           ZnTypeInfoRef return_type, ZnTypeInfoRef* r_type) {
  // With a negative count, the first parameter without a type ends the list. An explicit count
  // keeps such an entry, with a null type.
  uint32_t count =
      EntryCount(parameters, parameter_count, [](const ZnHandlerTypeInfoParameter& p) { return p.type == nullptr; });
  if (count > 0 && parameters == nullptr) return ZnErrorThrowGeneric(ZnSTR("invalid handler parameters"));
  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kZnTypeInfoKindHandler, &cell)) return false;
  // Has to be set before FinishTypeInfo, because the flag takes part in equality and a late change
  // would alter a cell that may be shared.
  if (foreign) cell->flags |= kZnTypeInfoFlagForeignHandler;
  if (!ZnMemoryNewArray(count, cell->handler.parameters)) {
    ZnValueRelease(cell);
    return false;
  }
  for (uint32_t i = 0; i < count; i++) {
    cell->handler.parameters[i].type = RetainIfSet(parameters[i].type);
    cell->handler.parameters[i].mode = parameters[i].mode;
  }
  // As with records, the count follows the entries, so an early release does not read parameters
  // that were not stored.
  cell->handler.parameter_count = count;
  cell->handler.return_type = RetainIfSet(return_type);
  return FinishTypeInfo(cell, r_type);
}

ZnTypeInfoCell* HandlerCell(ZnTypeInfoRef type) {
  type = ZnTypeInfoStepNamed(type);
  // An unbound name ends here too, so the accessors below answer with their defaults for it
  // instead of raising an error.
  if (type == nullptr || !ZnTypeInfoIsHandler(type)) return nullptr;
  return ZnTypeInfoCellOf(type);
}

}  // namespace

bool ZnHandlerTypeInfoCreate(const ZnHandlerTypeInfoParameter* parameters, int32_t parameter_count,
                             ZnTypeInfoRef return_type, ZnTypeInfoRef* r_type) {
  return CreateHandlerTypeInfo(false, parameters, parameter_count, return_type, r_type);
}

bool ZnForeignHandlerTypeInfoCreate(const ZnHandlerTypeInfoParameter* parameters, int32_t parameter_count,
                                    ZnTypeInfoRef return_type, ZnTypeInfoRef* r_type) {
  return CreateHandlerTypeInfo(true, parameters, parameter_count, return_type, r_type);
}

bool ZnHandlerTypeInfoIsForeign(ZnTypeInfoRef handler) {
  ZnTypeInfoCell* cell = HandlerCell(handler);
  return cell != nullptr && (cell->flags & kZnTypeInfoFlagForeignHandler) != 0;
}

ZnTypeInfoRef ZnHandlerTypeInfoGetReturnType(ZnTypeInfoRef handler) {
  ZnTypeInfoCell* cell = HandlerCell(handler);
  return cell != nullptr ? cell->handler.return_type : nullptr;
}

uint32_t ZnHandlerTypeInfoGetParameterCount(ZnTypeInfoRef handler) {
  ZnTypeInfoCell* cell = HandlerCell(handler);
  // Zero stands both for a handler without parameters and for a type that is no handler.
  return cell != nullptr ? cell->handler.parameter_count : 0;
}

ZnHandlerTypeParameterMode ZnHandlerTypeInfoGetParameterMode(ZnTypeInfoRef handler, uint32_t index) {
  ZnTypeInfoCell* cell = HandlerCell(handler);
  // An index past the end reads as an in parameter and raises no error, so callers should stay
  // within the parameter count.
  if (cell == nullptr || index >= cell->handler.parameter_count) return kZnHandlerTypeParameterModeIn;
  return cell->handler.parameters[index].mode;
}

ZnTypeInfoRef ZnHandlerTypeInfoGetParameterType(ZnTypeInfoRef handler, uint32_t index) {
  ZnTypeInfoCell* cell = HandlerCell(handler);
  if (cell == nullptr || index >= cell->handler.parameter_count) return nullptr;
  return cell->handler.parameters[index].type;
}

// ---------------------------------------------------------------------------
// Error type infos.

bool ZnErrorTypeInfoCreate(ZnNameRef domain, ZnStringRef message, ZnTypeInfoRef* r_type) {
  ZnStringRef frozen = nullptr;
  // The type keeps its own copy, so what the caller does with the message later cannot change a
  // uniqued type. It is made before the cell, which leaves no cell to undo if copying fails.
  if (message != nullptr && !ZnStringCopy(message, &frozen)) return false;
  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kZnTypeInfoKindError, &cell)) {
    // No cell owns the copy yet, so it has to be released by hand here.
    ReleaseIfSet(frozen);
    return false;
  }
  cell->error.domain = RetainIfSet(domain);
  // The reference from the copy passes to the cell without another retain; from here on, releasing
  // the cell also releases the message.
  cell->error.message = frozen;
  return FinishTypeInfo(cell, r_type);
}

bool ZnNamedErrorTypeInfoCreate(ZnNameRef name, ZnNameRef domain, ZnStringRef message, ZnTypeInfoRef* r_type) {
  ZnTypeInfoRef inner;
  if (!ZnErrorTypeInfoCreate(domain, message, &inner)) return false;
  // As for named foreign types, a name that is already bound makes this fail and drops the error
  // type just made.
  return BindNewNamed(name, inner, r_type);
}

ZnNameRef ZnErrorTypeInfoGetDomain(ZnTypeInfoRef error_type) {
  error_type = ZnTypeInfoStepNamed(error_type);
  if (error_type == nullptr || !ZnTypeInfoIsError(error_type)) return nullptr;
  return ZnTypeInfoCellOf(error_type)->error.domain;
}

ZnStringRef ZnErrorTypeInfoGetMessage(ZnTypeInfoRef error_type) {
  error_type = ZnTypeInfoStepNamed(error_type);
  if (error_type == nullptr || !ZnTypeInfoIsError(error_type)) return nullptr;
  // Borrowed from the type info; a caller that keeps the message beyond the type's life must
  // retain it.
  return ZnTypeInfoCellOf(error_type)->error.message;
}

// ---------------------------------------------------------------------------
// Custom type infos.

bool ZnCustomTypeInfoCreate(ZnTypeInfoRef base, const ZnValueCustomCallbacks* callbacks, ZnTypeInfoRef* r_type) {
  ZnTypeInfoCell* cell;
  if (!AllocateTypeInfo(kZnTypeInfoKindCustom, &cell)) return false;
  // The table is copied into the type, so the caller's may be temporary. Handler values differ
  // here: they keep just a pointer to theirs.
  if (callbacks != nullptr) cell->custom.callbacks = *callbacks;
  cell->custom.base = RetainIfSet(base);
  // Custom types are equal by identity, so two calls with the same base and callbacks give two
  // separate types.
  return FinishTypeInfo(cell, r_type);
}

bool ZnNamedCustomTypeInfoCreate(ZnNameRef name, ZnTypeInfoRef base, const ZnValueCustomCallbacks* callbacks,
                                 ZnTypeInfoRef* r_type) {
  ZnTypeInfoRef inner;
  if (!ZnCustomTypeInfoCreate(base, callbacks, &inner)) return false;
  return BindNewNamed(name, inner, r_type);
}

const ZnValueCustomCallbacks* ZnCustomTypeInfoGetCallbacks(ZnTypeInfoRef type) {
  type = ZnTypeInfoStepNamed(type);
  if (type == nullptr || !ZnTypeInfoIsCustom(type)) return nullptr;
  // Points into the type info and lives as long as it does. Null means the type is not custom, or
  // is an unbound name.
  return &ZnTypeInfoCellOf(type)->custom.callbacks;
}

// ---------------------------------------------------------------------------
// Start and stop.

bool ZnTypeInfosInitialize() {
  EnsureOpsRegistered();
  // Stops at the first failure and leaves the slots made so far filled. ZnTypeInfosFinalize can
  // clean up after that, since it skips slots that are still null.
  for (const BuiltinNamedType& entry : kBuiltinNamedTypes) {
    ZnNameRef name;
    if (!ZnNameCreateWithNativeChars(entry.name, static_cast<uint32_t>(std::strlen(entry.name)), &name)) return false;
    ZnTypeInfoRef builtin;
    if (!ZnBuiltinTypeInfoCreate(entry.kind, &builtin)) {
      ZnValueRelease(name);
      return false;
    }
    // The slot is written on success alone, and it then owns the one reference that
    // ZnTypeInfosFinalize gives back.
    bool made = BindNewNamed(name, builtin, entry.slot);
    // The named type holds its own reference to the name, so the local one goes whether or not the
    // bind worked.
    ZnValueRelease(name);
    if (!made) return false;
  }
  return true;
}

void ZnTypeInfosFinalize() {
  for (const BuiltinNamedType& entry : kBuiltinNamedTypes) {
    // Drops the slot's reference. A type that is still retained elsewhere lives on, but the global
    // no longer leads to it.
    ReleaseIfSet(*entry.slot);
    *entry.slot = nullptr;
  }
  // The value core may be restarted; register again on the next creation.
  g_ops_registered = false;
}
