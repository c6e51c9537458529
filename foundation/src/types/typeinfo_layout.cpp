// Call layouts of handler types: the libffi types of the return value and of
// each parameter, and the call interfaces prepared from them, one per calling
// convention, kept with the type info.
#include "foundation/error.h"
#include "foundation/string.h"
#include "handler_private.h"
#include "typeinfo_private.h"

namespace {

// Conventions by number: 1 sysv, 2 stdcall, 3 thiscall, 4 fastcall, 5 cdecl,
// 6 pascal, 7 register. This host has one C calling convention, so each of
// them is prepared with the default ABI; other numbers are refused as libffi
// refuses them.
constexpr uint32_t kFirstConvention = 1;
constexpr uint32_t kLastConvention = 7;

bool ThrowLibffiFailure() { return ZnErrorThrowGeneric(ZnSTR("unexpected libffi failure")); }

// The libffi type a value of the type travels as: foreign types by their
// layout, every other type as a value reference. Null when a foreign type has
// no layout.
ffi_type* LayoutTypeOf(const ZnResolvedTypeInfo& resolved) {
  if (ZnTypeInfoIsForeign(resolved.type)) return ZnForeignTypeInfoGetLayoutType(resolved.type);
  return &ffi_type_pointer;
}

bool BuildLayoutTypes(ZnTypeInfoCell* cell, ffi_type*** r_types) {
  const ZnHandlerTypeInfoContents& handler = cell->handler;
  ZnResolvedTypeInfo resolved;
  if (!ZnTypeInfoResolveForCall(handler.return_type, &resolved)) return false;
  ffi_type* return_layout = ZnResolvedTypeInfoIsUndefined(resolved) ? &ffi_type_void : LayoutTypeOf(resolved);
  if (return_layout == nullptr) return ThrowLibffiFailure();

  ffi_type** types;
  if (!ZnMemoryNewArray(size_t{handler.parameter_count} + 1, types)) return false;
  types[0] = return_layout;
  for (uint32_t i = 0; i < handler.parameter_count; i++) {
    const ZnHandlerTypeInfoParameter& parameter = handler.parameters[i];
    ffi_type* layout = &ffi_type_pointer;
    if (parameter.mode == kZnHandlerTypeParameterModeIn) {
      if (!ZnTypeInfoResolveForCall(parameter.type, &resolved)) {
        ZnMemoryDeleteArray(types);
        return false;
      }
      layout = LayoutTypeOf(resolved);
    }
    // A foreign type without a layout, or a void one, cannot be passed.
    if (layout == nullptr || layout->type == FFI_TYPE_VOID) {
      ZnMemoryDeleteArray(types);
      return ThrowLibffiFailure();
    }
    types[i + 1] = layout;
  }
  *r_types = types;
  return true;
}

}  // namespace

bool ZnTypeInfoResolveForCall(ZnTypeInfoRef type, ZnResolvedTypeInfo* r_resolved) {
  if (type == nullptr) type = kZnNullTypeInfo;
  bool optional = false;
  for (;;) {
    while (ZnTypeInfoIsAlias(type)) type = ZnAliasTypeInfoGetTarget(type);
    if (ZnTypeInfoIsNamed(type)) {
      ZnTypeInfoRef bound = ZnNamedTypeInfoGetBoundTypeInfo(type);
      if (bound == nullptr) return ZnErrorThrowUnboundType(type);
      *r_resolved = ZnResolvedTypeInfo{optional, type, bound};
      return true;
    }
    if (!ZnTypeInfoIsOptional(type)) break;
    optional = true;
    type = ZnOptionalTypeInfoGetBaseTypeInfo(type);
  }
  *r_resolved = ZnResolvedTypeInfo{optional, nullptr, type};
  return true;
}

bool ZnResolvedTypeInfoIsUndefined(const ZnResolvedTypeInfo& resolved) {
  return resolved.named_type == kZnNullTypeInfo || ZnTypeInfoGetKind(resolved.type) == kZnTypeInfoKindNull;
}

bool ZnHandlerTypeInfoGetLayoutType(ZnTypeInfoRef handler, uint32_t abi, ffi_cif** r_cif) {
  ZnTypeInfoRef type = handler;
  if (ZnTypeInfoIsNamed(type)) {
    type = ZnNamedTypeInfoGetBoundTypeInfo(type);
    if (type == nullptr) return ZnErrorThrowUnboundType(handler);
  }
  if (!ZnTypeInfoIsHandler(type)) return ZnErrorThrowGeneric(ZnSTR("typeinfo is not a handler type"));
  ZnTypeInfoCell* cell = ZnTypeInfoCellOf(type);

  for (ZnHandlerTypeInfoCallInterface* node = cell->handler.call_interfaces; node != nullptr; node = node->next) {
    if (node->abi == abi) {
      *r_cif = &node->cif;
      return true;
    }
  }
  if (abi < kFirstConvention || abi > kLastConvention) return ThrowLibffiFailure();

  if (cell->handler.layout_types == nullptr && !BuildLayoutTypes(cell, &cell->handler.layout_types)) return false;

  void* block;
  if (!ZnMemoryNew(sizeof(ZnHandlerTypeInfoCallInterface), &block)) return false;
  auto* node = static_cast<ZnHandlerTypeInfoCallInterface*>(block);
  ffi_type** types = cell->handler.layout_types;
  if (ffi_prep_cif(&node->cif, FFI_DEFAULT_ABI, cell->handler.parameter_count, types[0], types + 1) != FFI_OK) {
    ZnMemoryDelete(node);
    return ThrowLibffiFailure();
  }
  node->abi = abi;
  node->next = cell->handler.call_interfaces;
  cell->handler.call_interfaces = node;
  *r_cif = &node->cif;
  return true;
}
