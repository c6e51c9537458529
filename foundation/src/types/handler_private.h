// The handler value cell, the foreign value cell and the helpers shared by
// handler values, their closures, call layouts and foreign values.
#pragma once

#include <cstddef>

#include <ffi.h>

#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "value/value_private.h"

// Variable tails (context bytes, native contents) start at this alignment.
constexpr size_t kZnCellTailAlignment = alignof(std::max_align_t);

constexpr size_t ZnCellTailOffset(size_t fixed_size) {
  return (fixed_size + kZnCellTailAlignment - 1) / kZnCellTailAlignment * kZnCellTailAlignment;
}

struct ZnHandlerCell : ZnTypedCell {
  // Not owned.
  const ZnHandlerCallbacks* callbacks;
  // Both null until the first function pointer is requested.
  ffi_closure* closure;
  void* entry;
};
constexpr size_t kZnHandlerContextOffset = ZnCellTailOffset(sizeof(ZnHandlerCell));

struct ZnForeignValueCell : ZnTypedCell {};
constexpr size_t kZnForeignContentsOffset = ZnCellTailOffset(sizeof(ZnForeignValueCell));
// Set once the contents hold a native value that finalize must see.
constexpr uint32_t kZnForeignValueFlagLive = 1u << 0;

// Handlers may not have more parameters than this when called natively.
constexpr uint32_t kZnHandlerClosureParameterLimit = 16;

// The calling convention that handler closures are prepared for.
constexpr uint32_t kZnHandlerClosureAbi = 5;

// Resolves as ZnTypeInfoResolve does, but an unbound named type raises the
// unbound-type error naming that type. A null type resolves to the undefined
// type.
bool ZnTypeInfoResolveForCall(ZnTypeInfoRef type, ZnResolvedTypeInfo* r_resolved);

// Whether a resolved type stands for no value (the undefined type).
bool ZnResolvedTypeInfoIsUndefined(const ZnResolvedTypeInfo& resolved);

// The libffi closure body of handler values (handler_closure.cpp).
void ZnHandlerClosureBody(ffi_cif* cif, void* result_slot, void** argument_slots, void* user_data);

// Raises the export or import error of foreign conversions for `type` with
// the reason. Returns false.
bool ZnForeignThrowExportError(ZnTypeInfoRef type, const char* reason);
bool ZnForeignThrowImportError(ZnTypeInfoRef type, const char* reason);

// Registration of the value-core operations of handler and foreign values.
void ZnHandlerRegisterTypeOps();
void ZnForeignRegisterTypeOps();

// The built-in foreign types and conversion error types (foreign_types.cpp).
bool ZnForeignTypesInitialize();
void ZnForeignTypesFinalize();
