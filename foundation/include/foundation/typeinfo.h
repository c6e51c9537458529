// Type infos: immutable, uniqued descriptions of types (built-in value types,
// any, custom, record, handler, error, foreign, optional, alias and named).
#pragma once

#include <ffi.h>

#include "foundation/api.h"
#include "foundation/value.h"

// The kind of a type info (low 8 bits of its flags word).
typedef uint32_t ZnTypeInfoKind;
enum : uint32_t {
  kZnTypeInfoKindNull = 0,  // undefined
  kZnTypeInfoKindBoolean = 1,
  kZnTypeInfoKindNumber = 2,
  kZnTypeInfoKindName = 3,
  kZnTypeInfoKindString = 4,
  kZnTypeInfoKindData = 5,
  kZnTypeInfoKindArray = 6,
  kZnTypeInfoKindList = 7,  // string list
  kZnTypeInfoKindSet = 8,
  kZnTypeInfoKindProperList = 9,
  kZnTypeInfoKindCustom = 10,
  kZnTypeInfoKindRecord = 11,
  kZnTypeInfoKindHandler = 12,
  kZnTypeInfoKindError = 14,
  kZnTypeInfoKindForeign = 251,
  kZnTypeInfoKindOptional = 252,
  kZnTypeInfoKindAlias = 253,
  kZnTypeInfoKindNamed = 254,
  kZnTypeInfoKindAny = 255,
};

// The built-in named types, bound at initialisation to built-in type infos.
ZN_API ZnTypeInfoRef kZnNullTypeInfo;  // "kestrova.lang.undefined"
ZN_API ZnTypeInfoRef kZnBooleanTypeInfo;
ZN_API ZnTypeInfoRef kZnNumberTypeInfo;
ZN_API ZnTypeInfoRef kZnStringTypeInfo;
ZN_API ZnTypeInfoRef kZnNameTypeInfo;
ZN_API ZnTypeInfoRef kZnDataTypeInfo;
ZN_API ZnTypeInfoRef kZnArrayTypeInfo;
ZN_API ZnTypeInfoRef kZnListTypeInfo;  // "kestrova.lang.stringlist"
ZN_API ZnTypeInfoRef kZnSetTypeInfo;
ZN_API ZnTypeInfoRef kZnProperListTypeInfo;  // "kestrova.lang.list"
ZN_API ZnTypeInfoRef kZnAnyTypeInfo;

// The same constants through functions (not retained).
ZN_API ZnTypeInfoRef ZnAnyTypeInfo();
ZN_API ZnTypeInfoRef ZnNullTypeInfo();
ZN_API ZnTypeInfoRef ZnBooleanTypeInfo();
ZN_API ZnTypeInfoRef ZnNumberTypeInfo();
ZN_API ZnTypeInfoRef ZnStringTypeInfo();
ZN_API ZnTypeInfoRef ZnNameTypeInfo();
ZN_API ZnTypeInfoRef ZnDataTypeInfo();
ZN_API ZnTypeInfoRef ZnArrayTypeInfo();
ZN_API ZnTypeInfoRef ZnSetTypeInfo();
ZN_API ZnTypeInfoRef ZnListTypeInfo();
ZN_API ZnTypeInfoRef ZnProperListTypeInfo();

// Whether the type info's own kind is the one asked (no resolution).
ZN_API bool ZnTypeInfoIsAlias(ZnTypeInfoRef type);
ZN_API bool ZnTypeInfoIsNamed(ZnTypeInfoRef type);
ZN_API bool ZnTypeInfoIsOptional(ZnTypeInfoRef type);
ZN_API bool ZnTypeInfoIsHandler(ZnTypeInfoRef type);
ZN_API bool ZnTypeInfoIsRecord(ZnTypeInfoRef type);
ZN_API bool ZnTypeInfoIsError(ZnTypeInfoRef type);
ZN_API bool ZnTypeInfoIsForeign(ZnTypeInfoRef type);
ZN_API bool ZnTypeInfoIsCustom(ZnTypeInfoRef type);

// Every creator gives a new (uniqued) reference, or false with a pending error.
// Getters marked (n) step through one named type to its bound type first.

// Kinds 0-9 and 255.
ZN_API bool ZnBuiltinTypeInfoCreate(ZnTypeInfoKind kind, ZnTypeInfoRef* r_type);

ZN_API bool ZnAliasTypeInfoCreate(ZnNameRef name, ZnTypeInfoRef target, ZnTypeInfoRef* r_type);
ZN_API ZnNameRef ZnAliasTypeInfoGetName(ZnTypeInfoRef alias);
ZN_API ZnTypeInfoRef ZnAliasTypeInfoGetTarget(ZnTypeInfoRef alias);

// The same named type info for every call with an equal name (except the
// empty name, which gives a new one each time).
ZN_API bool ZnNamedTypeInfoCreate(ZnNameRef name, ZnTypeInfoRef* r_type);
ZN_API ZnNameRef ZnNamedTypeInfoGetName(ZnTypeInfoRef named);
ZN_API bool ZnNamedTypeInfoIsBound(ZnTypeInfoRef named);
// The bound type info (not retained), or null when unbound.
ZN_API ZnTypeInfoRef ZnNamedTypeInfoGetBoundTypeInfo(ZnTypeInfoRef named);
// Fails when already bound.
ZN_API bool ZnNamedTypeInfoBind(ZnTypeInfoRef named, ZnTypeInfoRef type);
// Fails when not bound.
ZN_API bool ZnNamedTypeInfoUnbind(ZnTypeInfoRef named);
// The bound type info (not retained); fails when not bound.
ZN_API bool ZnNamedTypeInfoResolve(ZnTypeInfoRef named, ZnTypeInfoRef* r_bound_type);

// An optional base gives the base itself again (retained).
ZN_API bool ZnOptionalTypeInfoCreate(ZnTypeInfoRef base, ZnTypeInfoRef* r_type);
ZN_API ZnTypeInfoRef ZnOptionalTypeInfoGetBaseTypeInfo(ZnTypeInfoRef optional);

// What resolution yields. References are borrowed from the resolved type.
struct ZnResolvedTypeInfo {
  // The chain passed through an optional type.
  bool is_optional;
  // The named type info where the chain ended at one, else null.
  ZnTypeInfoRef named_type;
  // The concrete type info.
  ZnTypeInfoRef type;
};

ZN_API bool ZnTypeInfoResolve(ZnTypeInfoRef type, ZnResolvedTypeInfo* r_resolved);
// Whether a value of `source` may be used where `target` is expected; false
// with a pending error when either cannot be resolved.
ZN_API bool ZnTypeInfoConforms(ZnTypeInfoRef source, ZnTypeInfoRef target);
ZN_API bool ZnResolvedTypeInfoConforms(const ZnResolvedTypeInfo* source, const ZnResolvedTypeInfo* target);
// The default value of the type (not retained), or null when it has none.
ZN_API ZnValueRef ZnTypeInfoGetDefault(ZnTypeInfoRef type);

// Layout codes of foreign contents.
typedef uint32_t ZnForeignLayoutCode;
enum : uint32_t {
  kZnForeignLayoutCodeVoid = 0,
  kZnForeignLayoutCodeBoolean = 1,  // one unsigned byte
  kZnForeignLayoutCodeUInt8 = 2,
  kZnForeignLayoutCodeSInt8 = 3,
  kZnForeignLayoutCodeUInt16 = 4,
  kZnForeignLayoutCodeSInt16 = 5,
  kZnForeignLayoutCodeUInt32 = 6,
  kZnForeignLayoutCodeSInt32 = 7,
  kZnForeignLayoutCodeUInt64 = 8,
  kZnForeignLayoutCodeSInt64 = 9,
  kZnForeignLayoutCodeFloat = 10,
  kZnForeignLayoutCodeDouble = 11,
  kZnForeignLayoutCodePointer = 12,
};

// How a foreign type's native contents behave. Every callback may be null.
struct ZnForeignTypeDescriptor {
  // Size of the native contents in bytes.
  uint32_t size;
  ZnTypeInfoRef basetype;
  // The foundation type the contents convert to and from (kZnNullTypeInfo: none).
  ZnTypeInfoRef bridgetype;
  const ZnForeignLayoutCode* layout;
  uint32_t layout_size;
  bool (*initialize)(void* contents);
  void (*finalize)(void* contents);
  bool (*defined)(void* contents, bool* r_defined);
  bool (*move)(void* from, void* to);
  bool (*copy)(void* from, void* to);
  bool (*equal)(void* left, void* right, bool* r_equal);
  bool (*hash)(void* contents, uint32_t* r_hash);
  // Native to foundation value.
  bool (*import_value)(void* contents, bool release, ZnValueRef* r_value);
  // Foundation value to native: writes the contents at `r_contents`.
  bool (*export_value)(ZnValueRef value, bool release, void* r_contents);
  bool (*describe)(void* contents, ZnStringRef* r_description);
};

// The descriptor is copied (base and bridge retained, layout array copied).
ZN_API bool ZnForeignTypeInfoCreate(const ZnForeignTypeDescriptor* descriptor, ZnTypeInfoRef* r_type);
// Binds a new foreign type info to the named type of `name`; gives the named one.
ZN_API bool ZnNamedForeignTypeInfoCreate(ZnNameRef name, const ZnForeignTypeDescriptor* descriptor,
                                         ZnTypeInfoRef* r_type);
// (n) The descriptor held in the type info.
ZN_API const ZnForeignTypeDescriptor* ZnForeignTypeInfoGetDescriptor(ZnTypeInfoRef type);
// (n) The libffi type of the contents: the type of a single layout code, or a
// structure of the codes' types in order.
ZN_API ffi_type* ZnForeignTypeInfoGetLayoutType(ZnTypeInfoRef type);

// A field of a record type.
struct ZnRecordTypeInfoField {
  ZnNameRef name;
  ZnTypeInfoRef type;
};

// A negative count takes the fields up to the first one with no name. A named
// base is replaced by its bound type.
ZN_API bool ZnRecordTypeInfoCreate(const ZnRecordTypeInfoField* fields, int32_t field_count,
                                   ZnTypeInfoRef base_type, ZnTypeInfoRef* r_type);
// (n) Getters; fields are numbered over the whole chain, the bases' first.
ZN_API ZnTypeInfoRef ZnRecordTypeInfoGetBaseType(ZnTypeInfoRef record);
ZN_API uint32_t ZnRecordTypeInfoGetFieldCount(ZnTypeInfoRef record);
ZN_API ZnNameRef ZnRecordTypeInfoGetFieldName(ZnTypeInfoRef record, uint32_t index);
ZN_API ZnTypeInfoRef ZnRecordTypeInfoGetFieldType(ZnTypeInfoRef record, uint32_t index);
ZN_API bool ZnRecordTypeInfoIsDerivedFrom(ZnTypeInfoRef record, ZnTypeInfoRef other);

// Parameter modes of handler types.
typedef uint32_t ZnHandlerTypeParameterMode;
enum : uint32_t {
  kZnHandlerTypeParameterModeIn = 0,
  kZnHandlerTypeParameterModeOut = 1,
  kZnHandlerTypeParameterModeInOut = 2,
};

struct ZnHandlerTypeInfoParameter {
  ZnTypeInfoRef type;
  ZnHandlerTypeParameterMode mode;
};

// A negative count takes the parameters up to the first one with no type.
ZN_API bool ZnHandlerTypeInfoCreate(const ZnHandlerTypeInfoParameter* parameters, int32_t parameter_count,
                                    ZnTypeInfoRef return_type, ZnTypeInfoRef* r_type);
ZN_API bool ZnForeignHandlerTypeInfoCreate(const ZnHandlerTypeInfoParameter* parameters,
                                           int32_t parameter_count, ZnTypeInfoRef return_type,
                                           ZnTypeInfoRef* r_type);
// (n) Getters.
ZN_API bool ZnHandlerTypeInfoIsForeign(ZnTypeInfoRef handler);
ZN_API ZnTypeInfoRef ZnHandlerTypeInfoGetReturnType(ZnTypeInfoRef handler);
ZN_API uint32_t ZnHandlerTypeInfoGetParameterCount(ZnTypeInfoRef handler);
ZN_API ZnHandlerTypeParameterMode ZnHandlerTypeInfoGetParameterMode(ZnTypeInfoRef handler, uint32_t index);
ZN_API ZnTypeInfoRef ZnHandlerTypeInfoGetParameterType(ZnTypeInfoRef handler, uint32_t index);

ZN_API bool ZnErrorTypeInfoCreate(ZnNameRef domain, ZnStringRef message, ZnTypeInfoRef* r_type);
// Binds a new error type info to the named type of `name`; gives the named one.
ZN_API bool ZnNamedErrorTypeInfoCreate(ZnNameRef name, ZnNameRef domain, ZnStringRef message,
                                       ZnTypeInfoRef* r_type);
// (n) Getters.
ZN_API ZnNameRef ZnErrorTypeInfoGetDomain(ZnTypeInfoRef error_type);
ZN_API ZnStringRef ZnErrorTypeInfoGetMessage(ZnTypeInfoRef error_type);

// The callback table is copied and the base retained.
ZN_API bool ZnCustomTypeInfoCreate(ZnTypeInfoRef base, const ZnValueCustomCallbacks* callbacks,
                                   ZnTypeInfoRef* r_type);
ZN_API bool ZnNamedCustomTypeInfoCreate(ZnNameRef name, ZnTypeInfoRef base,
                                        const ZnValueCustomCallbacks* callbacks, ZnTypeInfoRef* r_type);
// (n) The callback table held in the type info.
ZN_API const ZnValueCustomCallbacks* ZnCustomTypeInfoGetCallbacks(ZnTypeInfoRef type);

// (n) The prepared libffi call interface of the handler type for a calling
// convention (1-7; every one is the host's default ABI here), made on first
// use and kept with the type info.
ZN_API bool ZnHandlerTypeInfoGetLayoutType(ZnTypeInfoRef handler, uint32_t abi, ffi_cif** r_cif);
