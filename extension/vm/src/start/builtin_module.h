// The "__builtin__" module: the built-in types and the handlers that
// compiled repeat loops and throw statements call.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The module's file, built with the module builder (the caller frees the
// bytes with free()).
bool ZnScriptBuildBuiltinModule(void** r_bytes, uint32_t* r_length);

ZN_API bool ZnScriptBuiltinRepeatCounted(uint32_t* x_count);
ZN_API bool ZnScriptBuiltinRepeatUpToCondition(double counter, double limit);
ZN_API double ZnScriptBuiltinRepeatUpToIterate(double counter, double step);
ZN_API bool ZnScriptBuiltinRepeatDownToCondition(double counter, double limit);
ZN_API double ZnScriptBuiltinRepeatDownToIterate(double counter, double step);
ZN_API void ZnScriptBuiltinThrow(ZnStringRef reason);
