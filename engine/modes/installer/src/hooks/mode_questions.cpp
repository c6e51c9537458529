// The installer's answers to the engine's mode questions: start-up and
// shutdown, windows, the script language and the server-only properties.
// Nearly all are constants; the notices do nothing.
#include "engine/exec_context.h"
#include "engine/screen.h"
#include "foundation/name.h"
#include "foundation/value.h"
#include "installer/mode_hooks.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// The execution error of the "do" form that runs text in a browser.
constexpr uint16_t kZnExecErrorDoInBrowser = 702;

}  // namespace

void ZnModeAttachConsole() {}
void ZnModePreInitialize() {}
bool ZnModeShouldParseSwitches() { return true; }
bool ZnModeShouldKeepArguments() { return true; }
bool ZnModeShouldExposeEnvironment() { return true; }
bool ZnModeShouldOpenCommandLineStacks() { return false; }
void ZnModeFinalize() {}

bool ZnModeHasUserInterface() { return true; }
bool ZnModeRunsModalLoop() { return true; }
void ZnModeAfterModalLoop() {}
void ZnModeOnEventWait() {}
bool ZnModeAllowsDpiAwareness() { return true; }
bool ZnModeHomeStackInMessagePath() { return false; }

void ZnModeUpdateTextComposition(ZnObjectBase* stack, bool flag, int32_t, int32_t) {
  if (flag || Znscreen == nullptr) return;
  ZnStack* owner = ZnStack::From(stack);
  if (owner != nullptr && owner->GetWindow() != nullptr) Znscreen->CancelComposition(owner->GetWindow());
}

void ZnModeNoteStackRecordRead(ZnStack*) {}
void ZnModeNoteStackWindowTakenOver(ZnStack*, ZnStack*) {}
void ZnModeNoteStackWindowRectUpdated(ZnStack*) {}
void ZnModeNoteStackRectChanged(ZnStack*) {}
void ZnModeNoteMenuOpened(ZnButton*) {}
void ZnModeNoteMenuClosed(ZnButton*) {}
void ZnModeNoteTooltipShown(int32_t, int32_t, ZnStringRef, ZnStringRef) {}
void ZnModeNoteTooltipClosedWithoutInterface() {}
void ZnModeNoteFileDialog(ZnStringRef, ZnStringRef, ZnStringRef) {}
bool ZnModeGetFolderDialogStart(ZnStringRef*) { return false; }
void ZnModeNotePrintSettings(ZnDataRef*) {}

ZnFunction* ZnModeNewFunction(uint32_t) { return nullptr; }

bool ZnModeGetEnvironment(ZnNameRef* r_name) {
  *r_name = ZnValueRetain(ZnNAME("installer"));
  return true;
}

bool ZnModeIsHostTrusted(ZnStringRef) { return false; }
bool ZnModeHandlesDebugging() { return false; }
void ZnModeHandleInternalMessage() {}

bool ZnModeDoInBrowser(ZnExecContext& context) {
  ZnExecContextThrow(context, kZnExecErrorDoInBrowser, nullptr);
  return false;
}

bool ZnModeFeedsRandomFromEvents() { return false; }
bool ZnModePutBinaryOutput(ZnExecContext&, ZnDataRef) { return false; }
void ZnModeHandleUrlMessage(ZnNameRef) {}

uint32_t ZnModeGetErrorMode() { return 0; }
const char* ZnModeGetErrorModeText() { return ""; }
void ZnModeSetErrorMode(uint32_t) {}
uint32_t ZnModeGetOutputTextEncoding() { return 1; }
const char* ZnModeGetOutputTextEncodingText() { return "windows-1252"; }
void ZnModeSetOutputTextEncoding(uint32_t) {}
uint32_t ZnModeGetOutputLineEndings() { return 2; }
const char* ZnModeGetOutputLineEndingsText() { return "crlf"; }
void ZnModeSetOutputLineEndings(uint32_t) {}
const char* ZnModeGetSessionSavePath() { return ""; }
void ZnModeSetSessionSavePath(ZnStringRef) {}
const char* ZnModeGetSessionCookieName() { return ""; }
void ZnModeSetSessionCookieName(ZnStringRef) {}
const char* ZnModeGetSessionId() { return ""; }
void ZnModeSetSessionId(ZnStringRef) {}
uint32_t ZnModeGetSessionLifetime() { return 0; }
void ZnModeSetSessionLifetime(uint32_t) {}
