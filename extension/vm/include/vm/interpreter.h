// Running compiled handlers: the interpreter's entry, calls by definition
// and by name from outside, properties of instances, and handler values.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "vm/module.h"

// Runs the handler in the instance. The arguments' out and in-out entries
// are replaced on success; the result is handed out retained.
ZN_API bool ZnScriptExecute(ZnScriptInstanceRef instance, ZnScriptDefinition* handler, ZnValueRef* arguments,
                            uint32_t argument_count, ZnValueRef* r_result);
// Checks the arguments against the handler's parameters first.
ZN_API bool ZnScriptInstanceCallDefinition(ZnScriptInstanceRef instance, ZnScriptDefinition* handler,
                                           ZnValueRef* arguments, uint32_t argument_count, ZnValueRef* r_result);
ZN_API bool ZnScriptInstanceCallHandler(ZnScriptInstanceRef instance, ZnNameRef name, ZnValueRef* arguments,
                                        uint32_t argument_count, ZnValueRef* r_result);
// A missing handler gives null and success.
ZN_API bool ZnScriptInstanceCallHandlerIfPresent(ZnScriptInstanceRef instance, ZnNameRef name,
                                                 ZnValueRef* arguments, uint32_t argument_count,
                                                 ZnValueRef* r_result);
ZN_API bool ZnScriptInstanceGetProperty(ZnScriptInstanceRef instance, ZnNameRef name, ZnValueRef* r_value);
ZN_API bool ZnScriptInstanceSetProperty(ZnScriptInstanceRef instance, ZnNameRef name, ZnValueRef value);
// The cached or a new handler value (not retained), null when a foreign
// handler cannot be bound.
ZN_API bool ZnScriptInstanceGetHandlerValue(ZnScriptInstanceRef instance, ZnScriptDefinition* definition,
                                            ZnHandlerRef* r_value);
