// The frontScripts and backScripts functions.
#include "script/expression_classes.h"
#include "script/runtime_binding.h"

void ZnFuncScripts::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  using ListCode = void (*)(ZnExecContext&, ZnValueRef*);
  static ZnMethodLookup front_lookup;
  static ZnMethodLookup back_lookup;
  ListCode code = front ? ZnRuntimeOperation<ListCode>(context, front_lookup, "frontscripts", "Engine.FrontScripts")
                        : ZnRuntimeOperation<ListCode>(context, back_lookup, "backscripts", "Engine.BackScripts");
  if (code == nullptr) return;
  ZnValueRef list = nullptr;
  code(context, &list);
  if (!context.IsFailedStatus()) ZnExecValueSetValue(r_value, list);
}
