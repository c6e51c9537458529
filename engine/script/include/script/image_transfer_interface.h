// What the export and import commands ask of the engine's objects: a
// snapshot of an object drawn offscreen, the pixels of an image, the image
// writers, new images on the current card and new clips in the default
// stack. The runtime holds the commands' rules (files, security, errors);
// the object model installs this side at its start-up
// (ZnScriptSetImageTransfer). Without one no pixels are ever made.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"

class ZnObjectBase;
class ZnSystemFileHandle;
struct ZnImageBitmap;

// One colour of a custom palette: 16-bit channels.
struct ZnImageTransferColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// The palette an export asks for.
enum : uint32_t {
  kZnImageTransferPaletteNone = 0,
  kZnImageTransferPaletteWebSafe = 1,
  kZnImageTransferPaletteOptimal = 2,
  kZnImageTransferPaletteCustom = 3,
};
struct ZnImageTransferPalette {
  uint32_t kind = kZnImageTransferPaletteNone;
  // Custom: the colours (from ZnMemoryNewArray, owned by the settings);
  // optimal: null.
  ZnImageTransferColor* colors = nullptr;
  // Custom: the number of colours; optimal: 1 to 256.
  uint32_t count = 0;
};

// What a written picture carries besides its pixels.
struct ZnImageTransferOptions {
  bool has_density = false;
  double density = 0.0;
};

// Results of the import operations.
enum : uint16_t {
  kZnImageTransferDone = 0,
  kZnImageTransferFailed = 263,
};

class ZnImageTransfer {
 public:
  virtual ~ZnImageTransfer() = default;

  // The object drawn alone into a new bitmap (the area cut to the region,
  // scaled to the size when one is given, with or without its effects),
  // ready for the writers; null for a stack, an empty area or no memory.
  virtual ZnImageBitmap* SnapshotObject(ZnObjectBase* object, const ZnRectangle* region, const ZnPoint* size,
                                        bool with_effects) = 0;
  // The screen's snapshot of the area of a window (0 the screen), null when
  // it gives none; ready for the writers.
  virtual ZnImageBitmap* SnapshotScreen(const ZnRectangle* area, uint32_t window, ZnNameRef display,
                                        const ZnPoint* size) = 0;
  // Frees a bitmap one of these operations made; null is ignored.
  virtual void FreeBitmap(ZnImageBitmap* bitmap) = 0;
  // Whether snapshots dither when written (the image template's flag).
  virtual bool SnapshotsDither() = 0;

  // The image an export without one takes: the first selected object, else
  // the last image of the default stack's current card; null for none.
  virtual ZnObjectBase* DefaultExportObject() = 0;
  // Whether the object is open and whether it is an image.
  virtual bool IsOpenObject(ZnObjectBase* object) = 0;
  virtual bool IsImage(ZnObjectBase* object) = 0;
  // The image's pixels at the size it shows (a bitmap for FreeBitmap) and
  // whether it dithers; false when it shows none (its width or height 0).
  virtual bool CopyImageBitmap(ZnObjectBase* image, ZnImageBitmap** r_bitmap, bool* r_dither) = 0;

  // Writes the bitmap in the format (an export format id) with the palette
  // and options, and its mask to the mask stream when there is one; false
  // when a writer failed.
  virtual bool WriteBitmap(const ZnImageBitmap* bitmap, uint32_t format, const ZnImageTransferPalette& palette,
                           bool dither, const ZnImageTransferOptions& options, ZnSystemFileHandle* stream,
                           ZnSystemFileHandle* mask_stream) = 0;

  // Whether the default stack refuses changes.
  virtual bool DefaultStackIsCantModify() = 0;
  // A new image from the image template holding the bitmap, put on the
  // default stack's current card as a script's new control.
  virtual void PlaceSnapshotImage(ZnImageBitmap* bitmap) = 0;
  // A new image from the image template, owned by the container (a card or
  // a group; null: the current card), that imports the picture on the
  // stream (and the mask's); 263 when nothing could be imported (the image
  // is deleted then).
  virtual uint16_t ImportImage(ZnStringRef file_name, ZnSystemFileHandle* stream, ZnSystemFileHandle* mask_stream,
                               ZnObjectBase* container) = 0;
  // Whether the object is a card or a group.
  virtual bool IsCardOrGroup(ZnObjectBase* object) = 0;
  // A new audio or video clip of the default stack made from the bytes
  // ("newAudioclip" or "newVideoclip" sent); 263 when the import failed.
  virtual uint16_t ImportClip(ZnStringRef file_name, const uint8_t* bytes, uint32_t length, bool video) = 0;
};

// Installs the side (the caller keeps it alive); null removes it.
void ZnScriptSetImageTransfer(ZnImageTransfer* transfer);
ZnImageTransfer* ZnScriptGetImageTransfer();
