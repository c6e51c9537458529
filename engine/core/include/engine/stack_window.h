// What a stack's window is made from and drawn into, as the object model
// and the screen share it: the stack describes its window (its mode, flags,
// decorations, opacity, size limits, rectangle and title) and the screen
// makes and keeps the native window; the screen hands the stack a surface
// to draw the part of the window that needs it.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "foundation/api.h"

// The graphics library's context, raster and region (the screen and the
// object model include it; the core only passes them on).
struct ZnGContext;
using ZnGContextRef = ZnGContext*;
struct ZnGRaster;
struct ZnGRegion;
using ZnGRegionRef = ZnGRegion*;
struct ZnGImage;
using ZnGImageRef = ZnGImage*;
struct ZnGRectangle;
struct ZnGIntegerRectangle;
struct ZnWindowRecord;

// Bits of the stack's flags word and decorations that its window follows.
enum : uint32_t {
  kZnStackWindowManagerPlace = 0x100000,
  kZnStackCustomDecorations = 0x200000,
  kZnStackResizable = 0x1000000,
};
enum : uint16_t {
  kZnDecorationTitle = 0x1,
  kZnDecorationMenu = 0x2,
  kZnDecorationMinimize = 0x4,
  kZnDecorationMaximize = 0x8,
  kZnDecorationClose = 0x10,
  kZnDecorationKeepClose = 0x20,
  kZnDecorationMetal = 0x40,
  kZnDecorationNoShadow = 0x80,
  kZnDecorationSystem = 0x100,
  kZnDecorationForceTaskbar = 0x400,
};

// A stack's window as the stack describes it.
struct ZnStackWindowTraits {
  // The window mode (1 toplevel ... 15, as the stack opens).
  uint32_t mode = 1;
  // The stack's flags word (only the bits above are read) and decorations.
  uint32_t flags = 0;
  uint16_t decorations = 0;
  // Percent; 100 is opaque.
  uint8_t opacity = 100;
  bool ignore_mouse_events = false;
  bool alpha_shape = false;
  // The stack was placed before: the desktop no longer chooses its place.
  bool placed_before = false;
  // Every stack window is an ANSI window (the legacy runtime behaviour 4).
  bool ansi = false;
  // Logical pixels.
  uint16_t min_width = 32;
  uint16_t min_height = 32;
  uint16_t max_width = 65535;
  uint16_t max_height = 65535;
  // The view rectangle: where the window's content goes, logical pixels.
  ZnRectangle rect = {0, 0, 0, 0};
  // The window title (native text) and the stack's name; not retained.
  ZnStringRef title = nullptr;
  ZnStringRef name = nullptr;
  // The window of the stack this one is attached to (its owner), or none.
  ZnWindowRecord* owner = nullptr;
};

// What the engine's renderer draws a stack window into while the window
// paints (or a layered window is updated). Areas are in the window's
// device pixels.
class ZnStackSurface {
 public:
  virtual ~ZnStackSurface() = default;
  // A graphics context over the part of the area the surface holds (its
  // origin at the area's origin), and the raster it draws into; false
  // when the area lies outside. Unlock gives the context back.
  virtual bool LockGraphics(const ZnGIntegerRectangle& area, ZnGContextRef* r_context, ZnGRaster* r_raster) = 0;
  virtual void UnlockGraphics(const ZnGIntegerRectangle& area, ZnGContextRef context, const ZnGRaster& raster) = 0;
  // The surface's pixels of the area: the raster and the part of the area
  // it covers; false when nothing of it is there.
  virtual bool LockPixels(const ZnGIntegerRectangle& area, ZnGRaster* r_raster, ZnGIntegerRectangle* r_locked) = 0;
  virtual void UnlockPixels(const ZnGIntegerRectangle& area, const ZnGRaster& raster) = 0;
  // An accelerated target (none here).
  virtual bool LockTarget(void** r_target) = 0;
  virtual void UnlockTarget() = 0;
  // Draws the source rectangle of the image into the destination with the
  // opacity (0 to 1) and blend mode.
  virtual bool Composite(const ZnGRectangle& destination, ZnGImageRef image, const ZnGRectangle& source,
                         float opacity, int32_t blend_mode) = 0;
};
