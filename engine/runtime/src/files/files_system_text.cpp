#include "runtime/files_system_text.h"

#include "files/files_buffer.h"
#include "foundation/foundation.h"
#include "foundation/native_charset.h"

namespace {

// The range the byte after the lead must lie in (the shortest form only,
// no surrogates, nothing above U+10FFFF); the bytes after it are all
// 0x80-0xBF.
struct LeadForm {
  uint32_t length;
  uint8_t second_low;
  uint8_t second_high;
};

bool FormOfLead(uint8_t lead, LeadForm* r_form) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    *r_form = {2, 0x80, 0xBF};
  } else if (lead == 0xE0) {
    *r_form = {3, 0xA0, 0xBF};
  } else if (lead == 0xED) {
    *r_form = {3, 0x80, 0x9F};
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    *r_form = {3, 0x80, 0xBF};
  } else if (lead == 0xF0) {
    *r_form = {4, 0x90, 0xBF};
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    *r_form = {4, 0x80, 0xBF};
  } else if (lead == 0xF4) {
    *r_form = {4, 0x80, 0x8F};
  } else {
    return false;
  }
  return true;
}

bool AppendCodepoint(ZnFilesBuffer<ZnChar>& units, ZnCodepoint codepoint) {
  ZnChar pair[2];
  bool two = ZnUnicodeCodepointToSurrogates(codepoint, pair);
  return units.Append(pair, two ? 2 : 1);
}

}  // namespace

ZnSystemTextStep ZnSystemTextDecodeStep(const uint8_t* bytes, uint32_t count, uint32_t* r_length,
                                        ZnCodepoint* r_codepoint) {
  const uint8_t lead = bytes[0];
  *r_length = 1;
  *r_codepoint = ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(lead));
  if (lead < 0x80) return ZnSystemTextStep::kCodepoint;
  LeadForm form;
  if (!FormOfLead(lead, &form)) return ZnSystemTextStep::kNative;
  ZnCodepoint value = lead & (0x7Fu >> form.length);
  for (uint32_t i = 1; i < form.length; ++i) {
    if (i >= count) return ZnSystemTextStep::kIncomplete;
    const uint8_t low = i == 1 ? form.second_low : 0x80;
    const uint8_t high = i == 1 ? form.second_high : 0xBF;
    if (bytes[i] < low || bytes[i] > high) return ZnSystemTextStep::kNative;
    value = value << 6 | (bytes[i] & 0x3Fu);
  }
  *r_length = form.length;
  *r_codepoint = value;
  return ZnSystemTextStep::kCodepoint;
}

bool ZnSystemTextToString(const uint8_t* bytes, uint32_t count, ZnStringRef* r_string) {
  uint32_t ascii = 0;
  while (ascii < count && bytes[ascii] < 0x80) ++ascii;
  if (ascii == count)
    return ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(bytes), count, r_string);
  ZnFilesBuffer<ZnChar> units;
  if (!units.Reserve(count)) return false;
  for (uint32_t at = 0; at < count;) {
    uint32_t length = 1;
    ZnCodepoint codepoint = 0;
    // An unfinished sequence at the end begins nothing: its lead is native.
    ZnSystemTextDecodeStep(bytes + at, count - at, &length, &codepoint);
    if (!AppendCodepoint(units, codepoint)) return false;
    at += length;
  }
  return ZnStringCreateWithChars(units.data(), units.size(), r_string);
}
