// The type info cell and helpers shared by the type info sources.
#pragma once

#include "foundation/typeinfo.h"
#include "value/value_private.h"

// Flag bits of a type info cell above the kind.
constexpr uint32_t kZnTypeInfoKindMask = 0xFFu;
constexpr uint32_t kZnTypeInfoFlagForeignHandler = 0x100u;

// A prepared libffi call interface of a handler type, one per ABI.
struct ZnHandlerTypeInfoCallInterface {
  ZnHandlerTypeInfoCallInterface* next;
  uint32_t abi;
  ffi_cif cif;
};

struct ZnCustomTypeInfoContents {
  ZnValueCustomCallbacks callbacks;
  ZnTypeInfoRef base;
};

struct ZnRecordTypeInfoContents {
  ZnRecordTypeInfoField* fields;
  uint32_t field_count;
  ZnTypeInfoRef base;
};

struct ZnHandlerTypeInfoContents {
  ZnHandlerTypeInfoParameter* parameters;
  uint32_t parameter_count;
  ZnTypeInfoRef return_type;
  // Built on first use: the return layout then one per parameter. Freed
  // (ZnMemoryDeleteArray) with the type info.
  ffi_type** layout_types;
  // Prepared interfaces, newest first. Each node is freed (ZnMemoryDelete)
  // with the type info.
  ZnHandlerTypeInfoCallInterface* call_interfaces;
};

struct ZnErrorTypeInfoContents {
  ZnNameRef domain;
  ZnStringRef message;
};

struct ZnForeignTypeInfoContents {
  // descriptor.layout points at this cell's own copy of the codes.
  ZnForeignTypeDescriptor descriptor;
  // A static libffi type for one code, else `struct_type`.
  ffi_type* layout_type;
  ffi_type struct_type;
  // Null-terminated element list of `struct_type` (null for one code).
  ffi_type** struct_elements;
};

struct ZnOptionalTypeInfoContents {
  ZnTypeInfoRef base;
};

struct ZnAliasTypeInfoContents {
  ZnNameRef name;
  ZnTypeInfoRef target;
};

struct ZnNamedTypeInfoContents {
  ZnNameRef name;
  // Null until bound.
  ZnTypeInfoRef bound;
};

struct ZnTypeInfoCell : ZnValue {
  union {
    ZnCustomTypeInfoContents custom;
    ZnRecordTypeInfoContents record;
    ZnHandlerTypeInfoContents handler;
    ZnErrorTypeInfoContents error;
    ZnForeignTypeInfoContents foreign;
    ZnOptionalTypeInfoContents optional;
    ZnAliasTypeInfoContents alias;
    ZnNamedTypeInfoContents named;
  };
};

inline ZnTypeInfoCell* ZnTypeInfoCellOf(ZnTypeInfoRef type) { return static_cast<ZnTypeInfoCell*>(type); }
inline ZnTypeInfoKind ZnTypeInfoGetKind(ZnTypeInfoRef type) { return type->flags & kZnTypeInfoKindMask; }

// Steps through one named type to its bound type (null when unbound); any
// other type info is returned as it is.
ZnTypeInfoRef ZnTypeInfoStepNamed(ZnTypeInfoRef type);

// Lets the later value types tell the type infos their empty value, the
// default of their kind (not retained; null to clear at finalisation).
void ZnTypeInfoRegisterDefault(ZnTypeInfoKind kind, ZnValueRef value);
