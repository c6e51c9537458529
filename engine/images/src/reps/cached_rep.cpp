// The frame cache of a representation: the header once, frames decoded on
// demand and kept as premultiplied graphics images (counted against the
// cache's limit) or as straight bitmaps while they are locked for editing.
#include "foundation/value.h"
#include "reps/listed_rep.h"

ZnCachedImageRep::~ZnCachedImageRep() {
  FreeFrames();
  ZnMemoryDeleteArray(durations_);
}

void ZnCachedImageRep::FreeFrames() {
  if (drawing_frames_ != nullptr) {
    // The usage has to be taken off first: GetFrameMemorySize reads the raster of the first image
    // and gives 0 once the frames are gone.
    ZnImageRepCacheSubtractUsage(GetFrameMemorySize());
    ZnGImageFrameArrayFree(drawing_frames_, frame_count_);
    drawing_frames_ = nullptr;
  }
  ZnImageBitmapArrayFree(bitmap_frames_, frame_count_);
  bitmap_frames_ = nullptr;
}

bool ZnCachedImageRep::EnsureHeader() {
  // A failed load leaves the flag false, so the next call tries again.
  if (!header_loaded_) header_loaded_ = LoadHeader(&width_, &height_, &frame_count_);
  return header_loaded_;
}

bool ZnCachedImageRep::EnsureFrames() {
  // Either form will do. Both can exist at once while a bitmap is locked beside the drawing
  // frames.
  if (drawing_frames_ != nullptr || bitmap_frames_ != nullptr) return true;
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  bool premultiplied = false;
  if (!LoadFrames(&frames, &count, &premultiplied)) return false;
  // The decoded count replaces the header's, which is why callers check their index again after
  // this method.
  frame_count_ = count;
  frames_premultiplied_ = premultiplied;
  // Straight frames stay bitmaps until an image is asked for, and add nothing to the cache's usage
  // until then.
  if (!premultiplied) {
    bitmap_frames_ = frames;
    return true;
  }
  if (!ConvertToImageFrames(frames, count, true)) {
    ZnImageBitmapArrayFree(frames, count);
    return false;
  }
  return true;
}

// Takes over the frames array only on success. On failure the array remains the caller's to free,
// though some of its bitmaps may have moved into images.
bool ZnCachedImageRep::ConvertToImageFrames(ZnImageFrame* frames, uint32_t count, bool premultiplied) {
  ZnGImageFrame* drawing = nullptr;
  uint32_t* durations = nullptr;
  if (!ZnMemoryNewArray(count, drawing)) return false;
  // Durations are gathered once and only for two or more frames. A null durations_ that is known
  // reads as 0 in GetFrameDuration.
  bool new_durations = !durations_known_ && count >= 2;
  if (new_durations && !ZnMemoryNewArray(count, durations)) {
    ZnMemoryDeleteArray(drawing);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    drawing[i].x_scale = frames[i].x_scale;
    drawing[i].y_scale = frames[i].y_scale;
    if (new_durations) durations[i] = frames[i].duration;
    if (!ZnImageFrameAdoptAsGImage(&frames[i], premultiplied, &drawing[i].image)) {
      // Only the first i entries hold an image at this point.
      ZnGImageFrameArrayFree(drawing, i);
      ZnMemoryDeleteArray(durations);
      return false;
    }
  }
  // The frames' bitmaps now belong to the images: the array is empty.
  ZnMemoryDeleteArray(frames);
  drawing_frames_ = drawing;
  if (!durations_known_) {
    durations_ = durations;
    durations_known_ = true;
  }
  // This must follow the assignment of drawing_frames_, without which the size would be 0.
  ZnImageRepCacheAddUsage(GetFrameMemorySize());
  // Trimming never empties the representation being filled.
  ++busy_;
  ZnImageRepCacheTrim();
  --busy_;
  return true;
}

uint64_t ZnCachedImageRep::GetFrameMemorySize() {
  if (drawing_frames_ == nullptr || frame_count_ == 0) return 0;
  ZnGRaster raster;
  if (!ZnGImageGetRaster(drawing_frames_[0].image, &raster)) return 0;
  // An estimate that takes each frame to be as large as the first: 10 frames with a stride of 400
  // and a height of 100 count 10 × (40000 + 32) = 400320 bytes. FreeFrames computes it again to
  // subtract it, so frame_count_ must not change in between.
  return uint64_t{frame_count_} * (uint64_t{raster.stride} * raster.height + 32);
}

void ZnCachedImageRep::FlushFrames() {
  // Bitmaps held without drawing frames are left alone: they are not counted, and may be locked
  // for editing.
  if (busy_ > 0 || drawing_frames_ == nullptr) return;
  // The header, durations and metadata stay: the frames decode again on
  // demand.
  FreeFrames();
}

uint32_t ZnCachedImageRep::GetFrameCount() { return EnsureHeader() ? frame_count_ : 0; }

bool ZnCachedImageRep::GetGeometry(uint32_t* r_width, uint32_t* r_height) {
  if (!EnsureHeader()) return false;
  *r_width = width_;
  *r_height = height_;
  return true;
}

bool ZnCachedImageRep::GetMetadata(ZnImageMetadata* r_metadata) {
  if (!EnsureHeader()) return false;
  *r_metadata = metadata_;
  return true;
}

bool ZnCachedImageRep::GetFrameDuration(uint32_t index, uint32_t* r_milliseconds) {
  if (!EnsureHeader()) return false;
  if (frame_count_ == 1) {
    // One frame: its duration is 0, known without decoding.
    durations_known_ = true;
    if (index >= 1) return false;
    *r_milliseconds = 0;
    return true;
  }
  if (!EnsureFrames()) return false;
  // Premultiplied frames gave their durations while being converted. Straight ones still carry
  // them in the bitmaps, so they are copied from there.
  if (!durations_known_ && bitmap_frames_ != nullptr) {
    if (frame_count_ >= 2 && !ZnMemoryNewArray(frame_count_, durations_)) return false;
    for (uint32_t i = 0; durations_ != nullptr && i < frame_count_; ++i) durations_[i] = bitmap_frames_[i].duration;
    durations_known_ = true;
  }
  if (index >= frame_count_) return false;
  *r_milliseconds = durations_ != nullptr ? durations_[index] : 0;
  return true;
}

bool ZnCachedImageRep::LockImageFrame(uint32_t index, double, ZnGImageFrame* r_frame) {
  if (!EnsureHeader() || index >= frame_count_ || !EnsureFrames()) return false;
  if (drawing_frames_ == nullptr) {
    ZnImageFrame* frames = bitmap_frames_;
    // The member is cleared first because the conversion deletes the array when it succeeds, and
    // the failure path below frees it.
    bitmap_frames_ = nullptr;
    if (!ConvertToImageFrames(frames, frame_count_, frames_premultiplied_)) {
      // Some bitmaps may have moved into images already: decode afresh
      // next time.
      ZnImageBitmapArrayFree(frames, frame_count_);
      return false;
    }
  }
  if (index >= frame_count_) return false;
  *r_frame = drawing_frames_[index];
  // The caller gets its own reference, so the image outlives a flush of the frames.
  // UnlockImageFrame gives that reference back.
  ZnGImageRetain(r_frame->image);
  MoveToHead();
  return true;
}

void ZnCachedImageRep::UnlockImageFrame(uint32_t, ZnGImageFrame* frame) { ZnGImageRelease(frame->image); }

bool ZnCachedImageRep::LockBitmapFrame(uint32_t index, double, ZnImageBitmap** r_bitmap) {
  if (!EnsureHeader() || index >= frame_count_ || !EnsureFrames()) return false;
  if (bitmap_frames_ == nullptr) {
    ZnImageFrame* frames = nullptr;
    if (frames_premultiplied_) {
      if (!ZnGImageFramesToImageFrames(drawing_frames_, durations_, frame_count_, &frames)) return false;
    } else {
      // Straight frames were premultiplied on their way into the images:
      // decode them afresh rather than lose precision.
      uint32_t count = 0;
      bool premultiplied = false;
      if (!LoadFrames(&frames, &count, &premultiplied)) return false;
      // The drawing frames and durations are sized by frame_count_, so a decode with another count
      // cannot stand beside them.
      if (count != frame_count_) {
        ZnImageBitmapArrayFree(frames, count);
        return false;
      }
    }
    bitmap_frames_ = frames;
  }
  if (index >= frame_count_) return false;
  // The bitmap belongs to this representation, which must live as long as the lock.
  // UnlockBitmapFrame releases this reference.
  ZnImageRepRetain(this);
  *r_bitmap = bitmap_frames_[index].bitmap;
  return true;
}

void ZnCachedImageRep::UnlockBitmapFrame(uint32_t index, ZnImageBitmap* bitmap) {
  // A bitmap that is not the one held at this index is ignored, and no reference is released for
  // it.
  if (bitmap_frames_ == nullptr || index >= frame_count_ || bitmap_frames_[index].bitmap != bitmap) return;
  ZnImageFrame* frames = bitmap_frames_;
  bitmap_frames_ = nullptr;
  // Without drawing frames the bitmaps become them, edits and all.
  if (drawing_frames_ != nullptr || !ConvertToImageFrames(frames, frame_count_, false)) {
    // Reached when drawing frames exist already, so that edits are dropped, or when the conversion
    // failed. In both cases the array is still owned here.
    ZnImageBitmapArrayFree(frames, frame_count_);
  }
  MoveToHead();
  // This comes last because it may drop the final reference and destroy the object.
  ZnImageRepRelease(this);
}
