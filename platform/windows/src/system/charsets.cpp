// Converting text between the engine's character sets: the native set
// ("ansi", Windows-1252) and Unicode (UTF-16 units). The other sets have no
// conversion here and give nothing.
#include "system/win32_system.h"

#include <cstring>

#include "engine/text_encoding.h"
#include "foundation/native_charset.h"

namespace {

constexpr uint32_t kNoLimit = UINT32_MAX;

// Measuring (no output, or no room at all) has no limit.
uint32_t OutputLimit(const void* output, uint32_t capacity) {
  return output == nullptr || capacity == 0 ? kNoLimit : capacity;
}

}  // namespace

uint32_t ZnWin32System::ConvertCharset(const void* source, uint32_t length, void* r_destination, uint32_t capacity,
                                       uint32_t from_charset, uint32_t to_charset) {
  if (source == nullptr) return 0;
  uint32_t limit = OutputLimit(r_destination, capacity);
  bool writing = limit != kNoLimit;
  if (from_charset == kZnCharsetAnsi && to_charset == kZnCharsetUnicode) {
    const ZnNativeChar* chars = static_cast<const ZnNativeChar*>(source);
    ZnChar* out = static_cast<ZnChar*>(r_destination);
    uint32_t count = length;
    if (count > limit / 2) count = limit / 2;
    if (writing) {
      for (uint32_t i = 0; i < count; ++i) out[i] = ZnUnicodeNativeToUnit(chars[i]);
    }
    return count * 2;
  }
  if (from_charset == kZnCharsetUnicode && to_charset == kZnCharsetAnsi) {
    const ZnChar* units = static_cast<const ZnChar*>(source);
    ZnNativeChar* out = static_cast<ZnNativeChar*>(r_destination);
    uint32_t count = length / 2;
    if (count > limit) count = limit;
    if (writing) {
      for (uint32_t i = 0; i < count; ++i) out[i] = ZnUnicodeUnitToNativeOrQuestion(units[i]);
    }
    return count;
  }
  if (from_charset == kZnCharsetUnicode && to_charset == kZnCharsetUnicode) {
    uint32_t count = length & ~1u;
    if (count > (limit & ~1u)) count = limit & ~1u;
    if (writing) std::memcpy(r_destination, source, count);
    return count;
  }
  return 0;
}
