// The object model's hooks and what the engine does without them.
#include "engine/objects_hooks.h"

#include "engine/object_handle.h"

namespace {

const ZnEngineObjectsHooks* g_hooks = nullptr;

constexpr uint32_t kBrowseTool = 1;

template <typename Entry>
Entry Hook(Entry ZnEngineObjectsHooks::*entry) {
  return g_hooks == nullptr ? nullptr : g_hooks->*entry;
}

}  // namespace

void ZnEngineSetObjectsHooks(const ZnEngineObjectsHooks* hooks) { g_hooks = hooks; }

bool ZnEngineObjectsInitialize() {
  auto initialize = Hook(&ZnEngineObjectsHooks::initialize);
  return initialize == nullptr || initialize();
}

void ZnEngineObjectsFinalize() {
  if (auto finalize = Hook(&ZnEngineObjectsHooks::finalize)) finalize();
}

bool ZnEngineObjectsCreateStackLists() {
  auto create = Hook(&ZnEngineObjectsHooks::create_stack_lists);
  return create == nullptr || create();
}

ZnObjectBase* ZnEngineObjectsCreateDispatcher() {
  auto create = Hook(&ZnEngineObjectsHooks::create_dispatcher);
  return create == nullptr ? nullptr : create();
}

void ZnEngineObjectsDeleteDispatcher(ZnObjectBase* dispatcher) {
  if (dispatcher == nullptr) return;
  if (auto remove = Hook(&ZnEngineObjectsHooks::delete_dispatcher)) remove(dispatcher);
}

void ZnEngineObjectsDeleteStackLists() {
  if (auto remove = Hook(&ZnEngineObjectsHooks::delete_stack_lists)) remove();
}

void ZnEngineDeletionPoolsInitialize() {
  if (auto initialize = Hook(&ZnEngineObjectsHooks::initialize_pools)) initialize();
}

void ZnEngineDeletionPoolDrain() {
  if (auto drain = Hook(&ZnEngineObjectsHooks::drain_pool)) drain();
}

void ZnEngineDeletionPoolsDrainAll() {
  if (auto drain = Hook(&ZnEngineObjectsHooks::drain_all_pools)) drain();
}

void ZnEngineDeletionPoolPush(bool active) {
  if (auto push = Hook(&ZnEngineObjectsHooks::push_pool)) push(active);
}

void ZnEngineDeletionPoolPop(bool active) {
  if (auto pop = Hook(&ZnEngineObjectsHooks::pop_pool)) pop(active);
}

bool ZnEngineObjectsHaveOpenStacks() {
  auto has = Hook(&ZnEngineObjectsHooks::has_open_stacks);
  return has != nullptr && has();
}

void ZnEngineObjectsCloseOpenStacks() {
  if (auto close = Hook(&ZnEngineObjectsHooks::close_open_stacks)) close();
}

bool ZnEngineObjectsHaveStacksToDelete() {
  auto has = Hook(&ZnEngineObjectsHooks::has_stacks_to_delete);
  return has != nullptr && has();
}

void ZnEngineObjectsDeletePendingStacks() {
  if (auto remove = Hook(&ZnEngineObjectsHooks::delete_pending_stacks)) remove();
}

void ZnEngineObjectsResetCursor(ZnObjectBase* stack, bool flag) {
  if (stack == nullptr) return;
  if (auto reset = Hook(&ZnEngineObjectsHooks::reset_cursor)) reset(stack, flag);
}

void ZnEngineObjectsForgetStockCursors() {
  if (auto forget = Hook(&ZnEngineObjectsHooks::forget_stock_cursors)) forget();
}

uint32_t ZnEngineObjectsGetEffectiveTool(ZnObjectBase* stack) {
  auto get = Hook(&ZnEngineObjectsHooks::get_effective_tool);
  return get == nullptr || stack == nullptr ? kBrowseTool : get(stack);
}

void ZnEngineObjectsResetEditState(ZnObjectBase* stack) {
  if (stack == nullptr) return;
  if (auto reset = Hook(&ZnEngineObjectsHooks::reset_edit_state)) reset(stack);
}

void ZnEngineObjectsClearSelection(bool redraw) {
  if (auto clear = Hook(&ZnEngineObjectsHooks::clear_selection)) clear(redraw);
}

void ZnEngineObjectsClearUndo() {
  if (auto clear = Hook(&ZnEngineObjectsHooks::clear_undo)) clear();
}

bool ZnEngineObjectsCreateEditingGlobals() {
  auto create = Hook(&ZnEngineObjectsHooks::create_editing_globals);
  return create == nullptr || create();
}

void ZnEngineObjectsDeleteEditingGlobals() {
  if (auto remove = Hook(&ZnEngineObjectsHooks::delete_editing_globals)) remove();
}

bool ZnEngineObjectsCreateTooltip() {
  auto create = Hook(&ZnEngineObjectsHooks::create_tooltip);
  return create == nullptr || create();
}

void ZnEngineObjectsNotifyToolChanged() {
  if (auto notify = Hook(&ZnEngineObjectsHooks::notify_tool_changed)) notify();
}

bool ZnEngineObjectsMapLibraryName(ZnStringRef name, ZnStringRef* r_path) {
  auto map = Hook(&ZnEngineObjectsHooks::map_library_name);
  return map != nullptr && map(name, r_path);
}

ZnObjectBase* ZnEngineObjectsGetMenuStack() {
  auto get = Hook(&ZnEngineObjectsHooks::get_menu_stack);
  return get == nullptr ? nullptr : get();
}

ZnObjectBase* ZnEngineObjectsGetActiveField() {
  auto get = Hook(&ZnEngineObjectsHooks::get_active_field);
  return get == nullptr ? nullptr : get();
}

void ZnEngineObjectsRefreshMenubar(ZnObjectBase* menubar) {
  if (menubar == nullptr) return;
  if (auto refresh = Hook(&ZnEngineObjectsHooks::refresh_menubar)) refresh(menubar);
}

ZnObjectBase* ZnEngineObjectsFindImageById(uint32_t id) {
  auto find = Hook(&ZnEngineObjectsHooks::find_image_by_id);
  return find == nullptr ? nullptr : find(id);
}

ZnCursorRecord* ZnEngineObjectsMakeImageCursor(ZnObjectBase* image) {
  auto make = Hook(&ZnEngineObjectsHooks::make_image_cursor);
  return make == nullptr || image == nullptr ? nullptr : make(image);
}

ZnPattern* ZnEngineObjectsMakeImagePattern(ZnObjectBase* image) {
  auto make = Hook(&ZnEngineObjectsHooks::make_image_pattern);
  return make == nullptr || image == nullptr ? nullptr : make(image);
}

bool ZnEngineObjectsLockImageBitmap(ZnObjectBase* image, ZnImageBitmap** r_bitmap) {
  auto lock = Hook(&ZnEngineObjectsHooks::lock_image_bitmap);
  return lock != nullptr && image != nullptr && lock(image, r_bitmap);
}

void ZnEngineObjectsUnlockImageBitmap(ZnObjectBase* image) {
  auto unlock = Hook(&ZnEngineObjectsHooks::unlock_image_bitmap);
  if (unlock != nullptr && image != nullptr) unlock(image);
}

void ZnEngineObjectsRemapFonts() {
  if (auto remap = Hook(&ZnEngineObjectsHooks::remap_fonts)) remap();
}
