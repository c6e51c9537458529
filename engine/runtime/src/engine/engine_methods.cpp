// The Engine module's method table: what the engine is, the properties of
// the execution context and of the engine, and the strict type tests; with
// the number-format type and the security-category set its properties use.
#include "runtime/engine_ops.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

constexpr ZnMethod kEngineMethods[] = {
    ZnMethodRow<ZnEngineGetAllowInterrupts>("Engine.AllowInterrupts"),
    ZnMethodRow<ZnEngineSetAllowInterrupts>("Engine.AllowInterrupts"),
    ZnMethodRow<ZnEngineEvalBuildNumber>("Engine.BuildNumber"),
    ZnMethodRow<ZnEngineGetCaseSensitive>("Engine.CaseSensitive"),
    ZnMethodRow<ZnEngineSetCaseSensitive>("Engine.CaseSensitive"),
    ZnMethodRow<ZnEngineGetCenturyCutOff>("Engine.CenturyCutOff"),
    ZnMethodRow<ZnEngineSetCenturyCutOff>("Engine.CenturyCutOff"),
    ZnMethodRow<ZnEngineGetColumnDelimiter>("Engine.ColumnDelimiter"),
    ZnMethodRow<ZnEngineSetColumnDelimiter>("Engine.ColumnDelimiter"),
    ZnMethodRow<ZnEngineGetConvertOctals>("Engine.ConvertOctals"),
    ZnMethodRow<ZnEngineSetConvertOctals>("Engine.ConvertOctals"),
    ZnMethodRow<ZnEngineGetEffectiveStackLimit>("Engine.EffectiveStackLimit"),
    ZnMethodRow<ZnEngineGetExplicitVariables>("Engine.ExplicitVariables"),
    ZnMethodRow<ZnEngineSetExplicitVariables>("Engine.ExplicitVariables"),
    ZnMethodRow<ZnEngineGetFormSensitive>("Engine.FormSensitive"),
    ZnMethodRow<ZnEngineSetFormSensitive>("Engine.FormSensitive"),
    ZnMethodRow<ZnEngineEvalIsNotStrictlyABinaryString>("Engine.IsNotStrictlyABinaryString"),
    ZnMethodRow<ZnEngineEvalIsNotStrictlyABoolean>("Engine.IsNotStrictlyABoolean"),
    ZnMethodRow<ZnEngineEvalIsNotStrictlyAReal>("Engine.IsNotStrictlyAReal"),
    ZnMethodRow<ZnEngineEvalIsNotStrictlyAString>("Engine.IsNotStrictlyAString"),
    ZnMethodRow<ZnEngineEvalIsNotStrictlyAnArray>("Engine.IsNotStrictlyAnArray"),
    ZnMethodRow<ZnEngineEvalIsNotStrictlyAnInteger>("Engine.IsNotStrictlyAnInteger"),
    ZnMethodRow<ZnEngineEvalIsNotStrictlyNothing>("Engine.IsNotStrictlyNothing"),
    ZnMethodRow<ZnEngineEvalIsStrictlyABinaryString>("Engine.IsStrictlyABinaryString"),
    ZnMethodRow<ZnEngineEvalIsStrictlyABoolean>("Engine.IsStrictlyABoolean"),
    ZnMethodRow<ZnEngineEvalIsStrictlyAReal>("Engine.IsStrictlyAReal"),
    ZnMethodRow<ZnEngineEvalIsStrictlyAString>("Engine.IsStrictlyAString"),
    ZnMethodRow<ZnEngineEvalIsStrictlyAnArray>("Engine.IsStrictlyAnArray"),
    ZnMethodRow<ZnEngineEvalIsStrictlyAnInteger>("Engine.IsStrictlyAnInteger"),
    ZnMethodRow<ZnEngineEvalIsStrictlyNothing>("Engine.IsStrictlyNothing"),
    ZnMethodRow<ZnEngineGetItemDelimiter>("Engine.ItemDelimiter"),
    ZnMethodRow<ZnEngineSetItemDelimiter>("Engine.ItemDelimiter"),
    ZnMethodRow<ZnEngineGetLineDelimiter>("Engine.LineDelimiter"),
    ZnMethodRow<ZnEngineSetLineDelimiter>("Engine.LineDelimiter"),
    ZnMethodRow<ZnEngineGetNumberFormat>("Engine.NumberFormat"),
    ZnMethodRow<ZnEngineSetNumberFormat>("Engine.NumberFormat"),
    ZnMethodRow<ZnEngineEvalPlatform>("Engine.Platform"),
    ZnMethodRow<ZnEngineGetPreserveVariables>("Engine.PreserveVariables"),
    ZnMethodRow<ZnEngineSetPreserveVariables>("Engine.PreserveVariables"),
    ZnMethodRow<ZnEngineGetRecursionLimit>("Engine.RecursionLimit"),
    ZnMethodRow<ZnEngineSetRecursionLimit>("Engine.RecursionLimit"),
    ZnMethodRow<ZnEngineGetRowDelimiter>("Engine.RowDelimiter"),
    ZnMethodRow<ZnEngineSetRowDelimiter>("Engine.RowDelimiter"),
    ZnMethodRow<ZnEngineGetScriptExecutionErrors>("Engine.ScriptExecutionErrors"),
    ZnMethodRow<ZnEngineGetScriptParsingErrors>("Engine.ScriptParsingErrors"),
    ZnMethodRow<ZnEngineGetSecureMode>("Engine.SecureMode"),
    ZnMethodRow<ZnEngineSetSecureMode>("Engine.SecureMode"),
    ZnMethodRow<ZnEngineGetSecurityCategories>("Engine.SecurityCategories"),
    ZnMethodRow<ZnEngineGetSecurityPermissions>("Engine.SecurityPermissions"),
    ZnMethodRow<ZnEngineSetSecurityPermissions>("Engine.SecurityPermissions"),
    ZnMethodRow<ZnEngineGetStackLimit>("Engine.StackLimit"),
    ZnMethodRow<ZnEngineSetStackLimit>("Engine.StackLimit"),
    ZnMethodRow<ZnEngineGetUseSystemDate>("Engine.UseSystemDate"),
    ZnMethodRow<ZnEngineSetUseSystemDate>("Engine.UseSystemDate"),
    ZnMethodRow<ZnEngineGetUseUnicode>("Engine.UseUnicode"),
    ZnMethodRow<ZnEngineSetUseUnicode>("Engine.UseUnicode"),
    ZnMethodRow<ZnEngineEvalVersion>("Engine.Version"),
    ZnMethodRow<ZnEngineGetWholeMatches>("Engine.WholeMatches"),
    ZnMethodRow<ZnEngineSetWholeMatches>("Engine.WholeMatches"),
};

const ZnExecSetTypeInfo* const kEngineSets[] = {&kZnEngineSecurityCategoriesType};
const ZnExecCustomTypeInfo* const kEngineCustomTypes[] = {&kZnEngineNumberFormatType};

}  // namespace

const ZnRuntimeModule kZnEngineModule = {
    "Engine", kEngineMethods, sizeof kEngineMethods / sizeof kEngineMethods[0], nullptr, 0, kEngineSets, 1,
    kEngineCustomTypes, 1,
};
