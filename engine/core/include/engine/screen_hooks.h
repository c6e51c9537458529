// What the engine core asks of the screen library: the screen of a user
// interface, the one pixel of a snapshot that the screen made, and the
// platform's answers about pixel scaling.
//
// The screen library installs its table before the engine starts
// (ZnEngineSetScreenHooks). Without one, or for an entry left null, there
// is no screen but the base one (ZnScreen), which engine start-up makes
// with or without a user interface, and no snapshot pixel can be read.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnScreen;
struct ZnImageBitmap;

struct ZnEngineScreenHooks {
  // A new screen of the user interface (not yet open); null when memory
  // runs out.
  ZnScreen* (*create_screen)() = nullptr;
  // The only pixel of a one-pixel snapshot (0xAARRGGBB), and freeing a
  // snapshot.
  uint32_t (*read_snapshot_pixel)(ZnImageBitmap* snapshot) = nullptr;
  void (*free_snapshot)(ZnImageBitmap* snapshot) = nullptr;
  // Pixel scaling: the process asks to be drawn at the displays' density;
  // whether logical pixels are scaled; whether scaling may be switched and
  // the scale set at run time.
  void (*make_dpi_aware)() = nullptr;
  bool (*is_pixel_scaling_in_effect)() = nullptr;
  bool (*can_switch_pixel_scaling)() = nullptr;
  bool (*can_set_pixel_scale)() = nullptr;
  // The single-instance hand-over at start-up, for an application whose
  // default stack (of that name) asks for one: true when another running
  // instance took this start's command line.
  bool (*relaunch_instance)(ZnStringRef key) = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetScreenHooks(const ZnEngineScreenHooks* hooks);

// The screen of a user interface, or the base screen when the library makes
// none (null only when memory runs out, with the error pending).
ZnScreen* ZnEngineScreenCreate();
// The snapshot's pixel: false without the entry.
bool ZnEngineScreenReadSnapshotPixel(ZnImageBitmap* snapshot, uint32_t* r_pixel);
void ZnEngineScreenFreeSnapshot(ZnImageBitmap* snapshot);
// Each answers false (does nothing) without its entry.
void ZnEngineScreenMakeDpiAware();
bool ZnEngineScreenIsPixelScalingInEffect();
bool ZnEngineScreenCanSwitchPixelScaling();
bool ZnEngineScreenCanSetPixelScale();
// False (no other instance) without the entry.
bool ZnEngineScreenRelaunchInstance(ZnStringRef key);
