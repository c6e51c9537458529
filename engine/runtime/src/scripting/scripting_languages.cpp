// Text run in other script languages through the system service, behind
// the secure mode's "doalternate" category.
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "runtime/scripting_ops.h"
#include "script/exec_context_ops.h"
#include "script/secure_mode.h"

void ZnScriptingExecDoAsAlternateLanguage(ZnExecContext& context, ZnStringRef script, ZnStringRef language) {
  if (!ZnSecureCheckDoAlternate(context.line, context.column)) {
    context.status = kZnExecStatusError;
    return;
  }
  ZnSAlternateLanguageRun(script, language);
}

void ZnScriptingEvalAlternateLanguages(ZnExecContext& context, ZnStringRef* r_list) {
  if (!ZnSecureAllowsDoAlternate()) {
    *r_list = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return;
  }
  if (!ZnSAlternateLanguageList(r_list)) context.status = kZnExecStatusError;
}
