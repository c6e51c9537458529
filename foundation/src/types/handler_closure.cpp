// Native calls of handler values: the libffi closure made for a handler and
// the body that converts native arguments to foundation values, invokes the
// handler and converts its result back.
#include <cstring>

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "foundation/string.h"
#include "handler_private.h"

namespace {

ZnHandlerCell* HandlerCellOf(ZnValueRef value) { return static_cast<ZnHandlerCell*>(value); }

bool HasBridge(const ZnForeignTypeDescriptor* descriptor) {
  return descriptor->bridgetype != nullptr && descriptor->bridgetype != kZnNullTypeInfo;
}

// Converts one native in argument. Foreign types give null when their defined
// callback rejects the contents, a new foreign value when they have no bridge
// type, else their import; any other type is a value reference passed by the
// native caller (a null pointer standing for null).
bool ImportArgument(ZnTypeInfoRef declared_type, const ZnResolvedTypeInfo& resolved, void* slot,
                    ZnValueRef* r_value) {
  if (!ZnTypeInfoIsForeign(resolved.type)) {
    ZnValueRef value = *static_cast<ZnValueRef*>(slot);
    *r_value = ZnValueRetain(value != nullptr ? value : kZnNull);
    return true;
  }
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(resolved.type);
  bool defined = true;
  if (descriptor->defined != nullptr && descriptor->defined(slot, &defined) && !defined) {
    *r_value = ZnValueRetain(kZnNull);
    return true;
  }
  if (!HasBridge(descriptor)) {
    ZnTypeInfoRef type = resolved.named_type != nullptr ? resolved.named_type : resolved.type;
    return ZnForeignValueCreate(type, slot, r_value);
  }
  if (descriptor->import_value == nullptr) return ZnForeignThrowImportError(declared_type, "no import conversion");
  return descriptor->import_value(slot, false, r_value);
}

template <typename T, typename Wide>
ffi_arg Widen(const uint8_t* contents) {
  T narrow;
  std::memcpy(&narrow, contents, sizeof narrow);
  return static_cast<ffi_arg>(static_cast<Wide>(narrow));
}

// Copies exported contents into the closure's result slot. libffi expects an
// integral result narrower than a register widened to a whole ffi_arg.
void StoreResult(const ffi_type* type, const uint8_t* contents, size_t size, void* slot) {
  ffi_arg widened;
  switch (type->type) {
    case FFI_TYPE_UINT8: widened = Widen<uint8_t, ffi_arg>(contents); break;
    case FFI_TYPE_SINT8: widened = Widen<int8_t, ffi_sarg>(contents); break;
    case FFI_TYPE_UINT16: widened = Widen<uint16_t, ffi_arg>(contents); break;
    case FFI_TYPE_SINT16: widened = Widen<int16_t, ffi_sarg>(contents); break;
    case FFI_TYPE_UINT32: widened = Widen<uint32_t, ffi_arg>(contents); break;
    case FFI_TYPE_SINT32:
    case FFI_TYPE_INT: widened = Widen<int32_t, ffi_sarg>(contents); break;
    default:
      std::memcpy(slot, contents, size < type->size ? size : type->size);
      return;
  }
  std::memcpy(slot, &widened, sizeof widened);
}

// Exports the handler's result with the foreign return type into the slot;
// the slot is left as it was when the export fails.
bool ExportResult(ZnTypeInfoRef return_type, const ZnResolvedTypeInfo& resolved, const ffi_type* layout,
                  ZnValueRef result, void* slot) {
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(resolved.type);
  if (descriptor->export_value == nullptr) return ZnForeignThrowExportError(return_type, "no export conversion");
  // Room for the contents and for reading a whole register's worth.
  size_t size = descriptor->size;
  size_t room = size > sizeof(ffi_arg) ? size : sizeof(ffi_arg);
  alignas(std::max_align_t) uint8_t local[64] = {};
  uint8_t* contents = local;
  if (room > sizeof local) {
    void* block;
    if (!ZnMemoryNew(room, &block)) return false;
    contents = static_cast<uint8_t*>(block);
  }
  bool ok = descriptor->export_value(result != nullptr ? result : kZnNull, false, contents);
  if (ok) StoreResult(layout, contents, size, slot);
  if (contents != local) ZnMemoryDelete(contents);
  return ok;
}

}  // namespace

void ZnHandlerClosureBody(ffi_cif* cif, void* result_slot, void** argument_slots, void* user_data) {
  ZnHandlerRef handler = static_cast<ZnHandlerRef>(user_data);
  ZnTypeInfoRef type = HandlerCellOf(handler)->type_info;
  // The handler's own type may have been unbound since the closure was made.
  if (ZnTypeInfoIsNamed(type) && !ZnNamedTypeInfoIsBound(type)) {
    ZnErrorThrowUnboundType(type);
    return;
  }
  uint32_t count = ZnHandlerTypeInfoGetParameterCount(type);
  if (count > kZnHandlerClosureParameterLimit) {
    ZnErrorThrowUnimplemented(ZnSTR("closures only supported for handlers with at most 16 parameters"));
    return;
  }
  ZnTypeInfoRef return_type = ZnHandlerTypeInfoGetReturnType(type);
  ZnResolvedTypeInfo return_resolved;
  if (!ZnTypeInfoResolveForCall(return_type, &return_resolved)) return;

  ZnValueRef arguments[kZnHandlerClosureParameterLimit];
  uint32_t converted = 0;
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; i++) {
    if (ZnHandlerTypeInfoGetParameterMode(type, i) != kZnHandlerTypeParameterModeIn) {
      ok = ZnErrorThrowUnimplemented(ZnSTR("closures only support in arguments"));
      break;
    }
    ZnTypeInfoRef parameter_type = ZnHandlerTypeInfoGetParameterType(type, i);
    ZnResolvedTypeInfo resolved;
    ok = ZnTypeInfoResolveForCall(parameter_type, &resolved) &&
         ImportArgument(parameter_type, resolved, argument_slots[i], &arguments[converted]);
    if (ok) converted++;
  }

  ZnValueRef result = nullptr;
  if (ok) ok = ZnHandlerInvoke(handler, arguments, count, &result);
  if (ok && !ZnResolvedTypeInfoIsUndefined(return_resolved)) {
    if (ZnTypeInfoIsForeign(return_resolved.type)) {
      ExportResult(return_type, return_resolved, cif->rtype, result, result_slot);
    } else {
      // The native caller receives the reference.
      std::memcpy(result_slot, &result, sizeof result);
      result = nullptr;
    }
  }
  ZnValueRelease(result);
  for (uint32_t i = 0; i < converted; i++) ZnValueRelease(arguments[i]);
}

bool ZnHandlerGetFunctionPtr(ZnHandlerRef handler, void** r_function_ptr) {
  ZnHandlerCell* cell = HandlerCellOf(handler);
  if (cell->closure != nullptr) {
    *r_function_ptr = cell->entry;
    return true;
  }
  ffi_cif* cif;
  if (!ZnHandlerTypeInfoGetLayoutType(cell->type_info, kZnHandlerClosureAbi, &cif)) return false;
  void* entry = nullptr;
  auto* closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &entry));
  if (closure == nullptr) return ZnErrorThrowOutOfMemory();
  // The closure holds no reference: it is freed with the handler.
  if (ffi_prep_closure_loc(closure, cif, ZnHandlerClosureBody, handler, entry) != FFI_OK) {
    ffi_closure_free(closure);
    return ZnErrorThrowGeneric(ZnSTR("unexpected libffi failure"));
  }
  cell->closure = closure;
  cell->entry = entry;
  *r_function_ptr = entry;
  return true;
}
