// List labels: the bullets of styles 1-3 and the label texts of the
// numbered styles (decimal, letters in bijective base 26, roman numerals).
#include <string>

#include "foundation/foundation.h"
#include "objects/paragraph_attrs.h"

namespace {

// Roman numerals stop here: larger numbers show as this many.
constexpr uint32_t kRomanCap = 4000;

// Letters are found from the right, each put in front of the ones before. Taking 1 off ahead of
// each division makes the digits run from 1 to 26 with no zero: 26 gives "z", while 28 gives 27,
// so 'b', then 1, so 'a', which makes "ab". Zero yields no letters at all.
std::string Letters(uint32_t number, bool upper) {
  std::string letters;
  while (number > 0) {
    number -= 1;
    letters.insert(letters.begin(), static_cast<char>((upper ? 'A' : 'a') + number % 26));
    number /= 26;
  }
  return letters;
}

std::string Roman(uint32_t number, bool upper) {
  static const struct {
    uint32_t value;
    const char* digits;
  } kPairs[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  if (number > kRomanCap) number = kRomanCap;
  std::string roman;
  for (const auto& pair : kPairs) {
    // The table must stay sorted from large to small, with pairs such as "cm" as entries of their
    // own: 1994 takes m, cm, xc and iv. The cap above limits the m's to four.
    while (number >= pair.value) {
      roman += pair.digits;
      number -= pair.value;
    }
  }
  if (upper)
    for (char& c : roman) c = static_cast<char>(c - 'a' + 'A');
  return roman;
}

}  // namespace

ZnChar ZnListBulletChar(uint32_t style) {
  switch (style) {
    case kZnListStyleCircle:
      return 0x25E6;
    case kZnListStyleSquare:
      return 0x25AA;
    default:
      return 0x2022;
  }
}

bool ZnListLabelText(uint32_t style, uint32_t number, ZnStringRef* r_text) {
  std::string label;
  switch (style) {
    case kZnListStyleDecimal:
      label = std::to_string(number);
      break;
    case kZnListStyleLowerLatin:
    case kZnListStyleUpperLatin:
      label = Letters(number, style == kZnListStyleUpperLatin);
      break;
    case kZnListStyleLowerRoman:
    case kZnListStyleUpperRoman:
      label = Roman(number, style == kZnListStyleUpperRoman);
      break;
    default:
      // Styles without a numbered label, the bullets among them, get the empty string and skip the
      // full stop added below.
      return ZnStringCopy(kZnEmptyString, r_text);
  }
  label += '.';
  return ZnStringCreateWithNativeChars(label.data(), static_cast<uint32_t>(label.size()), r_text);
}
