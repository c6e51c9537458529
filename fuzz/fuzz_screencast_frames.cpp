// The screencast's frames as the browser process sends them: the JSON
// parameters of a frame, whose "data" text is a base64 picture, decoded by
// the engine's image readers into one whole bitmap (or refused, leaving no
// pending error).
#include <cstdint>
#include <string>

#include "chromium/cef_screencast.h"
#include "devtools/json_value.h"
#include "foundation/error.h"
#include "fuzz_image_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartImages();
  if (size > (1u << 20)) return 0;
  ZnJsonValue params;
  if (!ZnJsonRead(std::string_view(reinterpret_cast<const char*>(data), size), &params)) return 0;
  const ZnJsonValue* frame = params.Find("data");
  if (frame == nullptr || frame->kind != ZnJsonValue::Kind::kString) return 0;
  ZnImageBitmap* bitmap = nullptr;
  if (ZnCefScreencast::Decode(frame->string, &bitmap)) {
    FuzzCheck(bitmap != nullptr && bitmap->stride == bitmap->width * 4, "a frame is a whole bitmap");
    uint32_t sum = 0;
    for (uint32_t y = 0; y < bitmap->height; ++y)
      for (uint32_t x = 0; x < bitmap->width; ++x) sum += ZnImageBitmapRow(bitmap, y)[x];
    (void)sum;
    ZnImageBitmapDestroy(bitmap);
  }
  FuzzCheck(!ZnErrorIsPending(), "a frame leaves no pending error");
  return 0;
}
