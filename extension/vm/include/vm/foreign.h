// Foreign handlers: the library resolver that the engine installs, the
// module making the current foreign call, and binding.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "vm/module.h"

// (module, library name, out path) -> whether the resolver knows a path.
typedef bool (*ZnScriptLibraryResolver)(ZnScriptModuleRef module, ZnStringRef name, ZnStringRef* r_path);

ZN_API void ZnScriptSetLibraryResolver(ZnScriptLibraryResolver resolver);
ZN_API bool ZnScriptResolveLibrary(ZnScriptModuleRef module, ZnStringRef name, ZnStringRef* r_path);
// The module of the bytecode handler making the current foreign call (for
// an imported foreign handler, the importing module); null outside one.
ZN_API ZnScriptModuleRef ZnScriptGetCurrentModule();

// Calling conventions by their position in the table; "default" is 5.
ZN_API bool ZnScriptLookupCallingConvention(ZnStringRef word, uint32_t* r_abi);
