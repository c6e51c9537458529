// Start-up and shutdown of the object model.
#include "objects/objects_startup.h"

#include <new>

#include "access/object_access.h"
#include "behaviors/behavior_table.h"
#include "editing/object_editing.h"
#include "editing/user_actions.h"
#include "engine/engine_globals.h"
#include "cards/card_printing.h"
#include "fields/clipboard_styled_text.h"
#include "engine/objects_hooks.h"
#include "engine/tool_selection.h"
#include "foundation/foundation.h"
#include "interface/image_transfer.h"
#include "interface/object_interface.h"
#include "interface/navigation.h"
#include "media/media_classes.h"
#include "messages/message_path_generation.h"
#include "objects/media_operations.h"
#include "objects/object_visitor.h"
#include "objects/control.h"
#include "objects/field.h"
#include "messages/handler_calls.h"
#include "model/object_message_names.h"
#include "model/rings.h"
#include "objects/logical_font_table.h"
#include "objects/array_forms.h"
#include "objects/deletion_pool.h"
#include "objects/button.h"
#include "objects/field.h"
#include "objects/graphic.h"
#include "objects/dispatch.h"
#include "objects/font.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/editable_image_rep.h"
#include "objects/hypercard_import.h"
#include "objects/image.h"
#include "objects/scrollbar.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/window_events.h"
#include "objects/tooltip.h"
#include "media/player_popups.h"
#include "runtime/arrays_encoding.h"
#include "script/exec_context_ops.h"

namespace {

void InitializePools() {
  if (!ZnDeletionPoolsInitialize()) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
}

// The pools run from the program's start to its end; engine start-up makes
// them again (a second time changes nothing) and shutdown drains them.
bool InitializeLibrary() { return ZnDeletionPoolsInitialize(); }

void FinalizeLibrary() { ZnDeletionPoolsDrainAll(); }

// The lists are made here unless someone else made them already (and then
// they are theirs to delete).
bool g_made_lists = false;

bool CreateStackLists() {
  if (Znopenstacks != nullptr) return true;
  g_made_lists = ZnStackListsCreate();
  return g_made_lists;
}

void DeleteStackLists() {
  if (g_made_lists) ZnStackListsDestroy();
  g_made_lists = false;
}

ZnObjectBase* CreateDispatcher() {
  ZnDispatch* dispatch = new (std::nothrow) ZnDispatch();
  if (dispatch == nullptr) ZnErrorThrowOutOfMemory();
  return dispatch;
}

// The dispatcher's destructor deletes the stacks it holds, from the home
// stack on.
void DeleteDispatcher(ZnObjectBase* dispatcher) {
  // The players' popups are the dispatcher's internal stacks: they go first.
  ZnPlayerPopupsDelete();
  delete ZnObject::From(dispatcher);
}

bool HasOpenStacks() { return Znopenstacks != nullptr && !Znopenstacks->IsEmpty(); }

void CloseOpenStacks() {
  if (Znopenstacks != nullptr) Znopenstacks->CloseAll();
}

bool HasStacksToDelete() { return Zndeletedstacks != nullptr && !Zndeletedstacks->IsEmpty(); }

// The tip goes first: it may point into a stack about to go.
void DeletePendingStacks() {
  if (ZnTooltip* tooltip = ZnTooltipGet()) tooltip->ClearTip();
  if (Zndeletedstacks != nullptr) Zndeletedstacks->DeletePending();
}

uint32_t GetEffectiveTool(ZnObjectBase* object) {
  ZnStack* stack = ZnStack::From(object);
  return stack == nullptr ? kZnToolBrowse : stack->GetEffectiveTool(nullptr);
}

bool CreateTooltip() {
  auto* tooltip = new (std::nothrow) ZnTooltip();
  if (tooltip == nullptr) return ZnErrorThrowOutOfMemory() && false;
  Zntooltip.Set(tooltip);
  if (ZnDispatch* dispatch = ZnDispatch::Get(); dispatch != nullptr && !dispatch->AddInternalStack(tooltip))
    ZnExecDropPendingError();
  return true;
}

// The native layers of the objects inside a stack hear of the tool as
// the stack gives it to each of them: a view shows only under the browse
// and help tools.
class ToolToLayersVisitor : public ZnObjectVisitor {
 public:
  explicit ToolToLayersVisitor(ZnStack* stack) : stack_(stack) {}
  bool OnObject(ZnObject* object) override {
    if (object != stack_ && object->GetNativeLayer() != nullptr)
      object->NotifyLayerToolChanged(stack_->GetEffectiveTool(object));
    return true;
  }
  // Widget controls hear of the tool whether or not they have a layer:
  // their widgets hold timers and start editing under other tools.
  bool OnWidget(ZnObject* widget) override {
    if (widget->GetNativeLayer() == nullptr) widget->NotifyLayerToolChanged(stack_->GetEffectiveTool(widget));
    return OnObject(widget);
  }

 private:
  ZnStack* stack_;
};

// Every open stack's native layer hears of the new tool, and so do the
// layers of its objects. A paint gesture still open ends, and a paint
// selection is stamped unless the select tool takes over.
void NotifyToolChanged() {
  if (ZnImage* edited = ZnPaintGetEditedImage()) edited->EndPaintDrag();
  if (ZnImage* holder = ZnPaintGetSelectionHolder(); holder != nullptr && Zntool != kZnToolSelect)
    holder->EndPaintToolDrag();
  if (Znopenstacks == nullptr) return;
  ZnRingEach(Znopenstacks->GetNodes(), [](ZnStackNode* node) {
    ZnStack* stack = node->GetStack();
    stack->NotifyLayerToolChanged(stack->GetEffectiveTool(nullptr));
    ToolToLayersVisitor visitor(stack);
    stack->Visit(kZnVisitChildren, 0, visitor);
  });
}

void ResetCursor(ZnObjectBase* object, bool force) {
  if (ZnStack* stack = ZnStack::From(object)) stack->ResetCursor(force);
}

void ForgetStockCursors() {
  if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->ForgetStockCursors();
}

// The displays changed: fonts are mapped again from the dispatcher down.
void RemapFonts() {
  if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->MapFont(nullptr, true);
  if (Znopenstacks != nullptr) Znopenstacks->RemapAllFonts();
}

ZnObjectBase* GetMenuStack() {
  ZnDispatch* dispatch = ZnDispatch::Get();
  return dispatch == nullptr ? nullptr : dispatch->GetMenuStack();
}

// The field whose text is being edited (it holds the keyboard's focus).
ZnObjectBase* GetActiveField() {
  ZnField* field = ZnField::From(Znfocusedfield.Get());
  return field != nullptr && field->GetFocused() != nullptr ? field : nullptr;
}

// The object model has no edit states, library-name table, keyboard field
// or menu bars of its own yet: those entries stay empty.
const ZnEngineObjectsHooks kEngineHooks = {
    .initialize = InitializeLibrary,
    .finalize = FinalizeLibrary,
    .create_stack_lists = CreateStackLists,
    .create_dispatcher = CreateDispatcher,
    .delete_dispatcher = DeleteDispatcher,
    .delete_stack_lists = DeleteStackLists,
    .initialize_pools = InitializePools,
    .drain_pool = ZnDeletionPoolDrain,
    .drain_all_pools = ZnDeletionPoolsDrainAll,
    .push_pool = ZnDeletionPoolPush,
    .pop_pool = ZnDeletionPoolPop,
    .has_open_stacks = HasOpenStacks,
    .close_open_stacks = CloseOpenStacks,
    .has_stacks_to_delete = HasStacksToDelete,
    .delete_pending_stacks = DeletePendingStacks,
    .reset_cursor = ResetCursor,
    .forget_stock_cursors = ForgetStockCursors,
    .get_effective_tool = GetEffectiveTool,
    .clear_selection = ZnObjectsClearSelection,
    .clear_undo = ZnObjectsClearUndo,
    .create_editing_globals = ZnObjectsCreateEditingGlobals,
    .delete_editing_globals = ZnObjectsDeleteEditingGlobals,
    .notify_tool_changed = NotifyToolChanged,
    .get_menu_stack = GetMenuStack,
    .create_tooltip = CreateTooltip,
    .get_active_field = GetActiveField,
    .find_image_by_id = ZnImageFindLoadedById,
    .make_image_cursor = ZnImageCreateCursorOf,
    .make_image_pattern = ZnImageCreatePatternOf,
    .lock_image_bitmap = ZnImageLockBitmapOf,
    .unlock_image_bitmap = ZnImageUnlockBitmapOf,
    .remap_fonts = RemapFonts,
};

ZnObjectHandlerCallPath g_handler_calls;
ZnObjectsAccess g_access;
ZnObjectsInterface g_interface;
ZnObjectsNavigation g_navigation;
ZnObjectsEditing g_editing;
ZnObjectsUserActions g_user_actions;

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
ZnObject* CreateButton() { return new (std::nothrow) ZnButton; }
ZnObject* CopyButton(const ZnObject& source) {
  return new (std::nothrow) ZnButton(static_cast<const ZnButton&>(source));
}
ZnObject* CreateScrollbar() { return new (std::nothrow) ZnScrollbar; }
ZnObject* CopyScrollbar(const ZnObject& source) {
  return new (std::nothrow) ZnScrollbar(static_cast<const ZnScrollbar&>(source));
}

const ZnStackChildClass kCardClass = {kZnStackFileTagCard, kZnObjectTypeCard, CreateCard, CopyCard};
const ZnStackChildClass kGroupClass = {kZnStackFileTagGroup, kZnObjectTypeGroup, CreateGroup, CopyGroup};
const ZnStackChildClass kButtonClass = {kZnStackFileTagButton, kZnObjectTypeButton, CreateButton, CopyButton};
const ZnStackChildClass kFieldClass = {kZnStackFileTagField, kZnObjectTypeField, CreateField, CopyField};
const ZnStackChildClass kScrollbarClass = {kZnStackFileTagScrollbar, kZnObjectTypeScrollbar, CreateScrollbar,
                                           CopyScrollbar};

}  // namespace

void ZnObjectsInitialize() {
  // Names looked up by a message sent after the last shutdown belong to
  // a foundation that may have ended since.
  ZnObjectsForgetMessageNames();
  ZnFontInitialize();
  ZnScriptSetHandlerCallPath(&g_handler_calls);
  ZnStackRegisterChildClass(&kCardClass);
  ZnStackRegisterChildClass(&kGroupClass);
  ZnStackRegisterChildClass(&kButtonClass);
  ZnStackRegisterChildClass(&kFieldClass);
  ZnStackRegisterChildClass(&kScrollbarClass);
  ZnGraphicsRegisterClass();
  ZnMediaRegisterClasses();
  ZnImagesRegisterClasses();
  ZnMediaOperationsInstall();
  ZnRuntimeSetArrayEncodingHooks(&kArrayEncodings);
  ZnScriptSetObjectAccess(&g_access);
  ZnScriptSetObjectInterface(&g_interface);
  ZnScriptSetNavigation(&g_navigation);
  ZnScriptSetObjectEditing(&g_editing);
  ZnScriptSetUserActions(&g_user_actions);
  ZnEngineSetObjectsHooks(&kEngineHooks);
  ZnObjectsInstallClipboardHooks();
  ZnObjectsInstallPrintingHooks();
  ZnObjectsInstallWindowEvents();
  ZnHCInstallImportOperation();
  ZnObjectsInstallImageTransfer();
}

void ZnObjectsFinalize() {
  ZnMessagePathForgetAnswers();
  ZnObjectsForgetMessageNames();
  Znmousecontrol.Set(nullptr);
  // No composition outlives the engine (a later start begins without one).
  Zncomposition = ZnFieldComposition{};
  ZnHCRemoveImportOperation();
  ZnObjectsRemoveImageTransfer();
  ZnObjectsRemoveWindowEvents();
  ZnObjectsRemovePrintingHooks();
  ZnObjectsRemoveClipboardHooks();
  ZnEngineSetObjectsHooks(nullptr);
  ZnRuntimeSetArrayEncodingHooks(nullptr);
  ZnScriptSetUserActions(nullptr);
  ZnScriptSetObjectEditing(nullptr);
  ZnScriptSetNavigation(nullptr);
  ZnScriptSetObjectInterface(nullptr);
  ZnScriptSetObjectAccess(nullptr);
  ZnImageUseList::Clear();
  ZnParentScriptTableFinalize();
  ZnMediaOperationsRemove();
  ZnImagesUnregisterClasses();
  ZnMediaUnregisterClasses();
  ZnGraphicsUnregisterClass();
  ZnStackUnregisterChildClass(&kScrollbarClass);
  ZnStackUnregisterChildClass(&kFieldClass);
  ZnStackUnregisterChildClass(&kButtonClass);
  ZnStackUnregisterChildClass(&kGroupClass);
  ZnStackUnregisterChildClass(&kCardClass);
  ZnLogicalFontTableClear();
  ZnDispatch::DeleteFontTable();
  ZnFontFinalize();
  ZnScriptSetHandlerCallPath(nullptr);
}
