// Error values, the pending-error slot, the preallocated out-of-memory error,
// backtraces and the built-in error types.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "error_private.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"

// Errors travel through one process-wide pending slot: creation builds a cell with an expanded
// message, throwing puts a retained reference in the slot and returns false, and catching hands
// that reference to the caller and empties the slot. Code that passes a failure on can add its
// place to the error's backtrace with ZnErrorUnwind. The built-in types and the preallocated error
// are set up by ZnErrorsInitialize and dropped by ZnErrorsFinalize, so the throwing helpers work
// only between the two.
ZnTypeInfoRef kZnOutOfMemoryErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnGenericErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnUnboundTypeErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnUnimplementedErrorTypeInfo = nullptr;

namespace {

// Holds one owned reference, or null when nothing is pending.
ZnErrorRef g_pending_error = nullptr;
// Made at initialisation so that running out of memory never allocates.
ZnErrorRef g_out_of_memory_error = nullptr;

ZnErrorCell* ErrorCellOf(ZnErrorRef error) { return static_cast<ZnErrorCell*>(error); }

// ---------------------------------------------------------------------------
// Value-core operations for type code 14.

void ErrorDestroy(ZnValueRef value) {
  // Gives back what the cell holds: the references taken in ZnErrorCreateWithMessage, the expanded
  // message, and the backtrace nodes with their targets.
  ZnErrorCell* cell = ErrorCellOf(value);
  ZnValueRelease(cell->type_info);
  ZnValueRelease(cell->message);
  ZnValueRelease(cell->info);
  ZnErrorBacktraceNode* node = cell->backtrace;
  while (node != nullptr) {
    // Read before the node is deleted, since the link lives inside it.
    ZnErrorBacktraceNode* next = node->next;
    ZnValueRelease(node->target);
    ZnMemoryDelete(node);
    node = next;
  }
}

// Equal values must hash alike, and ErrorEqual compares types only, so a constant is a valid hash;
// all errors then share one bucket in a hashed container.
uint32_t ErrorHash(ZnValueRef) { return 0; }

// Message, info and backtrace play no part: two generic errors with different reasons are equal.
// An error without a type equals only another without one.
bool ErrorEqual(ZnValueRef left, ZnValueRef right) {
  ZnTypeInfoRef left_type = ErrorCellOf(left)->type_info;
  ZnTypeInfoRef right_type = ErrorCellOf(right)->type_info;
  if (left_type == nullptr || right_type == nullptr) return left_type == right_type;
  return ZnValueIsEqualTo(left_type, right_type);
}

bool ErrorDescribe(ZnValueRef value, ZnStringRef* r_description) {
  ZnStringRef message = ErrorCellOf(value)->message;
  *r_description = ZnValueRetain(message != nullptr ? message : kZnEmptyString);
  return true;
}

// The entries are positional and must keep the order of the fields of ZnValueTypeOps.
constexpr ZnValueTypeOps kErrorOps = {
    ErrorDestroy, ErrorHash, ErrorEqual, ErrorDescribe, nullptr, nullptr, nullptr,
};

// Builds a mutable array from (const char* key, ZnValueRef value) pairs up to a
// null key; pairs with a null value are skipped.
bool CreateInfoFromPairs(va_list pairs, ZnArrayRef* r_info) {
  ZnArrayRef info;
  if (!ZnArrayCreateMutable(&info)) return false;
  for (;;) {
    const char* key_chars = va_arg(pairs, const char*);
    if (key_chars == nullptr) break;
    // The value is read before it is tested, because skipping a pair must still consume both of
    // its arguments; otherwise the next key would be read from the wrong place.
    ZnValueRef value = va_arg(pairs, ZnValueRef);
    if (value == nullptr) continue;
    ZnNameRef key;
    if (!ZnNameCreateWithNativeChars(key_chars, static_cast<uint32_t>(std::strlen(key_chars)), &key)) {
      ZnValueRelease(info);
      return false;
    }
    bool stored = ZnArrayStoreValue(info, true, key, value);
    ZnValueRelease(key);
    if (!stored) {
      ZnValueRelease(info);
      return false;
    }
  }
  *r_info = info;
  return true;
}

// Returns false on every path, also after a successful throw, so that a failing function can end
// with "return ZnErrorCreateAndThrow(...)".
bool CreateAndThrowV(ZnTypeInfoRef type, ZnStringRef message, va_list pairs) {
  ZnArrayRef info;
  if (!CreateInfoFromPairs(pairs, &info)) return false;
  ZnErrorRef error;
  bool created = ZnErrorCreateWithMessage(type, message, info, &error);
  // The error has retained the info array for itself by now, so the local reference goes whether
  // or not creation succeeded.
  ZnValueRelease(info);
  if (!created) return false;
  ZnErrorThrow(error);
  // The pending slot holds its own reference after the throw.
  ZnValueRelease(error);
  return false;
}

// Level 0 is the place recorded first, since ZnErrorUnwind appends at the tail; a level past the
// end gives null.
ZnErrorBacktraceNode* NodeAtLevel(ZnErrorRef error, uint32_t level) {
  ZnErrorBacktraceNode* node = ErrorCellOf(error)->backtrace;
  while (node != nullptr && level > 0) {
    node = node->next;
    level--;
  }
  return node;
}

bool MakeErrorType(const char* name_chars, const char* message_chars, ZnTypeInfoRef* r_type) {
  ZnNameRef name, domain;
  if (!ZnNameCreateWithNativeChars(name_chars, static_cast<uint32_t>(std::strlen(name_chars)), &name)) return false;
  if (!ZnNameCreateWithNativeChars("runtime", 7, &domain)) {
    ZnValueRelease(name);
    return false;
  }
  ZnStringRef message;
  bool made = false;
  if (ZnStringCreateWithNativeChars(message_chars, static_cast<uint32_t>(std::strlen(message_chars)), &message)) {
    made = ZnNamedErrorTypeInfoCreate(name, domain, message, r_type);
    ZnValueRelease(message);
  }
  ZnValueRelease(domain);
  ZnValueRelease(name);
  return made;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation.

bool ZnErrorCreate(ZnTypeInfoRef type, ZnArrayRef info, ZnErrorRef* r_error) {
  return ZnErrorCreateWithMessage(type, ZnErrorTypeInfoGetMessage(type), info, r_error);
}

// Expands the message at once, so later changes to info do not alter the text. The caller owns the
// new error; type and info are retained and may be null.
bool ZnErrorCreateWithMessage(ZnTypeInfoRef type, ZnStringRef message, ZnArrayRef info, ZnErrorRef* r_error) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeError, sizeof(ZnErrorCell), &cell)) return false;
  ZnErrorCell* error = static_cast<ZnErrorCell*>(cell);
  if (!ZnErrorExpandMessage(message, info, &error->message)) {
    // The release runs ErrorDestroy on a half-built cell. Type, info and backtrace have not been
    // assigned yet, so this relies on ZnValueAllocateCell giving zeroed fields.
    error->message = nullptr;
    ZnValueRelease(error);
    // Whatever went wrong while formatting, the error reported is out of memory.
    return ZnErrorThrowOutOfMemory();
  }
  error->type_info = type != nullptr ? ZnValueRetain(type) : nullptr;
  error->info = info != nullptr ? ZnValueRetain(info) : nullptr;
  *r_error = error;
  return true;
}

// The arguments after type are pairs of a const char* key and a ZnValueRef, closed by a null key;
// without that null the reading would run past the arguments.
bool ZnErrorCreateAndThrow(ZnTypeInfoRef type, ...) {
  va_list pairs;
  va_start(pairs, type);
  bool result = CreateAndThrowV(type, ZnErrorTypeInfoGetMessage(type), pairs);
  va_end(pairs);
  return result;
}

bool ZnErrorCreateAndThrowWithMessage(ZnTypeInfoRef type, ZnStringRef message, ...) {
  va_list pairs;
  va_start(pairs, message);
  bool result = CreateAndThrowV(type, message, pairs);
  va_end(pairs);
  return result;
}

// ---------------------------------------------------------------------------
// Throwing and catching.

bool ZnErrorThrow(ZnErrorRef error) {
  // Retain first: the error thrown may be the one already pending.
  ZnValueRetain(error);
  // An error still pending is dropped in favour of the new one; the slot keeps no chain.
  ZnValueRelease(g_pending_error);
  g_pending_error = error;
  return false;
}

bool ZnErrorThrowOutOfMemory() {
  // The slot is empty until ZnErrorsInitialize has made the error and again after
  // ZnErrorsFinalize. With nothing to throw, the process ends here.
  if (g_out_of_memory_error == nullptr) {
    std::fputs("ZnErrorThrowOutOfMemory: out of memory before the foundation library was initialized\n", stderr);
    std::abort();
  }
  return ZnErrorThrow(g_out_of_memory_error);
}

// The name fills "%{type}" in the type's message; if it is null the pair is skipped and the
// placeholder expands to nothing.
bool ZnErrorThrowUnboundType(ZnTypeInfoRef named_type) {
  return ZnErrorCreateAndThrow(kZnUnboundTypeErrorTypeInfo, "type",
                               static_cast<ZnValueRef>(ZnNamedTypeInfoGetName(named_type)), nullptr);
}

bool ZnErrorThrowUnimplemented(ZnStringRef reason) {
  return ZnErrorCreateAndThrow(kZnUnimplementedErrorTypeInfo, "reason", static_cast<ZnValueRef>(reason), nullptr);
}

// The reason is inserted as a value and not scanned again, so "50%%" stays as it is. In
// ZnErrorThrowGenericWithMessage the message itself is the template, and the same text becomes
// "50%".
bool ZnErrorThrowGeneric(ZnStringRef reason) {
  return ZnErrorCreateAndThrow(kZnGenericErrorTypeInfo, "reason", static_cast<ZnValueRef>(reason), nullptr);
}

bool ZnErrorThrowGenericWithMessage(ZnStringRef message, ...) {
  va_list pairs;
  va_start(pairs, message);
  bool result = CreateAndThrowV(kZnGenericErrorTypeInfo, message, pairs);
  va_end(pairs);
  return result;
}

// Moves the slot's reference to the caller, who must release it. With nothing pending it returns
// false and leaves r_error untouched.
bool ZnErrorCatch(ZnErrorRef* r_error) {
  if (g_pending_error == nullptr) return false;
  *r_error = g_pending_error;
  g_pending_error = nullptr;
  return true;
}

// Borrowed: the pointer is good only while the error stays pending, unless the caller retains it.
ZnErrorRef ZnErrorPeek() { return g_pending_error; }

bool ZnErrorIsPending() { return g_pending_error != nullptr; }

// ---------------------------------------------------------------------------
// Accessors and backtrace.

ZnNameRef ZnErrorGetDomain(ZnErrorRef error) { return ZnErrorTypeInfoGetDomain(ErrorCellOf(error)->type_info); }

ZnStringRef ZnErrorGetMessage(ZnErrorRef error) { return ErrorCellOf(error)->message; }

ZnArrayRef ZnErrorGetInfo(ZnErrorRef error) { return ErrorCellOf(error)->info; }

uint32_t ZnErrorGetDepth(ZnErrorRef error) {
  uint32_t depth = 0;
  for (ZnErrorBacktraceNode* node = ErrorCellOf(error)->backtrace; node != nullptr; node = node->next) depth++;
  return depth;
}

ZnValueRef ZnErrorGetTargetAtLevel(ZnErrorRef error, uint32_t level) {
  ZnErrorBacktraceNode* node = NodeAtLevel(error, level);
  return node != nullptr ? node->target : nullptr;
}

// Gives 0 for a level that does not exist, so compare with ZnErrorGetDepth first if 0 could be a
// real row.
uint32_t ZnErrorGetRowAtLevel(ZnErrorRef error, uint32_t level) {
  ZnErrorBacktraceNode* node = NodeAtLevel(error, level);
  return node != nullptr ? node->row : 0;
}

uint32_t ZnErrorGetColumnAtLevel(ZnErrorRef error, uint32_t level) {
  ZnErrorBacktraceNode* node = NodeAtLevel(error, level);
  return node != nullptr ? node->column : 0;
}

// Appends one place at the end of the list, walking all earlier nodes to find it. If memory runs
// out it returns false and the backtrace stays as it was.
bool ZnErrorUnwind(ZnErrorRef error, ZnValueRef target, uint32_t row, uint32_t column) {
  void* block;
  if (!ZnMemoryNew(sizeof(ZnErrorBacktraceNode), &block)) return false;
  ZnErrorBacktraceNode* node = static_cast<ZnErrorBacktraceNode*>(block);
  node->target = target != nullptr ? ZnValueRetain(target) : nullptr;
  node->row = row;
  node->column = column;
  // Pointing at the link rather than the node lets an empty list and a longer one be handled
  // alike. The new node's next is not set here, so ZnMemoryNew must return zeroed memory.
  ZnErrorBacktraceNode** link = &ErrorCellOf(error)->backtrace;
  while (*link != nullptr) link = &(*link)->next;
  *link = node;
  return true;
}

// ---------------------------------------------------------------------------
// Start and stop.

bool ZnErrorsInitialize() {
  // The operations come first so that the error value made below can be released properly. That
  // error is made last, because it takes its message from the first type.
  ZnValueRegisterTypeOps(kZnValueTypeCodeError, &kErrorOps);
  if (!MakeErrorType("kestrova.lang.OutOfMemoryError", "out of memory", &kZnOutOfMemoryErrorTypeInfo) ||
      !MakeErrorType("kestrova.lang.GenericError", "%{reason}", &kZnGenericErrorTypeInfo) ||
      !MakeErrorType("kestrova.lang.UnboundTypeError", "attempt to use unbound named type %{type}",
                     &kZnUnboundTypeErrorTypeInfo) ||
      !MakeErrorType("kestrova.lang.UnimplementedError", "%{reason}", &kZnUnimplementedErrorTypeInfo) ||
      !ZnErrorCreate(kZnOutOfMemoryErrorTypeInfo, nullptr, &g_out_of_memory_error)) {
    // ZnRunSteps does not finalize a step that failed, so whatever was already made has to be
    // released here.
    ZnErrorsFinalize();
    return false;
  }
  return true;
}

void ZnErrorsFinalize() {
  ZnValueRelease(g_pending_error);
  g_pending_error = nullptr;
  ZnValueRelease(g_out_of_memory_error);
  g_out_of_memory_error = nullptr;
  // Addresses are collected, not values, so that the loop can null the globals themselves.
  ZnTypeInfoRef* types[] = {&kZnOutOfMemoryErrorTypeInfo, &kZnGenericErrorTypeInfo, &kZnUnboundTypeErrorTypeInfo,
                            &kZnUnimplementedErrorTypeInfo};
  for (ZnTypeInfoRef* type : types) {
    ZnValueRelease(*type);
    *type = nullptr;
  }
}
