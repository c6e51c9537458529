// The picture probe from a position inside the bytes (the first byte picks
// it): it answers only from bytes that are there, and leaves the stream where
// it started, or just after a PICT's 512-byte file header. A stream that
// cannot move is never measured.
#include <algorithm>
#include <cstring>

#include "fuzz_image_support.h"

namespace {

struct Unmovable {
  const uint8_t* data;
  size_t size;
  size_t at;
};

int32_t Read(void* context, void* buffer, uint32_t size, uint32_t* r_count) {
  Unmovable* stream = static_cast<Unmovable*>(context);
  size_t count = std::min<size_t>(size, stream->size - stream->at);
  if (count > 0) std::memcpy(buffer, stream->data + stream->at, count);
  stream->at += count;
  *r_count = uint32_t(count);
  return stream->at == stream->size ? kZnSHandleStatusEnd : kZnSHandleStatusOk;
}
int64_t Tell(void* context) { return int64_t(static_cast<Unmovable*>(context)->at); }
int32_t Refuse(void*, int64_t) { return kZnSHandleStatusError; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartImages();
  if (size == 0 || size > (1u << 22)) return 0;
  const size_t start = data[0] % std::min<size_t>(size, 64);
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForData(data, uint32_t(size), &stream)) return 0;
  FuzzCheck(ZnSHandleSeekAbsolute(stream, int64_t(start)) == kZnSHandleStatusOk, "the start lies inside the bytes");
  uint32_t width = 0, height = 0;
  const bool picture = ZnImageLoaderIsMetafile(stream, &width, &height);
  const int64_t at = ZnSHandleTell(stream);
  const size_t remaining = size - start;
  if (!picture) {
    FuzzCheck(at == int64_t(start), "a failed probe leaves the stream where it was");
  } else if (at != int64_t(start)) {
    static const uint8_t kZeros[8] = {};
    FuzzCheck(at == int64_t(start) + 512, "a probe moves only past a PICT's file header");
    FuzzCheck(remaining >= 512 + 44, "a PICT after a header lies inside the bytes");
    FuzzCheck(std::memcmp(data + start, kZeros, 8) == 0, "a PICT's file header starts with 8 zero bytes");
  } else {
    FuzzCheck(remaining >= 44, "a picture needs the 44 bytes of the test");
    static const uint8_t kPlaceableKey[4] = {0xD7, 0xCD, 0xC6, 0x9A};
    const bool placeable = std::memcmp(data + start, kPlaceableKey, 4) == 0;
    const bool enhanced = !placeable && std::memcmp(data + start + 40, " EMF", 4) == 0;
    FuzzCheck(!enhanced || remaining >= 80, "an enhanced metafile needs its device size");
  }
  ZnSHandleClose(stream);

  // From a stream that cannot move back the probe cannot answer.
  Unmovable unmovable = {data + start, remaining, 0};
  const ZnSHandleCallbacks callbacks = {&Read, &Tell, &Refuse, &Refuse, nullptr};
  if (ZnSHandleCreateForCallbacks(&callbacks, &unmovable, &stream)) {
    FuzzCheck(!ZnImageLoaderIsMetafile(stream, &width, &height), "an unmovable stream is never measured");
    ZnSHandleClose(stream);
  }
  FuzzDropPendingError();
  return 0;
}
