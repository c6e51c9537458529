// Handler values: callable foundation values made of a handler type info, a
// callback table and context bytes, callable from native code through a
// libffi closure.
#pragma once

#include "foundation/api.h"
#include "foundation/typeinfo.h"

// The behaviour of a handler value, supplied by its maker; it must outlive
// every handler value made with it.
struct ZnHandlerCallbacks {
  // Number of context bytes copied into each handler value.
  uint32_t size;
  // Gives up what the context holds; for the maker's use, never called by the
  // foundation.
  void (*release)(void* context);
  // Calls the handler: the arguments are the caller's references, which the
  // callee may replace for out and in-out parameters. False leaves an error.
  bool (*invoke)(void* context, ZnValueRef* arguments, uint32_t argument_count, ZnValueRef* r_result);
  // Null: the description is "<handler>".
  bool (*describe)(void* context, ZnStringRef* r_description);
};

// A new handler value (type retained, `size` context bytes copied from
// `context`; zero-filled when `context` is null).
ZN_API bool ZnHandlerCreate(ZnTypeInfoRef type, const ZnHandlerCallbacks* callbacks, const void* context,
                            ZnHandlerRef* r_handler);
// The context bytes, valid while the value lives.
ZN_API void* ZnHandlerGetContext(ZnHandlerRef handler);
ZN_API const ZnHandlerCallbacks* ZnHandlerGetCallbacks(ZnHandlerRef handler);
// The invoke callback's answer.
ZN_API bool ZnHandlerInvoke(ZnHandlerRef handler, ZnValueRef* arguments, uint32_t argument_count,
                            ZnValueRef* r_result);
// Invokes with the elements of `*x_arguments`. On success `*x_arguments` is
// replaced by a proper list of the arguments as the handler left them,
// `*r_result` holds the handler's result and null is returned. On failure the list is released and cleared, `*r_result` is
// null, and the pending error is returned (caught; null when there was none).
ZN_API ZnErrorRef ZnHandlerTryToInvokeWithList(ZnHandlerRef handler, ZnProperListRef* x_arguments,
                                               ZnValueRef* r_result);
// A C function pointer that calls the handler (a libffi closure made on the
// first request); the same pointer on every later call. Native code must not
// call it after the handler value is destroyed.
ZN_API bool ZnHandlerGetFunctionPtr(ZnHandlerRef handler, void** r_function_ptr);
