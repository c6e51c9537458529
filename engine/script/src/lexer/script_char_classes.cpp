// Character classes of the lexer. Latin-1 takes its class from a direct
// table; above U+00FF the characters of the Mac OS Roman set that Latin-1
// lacks are found in a short sorted table; everything else is class 0.
#include <array>

#include "script/script_cursor.h"

namespace {

// Fills the table in layers at compile time, each assignment replacing what an earlier one wrote.
// The broad letter ranges therefore have to come first: tab, carriage return and line feed start
// as letters from the 0x01 to 0x1F range and get their real class further down. Every one of the
// 256 slots is assigned explicitly.
constexpr std::array<uint8_t, 256> MakeLatin1Classes() {
  std::array<uint8_t, 256> t{};
  // Letters first; the other classes overwrite their members below.
  for (int c = 0x01; c <= 0x1F; ++c) t[c] = kZnCharLetter;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kZnCharLetter;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kZnCharLetter;
  for (int c = 0xA1; c <= 0xFF; ++c) t[c] = kZnCharLetter;
  for (int c : {int{'$'}, int{'\''}, int{'@'}, int{'_'}, int{'`'}, 0x7F}) t[c] = kZnCharLetter;
  // These are the C1 control codes of Latin-1, which have no letters among them.
  for (int c = 0x80; c <= 0x9F; ++c) t[c] = kZnCharOther;
  // Latin-1 characters that Mac OS Roman lacks. They lie inside the 0xA1 to 0xFF letter range, so
  // this loop must follow it; 0xD7, the multiplication sign, is first a letter and then becomes
  // other.
  for (int c : {0xA4, 0xA6, 0xAD, 0xB2, 0xB3, 0xB9, 0xBC, 0xBD, 0xBE, 0xD0, 0xD7, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE})
    t[c] = kZnCharOther;
  t[0x00] = kZnCharEndOfText;
  // Both characters are line ends on their own, so a CR LF pair classifies as two line ends.
  t['\r'] = t['\n'] = kZnCharLineEnd;
  t['\t'] = t[' '] = t[0xA0] = kZnCharBlank;
  t['#'] = kZnCharComment;
  for (int c : {'!', '%', '&', '*', '+', '/', ':', '<', '=', '>', '^', '|', '~'}) t[c] = kZnCharOperator;
  t['-'] = kZnCharMinus;
  for (int c = '0'; c <= '9'; ++c) t[c] = kZnCharDigit;
  // The point shares the digit class, so ".5" and "3.14" consist of digit-class characters
  // throughout.
  t['.'] = kZnCharDigit;
  t['('] = kZnCharOpenParenthesis;
  t[')'] = kZnCharCloseParenthesis;
  t['['] = kZnCharOpenBracket;
  t[']'] = kZnCharCloseBracket;
  t[','] = kZnCharComma;
  t[';'] = kZnCharSeparator;
  // 0xA8 and 0xAC were set as letters by the range above; moving this line before that loop would
  // lose their continuation class.
  t['\\'] = t[0xA8] = t[0xAC] = kZnCharContinuation;
  t['"'] = kZnCharQuote;
  t['{'] = kZnCharOpenBrace;
  t['}'] = kZnCharCloseBrace;
  t['?'] = kZnCharQuestionMark;
  return t;
}

constexpr std::array<uint8_t, 256> kZnLatin1Classes = MakeLatin1Classes();

// The 16-bit field limits entries to U+FFFF; higher code points can never match and end up as
// other.
struct ZnCharClassPair {
  uint16_t codepoint;
  uint8_t char_class;
};

// Entries must stay in strictly ascending order for the binary search, and the size 48 is repeated
// there as the upper bound, so both change together. Curly quotes such as U+201C are letters here,
// unlike the straight quote. Only the signs for not equal, less or equal and greater or equal are
// operators.
constexpr ZnCharClassPair kZnWideClasses[48] = {
    {0x0131, kZnCharLetter},   {0x0152, kZnCharLetter},   {0x0153, kZnCharLetter},   {0x0178, kZnCharLetter},
    {0x0192, kZnCharLetter},   {0x02C6, kZnCharLetter},   {0x02C7, kZnCharLetter},   {0x02D8, kZnCharLetter},
    {0x02D9, kZnCharLetter},   {0x02DA, kZnCharLetter},   {0x02DB, kZnCharLetter},   {0x02DC, kZnCharLetter},
    {0x02DD, kZnCharLetter},   {0x03A9, kZnCharLetter},   {0x03C0, kZnCharLetter},   {0x2013, kZnCharLetter},
    {0x2014, kZnCharLetter},   {0x2018, kZnCharLetter},   {0x2019, kZnCharLetter},   {0x201A, kZnCharLetter},
    {0x201C, kZnCharLetter},   {0x201D, kZnCharLetter},   {0x201E, kZnCharLetter},   {0x2020, kZnCharLetter},
    {0x2021, kZnCharLetter},   {0x2022, kZnCharLetter},   {0x2026, kZnCharLetter},   {0x2030, kZnCharLetter},
    {0x2039, kZnCharLetter},   {0x203A, kZnCharLetter},   {0x2044, kZnCharLetter},   {0x20AC, kZnCharLetter},
    {0x2122, kZnCharLetter},   {0x2202, kZnCharLetter},   {0x2206, kZnCharLetter},   {0x220F, kZnCharLetter},
    {0x2211, kZnCharLetter},   {0x221A, kZnCharLetter},   {0x221E, kZnCharLetter},   {0x222B, kZnCharLetter},
    {0x2248, kZnCharLetter},   {0x2260, kZnCharOperator}, {0x2264, kZnCharOperator}, {0x2265, kZnCharOperator},
    {0x25CA, kZnCharLetter},   {0xF8FF, kZnCharLetter},   {0xFB01, kZnCharLetter},   {0xFB02, kZnCharLetter},
};

}  // namespace

// Values up to 0xFF index the direct table; the rest go through a binary search. For U+2260 the
// probes are indexes 24, 36, 42, 39 and 41, and the last one matches and returns the operator
// class.
uint32_t ZnScriptCursor::ClassifyChar(ZnCodepoint codepoint) {
  if (codepoint <= 0xFF) return kZnLatin1Classes[codepoint];
  // The search range is half open: hi is never probed, which is why it becomes mid while lo
  // becomes mid + 1. Each step shrinks the range, so the loop ends.
  uint32_t lo = 0, hi = 48;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (codepoint < kZnWideClasses[mid].codepoint) {
      hi = mid;
    } else if (codepoint > kZnWideClasses[mid].codepoint) {
      lo = mid + 1;
    } else {
      return kZnWideClasses[mid].char_class;
    }
  }
  // Reached when the range is empty, as for U+0100, which lies below the first entry.
  return kZnCharOther;
}
