// Representations that decode through a sniffed loader: files (with the
// URL fallback) and encoded bytes in memory.
#include <new>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/system_interface.h"
#include "engine/system_services.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "reps/listed_rep.h"
#include "runtime/files_ops.h"
#include "script/secure_mode.h"

// Decodes an image through a loader placed on a stream that the kind opens: a disk file, with the
// path fetched as a URL when that does not open, or encoded bytes held in memory. The base class
// opens the stream, creates the loader, takes either the header or the frames, and closes both
// again, so each load starts afresh. The kinds supply OpenStream, their type and, for files, a
// search key. The functions at the end create them, and construction puts each new one in the
// global list.
uint32_t ZnImageCompressionOfFormat(uint32_t format) {
  switch (format) {
    case kZnImageFormatGIF:
      return kZnImageCompressionGIF;
    case kZnImageFormatPNG:
      return kZnImageCompressionPNG;
    case kZnImageFormatJPEG:
      return kZnImageCompressionJPEG;
    case kZnImageFormatPicture:
      return kZnImageCompressionPICT;
    default:
      return 0;
  }
}

ZnLoaderImageRep::~ZnLoaderImageRep() { CloseLoader(); }

// The loader was created over the stream, so it is deleted before the stream is closed. Both
// pointers go back to null, so the destructor can call this again after a load has closed them.
void ZnLoaderImageRep::CloseLoader() {
  delete loader_;
  loader_ = nullptr;
  ZnSHandleClose(stream_);
  stream_ = nullptr;
}

uint32_t ZnLoaderImageRep::GetCompression() {
  // Known once OpenLoader has succeeded. Before that, each call opens a stream of its own, sniffs
  // it and stores nothing, and for a file it may start the fetch.
  if (format_known_) return compression_;
  ZnSystemFileHandle* stream = nullptr;
  if (!OpenStream(&stream)) return 0;
  uint32_t format = kZnImageFormatUnknown;
  uint32_t compression = ZnImageLoaderSniff(stream, &format) ? ZnImageCompressionOfFormat(format) : 0;
  ZnSHandleClose(stream);
  return compression;
}

bool ZnLoaderImageRep::OpenLoader() {
  if (!OpenStream(&stream_)) return false;
  if (!ZnImageLoaderCreateForStream(stream_, &loader_)) {
    ZnSHandleClose(stream_);
    stream_ = nullptr;
    return false;
  }
  compression_ = ZnImageCompressionOfFormat(loader_->GetFormatId());
  format_known_ = true;
  return true;
}

bool ZnLoaderImageRep::LoadHeader(uint32_t* r_width, uint32_t* r_height, uint32_t* r_frame_count) {
  if (!OpenLoader()) return false;
  ZnImageMetadata metadata;
  bool loaded = loader_->GetGeometry(r_width, r_height) && loader_->GetFrameCount(r_frame_count) &&
                loader_->GetMetadata(&metadata);
  // Stored only when size, frame count and metadata were all read; a failure part way leaves the
  // earlier metadata_ in place.
  if (loaded) metadata_ = metadata;
  CloseLoader();
  return loaded;
}

bool ZnLoaderImageRep::LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count, bool* r_premultiplied) {
  if (!OpenLoader()) return false;
  bool loaded = loader_->TakeFrames(r_frames, r_count);
  CloseLoader();
  if (!loaded) return false;
  // A lone frame gets scale 1 whatever the loader put there; with two or more, the loader's own
  // scales stay.
  if (*r_count == 1) (*r_frames)[0].x_scale = (*r_frames)[0].y_scale = 1.0f;
  *r_premultiplied = false;
  return true;
}

namespace {

// A file on disk, or the URL the path names when no file opens.
class ZnFileImageRep : public ZnLoaderImageRep {
 public:
  ZnFileImageRep(ZnStringRef path, ZnStringRef key)
      : path_(static_cast<ZnStringRef>(ZnValueRetain(path))), key_(static_cast<ZnStringRef>(ZnValueRetain(key))) {}
  ~ZnFileImageRep() override {
    ZnValueRelease(path_);
    ZnValueRelease(key_);
    ZnValueRelease(fetched_);
  }

  uint32_t GetType() override { return kZnImageRepFile; }
  ZnStringRef GetSearchKey() override { return key_; }

  bool OpenStream(ZnSystemFileHandle** r_stream) override {
    // The disk is tried again on each open, so a file that appears later wins over bytes fetched
    // earlier. Unless secure mode is off, this open is skipped and the stream can come only from
    // the fetch.
    if (ZnSecureModeIsOff() && ZnSFileOpen(path_, kZnSFileModeRead, r_stream)) return true;
    if (!fetch_tried_) {
      // Set before the fetch, so that neither a failure nor a nested open during it starts a
      // second one.
      fetch_tried_ = true;
      Fetch();
    }
    if (fetched_ == nullptr) return false;
    return ZnSHandleCreateForData(ZnDataGetBytePtr(fetched_), ZnDataGetLength(fetched_), r_stream);
  }

 private:
  // Once: the path as a URL, read by the engine in a context of the default
  // stack; a value that is not empty is kept as bytes.
  void Fetch() {
    ZnExecContext context(Zndefaultstack.Get(), nullptr, nullptr);
    ZnValueRef value = nullptr;
    ZnEngineFetchUrl(context, path_, &value);
    ZnDataRef data = nullptr;
    if (ZnValueGetTypeCode(value) == kZnValueTypeCodeData) {
      // Takes a reference of its own, because value is released below in either case.
      data = static_cast<ZnDataRef>(ZnValueRetain(value));
    } else if (ZnValueGetTypeCode(value) == kZnValueTypeCodeString && ZnStringGetLength(static_cast<ZnStringRef>(value)) > 0) {
      if (!ZnDataConvertStringToData(static_cast<ZnStringRef>(value), &data)) data = nullptr;
    }
    ZnValueRelease(value);
    if (data != nullptr && ZnDataGetLength(data) > 0) {
      fetched_ = data;
    } else {
      ZnValueRelease(data);
    }
    // An error left by the fetch is dropped here, so a failed fetch shows only as OpenStream
    // returning false.
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }

  ZnStringRef path_;
  ZnStringRef key_;
  ZnDataRef fetched_ = nullptr;
  bool fetch_tried_ = false;
};

// Encoded bytes of its own.
class ZnEncodedImageRep : public ZnLoaderImageRep {
 public:
  explicit ZnEncodedImageRep(ZnDataRef data) : data_(static_cast<ZnDataRef>(ZnValueRetain(data))) {}
  ~ZnEncodedImageRep() override { ZnValueRelease(data_); }
  uint32_t GetType() override { return kZnImageRepEncoded; }
  bool OpenStream(ZnSystemFileHandle** r_stream) override {
    return ZnSHandleCreateForData(ZnDataGetBytePtr(data_), ZnDataGetLength(data_), r_stream);
  }
  ZnDataRef GetData() const { return data_; }

 private:
  ZnDataRef data_;
};

}  // namespace

// Lends the bytes without adding a reference, so they last only as long as the representation
// unless the caller retains them. Null or another kind gives false and leaves r_data alone.
bool ZnImageRepGetEncodedData(ZnImageRep* rep, ZnDataRef* r_data) {
  auto* encoded = dynamic_cast<ZnEncodedImageRep*>(rep);
  if (encoded == nullptr) return false;
  *r_data = encoded->GetData();
  return true;
}

bool ZnImageRepCreateWithFile(ZnStringRef path, ZnStringRef key, ZnImageRep** r_rep) {
  auto* rep = new (std::nothrow) ZnFileImageRep(path, key);
  if (rep == nullptr) return ZnErrorThrowOutOfMemory();
  *r_rep = rep;
  return true;
}

bool ZnImageRepFindOrCreateWithFile(ZnStringRef path, ZnImageRep** r_rep) {
  // Find adds no reference, so a hit is retained here; a new representation is passed on as
  // created. The path doubles as the key, which lets the next call with the same path find it.
  if (ZnImageRepFind(path, r_rep)) {
    ZnImageRepRetain(*r_rep);
    return true;
  }
  return ZnImageRepCreateWithFile(path, path, r_rep);
}

bool ZnImageRepCreateWithData(ZnDataRef data, ZnImageRep** r_rep) {
  // The data value is immutable: holding it is holding a private copy.
  ZnDataRef copy = nullptr;
  if (!ZnDataCreateWithBytes(ZnDataGetBytePtr(data), ZnDataGetLength(data), &copy)) return false;
  auto* rep = new (std::nothrow) ZnEncodedImageRep(copy);
  // The constructor has retained the copy, so this drops only the creating reference. If the
  // allocation failed, nothing else holds the copy and this gives it up.
  ZnValueRelease(copy);
  if (rep == nullptr) return ZnErrorThrowOutOfMemory();
  *r_rep = rep;
  return true;
}

bool ZnImageRepCreateWithBytes(const void* bytes, uint32_t length, ZnImageRep** r_rep) {
  ZnDataRef data = nullptr;
  if (!ZnDataCreateWithBytes(bytes, length, &data)) return false;
  auto* rep = new (std::nothrow) ZnEncodedImageRep(data);
  ZnValueRelease(data);
  if (rep == nullptr) return ZnErrorThrowOutOfMemory();
  *r_rep = rep;
  return true;
}
