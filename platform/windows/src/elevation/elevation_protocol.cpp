// The arguments, names and blocks of the exchange with the elevated helper.
// The helper runs before the foundation starts, so this file needs nothing
// of it.
#include "elevation/elevation_protocol.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char kSlavePrefix[] = "-elevated-slave";
// sizeof counts the terminating zero, hence the 1 taken off: the prefix is 15 characters long.
constexpr size_t kSlavePrefixLength = sizeof kSlavePrefix - 1;

// Low byte first, whatever the machine's byte order. Bits above 16 are lost, so larger codes must
// be split into surrogates before they come here.
void AppendUnit(std::string* x_bytes, uint32_t unit) {
  x_bytes->push_back(static_cast<char>(unit & 0xFF));
  x_bytes->push_back(static_cast<char>((unit >> 8) & 0xFF));
}

// UTF-8 to UTF-16LE units; a byte that does not begin a well-formed
// sequence stands for U+FFFD.
void AppendUtf16(std::string* x_bytes, const std::string& utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t length = utf8.size();
  for (size_t i = 0; i < length;) {
    uint32_t c = p[i];
    // The lead byte tells how many continuation bytes follow; 4 marks a byte that cannot lead,
    // such as 0x80 or 0xFF. For E2 82 AC extra is 2 and code grows from 0x2 to 0x82 to 0x20AC.
    size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    uint32_t code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    bool valid = extra < 4;
    for (size_t k = 1; valid && k <= extra; ++k) {
      if (i + k >= length || (p[i + k] & 0xC0) != 0x80) {
        valid = false;
      } else {
        code = (code << 6) | (p[i + k] & 0x3F);
      }
    }
    if (valid && extra > 0) {
      // The least code for each length refuses overlong forms, such as C0 80 for zero. Surrogates
      // and codes above 0x10FFFF are refused as well.
      static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
      if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) valid = false;
    }
    if (!valid) {
      AppendUnit(x_bytes, 0xFFFD);
      // Only one byte is skipped, so the next one is tried as a new start: E2 41 gives U+FFFD and
      // then the letter A.
      ++i;
      continue;
    }
    i += extra + 1;
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 here, whose upper bits give 0xD83D and whose low ten bits give
      // 0xDE00.
      code -= 0x10000;
      AppendUnit(x_bytes, 0xD800 | (code >> 10));
      AppendUnit(x_bytes, 0xDC00 | (code & 0x3FF));
    } else {
      AppendUnit(x_bytes, code);
    }
  }
}

void AppendUtf8(std::string* x_text, uint32_t code) {
  if (code < 0x80) {
    x_text->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    x_text->push_back(static_cast<char>(0xC0 | (code >> 6)));
    x_text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    x_text->push_back(static_cast<char>(0xE0 | (code >> 12)));
    x_text->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    x_text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    x_text->push_back(static_cast<char>(0xF0 | (code >> 18)));
    x_text->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    x_text->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    x_text->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The UTF-16LE units [start, end) as UTF-8; a lone surrogate reads as U+FFFD.
std::string Utf8OfUnits(const std::vector<uint16_t>& units, size_t start, size_t end) {
  std::string text;
  for (size_t i = start; i < end; ++i) {
    uint32_t unit = units[i];
    // The test against end keeps the look ahead inside the range, so a high surrogate in last
    // place falls through to U+FFFD. The pair D83D DE00 joins to 0x1F600, and the extra step below
    // skips its second half.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < end && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      AppendUtf8(&text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(&text, 0xFFFD);
    } else {
      AppendUtf8(&text, unit);
    }
  }
  return text;
}

bool UnitsOf(const std::vector<uint8_t>& block, std::vector<uint16_t>* r_units) {
  // An odd byte count cannot be whole units. An empty block passes with no units, so the decoders
  // must deal with emptiness themselves.
  if (block.size() % 2 != 0) return false;
  r_units->resize(block.size() / 2);
  for (size_t i = 0; i < r_units->size(); ++i)
    (*r_units)[i] = static_cast<uint16_t>(block[2 * i] | (block[2 * i + 1] << 8));
  return true;
}

// The count is four bytes, low byte first, and leaves itself out; ZnElevatedStart therefore takes
// 4 off the block's size before comparing it with a limit.
std::string WithCount(const std::string& bytes) {
  std::string block;
  uint32_t count = static_cast<uint32_t>(bytes.size());
  for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<char>((count >> shift) & 0xFF));
  return block + bytes;
}

}  // namespace

std::string ZnElevationSlaveArgument(uint32_t process_id) {
  char text[32];
  // The id is padded to eight hex digits, the fixed width that ZnElevationParseSlaveArgument
  // demands: 4660 gives -elevated-slave00001234.
  std::snprintf(text, sizeof text, "%s%08x", kSlavePrefix, process_id);
  return text;
}

// Engine and helper both build the socket's name from the engine's process id, so the two must
// keep using this one function.
std::string ZnElevationSocketName(uint32_t process_id) {
  char text[32];
  std::snprintf(text, sizeof text, "kestrova-elevate-%08x", process_id);
  return text;
}

bool ZnElevationParseSlaveArgument(const char* argument, uint32_t* r_process_id) {
  // The exact length makes the fixed indexes below valid, and eight hex digits cannot overflow 32
  // bits. The result is written only on success.
  if (argument == nullptr || std::strlen(argument) != kSlavePrefixLength + 8) return false;
  if (std::strncmp(argument, kSlavePrefix, kSlavePrefixLength) != 0) return false;
  uint32_t value = 0;
  for (size_t i = kSlavePrefixLength; i < kSlavePrefixLength + 8; ++i) {
    char c = argument[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  *r_process_id = value;
  return true;
}

std::string ZnElevationEncodeCommandLine(const std::string& utf8) {
  std::string bytes;
  AppendUtf16(&bytes, utf8);
  // The decoder insists on this closing zero unit. The line "ls" becomes a count of 6 and the
  // bytes 6C 00 73 00 00 00.
  AppendUnit(&bytes, 0);
  return WithCount(bytes);
}

std::string ZnElevationEncodeEnvironment(const std::vector<std::string>& entries) {
  // No entries are sent as a bare count of 0. A lone closing zero would be refused by the decoder,
  // which wants at least two units in a block that is not empty.
  if (entries.empty()) return WithCount("");
  std::string bytes;
  for (const std::string& entry : entries) {
    AppendUtf16(&bytes, entry);
    AppendUnit(&bytes, 0);
  }
  // The second zero in a row marks the end of the list, so A=1 takes five units, or ten bytes.
  AppendUnit(&bytes, 0);
  return WithCount(bytes);
}

bool ZnElevationReadBlock(const std::function<bool(uint8_t*, size_t)>& read_exactly, size_t limit,
                          std::vector<uint8_t>* r_block) {
  uint8_t count_bytes[4];
  if (!read_exactly(count_bytes, sizeof count_bytes)) return false;
  uint32_t count = static_cast<uint32_t>(count_bytes[0]) | (static_cast<uint32_t>(count_bytes[1]) << 8) |
                   (static_cast<uint32_t>(count_bytes[2]) << 16) | (static_cast<uint32_t>(count_bytes[3]) << 24);
  // The count comes from the other side and is checked before the buffer is sized by it, which
  // bounds the allocation by limit.
  if (count > limit) return false;
  r_block->assign(count, 0);
  // A count of 0 succeeds without a second read. When that read fails, r_block keeps its new size,
  // so its contents count only after true.
  return count == 0 || read_exactly(r_block->data(), count);
}

bool ZnElevationDecodeCommandLine(const std::vector<uint8_t>& block, std::string* r_utf8) {
  std::vector<uint16_t> units;
  // A zero in last place guarantees that the search for the first zero below stops inside the
  // block.
  if (!UnitsOf(block, &units) || units.empty() || units.back() != 0) return false;
  // The line ends at its first zero unit; only zeros may follow it.
  size_t end = 0;
  while (units[end] != 0) ++end;
  for (size_t i = end; i < units.size(); ++i)
    if (units[i] != 0) return false;
  *r_utf8 = Utf8OfUnits(units, 0, end);
  return true;
}

bool ZnElevationDecodeEnvironment(const std::vector<uint8_t>& block, std::vector<std::string>* r_entries) {
  r_entries->clear();
  // The counterpart of the encoder's bare zero count: no bytes mean no entries.
  if (block.empty()) return true;
  std::vector<uint16_t> units;
  if (!UnitsOf(block, &units) || units.size() < 2 || units.back() != 0) return false;
  size_t start = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i] != 0) continue;
    if (i == start) {
      // The second zero in a row ends the block, which must end there.
      return i == units.size() - 1;
    }
    // For the units of A=1 followed by two zeros, the entry is taken at index 3 and start becomes
    // 4; the zero at index 4 then equals start and is the last unit, which gives true.
    r_entries->push_back(Utf8OfUnits(units, start, i));
    start = i + 1;
  }
  // Reached when the last entry is closed but the list is not. Entries read so far stay in
  // r_entries, so the caller must heed the result.
  return false;
}

bool ZnElevationKeepsVariable(const std::string& entry) {
  size_t equals = entry.find('=');
  // An entry without an equals sign, or with an empty name before it, is refused.
  if (equals == std::string::npos || equals == 0) return false;
  std::string name = entry.substr(0, equals);
  // Names must match exactly, apart from the LC_ prefix: LANGUAGE=de is refused and LC_TIME=C is
  // kept. The value is not looked at.
  return name == "LANG" || name == "TZ" || name == "TERM" || name.rfind("LC_", 0) == 0;
}

// The helper applies the filter again to what it received, though the engine filtered before
// sending. An entry with a zero inside is dropped, since the child would see it cut short as a C
// string.
std::vector<std::string> ZnElevationChildEnvironment(const std::vector<std::string>& entries) {
  std::vector<std::string> kept;
  for (const std::string& entry : entries)
    if (ZnElevationKeepsVariable(entry) && entry.find('\0') == std::string::npos) kept.push_back(entry);
  // The filter lets no PATH through, so this one stands alone and agrees with the folders that the
  // helper searches for the program.
  kept.push_back(std::string("PATH=") + kZnElevationChildPath);
  return kept;
}
