// The system's text (the output of the shell function and of processes):
// the input bytes are decoded as a whole, and read to the end through the
// read command's reader as a process's output would be, in blocks and one
// byte at a time. The whole decode must match an oracle built from the
// foundation's lenient UTF-8 conversions (a well-formed sequence is one
// that decodes to one code point, neither a surrogate nor above U+10FFFF,
// and encodes back to the same bytes; any other byte is its native
// character), and the readers must give the same text with its line
// endings made line feeds.
#include <cstdint>
#include <vector>

#include "engine/cstring_utilities.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "foundation/native_charset.h"
#include "fuzz_support.h"
#include "runtime/files_stream_reader.h"
#include "runtime/files_system_text.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;

bool WellFormed(const uint8_t* bytes, uint32_t count, ZnCodepoint* r_codepoint) {
  ZnChar units[4];
  const char* text = reinterpret_cast<const char*>(bytes);
  const uint32_t produced = ZnUnicodeUTF8ToUnits(text, count, units, 4);
  if (produced == 0 || produced > 2) return false;
  ZnCodepoint codepoint = units[0];
  if (produced == 2) {
    if (units[0] < 0xD800 || units[0] > 0xDBFF || units[1] < 0xDC00 || units[1] > 0xDFFF) return false;
    codepoint = ZnUnicodeSurrogatesToCodepoint(units[0], units[1]);
  } else if (codepoint >= 0xD800 && codepoint <= 0xDFFF) {
    return false;
  }
  if (codepoint > 0x10FFFF) return false;
  char again[8];
  const uint32_t encoded = ZnUnicodeUnitsToUTF8(units, produced, again, sizeof again);
  if (encoded != count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (static_cast<uint8_t>(again[i]) != bytes[i]) return false;
  }
  *r_codepoint = codepoint;
  return true;
}

std::vector<ZnChar> Oracle(const uint8_t* bytes, uint32_t count) {
  std::vector<ZnChar> units;
  for (uint32_t at = 0; at < count;) {
    ZnCodepoint codepoint = ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(bytes[at]));
    uint32_t length = 1;
    for (uint32_t size = 1; size <= 4 && size <= count - at; ++size) {
      ZnCodepoint decoded = 0;
      if (WellFormed(bytes + at, size, &decoded)) {
        codepoint = decoded;
        length = size;
        break;
      }
    }
    ZnChar pair[2];
    bool two = ZnUnicodeCodepointToSurrogates(codepoint, pair);
    units.push_back(pair[0]);
    if (two) units.push_back(pair[1]);
    at += length;
  }
  return units;
}

std::vector<ZnChar> UnitsOf(ZnStringRef string) {
  std::vector<ZnChar> units;
  for (uint32_t i = 0; i < ZnStringGetLength(string); ++i) units.push_back(ZnStringGetCharAtIndex(string, i));
  return units;
}

ZnValueRef ReadToTheEnd(const uint8_t* bytes, uint32_t count, bool device) {
  ZnSystemFileHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(bytes, count, &handle), "a memory handle");
  int32_t pending = -1;
  ZnFilesReadSource source;
  source.handle = handle;
  source.encoding = kZnFileEncodingNative;
  source.system_text = true;
  source.device = device;
  source.pending = &pending;
  ZnFilesReadResult result;
  FuzzCheck(ZnFilesReadUntil(source, kZnEmptyString, 1, 0, &result), "a read of memory succeeds");
  FuzzCheck(result.status == kZnFilesReadEnd, "a read to the end ends at the end");
  FuzzCheck(ZnSHandleTell(handle) == count, "a read to the end takes every byte");
  ZnSHandleClose(handle);
  return result.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  const auto count = static_cast<uint32_t>(size);
  ZnStringRef whole = nullptr;
  FuzzCheck(ZnSystemTextToString(data, count, &whole), "the whole text decodes");
  FuzzCheck(UnitsOf(whole) == Oracle(data, count), "the whole text decodes as the oracle does");

  ZnStringRef normalized = nullptr;
  FuzzCheck(ZnStringNormalizeLineEndings(whole, &normalized), "the line endings are normalised");
  for (bool device : {false, true}) {
    ZnValueRef read = ReadToTheEnd(data, count, device);
    FuzzCheck(ZnValueIsEqualTo(read, normalized), "the reader gives the whole text");
    ZnValueRelease(read);
  }
  ZnValueRelease(normalized);
  ZnValueRelease(whole);
  return 0;
}
