// The RTF writer: two walks over a range of field text. The first gathers
// the font, colour and list tables that the header needs; the second writes
// the header and the body, paragraph by paragraph, writing only the
// character formatting that changes between runs. Links and metadata travel
// as fields whose instructions the reader knows.
#include <cstdio>
#include <string>
#include <vector>

#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "objects/field.h"

namespace {

// Nine levels is also the most that a list signature holds: 4 bits of level count and 3 bits of
// style for each level make 31 of its 32 bits.
constexpr uint32_t kMaxListLevels = 9;
constexpr uint32_t kBulletChars[] = {0, 8226, 9702, 9642};
constexpr const char* kBulletNames[] = {"", "disc", "circle", "square"};
// Number formats of the numbered styles 4-8.
constexpr int32_t kNumberFormats[] = {0, 4, 3, 2, 1};

// A null string gives an empty result, the same as a string without characters.
std::u16string UnitsOf(ZnStringRef string) {
  std::u16string units;
  if (string == nullptr) return units;
  const uint32_t length = ZnStringGetLength(string);
  units.resize(length);
  if (length > 0) ZnStringGetChars(string, 0, length, reinterpret_cast<ZnChar*>(units.data()));
  return units;
}

// Takes one number per call, which is why control words with two numbers are split over two calls.
// The buffer cuts a result longer than 63 characters; the longest format here, the one for a
// numbered list level, comes to 57.
void AppendFormat(std::string& out, const char* format, long long a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  out += buffer;
}

// A vertical tab in text is a line break; in a font name or a field's
// instruction, where a reader passes over "\line", it goes as its byte.
void EscapeNativeByte(std::string& out, uint8_t byte, bool line_breaks) {
  // Other control bytes, the three characters with a meaning in RTF and bytes above 0x7F go as two
  // hex digits: an opening brace becomes \'7B.
  if (byte == 0x0B && line_breaks) {
    out += "\\line ";
  } else if (byte >= 0x20 && byte <= 0x7F && byte != '\\' && byte != '{' && byte != '}') {
    out += static_cast<char>(byte);
  } else {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\'%02X", byte);
    out += buffer;
  }
}

bool IsCombiningMark(char16_t unit) { return unit >= 0x0300 && unit <= 0x036F; }

// UTF-16 units as RTF: a grapheme that has one native character goes as
// that character, every unit of any other as "\uN?".
void EscapeUnits(std::string& out, const char16_t* units, size_t count, bool line_breaks = true) {
  // Each step takes a surrogate pair or a single unit, plus the combining marks after it. Only the
  // units passed in are seen, so a mark that begins a run is not joined to a letter that ends the
  // run before.
  size_t i = 0;
  while (i < count) {
    size_t end = i + 1;
    if (units[i] >= 0xD800 && units[i] <= 0xDBFF && end < count && units[end] >= 0xDC00 && units[end] <= 0xDFFF)
      end += 1;
    while (end < count && IsCombiningMark(units[end])) end += 1;
    ZnNativeChar native = 0;
    bool converts = false;
    if (end == i + 1) converts = ZnUnicodeUnitToNative(units[i], &native);
    else if (end == i + 2 && units[i] < 0xD800)
      converts = units[i + 1] <= 0x0327 && ZnUnicodeCombinationToNative(units[i], units[i + 1], &native);
    if (converts) {
      EscapeNativeByte(out, static_cast<uint8_t>(native), line_breaks);
    } else {
      for (size_t k = i; k < end; ++k) {
        AppendFormat(out, "\\u%d?", static_cast<int16_t>(units[k]));
      }
    }
    i = end;
  }
}

void EscapeString(std::string& out, const std::u16string& text, bool line_breaks = true) {
  EscapeUnits(out, text.data(), text.size(), line_breaks);
}

// The state of the character formatting inside one open group.
struct CharState {
  // In the fields below, -1 means that nothing has been set yet, so the first run of the document
  // writes its font, size and colour in full. Font and colours are positions in the writer's
  // tables.
  uint32_t bits = 0;
  int32_t font = -1;
  int32_t size = -1;
  int32_t color = -1;
  int32_t back = -1;
  std::u16string link;
  std::u16string metadata;
  // What the group was opened for: 0 the document, 1 link, 2 metadata, 3
  // background.
  uint32_t group = 0;
};

// kBitLink writes no control word of its own; it chooses the name of the link field in WriteRun.
enum : uint32_t {
  kBitItalic = 0x01,
  kBitBold = 0x02,
  kBitStrike = 0x04,
  kBitUnderline = 0x08,
  kBitLowered = 0x10,
  kBitRaised = 0x20,
  kBitLink = 0x40,
};

// One unbroken list in the text. The signature can grow for as long as the list is open; the
// number stays 0 until EnterCurrentList gives it the one-based place of that signature in the list
// table.
struct ListInstance {
  uint32_t signature = 0;
  uint32_t number = 0;
};

struct Writer {
  ZnField* field = nullptr;
  // WriteEvent serves both passes and chooses its work by this flag.
  bool second_pass = false;
  std::string out;
  // Pass 1.
  std::vector<ZnNameRef> fonts;
  // Free of duplicates and in order of first use; the position of a colour is its index.
  std::vector<uint32_t> colors;
  // Distinct signatures. Position plus one serves as both \listid and \ls.
  std::vector<uint32_t> lists;
  std::vector<ListInstance> instances;
  // Index of the list that is still open in instances, or -1 when none is.
  int32_t current_instance = -1;
  // One entry per paragraph, read back in the second pass by the paragraph counter. It holds the
  // index of an instance rather than a list number, since the number is not known until the list
  // ends.
  std::vector<int32_t> paragraph_instances;
  // Pass 2.
  uint32_t paragraph = 0;
  // A stack that follows the open braces. The bottom entry is the document and stays; it has no
  // link, metadata or background, because a run with one of these pushes a group first.
  std::vector<CharState> states;
  ZnTextRunAttrs field_values = {};
  bool paragraph_has_text = false;
};

// A signature packs the shape of a list into one word: the level count in the low 4 bits, then
// style minus one in 3 bits per level. One level of style 4 is 1 | 3 << 4 = 0x31. A level whose
// style was not set reads as style 1.
uint32_t SignatureLevels(uint32_t signature) { return signature & 0xF; }
uint32_t SignatureStyle(uint32_t signature, uint32_t level) { return ((signature >> (4 + 3 * level)) & 0x7) + 1; }
uint32_t SignatureWithLevel(uint32_t signature, uint32_t level, uint32_t style) {
  const uint32_t shift = 4 + 3 * level;
  signature &= ~(0x7u << shift);
  return signature | (((style - 1) & 0x7) << shift);
}

// Ends the open list, if there is one, and gives it its number. Lists with equal signatures share
// one entry of the table.
void EnterCurrentList(Writer& w) {
  if (w.current_instance < 0) return;
  ListInstance& instance = w.instances[static_cast<size_t>(w.current_instance)];
  uint32_t number = 0;
  for (size_t i = 0; i < w.lists.size() && number == 0; ++i)
    if (w.lists[i] == instance.signature) number = static_cast<uint32_t>(i + 1);
  if (number == 0) {
    w.lists.push_back(instance.signature);
    number = static_cast<uint32_t>(w.lists.size());
  }
  instance.number = number;
  w.current_instance = -1;
}

// The caller must have entered the open list before this, because current_instance is overwritten
// and the earlier list would keep number 0.
void StartList(Writer& w, uint32_t depth, uint32_t style) {
  ListInstance instance;
  instance.signature = SignatureWithLevel(depth + 1, depth, style);
  w.instances.push_back(instance);
  w.current_instance = static_cast<int32_t>(w.instances.size() - 1);
}

void AddColor(Writer& w, uint32_t color) {
  color &= 0xFFFFFF;
  for (uint32_t each : w.colors)
    if (each == color) return;
  w.colors.push_back(color);
}

// A colour that was not collected falls back on index 0, the first entry. The index does not count
// the empty entry that opens the RTF colour table, so callers add one when they write it.
int32_t ColorIndex(const Writer& w, uint32_t color) {
  color &= 0xFFFFFF;
  for (size_t i = 0; i < w.colors.size(); ++i)
    if (w.colors[i] == color) return static_cast<int32_t>(i);
  return 0;
}

int32_t FontIndex(const Writer& w, ZnNameRef name) {
  for (size_t i = 0; i < w.fonts.size(); ++i)
    if (w.fonts[i] == name) return static_cast<int32_t>(i);
  return 0;
}

void CollectParagraph(Writer& w, const ZnFieldExportEvent& event) {
  const ZnTextParagraphAttrs& p = event.paragraph_style;
  AddColor(w, p.border_color);
  if ((p.present_b & 0x01) != 0) AddColor(w, p.background_color);
  // The style word holds alignment in bits 0-1, list style in bits 2-5 and depth in bits 6-9: 0x50
  // is left to its default alignment, list style 4 at depth 1. Without the presence bit the
  // paragraph counts as outside a list.
  const uint32_t style = (p.present_a & 0x02) != 0 ? (p.style >> 2) & 0xF : 0;
  uint32_t depth = (p.style >> 6) & 0xF;
  // A deeper level would shift its style past the end of the signature.
  if (depth > kMaxListLevels - 1) depth = kMaxListLevels - 1;
  if (style == kZnListStyleSkip) {
    // A continuation keeps the current list.
  } else if (style == kZnListStyleNone || style > kZnListStyleSkip) {
    EnterCurrentList(w);
  } else if (w.current_instance < 0) {
    StartList(w, depth, style);
  } else {
    ListInstance& instance = w.instances[static_cast<size_t>(w.current_instance)];
    const uint32_t levels = SignatureLevels(instance.signature);
    // A level not met so far extends the open list. With 0x31 open, style 5 at depth 1 sets the
    // count to 2 and adds 4 << 7, giving 0x232.
    if (levels < depth + 1) {
      instance.signature = SignatureWithLevel((instance.signature & ~0xFu) | (depth + 1), depth, style);
    } else if (SignatureStyle(instance.signature, depth) != style) {
      // One level cannot have two styles in the same list, so a change of style at a known depth
      // ends the list and starts another.
      EnterCurrentList(w);
      StartList(w, depth, style);
    }
  }
  // Pushed for paragraphs outside a list too, as -1, so that the entries stay in step with the
  // paragraphs of the second pass.
  w.paragraph_instances.push_back(style != kZnListStyleNone && style <= kZnListStyleSkip ? w.current_instance : -1);
}

void CollectRun(Writer& w, const ZnFieldExportEvent& event) {
  const ZnTextRunAttrs& c = event.character_style;
  if (c.font_name != nullptr) {
    bool known = false;
    for (ZnNameRef each : w.fonts) known = known || each == c.font_name;
    if (!known) w.fonts.push_back(c.font_name);
  }
  AddColor(w, c.text_color);
  if ((c.present & kZnRunAttrBackColor) != 0) AddColor(w, c.back_color);
}

// Turns run attributes into table indexes, so the tables must be complete before it is called. A
// missing font becomes font 0, and an empty link or metadata means none. For the size, 13 gives
// (39 + 1) / 2 = 20 half-points, and two thirds of 20 truncates back to 13; 19 would come back as
// 12.
CharState StateOf(const Writer& w, const ZnTextRunAttrs& c) {
  CharState state;
  const uint16_t style = c.text_style;
  if ((style & 0x300) != 0) state.bits |= kBitItalic;
  if ((style & 0xF) == 7) state.bits |= kBitBold;
  if ((style & 0x2000) != 0) state.bits |= kBitStrike;
  if ((style & 0x1000) != 0) state.bits |= kBitUnderline;
  if (c.text_shift > 0) state.bits |= kBitLowered;
  if (c.text_shift < 0) state.bits |= kBitRaised;
  if ((style & 0x4000) != 0) state.bits |= kBitLink;
  state.font = c.font_name != nullptr ? FontIndex(w, c.font_name) : 0;
  // Half-points, an odd size taken up to the half-point that a reader (at
  // two thirds, truncated) takes back to the same size rather than one less.
  state.size = (c.text_size * 3 + 1) / 2;
  state.color = ColorIndex(w, c.text_color);
  state.back = (c.present & kZnRunAttrBackColor) != 0 ? ColorIndex(w, c.back_color) : -1;
  if ((c.present & kZnRunAttrLinkText) != 0) state.link = UnitsOf(c.link_text);
  if ((c.present & kZnRunAttrMetadata) != 0) state.metadata = UnitsOf(c.metadata);
  return state;
}

// The control words that take the state from the one before to the new.
void WriteChanges(std::string& out, const CharState& before, const CharState& now) {
  auto flag = [&](uint32_t bit, const char* on, const char* off) {
    if ((before.bits & bit) != (now.bits & bit)) out += (now.bits & bit) != 0 ? on : off;
  };
  flag(kBitItalic, "\\i ", "\\i0 ");
  flag(kBitBold, "\\b ", "\\b0 ");
  flag(kBitStrike, "\\strike ", "\\strike0 ");
  flag(kBitUnderline, "\\ul ", "\\ul0 ");
  // Raised and lowered are compared as a pair, because one replaces the other and \nosupersub ends
  // both.
  if ((before.bits & (kBitLowered | kBitRaised)) != (now.bits & (kBitLowered | kBitRaised))) {
    out += (now.bits & kBitRaised) != 0 ? "\\super " : (now.bits & kBitLowered) != 0 ? "\\sub " : "\\nosupersub ";
  }
  if (before.font != now.font) AppendFormat(out, "\\f%d ", now.font);
  if (before.size != now.size) AppendFormat(out, "\\fs%d ", now.size);
  if (before.color != now.color) AppendFormat(out, "\\cf%d ", now.color + 1);
  // There is no control word here for removing a background. It ends when its group closes, which
  // WriteRun sees to before it calls this.
  if (before.back != now.back && now.back != -1) {
    AppendFormat(out, "\\cb%d", now.back + 1);
    AppendFormat(out, "\\chcbpat%d ", now.back + 1);
  }
}

void CloseGroups(Writer& w) {
  while (w.states.size() > 1) {
    const uint32_t group = w.states.back().group;
    // A background opened one brace. A link or metadata field still has two open, those of \field
    // and \fldrslt.
    w.out += group == 3 ? "}" : "}}";
    // Closing a group gives the reader back the formatting from before it, and the entry below on
    // the stack holds just that.
    w.states.pop_back();
  }
}

// The field-code form of an argument: backslashes and quotation marks
// escaped with a backslash, then the RTF escaping of text (a vertical tab
// as its byte: the instruction is read as text, where "\line" is dropped).
void WriteFieldArgument(std::string& out, const std::u16string& text) {
  std::u16string escaped;
  for (char16_t c : text) {
    // The first of two layers of escaping: a"b becomes a\"b here, and the RTF layer then writes
    // that backslash as \'5C.
    if (c == u'\\' || c == u'"') escaped += u'\\';
    escaped += c;
  }
  EscapeString(out, escaped, false);
}

void WriteHeader(Writer& w) {
  std::string& out = w.out;
  out += "{\\rtf1\\ansi ";
  if (!w.fonts.empty()) {
    out += "{\\fonttbl";
    for (size_t i = 0; i < w.fonts.size(); ++i) {
      AppendFormat(out, "{\\f%d\\fnil \\fcharset0 ", static_cast<long long>(i));
      EscapeString(out, UnitsOf(ZnNameGetString(w.fonts[i])), false);
      out += ";}";
    }
    out += "}\n";
  }
  if (!w.colors.empty()) {
    // The lone semicolon is entry 0, the automatic colour, so the first collected colour is number
    // 1. A colour of 0x3366CC is written as \red51\green102\blue204.
    out += "{\\colortbl;";
    for (uint32_t color : w.colors) {
      AppendFormat(out, "\\red%d", (color >> 16) & 0xFF);
      AppendFormat(out, "\\green%d", (color >> 8) & 0xFF);
      AppendFormat(out, "\\blue%d;", color & 0xFF);
    }
    out += "}\n";
  }
  if (!w.lists.empty()) {
    const CharState initial;
    // List markers take the character style that came with the first paragraph, which
    // WriteParagraphBegin stores before it calls this.
    const CharState values = StateOf(w, w.field_values);
    out += "{\\*\\listtable";
    for (size_t n = 0; n < w.lists.size(); ++n) {
      const uint32_t signature = w.lists[n];
      out += "{\\list\n";
      for (uint32_t level = 0; level < SignatureLevels(signature); ++level) {
        const uint32_t style = SignatureStyle(signature, level);
        if (style <= kZnListStyleSquare) {
          out += "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{\\*\\levelmarker \\{";
          out += kBulletNames[style];
          out += "\\}}{\\leveltext\\'01";
          AppendFormat(out, "\\u%d.;}{\\levelnumbers;}", kBulletChars[style]);
        } else {
          AppendFormat(out, "{\\listlevel\\levelnfc%d\\leveljc0\\levelstartat1\\levelfollow0",
                       kNumberFormats[style - kZnListStyleDecimal]);
          // The level text has two characters: a placeholder, which is the level's own number as a
          // byte, and a full stop. \levelnumbers says that the placeholder is at position 1. One
          // digit is enough, since levels run from 0 to 8.
          AppendFormat(out, "{\\leveltext\\'02\\'0%d.;}{\\levelnumbers\\'01;}", level);
        }
        WriteChanges(out, initial, values);
        out += "}\n";
      }
      AppendFormat(out, "\\listid%d}\n", static_cast<long long>(n + 1));
    }
    out += "}\n";
    out += "{\\*\\listoverridetable";
    // Overrides match lists one to one, so the number of an instance can be written as \ls
    // unchanged.
    for (size_t n = 1; n <= w.lists.size(); ++n) {
      AppendFormat(out, "{\\listoverride\\listid%d", static_cast<long long>(n));
      AppendFormat(out, "\\listoverridecount0\\ls%d}\n", static_cast<long long>(n));
    }
    out += "}\n";
  }
}

void WriteParagraphBegin(Writer& w, const ZnFieldExportEvent& event) {
  std::string& out = w.out;
  // The header waits for the first paragraph because its list levels need that paragraph's
  // character style. Later paragraphs write the break before themselves, so the last one has none
  // after it.
  if (w.paragraph == 0) {
    w.field_values = event.character_style;
    WriteHeader(w);
  } else {
    out += "\\par ";
  }
  w.paragraph_has_text = false;
  const ZnTextParagraphAttrs& p = event.paragraph_style;
  // Resets the paragraph formatting, so what follows is written in full and not as a difference
  // from the paragraph before.
  out += "\\pard ";
  if ((p.present_b & 0x01) != 0) AppendFormat(out, "\\cbpat%d ", ColorIndex(w, p.background_color) + 1);
  if (p.border_width != 0) {
    // Lengths go out in twips, twenty to the unit.
    AppendFormat(out, "\\box\\brdrw%d", p.border_width * 20);
    AppendFormat(out, "\\brdrcf%d", ColorIndex(w, p.border_color) + 1);
    AppendFormat(out, "\\brdsp%d ", p.padding * 20);
  }
  const uint32_t style = (p.present_a & 0x02) != 0 ? (p.style >> 2) & 0xF : 0;
  const uint32_t depth = (p.style >> 6) & 0xF;
  int32_t first = p.first_indent;
  int32_t left = p.left_indent;
  if (style != kZnListStyleNone) {
    // With a list indent, the marker hangs by one indent and the text moves in by one per level:
    // indent 36 at depth 1 with no left indent gives \fi-720 and \li1440. Otherwise the
    // paragraph's own first indent is made negative, so that the marker still hangs.
    if ((p.present_b & 0x04) != 0) {
      first = -static_cast<int32_t>(p.list_indent);
      left = p.left_indent + static_cast<int32_t>(p.list_indent) * static_cast<int32_t>(depth + 1);
    } else {
      first = -(first < 0 ? -first : first);
    }
  }
  if (first != 0) AppendFormat(out, "\\fi%d ", first * 20);
  if (left != 0) AppendFormat(out, "\\li%d ", left * 20);
  if (p.right_indent != 0) AppendFormat(out, "\\ri%d ", p.right_indent * 20);
  uint32_t number = 0;
  if (w.paragraph < w.paragraph_instances.size() && w.paragraph_instances[w.paragraph] >= 0)
    number = w.instances[static_cast<size_t>(w.paragraph_instances[w.paragraph])].number;
  if (number != 0) {
    // The first indent is zero or negative in a list, so this puts the tab stop at the width of
    // the hang.
    AppendFormat(out, "\\tx%d", -first * 20);
    AppendFormat(out, "\\ls%d", number);
    AppendFormat(out, "\\ilvl%d", depth > kMaxListLevels - 1 ? kMaxListLevels - 1 : depth);
    // The marker as plain text, for readers that do not use the list table. Its formatting ends
    // with the group, so the state on the stack is left as it is.
    out += "{\\listtext\\tab";
    WriteChanges(out, w.states.back(), StateOf(w, w.field_values));
    if (style <= kZnListStyleSquare) {
      AppendFormat(out, "\\u%d.\\tab}", kBulletChars[style]);
    } else if (style == kZnListStyleSkip) {
      out += "\\tab}";
    } else {
      out += ' ';
      ZnStringRef label = nullptr;
      if (event.list_number > 0 && ZnListLabelText(style, static_cast<uint32_t>(event.list_number), &label)) {
        EscapeString(out, UnitsOf(label));
      }
      // The label is released whenever one was set, whatever the call returned.
      if (label != nullptr) ZnValueRelease(label);
      out += "\\tab}";
    }
  }
  const uint32_t align = p.style & 0x3;
  if (align == kZnTextAlignCenter) out += "\\qc ";
  else if (align == kZnTextAlignRight) out += "\\qr ";
  if (p.space_above != 0) AppendFormat(out, "\\sb%d ", p.space_above * 20);
  if (p.space_below != 0) AppendFormat(out, "\\sa%d ", p.space_below * 20);
  // Advanced last: the header test and the list lookup above need the index of this paragraph.
  w.paragraph += 1;
}

void WriteRun(Writer& w, const ZnFieldExportEvent& event) {
  // A run of length zero does not count as text, which matters for the closing break in
  // ZnRtfExport.
  if (event.run_length > 0) w.paragraph_has_text = true;
  CharState state = StateOf(w, event.character_style);
  std::string& out = w.out;
  // A change in one of the three closes all the groups, and those still needed are opened again
  // below. The nesting is therefore fixed: link outside, then metadata, then background.
  if (state.link != w.states.back().link || state.metadata != w.states.back().metadata ||
      state.back != w.states.back().back)
    CloseGroups(w);
  if (!state.link.empty() && state.link != w.states.back().link) {
    out += "{\\field{\\*\\fldinst ";
    out += (state.bits & kBitLink) != 0 ? "HYPERLINK" : "KTANCHOR";
    out += " \"";
    WriteFieldArgument(out, state.link);
    out += "\"}{\\fldrslt ";
    // A new group inherits the formatting around it, so its entry starts as a copy and
    // WriteChanges writes only what differs.
    CharState pushed = w.states.back();
    pushed.link = state.link;
    pushed.group = 1;
    w.states.push_back(pushed);
  }
  if (!state.metadata.empty() && state.metadata != w.states.back().metadata) {
    out += "{\\field{\\*\\fldinst KTMETADATA \"";
    WriteFieldArgument(out, state.metadata);
    out += "\"}{\\fldrslt ";
    CharState pushed = w.states.back();
    pushed.metadata = state.metadata;
    pushed.group = 2;
    w.states.push_back(pushed);
  }
  if (state.back != w.states.back().back && state.back != -1) {
    out += '{';
    CharState pushed = w.states.back();
    // The copy keeps back at -1, so WriteChanges writes the background inside the new brace, where
    // closing the group ends it.
    pushed.group = 3;
    w.states.push_back(pushed);
  }
  WriteChanges(out, w.states.back(), state);
  // The kind of group must survive the overwrite below, because CloseGroups counts braces by it.
  state.group = w.states.back().group;
  w.states.back() = state;
  const uint32_t start = static_cast<uint32_t>(event.run_start);
  const uint32_t length = static_cast<uint32_t>(event.run_length);
  if (ZnStringIsNative(event.run_text)) {
    const ZnNativeChar* chars = ZnStringGetNativeCharPtr(event.run_text);
    for (uint32_t i = 0; i < length; ++i) EscapeNativeByte(out, static_cast<uint8_t>(chars[start + i]), true);
  } else {
    std::u16string units(length, u'\0');
    if (length > 0) ZnStringGetChars(event.run_text, start, length, reinterpret_cast<ZnChar*>(units.data()));
    EscapeUnits(out, units.data(), units.size());
  }
}

bool WriteEvent(void* context, uint32_t kind, const ZnFieldExportEvent& event) {
  Writer& w = *static_cast<Writer*>(context);
  const bool run = kind == kZnExportNativeRun || kind == kZnExportUnicodeRun;
  if (!w.second_pass) {
    if (kind == kZnExportParagraphBegin) CollectParagraph(w, event);
    else if (run) CollectRun(w, event);
    return true;
  }
  if (kind == kZnExportParagraphBegin) {
    WriteParagraphBegin(w, event);
  } else if (run) {
    WriteRun(w, event);
  } else if (kind == kZnExportParagraphEnd) {
    // Groups do not cross a paragraph break; a link over two paragraphs becomes two fields.
    CloseGroups(w);
    if (!event.last_paragraph) w.out += '\n';
  }
  return true;
}

}  // namespace

bool ZnRtfExport(ZnField* field, ZnParagraph* ring, int32_t start, int32_t end, ZnStringRef* r_string) {
  Writer writer;
  writer.field = field;
  constexpr uint32_t kCollect = kZnExportParagraphs | kZnExportRuns | kZnExportParagraphStyles |
                                kZnExportCharacterStyles | kZnExportEffective;
  if (!field->ExportText(kCollect, ring, start, end, WriteEvent, &writer)) return false;
  // A list that runs to the end of the range is still open here and would otherwise keep number 0.
  EnterCurrentList(writer);
  writer.second_pass = true;
  // The document's entry must be there before the second pass, which reads the top of the stack
  // from its first paragraph on.
  writer.states.emplace_back();
  if (!field->ExportText(kCollect | kZnExportNumbering, ring, start, end, WriteEvent, &writer)) return false;
  CloseGroups(writer);
  // Without paragraphs no header was written, so a bare one is opened for the final brace to
  // close.
  if (writer.paragraph == 0) writer.out += "{\\rtf1\\ansi ";
  // A reader reports a paragraph without text only when a break follows it,
  // so an empty last paragraph gets one.
  if (writer.paragraph > 0 && !writer.paragraph_has_text) writer.out += "\\par ";
  writer.out += "\n}";
  // Native characters are enough, since everything outside ASCII was escaped on the way.
  return ZnStringCreateWithNativeChars(writer.out.data(), static_cast<uint32_t>(writer.out.size()), r_string);
}
