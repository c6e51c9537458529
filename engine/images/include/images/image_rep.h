// Image representations: the shared, reference-counted sources of a
// picture's frames (a file or URL, encoded bytes, picture data, a stored
// run-length record, raw pixels, a resized view of another one). Those
// that decode lazily keep their frames in a process-wide cache: decoded
// frames are premultiplied graphics images counted against a memory limit
// and trimmed least recently used first, headers stay so that geometry
// never decodes pixels again. File representations are found again by
// their key, so every image that names one file shares one decoded copy.
//
// A factory hands out a representation with one reference, which the
// caller owns. Locking a bitmap frame holds one more on the representation
// until it is unlocked; locking a drawing frame holds one on its image.
// Lock, use and unlock with the same index and record, and never keep a
// locked bitmap across another lock of the same representation.
// Everything here runs on the main thread.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "images/bitmap.h"
#include "images/compressed.h"

// The kinds that GetType answers.
enum : uint32_t {
  kZnImageRepEditable = 1,
  kZnImageRepFile = 2,
  kZnImageRepEncoded = 3,
  kZnImageRepPicture = 4,
  kZnImageRepCompressed = 5,
  kZnImageRepPixels = 6,
  kZnImageRepResampled = 8,
};

// Byte orders of raw pixels (each word's bytes b0 .. b3 in memory order).
enum : uint32_t {
  kZnImagePixelsNative = 0,  // b0 blue, b1 green, b2 red, b3 alpha: the word as it is
  kZnImagePixelsRGBA = 1,
  kZnImagePixelsABGR = 2,
  kZnImagePixelsARGB = 3,
};

class ZnImageRep {
 public:
  ZnImageRep() = default;
  ZnImageRep(const ZnImageRep&) = delete;
  ZnImageRep& operator=(const ZnImageRep&) = delete;

  // The virtual operations, in their slot order.
  virtual ~ZnImageRep() = default;
  virtual uint32_t GetType() = 0;
  // The stored form's compression code (0 when none applies).
  virtual uint32_t GetCompression() = 0;
  // 0 when the header cannot be read.
  virtual uint32_t GetFrameCount() = 0;
  virtual bool GetFrameDuration(uint32_t index, uint32_t* r_milliseconds) = 0;
  // The frame's straight bitmap, which stays the representation's (the
  // caller may change it; an edit becomes what is drawn).
  virtual bool LockBitmapFrame(uint32_t index, double density, ZnImageBitmap** r_bitmap) = 0;
  virtual void UnlockBitmapFrame(uint32_t index, ZnImageBitmap* bitmap) = 0;
  // The frame as a premultiplied graphics image (one reference for the
  // caller, dropped by the unlock) with its scales.
  virtual bool LockImageFrame(uint32_t index, double density, ZnGImageFrame* r_frame) = 0;
  virtual void UnlockImageFrame(uint32_t index, ZnGImageFrame* frame) = 0;
  virtual bool GetGeometry(uint32_t* r_width, uint32_t* r_height) = 0;
  virtual bool GetMetadata(ZnImageMetadata* r_metadata) = 0;
  virtual bool IsLocked() { return false; }

  uint32_t references_ = 1;

 protected:
  ZnImageMetadata metadata_ = {0, 0.0};
};

// Both accept null; at zero references the representation is destroyed.
ZnImageRep* ZnImageRepRetain(ZnImageRep* rep);
void ZnImageRepRelease(ZnImageRep* rep);

// ---- Factories: each puts the new representation at the head of the list ----

// Over the file at the path (or, when it cannot be opened, the URL it
// names, fetched once), found again under the key.
bool ZnImageRepCreateWithFile(ZnStringRef path, ZnStringRef key, ZnImageRep** r_rep);
// The listed representation keyed by the path (retained), else a new one.
bool ZnImageRepFindOrCreateWithFile(ZnStringRef path, ZnImageRep** r_rep);
// Over a private copy of encoded bytes.
bool ZnImageRepCreateWithBytes(const void* bytes, uint32_t length, ZnImageRep** r_rep);
bool ZnImageRepCreateWithData(ZnDataRef data, ZnImageRep** r_rep);
// Over a private copy of picture data: a size, no frames (it is drawn).
bool ZnImageRepCreateWithPictBytes(const void* bytes, uint32_t length, ZnImageRep** r_rep);
// Over a deep copy of a run-length record.
bool ZnImageRepCreateWithCompressed(const ZnImageCompressed* record, ZnImageRep** r_rep);
// Over raw pixels in one of the byte orders (the data is retained); pixels
// beyond the data are 0x01000000.
bool ZnImageRepCreateWithPixels(ZnDataRef data, uint32_t width, uint32_t height, uint32_t pixel_format,
                                bool premultiplied, ZnImageRep** r_rep);

// What a stored representation holds, for saving it as it came: the
// encoded bytes of kind 3, the picture bytes of kind 4 (not retained;
// false for any other kind) and the run-length record of kind 5 (null for
// any other).
bool ZnImageRepGetEncodedData(ZnImageRep* rep, ZnDataRef* r_data);
bool ZnImageRepGetPictData(ZnImageRep* rep, ZnDataRef* r_data);
const ZnImageCompressed* ZnImageRepGetCompressedRecord(ZnImageRep* rep);

// The first listed representation, from the most recently used, whose key
// equals the key exactly; not retained.
bool ZnImageRepFind(ZnStringRef key, ZnImageRep** r_rep);

// ---- Wrappers over the virtual operations ---------------------------------

bool ZnImageRepGetGeometry(ZnImageRep* rep, uint32_t* r_width, uint32_t* r_height);
bool ZnImageRepLockFrame(ZnImageRep* rep, uint32_t index, double density, ZnGImageFrame* r_frame);
void ZnImageRepUnlockFrame(ZnImageRep* rep, uint32_t index, ZnGImageFrame* frame);
bool ZnImageRepLockBitmap(ZnImageRep* rep, uint32_t index, double density, ZnImageBitmap** r_bitmap);
void ZnImageRepUnlockBitmap(ZnImageRep* rep, uint32_t index, ZnImageBitmap* bitmap);
// False for an index at or beyond the frame count.
bool ZnImageRepGetFrameDuration(ZnImageRep* rep, uint32_t index, uint32_t* r_milliseconds);

// ---- The cache ------------------------------------------------------------

constexpr uint64_t kZnImageCacheDefaultLimit = 0x10000000;

// Empties the list, zeroes the usage and sets the limit to 256 MiB (engine
// start-up).
void ZnImageRepCacheInitialize();
// "imagecachelimit": setting only stores it; the next conversion of frames
// trims.
uint64_t ZnImageRepCacheGetLimit();
void ZnImageRepCacheSetLimit(uint64_t limit);
// "imagecacheusage": the bytes of the decoded frames held.
uint64_t ZnImageRepCacheGetUsage();
// Drops the decoded frames of every representation that is not busy.
void ZnImageRepCacheFlushAll();
