// The object references of property references and "there is".
#include "script/object_reference.h"

#include <string>

#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/runtime_binding.h"

ZnExpression* ZnNewObjectReference() {
  const ZnExpressionParserServices& services = ZnExpressionParserGetServices();
  return services.new_chunk != nullptr ? services.new_chunk() : nullptr;
}

void ZnExecContextThrowNoObjects(ZnExecContext& context, const char* what) {
  std::string hint = what;
  hint += ": there are no objects in this engine yet";
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithCString(hint.c_str(), &text)) {
    ZnExecDropPendingError();
    text = nullptr;
  }
  ZnExecContextThrow(context, kZnExecErrorNotAvailable, text);
  if (text != nullptr) ZnValueRelease(text);
}
