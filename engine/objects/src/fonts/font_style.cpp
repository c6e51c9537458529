// The text style word: font flags from a style and back, the weight and
// width names, the style keywords that address one attribute at a time,
// and the comma-separated text form of textStyle and textAlign.
#include "foundation/foundation.h"
#include "objects/font.h"
#include "script/exec_context_ops.h"

namespace {

// The position in this array is the value stored in the low four bits of the style word, so the
// order must not change: "bold" stands at 7 and is stored as 7. Position 0 also serves as the name
// for values outside the array.
const char* const kWeights[] = {"undefined", "ultralight", "extralight", "light",     "semilight",
                                "medium",    "demibold",   "bold",       "extrabold", "ultrabold"};
// Indexed in the same way by bits 4 to 7 of the style word: "condensed" stands at 3 and is stored
// as 0x30.
const char* const kWidths[] = {"undefined", "ultracondensed", "extracondensed", "condensed",     "semicondensed",
                               "normal",    "semiexpanded",   "expanded",       "extraexpanded", "ultraexpanded"};
// Both name arrays must keep exactly this many entries, since the parser and the name getters use
// it as their shared bound.
constexpr uint16_t kNameCount = 10;

struct StyleWord {
  const char* word;
  uint32_t index;
};
// Searched from the top without regard to case. "group" and "link" lead to the same index, so an
// index alone cannot tell which word was used.
const StyleWord kStyleWords[] = {
    {"bold", kZnFontStyleIndexBold},           {"condensed", kZnFontStyleIndexCondensed},
    {"expanded", kZnFontStyleIndexExpanded},   {"italic", kZnFontStyleIndexItalic},
    {"oblique", kZnFontStyleIndexOblique},     {"box", kZnFontStyleIndexBox},
    {"threedbox", kZnFontStyleIndexThreeDBox}, {"underline", kZnFontStyleIndexUnderline},
    {"strikeout", kZnFontStyleIndexStrikeout}, {"group", kZnFontStyleIndexLink},
    {"link", kZnFontStyleIndexLink},
};

// The bit of indexes 4 to 10.
uint16_t BitOf(uint32_t index) {
  switch (index) {
    case kZnFontStyleIndexItalic:
      return kZnFontStyleItalic;
    case kZnFontStyleIndexOblique:
      return kZnFontStyleOblique;
    case kZnFontStyleIndexBox:
      return kZnFontStyleBox;
    case kZnFontStyleIndexThreeDBox:
      return kZnFontStyleThreeDBox;
    case kZnFontStyleIndexUnderline:
      return kZnFontStyleUnderline;
    case kZnFontStyleIndexStrikeout:
      return kZnFontStyleStrikeout;
    case kZnFontStyleIndexLink:
      return kZnFontStyleLink;
    // Bold, condensed and expanded have no bit of their own, as they live in the weight and width
    // fields. They and unknown indexes give 0, which makes a test false and a set or clear do
    // nothing.
    default:
      return 0;
  }
}

bool Is(ZnStringRef text, const char* word) { return ZnStringIsEqualToCString(text, word, kZnStringOptionCaseless); }

// Replaces the low four bits and keeps the rest: style 0x0055 with weight 7 becomes 0x0057. The
// value is not masked, so it must be at most 15 or it would spill into the width.
uint16_t WithWeight(uint16_t style, uint16_t weight) { return static_cast<uint16_t>((style & ~0x0F) | weight); }
// The same for bits 4 to 7: style 0x0055 with width 3 becomes 0x0035.
uint16_t WithWidth(uint16_t style, uint16_t width) { return static_cast<uint16_t>((style & ~0xF0) | (width << 4)); }

// The matching position becomes the new field value, and the flag picks which field takes it. A
// name that is not in the array leaves the style as it was.
bool ParseNibble(uint16_t* x_style, ZnStringRef name, const char* const* names, bool width) {
  for (uint16_t i = 0; i < kNameCount; ++i) {
    if (!Is(name, names[i])) continue;
    *x_style = width ? WithWidth(*x_style, i) : WithWeight(*x_style, i);
    return true;
  }
  return false;
}

// One word of a textStyle text applied to the style; false for a word
// outside the vocabulary.
bool ApplyWord(ZnStringRef word, uint16_t* x_style) {
  // Work goes on in a copy, so an unknown word leaves the caller's style untouched.
  uint16_t style = *x_style;
  // Weights are tried before widths, and the first match ends the search. "undefined" is in both
  // arrays, so here it clears the weight and leaves the width alone.
  if (ZnFontStyleParseWeight(&style, word) || ZnFontStyleParseWidth(&style, word)) {
  } else if (Is(word, "oblique")) {
    style |= kZnFontStyleOblique;
  } else if (Is(word, "italic")) {
    style |= kZnFontStyleItalic;
  } else if (Is(word, "plain") || Is(word, "mixed")) {
    // Resets the whole word, not just one attribute, so order counts: "bold,plain" ends plain
    // while "plain,bold" ends bold.
    style = kZnFontStylePlain;
  } else if (Is(word, "box")) {
    // The two box kinds exclude each other in a parsed text; the later word wins, so
    // "box,threedbox" keeps just the second.
    style = static_cast<uint16_t>((style | kZnFontStyleBox) & ~kZnFontStyleThreeDBox);
  } else if (Is(word, "threedbox")) {
    style = static_cast<uint16_t>((style | kZnFontStyleThreeDBox) & ~kZnFontStyleBox);
  } else if (Is(word, "underline")) {
    style |= kZnFontStyleUnderline;
  } else if (Is(word, "strikeout")) {
    style |= kZnFontStyleStrikeout;
  } else if (Is(word, "group") || Is(word, "link")) {
    style |= kZnFontStyleLink;
  } else {
    return false;
  }
  *x_style = style;
  return true;
}

}  // namespace

uint32_t ZnFontComputeFlagsFromStyle(uint16_t style) {
  uint32_t flags = 0;
  const uint16_t weight = ZnFontStyleGetWeight(style);
  const uint16_t width = ZnFontStyleGetWidth(style);
  // Weights above normal all fold into the one bold flag, and widths fold into expanded or
  // condensed in the same way. The exact degree is lost in the flags.
  if (weight > kZnFontWeightNormal) flags |= kZnFontFlagBold;
  if ((style & kZnFontStyleItalic) != 0) flags |= kZnFontFlagItalic;
  if ((style & kZnFontStyleOblique) != 0) flags |= kZnFontFlagOblique;
  if (width > kZnFontWidthNormal) flags |= kZnFontFlagExpanded;
  if (width < kZnFontWidthNormal) flags |= kZnFontFlagCondensed;
  return flags;
}

// Goes back from flags to a style, with one fixed weight or width per flag. An extrabold style
// turned into flags and back therefore returns as bold.
uint16_t ZnFontStyleFromFlags(uint32_t flags) {
  uint16_t style = kZnFontStylePlain;
  if ((flags & kZnFontFlagItalic) != 0) style |= kZnFontStyleItalic;
  if ((flags & kZnFontFlagOblique) != 0) style |= kZnFontStyleOblique;
  if ((flags & kZnFontFlagBold) != 0) style = WithWeight(style, kZnFontWeightBold);
  if ((flags & kZnFontFlagExpanded) != 0) style = WithWidth(style, kZnFontWidthExpanded);
  // Runs after the expanded test and overwrites the same field, so condensed wins when both flags
  // are set.
  if ((flags & kZnFontFlagCondensed) != 0) style = WithWidth(style, kZnFontWidthCondensed);
  return style;
}

uint16_t ZnFontStyleGetWeight(uint16_t style) { return style & 0x0F; }

const char* ZnFontStyleGetWeightName(uint16_t style) {
  uint16_t weight = ZnFontStyleGetWeight(style);
  // The field can hold 0 to 15 but there are ten names; 10 to 15 fall back to "undefined" instead
  // of reading past the array.
  return kWeights[weight < kNameCount ? weight : 0];
}

bool ZnFontStyleParseWeight(uint16_t* x_style, ZnStringRef name) { return ParseNibble(x_style, name, kWeights, false); }

uint16_t ZnFontStyleGetWidth(uint16_t style) { return (style >> 4) & 0x0F; }

const char* ZnFontStyleGetWidthName(uint16_t style) {
  uint16_t width = ZnFontStyleGetWidth(style);
  return kWidths[width < kNameCount ? width : 0];
}

bool ZnFontStyleParseWidth(uint16_t* x_style, ZnStringRef name) { return ParseNibble(x_style, name, kWidths, true); }

const char* ZnFontStyleGetSlantName(uint16_t style) {
  // Italic is tested first, so a style with both slant bits is named "italic".
  if ((style & kZnFontStyleItalic) != 0) return "italic";
  if ((style & kZnFontStyleOblique) != 0) return "oblique";
  return "";
}

// The silent form: a miss returns false, raises no error and leaves the result index unset.
bool ZnFontStyleLookupIndex(ZnStringRef word, uint32_t* r_index) {
  for (const StyleWord& entry : kStyleWords) {
    if (Is(word, entry.word)) {
      *r_index = entry.index;
      return true;
    }
  }
  return false;
}

// Same lookup, but a miss also throws a script error that carries the word.
bool ZnFontStyleParse(ZnExecContext& context, ZnStringRef word, uint32_t* r_index) {
  if (ZnFontStyleLookupIndex(word, r_index)) return true;
  ZnExecContextThrow(context, kZnExecErrorTextStyleWord, word);
  return false;
}

bool ZnFontStyleHasIndex(uint16_t style, uint32_t index) {
  switch (index) {
    case kZnFontStyleIndexBold:
      // Tests for exactly this weight, unlike the bold flag, which heavier or lighter steps above
      // normal also set. An extrabold style does not count as bold here; the two widths below are
      // matched just as strictly.
      return ZnFontStyleGetWeight(style) == kZnFontWeightBold;
    case kZnFontStyleIndexCondensed:
      return ZnFontStyleGetWidth(style) == kZnFontWidthCondensed;
    case kZnFontStyleIndexExpanded:
      return ZnFontStyleGetWidth(style) == kZnFontWidthExpanded;
    default:
      return (style & BitOf(index)) != 0;
  }
}

// Turning off bold, condensed or expanded puts the whole field back to normal, whatever it held:
// clearing bold on an extrabold style gives normal weight. Other attributes just set or clear
// their bit.
void ZnFontStyleSetIndex(uint16_t* x_style, uint32_t index, bool value) {
  switch (index) {
    case kZnFontStyleIndexBold:
      *x_style = WithWeight(*x_style, value ? kZnFontWeightBold : kZnFontWeightNormal);
      return;
    case kZnFontStyleIndexCondensed:
      *x_style = WithWidth(*x_style, value ? kZnFontWidthCondensed : kZnFontWidthNormal);
      return;
    case kZnFontStyleIndexExpanded:
      *x_style = WithWidth(*x_style, value ? kZnFontWidthExpanded : kZnFontWidthNormal);
      return;
    default:
      *x_style = value ? static_cast<uint16_t>(*x_style | BitOf(index)) : static_cast<uint16_t>(*x_style & ~BitOf(index));
      return;
  }
}

// Words are applied from left to right on top of the style passed in. When a word is unknown, the
// words before it have already changed that style, so a caller must not use it after false.
bool ZnFontStyleApplyWords(ZnStringRef text, uint16_t* x_style) {
  const uint32_t length = ZnStringGetLength(text);
  uint32_t start = 0;
  for (;;) {
    ZnTextSkipWhitespace(text, &start);
    uint32_t end = start;
    while (end < length && ZnStringGetCharAtIndex(text, end) != ',') ++end;
    ZnStringRef word = nullptr;
    // The word runs up to the comma or the end, and is released below before the result is tested
    // so that both ways out free it.
    if (!ZnStringCopySubstring(text, start, end - start, &word)) return false;
    bool known = ApplyWord(word, x_style);
    ZnValueRelease(word);
    if (!known) return false;
    // A word follows the last comma even when it is empty.
    if (end >= length) return true;
    // Steps over the comma. For "bold," this sets the start to 5, the length; the next round then
    // reads an empty word, which matches nothing, and the text is refused.
    start = end + 1;
  }
}

bool ZnTextStylePropertySet(ZnExecContext& context, uint32_t property, ZnStringRef value, uint16_t* r_style) {
  if (property != kZnPropertyTextStyle) return false;
  // Handled apart because the word loop would see one empty word here and refuse it.
  if (ZnStringIsEmpty(value)) {
    *r_style = 0;
    return true;
  }
  *r_style = kZnFontStylePlain;
  if (ZnFontStyleApplyWords(value, r_style)) return true;
  // False with an error thrown means a bad value, whereas false for another property leaves the
  // context untouched. The error carries the full text, not the single word that failed.
  ZnExecContextThrow(context, kZnExecErrorTextStyleWord, value);
  return false;
}

bool ZnFontStyleFormat(uint16_t style, ZnStringRef* r_text) {
  if (style == kZnFontStylePlain) return ZnStringCreateWithCString("plain", r_text);
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable(',', &list)) return false;
  bool ok = true;
  // After one failed append the remaining calls do nothing, so the result needs a single check at
  // the end.
  auto add = [&](const char* word) {
    if (ok) ok = ZnListAppend(list, ZnSTR(word));
  };
  if (ZnFontStyleGetWeight(style) != kZnFontWeightNormal) add(ZnFontStyleGetWeightName(style));
  // Adds one slant word at most, so a style with both slant bits is written as "italic" alone.
  if ((style & (kZnFontStyleItalic | kZnFontStyleOblique)) != 0) add(ZnFontStyleGetSlantName(style));
  if ((style & kZnFontStyleBox) != 0) add("box");
  if ((style & kZnFontStyleThreeDBox) != 0) add("threedbox");
  if ((style & kZnFontStyleUnderline) != 0) add("underline");
  if ((style & kZnFontStyleStrikeout) != 0) add("strikeout");
  if ((style & kZnFontStyleLink) != 0) add("link");
  if (ZnFontStyleGetWidth(style) != kZnFontWidthNormal) add(ZnFontStyleGetWidthName(style));
  if (!ok) {
    ZnValueRelease(list);
    return false;
  }
  // The list is given up here whether or not the text can be made, so it must not be released
  // again.
  return ZnListCopyAsStringAndRelease(list, r_text);
}

bool ZnTextStylePropertyGet(ZnExecContext& context, uint32_t property, uint32_t alignment, uint16_t style,
                            ZnStringRef* r_value) {
  bool made = false;
  if (property == kZnPropertyTextAlign) {
    static const char* const kAligns[] = {"left", "center", "right", "justify"};
    // The mask keeps bits 9 and 10, so the index stays within 0 to 3: 0x400 shifted down by 9 is
    // 2, "right".
    made = ZnStringCreateWithCString(kAligns[(alignment & 0x600) >> 9], r_value);
  } else {
    made = ZnFontStyleFormat(style, r_value);
  }
  if (!made) {
    // The pending error is replaced by an error status in the context. The function still returns
    // true, so a caller has to look at the status to notice the failure.
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
  return true;
}
