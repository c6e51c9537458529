// The engine module: what the engine is (version, platform) and the
// properties that tune execution. The delimiters, the number format, the
// comparison options and the conversion flags belong to the running
// handler's execution context; the others are engine-wide.
//
// Getters deliver into their out parameter (references belong to the
// caller); setters take their value (references are borrowed). Both follow
// the calling shape of the runtime frame (runtime_frame.h).
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "script/property_descriptors.h"

// ---- What the engine is ----------------------------------------------------

constexpr const char* kZnEngineVersion = "8.1.10";
constexpr uint32_t kZnEngineBuildNumber = 14072;
// Scripts test this to pick the Windows code paths, which the engine
// provides through its own layer on this host.
constexpr const char* kZnEnginePlatform = "Win32";

void ZnEngineEvalVersion(ZnExecContext& context, ZnStringRef* r_version);
void ZnEngineEvalBuildNumber(ZnExecContext& context, uint32_t* r_number);
void ZnEngineEvalPlatform(ZnExecContext& context, ZnStringRef* r_platform);

// ---- Properties of the execution context -------------------------------------

// "casesensitive" and "formsensitive": the inverse of the context's
// insensitive bits.
void ZnEngineGetCaseSensitive(ZnExecContext& context, bool* r_value);
void ZnEngineSetCaseSensitive(ZnExecContext& context, bool value);
void ZnEngineGetFormSensitive(ZnExecContext& context, bool* r_value);
void ZnEngineSetFormSensitive(ZnExecContext& context, bool value);
void ZnEngineGetCenturyCutOff(ZnExecContext& context, int32_t* r_value);
void ZnEngineSetCenturyCutOff(ZnExecContext& context, int32_t value);
void ZnEngineGetConvertOctals(ZnExecContext& context, bool* r_value);
void ZnEngineSetConvertOctals(ZnExecContext& context, bool value);
void ZnEngineGetWholeMatches(ZnExecContext& context, bool* r_value);
void ZnEngineSetWholeMatches(ZnExecContext& context, bool value);
void ZnEngineGetUseSystemDate(ZnExecContext& context, bool* r_value);
void ZnEngineSetUseSystemDate(ZnExecContext& context, bool value);
void ZnEngineGetUseUnicode(ZnExecContext& context, bool* r_value);
void ZnEngineSetUseUnicode(ZnExecContext& context, bool value);
void ZnEngineGetItemDelimiter(ZnExecContext& context, ZnStringRef* r_value);
void ZnEngineSetItemDelimiter(ZnExecContext& context, ZnStringRef value);
void ZnEngineGetColumnDelimiter(ZnExecContext& context, ZnStringRef* r_value);
void ZnEngineSetColumnDelimiter(ZnExecContext& context, ZnStringRef value);
void ZnEngineGetLineDelimiter(ZnExecContext& context, ZnStringRef* r_value);
void ZnEngineSetLineDelimiter(ZnExecContext& context, ZnStringRef value);
void ZnEngineGetRowDelimiter(ZnExecContext& context, ZnStringRef* r_value);
void ZnEngineSetRowDelimiter(ZnExecContext& context, ZnStringRef value);

// "numberformat": a record of the custom type "Engine.NumberFormat".
struct ZnEngineNumberFormat {
  // The pattern's length, the digits after the point at most, and the
  // digits after the point that always show.
  uint16_t width;
  uint16_t trailing;
  uint16_t forced;
};
extern const ZnExecCustomTypeInfo kZnEngineNumberFormatType;
void ZnEngineGetNumberFormat(ZnExecContext& context, void* r_record);
void ZnEngineSetNumberFormat(ZnExecContext& context, const void* record);

// ---- Engine-wide properties --------------------------------------------------

// The engine carries no error texts: both read as empty.
void ZnEngineGetScriptExecutionErrors(ZnExecContext& context, ZnStringRef* r_value);
void ZnEngineGetScriptParsingErrors(ZnExecContext& context, ZnStringRef* r_value);
void ZnEngineGetAllowInterrupts(ZnExecContext& context, bool* r_value);
void ZnEngineSetAllowInterrupts(ZnExecContext& context, bool value);
void ZnEngineGetExplicitVariables(ZnExecContext& context, bool* r_value);
void ZnEngineSetExplicitVariables(ZnExecContext& context, bool value);
void ZnEngineGetPreserveVariables(ZnExecContext& context, bool* r_value);
void ZnEngineSetPreserveVariables(ZnExecContext& context, bool value);

// "stacklimit": the stack size asked for the next main-loop fiber; the
// effective form: the size of the running one.
void ZnEngineGetStackLimit(ZnExecContext& context, uint32_t* r_value);
void ZnEngineSetStackLimit(ZnExecContext& context, uint32_t value);
void ZnEngineGetEffectiveStackLimit(ZnExecContext& context, uint32_t* r_value);

// "recursionlimit": bytes of native stack that handler calls may use. A new
// value is raised to at least 65,536 and to three times the stack already
// in use, and lowered so that the stack of the running fiber keeps a margin
// beyond it: a runaway recursion then ends in error 2, never in a native
// stack overflow.
void ZnEngineGetRecursionLimit(ZnExecContext& context, uint32_t* r_value);
void ZnEngineSetRecursionLimit(ZnExecContext& context, uint32_t value);
// What stays free of the fiber's stack beyond the recursion limit.
uint32_t ZnEngineRecursionLimitMargin(uint32_t stack_size);

// "securemode": true when every category is forbidden; setting it (to any
// value) forbids them all for the rest of the run. "securitycategories":
// every category; "securitypermissions": the categories not forbidden, and
// setting it forbids every category it leaves out (a forbidden category
// stays forbidden).
extern const ZnExecSetTypeInfo kZnEngineSecurityCategoriesType;
void ZnEngineGetSecureMode(ZnExecContext& context, bool* r_value);
void ZnEngineSetSecureMode(ZnExecContext& context, bool value);
void ZnEngineGetSecurityCategories(ZnExecContext& context, uint32_t* r_mask);
void ZnEngineGetSecurityPermissions(ZnExecContext& context, uint32_t* r_mask);
void ZnEngineSetSecurityPermissions(ZnExecContext& context, uint32_t mask);
