// What the engine core asks of the screen library: the screen of a user
// interface, and the one pixel of a snapshot that the screen made.
//
// The screen library installs its table before the engine starts
// (ZnEngineSetScreenHooks). Without one, or for an entry left null, there
// is no screen but the base one (ZnScreen), which engine start-up makes
// with or without a user interface, and no snapshot pixel can be read.
#pragma once

#include <cstdint>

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
