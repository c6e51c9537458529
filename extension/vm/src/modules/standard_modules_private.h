// The start and stop of the standard modules' natives.
#pragma once

#include "foundation/foundation.h"

// The math module's error type ("com.kestrova.math.DomainError").
extern ZnTypeInfoRef kZnMathDomainErrorTypeInfo;
bool ZnScriptMathModuleInitialize();
void ZnScriptMathModuleFinalize();
// The three nul-terminated string types and their error type.
bool ZnScriptForeignStringsInitialize();
void ZnScriptForeignStringsFinalize();
