// The Engine module's method table: what the engine is, the properties of
// the execution context and of the engine, the strict type tests, messages,
// the script lists, waiting, quit, assert and the result; with the
// number-format type and the security-category set its properties use.
// "Engine.WaitFor" has a row for a wait of a time and one for the wait for
// messages.
#include "runtime/engine_messages.h"
#include "runtime/engine_ops.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

// Rows stand in byte order of their names, capitals before small letters, which is why
// IsNotStrictlyAString comes before IsNotStrictlyAnArray. A property that can be read and set has
// two rows under one name, the getter first, so a name alone does not pick out a function.
// EffectiveStackLimit, ScriptExecutionErrors, ScriptParsingErrors, SecurityCategories and
// StacksInUse have a getter row only and cannot be set through this table. Each function is a
// template argument of ZnMethodRow, so it is bound at compile time and a row naming an undeclared
// function does not build.
constexpr ZnMethod kEngineMethods[] = {
    ZnMethodRow<ZnEngineGetAllowInterrupts>("Engine.AllowInterrupts"),
    ZnMethodRow<ZnEngineSetAllowInterrupts>("Engine.AllowInterrupts"),
    ZnMethodRow<ZnEngineExecAssert>("Engine.Assert"),
    ZnMethodRow<ZnEngineEvalBackScripts>("Engine.BackScripts"),
    ZnMethodRow<ZnEngineEvalBuildNumber>("Engine.BuildNumber"),
    ZnMethodRow<ZnEngineExecCall>("Engine.Call"),
    ZnMethodRow<ZnEngineExecCancelMessage>("Engine.CancelMessage"),
    ZnMethodRow<ZnEngineGetCaseSensitive>("Engine.CaseSensitive"),
    ZnMethodRow<ZnEngineSetCaseSensitive>("Engine.CaseSensitive"),
    ZnMethodRow<ZnEngineGetCenturyCutOff>("Engine.CenturyCutOff"),
    ZnMethodRow<ZnEngineSetCenturyCutOff>("Engine.CenturyCutOff"),
    ZnMethodRow<ZnEngineGetColumnDelimiter>("Engine.ColumnDelimiter"),
    ZnMethodRow<ZnEngineSetColumnDelimiter>("Engine.ColumnDelimiter"),
    ZnMethodRow<ZnEngineGetConvertOctals>("Engine.ConvertOctals"),
    ZnMethodRow<ZnEngineSetConvertOctals>("Engine.ConvertOctals"),
    ZnMethodRow<ZnEngineExecDispatch>("Engine.Dispatch"),
    ZnMethodRow<ZnEngineGetEffectiveStackLimit>("Engine.EffectiveStackLimit"),
    ZnMethodRow<ZnEngineGetExplicitVariables>("Engine.ExplicitVariables"),
    ZnMethodRow<ZnEngineSetExplicitVariables>("Engine.ExplicitVariables"),
    ZnMethodRow<ZnEngineGetFormSensitive>("Engine.FormSensitive"),
    ZnMethodRow<ZnEngineSetFormSensitive>("Engine.FormSensitive"),
    ZnMethodRow<ZnEngineEvalFrontScripts>("Engine.FrontScripts"),
    ZnMethodRow<ZnEngineExecInsertScriptOfObjectInto>("Engine.InsertScriptOfObjectInto"),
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
    ZnMethodRow<ZnEngineEvalPendingMessages>("Engine.PendingMessages"),
    ZnMethodRow<ZnEngineEvalPlatform>("Engine.Platform"),
    ZnMethodRow<ZnEngineGetPreserveVariables>("Engine.PreserveVariables"),
    ZnMethodRow<ZnEngineSetPreserveVariables>("Engine.PreserveVariables"),
    ZnMethodRow<ZnEngineExecQuit>("Engine.Quit"),
    ZnMethodRow<ZnEngineGetRecursionLimit>("Engine.RecursionLimit"),
    ZnMethodRow<ZnEngineSetRecursionLimit>("Engine.RecursionLimit"),
    ZnMethodRow<ZnEngineExecRemoveAllScriptsFrom>("Engine.RemoveAllScriptsFrom"),
    ZnMethodRow<ZnEngineExecRemoveScriptOfObjectFrom>("Engine.RemoveScriptOfObjectFrom"),
    ZnMethodRow<ZnEngineEvalResult>("Engine.Result"),
    ZnMethodRow<ZnEngineGetRowDelimiter>("Engine.RowDelimiter"),
    ZnMethodRow<ZnEngineSetRowDelimiter>("Engine.RowDelimiter"),
    ZnMethodRow<ZnEngineGetScriptExecutionErrors>("Engine.ScriptExecutionErrors"),
    ZnMethodRow<ZnEngineGetScriptParsingErrors>("Engine.ScriptParsingErrors"),
    ZnMethodRow<ZnEngineGetSecureMode>("Engine.SecureMode"),
    ZnMethodRow<ZnEngineSetSecureMode>("Engine.SecureMode"),
    ZnMethodRow<ZnEngineGetSecurityCategories>("Engine.SecurityCategories"),
    ZnMethodRow<ZnEngineGetSecurityPermissions>("Engine.SecurityPermissions"),
    ZnMethodRow<ZnEngineSetSecurityPermissions>("Engine.SecurityPermissions"),
    ZnMethodRow<ZnEngineExecSend>("Engine.Send"),
    ZnMethodRow<ZnEngineExecSendInTime>("Engine.SendInTime"),
    ZnMethodRow<ZnEngineExecSendScript>("Engine.SendScript"),
    ZnMethodRow<ZnEngineGetStackLimit>("Engine.StackLimit"),
    ZnMethodRow<ZnEngineSetStackLimit>("Engine.StackLimit"),
    ZnMethodRow<ZnEngineGetStacksInUse>("Engine.StacksInUse"),
    ZnMethodRow<ZnEngineExecStartUsingStack>("Engine.StartUsingStack"),
    ZnMethodRow<ZnEngineExecStartUsingStackByName>("Engine.StartUsingStackByName"),
    ZnMethodRow<ZnEngineExecStopUsingStack>("Engine.StopUsingStack"),
    ZnMethodRow<ZnEngineExecStopUsingStackByName>("Engine.StopUsingStackByName"),
    ZnMethodRow<ZnEngineGetUseSystemDate>("Engine.UseSystemDate"),
    ZnMethodRow<ZnEngineSetUseSystemDate>("Engine.UseSystemDate"),
    ZnMethodRow<ZnEngineGetUseUnicode>("Engine.UseUnicode"),
    ZnMethodRow<ZnEngineSetUseUnicode>("Engine.UseUnicode"),
    ZnMethodRow<ZnEngineEvalVersion>("Engine.Version"),
    ZnMethodRow<ZnEngineExecWaitFor>("Engine.WaitFor"),
    ZnMethodRow<ZnEngineExecWaitForMessages>("Engine.WaitFor"),
    ZnMethodRow<ZnEngineExecWaitUntil>("Engine.WaitUntil"),
    ZnMethodRow<ZnEngineExecWaitWhile>("Engine.WaitWhile"),
    ZnMethodRow<ZnEngineGetWholeMatches>("Engine.WholeMatches"),
    ZnMethodRow<ZnEngineSetWholeMatches>("Engine.WholeMatches"),
};

// The array holds pointers, so the set type stays where it is defined and must live as long as the
// module record that leads to it. That record gives the number of entries as a literal 1: a second
// set added here needs that number raised as well, or the count would leave it out.
const ZnExecSetTypeInfo* const kEngineSets[] = {&kZnEngineSecurityCategoriesType};
// Custom types need an array of their own because the element type differs from that of the sets.
// The last 1 in the module's initializer is the count of this array and has to grow with it; the 1
// before it belongs to the sets.
const ZnExecCustomTypeInfo* const kEngineCustomTypes[] = {&kZnEngineNumberFormatType};

}  // namespace

// The tables above have internal linkage, so other files reach them only through the pointers in
// this record, and no rows are copied. The initializer is positional, with each table followed by
// its count, so its order must match the fields of ZnRuntimeModule. The method count is the size
// of the table divided by the size of one row and follows by itself when rows are added or
// removed. The nullptr and 0 after it fill the place of a table this module does not supply, and
// must stay for the later values to land in their fields.
const ZnRuntimeModule kZnEngineModule = {
    "Engine", kEngineMethods, sizeof kEngineMethods / sizeof kEngineMethods[0], nullptr, 0, kEngineSets, 1,
    kEngineCustomTypes, 1,
};
