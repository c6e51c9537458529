// Measuring platform text through the library's width cache: the key is
// the text's bytes, then its byte length, the font's number, a word of the
// size with the font's kind (0x8000 printing, 0x4000 monospaced) and the
// four linear values of the transform. Texts over 65535 bytes are measured
// every time.
#include <cstring>

#include "foundation/foundation.h"
#include "graphics/keyed_store.h"
#include "graphics/platform_text.h"
#include "text_cache/measure_cache.h"

namespace {

ZnGPlatformTextMeasurer g_measurer = nullptr;

constexpr uint32_t kKeyTail = 26;
constexpr uint32_t kLongestCached = 65535;

}  // namespace

void ZnGSetPlatformTextMeasurer(ZnGPlatformTextMeasurer measurer) { g_measurer = measurer; }

float ZnGContextMeasurePlatformText(ZnGContextRef context, const char16_t* text, uint32_t byte_length,
                                    const ZnGPlatformFont& font, const ZnGAffineTransform& transform) {
  if (text == nullptr || byte_length < 2 || g_measurer == nullptr) return 0;
  ZnKeyedStoreRef cache = ZnGMeasureCacheGet();
  if (cache == nullptr || byte_length > kLongestCached) return g_measurer(context, text, byte_length, font, transform);
  const uint32_t length = byte_length + kKeyTail;
  void* block = nullptr;
  if (!ZnMemoryAllocate(length, &block)) return 0;
  auto* key = static_cast<uint8_t*>(block);
  std::memcpy(key, text, byte_length);
  uint8_t* tail = key + byte_length;
  const uint16_t word = static_cast<uint16_t>((font.size & 0x3FFF) | ((font.flags & 1) != 0 ? 0x8000 : 0) |
                                              (font.fixed_advance != 0 ? 0x4000 : 0));
  std::memcpy(tail, &byte_length, 4);
  std::memcpy(tail + 4, &font.id, 4);
  std::memcpy(tail + 8, &word, 2);
  std::memcpy(tail + 10, &transform.a, 4);
  std::memcpy(tail + 14, &transform.b, 4);
  std::memcpy(tail + 18, &transform.c, 4);
  std::memcpy(tail + 22, &transform.d, 4);
  if (const void* found = ZnKeyedStoreFind(cache, key, length)) {
    float width = 0;
    std::memcpy(&width, found, 4);
    ZnMemoryDeallocate(block);
    return width;
  }
  const float width = g_measurer(context, text, byte_length, font, transform);
  ZnKeyedStoreInsert(cache, key, length, &width, 4);
  return width;
}
