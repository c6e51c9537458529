// Handler value cells: creation, invocation (with an argument array or a
// proper list) and the value-core operations of type code 12.
#include <cstring>

#include "foundation/error.h"
#include "foundation/handler.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "handler_private.h"

namespace {

// Stores a handler as a cell with a callback table pointer and a tail of context bytes, and
// invokes it through that table. ZnHandlerInvoke passes the argument array straight to the invoke
// callback, while ZnHandlerTryToInvokeWithList wraps it for callers that hold a list and want the
// error returned rather than left pending. The closure fields stay empty until a function pointer
// is requested, and destroying the cell frees the closure.
ZnHandlerCell* HandlerCellOf(ZnValueRef value) { return static_cast<ZnHandlerCell*>(value); }

void* ContextOf(ZnValueRef value) { return reinterpret_cast<uint8_t*>(value) + kZnHandlerContextOffset; }

// ---------------------------------------------------------------------------
// Value-core operations for type code 12.

void HandlerDestroy(ZnValueRef value) {
  ZnHandlerCell* cell = HandlerCellOf(value);
  // Freed before the type info is released, because the closure was prepared with a call interface
  // obtained from that type info.
  if (cell->closure != nullptr) ffi_closure_free(cell->closure);
  cell->closure = nullptr;
  cell->entry = nullptr;
  ZnValueRelease(cell->type_info);
}

// Handlers are equal only to themselves, which the value core tests first.
uint32_t HandlerHash(ZnValueRef value) { return ZnHashPointer(value); }
bool HandlerEqual(ZnValueRef, ZnValueRef) { return false; }

bool HandlerDescribe(ZnValueRef value, ZnStringRef* r_description) {
  const ZnHandlerCallbacks* callbacks = HandlerCellOf(value)->callbacks;
  if (callbacks->describe != nullptr) return callbacks->describe(ContextOf(value), r_description);
  return ZnStringCreateWithCString("<handler>", r_description);
}

constexpr ZnValueTypeOps kHandlerOps = {
    HandlerDestroy, HandlerHash, HandlerEqual, HandlerDescribe, nullptr, nullptr, nullptr,
};

void ReleaseArguments(ZnValueRef* arguments, uint32_t count) {
  // Releases what the slots hold now, which after an invocation may be other values than those
  // first put in.
  for (uint32_t i = 0; i < count; i++) ZnValueRelease(arguments[i]);
  ZnMemoryDeleteArray(arguments);
}

}  // namespace

void ZnHandlerRegisterTypeOps() { ZnValueRegisterTypeOps(kZnValueTypeCodeHandler, &kHandlerOps); }

bool ZnHandlerCreate(ZnTypeInfoRef type, const ZnHandlerCallbacks* callbacks, const void* context,
                     ZnHandlerRef* r_handler) {
  ZnValueRef value;
  if (!ZnValueAllocateCell(kZnValueTypeCodeHandler, kZnHandlerContextOffset + callbacks->size, &value))
    return false;
  ZnHandlerCell* cell = HandlerCellOf(value);
  cell->type_info = ZnValueRetain(type);
  // Just the pointer is stored, so the callback table must outlive the handler.
  cell->callbacks = callbacks;
  if (context != nullptr && callbacks->size > 0) std::memcpy(ContextOf(value), context, callbacks->size);
  *r_handler = value;
  return true;
}

void* ZnHandlerGetContext(ZnHandlerRef handler) { return ContextOf(handler); }

const ZnHandlerCallbacks* ZnHandlerGetCallbacks(ZnHandlerRef handler) { return HandlerCellOf(handler)->callbacks; }

bool ZnHandlerInvoke(ZnHandlerRef handler, ZnValueRef* arguments, uint32_t argument_count, ZnValueRef* r_result) {
  const ZnHandlerCallbacks* callbacks = HandlerCellOf(handler)->callbacks;
  if (callbacks->invoke == nullptr) return ZnErrorThrowUnimplemented(ZnSTR("handler has no invoke callback"));
  return callbacks->invoke(ContextOf(handler), arguments, argument_count, r_result);
}

// Takes over the caller's list whether or not the call succeeds. If the handler gets (1, 2) and
// puts 5 in the second slot, the caller finds (1, 5) in x_arguments.
ZnErrorRef ZnHandlerTryToInvokeWithList(ZnHandlerRef handler, ZnProperListRef* x_arguments, ZnValueRef* r_result) {
  ZnProperListRef list = *x_arguments;
  uint32_t count = list != nullptr ? ZnProperListGetLength(list) : 0;
  ZnValueRef* arguments = nullptr;
  ZnValueRef result = nullptr;
  bool ok = ZnMemoryNewArray(count, arguments);
  if (ok) {
    // The array needs its own references, since the handler may release and replace a slot while
    // the list still holds the old value.
    for (uint32_t i = 0; i < count; i++) arguments[i] = ZnValueRetain(ZnProperListFetchElementAtIndex(list, i));
    ok = ZnHandlerInvoke(handler, arguments, count, &result);
  }
  ZnProperListRef updated = nullptr;
  // The handler may have replaced out and in-out arguments.
  ok = ok && ZnProperListCreate(arguments, count, &updated);
  if (arguments != nullptr) ReleaseArguments(arguments, count);
  ZnValueRelease(list);
  if (ok) {
    *x_arguments = updated;
    *r_result = result;
    return nullptr;
  }
  // Reached with a result in hand when the invocation worked but building the updated list failed.
  ZnValueRelease(result);
  *x_arguments = nullptr;
  *r_result = nullptr;
  ZnErrorRef error = nullptr;
  // Takes the pending error over, so that it is returned to the caller and no longer pending.
  ZnErrorCatch(&error);
  return error;
}
