// Image loaders: the sniffer that names a format from the first bytes of a
// stream, the factory of loaders, and the loader base that reads a header
// (size, hot spot, name, frame count, density) once and the frames once.
//
// A loader reads a stream it does not own: whoever opened the stream
// closes it after the loader is gone. Any failed step makes the loader
// invalid, and an invalid loader never touches its stream again. No step
// leaves a message; callers see false.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "images/bitmap.h"

// Format codes of the sniffer and of the loaders.
enum : uint32_t {
  kZnImageFormatUnknown = 0,
  kZnImageFormatGIF = 1,
  kZnImageFormatPNG = 2,
  kZnImageFormatJPEG = 3,
  kZnImageFormatPicture = 4,  // a metafile or PICT: stored and drawn, never decoded
  kZnImageFormatBMP = 5,
  kZnImageFormatXBM = 6,
  kZnImageFormatXPM = 7,
  kZnImageFormatNetPBM = 8,
  kZnImageFormatXWD = 9,
};

class ZnImageLoader {
 public:
  explicit ZnImageLoader(ZnSystemFileHandle* stream);
  ZnImageLoader(const ZnImageLoader&) = delete;
  ZnImageLoader& operator=(const ZnImageLoader&) = delete;

  // The virtual operations, in their slot order.
  // Frees the frames the loader still owns and releases the name.
  virtual ~ZnImageLoader();
  virtual uint32_t GetFormatId() = 0;
  // The header's frame count (GIF decodes first: its count is known only
  // then).
  virtual bool GetFrameCount(uint32_t* r_count);
  // Reads the header; the name comes back retained.
  virtual bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y,
                          ZnStringRef* r_name, uint32_t* r_frame_count, ZnImageMetadata* x_metadata) = 0;
  // Decodes every frame; on failure frees what it made.
  virtual bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) = 0;

  // Each step at most once; a failure is final.
  bool EnsureHeader();
  bool EnsureFrames();
  bool GetGeometry(uint32_t* r_width, uint32_t* r_height);
  bool GetHotSpot(int32_t* r_x, int32_t* r_y);
  // Retained for the caller.
  bool GetName(ZnStringRef* r_name);
  bool GetMetadata(ZnImageMetadata* r_metadata);
  // Lends the frames: the loader keeps them.
  bool GetFrames(const ZnImageFrame** r_frames, uint32_t* r_count);
  // Hands the frames over: the loader then holds none (a second call gives
  // an empty array and 0 without decoding again).
  bool TakeFrames(ZnImageFrame** r_frames, uint32_t* r_count);
  ZnSystemFileHandle* GetStream() const { return stream_; }

 protected:
  ZnSystemFileHandle* stream_;
  bool header_loaded_ = false;
  bool frames_loaded_ = false;
  bool valid_ = true;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  int32_t hot_x_ = 0;
  int32_t hot_y_ = 0;
  ZnImageFrame* frames_ = nullptr;
  uint32_t frame_count_ = 0;
  ZnImageMetadata metadata_ = {0, 0.0};
  ZnStringRef name_;
};

// Names the format from the first 8 bytes (and, on a stream that can move,
// the 44 of the picture test); the stream is put back where it was. False
// only when 8 bytes cannot be read or put back.
bool ZnImageLoaderSniff(ZnSystemFileHandle* stream, uint32_t* r_format);
// The loader of the code over the stream (unknown data and XWD: the XWD
// loader); false for pictures and other codes.
bool ZnImageLoaderCreate(ZnSystemFileHandle* stream, uint32_t format, ZnImageLoader** r_loader);
// Sniffs, then creates.
bool ZnImageLoaderCreateForStream(ZnSystemFileHandle* stream, ZnImageLoader** r_loader);

// The picture test: a placeable metafile (key 0x9AC6CDD7 at 0), an
// enhanced metafile (" EMF" at 40) or a PICT version 2 picture (00 11 02 FF
// at 10, at the start or after a 512-byte header that begins with 8 zero
// bytes), with its size in 72-dpi units. Every form needs the 44 bytes of
// its test (an enhanced metafile the 80 up to its device size). Reads from
// the current position and goes back there, except that a PICT found after
// a header leaves the stream after that header.
bool ZnImageLoaderIsMetafile(ZnSystemFileHandle* stream, uint32_t* r_width, uint32_t* r_height);
