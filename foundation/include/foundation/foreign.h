// Foreign values: native contents (booleans, integers, reals, pointers and
// the like) held together with the foreign type info that describes them,
// and the built-in foreign types.
#pragma once

#include "foundation/api.h"
#include "foundation/typeinfo.h"

// The built-in foreign types (named foreign type infos "__builtin__.*"),
// registered when the library starts.
ZN_API ZnTypeInfoRef kZnBoolTypeInfo;
ZN_API ZnTypeInfoRef kZnIntTypeInfo;
ZN_API ZnTypeInfoRef kZnUIntTypeInfo;
ZN_API ZnTypeInfoRef kZnFloatTypeInfo;
ZN_API ZnTypeInfoRef kZnDoubleTypeInfo;
ZN_API ZnTypeInfoRef kZnPointerTypeInfo;
ZN_API ZnTypeInfoRef kZnSizeTypeInfo;
ZN_API ZnTypeInfoRef kZnSSizeTypeInfo;

// The same constants through functions (not retained).
ZN_API ZnTypeInfoRef ZnForeignBoolTypeInfo();
ZN_API ZnTypeInfoRef ZnForeignIntTypeInfo();
ZN_API ZnTypeInfoRef ZnForeignUIntTypeInfo();
ZN_API ZnTypeInfoRef ZnForeignFloatTypeInfo();
ZN_API ZnTypeInfoRef ZnForeignDoubleTypeInfo();
ZN_API ZnTypeInfoRef ZnForeignPointerTypeInfo();
ZN_API ZnTypeInfoRef ZnForeignSizeTypeInfo();
ZN_API ZnTypeInfoRef ZnForeignSSizeTypeInfo();

// A new foreign value of the type (which may be a named type) whose contents
// the type's copy callback fills from `contents`.
ZN_API bool ZnForeignValueCreate(ZnTypeInfoRef type, const void* contents, ZnForeignValueRef* r_value);
// As ZnForeignValueCreate, taking the contents over with the move callback.
ZN_API bool ZnForeignValueCreateAndRelease(ZnTypeInfoRef type, void* contents, ZnForeignValueRef* r_value);
// A new foreign value whose contents the type's export callback makes from a
// foundation value; fails with the conversion's error.
ZN_API bool ZnForeignValueExport(ZnTypeInfoRef type, ZnValueRef value, ZnForeignValueRef* r_value);
// The native contents, valid while the value lives.
ZN_API void* ZnForeignValueGetContentsPtr(ZnForeignValueRef value);
