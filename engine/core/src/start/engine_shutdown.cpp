// Engine shutdown: stops what sends messages or holds references before what
// they refer to, keeps the screen until nothing can draw, and gives the exit
// code.
#include "engine/clipboard.h"
#include "engine/constant_names.h"
#include "engine/date_time.h"
#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/event_queue.h"
#include "engine/exec_context.h"
#include "engine/externals_hooks.h"
#include "engine/mode_hooks.h"
#include "engine/objects_hooks.h"
#include "engine/regex.h"
#include "engine/screen.h"
#include "engine/script_hooks.h"
#include "engine/system_services.h"
#include "engine/system_services_hooks.h"
#include "foundation/foundation.h"
#include "stack_lists.h"

namespace {

template <typename T>
void Delete(T*& object) {
  delete object;
  object = nullptr;
}

void ReleaseString(ZnStringRef& string) {
  if (string != nullptr) ZnValueRelease(string);
  string = nullptr;
}

}  // namespace

int32_t ZnEngineShutdown() {
  ZnExecContext context;

  // The open stacks close with their messages; then the selection and the
  // undo list go, and from here on no message is sent.
  ZnEngineObjectsCloseOpenStacks();
  ZnEngineObjectsClearSelection(false);
  ZnEngineObjectsClearUndo();
  Znlockmessages = true;
  ZnSProcessesKillAll();
  ZnEngineEmptyClipboards();

  ZnObjectBase* tooltip = Zntooltip.Get();
  Zntooltip.Set(nullptr);
  delete tooltip;
  ReleaseString(Znhttpproxy);
  ZnSSocketsCloseAll();

  // The mode lets go of its project; the dispatcher closes the stacks it
  // holds and goes with them.
  ZnEngineModeStopProject();
  ZnEngineObjectsDeleteDispatcher(Zndispatcher);
  Zndispatcher = nullptr;
  // Templates, in their order of deletion; the screen closes before the
  // image and field templates go.
  static constexpr uint32_t kFirstDeleted[] = {kZnTemplateStack,   kZnTemplateAudioClip, kZnTemplateVideoClip,
                                               kZnTemplateGroup,   kZnTemplateCard,      kZnTemplateButton,
                                               kZnTemplateGraphic, kZnTemplateEps,       kZnTemplateScrollbar,
                                               kZnTemplatePlayer};
  for (uint32_t index : kFirstDeleted) Delete(Zntemplates[index]);
  if (Znscreen != nullptr) Znscreen->Close(false);
  Delete(Zntemplates[kZnTemplateImage]);
  Delete(Zntemplates[kZnTemplateField]);

  ZnEngineObjectsDeleteEditingGlobals();
  ZnEngineDeleteStackLists();
  ZnEngineModeFinalize();
  ZnEngineDeletionPoolsDrainAll();
  // The stacks' handler lists have gone: the plug-ins go without being
  // finalised again, their libraries stay loaded.
  ZnEngineExternalsUnloadAll();
  Delete(Zncolortable);

  ReleaseString(Znhttpheaders);
  ReleaseString(Znscripttextfont);
  // The result variables, watches and breakpoints, every global and the
  // error lists.
  ZnEngineScriptDeleteEngineVariables();
  ZnRegexClearCache();

  ZnEngineDeleteClipboards();
  ReleaseString(Znshellcommand);
  ReleaseString(Znvideoclipplayer);
  ReleaseString(Znfiletype);
  ReleaseString(Znstackfiletype);
  ReleaseString(Znserialcontrolstring);

  // The printer in use releases its settings and goes.
  if (Znprinter != nullptr) Znprinter->ResetSettings();
  if (Znsystemprinter != Znprinter) Delete(Znsystemprinter);
  Znsystemprinter = nullptr;
  Delete(Znprinter);
  Delete(Znwidgeteventmanager);

  Delete(Zntheme);

  if (Znenvironment != nullptr) ZnValueRelease(Znenvironment);
  Znenvironment = nullptr;
  ReleaseString(Zncommandname);
  if (Zncommandarguments != nullptr) ZnValueRelease(Zncommandarguments);
  Zncommandarguments = nullptr;

  for (void*& cursor : Zncursors) cursor = nullptr;
  Delete(Znscreen);

  for (int16_t i = 0; i < Znstartstackcount; ++i) ReleaseString(Znstartstacks[i]);
  ZnMemoryDeleteArray(Znstartstacks);
  Znstartstacks = nullptr;
  Znstartstackcount = 0;

  ZnEventQueueFinalize();
  ZnDateFinalize();
  ZnEngineFinalizeConstantNames();

  if (Znsystemlocale != nullptr) ZnLocaleRelease(Znsystemlocale);
  if (Znenglishlocale != nullptr) ZnLocaleRelease(Znenglishlocale);
  Znsystemlocale = Znenglishlocale = nullptr;

  ZnSSystemFinalize();
  // Whatever is left goes too, so that a later start-up begins from nothing.
  ZnEngineReleaseGlobalsForShutdown();
  return Znexitcode;
}

void ZnEngineReleaseAfterFailedStartup() {
  ZnEngineReleaseGlobalsForShutdown();
  ZnEventQueueFinalize();
  ZnDateFinalize();
  ZnEngineFinalizeConstantNames();
}
