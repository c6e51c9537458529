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
  if (text != nullptr && ZnStringConvertToSysString(text, r_text, &count)) return true;
  ZnExecDropPendingError();
  return false;
}

}  // namespace

void ZnEngineReportExecutionError(ZnObject* object) {
  ZnObject* error_object = ZnObject::From(Znerrorobject.Get());
  if (error_object == nullptr) {
    error_object = object;
    Znerrorobject.Set(object);
  }
  ZnStringRef parse_text = nullptr;
  if (Znparseerrors->Count() != 0) {
    ZnStringRef long_id = nullptr;
    if (error_object == nullptr || !error_object->FormatName(kZnPropertyLongId, &long_id)) ZnExecDropPendingError();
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
  Znexecerrors->Clear();
  Znerrorobject.Set(nullptr);
}

void ZnEnginePrintExecutionError(ZnObject* object) {
  uint16_t line = 0;
  uint16_t column = 0;
  Znexecerrors->GetLineAndColumn(&line, &column);
  ZnStringRef name = nullptr;
  if (object == nullptr || !object->FormatName(kZnPropertyName, &name)) {
    ZnExecDropPendingError();
    name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  }
  char* program = nullptr;
  char* object_name = nullptr;
  ZnStringRef path = Znenginepath != nullptr ? Znenginepath : kZnEmptyString;
  if (TerminalText(path, &program) && TerminalText(name, &object_name)) {
    std::fprintf(stderr, "%s: Script execution error at line %d, column %d in %s\n", program, line, column,
                 object_name);
  }
  ZnMemoryDeallocate(program);
  ZnMemoryDeallocate(object_name);
  ZnValueRelease(name);
  Znexecerrors->Clear();
  Znerrorobject.Set(nullptr);
}
