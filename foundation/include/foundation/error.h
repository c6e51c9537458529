// Error values, the single pending error, and the built-in error types.
//
// Foundation functions report failure by returning false with exactly one
// pending error. Every throwing function returns false, so a failing caller can
// write `return ZnErrorThrowGeneric(...);`.
#pragma once

#include "foundation/api.h"

// The four built-in error types (named error type infos, domain "runtime").
ZN_API ZnTypeInfoRef kZnOutOfMemoryErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnGenericErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnUnboundTypeErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnUnimplementedErrorTypeInfo;

// Creates an error of the type; its message is the type's template expanded
// against `info` (an array keyed by name, or null).
ZN_API bool ZnErrorCreate(ZnTypeInfoRef type, ZnArrayRef info, ZnErrorRef* r_error);
// As ZnErrorCreate with the given message template.
ZN_API bool ZnErrorCreateWithMessage(ZnTypeInfoRef type, ZnStringRef message, ZnArrayRef info,
                                     ZnErrorRef* r_error);

// The variadic throwers take pairs (const char* key, ZnValueRef value) ended by
// a null key; a pair whose value is null is skipped. They always return false.
ZN_API bool ZnErrorCreateAndThrow(ZnTypeInfoRef type, ...);
ZN_API bool ZnErrorCreateAndThrowWithMessage(ZnTypeInfoRef type, ZnStringRef message, ...);

// Makes the error the pending error (retained). Returns false.
ZN_API bool ZnErrorThrow(ZnErrorRef error);
// Makes the preallocated out-of-memory error pending; never allocates.
ZN_API bool ZnErrorThrowOutOfMemory();
// Throws kZnUnboundTypeErrorTypeInfo with "type" bound to the named type's name.
ZN_API bool ZnErrorThrowUnboundType(ZnTypeInfoRef named_type);
// Throws kZnUnimplementedErrorTypeInfo with "reason".
ZN_API bool ZnErrorThrowUnimplemented(ZnStringRef reason);
// Throws kZnGenericErrorTypeInfo with "reason" (null: empty message).
ZN_API bool ZnErrorThrowGeneric(ZnStringRef reason);
// Throws kZnGenericErrorTypeInfo with the given template and key-value pairs.
ZN_API bool ZnErrorThrowGenericWithMessage(ZnStringRef message, ...);

// Hands the pending error to the caller (who then owns it) and empties the
// slot; false with `r_error` untouched when nothing is pending.
ZN_API bool ZnErrorCatch(ZnErrorRef* r_error);
// The pending error (not retained) or null.
ZN_API ZnErrorRef ZnErrorPeek();
ZN_API bool ZnErrorIsPending();

// Accessors; results are not retained.
ZN_API ZnNameRef ZnErrorGetDomain(ZnErrorRef error);
ZN_API ZnStringRef ZnErrorGetMessage(ZnErrorRef error);
ZN_API ZnArrayRef ZnErrorGetInfo(ZnErrorRef error);

// The backtrace: level 0 is the node added first.
ZN_API uint32_t ZnErrorGetDepth(ZnErrorRef error);
ZN_API ZnValueRef ZnErrorGetTargetAtLevel(ZnErrorRef error, uint32_t level);
ZN_API uint32_t ZnErrorGetRowAtLevel(ZnErrorRef error, uint32_t level);
ZN_API uint32_t ZnErrorGetColumnAtLevel(ZnErrorRef error, uint32_t level);
// Appends a node {target (retained), row, column}; false on allocation failure.
ZN_API bool ZnErrorUnwind(ZnErrorRef error, ZnValueRef target, uint32_t row, uint32_t column);
