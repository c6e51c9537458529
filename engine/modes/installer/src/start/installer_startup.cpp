// The installer's start-up: the project embedded in the engine is read
// through the project stream, whose sections load the main stack (the home
// and default stack) and the auxiliary stacks through the dispatcher; the
// start-up scripts run once every digest matched; then "startUp" goes to the
// main stack's current card, and the main stack opens unless a quit was
// asked meanwhile. The installer never searches for its stacks: they all
// come from the project.
#include "installer/installer_startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/engine_globals.h"
#include "engine/mode_hooks.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "installer/installer_verbs.h"
#include "installer/mode_hooks.h"
#include "installer/project_location.h"
#include "installer/project_startup.h"
#include "installer/project_stream.h"
#include "installer/signal_cleanup.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// The project's stacks, loaded by the dispatcher from their sections.
class DispatchStackLoader : public ZnProjectStackLoader {
 public:
  explicit DispatchStackLoader(ZnDispatch* dispatch) : dispatch_(dispatch) {}

  bool LoadMainStack(ZnIOHandle* stream, uint32_t length, bool script_only, ZnObject** r_stack) override {
    ZnStack* stack = nullptr;
    int32_t status = script_only ? dispatch_->LoadHomeScriptOnlyStack(stream, length, &stack)
                                 : dispatch_->LoadHomeStack(stream, &stack);
    if (status != kZnDispatchOk || stack == nullptr) return false;
    main_stack_ = stack;
    Zndefaultstack.Set(stack);
    *r_stack = stack;
    return true;
  }

  bool LoadAuxiliaryStack(ZnIOHandle* stream, uint32_t length, bool script_only) override {
    ZnStack* stack = nullptr;
    const char* error = nullptr;
    int32_t status = script_only ? dispatch_->LoadScriptOnlyStack(kZnEmptyString, stream, length, nullptr, &stack)
                                 : dispatch_->ReadStackBody(kZnEmptyString, kZnEmptyString, stream, nullptr, &stack,
                                                            &error);
    if (status != kZnDispatchOk || stack == nullptr) return false;
    dispatch_->AddLoadedStack(kZnEmptyString, &stack);
    return stack != nullptr;
  }

  ZnStack* main_stack() const { return main_stack_; }

 private:
  ZnDispatch* dispatch_;
  ZnStack* main_stack_ = nullptr;
};

// The engine path's folder: up to, not including, its last "/" (empty
// without one).
char* EngineFolder(const char* engine_path) {
  const char* slash = engine_path == nullptr ? nullptr : std::strrchr(engine_path, '/');
  size_t length = slash == nullptr ? 0 : static_cast<size_t>(slash - engine_path);
  char* folder = nullptr;
  if (!ZnMemoryAllocate(length + 1, reinterpret_cast<void**>(&folder))) return nullptr;
  if (length > 0) std::memcpy(folder, engine_path, length);
  folder[length] = '\0';
  return folder;
}

int32_t Fail() { return kZnDispatchFailed; }

// Step 1: the start folder and the engine folder.
bool KeepStartFolders(ZnDispatch* dispatch) {
  char* engine_path = nullptr;
  if (Znenginepath == nullptr || !ZnStringConvertToCString(Znenginepath, &engine_path)) return false;
  char* engine_folder = EngineFolder(engine_path);
  ZnMemoryDeallocate(engine_path);
  if (engine_folder == nullptr) return false;
  dispatch->SetStartFolders(ZnModeGetCurrentFolderCString(), engine_folder);
  return true;
}

int32_t StartInstallerOfDispatcher() {
  ZnDispatch* dispatch = ZnDispatch::Get();
  return dispatch == nullptr ? Fail() : dispatch->StartInstaller();
}

// The installer's answers; its built-in URL store does nothing (its entry
// stays empty). The "_internal" verbs
// are taken out again (with the payload a script left open) before the
// dispatcher goes.
const ZnEngineModeHooks kInstallerHooks = {
    .attach_console = ZnModeAttachConsole,
    .pre_initialize = ZnModePreInitialize,
    .should_parse_switches = ZnModeShouldParseSwitches,
    .should_keep_arguments = ZnModeShouldKeepArguments,
    .should_expose_environment = ZnModeShouldExposeEnvironment,
    .should_open_command_line_stacks = ZnModeShouldOpenCommandLineStacks,
    .start_project = StartInstallerOfDispatcher,
    .stop_project = ZnInstallerVerbsRemove,
    .finalize = ZnModeFinalize,
    .get_startup_error = ZnModeGetStartupErrorReport,
    .update_text_composition = ZnModeUpdateTextComposition,
};

}  // namespace

char* ZnModeGetCurrentFolderCString() {
  std::string folder(4096, '\0');
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE || folder.size() > (1u << 20)) return nullptr;
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::strlen(folder.c_str()));
  if (folder.empty()) return nullptr;
  ZnStringRef text = nullptr;
  char* native = nullptr;
  bool made = ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(folder.data()),
                                      static_cast<uint32_t>(folder.size()), kZnStringEncodingUTF8, false, &text) &&
              ZnStringConvertToCString(text, &native);
  if (text != nullptr) ZnValueRelease(text);
  if (!made) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return native;
}

bool ZnModeGetStartupErrorReport(ZnStringRef* r_title, ZnStringRef* r_message) {
  if (!ZnStringCreateWithCString("Initialization Error", r_title)) return false;
  ZnValueRef result = ZnResultGetValue();
  // An empty result is the result without a value.
  if (result != nullptr && ZnValueGetTypeCode(result) == kZnValueTypeCodeString &&
      !ZnStringIsEmpty(static_cast<ZnStringRef>(result))) {
    *r_message = static_cast<ZnStringRef>(ZnValueRetain(result));
    return true;
  }
  if (ZnStringCreateWithCString("unknown reason", r_message)) return true;
  ZnValueRelease(*r_title);
  return false;
}

void ZnInstallerInitialize() {
  ZnEngineSetModeHooks(&kInstallerHooks);
  // Told to stop, the installer leaves no half-written file behind; a
  // closed pipe is a failed write, not the end.
  ZnSignalCleanupInstall();
  ZnInstallerVerbsInstall();
}

void ZnInstallerFinalize() {
  ZnInstallerVerbsRemove();
  ZnEngineSetModeHooks(nullptr);
}

int32_t ZnDispatch::StartInstaller() {
  // 1.-2. The folders; the image cache belongs to the images, which are not
  // built yet, so there is none to reset.
  if (!KeepStartFolders(this)) return Fail();

  // 3.-6. The project, read whole; its start-up scripts run once it all
  // checked out.
  ZnProjectLocation location;
  if (!ZnProjectFindInExecutable(&location)) return Fail();
  DispatchStackLoader loader(this);
  ZnInstallerProjectContext context(&loader);
  ZnProjectStream* stream = nullptr;
  if (!ZnProjectStreamCreate(ZnInstallerHandleProjectSection, &context, &stream)) return Fail();
  if (!ZnProjectStreamAddLocation(stream, location, Znenginepath)) {
    ZnProjectStreamDestroy(stream);
    return Fail();
  }
  bool processed = ZnInstallerProcessProject(stream, &context);
  ZnProjectStreamDestroy(stream);
  if (!processed) return Fail();

  // 7. A project without a main stack has nothing to start.
  ZnStack* main_stack = loader.main_stack();
  if (main_stack == nullptr || GetStacks() != main_stack) {
    ZnResultSetToCString("failed to read project stack");
    return Fail();
  }
  Zndefaultstack.Set(main_stack);

  // 8. Held open for its substacks; the behaviors it names resolve now that
  // every stack is in.
  main_stack->HoldForSubstacks(false);
  if ((main_stack->GetStackExtraFlags() & kZnStackExtraBehaviorsPending) != 0) {
    main_stack->ChangeStackExtraFlags(false, kZnStackExtraBehaviorsPending);
    if (!main_stack->ResolveBehaviors()) ZnExecDropPendingError();
  }

  // 9. The cursors come from the loaded stacks (the paint tools' shapes
  // wait for the images).
  if (Znscreen != nullptr) Znscreen->ResetCursors();

  // 10.-11. "startUp", then the main stack opens unless a quit was asked;
  // a handler may have deleted it meanwhile.
  ZnObjectRef held;
  held.Set(main_stack);
  StartUp(true);
  main_stack = ZnStack::From(held.Get());
  if (Znquit == 0 && main_stack != nullptr) main_stack->Open();
  return kZnDispatchOk;
}
