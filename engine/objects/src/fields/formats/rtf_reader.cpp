// The RTF reader: a tokenizer over groups and control words with a state
// per open group, reporting paragraphs and styled runs to the field sink,
// which builds the paragraph ring. It reads what the writer produces and the
// common core of word-processor RTF: font and colour tables, code pages and
// Unicode escapes, character and paragraph formatting, both styles of lists,
// and fields that carry links and metadata. Everything else is skipped.
#include <cstring>
#include <string>
#include <vector>

#include "fields/formats/run_style.h"
#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "objects/field.h"

namespace {

// Several control words can share one token, and 0 stands for a word that is not in the table.
// What a token does depends on the destination of the current group, so HandleControl can read one
// token in different ways: kTokF starts a font entry inside the font table but selects a font in
// text.
enum Token : uint32_t {
  kTokNone = 0,
  kTokBin = 4,
  kTokSkip = 7,
  kTokLine = 8,
  kTokTab = 9,
  kTokU = 10,
  kTokPar = 11,
  kTokPard = 12,
  kTokUc = 13,
  kTokDeff = 14,
  kTokFontTable = 15,
  kTokF = 16,
  kTokFCharset = 17,
  kTokFs = 18,
  kTokCpg = 19,
  kTokFName = 20,
  kTokColorTable = 21,
  kTokRed = 22,
  kTokBlue = 23,
  kTokGreen = 24,
  kTokBold = 25,
  kTokLowered = 26,
  kTokItalic = 27,
  kTokPlain = 28,
  kTokStrike = 29,
  kTokUl = 30,
  kTokUlNone = 31,
  kTokRaised = 32,
  kTokNoSuperSub = 33,
  kTokCf = 34,
  kTokCb = 35,
  kTokAnsi = 36,
  kTokMac = 37,
  kTokPc = 38,
  kTokPca = 39,
  kTokAnsiCpg = 40,
  kTokCell = 41,
  kTokRow = 42,
  kTokBullet = 43,
  kTokLQuote = 44,
  kTokRQuote = 45,
  kTokLDblQuote = 46,
  kTokRDblQuote = 47,
  kTokPn = 48,
  kTokPnLvl = 50,
  kTokPnLvlBlt = 51,
  kTokPnLvlBody = 52,
  kTokPnDec = 53,
  kTokPnLcLtr = 54,
  kTokPnLcRm = 55,
  kTokPnUcLtr = 56,
  kTokPnUcRm = 57,
  kTokPnTxtB = 58,
  kTokPnTxtA = 59,
  kTokListTable = 60,
  kTokList = 61,
  kTokListId = 62,
  kTokListLevel = 63,
  kTokListText = 64,
  kTokLevelNfc = 65,
  kTokLevelText = 66,
  kTokListOverrideTable = 67,
  kTokListOverride = 68,
  kTokLs = 69,
  kTokIlvl = 70,
  kTokCbPat = 71,
  kTokBrdrW = 72,
  kTokBrdrCf = 73,
  kTokBrdSp = 74,
  kTokFi = 75,
  kTokLi = 76,
  kTokRi = 77,
  kTokSb = 78,
  kTokSa = 79,
  kTokQl = 80,
  kTokQc = 81,
  kTokQr = 82,
  kTokTx = 83,
  kTokField = 84,
  kTokFldInst = 85,
};

struct ControlWord {
  const char* name;
  uint32_t token;
};

// Names are matched whole and with case, so "ul" is never taken for "u". The one-character names
// "\n" and "*" are control symbols, which Read looks up here as well. Words with the same effect
// share a token, such as "dn" and "sub". A word added here has no effect until HandleControl has a
// case for its token.
constexpr ControlWord kControlWords[] = {
    {"\n", kTokLine},          {"line", kTokLine},         {"bin", kTokBin},
    {"tab", kTokTab},          {"u", kTokU},               {"par", kTokPar},
    {"pard", kTokPard},        {"uc", kTokUc},             {"*", kTokSkip},
    {"header", kTokSkip},      {"stylesheet", kTokSkip},   {"info", kTokSkip},
    {"object", kTokSkip},      {"pict", kTokSkip},         {"pntext", kTokSkip},
    {"deff", kTokDeff},        {"fonttbl", kTokFontTable}, {"f", kTokF},
    {"fcharset", kTokFCharset}, {"fs", kTokFs},            {"cpg", kTokCpg},
    {"fname", kTokFName},      {"colortbl", kTokColorTable}, {"red", kTokRed},
    {"blue", kTokBlue},        {"green", kTokGreen},       {"b", kTokBold},
    {"dn", kTokLowered},       {"sub", kTokLowered},       {"i", kTokItalic},
    {"plain", kTokPlain},      {"strike", kTokStrike},     {"ul", kTokUl},
    {"ulnone", kTokUlNone},    {"up", kTokRaised},         {"super", kTokRaised},
    {"nosupersub", kTokNoSuperSub}, {"cf", kTokCf},        {"cb", kTokCb},
    {"chcbpat", kTokCb},       {"highlight", kTokCb},      {"ansi", kTokAnsi},
    {"mac", kTokMac},          {"pc", kTokPc},             {"pca", kTokPca},
    {"ansicpg", kTokAnsiCpg},  {"cell", kTokCell},         {"row", kTokRow},
    {"bullet", kTokBullet},    {"lquote", kTokLQuote},     {"rquote", kTokRQuote},
    {"ldblquote", kTokLDblQuote}, {"rdblquote", kTokRDblQuote}, {"pn", kTokPn},
    {"pnlvl", kTokPnLvl},      {"pnlvlblt", kTokPnLvlBlt}, {"pnlvlbody", kTokPnLvlBody},
    {"pndec", kTokPnDec},      {"pnlcltr", kTokPnLcLtr},   {"pnlcrm", kTokPnLcRm},
    {"pnucltr", kTokPnUcLtr},  {"pnucrm", kTokPnUcRm},     {"pntxtb", kTokPnTxtB},
    {"pntxta", kTokPnTxtA},    {"listtable", kTokListTable}, {"list", kTokList},
    {"listid", kTokListId},    {"listlevel", kTokListLevel}, {"listtext", kTokListText},
    {"levelnfc", kTokLevelNfc}, {"leveltext", kTokLevelText}, {"listoverridetable", kTokListOverrideTable},
    {"listoverride", kTokListOverride}, {"ls", kTokLs},    {"ilvl", kTokIlvl},
    {"cbpat", kTokCbPat},      {"brdrw", kTokBrdrW},       {"brdrcf", kTokBrdrCf},
    {"brdsp", kTokBrdSp},      {"fi", kTokFi},             {"li", kTokLi},
    {"ri", kTokRi},            {"sb", kTokSb},             {"sa", kTokSa},
    {"ql", kTokQl},            {"qc", kTokQc},             {"qr", kTokQr},
    {"tx", kTokTx},            {"field", kTokField},       {"fldinst", kTokFldInst},
};

// The word points into the input and has no terminator, so the length is compared before the
// bytes. The scan runs through the whole table for an unknown word, which then gives kTokNone and
// is ignored by HandleControl.
uint32_t TokenOf(const char* word, size_t length) {
  for (const ControlWord& entry : kControlWords)
    if (std::strlen(entry.name) == length && std::memcmp(entry.name, word, length) == 0) return entry.token;
  return kTokNone;
}

// Where the characters of a group go. A nested group starts with the destination of its parent, so
// everything inside a skipped group is skipped too, unless a word that HandleControl accepts there
// revives it. Closing the group brings back the parent's destination.
enum Destination : uint32_t {
  kDestSkip,
  kDestText,
  kDestFontTable,
  kDestColorTable,
  kDestNumbering,
  kDestNumberingTextBefore,
  kDestListTable,
  kDestLevelText,
  kDestListOverrideTable,
  kDestListText,
  kDestFieldInstruction,
};

// Code pages: 0x10000 + n for Windows page n, the special sets, 1 for bytes
// as Latin-1 and 0 for the document's page.
constexpr uint32_t kWindowsPage = 0x10000;
// The special sets lie below kWindowsPage, so no Windows page number added to that base can be
// mistaken for one of them.
constexpr uint32_t kPageSymbol = 6;
constexpr uint32_t kPageMacintosh = 0x400;
constexpr uint32_t kPageLatin1 = 1;
constexpr size_t kMaxGroups = 1000;
// Levels count from 0, so 8 is the highest index into ListEntry::styles, and "\ilvl" is held to
// the same limit.
constexpr uint32_t kMaxListLevel = 9;

// Charsets 2 and 77 are answered before the table is searched, because they are not Windows pages.
// Any other known charset gives its page above the base: 204 gives 0x10000 + 1251. An unknown
// charset gives 0, which EffectiveCodePage turns into the document's page.
uint32_t CodePageOfCharset(int32_t charset) {
  struct Entry {
    int32_t charset;
    uint32_t page;
  };
  static constexpr Entry kCharsets[] = {{0, 1252},   {2, 0},     {77, 0},    {128, 932},  {129, 949},  {130, 1361},
                                        {134, 936},  {136, 950}, {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
                                        {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {254, 437}};
  if (charset == 2) return kPageSymbol;
  if (charset == 77) return kPageMacintosh;
  for (const Entry& entry : kCharsets)
    if (entry.charset == charset) return kWindowsPage + entry.page;
  return 0;
}

// Everything that a closing brace must undo. OpenGroup copies the top state and CloseGroup drops
// the copy, so a change made inside a group ends with it; only the values that CloseGroup or
// ParseFieldInstruction hands to the parent survive. For colours -1 means none, and for the font
// name and size the empty value means not set. Size is kept in half points, and indents, spacing
// and border measures in twentieths of a point.
struct GroupState {
  Destination destination = kDestText;
  uint32_t code_page = 0;
  int32_t uc = 1;
  // Character formatting.
  std::u16string font_name;
  uint32_t flags = 0;
  int32_t size = 0;
  int32_t text_color = -1;
  int32_t back_color = -1;
  // Lists.
  int32_t list_level = 0;
  int32_t list_override = 0;
  uint32_t numbering_style = 0;
  int32_t numbering_level = 0;
  // Paragraph formatting.
  uint32_t align = 0;
  int32_t border_width = 0;
  int32_t border_spacing = 0;
  int32_t first_indent = 0;
  int32_t left_indent = 0;
  int32_t right_indent = 0;
  int32_t space_before = 0;
  int32_t space_after = 0;
  int32_t background = -1;
  int32_t border_color = -1;
  // Fields.
  bool has_link = false;
  bool link_style = false;
  std::u16string link_text;
  std::u16string metadata;
  std::u16string line_metadata;
  // A list-text group that held only blanks marks a continuation.
  bool list_text_printable = false;
};

// Raised and lowered exclude each other: HandleControl clears one whenever it sets the other.
enum : uint32_t {
  kFlagItalic = 0x01,
  kFlagBold = 0x02,
  kFlagUnderline = 0x04,
  kFlagRaised = 0x08,
  kFlagLowered = 0x10,
  kFlagStrike = 0x20,
};

struct FontEntry {
  int32_t number;
  std::u16string name;
  int32_t charset;
};

// Style 0 means that nothing has decided the level yet, and only such a level may still be filled
// in. level_count is the number of levels seen so far, so the level being read is at level_count -
// 1. It stops at kMaxListLevel + 1, which marks surplus levels that the range checks then ignore.
struct ListEntry {
  int32_t id = 0;
  uint32_t styles[kMaxListLevel] = {};
  uint32_t level_count = 0;
};

// Joins the two halves of a list reference: a paragraph names "\ls" with this number, and list_id
// finds the ListEntry that holds the styles.
struct OverrideEntry {
  int32_t number = 0;
  int32_t list_id = 0;
};

// "\u" gives single UTF-16 units: a surrogate without its partner becomes
// the replacement character.
void ReplaceLoneSurrogates(std::u16string& units) {
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // The low half of a good pair is stepped over here; otherwise the next turn would see it
      // alone and replace it.
      i += 1;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      units[i] = u'\uFFFD';
    }
  }
}

// Measures from the input can be far beyond the record's fields, so they are limited before they
// narrow: 1000000 / 20 is 50000, which becomes 32767 and not a negative number.
int16_t Clamp16(int64_t value) { return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value); }
uint8_t Clamp8(int64_t value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// The colour table keeps red in the low byte and blue in the third; the packed form has them the
// other way round under a full top byte. Red 255, green 128, blue 0 is kept as 0x0080FF and comes
// out as 0xFFFF8000. Callers must test for -1 first, since it would pack as white.
uint32_t ColorToPacked(int32_t color) {
  const uint32_t c = static_cast<uint32_t>(color);
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Call Read once, then Finish, then TakeRing. Read splits the input and passes controls to
// HandleControl and characters to TextByte or TextUnit, which gather a run of one style. FlushText
// sends the run to the field sink, and ReportParagraph makes the paragraph just before its first
// run. Finish needs the base group that Read pushes and never pops, so it also works after Read
// has failed.
class Reader {
 public:
  Reader(ZnField* field, const uint8_t* bytes, size_t length) : field_(field), in_(bytes), length_(length) {}
  ~Reader() { ZnParagraphRingDelete(ring_); }

  bool Read();
  // The text still pending goes in; a paragraph pending without text does
  // not.
  void Finish() { FlushText(true); }
  // Gives the ring to the caller and forgets it, so that the destructor does not delete what was
  // handed over. Input without any paragraph still gets one made with no attributes; the result is
  // null only if that could not be made. The last paragraph has its blocks merged here, because
  // ReportParagraph does this only for a paragraph that another one follows.
  ZnParagraph* TakeRing() {
    if (ring_ == nullptr) ZnFieldNewParagraph(field_, &ring_, nullptr);
    if (ring_ != nullptr) ring_->PrevParagraph()->MergeLikeBlocks();
    ZnParagraph* ring = ring_;
    ring_ = nullptr;
    return ring;
  }

 private:
  GroupState& State() { return groups_.back(); }
  bool OpenGroup();
  bool CloseGroup();
  void HandleControl(uint32_t token, const char* word, size_t word_length, bool has_parameter, int64_t parameter);
  void TextByte(uint8_t byte);
  void TextUnit(char16_t unit);
  void ConvertPendingBytes();
  void FlushText(bool force);
  void ParagraphBreak();
  void ReportParagraph();
  void ParseFieldInstruction(GroupState& target);
  ZnRunStyle StyleOfGroup();
  uint32_t EffectiveCodePage(uint32_t page) const { return page != 0 ? page : document_page_; }
  int32_t ColorAt(int64_t number) const {
    return number >= 0 && static_cast<size_t>(number) < colors_.size() ? colors_[static_cast<size_t>(number)] : -1;
  }

  // The field and the input bytes are borrowed and must outlive the reader; the ring is owned
  // until TakeRing.
  ZnField* field_;
  const uint8_t* in_;
  size_t length_;
  size_t pos_ = 0;
  // Set when the sink could not make a paragraph or append a run, which ends the loop in Read.
  // Malformed input does not set it: Read returns false directly.
  bool failed_ = false;
  ZnParagraph* ring_ = nullptr;

  std::vector<GroupState> groups_;
  uint32_t document_page_ = kWindowsPage + 1252;
  int32_t default_font_ = 0;
  std::vector<FontEntry> fonts_;
  std::vector<int32_t> colors_;
  // The components of the colour entry being read. They wait for the semicolon, so they may come
  // in any order.
  int32_t red_ = 0;
  int32_t green_ = 0;
  int32_t blue_ = 0;
  std::vector<ListEntry> lists_;
  // Once a list table has been seen, "\pn" groups are skipped and list styles come from the tables
  // alone, so that a document carrying both descriptions is not read by two rules at once.
  bool have_list_table_ = false;
  std::vector<OverrideEntry> overrides_;

  // The text not yet sent. pending_units_ always comes before pending_bytes_ in reading order, the
  // bytes are all in pending_page_, and both carry pending_style_. Code that adds text must
  // convert or flush first whenever one of these would no longer hold.
  std::string pending_bytes_;
  uint32_t pending_page_ = 0;
  std::u16string pending_units_;
  ZnRunStyle pending_style_;
  // True while the current paragraph has not been made in the ring. It starts true, so the first
  // text makes the first paragraph, and a break at the very end leaves no empty paragraph behind
  // it.
  bool paragraph_pending_ = true;
  bool cell_tab_pending_ = false;
  int64_t skip_count_ = 0;
  // Gathers the text of a field instruction across its nested groups, until the outermost
  // instruction group closes.
  std::u16string instruction_;
};

// The limit counts the base group and bounds the memory that deeply nested input can take. The new
// group must find out for itself whether its list text is printable, so that mark is not
// inherited.
bool Reader::OpenGroup() {
  if (groups_.size() >= kMaxGroups) return false;
  GroupState copy = groups_.back();
  copy.list_text_printable = false;
  groups_.push_back(copy);
  skip_count_ = 0;
  return true;
}

bool SameParagraphFormat(const GroupState& a, const GroupState& b) {
  return a.align == b.align && a.border_width == b.border_width && a.border_spacing == b.border_spacing &&
         a.first_indent == b.first_indent && a.left_indent == b.left_indent && a.right_indent == b.right_indent &&
         a.space_before == b.space_before && a.space_after == b.space_after && a.background == b.background &&
         a.border_color == b.border_color && a.list_level == b.list_level && a.list_override == b.list_override &&
         a.numbering_style == b.numbering_style;
}

// The base group is never closed: a brace too many ends the reading with false, and State() stays
// valid for Finish. The flush must come before the pop, because both the paragraph attributes and
// the style that follows are taken from the top state. In "{\qc abc}" the paragraph is made while
// the centred state is still on top.
bool Reader::CloseGroup() {
  if (groups_.size() <= 1) return false;
  skip_count_ = 0;
  GroupState closed = groups_.back();
  GroupState& parent = groups_[groups_.size() - 2];
  // The text of the group goes with the group's formatting.
  if (closed.destination == kDestText && (!SameParagraphFormat(closed, parent) || !pending_units_.empty() ||
                                          !pending_bytes_.empty()))
    FlushText(true);
  if (closed.destination == kDestFieldInstruction && parent.destination != kDestFieldInstruction) {
    // The field's instruction: its values go to the field group, whose
    // result group reads with them.
    ParseFieldInstruction(parent);
    instruction_.clear();
  } else if (closed.destination == kDestFontTable && parent.destination != kDestFontTable) {
    // Nothing more: entries were made as they were read.
  } else if (closed.destination == kDestNumbering) {
    // The "\pn" group describes the paragraph around it, so its style and level have to outlive
    // it.
    parent.numbering_style = closed.numbering_style;
    parent.numbering_level = closed.numbering_level;
  } else if (closed.destination == kDestListText && parent.destination != kDestListText) {
    // The list text itself is never imported. It only tells whether the item shows a marker; one
    // with blanks alone makes the paragraph a continuation of the item before it.
    if (!closed.list_text_printable) parent.numbering_style = kZnListStyleSkip;
  }
  groups_.pop_back();
  return true;
}

// Reads a type, blanks and one quoted argument, and stores the argument by type. The type is
// matched without regard to case. Anything else between type and quote, as in HYPERLINK \l "x", or
// a quote that never closes, leaves the target unchanged. The target is the field group, so the
// result group opened after this copies the values and they end when the field closes.
void Reader::ParseFieldInstruction(GroupState& target) {
  const std::u16string& text = instruction_;
  size_t i = 0;
  auto blank = [](char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < text.size() && blank(text[i])) i += 1;
  const size_t type_start = i;
  while (i < text.size() && text[i] != ' ') i += 1;
  std::string type;
  for (size_t k = type_start; k < i; ++k) {
    const char16_t c = text[k];
    // Characters outside ASCII become '?', so narrowing cannot turn one into a letter of a known
    // type.
    type += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : (c < 128 ? c : '?'));
  }
  while (i < text.size() && blank(text[i])) i += 1;
  if (i >= text.size() || text[i] != '"') return;
  i += 1;
  std::u16string argument;
  bool closed = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    // This is a second level of escapes, after the one Read has already removed. An argument that
    // arrives here as a\"b gives a"b and does not end at the inner quote. A backslash before any
    // other character is kept.
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      argument += text[i + 1];
      i += 1;
      continue;
    }
    if (c == '"') {
      closed = true;
      break;
    }
    argument += c;
  }
  if (!closed) return;
  if (type == "HYPERLINK") {
    // A link to nothing reads as text: its style alone could not be written
    // back, as a link goes out as a field only with its text.
    if (argument.empty()) return;
    target.has_link = true;
    target.link_style = true;
    target.link_text = argument;
  } else if (type == "KTANCHOR") {
    // An anchor shares the link text with a hyperlink but leaves link_style off, so StyleOfGroup
    // does not set the link bit in the style word. Where fields nest, the inner one replaces the
    // outer link.
    target.has_link = true;
    target.link_style = false;
    target.link_text = argument;
  } else if (type == "KTMETADATA") {
    target.metadata = argument;
  } else if (type == "KTLINEMETADATA") {
    target.line_metadata = argument;
  }
}

// Builds the complete style from the top state each time it is asked. Comparing the result with
// pending_style_ is how a change of run is noticed, so a word that changes formatting only has to
// change the group state.
ZnRunStyle Reader::StyleOfGroup() {
  const GroupState& g = State();
  ZnRunStyle style;
  uint16_t word = (g.flags & kFlagItalic) != 0 ? 341 : 85;
  // Bold replaces the lowest four bits and leaves the rest: 85 (0x55) becomes 0x57, and the italic
  // 341 (0x155) becomes 0x157. The other attributes are single bits added on top.
  if ((g.flags & kFlagBold) != 0) word = static_cast<uint16_t>((word & ~0xF) | 0x7);
  if ((g.flags & kFlagUnderline) != 0) word |= 0x1000;
  if ((g.flags & kFlagStrike) != 0) word |= 0x2000;
  if (g.has_link && g.link_style) word |= 0x4000;
  style.has_style = true;
  style.style = word;
  if ((g.flags & kFlagRaised) != 0) style.shift = -4;
  else if ((g.flags & kFlagLowered) != 0) style.shift = 4;
  style.has_shift = style.shift != 0;
  if (g.size != 0) {
    style.has_size = true;
    // Half points become pixels at 96 to the inch: "\fs24" is 12 points, and 24 * 96 / 144 gives
    // 16. The product is taken in 64 bits because "\fs" accepts values up to the 32-bit limit.
    style.size = ZnClampImportedSize(static_cast<int64_t>(g.size) * 96 / 144);
  }
  if (!g.font_name.empty()) {
    style.has_font = true;
    style.font_name = g.font_name;
  }
  if (g.text_color != -1) {
    style.has_text_color = true;
    style.text_color = ColorToPacked(g.text_color);
  }
  if (g.back_color != -1) {
    style.has_back_color = true;
    style.back_color = ColorToPacked(g.back_color);
  }
  if (g.has_link && !g.link_text.empty()) {
    style.has_link = true;
    style.link_text = g.link_text;
  }
  if (!g.metadata.empty()) {
    style.has_metadata = true;
    style.metadata = g.metadata;
  }
  return style;
}

// Turns the gathered bytes into UTF-16 in one go. Bytes are kept back until here so that a
// character of several bytes reaches the converter whole: in page 932, \'82 and \'a0 are one
// character. A page that is neither special nor above the Windows base is read as 1252.
void Reader::ConvertPendingBytes() {
  if (pending_bytes_.empty()) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(pending_bytes_.data());
  const size_t count = pending_bytes_.size();
  const uint32_t page = EffectiveCodePage(pending_page_);
  if (page == kPageLatin1) {
    for (size_t i = 0; i < count; ++i) pending_units_ += static_cast<char16_t>(bytes[i]);
  } else if (page == kPageSymbol) {
    ZnCodePageBytesToUnits(kZnCodePageSymbol, bytes, count, pending_units_);
  } else if (page == kPageMacintosh) {
    ZnCodePageBytesToUnits(kZnCodePageMacintosh, bytes, count, pending_units_);
  } else {
    ZnCodePageBytesToUnits(page >= kWindowsPage ? page - kWindowsPage : 1252, bytes, count, pending_units_);
  }
  pending_bytes_.clear();
}

// Makes the next paragraph from the top state. The record's present bits say which fields count,
// and a value at its default sets no bit. It runs at the first flush of a paragraph or at its
// break, so formatting words that come after the first run has been sent no longer change that
// paragraph.
void Reader::ReportParagraph() {
  const GroupState& g = State();
  ZnTextParagraphAttrs record = {};
  if (g.align != 0) {
    record.present_a |= 0x01;
    record.style |= g.align & 0x3;
  }
  uint32_t style = 0;
  uint32_t depth = 0;
  // Without a list table the "\pn" values decide. A level from "\ilvl" above 0 goes before the one
  // from "\pnlvl": "\pnlvl3" alone is kept as 2 and gives depth 3.
  if (!have_list_table_) {
    style = g.numbering_style;
    depth = static_cast<uint32_t>(g.list_level > 0 ? g.list_level : g.numbering_level) + 1;
    if (style == kZnListStyleSkip) depth = static_cast<uint32_t>(g.list_level) + 1;
  } else if (g.numbering_style == kZnListStyleSkip) {
    style = kZnListStyleSkip;
    depth = static_cast<uint32_t>(g.list_level) + 1;
  } else {
    // The override number leads to a list id and the id to the list; the first match counts at
    // both steps. When either is missing, style stays 0 and the paragraph is reported without a
    // list.
    for (const OverrideEntry& entry : overrides_) {
      if (entry.number != g.list_override) continue;
      for (const ListEntry& list : lists_) {
        if (list.id != entry.list_id) continue;
        int32_t level = g.list_level;
        if (level > static_cast<int32_t>(kMaxListLevel) - 1) level = kMaxListLevel - 1;
        if (level < 0) level = 0;
        style = list.styles[level];
        depth = static_cast<uint32_t>(level) + 1;
        break;
      }
      break;
    }
  }
  if (style != 0) {
    if (depth < 1) depth = 1;
    if (depth > 16) depth = 16;
    record.present_a |= 0x02;
    // Alignment is in bits 0 and 1, the list style starts at bit 2, and the depth less one starts
    // at bit 6. Centred text at depth 3 gives 1 | (style << 2) | 0x80. Depth is held to 1 to 16
    // above, so it needs four bits.
    record.style |= (style << 2) | ((depth - 1) << 6);
  }
  if (g.border_width != 0) {
    record.present_b |= 0x02;
    record.border_width = Clamp8(g.border_width / 20);
  }
  if (g.border_spacing != 0) {
    record.present_b |= 0x80;
    record.padding = Clamp8(g.border_spacing / 20);
  }
  if (g.first_indent != 0) {
    record.present_a |= 0x04;
    // Twentieths of a point become whole points, with the fraction dropped: "\fi720" gives 36 and
    // "\fi-350" gives -17.
    record.first_indent = Clamp16(g.first_indent / 20);
  }
  if (g.left_indent != 0) {
    record.present_a |= 0x08;
    record.left_indent = Clamp16(g.left_indent / 20);
  }
  if (g.right_indent != 0) {
    record.present_a |= 0x10;
    record.right_indent = Clamp16(g.right_indent / 20);
  }
  if (g.space_before != 0) {
    record.present_a |= 0x20;
    record.space_above = Clamp16(g.space_before / 20);
  }
  if (g.space_after != 0) {
    record.present_a |= 0x40;
    record.space_below = Clamp16(g.space_after / 20);
  }
  if (g.background != -1) {
    record.present_b |= 0x01;
    record.background_color = ColorToPacked(g.background);
  }
  if (g.border_color != -1) {
    record.present_b |= 0x20;
    record.border_color = ColorToPacked(g.border_color);
  }
  // If the string cannot be made, the paragraph goes in without metadata and reading goes on. The
  // reference made here is released after the call that receives the record.
  ZnStringRef metadata = nullptr;
  if (!g.line_metadata.empty() &&
      ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(g.line_metadata.data()),
                              static_cast<uint32_t>(g.line_metadata.size()), &metadata)) {
    record.present_c |= 0x01;
    record.metadata = metadata;
  }
  // By now the paragraph at the end of the ring has all its runs, so its like blocks can be merged
  // before the next one is added.
  if (ring_ != nullptr) ring_->PrevParagraph()->MergeLikeBlocks();
  if (ZnFieldNewParagraph(field_, &ring_, &record) == nullptr) failed_ = true;
  if (metadata != nullptr) ZnValueRelease(metadata);
  paragraph_pending_ = false;
}

// Sends the pending text as one run. With force false it does so only if the style has changed;
// with force true it always does, as a group or paragraph ends. Without text it makes no paragraph
// and only takes over the current style. The order matters: the paragraph must exist before the
// run is appended to it.
void Reader::FlushText(bool force) {
  ConvertPendingBytes();
  if (pending_units_.empty()) {
    pending_style_ = StyleOfGroup();
    return;
  }
  const ZnRunStyle now = StyleOfGroup();
  if (!force && now == pending_style_) return;
  if (paragraph_pending_) ReportParagraph();
  ReplaceLoneSurrogates(pending_units_);
  if (ring_ != nullptr && !ZnFieldAppendStyledRun(ring_->PrevParagraph(), pending_style_, pending_units_))
    failed_ = true;
  pending_units_.clear();
  pending_style_ = now;
}

// Ends the current paragraph. If no text had made it yet, it is made now, so an empty line is
// kept: "a\par\par b" gives three paragraphs, the middle one empty.
void Reader::ParagraphBreak() {
  FlushText(true);
  if (paragraph_pending_) ReportParagraph();
  paragraph_pending_ = true;
}

// Adds one byte in the code page of the current group. A tab owed by "\cell" goes in first, and a
// change of style flushes what came before. If only the effective page changes, the earlier bytes
// are converted with their own page and the run continues.
void Reader::TextByte(uint8_t byte) {
  if (cell_tab_pending_) {
    cell_tab_pending_ = false;
    TextUnit(u'\t');
  }
  const ZnRunStyle now = StyleOfGroup();
  if (!(now == pending_style_) && (!pending_units_.empty() || !pending_bytes_.empty())) FlushText(false);
  if (pending_units_.empty() && pending_bytes_.empty()) pending_style_ = now;
  const uint32_t page = State().code_page;
  if (!pending_bytes_.empty() && EffectiveCodePage(page) != EffectiveCodePage(pending_page_)) ConvertPendingBytes();
  pending_page_ = page;
  pending_bytes_ += static_cast<char>(byte);
}

void Reader::TextUnit(char16_t unit) {
  if (cell_tab_pending_) {
    // Cleared before the nested call, which would otherwise find the flag still set and call
    // itself without end.
    cell_tab_pending_ = false;
    TextUnit(u'\t');
  }
  const ZnRunStyle now = StyleOfGroup();
  if (!(now == pending_style_) && (!pending_units_.empty() || !pending_bytes_.empty())) FlushText(false);
  if (pending_units_.empty() && pending_bytes_.empty()) pending_style_ = now;
  // Earlier bytes must become units before this one is added, or the text would change its order.
  ConvertPendingBytes();
  pending_units_ += unit;
}

// Applies one control to the top state, first by destination and then, for text, by token. Read
// has already limited the parameter to 32 bits, so the cast keeps its value. Words that are not
// handled fall through without effect, which is how unknown RTF is passed over.
void Reader::HandleControl(uint32_t token, const char* word, size_t word_length, bool has_parameter,
                           int64_t parameter) {
  GroupState& g = State();
  const int32_t p = static_cast<int32_t>(parameter);
  if (g.destination == kDestSkip) {
    // "\*" marks a group to be skipped if its word is unknown, and it comes before that word. The
    // group is therefore already skipped when a known destination such as "\fldinst" arrives, and
    // is revived here.
    if (token == kTokPn && !have_list_table_) g.destination = kDestNumbering;
    else if (token == kTokListTable) {
      g.destination = kDestListTable;
      have_list_table_ = true;
    } else if (token == kTokListOverrideTable) {
      g.destination = kDestListOverrideTable;
    } else if (token == kTokFldInst) {
      g.destination = kDestFieldInstruction;
    }
    return;
  }
  switch (g.destination) {
    case kDestFontTable:
      if (token == kTokF) {
        // The charset stays 0, which is page 1252, unless "\fcharset" follows. The name is filled
        // in by Read from the characters after the controls.
        fonts_.push_back({p, u"", 0});
      } else if (token == kTokFCharset && !fonts_.empty()) {
        fonts_.back().charset = p;
      } else if (token == kTokSkip) {
        // A marked group inside an entry is skipped, so its characters do not end up in the font
        // name.
        g.destination = kDestSkip;
      }
      return;
    case kDestColorTable:
      if (token == kTokRed) red_ = p & 0xFF;
      else if (token == kTokGreen) green_ = p & 0xFF;
      else if (token == kTokBlue) blue_ = p & 0xFF;
      return;
    case kDestListTable:
      if (token == kTokList) {
        lists_.emplace_back();
      } else if (token == kTokListId && !lists_.empty()) {
        lists_.back().id = p;
      } else if (token == kTokListLevel && !lists_.empty()) {
        // Past the ninth level the count moves to 10 and stays there, which the range checks
        // reject, so surplus levels cannot overwrite the ninth.
        if (lists_.back().level_count < kMaxListLevel) lists_.back().level_count += 1;
        else lists_.back().level_count = kMaxListLevel + 1;
      } else if (token == kTokLevelNfc && !lists_.empty()) {
        ListEntry& list = lists_.back();
        if (list.level_count >= 1 && list.level_count <= kMaxListLevel &&
            list.styles[list.level_count - 1] == 0) {
          uint32_t style = 0;
          switch (p) {
            case 0:
            case 22:
              style = kZnListStyleDecimal;
              break;
            case 1:
              style = kZnListStyleUpperRoman;
              break;
            case 2:
              style = kZnListStyleLowerRoman;
              break;
            case 3:
              style = kZnListStyleUpperLatin;
              break;
            case 4:
              style = kZnListStyleLowerLatin;
              break;
            // A number format not listed leaves the style at 0, so that the level text can still
            // decide it.
            default:
              break;
          }
          list.styles[list.level_count - 1] = style;
        }
      } else if (token == kTokLevelText) {
        g.destination = kDestLevelText;
      } else if (token == kTokSkip) {
        g.destination = kDestSkip;
      }
      return;
    case kDestLevelText:
      if (token == kTokU && !lists_.empty()) {
        ListEntry& list = lists_.back();
        const char16_t unit = static_cast<char16_t>(p & 0xFFFF);
        if (list.level_count >= 1 && list.level_count <= kMaxListLevel && list.styles[list.level_count - 1] == 0 &&
            unit >= 0x20 && unit != ';')
          list.styles[list.level_count - 1] =
              unit == 0x25AA ? kZnListStyleSquare : unit == 0x25E6 ? kZnListStyleCircle : kZnListStyleDisc;
      }
      return;
    case kDestListOverrideTable:
      if (token == kTokListOverride) overrides_.emplace_back();
      else if (token == kTokListId && !overrides_.empty()) overrides_.back().list_id = p;
      else if (token == kTokLs && !overrides_.empty()) overrides_.back().number = p;
      else if (token == kTokSkip) g.destination = kDestSkip;
      return;
    case kDestNumbering:
    case kDestNumberingTextBefore:
      switch (token) {
        case kTokPnLvl:
          // Levels in the input count from 1 and are kept from 0, limited to 0 to 8: "\pnlvl3" is
          // kept as 2 and "\pnlvl12" as 8.
          g.numbering_level = p < 1 ? 0 : (p > 9 ? 8 : p - 1);
          break;
        case kTokPnLvlBlt:
          g.numbering_style = kZnListStyleDisc;
          g.numbering_level = 0;
          break;
        case kTokPnLvlBody:
          g.numbering_style = kZnListStyleDecimal;
          g.numbering_level = 0;
          break;
        case kTokPnDec:
          g.numbering_style = kZnListStyleDecimal;
          break;
        case kTokPnLcLtr:
          g.numbering_style = kZnListStyleLowerLatin;
          break;
        case kTokPnUcLtr:
          g.numbering_style = kZnListStyleUpperLatin;
          break;
        case kTokPnLcRm:
          g.numbering_style = kZnListStyleLowerRoman;
          break;
        case kTokPnUcRm:
          g.numbering_style = kZnListStyleUpperRoman;
          break;
        case kTokPnTxtB:
          g.destination = kDestNumberingTextBefore;
          break;
        case kTokPnTxtA:
        case kTokSkip:
          g.destination = kDestSkip;
          break;
        case kTokU:
          if (g.destination == kDestNumberingTextBefore && g.numbering_style <= kZnListStyleSquare) {
            const char16_t unit = static_cast<char16_t>(p & 0xFFFF);
            g.numbering_style =
                unit == 0x25AA ? kZnListStyleSquare : unit == 0x25E6 ? kZnListStyleCircle : kZnListStyleDisc;
          }
          break;
        default:
          break;
      }
      return;
    case kDestListText:
      if (token == kTokU) g.list_text_printable = true;
      return;
    case kDestFieldInstruction:
      // A "\u" in the instruction has its fallback characters after it, as
      // in text.
      if (token == kTokU) {
        instruction_ += static_cast<char16_t>(p & 0xFFFF);
        skip_count_ = g.uc;
      } else if (token == kTokTab) {
        instruction_ += u'\t';
      }
      return;
    default:
      break;
  }
  // The text destination.
  switch (token) {
    case kTokSkip:
      g.destination = kDestSkip;
      return;
    case kTokFontTable:
      g.destination = kDestFontTable;
      return;
    case kTokColorTable:
      g.destination = kDestColorTable;
      return;
    case kTokPn:
      if (!have_list_table_) g.destination = kDestNumbering;
      else g.destination = kDestSkip;
      return;
    case kTokListTable:
      g.destination = kDestListTable;
      have_list_table_ = true;
      return;
    case kTokListOverrideTable:
      g.destination = kDestListOverrideTable;
      return;
    case kTokListText:
      g.destination = kDestListText;
      return;
    case kTokFldInst:
      g.destination = kDestFieldInstruction;
      return;
    case kTokLine:
    case kTokPar:
    case kTokRow:
      // Both "\line" and a backslash before a newline have this token, and the length tells them
      // apart. The word, four letters long, is a break inside the paragraph; the symbol ends the
      // paragraph as "\par" does.
      if (token == kTokLine && word_length == 4) {
        // A soft break: the line separator of the writer's "\line ".
        TextUnit(u'\x0B');
        return;
      }
      // The tab owed by the last "\cell" is dropped at the end of the row, so "a\cell b\cell\row"
      // reads as a, tab, b with no tab at the end.
      cell_tab_pending_ = false;
      ParagraphBreak();
      return;
    case kTokTab:
      TextUnit(u'\t');
      return;
    case kTokU: {
      const char16_t unit = static_cast<char16_t>(static_cast<uint32_t>(p) & 0xFFFF);
      if (unit == 0x2028 || unit == 0x2029) ParagraphBreak();
      else TextUnit(unit);
      skip_count_ = g.uc;
      return;
    }
    case kTokUc:
      g.uc = p < 0 ? 0 : p;
      return;
    case kTokBullet:
      TextUnit(u'\u2022');
      return;
    case kTokLQuote:
      TextUnit(u'\u2018');
      return;
    case kTokRQuote:
      TextUnit(u'\u2019');
      return;
    case kTokLDblQuote:
      TextUnit(u'\u201C');
      return;
    case kTokRDblQuote:
      TextUnit(u'\u201D');
      return;
    case kTokCell:
      // The tab is only owed here. TextByte or TextUnit adds it when more text follows in the row.
      cell_tab_pending_ = true;
      return;
    case kTokDeff:
      default_font_ = p;
      return;
    case kTokAnsi:
      document_page_ = kWindowsPage + 1252;
      return;
    case kTokMac:
      document_page_ = kPageMacintosh;
      return;
    case kTokPc:
      document_page_ = kWindowsPage + 437;
      return;
    case kTokPca:
      document_page_ = kWindowsPage + 850;
      return;
    case kTokAnsiCpg:
      // Replaces the page set by "\ansi" earlier in the header; whichever of these words comes
      // last decides.
      document_page_ = kWindowsPage + static_cast<uint32_t>(p & 0xFFFF);
      return;
    case kTokBold:
      // A toggle word turns on without a parameter or with one other than 0, so "\b" and "\b1" set
      // bold and "\b0" clears it. The toggles below follow the same rule.
      g.flags = (!has_parameter || p != 0) ? (g.flags | kFlagBold) : (g.flags & ~kFlagBold);
      return;
    case kTokItalic:
      g.flags = (!has_parameter || p != 0) ? (g.flags | kFlagItalic) : (g.flags & ~kFlagItalic);
      return;
    case kTokStrike:
      g.flags = (!has_parameter || p != 0) ? (g.flags | kFlagStrike) : (g.flags & ~kFlagStrike);
      return;
    case kTokUl:
      g.flags = (!has_parameter || p != 0) ? (g.flags | kFlagUnderline) : (g.flags & ~kFlagUnderline);
      return;
    case kTokUlNone:
      g.flags &= ~kFlagUnderline;
      return;
    case kTokRaised:
      g.flags = (!has_parameter || p != 0) ? ((g.flags | kFlagRaised) & ~kFlagLowered) : (g.flags & ~kFlagRaised);
      return;
    case kTokLowered:
      g.flags = (!has_parameter || p != 0) ? ((g.flags | kFlagLowered) & ~kFlagRaised) : (g.flags & ~kFlagLowered);
      return;
    case kTokNoSuperSub:
      g.flags &= ~(kFlagRaised | kFlagLowered);
      return;
    case kTokPlain:
      g.font_name.clear();
      g.flags = 0;
      g.size = 0;
      return;
    case kTokF:
      // The name is copied into the state, and the font's charset also decides how the bytes that
      // follow are converted. A number that is not in the table leaves font and page as they were,
      // so the font table has to come before the text.
      for (const FontEntry& font : fonts_) {
        if (font.number != p) continue;
        g.font_name = font.name;
        g.code_page = CodePageOfCharset(font.charset);
        break;
      }
      return;
    case kTokFs:
      g.size = p;
      return;
    case kTokCf:
      // A number outside the table gives -1, which takes the colour away instead of keeping the
      // earlier one.
      g.text_color = ColorAt(parameter);
      return;
    case kTokCb:
      g.back_color = ColorAt(parameter);
      return;
    case kTokPard:
      // Only paragraph formatting is reset here; character formatting and fields keep their
      // values. Without this word a paragraph inherits the settings of the one before it, as
      // "\par" leaves the state alone.
      g.align = 0;
      g.list_level = 0;
      g.list_override = 0;
      g.numbering_style = 0;
      g.numbering_level = 0;
      g.border_width = g.border_spacing = 0;
      g.first_indent = g.left_indent = g.right_indent = 0;
      g.space_before = g.space_after = 0;
      g.background = g.border_color = -1;
      return;
    case kTokLs:
      g.list_override = p;
      return;
    case kTokIlvl:
      g.list_level = p < 0 ? 0 : (p > 8 ? 8 : p);
      return;
    case kTokCbPat:
      g.background = ColorAt(parameter);
      return;
    case kTokBrdrW:
      g.border_width = p;
      return;
    case kTokBrdrCf:
      g.border_color = ColorAt(parameter);
      return;
    case kTokBrdSp:
      g.border_spacing = p;
      return;
    case kTokFi:
      g.first_indent = p;
      return;
    case kTokLi:
      g.left_indent = p;
      return;
    case kTokRi:
      g.right_indent = p;
      return;
    case kTokSb:
      g.space_before = p;
      return;
    case kTokSa:
      g.space_after = p;
      return;
    case kTokQl:
      g.align = 0;
      return;
    case kTokQc:
      g.align = 1;
      return;
    case kTokQr:
      g.align = 2;
      return;
    default:
      (void)word;
      return;
  }
}

bool IsHex(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// The character must have passed IsHex. The comparisons rely on ASCII order, digits before
// capitals before small letters: 'F' is above '9' and below 'a', so it takes the last branch and
// gives 15.
uint8_t HexValue(uint8_t c) {
  return static_cast<uint8_t>(c <= '9' ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10));
}

// Splits the input into braces, controls and characters until it ends or something fails. False
// means malformed input, groups nested too deep, or a failed sink; what was gathered up to then
// stays for Finish. Each branch moves pos_ forward before it continues, so the loop always ends.
bool Reader::Read() {
  // The base group must exist before StyleOfGroup or any control reads the state.
  groups_.emplace_back();
  pending_style_ = StyleOfGroup();
  while (pos_ < length_ && !failed_) {
    const uint8_t c = in_[pos_];
    if (c == '{') {
      pos_ += 1;
      if (!OpenGroup()) return false;
      continue;
    }
    if (c == '}') {
      pos_ += 1;
      if (!CloseGroup()) return false;
      continue;
    }
    // Line ends in the source are only layout. They are dropped before the fallback count is
    // looked at, so they do not use it up.
    if (c == '\r' || c == '\n') {
      pos_ += 1;
      continue;
    }
    // A character the \uc count still skips.
    const bool skipping = skip_count_ > 0;
    if (c != '\\') {
      pos_ += 1;
      if (skipping) {
        skip_count_ -= 1;
        continue;
      }
      GroupState& g = State();
      if (g.destination == kDestText) {
        TextByte(c);
      } else if (g.destination == kDestFontTable) {
        // The semicolon ends a font entry and is not part of its name.
        if (!fonts_.empty() && c != ';') {
          std::u16string units;
          ZnCodePageBytesToUnits(1252, &c, 1, units);
          fonts_.back().name += units;
        }
      } else if (g.destination == kDestColorTable) {
        if (c == ';') {
          // An entry that named no component is the empty default.
          colors_.push_back(red_ | (green_ << 8) | (blue_ << 16));
          red_ = green_ = blue_ = 0;
        }
      } else if (g.destination == kDestFieldInstruction) {
        std::u16string units;
        ZnCodePageBytesToUnits(1252, &c, 1, units);
        instruction_ += units;
      } else if (g.destination == kDestListText) {
        if (c != ' ') g.list_text_printable = true;
      } else if (g.destination == kDestLevelText && !lists_.empty()) {
        ListEntry& list = lists_.back();
        if (list.level_count >= 1 && list.level_count <= kMaxListLevel && list.styles[list.level_count - 1] == 0 &&
            c >= 0x20 && c != ';')
          list.styles[list.level_count - 1] = kZnListStyleDisc;
      } else if (g.destination == kDestNumberingTextBefore && g.numbering_style <= kZnListStyleSquare) {
        g.numbering_style = kZnListStyleDisc;
      }
      continue;
    }
    // A control.
    pos_ += 1;
    // A backslash as the last byte has nothing to escape, so the input is cut short.
    if (pos_ >= length_) return false;
    const uint8_t next = in_[pos_];
    if (next == '\'') {
      // Both digits must be inside the input: pos_ is at the quote here, so pos_ + 2 is the last
      // byte read. The digits e and 9 give 0xE << 4 | 9, which is 0xE9.
      if (pos_ + 2 >= length_ || !IsHex(in_[pos_ + 1]) || !IsHex(in_[pos_ + 2])) return false;
      const uint8_t byte = static_cast<uint8_t>(HexValue(in_[pos_ + 1]) << 4 | HexValue(in_[pos_ + 2]));
      pos_ += 3;
      // An escaped byte counts as one fallback character, although it takes four bytes in the
      // input.
      if (skipping) {
        skip_count_ -= 1;
        continue;
      }
      GroupState& g = State();
      if (g.destination == kDestText) {
        TextByte(byte);
      } else if (g.destination == kDestFontTable && !fonts_.empty()) {
        std::u16string units;
        ZnCodePageBytesToUnits(1252, &byte, 1, units);
        fonts_.back().name += units;
      } else if (g.destination == kDestFieldInstruction) {
        std::u16string units;
        ZnCodePageBytesToUnits(1252, &byte, 1, units);
        instruction_ += units;
      } else if (g.destination == kDestListText) {
        g.list_text_printable = true;
      }
      continue;
    }
    if (next == '\\' || next == '{' || next == '}') {
      pos_ += 1;
      if (skipping) {
        skip_count_ -= 1;
        continue;
      }
      GroupState& g = State();
      if (g.destination == kDestText) TextByte(next);
      else if (g.destination == kDestFieldInstruction) instruction_ += static_cast<char16_t>(next);
      else if (g.destination == kDestFontTable && !fonts_.empty()) fonts_.back().name += static_cast<char16_t>(next);
      else if (g.destination == kDestListText) g.list_text_printable = true;
      continue;
    }
    const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
    if (!letter) {
      // A control symbol.
      pos_ += 1;
      const char symbol = static_cast<char>(next);
      // A symbol is dropped as one fallback character, except "\*", which has to be seen so that
      // its group is skipped.
      if (skipping && next != '*') {
        skip_count_ -= 1;
        continue;
      }
      HandleControl(TokenOf(&symbol, 1), &symbol, 1, false, 0);
      continue;
    }
    const size_t word_start = pos_;
    while (pos_ < length_ && ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z'))) {
      pos_ += 1;
      // The 32nd letter ends the reading, so a long stretch of letters after a backslash is not
      // taken for a control word.
      if (pos_ - word_start > 31) return false;
    }
    const size_t word_length = pos_ - word_start;
    bool has_parameter = false;
    int64_t parameter = 0;
    const size_t parameter_start = pos_;
    bool negative = false;
    if (pos_ < length_ && in_[pos_] == '-') {
      negative = true;
      pos_ += 1;
    }
    while (pos_ < length_ && in_[pos_] >= '0' && in_[pos_] <= '9') {
      has_parameter = true;
      // Digits past this size are read but no longer added, so the value stays below 10^13 and
      // cannot overflow 64 bits. The number is then limited to 32 bits below. More than 19
      // characters, the sign included, count as malformed.
      if (parameter < 1000000000000LL) parameter = parameter * 10 + (in_[pos_] - '0');
      pos_ += 1;
      if (pos_ - parameter_start > 19) return false;
    }
    // A minus without digits is not a parameter: it is given back and read as text, so "\b-x"
    // turns bold on and then reads "-x".
    if (negative && !has_parameter) pos_ = parameter_start;
    if (negative) parameter = -parameter;
    // Parameters saturate before they narrow.
    if (parameter > 2147483647LL) parameter = 2147483647LL;
    if (parameter < -2147483647LL) parameter = -2147483647LL;
    // One blank after a control word ends the word and is not text. A second blank would be.
    if (pos_ < length_ && in_[pos_] == ' ') pos_ += 1;
    const char* word = reinterpret_cast<const char*>(in_ + word_start);
    const uint32_t token = TokenOf(word, word_length);
    // Handled before the fallback check and without regard to the destination, because the raw
    // bytes may hold braces and backslashes that must never be read as RTF. A negative length
    // counts as 0, and one longer than the input stops at its end.
    if (token == kTokBin) {
      // Binary data: skipped, at most what is left; with its data it counts
      // as one skipped character.
      const size_t left = length_ - pos_;
      const size_t count = parameter < 0 ? 0 : static_cast<size_t>(parameter);
      pos_ += count < left ? count : left;
      if (skipping) skip_count_ -= 1;
      continue;
    }
    // A whole control word with its parameter counts as one fallback character, and its effect is
    // dropped with it.
    if (skipping) {
      skip_count_ -= 1;
      continue;
    }
    HandleControl(token, word, word_length, has_parameter, parameter);
  }
  return !failed_;
}

}  // namespace

// *r_complete tells whether all of the input was read; after an error the ring still holds
// everything up to that point. The caller owns the ring. The bytes are read in place and must stay
// valid during the call.
ZnParagraph* ZnFieldImportRtfBytes(ZnField* field, const uint8_t* bytes, size_t length, bool* r_complete) {
  Reader reader(field, bytes, length);
  *r_complete = reader.Read();
  // What was read before an error stays, the pending text with it.
  reader.Finish();
  return reader.TakeRing();
}

// A name is read through its string, data as the bytes it holds, and a string through a native
// copy. Null or any other type is read as empty input, which gives one empty paragraph rather than
// null.
ZnParagraph* ZnFieldImportRtf(ZnField* field, ZnValueRef value, bool* r_complete) {
  ZnStringRef text = nullptr;
  if (value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeName) value = ZnNameGetString(value);
  if (value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeData) {
    return ZnFieldImportRtfBytes(field, ZnDataGetBytePtr(value), ZnDataGetLength(value), r_complete);
  }
  if (value == nullptr || ZnValueGetTypeCode(value) != kZnValueTypeCodeString) {
    return ZnFieldImportRtfBytes(field, nullptr, 0, r_complete);
  }
  // The reader works directly in the characters of this copy, so it may be released only after the
  // import has returned.
  if (!ZnStringNativeCopy(value, &text)) return nullptr;
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(text, &length);
  ZnParagraph* ring = ZnFieldImportRtfBytes(field, reinterpret_cast<const uint8_t*>(chars), length, r_complete);
  ZnValueRelease(text);
  return ring;
}
