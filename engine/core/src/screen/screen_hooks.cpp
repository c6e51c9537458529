// The screen library's hooks and the base screen without them.
#include "engine/screen_hooks.h"

#include <new>

#include "engine/screen.h"
#include "foundation/error.h"

namespace {

// Routes screen services through one replaceable table of function pointers. Each wrapper looks up
// its entry with Hook and falls back to a default when the table or the entry is null: a plain
// ZnScreen, no action, or false.
const ZnEngineScreenHooks* g_hooks = nullptr;

// Takes a pointer to a member of the table, so one template serves entries of every signature.
template <typename Entry>
Entry Hook(Entry ZnEngineScreenHooks::*entry) {
  return g_hooks == nullptr ? nullptr : g_hooks->*entry;
}

}  // namespace

// Only the pointer is kept, so the table must outlive its use; null brings back the defaults.
void ZnEngineSetScreenHooks(const ZnEngineScreenHooks* hooks) { g_hooks = hooks; }

ZnScreen* ZnEngineScreenCreate() {
  auto create = Hook(&ZnEngineScreenHooks::create_screen);
  // The base screen replaces a missing hook, not a failing one: null from create() raises the
  // out-of-memory error.
  ZnScreen* screen = create != nullptr ? create() : new (std::nothrow) ZnScreen();
  if (screen == nullptr) ZnErrorThrowOutOfMemory();
  return screen;
}

// On false r_pixel is left unwritten, so callers must test the result first.
bool ZnEngineScreenReadSnapshotPixel(ZnImageBitmap* snapshot, uint32_t* r_pixel) {
  auto read = Hook(&ZnEngineScreenHooks::read_snapshot_pixel);
  if (read == nullptr || snapshot == nullptr) return false;
  *r_pixel = read(snapshot);
  return true;
}

void ZnEngineScreenFreeSnapshot(ZnImageBitmap* snapshot) {
  if (snapshot == nullptr) return;
  if (auto free_snapshot = Hook(&ZnEngineScreenHooks::free_snapshot)) free_snapshot(snapshot);
}

void ZnEngineScreenMakeDpiAware() {
  if (auto make = Hook(&ZnEngineScreenHooks::make_dpi_aware)) make();
}

// Without the hook the answer is false, so ZnInitializePixelScaling leaves scaling off.
bool ZnEngineScreenIsPixelScalingInEffect() {
  auto ask = Hook(&ZnEngineScreenHooks::is_pixel_scaling_in_effect);
  return ask != nullptr && ask();
}

bool ZnEngineScreenCanSwitchPixelScaling() {
  auto ask = Hook(&ZnEngineScreenHooks::can_switch_pixel_scaling);
  return ask != nullptr && ask();
}

bool ZnEngineScreenCanSetPixelScale() {
  auto ask = Hook(&ZnEngineScreenHooks::can_set_pixel_scale);
  return ask != nullptr && ask();
}

bool ZnEngineScreenRelaunchInstance(ZnStringRef key) {
  auto entry = Hook(&ZnEngineScreenHooks::relaunch_instance);
  return entry != nullptr && entry(key);
}
