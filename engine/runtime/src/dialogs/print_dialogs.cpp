// The printer and page-setup dialogs of answer printer and answer page
// setup: the engine's own dialog stacks unless systemPrintSelector is on
// and the screen has print dialogs, then the printer's. Either answer goes
// into "it"; a non-empty one means the dialog was not confirmed.
#include "dialogs/dialog_common.h"
#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/printer.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "runtime/dialog_ops.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kFeaturePrintDialogs = 3;

// The printer dialog's outcome as its answer text.
const char* PrinterDialogAnswer(int32_t outcome) {
  switch (outcome) {
    case 0: return "";
    case 1: return "cancel";
    default: return "unable to open dialog";
  }
}

void RunPrintDialog(ZnExecContext& context, bool page_setup, bool sheet) {
  if (!ZnExecContextEnsurePrintingIsAllowed(context)) return;
  ZnDialogString answer;
  if (!ZnPrintingRunPrintDialog(context, page_setup, sheet, answer.Out())) return;
  if (!ZnExecContextSetItToValue(context, answer.Get())) ZnExecDropPendingError();
  if (ZnStringGetLength(answer.Get()) != 0) {
    ZnResultSetToCString("Cancel");
  } else {
    ZnResultClear();
  }
}

}  // namespace

bool ZnPrintingRunPrintDialog(ZnExecContext& context, bool page_setup, bool sheet, ZnStringRef* r_answer) {
  const bool system_dialogs = Znsystemprintselector && Znscreen != nullptr && Znscreen->HasFeature(kFeaturePrintDialogs);
  if (!system_dialogs || Znprinter == nullptr) {
    ZnNameRef stack = page_setup ? Znpagesetupdialogname : Znprintdialogname;
    ZnNameRef word = page_setup ? Znpagesetupname : Znprintername;
    return ZnDialogExecCustomAnswerDialog(context, ZnNameGetString(stack), ZnNameGetString(word), sheet, nullptr, 0,
                                          r_answer);
  }
  const int32_t outcome =
      page_setup ? Znprinter->ShowPageSetupDialog(nullptr) : Znprinter->ShowPrinterSetupDialog(nullptr);
  if (!ZnStringCreateWithCString(PrinterDialogAnswer(outcome), r_answer)) return ZnDialogFail(context);
  return true;
}

void ZnPrintingExecAnswerPrinter(ZnExecContext& context, bool sheet) { RunPrintDialog(context, false, sheet); }

void ZnPrintingExecAnswerPageSetup(ZnExecContext& context, bool sheet) { RunPrintDialog(context, true, sheet); }
