// The classes between the representation root and the kinds: listed ones
// (every kind but the editable one) sit in the global list, most recently
// used first; cached ones keep decoded frames under the cache's limit.
#pragma once

#include "images/image_rep.h"
#include "images/loader.h"

class ZnListedImageRep : public ZnImageRep {
 public:
  // Put at the head of the list.
  ZnListedImageRep();
  // Unlinks it from the list.
  ~ZnListedImageRep() override;
  // Null: no key.
  virtual ZnStringRef GetSearchKey() { return nullptr; }
  virtual uint64_t GetFrameMemorySize() { return 0; }
  virtual void FlushFrames() {}

  void MoveToHead();

  ZnListedImageRep* next_ = nullptr;
  ZnListedImageRep* previous_ = nullptr;
};

class ZnCachedImageRep : public ZnListedImageRep {
 public:
  ~ZnCachedImageRep() override;

  uint32_t GetFrameCount() override;
  bool GetFrameDuration(uint32_t index, uint32_t* r_milliseconds) override;
  bool LockBitmapFrame(uint32_t index, double density, ZnImageBitmap** r_bitmap) override;
  void UnlockBitmapFrame(uint32_t index, ZnImageBitmap* bitmap) override;
  bool LockImageFrame(uint32_t index, double density, ZnGImageFrame* r_frame) override;
  void UnlockImageFrame(uint32_t index, ZnGImageFrame* frame) override;
  bool GetGeometry(uint32_t* r_width, uint32_t* r_height) override;
  bool GetMetadata(ZnImageMetadata* r_metadata) override;
  uint64_t GetFrameMemorySize() override;
  void FlushFrames() override;

  // The kind's own reading of its header and frames.
  virtual bool LoadHeader(uint32_t* r_width, uint32_t* r_height, uint32_t* r_frame_count) = 0;
  virtual bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count, bool* r_premultiplied) = 0;

 protected:
  bool EnsureHeader();
  // Bitmap or drawing frames, whichever the load gives.
  bool EnsureFrames();
  bool ConvertToImageFrames(ZnImageFrame* frames, uint32_t count, bool premultiplied);
  void FreeFrames();

  bool header_loaded_ = false;
  bool durations_known_ = false;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t* durations_ = nullptr;
  uint32_t busy_ = 0;
  ZnImageFrame* bitmap_frames_ = nullptr;
  ZnGImageFrame* drawing_frames_ = nullptr;
  uint32_t frame_count_ = 0;
  bool frames_premultiplied_ = false;
};

// Kinds 2 and 3: a sniffed loader over a stream that the kind opens.
class ZnLoaderImageRep : public ZnCachedImageRep {
 public:
  ~ZnLoaderImageRep() override;
  uint32_t GetCompression() override;
  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, uint32_t* r_frame_count) override;
  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count, bool* r_premultiplied) override;

  virtual bool OpenStream(ZnSystemFileHandle** r_stream) = 0;

 protected:
  bool OpenLoader();
  void CloseLoader();

  bool format_known_ = false;
  uint32_t compression_ = 0;
  ZnImageLoader* loader_ = nullptr;
  ZnSystemFileHandle* stream_ = nullptr;
};

// The compression code of a sniffed format (0 for the others).
uint32_t ZnImageCompressionOfFormat(uint32_t format);
// The cache's limit and usage, and the trim after a conversion.
void ZnImageRepCacheAddUsage(uint64_t bytes);
void ZnImageRepCacheSubtractUsage(uint64_t bytes);
void ZnImageRepCacheTrim();
