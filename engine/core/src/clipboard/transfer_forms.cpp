// The forms in which file lists, HTML and bitmaps travel on the clipboard.
// The readers take data from other programs: every offset and length is
// checked against the bytes there are.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/raw_clipboard.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

// Built byte by byte, so the address need not be aligned and the host's byte order does not
// matter. The caller must have made sure that four bytes are there.
uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
         static_cast<uint32_t>(bytes[3]) << 24;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

ZnDataRef MakeData(const std::vector<uint8_t>& bytes) {
  ZnDataRef data = nullptr;
  if (!ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data)) return nullptr;
  return data;
}

// Five 32-bit fields: the offset of the names, the drop point's x and y, the non-client flag and
// the flag for wide characters.
constexpr uint32_t kDropFilesHeaderSize = 20;
// The two letters "BM", the file size, four reserved bytes and the offset of the pixels: 2 + 4 + 4
// + 4.
constexpr uint32_t kBmpFileHeaderSize = 14;

// A decimal number at the start of the text (sign allowed), clamped to the
// 64-bit range; 0 when there is none.
int64_t ParseHeaderNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Stops while value * 10 + 9 still fits; the digits after that point are ignored.
    if (value > (INT64_MAX - 9) / 10) break;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// Only the first argument is folded, so the literal passed as b must be in lower case.
bool CaselessEquals(const std::string& a, const char* b) {
  size_t n = strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

// The text "a\nb" gives the header, then 61 00, 00 00, 62 00 and four zero bytes: one zero unit
// ends the last name, the other ends the list.
ZnDataRef ZnClipboardEncodeFileList(ZnStringRef text) {
  if (text == nullptr) return nullptr;
  const uint32_t length = ZnStringGetLength(text);
  std::vector<uint8_t> out;
  out.reserve(kDropFilesHeaderSize + (length + 2) * 2);
  PutU32(out, kDropFilesHeaderSize);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 1);
  // The characters as UTF-16, each line feed a zero, then two zeros.
  ZnDataRef utf16 = nullptr;
  if (!ZnStringEncode(text, kZnStringEncodingUTF16LE, false, &utf16)) return nullptr;
  const uint8_t* units = ZnDataGetBytePtr(utf16);
  const uint32_t count = ZnDataGetLength(utf16) / 2;
  for (uint32_t i = 0; i < count; ++i) {
    // Both bytes are tested, since a character such as U+010A also has 10 as its low byte and must
    // stay whole.
    const bool feed = units[2 * i] == 10 && units[2 * i + 1] == 0;
    out.push_back(feed ? 0 : units[2 * i]);
    out.push_back(feed ? 0 : units[2 * i + 1]);
  }
  ZnValueRelease(utf16);
  for (int i = 0; i < 4; ++i) out.push_back(0);
  return MakeData(out);
}

ZnStringRef ZnClipboardDecodeFileList(const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr || length < kDropFilesHeaderSize) return nullptr;
  const uint32_t offset = ReadU32(bytes);
  const bool wide = ReadU32(bytes + 16) != 0;
  // Without this test the subtraction below would wrap around and the list would seem to reach far
  // past the data.
  if (offset > length) return nullptr;
  const uint32_t unit = wide ? 2 : 1;
  // Counted in whole units, so an odd last byte of a wide list is left out.
  const uint32_t available = (length - offset) / unit;
  const uint8_t* list = bytes + offset;
  auto at = [&](uint32_t i) -> uint32_t { return wide ? (list[2 * i] | list[2 * i + 1] << 8) : list[i]; };
  // The names run up to the first pair of zeros (or the end of the data); a
  // list that starts with a zero is empty.
  uint32_t count = available;
  for (uint32_t i = 0; i < available; ++i) {
    // The bound on i + 1 is tested before at(i + 1) reads, so a single zero at the very end also
    // closes the list. For the units a, 0, b, 0, 0 the count becomes 3.
    if (at(i) == 0 && (i == 0 || i + 1 >= available || at(i + 1) == 0)) {
      count = i;
      break;
    }
  }
  std::vector<std::pair<uint32_t, uint32_t>> names;
  uint32_t start = 0;
  // The loop runs on to count itself so that the last name is closed too. With a, 0, b and a count
  // of 3 it notes (0, 1) and (2, 1), which are joined as "a\nb".
  for (uint32_t i = 0; i <= count; ++i) {
    if (i < count && at(i) != 0) continue;
    if (i > start) names.emplace_back(start, i - start);
    start = i + 1;
  }
  std::vector<uint8_t> joined;
  for (size_t n = 0; n < names.size(); ++n) {
    if (n > 0) {
      joined.push_back(10);
      if (wide) joined.push_back(0);
    }
    joined.insert(joined.end(), list + names[n].first * unit, list + (names[n].first + names[n].second) * unit);
  }
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithBytes(joined.data(), static_cast<uint32_t>(joined.size()),
                               wide ? kZnStringEncodingUTF16LE : kZnStringEncodingNative, false, &text))
    return nullptr;
  return text;
}

ZnDataRef ZnClipboardEncodeHtmlFragment(const uint8_t* html, uint32_t length) {
  if (html == nullptr && length != 0) return nullptr;
  static const char kPrefix[] = "<html><body><!--StartFragment -->";
  static const char kSuffix[] = "<!--EndFragment --></body></html>";
  // Leaves room for the 171 added below, so the offsets stay within an int.
  if (length > 0x7fffffffu - 200) return nullptr;
  char header[128];
  // The ten-digit fields hold the header at 105 bytes whatever the length. The 33-byte prefix puts
  // the fragment at 138, and the 33-byte suffix ends at length + 171: five bytes of HTML give
  // EndFragment 143 and EndHTML 176.
  const int written = snprintf(header, sizeof header,
                               "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n",
                               105, static_cast<int>(length) + 171, 138, static_cast<int>(length) + 138);
  if (written != 105) return nullptr;
  // One buffer of the final size, filled piece by piece.
  std::vector<uint8_t> out(static_cast<size_t>(written) + 33 + length + 33);
  uint8_t* at = out.data();
  memcpy(at, header, static_cast<size_t>(written));
  at += written;
  memcpy(at, kPrefix, 33);
  at += 33;
  if (length > 0) memcpy(at, html, length);
  at += length;
  memcpy(at, kSuffix, 33);
  return MakeData(out);
}

// Returns the span from StartHTML to EndHTML, not the fragment alone, so what
// ZnClipboardEncodeHtmlFragment wrote comes back with its prefix and suffix around it.
ZnDataRef ZnClipboardDecodeHtml(const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr) return nullptr;
  bool have_start = false;
  bool have_end = false;
  int64_t start_html = 0;
  int64_t end_html = 0;
  uint32_t at = 0;
  while (at < length) {
    // The key, up to a colon; a line end or "<" first ends the header.
    uint32_t colon = at;
    while (colon < length && bytes[colon] != ':' && bytes[colon] != '\n' && bytes[colon] != '\r' && bytes[colon] != '<')
      ++colon;
    if (colon >= length || bytes[colon] != ':') break;
    std::string key(reinterpret_cast<const char*>(bytes + at), colon - at);
    uint32_t value_end = colon + 1;
    while (value_end < length && bytes[value_end] != '\r' && bytes[value_end] != '\n') ++value_end;
    // A value that runs to the end of the data without a line end is not taken.
    if (value_end >= length) break;
    std::string value(reinterpret_cast<const char*>(bytes + colon + 1), value_end - colon - 1);
    at = value_end + (bytes[value_end] == '\r' && value_end + 1 < length && bytes[value_end + 1] == '\n' ? 2 : 1);
    if (CaselessEquals(key, "starthtml")) {
      start_html = ParseHeaderNumber(value);
      have_start = true;
    } else if (CaselessEquals(key, "endhtml")) {
      end_html = ParseHeaderNumber(value);
      have_end = true;
    }
  }
  ZnDataRef result = nullptr;
  if (!have_start || !have_end) {
    // Data without both offsets gives an empty object; null is left for missing bytes or a failed
    // creation.
    if (!ZnDataCreateWithBytes(nullptr, 0, &result)) return nullptr;
    return result;
  }
  // As unsigned numbers: a negative offset is beyond any data.
  const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(end_html), length);
  // Start is held to end, so the difference cannot go below zero: StartHTML 50 with EndHTML 20 in
  // 100 bytes gives 20 and 20, an empty result.
  const uint64_t start = std::min<uint64_t>(static_cast<uint64_t>(start_html), end);
  if (!ZnDataCreateWithBytes(bytes + start, static_cast<uint32_t>(end - start), &result)) return nullptr;
  return result;
}

ZnDataRef ZnClipboardEncodeBmp(const uint8_t* bmp, uint32_t length) {
  if (bmp == nullptr || length < kBmpFileHeaderSize) return nullptr;
  ZnDataRef data = nullptr;
  // The file header is cut off without a look at its contents; only its 14 bytes must be there.
  if (!ZnDataCreateWithBytes(bmp + kBmpFileHeaderSize, length - kBmpFileHeaderSize, &data)) return nullptr;
  return data;
}

ZnDataRef ZnClipboardDecodeDib(const uint8_t* dib, uint32_t length) {
  // The upper limit lets the file size, length + 14, fit its 32-bit field.
  if (dib == nullptr || length < 4 || length > 0xffffffffu - kBmpFileHeaderSize) return nullptr;
  // The pixels follow the DIB's own header, its bit masks and its colour
  // table.
  const uint32_t header_size = ReadU32(dib);
  // Kept in 64 bits because the header size comes from the data and may be close to the 32-bit
  // limit.
  uint64_t pixels = kBmpFileHeaderSize + static_cast<uint64_t>(header_size);
  if (header_size >= 40 && length >= 40) {
    const uint32_t bits = dib[14] | dib[15] << 8;
    const uint32_t compression = ReadU32(dib + 16);
    const uint32_t used = ReadU32(dib + 32);
    // Separate masks, three or four of 4 bytes, follow only the 40-byte header; the larger headers
    // hold them inside.
    if (header_size == 40 && (compression == 3 || compression == 6)) pixels += compression == 3 ? 12 : 16;
    // The colour table has 4 bytes an entry, and a count of 0 means the full table: 8 bits with a
    // 40-byte header give 14 + 40 + 256 * 4 = 1078.
    if (bits <= 8) pixels += 4ull * (used != 0 ? std::min<uint32_t>(used, 256) : 1u << bits);
  }
  // A header that claims more than there is puts the pixels at the end of the data rather than
  // beyond it.
  if (pixels > kBmpFileHeaderSize + static_cast<uint64_t>(length)) pixels = kBmpFileHeaderSize + length;
  std::vector<uint8_t> out;
  out.reserve(kBmpFileHeaderSize + length);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, length + kBmpFileHeaderSize);
  PutU32(out, 0);
  PutU32(out, static_cast<uint32_t>(pixels));
  out.insert(out.end(), dib, dib + length);
  return MakeData(out);
}
