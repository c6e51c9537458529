// The EPS reader. Numbers are read in the C locale; a bounding box that
// does not read whole, or has no width or height, leaves the letter-size
// default.
#include "media/eps_parse.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr uint8_t kDosMark = 0xC5;
constexpr uint32_t kDosHeaderFields = 12;
// The largest page count the record can hold.
constexpr size_t kMaxPages = 65535;

uint32_t LittleU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

// The first match at or after from, or npos.
size_t Find(const std::vector<char>& text, std::string_view needle, size_t from, bool caseless) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t j = 0;
    for (; j < needle.size(); ++j) {
      const unsigned char a = static_cast<unsigned char>(text[i + j]);
      const unsigned char b = static_cast<unsigned char>(needle[j]);
      if (caseless ? std::tolower(a) != std::tolower(b) : a != b) break;
    }
    if (j == needle.size()) return i;
  }
  return std::string_view::npos;
}

// Four numbers from the position, as strtod reads them (the text ends in a
// zero byte); false unless all four read and make a box with area that the
// record's fields hold.
bool ReadBox(const char* start, ZnEpsDocument* x_document) {
  double numbers[4];
  const char* at = start;
  for (double& number : numbers) {
    char* end = nullptr;
    number = std::strtod(at, &end);
    if (end == at || !std::isfinite(number)) return false;
    at = end;
  }
  const double x = std::trunc(numbers[0]);
  const double y = std::trunc(numbers[1]);
  const double width = std::trunc(numbers[2] - numbers[0]);
  const double height = std::trunc(numbers[3] - numbers[1]);
  if (!(width > 0 && height > 0 && width <= UINT16_MAX && height <= UINT16_MAX)) return false;
  if (!(x >= INT16_MIN && x <= INT16_MAX && y >= INT16_MIN && y <= INT16_MAX)) return false;
  x_document->box_x = static_cast<int16_t>(x);
  x_document->box_y = static_cast<int16_t>(y);
  x_document->box_width = static_cast<uint16_t>(width);
  x_document->box_height = static_cast<uint16_t>(height);
  return true;
}

}  // namespace

bool ZnEpsParse(const uint8_t* bytes, uint32_t size, ZnEpsDocument* r_document) {
  *r_document = ZnEpsDocument();
  std::vector<char>& text = r_document->text;
  if (size > 0 && bytes[0] == kDosMark) {
    if (size < kDosHeaderFields) return false;
    const uint32_t offset = LittleU32(bytes + 4);
    const uint32_t length = LittleU32(bytes + 8);
    if (offset > size || length > size - offset) return false;
    text.assign(bytes + offset, bytes + offset + length);
  } else {
    text.assign(bytes, bytes + size);
  }

  const size_t begin = Find(text, "\n%%BeginPreview:", 0, true);
  if (begin != std::string_view::npos) {
    const size_t end = Find(text, "\n%%EndPreview", 0, true);
    if (end != std::string_view::npos && end >= begin)
      text.erase(text.begin() + static_cast<std::ptrdiff_t>(begin),
                 text.begin() + static_cast<std::ptrdiff_t>(end + 13));
  }

  // strtod needs the terminating zero; it is taken off again below.
  text.push_back('\0');
  constexpr std::string_view kBox = "\n%%BoundingBox:";
  size_t box = Find(text, kBox, 0, false);
  if (box != std::string_view::npos) {
    const size_t colon = box + kBox.size() - 1;
    if (colon + 9 <= text.size() && std::memcmp(text.data() + colon + 2, "(atend)", 7) == 0)
      box = Find(text, kBox, colon + 2 + 7 + 1, false);
    if (box != std::string_view::npos) ReadBox(text.data() + box + kBox.size(), r_document);
  }
  text.pop_back();

  for (size_t at = Find(text, "\n%%Page:", 0, false);
       at != std::string_view::npos && r_document->page_offsets.size() < kMaxPages;
       at = Find(text, "\n%%Page:", at + 1, false)) {
    r_document->page_offsets.push_back(static_cast<uint32_t>(at + 1));
  }
  return true;
}
