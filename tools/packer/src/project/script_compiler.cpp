#include "project/script_compiler.h"

#include <algorithm>
#include <memory>

#include "engine/constant_names.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "installer/installer_verbs.h"
#include "objects/deletion_pool.h"
#include "objects/dispatch.h"
#include "objects/objects_startup.h"
#include "objects/stack.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler_list.h"
#include "script/script_startup.h"

namespace {

// The text the installer wraps a start-up script in before it parses it
// (its own statements become the body of a message handler), and the lines
// that puts before the file's first line.
constexpr char kStartupFrame[] = "on message\n%@\nend message\n";
constexpr int32_t kStartupLinesAdded = 1;
// The header line of a script-only stack is not part of its script: the
// script's line 1 is the file's line 2.
constexpr int32_t kScriptOnlyLinesAdded = -1;

// The string encoding the loader reads a script-only stack's text in, from
// its byte-order mark: a UTF-32 mark is no encoding the loader reads.
bool LoaderEncoding(uint32_t mark, uint32_t* r_encoding) {
  switch (mark) {
    case kZnFileEncodingUTF8:
      *r_encoding = kZnStringEncodingUTF8;
      return true;
    case kZnFileEncodingUTF16BE:
      *r_encoding = kZnStringEncodingUTF16BE;
      return true;
    case kZnFileEncodingUTF16LE:
      *r_encoding = kZnStringEncodingUTF16LE;
      return true;
    case kZnFileEncodingNative:
      *r_encoding = kZnStringEncodingNative;
      return true;
    default:
      return false;
  }
}

// The lines of a text as the lexer counts them: a line feed, a return and
// the two together each end one; a last line without an end counts too.
uint32_t LineCount(const std::string& text) {
  uint32_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') ++lines;
  }
  const char last = text.empty() ? '\n' : text.back();
  return lines + (last == '\r' || last == '\n' ? 0 : 1);
}

// The parser's first error as the file's line and column: the parser's line
// less the lines the engine puts before the file's text (a negative count:
// the lines it leaves out before the script). An error past the text's
// last line is in the lines the engine adds after it (a block the script
// leaves open): it is shown at the start of the last line.
std::string ParsingError(const std::string& path, int32_t lines_added, uint32_t last_line) {
  uint16_t line = 0;
  uint16_t column = 0;
  Znparseerrors->GetLineAndColumn(&line, &column);
  Znparseerrors->Clear();
  int64_t file_line = int64_t{line} - lines_added;
  if (file_line > last_line) {
    file_line = last_line;
    column = 1;
  }
  if (file_line < 1) file_line = 1;
  return path + ": Script parsing error at line " + std::to_string(file_line) + ", column " + std::to_string(column);
}

struct StackDeleter {
  void operator()(ZnStack* stack) const { delete stack; }
};

struct ValueReleaser {
  void operator()(ZnValueRef value) const { ZnValueRelease(value); }
};
using HeldString = std::unique_ptr<ZnValue, ValueReleaser>;

}  // namespace

ScriptCompiler::ScriptCompiler() {
  ZnRuntimeInitialize();
  ZnObjectsInitialize();
  ZnInstallerVerbsInstall();
  started_ = ZnEngineInitializeConstantNames() && ZnScriptInitialize() && ZnDeletionPoolsInitialize();
}

ScriptCompiler::~ScriptCompiler() {
  ZnInstallerVerbsRemove();
  ZnDeletionPoolsDrainAll();
  ZnObjectsFinalize();
  ZnScriptFinalize();
  ZnEngineFinalizeConstantNames();
  ZnRuntimeFinalize();
  ZnExecDropPendingError();
}

bool ScriptCompiler::CheckScriptOnlyStack(const std::string& path, const std::string& text, std::string* r_error) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto count = static_cast<uint32_t>(text.size());
  uint32_t mark_length = 0;
  uint32_t encoding = 0;
  if (!LoaderEncoding(ZnSTextDetectBOM(bytes, count, &mark_length), &encoding)) {
    *r_error = path + ": begins with a UTF-32 byte-order mark; the installer reads a script-only stack as UTF-8, "
                      "UTF-16 or Windows-1252 text";
    return false;
  }
  Znparseerrors->Clear();
  std::unique_ptr<ZnStack, StackDeleter> stack(
      ZnScriptOnlyStackParse(encoding, count - mark_length, bytes + mark_length));
  if (stack == nullptr) {
    *r_error = path + ": neither a stack file nor a script-only stack (whose first line is script \"NAME\")";
    return false;
  }
  bool parsed;
  {
    ZnHandlerList handlers;
    parsed = handlers.Parse(stack.get(), stack->GetScript() != nullptr ? stack->GetScript() : kZnEmptyString);
  }
  ZnExecDropPendingError();
  if (!parsed) *r_error = ParsingError(path, kScriptOnlyLinesAdded, UINT32_MAX);
  return parsed;
}

bool ScriptCompiler::CheckStartupScript(const std::string& path, const std::string& text, std::string* r_error) {
  ZnStringRef made = nullptr;
  if (!ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &made)) {
    ZnExecDropPendingError();
    *r_error = "out of memory";
    return false;
  }
  HeldString script(made);
  ZnStringRef framed = nullptr;
  if (!ZnStringFormat(&framed, kStartupFrame, script.get())) {
    ZnExecDropPendingError();
    *r_error = "out of memory";
    return false;
  }
  HeldString handler_text(framed);
  Znparseerrors->Clear();
  bool parsed;
  {
    ZnHandlerList handlers;
    parsed = handlers.Parse(nullptr, handler_text.get());
  }
  ZnExecDropPendingError();
  if (!parsed) *r_error = ParsingError(path, kStartupLinesAdded, std::max<uint32_t>(1, LineCount(text)));
  return parsed;
}
