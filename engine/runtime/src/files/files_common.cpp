// What the Files module's operations share.
#include "files/files_common.h"

#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

void ZnFilesReportOutcome(bool succeeded, const char* failure) {
  if (succeeded) {
    ZnResultClear();
  } else {
    ZnResultSetToCString(failure);
  }
}

void ZnFilesSetIt(ZnExecContext& context, ZnValueRef value) {
  if (value == nullptr) {
    ZnExecContextSetItToEmpty(context);
    return;
  }
  if (!ZnExecContextSetItToValue(context, value)) ZnExecDropPendingError();
  ZnValueRelease(value);
}

void ZnFilesFailed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

void ZnFilesDeliverString(ZnStringRef string, ZnStringRef* r_result) {
  *r_result = string != nullptr ? string : static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}

bool ZnFilesWaitBetweenPolls(double seconds) { return ZnSWait(seconds); }
