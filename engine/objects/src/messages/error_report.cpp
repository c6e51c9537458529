// Reporting the execution errors of a failed message: "errorDialog" queued
// for the scripts with a user interface, one line on standard error without
// one.
#include <cstdio>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"

namespace {

// The text for the terminal; false (nothing pending) when it cannot be
// made.
bool TerminalText(ZnStringRef text, char** r_text) {
  uint32_t count = 0;
  // On true the caller owns *r_text and frees it with ZnMemoryDeallocate.
  if (text != nullptr && ZnStringConvertToSysString(text, r_text, &count)) return true;
  ZnExecDropPendingError();
  return false;
}

}  // namespace

void ZnEngineReportExecutionError(ZnObject* object) {
  ZnObject* error_object = ZnObject::From(Znerrorobject.Get());
  // An error object recorded earlier takes precedence over the one passed in, which only fills the
  // gap.
  if (error_object == nullptr) {
    error_object = object;
    Znerrorobject.Set(object);
  }
  ZnStringRef parse_text = nullptr;
  if (Znparseerrors->Count() != 0) {
    ZnStringRef long_id = nullptr;
    if (error_object == nullptr || !error_object->FormatName(kZnPropertyLongId, &long_id)) ZnExecDropPendingError();
    // The object's long id goes in as the last entry and must be added before CopyText, or the
    // text would not say whose script failed to parse.
    Znparseerrors->Add(kZnParseErrorScript, 0, 0, long_id);
    ZnValueRelease(long_id);
    if (!Znparseerrors->CopyText(&parse_text)) ZnExecDropPendingError();
    Znparseerrors->Clear();
  }
  ZnStringRef execution_text = nullptr;
  if (!Znexecerrors->CopyText(&execution_text)) ZnExecDropPendingError();
  ZnObjectBase* receiver = Znerrordialogtarget.Get();
  if (receiver == nullptr) receiver = error_object;
  // Queued, not sent: the scripts see it from the event loop once the
  // failing message has returned.
  if (receiver != nullptr && execution_text != nullptr && Znscreen != nullptr) {
    if (!Znscreen->PendingMessages().AddMessage(receiver, ZnNAME("errorDialog"), execution_text, parse_text))
      ZnExecDropPendingError();
  }
  ZnValueRelease(parse_text);
  ZnValueRelease(execution_text);
  // The reset happens even when no message was queued, so the next failure starts with an empty
  // list and records its own error object.
  Znexecerrors->Clear();
  Znerrorobject.Set(nullptr);
}

// format receives the program, line, column and object name in that order. A format without a
// place for the name may leave it out, as printf ignores surplus arguments.
void ZnEnginePrintScriptProblem(ZnStringRef program, const char* format, uint32_t line, uint32_t column,
                                ZnStringRef object_name) {
  // Counting comes first, so a problem is counted even when its text cannot be converted and no
  // line is printed.
  Znreportedscripterrors += 1;
  char* program_text = nullptr;
  char* name_text = nullptr;
  if (TerminalText(program != nullptr ? program : kZnEmptyString, &program_text) &&
      (object_name == nullptr || TerminalText(object_name, &name_text))) {
    std::fprintf(stderr, format, program_text, static_cast<int>(line), static_cast<int>(column),
                 name_text != nullptr ? name_text : "");
    std::fflush(stderr);
  }
  ZnMemoryDeallocate(program_text);
  ZnMemoryDeallocate(name_text);
}

// Only the position is read here and the parse errors stay in their list, whereas the execution
// counterpart clears its own.
void ZnEnginePrintParseError() {
  uint16_t line = 0;
  uint16_t column = 0;
  Znparseerrors->GetLineAndColumn(&line, &column);
  ZnEnginePrintScriptProblem(Znenginepath, "%s: Script parsing error at line %d, column %d\n", line, column, nullptr);
}

void ZnEnginePrintExecutionError(ZnObject* object) {
  uint16_t line = 0;
  uint16_t column = 0;
  Znexecerrors->GetLineAndColumn(&line, &column);
  ZnStringRef name = nullptr;
  if (object == nullptr || !object->FormatName(kZnPropertyName, &name)) {
    ZnExecDropPendingError();
    // Retaining the empty string gives this path a reference too, so the single release below
    // balances both cases.
    name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  }
  ZnEnginePrintScriptProblem(Znenginepath, "%s: Script execution error at line %d, column %d in %s\n", line, column,
                             name);
  ZnValueRelease(name);
  Znexecerrors->Clear();
  Znerrorobject.Set(nullptr);
}
