// Reading one directive of a binary format string, and the encoded spaces
// of "U".
#include "filters/binary_text.h"
#include "foundation/foundation.h"
#include "runtime/filters_binary.h"
#include "runtime/text_encoding_names.h"

bool ZnBinaryFormatParseDirective(ZnStringRef format, uint32_t* x_position, ZnBinaryDirective* r_directive) {
  const uint32_t length = ZnStringGetLength(format);
  uint32_t at = *x_position;
  ZnBinaryDirective directive;
  directive.letter = ZnStringGetCharAtIndex(format, at++);
  directive.encoding = kZnStringEncodingNative;

  if (at < length && ZnStringGetCharAtIndex(format, at) == '{') {
    uint32_t name_start = at + 1;
    uint32_t close = name_start;
    while (close < length && ZnStringGetCharAtIndex(format, close) != '}') ++close;
    if (close == length) return false;
    ZnStringRef name = nullptr;
    if (!ZnStringCopySubstring(format, name_start, close - name_start, &name)) return false;
    bool known = ZnStringEncodingFromName(name, &directive.encoding);
    ZnValueRelease(name);
    if (!known) return false;
    at = close + 1;
  }

  if (at < length && ZnStringGetCharAtIndex(format, at) == '*') {
    directive.all = true;
    directive.count = 0;
    ++at;
  } else if (at < length && ZnStringGetCharAtIndex(format, at) >= '0' && ZnStringGetCharAtIndex(format, at) <= '9') {
    // Scanned with a check on every digit, so that a long run cannot wrap
    // around into a small count.
    uint64_t count = 0;
    for (; at < length; ++at) {
      ZnChar unit = ZnStringGetCharAtIndex(format, at);
      if (unit < '0' || unit > '9') break;
      count = count * 10 + (unit - '0');
      if (count > kZnBinaryFormatLargestCount) return false;
    }
    directive.count = static_cast<uint32_t>(count);
  }
  *x_position = at;
  *r_directive = directive;
  return true;
}

uint32_t ZnBinaryEncodedSpace(uint32_t encoding, uint8_t r_bytes[4]) {
  r_bytes[0] = r_bytes[1] = r_bytes[2] = r_bytes[3] = 0;
  switch (encoding) {
    case kZnStringEncodingUTF16LE:
    case kZnStringEncodingUTF16:
      r_bytes[0] = ' ';
      return 2;
    case kZnStringEncodingUTF16BE:
      r_bytes[1] = ' ';
      return 2;
    case kZnStringEncodingUTF32LE:
    case kZnStringEncodingUTF32:
      r_bytes[0] = ' ';
      return 4;
    case kZnStringEncodingUTF32BE:
      r_bytes[3] = ' ';
      return 4;
    default:
      // Every other encoding writes a space as the one byte of ASCII.
      r_bytes[0] = ' ';
      return 1;
  }
}

