/*
 * Runs the handlers of libraries that describe themselves in a record. Prepare fetches the record,
 * and listing and calls then use positions in its handler table. A call turns the script's
 * parameters into plug-in variables, runs the handler inside scopes that publish the call and its
 * "it" variable, and turns the result variable into the script's result or an error.
 */
#include "new_style_external.h"

#include <new>
#include <vector>

#include "engine/exec_context.h"
#include "engine/library_loading.h"
#include "external_call.h"
#include "externals/external_variable.h"
#include "foundation/foundation.h"
#include "new_style_variables.h"
#include "script/exec_context_ops.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

constexpr uint16_t kExecErrorExternalHandler = 634;

// The table ends at the first entry of type 0.
const ZnNewExternalEntry* Entries(const ZnNewExternalDescription* description) {
  static const ZnNewExternalEntry kNoHandlers[] = {{0, nullptr, nullptr}};
  return description == nullptr || description->handlers == nullptr ? kNoHandlers : description->handlers;
}

// The variable a parameter names as a whole, else null.
ZnVariable* WholeVariable(const ZnParameter& parameter) {
  if (parameter.GetVariable() != nullptr) return parameter.GetVariable();
  const ZnContainer* container = parameter.GetContainer();
  if (container == nullptr || container->key_count != 0 || container->single_key != nullptr) return nullptr;
  return container->variable;
}

}  // namespace

const char* ZnNewStyleExternal::GetName() const {
  return description_ == nullptr || description_->name == nullptr ? "" : description_->name;
}

uint32_t ZnNewStyleExternal::GetHandlerType(uint32_t index) const {
  return Entries(description_)[index].type == kZnExternalHandlerCommand ? kZnExternalHandlerCommand
                                                                        : kZnExternalHandlerFunction;
}

bool ZnNewStyleExternal::ListHandlers(HandlerCallback callback, void* context) {
  const ZnNewExternalEntry* entries = Entries(description_);
  for (uint32_t index = 0; entries[index].type != 0; ++index) {
    // An unnamed entry is skipped but still counts, because Handle uses the index as a table
    // position: with the second of three unnamed, 0 and 2 are reported.
    if (entries[index].name == nullptr) continue;
    if (!callback(context, GetHandlerType(index), entries[index].name, index)) return false;
  }
  return true;
}

int32_t ZnNewStyleExternal::Handle(ZnObjectBase* object, uint32_t type, uint32_t index, ZnParameter* parameters) {
  const ZnNewExternalEntry& entry = Entries(description_)[index];
  if (static_cast<uint32_t>(entry.type) != type || entry.handler == nullptr) return kZnExecStatusNotHandled;

  ZnExecContext context(object, nullptr, nullptr);
  ZnExecContext* caller = ZnExternalCall::ListedContext();
  // Errors thrown in the new context then carry the position of the calling script.
  if (caller != nullptr) {
    context.line = caller->line;
    context.column = caller->column;
  }
  std::vector<ZnExternalVariable*> argv;
  auto release_arguments = [&] {
    for (auto it = argv.rbegin(); it != argv.rend(); ++it) (*it)->Release();
  };
  try {
    for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next) {
      ZnExternalVariable* argument;
      // A parameter that is a whole variable is passed by reference, so the handler can write to
      // it. Other parameters are evaluated into a holder, and writes to that stay there.
      if (ZnVariable* variable = WholeVariable(*parameter)) {
        argument = new ZnExternalVariableRef(variable);
      } else {
        ZnValueRef value = nullptr;
        if (!parameter->EvalValueRef(context, &value)) {
          ZnExecDropPendingError();
          release_arguments();
          return kZnExecStatusError;
        }
        auto* holder = new ZnExternalValueHolder;
        holder->SetValue(value);
        // The holder has its own reference by now, so the one from the evaluation is given back.
        ZnValueRelease(value);
        argument = holder;
      }
      argv.push_back(argument);
    }
  } catch (const std::bad_alloc&) {
    release_arguments();
    return kZnExecStatusError;
  }
  auto* result = new (std::nothrow) ZnExternalValueHolder;
  if (result == nullptr) {
    release_arguments();
    return kZnExecStatusError;
  }

  bool handled;
  {
    // The scopes end with this block, before the result is set or an error is thrown.
    ZnExternalCall call;
    ZnNewExternalItScope it(caller);
    handled = entry.handler(argv.data(), static_cast<uint32_t>(argv.size()), result);
  }
  // The result variable serves both ways: as the script's result on success, and as the detail of
  // the error on failure. It must be read before its release.
  if (handled)
    ZnResultSetToValue(result->GetValue());
  else
    ZnExecContextThrow(context, kExecErrorExternalHandler, result->GetValue());
  result->Release();
  release_arguments();
  return handled ? kZnExecStatusNormal : kZnExecStatusError;
}

bool ZnNewStyleExternal::Prepare() {
  auto describe = reinterpret_cast<const ZnNewExternalDescription* (*)()>(
      ZnUtilLibrarySymbol(library, "ZnExternalDescribe"));
  // Without a record the external is not usable: false here makes registration fail.
  if (describe == nullptr) return false;
  description_ = describe();
  return description_ != nullptr;
}

bool ZnNewStyleExternal::Initialize() {
  auto initialize =
      reinterpret_cast<bool (*)(const ZnNewExternalInterface*)>(ZnUtilLibrarySymbol(library, "ZnExternalInitialize"));
  // The initializer is optional. A library without one counts as initialized, but then gets no
  // function table through this call.
  return initialize == nullptr || initialize(ZnNewExternalGetInterface());
}

void ZnNewStyleExternal::Finalize() {
  if (auto finalize = reinterpret_cast<void (*)()>(ZnUtilLibrarySymbol(library, "ZnExternalFinalize"))) finalize();
}
