// The engine's lenient UTF-8 reader used for text import: measuring and
// decoding agree, a short buffer is never overrun and is filled but for at
// most the one unit a pair would need, and the zero-terminated forms run.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/text_encoding.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

// Decodes into a block of exactly `capacity` units; the decoder counts in
// bytes of UTF-16 (two per unit).
uint32_t DecodeInto(const uint8_t* bytes, uint32_t count, uint32_t capacity, std::u16string* r_units) {
  std::unique_ptr<ZnChar[]> block(new ZnChar[capacity == 0 ? 1 : capacity]);
  uint32_t produced = ZnUtilUtf8Decode(bytes, count, block.get(), capacity * 2);
  FuzzCheck(produced % 2 == 0 && produced / 2 <= capacity, "the decoder stays inside its capacity");
  r_units->assign(block.get(), block.get() + produced / 2);
  return produced / 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  const auto count = static_cast<uint32_t>(size);

  std::u16string units, part;
  const uint32_t needed = ZnUtilUtf8Decode(data, count, nullptr, 0) / 2;
  if (needed > 0) {
    FuzzCheck(DecodeInto(data, count, needed, &units) == needed, "measuring and decoding agree");
    const uint32_t room = needed / 2 + 1;
    DecodeInto(data, count, room, &part);
    FuzzCheck(units.compare(0, part.size(), part) == 0, "a short decode is a prefix");
    // It stops early only when a whole pair no longer fits.
    FuzzCheck(part.size() + 1 >= room || part.size() == units.size(), "a short buffer is filled");
  }

  // The zero-terminated forms: text up to the first zero byte.
  std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  ZnChar* wide = nullptr;
  if (ZnUtilUtf8ToWide(text.c_str(), &wide)) {
    uint32_t length = 0;
    while (wide[length] != 0) ++length;
    char* utf8 = nullptr;
    if (ZnUtilWideToUtf8(wide, length, &utf8)) ZnMemoryDeallocate(utf8);
    ZnMemoryDeallocate(wide);
  }
  FuzzCheckNoPendingError("the UTF-8 forms leave nothing pending");
  return 0;
}
