// What the engine core asks of the object model as a whole (the operations
// on one object are ZnObjectBase's): to start and stop with the process,
// the stack lists and the dispatcher that engine start-up makes and
// shutdown deletes, the deletion pools, the open stacks and those waiting
// to be deleted, cursors, the selection and the undo list, what tool
// changes do to the stacks, the dispatcher's library names, popup-menu
// stack and keyboard field, and images by id as cursors and patterns.
//
// The object model installs its table at its start
// (ZnEngineSetObjectsHooks). Without one, or for an entry left null, there
// are no objects: nothing to start, no lists and no dispatcher, no pools to
// drain, no open stack and none to delete, no cursor, selection or undo
// list, every stack browses, no library name is mapped, there is no popup
// menu and no field that holds the keyboard, and no image is found.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObjectBase;
struct ZnCursorRecord;
struct ZnPattern;
struct ZnImageBitmap;

struct ZnEngineObjectsHooks {
  // After the script library starts; false ends the process. Stopped again
  // before it.
  bool (*initialize)() = nullptr;
  void (*finalize)() = nullptr;

  // Engine start-up makes the stack lists (the open stacks, those waiting
  // for deletion, the recent and the pushed cards), then the dispatcher
  // (the root object, kept in Zndispatcher); false fails start-up. Shutdown
  // deletes the dispatcher (which closes and deletes the stacks it holds)
  // and later the lists.
  bool (*create_stack_lists)() = nullptr;
  ZnObjectBase* (*create_dispatcher)() = nullptr;
  void (*delete_dispatcher)(ZnObjectBase* dispatcher) = nullptr;
  void (*delete_stack_lists)() = nullptr;

  // The deletion pools: made at start-up, drained by the main loop's
  // deferred work, pushed and popped around nested event waits, drained down
  // to the root at shutdown.
  void (*initialize_pools)() = nullptr;
  void (*drain_pool)() = nullptr;
  void (*drain_all_pools)() = nullptr;
  void (*push_pool)(bool active) = nullptr;
  void (*pop_pool)(bool active) = nullptr;

  // The open stacks: whether one is open, and closing each until none is.
  bool (*has_open_stacks)() = nullptr;
  void (*close_open_stacks)() = nullptr;
  // The stacks waiting for deletion: whether there are any, and deleting
  // each (the caller locks messages and suppresses errors around it).
  bool (*has_stacks_to_delete)() = nullptr;
  void (*delete_pending_stacks)() = nullptr;

  // Shows the cursor the stack should have.
  void (*reset_cursor)(ZnObjectBase* stack, bool flag) = nullptr;
  // Before the screen makes its cursor table again: the default cursor
  // and every loaded stack's stored cursor let go of the table's entries.
  void (*forget_stock_cursors)() = nullptr;
  // The tool in effect in the stack.
  uint32_t (*get_effective_tool)(ZnObjectBase* stack) = nullptr;
  // Ends what the stack was editing with the old tool.
  void (*reset_edit_state)(ZnObjectBase* stack) = nullptr;
  // The selection emptied (redrawn when told), and the undo list.
  void (*clear_selection)(bool redraw) = nullptr;
  void (*clear_undo)() = nullptr;
  // Engine start-up makes the template of every object type (into
  // Zntemplates), the selection list and the undo list; false fails
  // start-up. Shutdown deletes the lists (the templates are the core's to
  // delete).
  bool (*create_editing_globals)() = nullptr;
  void (*delete_editing_globals)() = nullptr;
  // Every open stack is told that the tool changed.
  void (*notify_tool_changed)() = nullptr;

  // The dispatcher's table of library names: the path of the name (a new
  // reference) when it maps it to a path that is not empty.
  bool (*map_library_name)(ZnStringRef name, ZnStringRef* r_path) = nullptr;
  // The stack shown as a popup menu, and the field that owns the keyboard.
  ZnObjectBase* (*get_menu_stack)() = nullptr;
  // The tooltip stack (Zntooltip), an internal stack of the dispatcher,
  // made after the templates; shutdown deletes it. False when memory runs
  // out.
  bool (*create_tooltip)() = nullptr;
  ZnObjectBase* (*get_active_field)() = nullptr;
  // Resolves the menus of every pulldown button of the menu bar.
  void (*refresh_menubar)(ZnObjectBase* menubar) = nullptr;

  // Pictures for the screen, which sees no objects: the image with that id
  // among the loaded stacks, the cursor an image makes (its pixels and hot
  // spot through the screen's CreateCursor) and the fill pattern it makes
  // (one reference for the caller). Each answers null for none.
  ZnObjectBase* (*find_image_by_id)(uint32_t id) = nullptr;
  ZnCursorRecord* (*make_image_cursor)(ZnObjectBase* image) = nullptr;
  ZnPattern* (*make_image_pattern)(ZnObjectBase* image) = nullptr;
  // An image's pixels at the size it shows (premultiplied ones will do),
  // kept until the unlock; false when it is no image or shows none.
  bool (*lock_image_bitmap)(ZnObjectBase* image, ZnImageBitmap** r_bitmap) = nullptr;
  void (*unlock_image_bitmap)(ZnObjectBase* image) = nullptr;
  // After the displays changed: the dispatcher's font and those of every
  // open stack's objects mapped again, forced.
  void (*remap_fonts)() = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetObjectsHooks(const ZnEngineObjectsHooks* hooks);

// What the engine calls, each answering as without objects when its entry
// is missing.
bool ZnEngineObjectsInitialize();
void ZnEngineObjectsFinalize();
bool ZnEngineObjectsCreateStackLists();
ZnObjectBase* ZnEngineObjectsCreateDispatcher();
void ZnEngineObjectsDeleteDispatcher(ZnObjectBase* dispatcher);
void ZnEngineObjectsDeleteStackLists();
void ZnEngineDeletionPoolsInitialize();
void ZnEngineDeletionPoolDrain();
void ZnEngineDeletionPoolsDrainAll();
void ZnEngineDeletionPoolPush(bool active);
void ZnEngineDeletionPoolPop(bool active);
bool ZnEngineObjectsHaveOpenStacks();
void ZnEngineObjectsCloseOpenStacks();
bool ZnEngineObjectsHaveStacksToDelete();
void ZnEngineObjectsDeletePendingStacks();
void ZnEngineObjectsResetCursor(ZnObjectBase* stack, bool flag);
void ZnEngineObjectsForgetStockCursors();
// 1 (browse) without the entry or without a stack.
uint32_t ZnEngineObjectsGetEffectiveTool(ZnObjectBase* stack);
void ZnEngineObjectsResetEditState(ZnObjectBase* stack);
void ZnEngineObjectsClearSelection(bool redraw);
void ZnEngineObjectsClearUndo();
bool ZnEngineObjectsCreateEditingGlobals();
void ZnEngineObjectsDeleteEditingGlobals();
bool ZnEngineObjectsCreateTooltip();
void ZnEngineObjectsNotifyToolChanged();
bool ZnEngineObjectsMapLibraryName(ZnStringRef name, ZnStringRef* r_path);
ZnObjectBase* ZnEngineObjectsGetMenuStack();
ZnObjectBase* ZnEngineObjectsGetActiveField();
void ZnEngineObjectsRefreshMenubar(ZnObjectBase* menubar);
ZnObjectBase* ZnEngineObjectsFindImageById(uint32_t id);
ZnCursorRecord* ZnEngineObjectsMakeImageCursor(ZnObjectBase* image);
ZnPattern* ZnEngineObjectsMakeImagePattern(ZnObjectBase* image);
bool ZnEngineObjectsLockImageBitmap(ZnObjectBase* image, ZnImageBitmap** r_bitmap);
void ZnEngineObjectsUnlockImageBitmap(ZnObjectBase* image);
void ZnEngineObjectsRemapFonts();
