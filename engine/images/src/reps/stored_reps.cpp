// Representations over what the engine holds itself: picture data (drawn,
// never decoded), stored run-length records and raw pixels.
#include <cstring>
#include <new>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/value.h"
#include "images/rle.h"
#include "reps/listed_rep.h"

namespace {

// Picture data: a size from the picture test and no frames.
class ZnPictImageRep : public ZnCachedImageRep {
 public:
  // Holds its own reference to the data until the destructor, so the creator can release its own
  // straight away.
  explicit ZnPictImageRep(ZnDataRef data) : data_(static_cast<ZnDataRef>(ZnValueRetain(data))) {}
  ~ZnPictImageRep() override { ZnValueRelease(data_); }
  uint32_t GetType() override { return kZnImageRepPicture; }
  uint32_t GetCompression() override { return kZnImageCompressionPICT; }
  // The size comes from the metafile test itself, and data that fails the test makes the header
  // fail. The stream is closed in both cases.
  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, uint32_t* r_frame_count) override {
    ZnSystemFileHandle* stream = nullptr;
    if (!ZnSHandleCreateForData(ZnDataGetBytePtr(data_), ZnDataGetLength(data_), &stream)) return false;
    bool picture = ZnImageLoaderIsMetafile(stream, r_width, r_height);
    ZnSHandleClose(stream);
    *r_frame_count = 1;
    return picture;
  }
  // Always fails, so a picture has a size but no bitmap; its bytes are reached through
  // ZnImageRepGetPictData.
  bool LoadFrames(ZnImageFrame**, uint32_t*, bool*) override { return false; }
  ZnDataRef GetData() const { return data_; }

 private:
  ZnDataRef data_;
};

// A stored run-length record of its own.
class ZnCompressedImageRep : public ZnCachedImageRep {
 public:
  // Takes the record over without copying it, and the destructor frees it, so the caller must hand
  // in one that nobody else will free.
  explicit ZnCompressedImageRep(ZnImageCompressed* record) : record_(record) {}
  ~ZnCompressedImageRep() override { ZnImageCompressedFree(record_); }
  uint32_t GetType() override { return kZnImageRepCompressed; }
  uint32_t GetCompression() override { return 0; }
  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, uint32_t* r_frame_count) override {
    *r_width = record_->width;
    *r_height = record_->height;
    *r_frame_count = 1;
    return true;
  }
  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count, bool* r_premultiplied) override {
    ZnImageFrame* frames = nullptr;
    if (!ZnMemoryNewArray(1, frames)) return false;
    if (!ZnImageDecompressRLE(record_, &frames[0].bitmap)) {
      // Until it is handed out, the array belongs to this method, so a failed decode has to free
      // it here.
      ZnMemoryDeleteArray(frames);
      return false;
    }
    frames[0].x_scale = frames[0].y_scale = 1.0f;
    *r_frames = frames;
    *r_count = 1;
    *r_premultiplied = false;
    return true;
  }
  const ZnImageCompressed* GetRecord() const { return record_; }

 private:
  ZnImageCompressed* record_;
};

// Raw pixels in one of four byte orders.
class ZnPixelsImageRep : public ZnCachedImageRep {
 public:
  ZnPixelsImageRep(ZnDataRef data, uint32_t width, uint32_t height, uint32_t format, bool premultiplied)
      : data_(static_cast<ZnDataRef>(ZnValueRetain(data))),
        width_given_(width),
        height_given_(height),
        format_(format),
        premultiplied_(premultiplied) {}
  ~ZnPixelsImageRep() override { ZnValueRelease(data_); }
  uint32_t GetType() override { return kZnImageRepPixels; }
  uint32_t GetCompression() override { return 0; }
  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, uint32_t* r_frame_count) override {
    *r_width = width_given_;
    *r_height = height_given_;
    *r_frame_count = 1;
    return true;
  }
  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count, bool* r_premultiplied) override {
    ZnImageFrame* frames = nullptr;
    if (!ZnMemoryNewArray(1, frames)) return false;
    if (!ZnImageBitmapCreate(width_given_, height_given_, &frames[0].bitmap)) {
      ZnMemoryDeleteArray(frames);
      return false;
    }
    ZnImageBitmap* bitmap = frames[0].bitmap;
    const uint8_t* bytes = ZnDataGetBytePtr(data_);
    // Counts whole pixels, so one to three spare bytes at the end are ignored. For a 2 × 2 picture
    // with 10 bytes, words is 2: the top row is read from the data and the bottom row gets the
    // filler value.
    const uint64_t words = ZnDataGetLength(data_) / 4;
    // Runs on from row to row, so the data is taken as packed, without row padding. It has 64 bits
    // because width times height can exceed 32.
    uint64_t at = 0;
    for (uint32_t y = 0; y < height_given_; ++y) {
      uint32_t* row = ZnImageBitmapRow(bitmap, y);
      for (uint32_t x = 0; x < width_given_; ++x, ++at) {
        // Missing pixels read as alpha 1, not 0.
        row[x] = at < words ? Pixel(bytes + at * 4) : 0x01000000u;
      }
    }
    // Runs after the loop so that it sees the finished pixels.
    ZnImageBitmapCheckTransparency(bitmap);
    frames[0].x_scale = frames[0].y_scale = 1.0f;
    *r_frames = frames;
    *r_count = 1;
    *r_premultiplied = premultiplied_;
    return true;
  }

 private:
  // Passes alpha, red, green and blue to ZnImagePixelMake in that order. The bytes 10, 20, 30, 40
  // give alpha 40, red 10, green 20, blue 30 as RGBA, and alpha 40, red 30, green 20, blue 10 in
  // the default case, which also takes any value not named here.
  uint32_t Pixel(const uint8_t* b) const {
    switch (format_) {
      case kZnImagePixelsRGBA:
        return ZnImagePixelMake(b[3], b[0], b[1], b[2]);
      case kZnImagePixelsABGR:
        return ZnImagePixelMake(b[0], b[3], b[2], b[1]);
      case kZnImagePixelsARGB:
        return ZnImagePixelMake(b[0], b[1], b[2], b[3]);
      default:
        return ZnImagePixelMake(b[3], b[2], b[1], b[0]);
    }
  }

  ZnDataRef data_;
  uint32_t width_given_;
  uint32_t height_given_;
  uint32_t format_;
  bool premultiplied_;
};

// On failure r_rep is left alone and the constructor has not run, so whatever was passed in still
// belongs to the caller.
template <typename Rep, typename... Arguments>
bool Make(ZnImageRep** r_rep, Arguments... arguments) {
  auto* rep = new (std::nothrow) Rep(arguments...);
  if (rep == nullptr) return ZnErrorThrowOutOfMemory();
  *r_rep = rep;
  return true;
}

}  // namespace

bool ZnImageRepGetPictData(ZnImageRep* rep, ZnDataRef* r_data) {
  auto* pict = dynamic_cast<ZnPictImageRep*>(rep);
  if (pict == nullptr) return false;
  *r_data = pict->GetData();
  return true;
}

// The record stays the representation's own, so the pointer is good only while that lives. Null or
// another kind gives null.
const ZnImageCompressed* ZnImageRepGetCompressedRecord(ZnImageRep* rep) {
  auto* stored = dynamic_cast<ZnCompressedImageRep*>(rep);
  return stored == nullptr ? nullptr : stored->GetRecord();
}

bool ZnImageRepCreateWithPictBytes(const void* bytes, uint32_t length, ZnImageRep** r_rep) {
  ZnDataRef data = nullptr;
  if (!ZnDataCreateWithBytes(bytes, length, &data)) return false;
  bool made = Make<ZnPictImageRep>(r_rep, data);
  ZnValueRelease(data);
  return made;
}

bool ZnImageRepCreateWithCompressed(const ZnImageCompressed* record, ZnImageRep** r_rep) {
  ZnImageCompressed* copy = nullptr;
  if (!ZnImageCompressedCopy(record, &copy)) return false;
  if (!Make<ZnCompressedImageRep>(r_rep, copy)) {
    // No representation took the copy over, so it is freed here; after a success the
    // representation frees it.
    ZnImageCompressedFree(copy);
    return false;
  }
  return true;
}

bool ZnImageRepCreateWithPixels(ZnDataRef data, uint32_t width, uint32_t height, uint32_t pixel_format,
                                bool premultiplied, ZnImageRep** r_rep) {
  // The data value is retained, not copied, and its length is not compared with the size, since
  // LoadFrames fills in missing pixels.
  return Make<ZnPixelsImageRep>(r_rep, data, width, height, pixel_format, premultiplied);
}
