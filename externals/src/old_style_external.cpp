#include "old_style_external.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/exec_context.h"
#include "engine/library_loading.h"
#include "external_call.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/parameter.h"

namespace {

// The execution error of a handler that reported one.
constexpr uint16_t kExecErrorExternalHandler = 634;

char TypeLetter(const ZnOldExternalEntry& entry) { return entry.type == nullptr ? '\0' : entry.type[0]; }
bool IsLowerCase(char letter) { return letter >= 'a' && letter <= 'z'; }

// The table ends at the first entry with an empty name.
bool AtEnd(const ZnOldExternalEntry& entry) { return entry.name == nullptr || entry.name[0] == '\0'; }

// A parameter as a C string in the entry's encoding (malloc).
bool ParameterText(ZnExecContext& context, ZnParameter& parameter, bool utf8, char** r_text) {
  ZnValueRef value = nullptr;
  if (!parameter.EvalValueRef(context, &value)) return false;
  ZnStringRef text = nullptr;
  const bool converted = ZnExecConvertToString(context, value, &text);
  ZnValueRelease(value);
  if (!converted) return false;
  const bool made = utf8 ? ZnStringConvertToUTF8String(text, r_text) : ZnStringConvertToCString(text, r_text);
  ZnValueRelease(text);
  return made;
}

// A handler's text as a string: UTF-8 or native.
bool TextToString(const char* text, bool utf8, ZnStringRef* r_string) {
  if (!utf8) return ZnStringCreateWithCString(text, r_string);
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                                 kZnStringEncodingUTF8, false, r_string);
}

}  // namespace

uint32_t ZnOldStyleExternal::GetHandlerType(uint32_t index) const {
  const char letter = TypeLetter(table_[index]);
  return letter == 'C' || letter == 'c' ? kZnExternalHandlerCommand : kZnExternalHandlerFunction;
}

bool ZnOldStyleExternal::ListHandlers(HandlerCallback callback, void* context) {
  for (uint32_t index = 0; !AtEnd(table_[index]); ++index) {
    const ZnOldExternalEntry& entry = table_[index];
    const char letter = TypeLetter(entry);
    // An upper-case entry gives way to a lower-case one of exactly its name.
    if (!IsLowerCase(letter)) {
      bool hidden = false;
      for (uint32_t other = 0; !hidden && !AtEnd(table_[other]); ++other)
        hidden = other != index && IsLowerCase(TypeLetter(table_[other])) &&
                 std::strcmp(table_[other].name, entry.name) == 0;
      if (hidden) continue;
    }
    if (!callback(context, GetHandlerType(index), entry.name, index)) return false;
  }
  return true;
}

int32_t ZnOldStyleExternal::Handle(ZnObjectBase* object, uint32_t type, uint32_t index, ZnParameter* parameters) {
  const ZnOldExternalEntry& entry = table_[index];
  const char letter = TypeLetter(entry);
  const char wanted = type == kZnExternalHandlerFunction ? 'F' : 'C';
  if (std::toupper(static_cast<unsigned char>(letter)) != wanted || entry.handler == nullptr)
    return kZnExecStatusNotHandled;
  const bool utf8 = IsLowerCase(letter);

  ZnExecContext context(object, nullptr, nullptr);
  if (ZnExecContext* caller = ZnExternalCall::ListedContext()) {
    context.line = caller->line;
    context.column = caller->column;
  }
  uint32_t count = 0;
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next) count += 1;
  char** argv = static_cast<char**>(std::calloc(count + 1, sizeof(char*)));
  if (argv == nullptr) return kZnExecStatusError;
  auto free_arguments = [&] {
    for (uint32_t i = count; i > 0; --i) std::free(argv[i - 1]);
    std::free(argv);
  };
  uint32_t i = 0;
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next, ++i) {
    if (!ParameterText(context, *parameter, utf8, &argv[i])) {
      ZnExecDropPendingError();
      free_arguments();
      return kZnExecStatusError;
    }
  }

  // A handler that stores nothing has handled the call with no result.
  char* result = nullptr;
  int32_t pass = 0;
  int32_t error = 0;
  {
    ZnExternalCall call;
    entry.handler(argv, static_cast<int32_t>(count), &result, &pass, &error);
  }

  ZnStringRef text = nullptr;
  if (result != nullptr && !TextToString(result, utf8, &text)) {
    ZnExecDropPendingError();
    text = nullptr;
  }
  // A library that named no free function allocated with the C library.
  if (result != nullptr) (free_ != nullptr ? free_ : &std::free)(result);
  if (error != 0) {
    ZnExecContextThrow(context, kExecErrorExternalHandler, text != nullptr ? text : kZnEmptyString);
  } else if (text != nullptr) {
    ZnResultSetToValue(text);
  } else {
    ZnResultClear();
  }
  if (text != nullptr) ZnValueRelease(text);
  free_arguments();
  if (error != 0) return kZnExecStatusError;
  return pass != 0 ? kZnExecStatusPass : kZnExecStatusNormal;
}

bool ZnOldStyleExternal::Prepare() {
  if (auto set_version = reinterpret_cast<void (*)(int32_t)>(ZnUtilLibrarySymbol(library, "setExternalInterfaceVersion")))
    set_version(4);
  auto get_table = reinterpret_cast<ZnOldExternalGetTable>(ZnUtilLibrarySymbol(library, "getXtable"));
  if (get_table == nullptr) return false;
  TakeTable(get_table);
  if (auto configure = reinterpret_cast<void (*)(const ZnOldExternalCallback*)>(
          ZnUtilLibrarySymbol(library, "configureSecurity")))
    configure(kZnOldExternalSecurityQueries);
  shutdown_ = reinterpret_cast<void (*)()>(ZnUtilLibrarySymbol(library, "shutdownXtable"));
  return true;
}

void ZnOldStyleExternal::TakeTable(ZnOldExternalGetTable get_table) {
  get_table(kZnOldExternalCallbacks, &std::free, &name_, &table_, &free_);
  // A library that hands over no table has no handlers.
  static const ZnOldExternalEntry kNoHandlers[] = {{"", "", nullptr, nullptr, nullptr}};
  if (table_ == nullptr) table_ = kNoHandlers;
}

void ZnOldStyleExternal::Finalize() {
  if (shutdown_ != nullptr) shutdown_();
}
