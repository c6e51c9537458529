// The loader base: each step once, the frames lent or handed over, and the
// factory by format code.
#include "images/loader.h"

#include <new>

#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "images/limits.h"
#include "loaders/format_loaders.h"

// Runs a format loader on demand: the getters call EnsureHeader or EnsureFrames, which call the
// subclass's LoadHeader or LoadFrames and keep a successful result. Frames are loaded only after
// the header, so their size has been checked against the limits by then. The functions at the end
// build the one-frame array of still pictures and choose the loader for a format code.
ZnImageLoader::ZnImageLoader(ZnSystemFileHandle* stream)
    : stream_(stream), name_(static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString))) {}

ZnImageLoader::~ZnImageLoader() {
  // Frames handed over by TakeFrames are no longer in these fields, so they are not freed here.
  ZnImageBitmapArrayFree(frames_, frame_count_);
  ZnValueRelease(name_);
}

bool ZnImageLoader::GetFrameCount(uint32_t* r_count) {
  if (!EnsureHeader()) return false;
  *r_count = frame_count_;
  return true;
}

bool ZnImageLoader::EnsureHeader() {
  if (header_loaded_) return true;
  // A header that failed once is not tried again, as the stream has already been read from.
  if (!valid_) return false;
  ZnStringRef name = nullptr;
  bool loaded = LoadHeader(&width_, &height_, &hot_x_, &hot_y_, &name, &frame_count_, &metadata_);
  // A picture over the limits fails like a damaged one.
  if (loaded && !ZnImageSizeIsWithinLimits(width_, height_)) loaded = false;
  header_loaded_ = valid_ = loaded;
  // LoadHeader gives its name with a reference of its own. The loader retains the name if it keeps
  // it, and that first reference is released in either case, also when the size check failed after
  // the name was set.
  if (name != nullptr) {
    if (loaded && name != name_) {
      ZnValueRelease(name_);
      name_ = static_cast<ZnStringRef>(ZnValueRetain(name));
    }
    ZnValueRelease(name);
  }
  return loaded;
}

bool ZnImageLoader::EnsureFrames() {
  if (frames_loaded_) return true;
  if (!EnsureHeader()) return false;
  // The header's count is only a forecast: LoadFrames delivers the frames
  // and their number.
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  bool loaded = LoadFrames(&frames, &count);
  if (loaded) {
    // Stored only on success, so a failed load leaves the forecast count in place.
    frames_ = frames;
    frame_count_ = count;
  }
  frames_loaded_ = valid_ = loaded;
  return loaded;
}

bool ZnImageLoader::GetGeometry(uint32_t* r_width, uint32_t* r_height) {
  if (!EnsureHeader()) return false;
  *r_width = width_;
  *r_height = height_;
  return true;
}

bool ZnImageLoader::GetHotSpot(int32_t* r_x, int32_t* r_y) {
  if (!EnsureHeader()) return false;
  *r_x = hot_x_;
  *r_y = hot_y_;
  return true;
}

bool ZnImageLoader::GetName(ZnStringRef* r_name) {
  // The name goes out with a new reference, which the caller must release.
  if (!EnsureHeader()) return false;
  *r_name = static_cast<ZnStringRef>(ZnValueRetain(name_));
  return true;
}

bool ZnImageLoader::GetMetadata(ZnImageMetadata* r_metadata) {
  if (!EnsureHeader()) return false;
  *r_metadata = metadata_;
  return true;
}

// The frames are lent: the pointer holds until the loader is destroyed, and TakeFrames passes
// their ownership to someone else.
bool ZnImageLoader::GetFrames(const ZnImageFrame** r_frames, uint32_t* r_count) {
  if (!EnsureFrames()) return false;
  *r_frames = frames_;
  *r_count = frame_count_;
  return true;
}

bool ZnImageLoader::TakeFrames(ZnImageFrame** r_frames, uint32_t* r_count) {
  if (!EnsureFrames()) return false;
  *r_frames = frames_;
  *r_count = frame_count_;
  // The caller owns the array from here on. frames_loaded_ stays true, so a later call succeeds
  // with null and a count of 0 instead of decoding again.
  frames_ = nullptr;
  frame_count_ = 0;
  return true;
}

bool ZnImageSingleFrameCreate(uint32_t width, uint32_t height, ZnImageFrame** r_frames) {
  ZnImageFrame* frames = nullptr;
  if (!ZnMemoryNewArray(1, frames)) return false;
  if (!ZnImageBitmapCreate(width, height, &frames[0].bitmap)) {
    ZnImageBitmapArrayFree(frames, 1);
    return false;
  }
  *r_frames = frames;
  return true;
}

// Takes over the array in both cases: it is either freed here or passed on, and the caller must
// not touch its own pointer afterwards.
bool ZnImageSingleFrameHandOut(ZnImageFrame* frames, bool read, ZnImageFrame** r_frames, uint32_t* r_count) {
  if (!read) {
    ZnImageBitmapArrayFree(frames, 1);
    return false;
  }
  *r_frames = frames;
  *r_count = 1;
  return true;
}

bool ZnImageLoaderCreate(ZnSystemFileHandle* stream, uint32_t format, ZnImageLoader** r_loader) {
  ZnImageLoader* loader = nullptr;
  switch (format) {
    case kZnImageFormatGIF:
      loader = ZnGIFImageLoaderCreate(stream);
      break;
    case kZnImageFormatPNG:
      loader = ZnPNGImageLoaderCreate(stream);
      break;
    case kZnImageFormatJPEG:
      loader = ZnJPEGImageLoaderCreate(stream);
      break;
    case kZnImageFormatBMP:
      loader = ZnBMPImageLoaderCreate(stream);
      break;
    case kZnImageFormatXBM:
      loader = ZnXBMImageLoaderCreate(stream);
      break;
    case kZnImageFormatXPM:
      loader = ZnXPMImageLoaderCreate(stream);
      break;
    case kZnImageFormatNetPBM:
      loader = ZnNetPBMImageLoaderCreate(stream);
      break;
    // A picture of unknown format is tried as XWD.
    case kZnImageFormatUnknown:
    case kZnImageFormatXWD:
      loader = ZnXWDImageLoaderCreate(stream);
      break;
    default:
      // An unlisted code fails without raising an error, unlike the lack of memory below.
      return false;
  }
  if (loader == nullptr) return ZnErrorThrowOutOfMemory();
  *r_loader = loader;
  return true;
}

bool ZnImageLoaderCreateForStream(ZnSystemFileHandle* stream, ZnImageLoader** r_loader) {
  uint32_t format = kZnImageFormatUnknown;
  // The sniff must come first, as it fills in the format that the creation reads; when it fails,
  // no loader is made.
  return ZnImageLoaderSniff(stream, &format) && ZnImageLoaderCreate(stream, format, r_loader);
}
