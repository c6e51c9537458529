// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

#include <new>

#include "access/object_access.h"
#include "behaviors/behavior_table.h"
#include "engine/deletion_pool_hooks.h"
#include "engine/library_hooks.h"
#include "foundation/foundation.h"
#include "interface/object_interface.h"
#include "messages/handler_calls.h"
#include "objects/logical_font_table.h"
#include "objects/array_forms.h"
#include "objects/deletion_pool.h"
#include "objects/field.h"
#include "objects/dispatch.h"
#include "objects/font.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/scrollbar.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects/stack_list.h"
#include "runtime/arrays_encoding.h"
#include "script/script_startup.h"
#include "script/variable.h"

namespace {

void InitializePools() {
  if (!ZnDeletionPoolsInitialize()) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
}

const ZnDeletionPoolHooks kPoolHooks = {InitializePools, ZnDeletionPoolDrain, ZnDeletionPoolsDrainAll,
                                        ZnDeletionPoolPush, ZnDeletionPoolPop};

// The script library runs from the program's start to its end; the project
// opens at the end of engine start-up.
bool InitializeLibraries() { return ZnScriptInitialize() && ZnDeletionPoolsInitialize(); }

void FinalizeLibraries() {
  ZnDeletionPoolsDrainAll();
  ZnScriptFinalize();
}

ZnObjectsModeStartup g_mode_startup = nullptr;
ZnObjectsModeShutdown g_mode_shutdown = nullptr;
ZnDispatch* g_dispatch = nullptr;
// The lists are made here unless someone else made them already.
bool g_made_lists = false;

// The engine's objects of the object model (the stack and card lists, the
// dispatcher), then the mode's start-up.
int32_t StartProject() {
  g_made_lists = Znopenstacks == nullptr;
  if (g_made_lists && !ZnStackListsCreate()) {
    g_made_lists = false;
    return kZnDispatchFailed;
  }
  g_dispatch = new (std::nothrow) ZnDispatch();
  if (g_dispatch == nullptr) {
    ZnErrorThrowOutOfMemory();
    return kZnDispatchFailed;
  }
  return g_mode_startup == nullptr ? kZnDispatchOk : g_mode_startup();
}

// Engine shutdown: the mode's part, then the dispatcher goes with the
// project's stacks, then the lists.
void StopProject() {
  if (g_mode_shutdown != nullptr) g_mode_shutdown();
  delete g_dispatch;
  g_dispatch = nullptr;
  if (g_made_lists) ZnStackListsDestroy();
  g_made_lists = false;
}

bool HasOpenStacks() { return Znopenstacks != nullptr && !Znopenstacks->IsEmpty(); }

// Start-up's "$" globals live among the script's globals, where handlers
// find them.
bool SetScriptGlobal(ZnNameRef name, ZnValueRef value) {
  ZnVariable* variable = nullptr;
  return ZnGlobalVariableFindOrCreate(name, &variable) && variable->SetValue(value);
}

bool ScriptGlobalsExist() { return ZnGlobalVariableGetChain() != nullptr; }

ZnEngineLibraryHooks g_library_hooks = {InitializeLibraries, StartProject, StopProject,     FinalizeLibraries,
                                        HasOpenStacks,       nullptr,      SetScriptGlobal, ScriptGlobalsExist};

ZnObjectHandlerCallPath g_handler_calls;
ZnObjectsAccess g_access;
ZnObjectsInterface g_interface;

// The array forms of arrayEncode and arrayDecode for the runtime library.
const ZnArrayEncodingHooks kArrayEncodings = {ZnArrayEncodeAsData, ZnArrayDecodeData};

// The classes a stack reads its cards, groups, fields and scrollbars
// through, and copies them through (a group copy keeps the ids of its
// members).
ZnObject* CreateCard() { return new (std::nothrow) ZnCard; }
ZnObject* CopyCard(const ZnObject& source) { return new (std::nothrow) ZnCard(static_cast<const ZnCard&>(source)); }
ZnObject* CreateGroup() { return new (std::nothrow) ZnGroup; }
ZnObject* CopyGroup(const ZnObject& source) {
  return new (std::nothrow) ZnGroup(static_cast<const ZnGroup&>(source), true);
}

ZnObject* CreateField() { return new (std::nothrow) ZnField; }
ZnObject* CopyField(const ZnObject& source) {
  return new (std::nothrow) ZnField(static_cast<const ZnField&>(source));
}
ZnObject* CreateScrollbar() { return new (std::nothrow) ZnScrollbar; }
ZnObject* CopyScrollbar(const ZnObject& source) {
  return new (std::nothrow) ZnScrollbar(static_cast<const ZnScrollbar&>(source));
}

const ZnStackChildClass kCardClass = {kZnStackFileTagCard, kZnObjectTypeCard, CreateCard, CopyCard};
const ZnStackChildClass kGroupClass = {kZnStackFileTagGroup, kZnObjectTypeGroup, CreateGroup, CopyGroup};
const ZnStackChildClass kFieldClass = {kZnStackFileTagField, kZnObjectTypeField, CreateField, CopyField};
const ZnStackChildClass kScrollbarClass = {kZnStackFileTagScrollbar, kZnObjectTypeScrollbar, CreateScrollbar,
                                           CopyScrollbar};

}  // namespace

void ZnObjectsInitialize(ZnObjectsModeStartup mode_startup, ZnObjectsStartupErrorReport startup_error_report,
                         ZnObjectsModeShutdown mode_shutdown) {
  g_mode_startup = mode_startup;
  g_mode_shutdown = mode_shutdown;
  g_library_hooks.get_startup_error_report = startup_error_report;
  ZnEngineSetDeletionPoolHooks(&kPoolHooks);
  ZnFontInitialize();
  ZnScriptSetHandlerCallPath(&g_handler_calls);
  ZnStackRegisterChildClass(&kCardClass);
  ZnStackRegisterChildClass(&kGroupClass);
  ZnStackRegisterChildClass(&kFieldClass);
  ZnStackRegisterChildClass(&kScrollbarClass);
  ZnRuntimeSetArrayEncodingHooks(&kArrayEncodings);
  ZnScriptSetObjectAccess(&g_access);
  ZnScriptSetObjectInterface(&g_interface);
  ZnEngineSetLibraryHooks(&g_library_hooks);
}

void ZnObjectsFinalize() {
  ZnRuntimeSetArrayEncodingHooks(nullptr);
  ZnEngineSetLibraryHooks(nullptr);
  g_mode_startup = nullptr;
  g_mode_shutdown = nullptr;
  ZnScriptSetObjectInterface(nullptr);
  ZnScriptSetObjectAccess(nullptr);
  ZnParentScriptTableFinalize();
  ZnStackUnregisterChildClass(&kScrollbarClass);
  ZnStackUnregisterChildClass(&kFieldClass);
  ZnStackUnregisterChildClass(&kGroupClass);
  ZnStackUnregisterChildClass(&kCardClass);
  ZnLogicalFontTableClear();
  ZnDispatch::DeleteFontTable();
  ZnFontFinalize();
  ZnScriptSetHandlerCallPath(nullptr);
  ZnEngineSetDeletionPoolHooks(nullptr);
}
