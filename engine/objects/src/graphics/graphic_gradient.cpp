// A graphic's gradients apart from the control: the default gradient of a
// rectangle, the text form of the colour ramp (read and written in the C
// locale whatever the environment says), the stored form inside the
// graphic's extension block, and the record the drawing context takes.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "objects/graphic.h"
#include "render/drawing_context.h"

namespace {

// Half of the last printed digit, taken at single precision as the stored
// offsets have always been rounded with.
constexpr double kRampEpsilon = static_cast<double>(0.000005f);
// The count of stops is stored in one byte, both in the encoded form and in the drawing record.
constexpr size_t kMaxStops = 255;

// A newline is not a blank here, because it ends a stop and must reach the parser.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// An integer at the position (blanks before it passed over), held to
// 0..255; the character after it (blanks passed over) is consumed and
// reported, 0 at the end of the text.
bool ReadComponent(const char* text, size_t length, size_t* x_pos, uint32_t* r_value, char* r_consumed) {
  // Works on a copy, so the caller's position moves only when a number was read.
  size_t pos = *x_pos;
  while (pos < length && IsBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < length && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const size_t digits = pos;
  uint64_t value = 0;
  while (pos < length && text[pos] >= '0' && text[pos] <= '9') {
    // The value stops growing once it reaches 1000, so a long run of digits cannot overflow, yet
    // the digits are still passed over. Larger values end as 255 and negative ones as 0.
    if (value < 1000) value = value * 10 + static_cast<uint64_t>(text[pos] - '0');
    ++pos;
  }
  if (pos == digits) return false;
  while (pos < length && IsBlank(text[pos])) ++pos;
  *r_consumed = pos < length ? text[pos++] : '\0';
  *x_pos = pos;
  *r_value = negative ? 0 : static_cast<uint32_t>(std::min<uint64_t>(value, 255));
  return true;
}

// The real number up to the next comma (which is consumed).
bool ReadOffset(const char* text, size_t length, size_t* x_pos, uint32_t* r_offset) {
  size_t pos = *x_pos;
  size_t comma = pos;
  while (comma < length && text[comma] != ',') ++comma;
  // An offset must be followed by its colour, so text without a further comma fails.
  if (comma >= length) return false;
  size_t begin = pos, end = comma;
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  // from_chars does not accept a leading plus, so it is taken off first.
  if (begin < end && text[begin] == '+') ++begin;
  double value = 0;
  const std::from_chars_result read = std::from_chars(text + begin, text + end, value);
  // The whole field must be a number: trailing characters are refused, and so are infinity and
  // NaN, which from_chars can read.
  if (begin == end || read.ec != std::errc() || read.ptr != text + end || !std::isfinite(value)) return false;
  // Values outside 0 to 1 are held to the nearer end. Adding the epsilon before cutting off makes
  // 0.5 into 32767 and leaves 1 at 65535.
  value = std::clamp(value, 0.0, 1.0);
  *r_offset = static_cast<uint32_t>(std::trunc((value + kRampEpsilon) * 65535));
  *x_pos = comma + 1;
  return true;
}

// The high byte comes first, matching PutU16. The readers check no length; ZnGradientDecode does
// that before calling them.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t ReadU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
void PutU16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v >> 8));
  out->push_back(static_cast<uint8_t>(v));
}
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

ZnGradient ZnGradientMakeDefault(const ZnRectangle& rect) {
  ZnGradient gradient;
  const int32_t w = rect.width, h = rect.height;
  auto at = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32767, 32767)); };
  // The origin is the centre, and the two axes end at seven eighths of the width and of the
  // height. A rectangle of 80 by 40 at (0,0) gives from (40,20), to (70,20) and via (40,35).
  gradient.from = {at(rect.x + w / 2), at(rect.y + h / 2)};
  gradient.to = {at(rect.x + 7 * w / 8), at(rect.y + h / 2)};
  gradient.via = {at(rect.x + w / 2), at(rect.y + 7 * h / 8)};
  gradient.ramp = {{0, 0xFF000000u, 0xFF000000u, 0}, {65535, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}};
  ZnGradientComputeSteps(&gradient.ramp);
  return gradient;
}

void ZnGradientComputeSteps(std::vector<ZnGradientRampStop>* x_ramp) {
  std::vector<ZnGradientRampStop>& ramp = *x_ramp;
  for (size_t i = 0; i < ramp.size(); ++i) {
    // The last stop has no successor, and stops at equal offsets have no distance to divide by, so
    // both keep a step of 0. A ramp from 0 to 65535 gives its first stop 65280.
    ramp[i].step = 0;
    if (i + 1 < ramp.size() && ramp[i + 1].offset != ramp[i].offset)
      ramp[i].step = 0xFF000000u / (ramp[i + 1].offset - ramp[i].offset);
  }
}

bool ZnGradientParseRamp(const char* text, size_t length, std::vector<ZnGradientRampStop>* r_ramp) {
  // The caller's ramp is replaced only after the whole text was read, so a failure leaves it as it
  // was. Empty text succeeds with an empty ramp.
  std::vector<ZnGradientRampStop> ramp;
  size_t pos = 0;
  // Text after the 255th stop is not read and is no error.
  while (pos < length && ramp.size() < kMaxStops) {
    uint32_t offset = 0;
    if (!ReadOffset(text, length, &pos, &offset)) return false;
    // Alpha starts as opaque, because the fourth number may be left out.
    uint32_t channel[4] = {0, 0, 0, 255};
    char consumed = '\0';
    for (int i = 0; i < 3; ++i)
      if (!ReadComponent(text, length, &pos, &channel[i], &consumed)) return false;
    // Alpha is read when the third colour number was followed by something other than a newline
    // and text remains.
    if (consumed != '\n' && pos < length && !ReadComponent(text, length, &pos, &channel[3], &consumed)) return false;
    while (pos < length && !(text[pos] >= '0' && text[pos] <= '9') && text[pos] != '+' && text[pos] != '-') ++pos;
    // Alpha takes the top byte, then red, green and blue: 255,128,0 without alpha becomes
    // 0xFFFF8000.
    const uint32_t color = (channel[3] << 24) | (channel[0] << 16) | (channel[1] << 8) | channel[2];
    ramp.push_back({offset, color, color, 0});
  }
  // Stops at equal offsets must keep the order of the text, since that order decides which colour
  // lies on which side of a hard edge; hence the stable sort.
  if (!std::is_sorted(ramp.begin(), ramp.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; }))
    std::stable_sort(ramp.begin(), ramp.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
  // Runs after sorting, because each step depends on the stop that follows.
  ZnGradientComputeSteps(&ramp);
  *r_ramp = std::move(ramp);
  return true;
}

std::string ZnGradientFormatRamp(const std::vector<ZnGradientRampStop>& ramp) {
  std::string text;
  for (size_t i = 0; i < ramp.size(); ++i) {
    const uint32_t c = ramp[i].color;
    const uint32_t alpha = c >> 24;
    if (i > 0) text += '\n';
    // to_chars writes the C locale's form whatever the environment says.
    char number[64];
    // The epsilon is a little under half of the fifth decimal, so 65535 prints as 1.00000 and not
    // 1.00001. The offset 32767 prints as 0.50000, which reads back as 32767.
    const std::to_chars_result written = std::to_chars(number, number + sizeof number,
                                                       ramp[i].offset / 65535.0 + kRampEpsilon,
                                                       std::chars_format::fixed, 5);
    text.append(number, written.ptr);
    for (uint32_t channel : {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) {
      text += ',';
      text += std::to_string(channel);
    }
    // Opaque stops are written with three numbers, and the parser fills in 255 again.
    if (alpha != 255) {
      text += ',';
      text += std::to_string(alpha);
    }
  }
  return text;
}

std::vector<uint8_t> ZnGradientEncode(const ZnGradient& gradient) {
  std::vector<uint8_t> out;
  const size_t count = std::min(gradient.ramp.size(), kMaxStops);
  // Three single bytes and three points of 4 bytes make the 15; each stop adds 2 bytes of offset
  // and 4 of colour. Two stops take 27 bytes.
  out.reserve(15 + 6 * count);
  // Wrap is bit 0, mirror bit 1, quality bits 2 and 3, kind the upper four. Wrap with quality 2
  // and kind 3 gives 0x39. ZnGradientDecode must take the byte apart in the same way.
  out.push_back(static_cast<uint8_t>((gradient.wrap ? 1 : 0) | (gradient.mirror ? 2 : 0) |
                                     ((gradient.quality & 3) << 2) | ((gradient.kind & 15) << 4)));
  out.push_back(gradient.repeat);
  out.push_back(static_cast<uint8_t>(count));
  for (const ZnPoint& p : {gradient.from, gradient.to, gradient.via}) {
    // Negative coordinates are stored as their 16-bit pattern, -1 as 0xFFFF, and the cast in
    // ZnGradientDecode restores the sign.
    PutU16(&out, static_cast<uint16_t>(p.x));
    PutU16(&out, static_cast<uint16_t>(p.y));
  }
  for (size_t i = 0; i < count; ++i) {
    // The step is not stored, since decoding computes it again from the offsets.
    PutU16(&out, static_cast<uint16_t>(std::min<uint32_t>(gradient.ramp[i].offset, 65535)));
    PutU32(&out, gradient.ramp[i].color);
  }
  return out;
}

bool ZnGradientDecode(const uint8_t* bytes, size_t length, ZnGradient* x_gradient, size_t* r_used) {
  // The fixed part must be there before the count in its third byte can be read.
  if (length < 15) return false;
  const uint32_t count = bytes[2];
  // Checked before the gradient is touched, so a short block leaves it unchanged. Bytes beyond the
  // ramp are allowed, and r_used tells the caller where they begin.
  if (15 + 6 * size_t{count} > length) return false;
  ZnGradient& g = *x_gradient;
  g.wrap = (bytes[0] & 1) != 0;
  g.mirror = (bytes[0] & 2) != 0;
  g.quality = static_cast<uint8_t>((bytes[0] >> 2) & 3);
  g.kind = static_cast<uint8_t>(bytes[0] >> 4);
  g.repeat = bytes[1];
  ZnPoint* points[] = {&g.from, &g.to, &g.via};
  for (int i = 0; i < 3; ++i) {
    points[i]->x = static_cast<int16_t>(ReadU16(bytes + 3 + 4 * i));
    points[i]->y = static_cast<int16_t>(ReadU16(bytes + 5 + 4 * i));
  }
  g.ramp.clear();
  g.ramp.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* stop = bytes + 15 + 6 * i;
    const uint32_t color = ReadU32(stop + 2);
    g.ramp.push_back({ReadU16(stop), color, color, 0});
  }
  ZnGradientComputeSteps(&g.ramp);
  g.ClearReference();
  *r_used = 15 + 6 * size_t{count};
  return true;
}

void ZnGradientFillRecord(const ZnGradient& gradient, std::vector<ZnGradientStop>* r_stops,
                          ZnGradientRecord* r_record) {
  r_stops->clear();
  for (const ZnGradientRampStop& stop : gradient.ramp) r_stops->push_back({stop.offset, stop.color});
  // Any other kind draws as linear.
  uint32_t kind = kZnGradientLinear;
  // The kind for none is tested separately afterwards and gives 0, so it does not fall back to
  // linear.
  if (gradient.kind >= kZnGradientLinear && gradient.kind <= kZnGradientSqrtXY) kind = gradient.kind;
  if (gradient.kind == kZnGradientNone) kind = 0;
  // The layout differs from the stored flag byte: here kind is lowest, quality starts at bit 4,
  // and mirror and wrap are the top two bits. The two bytes cannot be exchanged.
  r_record->bits = kind | ((gradient.quality & 3u) << 4) | (gradient.mirror ? 0x40u : 0) | (gradient.wrap ? 0x80u : 0);
  r_record->repeat = gradient.repeat;
  r_record->ramp_length = static_cast<uint8_t>(std::min<size_t>(gradient.ramp.size(), kMaxStops));
  r_record->origin = gradient.from;
  r_record->primary = gradient.to;
  r_record->secondary = gradient.via;
  // The record points into the caller's list of stops, so that list must outlive the record and
  // must not change while the record is in use.
  r_record->ramp = r_stops->data();
}
