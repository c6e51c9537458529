// run-handler: parses a script file as an object's script and runs one of
// its command handlers headless ("main" unless another name is given).
// A put without a destination shows its text on standard output. Parse and
// execution failures are reported on standard error with their position,
// and the exit status is 1; a handler that runs to its end gives 0.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/script_startup.h"
#include "script_file.h"

namespace {

bool MakeString(const std::string& bytes, ZnStringRef* r_string) {
  if (bytes.size() > UINT32_MAX / 2) return false;
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                                 kZnStringEncodingUTF8, false, r_string);
}

// Parses the script and runs the handler; the exit status of the program.
int RunScript(const char* path, const char* handler_name, ZnStringRef text, ZnNameRef name) {
  ZnHandlerList list;
  if (!list.Parse(nullptr, text)) {
    uint16_t line = 0, column = 0;
    Znparseerrors->GetLineAndColumn(&line, &column);
    std::fprintf(stderr, "%s: Script parsing error at line %u, column %u\n", path, line, column);
    return 1;
  }
  ZnHandler* handler = nullptr;
  if (list.FindHandler(kZnHandlerKindMessage, name, &handler) != 1 || handler == nullptr) {
    std::fprintf(stderr, "%s: no command handler \"%s\"\n", path, handler_name);
    return 1;
  }
  ZnExecContext context(nullptr, &list, handler);
  int32_t status = handler->Execute(context, nullptr);
  if (status == kZnExecStatusError) {
    uint16_t line = 0, column = 0;
    Znexecerrors->GetLineAndColumn(&line, &column);
    std::fprintf(stderr, "%s: Script execution error at line %u, column %u in %s\n", path, line, column,
                 handler_name);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: run-handler SCRIPT-FILE [HANDLER]  (UTF-8 text; the handler is \"main\" by default)\n");
    return 2;
  }
  const char* path = argv[1];
  const char* handler_name = argc == 3 ? argv[2] : "main";
  std::string bytes;
  std::string problem;
  if (!ReadScriptFile(path, &bytes, &problem)) {
    std::fprintf(stderr, "run-handler: can't read %s: %s\n", path, problem.c_str());
    return 1;
  }

  Znnoui = true;
  // Handler calls measure their native stack depth from here, so that a
  // runaway recursion stops with an error instead of overflowing the stack.
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  if (!ZnInitialize()) {
    std::fprintf(stderr, "run-handler: the foundation failed to start\n");
    return 1;
  }
  ZnRuntimeInitialize();
  int status = 1;
  if (!ZnScriptInitialize()) {
    std::fprintf(stderr, "run-handler: the script library failed to start\n");
  } else {
    ZnStringRef text = nullptr;
    ZnStringRef name_string = nullptr;
    ZnNameRef name = nullptr;
    if (!MakeString(bytes, &text)) {
      std::fprintf(stderr, "run-handler: can't take %s as UTF-8 text\n", path);
    } else if (!MakeString(handler_name, &name_string) || !ZnNameCreate(name_string, &name)) {
      std::fprintf(stderr, "run-handler: can't take %s as a handler name\n", handler_name);
    } else {
      status = RunScript(path, handler_name, text, name);
    }
    if (name != nullptr) ZnValueRelease(name);
    if (name_string != nullptr) ZnValueRelease(name_string);
    if (text != nullptr) ZnValueRelease(text);
  }
  // The handler list and the context are gone by now; the libraries stop in
  // the reverse order of their start.
  ZnScriptFinalize();
  ZnRuntimeFinalize();
  ZnFinalize();
  return status;
}
