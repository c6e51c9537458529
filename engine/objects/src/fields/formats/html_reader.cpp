// The HTML reader: one forward scan without a document tree. Block tags cut
// paragraphs, character tags push and pop entries of a style stack, and text
// gathers in a pending run that goes into the last paragraph whenever its
// style changes. The dialect the writer produces reads back exactly; tags
// and attributes the reader does not know are dropped, their content kept.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/color.h"
#include "fields/formats/html_entities.h"
#include "fields/formats/run_style.h"
#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "objects/field.h"

namespace {

// The numeric order carries meaning. Ids below kFirstCharacterTag are block entries on the style
// stack and ids from it upwards are character entries, while the six headings must stay
// consecutive because their offset from kTagH1 indexes the size table.
enum Tag : uint32_t {
  kTagNone = 0,
  kTagP = 1,
  kTagLi = 2,
  kTagH1 = 3,
  kTagH6 = 8,
  kTagBlockquote = 9,
  kTagDt = 10,
  kTagDd = 11,
  kTagBr = 12,
  kTagHr = 13,
  kTagOl = 14,
  kTagUl = 15,
  kTagPre = 16,
  kTagA = 18,
  kTagImg = 19,
  kTagFont = 20,
  kTagB = 21,
  kTagI = 22,
  kTagU = 23,
  kTagStrike = 24,
  kTagCondensed = 25,
  kTagExpanded = 26,
  kTagBox = 27,
  kTagThreeDBox = 28,
  kTagSub = 29,
  kTagSup = 30,
  kTagSpan = 31,
  kTagMeta = 34,
  kTagIgnored = 100,
  kTagUnknown = 101,
};
constexpr uint32_t kFirstCharacterTag = 17;

struct TagName {
  const char* name;
  uint32_t id;
};

// Several names may share an id, so "strong" can be closed by "/b" and "em" by "/i". Names mapped
// to kTagIgnored end in the same default branch of HandleTag as unknown ones.
constexpr TagName kTags[] = {
    {"p", kTagP},          {"li", kTagLi},         {"h1", 3},
    {"h2", 4},             {"h3", 5},              {"h4", 6},
    {"h5", 7},             {"h6", 8},              {"blockquote", kTagBlockquote},
    {"dt", kTagDt},        {"dd", kTagDd},         {"br", kTagBr},
    {"hr", kTagHr},        {"ol", kTagOl},         {"ul", kTagUl},
    {"pre", kTagPre},      {"a", kTagA},           {"img", kTagImg},
    {"font", kTagFont},    {"b", kTagB},           {"strong", kTagB},
    {"i", kTagI},          {"em", kTagI},          {"u", kTagU},
    {"strike", kTagStrike}, {"condensed", kTagCondensed}, {"expanded", kTagExpanded},
    {"box", kTagBox},      {"threedbox", kTagThreeDBox}, {"sub", kTagSub},
    {"sup", kTagSup},      {"span", kTagSpan},     {"meta", kTagMeta},
    {"title", kTagIgnored}, {"head", kTagIgnored}, {"html", kTagIgnored},
    {"body", kTagIgnored}, {"address", kTagIgnored}, {"big", kTagIgnored},
    {"caption", kTagIgnored}, {"cite", kTagIgnored}, {"code", kTagIgnored},
    {"def", kTagIgnored},  {"small", kTagIgnored}, {"var", kTagIgnored},
    {"table", kTagIgnored}, {"td", kTagIgnored},   {"th", kTagIgnored},
    {"tr", kTagIgnored},   {"tt", kTagIgnored},
};

// The order is the encoding: the position plus one is the list style stored in the paragraph, so
// "disc" is 1 and "1" is 4.
constexpr const char* kListTypeNames[] = {"disc", "circle", "square", "1", "a", "A", "i", "I"};
// The position is the value put into the low two bits of the paragraph style, so "center" is 1.
constexpr const char* kAlignNames[] = {"left", "center", "right", "justify"};
constexpr uint32_t kMaxListDepth = 16;
// Bold is the plain value with its low four bits replaced by 7: 85 is 0x55, and 0x50 | 7 is 0x57,
// or 87. The b tag reaches the same value through set_style.
constexpr uint16_t kBold = 87;
constexpr uint16_t kPlain = 85;

// Only the ASCII letters of the first argument are lowered, so the second must already be in lower
// case to match.
bool EqualsCaseless(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

uint32_t TagId(const std::string& name) {
  for (const TagName& tag : kTags)
    if (EqualsCaseless(name, tag.name)) return tag.id;
  return kTagUnknown;
}

// The flag has_value tells a bare name such as nowrap from one followed by "=", even when the
// value after it is empty.
struct Attribute {
  std::string name;
  std::u16string value;
  bool has_value = false;
};

struct ListLevel {
  uint32_t style = 0;
  int64_t start = 0;
  uint32_t tag = 0;
};

// An entry holds the complete style in force inside its tag, not a difference, so removing it
// brings back the style beneath without further work.
struct StackEntry {
  uint32_t tag;
  ZnRunStyle style;
};

// Integers of attribute values: an optional sign and digits, saturating;
// anything else is 0 (with *r_number false).
int64_t ParseInteger(const std::u16string& text, bool* r_number = nullptr, bool* r_signed = nullptr) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') i += 1;
  bool negative = false;
  bool sign = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    sign = true;
    i += 1;
  }
  int64_t value = 0;
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Growth stops once the value reaches 100000000000, so it stays below 10^12 and cannot
    // overflow. Fifteen nines give 999999999999; the remaining digits are still consumed and the
    // text still counts as a number.
    if (value < 100000000000LL) value = value * 10 + (text[i] - '0');
    digits = true;
    i += 1;
  }
  // The digits must reach the end of the text: " 12" is 12, but "12px" and "12 " are not numbers
  // and give 0.
  const bool ok = digits && i == text.size();
  if (r_number != nullptr) *r_number = ok;
  if (r_signed != nullptr) *r_signed = sign;
  if (!ok) return 0;
  return negative ? -value : value;
}

int16_t Clamp16(int64_t value) {
  return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}
uint8_t Clamp8(int64_t value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

bool ParseColorValue(const std::u16string& text, uint32_t* r_color) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(text.data()), static_cast<uint32_t>(text.size()),
                               &string))
    return false;
  ZnColor color = {};
  const bool ok = ZnColorParseValue(string, &color);
  ZnValueRelease(string);
  // On failure *r_color is left untouched, so callers keep the color they had. On success the high
  // byte of each channel is packed under an opaque alpha: red 0xFFFF, green 0x8000 and blue 0 give
  // 0xFFFF8000.
  if (!ok) return false;
  *r_color = 0xFF000000u | ((uint32_t{color.red} >> 8) << 16) | ((uint32_t{color.green} >> 8) << 8) |
             (uint32_t{color.blue} >> 8);
  return true;
}

// "n,n,...": stops (a smaller number adds to the one before); false for a
// number that does not parse or a list past 65535.
bool ParseTabStops(const std::u16string& text, std::vector<uint16_t>* r_stops) {
  size_t from = 0;
  int64_t previous = 0;
  while (from <= text.size() && !text.empty()) {
    size_t to = text.find(u',', from);
    if (to == std::u16string::npos) to = text.size();
    bool ok = false;
    int64_t stop = ParseInteger(text.substr(from, to - from), &ok);
    if (!ok || stop < 0) return false;
    // A stop smaller than its predecessor is taken as a distance from it. "100,50,50" gives 100,
    // 150 and 200, since previous holds the sum and not the number read.
    if (!r_stops->empty() && stop < previous) stop += previous;
    if (stop > 65535) return false;
    r_stops->push_back(static_cast<uint16_t>(stop));
    previous = stop;
    from = to + 1;
    // Leaving here ends the list after its last number. With a trailing comma the loop instead
    // goes round once more, finds an empty number and refuses the whole list.
    if (to == text.size()) break;
  }
  return r_stops->size() <= 65535;
}

bool ContainsUtf8(const std::u16string& text) {
  std::string lowered;
  for (char16_t c : text) lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : (c < 128 ? c : '?'));
  return lowered.find("utf-8") != std::string::npos;
}

// Text moves from the input to run_, and Flush moves it to the last paragraph of ring_, making
// that paragraph first if fresh_ is set. The top of stack_ gives the style of new text, while
// run_style_ keeps the style of text already gathered. Tags only change this state, so a closed
// block costs nothing until something follows it. One Reader serves one Run.
class Reader {
 public:
  Reader(ZnField* field, const uint8_t* bytes, size_t length, bool utf8, bool locked)
      : field_(field), in_(bytes), length_(length), utf8_(utf8), locked_(locked) {
    // The bottom entry holds the default style and is never popped by the closing helpers, which
    // keeps Current() valid at all times.
    stack_.push_back({kTagNone, ZnRunStyle()});
  }
  // Run clears ring_ when it hands the paragraphs over, so this deletes only a ring that was never
  // returned.
  ~Reader() { ZnParagraphRingDelete(ring_); }

  ZnParagraph* Run();

 private:
  // ---- Input ----
  bool AtEnd() const { return pos_ >= length_; }
  uint8_t Byte(size_t at) const { return at < length_ ? in_[at] : 0; }
  // A "<" or "&" followed by a space or by the end of the input is ordinary text, as in "a < b".
  bool IsBlankOrEnd(size_t at) const { return at >= length_ || in_[at] == ' '; }

  // Decodes text bytes from..to into code points, calling add for each.
  template <typename Add>
  void DecodeText(size_t from, size_t to, Add add) const;
  bool ParseReference(size_t at, size_t limit, uint32_t* r_codepoint, size_t* r_next) const;
  bool ParseTag(bool* r_closing, std::string* r_name, std::vector<Attribute>* r_attributes);
  std::u16string DecodeValue(size_t from, size_t to) const;

  // ---- Building ----
  const ZnRunStyle& Current() const { return stack_.back().style; }
  void AppendCodepoint(uint32_t codepoint);
  void Flush();
  void MakeParagraph(const ZnTextParagraphAttrs* attrs);
  void EndBlock();
  void PopCharacterEntries();
  void PopTo(uint32_t tag, bool stop_at_block);
  void PushStyle(uint32_t tag, const ZnRunStyle& style) { stack_.push_back({tag, style}); }
  void HandleTag(bool closing, uint32_t id, const std::vector<Attribute>& attributes);
  void HandleParagraphTag(const std::vector<Attribute>& attributes);
  void HandleCharacterTag(uint32_t id, const std::vector<Attribute>& attributes);
  void HandleBreak();

  ZnField* field_;
  const uint8_t* in_;
  size_t length_;
  size_t pos_ = 0;
  bool utf8_;
  bool locked_;
  // True while no paragraph is open for text; the next flushed run must then make one.
  bool fresh_ = true;
  // True at the beginning and just after an opening tag, where a line end in the source adds
  // nothing to the text.
  bool at_start_ = true;
  bool preformatted_ = false;
  bool failed_ = false;

  ZnParagraph* ring_ = nullptr;
  std::vector<StackEntry> stack_;
  // The style of the text waiting in run_. It can differ from Current() once a tag has been read,
  // and that difference is what makes AppendCodepoint flush.
  ZnRunStyle run_style_;
  std::u16string run_;

  // Zero means outside any list; otherwise it indexes levels_, whose slot 0 stays unused. That is
  // why the array has one more entry than kMaxListDepth.
  uint32_t depth_ = 0;
  ListLevel levels_[kMaxListDepth + 1];
  bool item_open_ = false;
  int64_t item_value_ = 0;
  // Counts the paragraphs made for the open item. Only the first shows a marker or number; later
  // ones take the skip style.
  uint32_t item_paragraphs_ = 0;
};

template <typename Add>
void Reader::DecodeText(size_t from, size_t to, Add add) const {
  size_t i = from;
  while (i < to) {
    const uint8_t byte = in_[i];
    if (!utf8_) {
      add(ZnUnicodeNativeToUnit(byte));
      i += 1;
      continue;
    }
    if (byte < 0x80) {
      add(byte);
      i += 1;
      continue;
    }
    // Lead and continuation bytes of UTF-8 are all 0x80 or above, so a stretch of such bytes holds
    // whole sequences and can be converted in one call. UTF-16 never needs more units than UTF-8
    // needs bytes, hence the buffer size.
    size_t end = i;
    while (end < to && in_[end] >= 0x80) end += 1;
    std::vector<ZnChar> units(end - i + 1);
    const uint32_t count = ZnUnicodeUTF8ToUnits(reinterpret_cast<const char*>(in_ + i), static_cast<uint32_t>(end - i),
                                                units.data(), static_cast<uint32_t>(units.size()));
    for (uint32_t k = 0; k < count && k < units.size(); ++k) {
      uint32_t c = units[k];
      // A valid surrogate pair is joined into one code point and skips its second unit; a
      // surrogate left alone becomes U+FFFD.
      if (c >= 0xD800 && c <= 0xDBFF && k + 1 < count && units[k + 1] >= 0xDC00 && units[k + 1] <= 0xDFFF) {
        c = ZnUnicodeSurrogatesToCodepoint(units[k], units[k + 1]);
        k += 1;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = 0xFFFD;
      }
      add(c);
    }
    i = end;
  }
}

bool Reader::ParseReference(size_t at, size_t limit, uint32_t* r_codepoint, size_t* r_next) const {
  // From "&": a ";" within 16 characters.
  size_t semicolon = at + 1;
  while (semicolon < limit && semicolon <= at + 16 && in_[semicolon] != ';') semicolon += 1;
  // The ";" may stand at most 16 bytes after the "&", so a name has up to 15 bytes. On false the
  // caller keeps the "&" as text and reads on right behind it.
  if (semicolon >= limit || semicolon > at + 16 || in_[semicolon] != ';') return false;
  const size_t first = at + 1;
  if (first == semicolon) return false;
  uint64_t value = 0;
  if (in_[first] == '#') {
    size_t i = first + 1;
    // Only a small "x" marks a hexadecimal number, though its digits may be in either case.
    const bool hex = i < semicolon && in_[i] == 'x';
    if (hex) i += 1;
    if (i == semicolon) return false;
    for (; i < semicolon; ++i) {
      const uint8_t c = in_[i];
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      value = value * (hex ? 16 : 10) + digit;
      // The cap keeps a long number from overflowing and still leaves it above 0x10FFFF, so it
      // ends as U+FFFD below.
      if (value > 0x110000) value = 0x110000;
    }
    // References to the C1 range go through the native table, as raw bytes do: 150 gives the en
    // dash U+2013, not a control character.
    if (value >= 128 && value <= 159) value = ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(value));
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
  } else {
    value = ZnHtmlEntityCodepoint(reinterpret_cast<const char*>(in_ + first), static_cast<uint32_t>(semicolon - first));
    if (value == 0) return false;
  }
  *r_codepoint = static_cast<uint32_t>(value);
  *r_next = semicolon + 1;
  return true;
}

std::u16string Reader::DecodeValue(size_t from, size_t to) const {
  std::u16string value;
  // Appends one code point as one or two UTF-16 units.
  auto add = [&](uint32_t c) {
    // As in text: NUL is the replacement character and the C1 range reads
    // through Windows-1252, so that values survive being written again.
    if (c == 0) c = 0xFFFD;
    if (c >= 0x80 && c <= 0x9F) c = ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(c));
    if (c >= 0x10000) {
      ZnChar pair[2];
      ZnUnicodeCodepointToSurrogates(c, pair);
      value += static_cast<char16_t>(pair[0]);
      value += static_cast<char16_t>(pair[1]);
    } else {
      value += static_cast<char16_t>(c);
    }
  };
  size_t i = from;
  while (i < to) {
    if (in_[i] == '&') {
      uint32_t c = 0;
      size_t next = 0;
      if (ParseReference(i, to, &c, &next)) {
        add(c);
        i = next;
        continue;
      }
      add('&');
      i += 1;
      continue;
    }
    size_t end = i;
    while (end < to && in_[end] != '&') end += 1;
    // Without UTF-8 each byte goes in as its own code point, and add sends 0x80 to 0x9F through
    // the native table. So 0xE9 becomes U+00E9, while 0x96 becomes U+2013.
    if (utf8_) DecodeText(i, end, add);
    else
      for (size_t k = i; k < end; ++k) add(in_[k]);
    i = end;
  }
  return value;
}

// Reads a tag from "<" at pos_. The position moves past the tag only on success; false means the
// input ended inside it, and Run then drops the rest.
bool Reader::ParseTag(bool* r_closing, std::string* r_name, std::vector<Attribute>* r_attributes) {
  size_t i = pos_ + 1;
  *r_closing = false;
  if (i < length_ && in_[i] == '/') {
    *r_closing = true;
    i += 1;
  }
  const size_t name_start = i;
  while (i < length_ && in_[i] != ' ' && in_[i] != '>' && !(in_[i] == '/' && Byte(i + 1) == '>')) i += 1;
  if (i >= length_) return false;
  r_name->assign(reinterpret_cast<const char*>(in_ + name_start), i - name_start);
  for (;;) {
    while (i < length_ && in_[i] == ' ') i += 1;
    if (i >= length_) return false;
    if (in_[i] == '>') {
      pos_ = i + 1;
      return true;
    }
    // "/>" ends the tag but does not set *r_closing, so a self-closed tag is handled as an opening
    // one.
    if (in_[i] == '/' && Byte(i + 1) == '>') {
      pos_ = i + 2;
      return true;
    }
    const size_t attribute_start = i;
    while (i < length_ && in_[i] != '=' && in_[i] != '>' && in_[i] != ' ') i += 1;
    if (i >= length_) return false;
    Attribute attribute;
    attribute.name.assign(reinterpret_cast<const char*>(in_ + attribute_start), i - attribute_start);
    if (in_[i] == '=') {
      i += 1;
      if (i >= length_) return false;
      size_t from = i;
      size_t to = i;
      // Inside quotes a ">" or a space belongs to the value; without quotes either one ends it.
      // Only the same mark closes a quoted value, so the other kind may appear within.
      if (in_[i] == '"' || in_[i] == '\'') {
        const uint8_t mark = in_[i];
        from = i + 1;
        to = from;
        while (to < length_ && in_[to] != mark) to += 1;
        if (to >= length_) return false;
        i = to + 1;
      } else {
        while (to < length_ && in_[to] != '>' && in_[to] != ' ') to += 1;
        if (to >= length_) return false;
        i = to;
      }
      attribute.value = DecodeValue(from, to);
      attribute.has_value = true;
    }
    if (attribute.name.empty() && !attribute.has_value) {
      // A lone "=" or "/": step over it.
      i += 1;
      continue;
    }
    // Duplicates are kept in source order, so a handler that simply assigns while it loops ends
    // with the last one.
    r_attributes->push_back(std::move(attribute));
  }
}

// Writes the pending run with the style it was gathered under, not the current one. The ring is
// circular and ring_ is its head, so the paragraph before the head is the last one.
void Reader::Flush() {
  if (!run_.empty()) {
    if (fresh_) MakeParagraph(nullptr);
    if (ring_ != nullptr && !ZnFieldAppendStyledRun(ring_->PrevParagraph(), run_style_, run_)) failed_ = true;
  }
  run_.clear();
  run_style_ = Current();
}

void Reader::AppendCodepoint(uint32_t codepoint) {
  // Text between the start of a list and its first item, or between two items, belongs to no
  // paragraph and is dropped.
  if (depth_ > 0 && !item_open_) return;
  // A NUL reads as the replacement character, as a reference to 0 does, so
  // that the text survives being written and read again.
  if (codepoint == 0) codepoint = 0xFFFD;
  // C1 controls read through Windows-1252 like the references to them, so
  // that what the writer escapes reads back the same.
  if (codepoint >= 0x80 && codepoint <= 0x9F) codepoint = ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(codepoint));
  // A change of style ends the pending run first. Image text also ends it when the styles are
  // equal, since each image character must stay a run of its own.
  const ZnRunStyle& current = Current();
  if (!run_.empty() && (!(run_style_ == current) || !run_style_.image_source.empty() || !current.image_source.empty()))
    Flush();
  else if (run_.empty())
    run_style_ = current;
  if (codepoint >= 0x10000) {
    ZnChar pair[2];
    ZnUnicodeCodepointToSurrogates(codepoint, pair);
    run_ += static_cast<char16_t>(pair[0]);
    run_ += static_cast<char16_t>(pair[1]);
  } else {
    run_ += static_cast<char16_t>(codepoint);
  }
}

// Appends a paragraph to the ring, adding the list data of the open item to the given attributes.
// A null attrs outside a list passes no record at all.
void Reader::MakeParagraph(const ZnTextParagraphAttrs* attrs) {
  ZnTextParagraphAttrs record = attrs != nullptr ? *attrs : ZnTextParagraphAttrs{};
  const bool listed = depth_ > 0;
  if (listed) {
    const uint32_t style = item_paragraphs_ > 0 ? kZnListStyleSkip : levels_[depth_].style;
    record.present_a |= 0x02;
    // Alignment takes the low two bits, the list style starts at bit 2 and the zero-based depth at
    // bit 6. A centered item of style 4 at depth 2 gives 1 + 16 + 64 = 81.
    record.style = (record.style & 0x3) | (style << 2) | ((depth_ - 1) << 6);
    int64_t index = item_value_;
    // An item without a value of its own uses the start number of the list, which is cleared so
    // that it serves once. With a start of 5 the first item records 5 and the next records no
    // index.
    if (index == 0) {
      index = levels_[depth_].start;
      levels_[depth_].start = 0;
    }
    // Zero and negative numbers are not recorded, and neither is an index for a later paragraph of
    // the same item.
    if (index > 0 && item_paragraphs_ == 0) {
      record.present_c |= 0x02;
      record.list_index = static_cast<uint16_t>(index > 65535 ? 65535 : index);
    }
    item_paragraphs_ += 1;
  }
  if (ZnFieldNewParagraph(field_, &ring_, (attrs != nullptr || listed) ? &record : nullptr) == nullptr) failed_ = true;
  fresh_ = false;
}

// Removes character entries only down to the nearest block entry, so the style of an enclosing
// block survives.
void Reader::PopCharacterEntries() {
  while (stack_.size() > 1 && stack_.back().tag >= kFirstCharacterTag) stack_.pop_back();
}

void Reader::EndBlock() {
  // With no paragraph open and no text pending there is nothing to end. Adjacent block tags
  // therefore make no empty paragraph between them, and a b opened before the first p still
  // applies inside it.
  if (!fresh_ || !run_.empty()) {
    Flush();
    PopCharacterEntries();
    fresh_ = true;
  }
}

// Closes the nearest entry of the tag together with everything opened above it, so "/b" also ends
// an i opened inside the b. Without a match the stack is unchanged. With stop_at_block the search
// ends at a block entry, so a closing character tag cannot undo styles from outside its block.
void Reader::PopTo(uint32_t tag, bool stop_at_block) {
  for (size_t i = stack_.size(); i > 1; --i) {
    const uint32_t each = stack_[i - 1].tag;
    if (each == tag) {
      stack_.resize(i - 1);
      return;
    }
    if (stop_at_block && each < kFirstCharacterTag) return;
  }
}

// Collects the attributes into one record whose present bits tell which fields were given, then
// makes the paragraph at once, so an empty p still yields one. Unknown names are passed over.
void Reader::HandleParagraphTag(const std::vector<Attribute>& attributes) {
  ZnTextParagraphAttrs record = {};
  std::vector<uint16_t> stops;
  ZnStringRef metadata = nullptr;
  for (const Attribute& a : attributes) {
    const std::string& n = a.name;
    if (EqualsCaseless(n, "align")) {
      for (uint32_t k = 0; k < 4; ++k) {
        std::string lowered;
        for (char16_t c : a.value) lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : (c < 128 ? c : '?'));
        if (lowered == kAlignNames[k]) {
          record.present_a |= 0x01;
          record.style = (record.style & ~0x3u) | k;
        }
      }
    } else if (EqualsCaseless(n, "firstindent")) {
      record.present_a |= 0x04;
      record.first_indent = Clamp16(ParseInteger(a.value));
    } else if (EqualsCaseless(n, "listindent")) {
      record.present_b |= 0x04;
      record.list_indent = ZnTextParagraphListIndentOf(ParseInteger(a.value));
    } else if (EqualsCaseless(n, "leftindent")) {
      record.present_a |= 0x08;
      record.left_indent = Clamp16(ParseInteger(a.value));
    } else if (EqualsCaseless(n, "rightindent")) {
      record.present_a |= 0x10;
      record.right_indent = Clamp16(ParseInteger(a.value));
    } else if (EqualsCaseless(n, "spaceabove")) {
      record.present_a |= 0x20;
      record.space_above = Clamp16(ParseInteger(a.value));
    } else if (EqualsCaseless(n, "spacebelow")) {
      record.present_a |= 0x40;
      record.space_below = Clamp16(ParseInteger(a.value));
    } else if (EqualsCaseless(n, "borderwidth")) {
      record.present_b |= 0x02;
      record.border_width = Clamp8(ParseInteger(a.value));
    } else if (EqualsCaseless(n, "padding")) {
      record.present_b |= 0x80;
      record.padding = Clamp8(ParseInteger(a.value));
    } else if (EqualsCaseless(n, "tabstops")) {
      stops.clear();
      if (ParseTabStops(a.value, &stops) && !stops.empty()) record.present_a |= 0x80;
    } else if (EqualsCaseless(n, "bgcolor")) {
      if (ParseColorValue(a.value, &record.background_color)) record.present_b |= 0x01;
    } else if (EqualsCaseless(n, "bordercolor")) {
      if (ParseColorValue(a.value, &record.border_color)) record.present_b |= 0x20;
    } else if (EqualsCaseless(n, "metadata")) {
      if (!a.value.empty()) {
        // A repeated metadata attribute replaces the earlier string, which must be released first.
        if (metadata != nullptr) ZnValueRelease(metadata);
        metadata = nullptr;
        if (ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(a.value.data()),
                                    static_cast<uint32_t>(a.value.size()), &metadata))
          record.present_c |= 0x01;
      }
    } else if (EqualsCaseless(n, "hgrid") || EqualsCaseless(n, "nohgrid")) {
      record.present_b |= 0x08;
      // The positive and the negative name both mark the switch as given; only the value differs,
      // and the later of the two wins.
      record.switches = static_cast<uint8_t>((record.switches & ~kZnParagraphSwitchHGrid) |
                                             (EqualsCaseless(n, "hgrid") ? kZnParagraphSwitchHGrid : 0));
    } else if (EqualsCaseless(n, "vgrid") || EqualsCaseless(n, "novgrid")) {
      record.present_b |= 0x10;
      record.switches = static_cast<uint8_t>((record.switches & ~kZnParagraphSwitchVGrid) |
                                             (EqualsCaseless(n, "vgrid") ? kZnParagraphSwitchVGrid : 0));
    } else if (EqualsCaseless(n, "wrap") || EqualsCaseless(n, "nowrap")) {
      record.present_b |= 0x40;
      record.switches = static_cast<uint8_t>((record.switches & ~kZnParagraphSwitchDontWrap) |
                                             (EqualsCaseless(n, "nowrap") ? kZnParagraphSwitchDontWrap : 0));
    } else if (EqualsCaseless(n, "hidden")) {
      record.switches |= kZnParagraphSwitchHidden;
    }
  }
  // A first indent overrides a list indent, whichever came first in the tag.
  if ((record.present_a & 0x04) != 0) record.present_b &= static_cast<uint8_t>(~0x04);
  if ((record.present_a & 0x80) != 0) {
    // The record only borrows the vector's storage, so it is pointed there after the loop, when
    // the vector no longer grows, and is used before stops goes out of scope.
    record.tab_stops = stops.data();
    record.tab_stop_count = static_cast<uint16_t>(stops.size());
  }
  record.metadata = metadata;
  MakeParagraph(&record);
  // The string is held until MakeParagraph has read the record, and then this function's reference
  // is given up.
  if (metadata != nullptr) ZnValueRelease(metadata);
}

// Starts from a copy of the current style, changes what the tag names and pushes the result, so
// nested tags add up.
void Reader::HandleCharacterTag(uint32_t id, const std::vector<Attribute>& attributes) {
  ZnRunStyle style = Current();
  // Replaces the bits under mask. The first style tag starts from kPlain, so an i on unstyled text
  // gives 85 + 256 = 341.
  auto set_style = [&](uint16_t bits, uint16_t mask) {
    if (!style.has_style) {
      style.has_style = true;
      style.style = kPlain;
    }
    style.style = static_cast<uint16_t>((style.style & ~mask) | bits);
  };
  switch (id) {
    case kTagA: {
      bool href = false;
      bool name = false;
      for (const Attribute& a : attributes) {
        if (EqualsCaseless(a.name, "href")) {
          href = true;
          name = false;
          style.link_text = a.value;
          style.has_link = true;
        } else if (EqualsCaseless(a.name, "name")) {
          name = true;
          href = false;
          style.link_text = a.value;
          style.has_link = true;
        }
      }
      // The later of href and name decides. An anchor with only a name stores its text without the
      // 0x4000 bit, while one with neither attribute still gets the bit.
      if (href || !name) set_style(0x4000, 0x4000);
      break;
    }
    case kTagFont:
      for (const Attribute& a : attributes) {
        if (EqualsCaseless(a.name, "face")) {
          style.font_name = a.value;
          style.has_font = true;
        } else if (EqualsCaseless(a.name, "size")) {
          bool number = false;
          bool sign = false;
          const int64_t n = ParseInteger(a.value, &number, &sign);
          // Zero or a value that is not a number leaves the inherited size alone.
          if (!number || n == 0) continue;
          int64_t size = n;
          if (sign) {
            static constexpr int64_t kRelative[] = {14, 8, 10, 12, 14, 17, 20, 25};
            // A signed size is looked up relative to index 4: "+1" reads index 5 and gives 17,
            // "-2" reads index 2 and gives 10. Outside -4 to 3 the sum itself is the size.
            const int64_t k = n + 4;
            size = k >= 0 && k <= 7 ? kRelative[k] : k;
          }
          style.size = ZnClampImportedSize(size);
          style.has_size = true;
        } else if (EqualsCaseless(a.name, "color")) {
          if (ParseColorValue(a.value, &style.text_color)) style.has_text_color = true;
        } else if (EqualsCaseless(a.name, "bgcolor")) {
          if (ParseColorValue(a.value, &style.back_color)) style.has_back_color = true;
        }
      }
      break;
    case kTagB:
      set_style(7, 0xF);
      break;
    case kTagI:
      set_style(0x100, 0x100);
      break;
    case kTagU:
      set_style(0x1000, 0x1000);
      break;
    case kTagStrike:
      set_style(0x2000, 0x2000);
      break;
    // Condensed and expanded share the mask 0xF0, so the inner one replaces the outer: 0x55
    // becomes 0x35 here and 0x75 for expanded.
    case kTagCondensed:
      set_style(0x30, 0xF0);
      break;
    case kTagExpanded:
      set_style(0x70, 0xF0);
      break;
    case kTagBox:
      set_style(0x400, 0x400);
      break;
    case kTagThreeDBox:
      set_style(0x800, 0x800);
      break;
    case kTagSub:
    case kTagSup: {
      // Sub moves by 4 and sup by -4 unless a shift attribute replaces the amount; a shift that is
      // not a number gives 0.
      int64_t shift = id == kTagSub ? 4 : -4;
      for (const Attribute& a : attributes)
        if (EqualsCaseless(a.name, "shift")) shift = ParseInteger(a.value);
      style.shift = Clamp16(shift);
      style.has_shift = true;
      break;
    }
    case kTagSpan:
      for (const Attribute& a : attributes) {
        if (EqualsCaseless(a.name, "metadata")) {
          style.metadata = a.value;
          style.has_metadata = !a.value.empty();
        }
      }
      break;
    default:
      break;
  }
  // Pushed even if no attribute changed the style, so that the closing tag finds its own entry and
  // not one further out.
  PushStyle(id, style);
}

void Reader::HandleBreak() {
  Flush();
  // Taken after the flush, which may itself have made the paragraph, and before the new one
  // becomes the last.
  ZnParagraph* previous = ring_ != nullptr ? ring_->PrevParagraph() : nullptr;
  // A break with nothing before it needs a first, empty paragraph so that the following text
  // starts on the second line.
  if (ring_ == nullptr) MakeParagraph(nullptr);
  ZnParagraph* paragraph = ZnFieldNewParagraph(field_, &ring_, nullptr);
  if (paragraph == nullptr) {
    failed_ = true;
    return;
  }
  if (previous != nullptr) {
    paragraph->CopyAttrs(*previous);
    // The new line continues the same item, so it keeps the list attributes but shows no marker
    // and repeats no number.
    if (paragraph->GetListStyle() != kZnListStyleNone) paragraph->SetListStyle(kZnListStyleSkip);
    paragraph->SetListIndex(0);
    paragraph->FreeAttrsIfEmpty();
  }
  fresh_ = false;
}

void Reader::HandleTag(bool closing, uint32_t id, const std::vector<Attribute>& attributes) {
  switch (id) {
    case kTagP:
      EndBlock();
      // Inside a list a p counts only within an open item; elsewhere it just ends the block.
      if (!closing && (depth_ == 0 || item_open_)) HandleParagraphTag(attributes);
      break;
    case kTagLi:
      EndBlock();
      // The item itself makes no paragraph. The first text or block tag inside it does, and picks
      // up the value and the counter reset here.
      item_open_ = !closing;
      item_paragraphs_ = 0;
      item_value_ = 0;
      if (!closing) {
        for (const Attribute& a : attributes)
          if (EqualsCaseless(a.name, "value")) item_value_ = ParseInteger(a.value);
      }
      break;
    case kTagBlockquote:
    case kTagDt:
    case kTagDd:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
      EndBlock();
      if (!closing) {
        if (depth_ == 0 || item_open_) MakeParagraph(nullptr);
        ZnRunStyle style = Current();
        if (id >= kTagH1 && id <= kTagH6) {
          static constexpr uint16_t kSizes[] = {34, 24, 18, 14, 12, 10};
          style.has_style = true;
          // The fifth heading level is bold with the 0x100 bit that the i tag sets: 87 + 256 =
          // 343.
          style.style = id == 7 ? 343 : kBold;
          style.has_size = true;
          style.size = kSizes[id - kTagH1];
        }
        PushStyle(id, style);
      } else {
        // A closing block tag may search past other block entries, unlike a closing character tag.
        PopTo(id, false);
      }
      break;
    case kTagBr:
    case kTagHr:
      if (!closing) HandleBreak();
      break;
    case kTagOl:
    case kTagUl:
      if (!closing) {
        EndBlock();
        // The limit keeps depth_ within levels_; a deeper opening tag adds no level.
        if (depth_ < kMaxListDepth) {
          uint32_t style = id == kTagOl ? kZnListStyleDecimal : kZnListStyleDisc;
          int64_t start = 0;
          for (const Attribute& a : attributes) {
            if (EqualsCaseless(a.name, "type")) {
              std::string value;
              for (char16_t c : a.value) value += static_cast<char>(c < 128 ? c : '?');
              // The exact name first, so that "A" and "I" keep their case
              // against "a" and "i"; then without case.
              bool found = false;
              for (uint32_t k = 0; k < 8 && !found; ++k) {
                if (value == kListTypeNames[k]) {
                  style = k + 1;
                  found = true;
                }
              }
              for (uint32_t k = 0; k < 8 && !found; ++k) {
                if (EqualsCaseless(value, kListTypeNames[k])) {
                  style = k + 1;
                  found = true;
                }
              }
            } else if (EqualsCaseless(a.name, "start")) {
              start = ParseInteger(a.value);
            }
          }
          depth_ += 1;
          levels_[depth_] = {style, start, id};
        }
      } else {
        // Closing removes levels up to and including the nearest one of the same tag, so an
        // unclosed ul inside an ol goes with it. If none matches, every level is removed.
        while (depth_ > 0) {
          const uint32_t tag = levels_[depth_].tag;
          depth_ -= 1;
          if (tag == id) break;
        }
      }
      // After a nested list opens or closes, no item is open until the next li, and
      // AppendCodepoint drops text that comes before it.
      item_open_ = false;
      break;
    case kTagPre:
      if (!closing) {
        preformatted_ = true;
        PushStyle(id, Current());
      } else {
        preformatted_ = false;
      }
      break;
    case kTagImg:
      if (!closing) {
        ZnRunStyle style = Current();
        std::u16string text = u" ";
        for (const Attribute& a : attributes) {
          if (EqualsCaseless(a.name, "src")) {
            style.image_source = a.value;
          } else if (EqualsCaseless(a.name, "char")) {
            if (!a.value.empty()) text = a.value;
          }
        }
        // AppendCodepoint takes its style from the stack, so the image is pushed as an entry for
        // just as long as its text is added.
        PushStyle(id, style);
        for (size_t k = 0; k < text.size(); ++k) {
          uint32_t c = text[k];
          if (c >= 0xD800 && c <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF) {
            c = ZnUnicodeSurrogatesToCodepoint(text[k], text[k + 1]);
            k += 1;
          } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
          }
          AppendCodepoint(c);
        }
        // The image is a run of its own.
        Flush();
        stack_.pop_back();
        // The flush above copied the image style while its entry was still on the stack, so the
        // run style is set again after the pop.
        run_style_ = Current();
      }
      break;
    case kTagMeta:
      if (!closing && !locked_) {
        for (const Attribute& a : attributes) {
          const bool charset = EqualsCaseless(a.name, "charset");
          const bool content = EqualsCaseless(a.name, "content");
          if (!charset && !content) continue;
          std::string lowered;
          for (char16_t c : a.value) lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : (c < 128 ? c : '?'));
          // A new encoding applies from the next bytes on; text already decoded stays. A content
          // value that mentions neither utf-8 nor charset changes nothing.
          if (ContainsUtf8(a.value)) utf8_ = true;
          else if (charset || lowered.find("charset") != std::string::npos) utf8_ = false;
        }
      }
      break;
    case kTagA:
    case kTagFont:
    case kTagB:
    case kTagI:
    case kTagU:
    case kTagStrike:
    case kTagCondensed:
    case kTagExpanded:
    case kTagBox:
    case kTagThreeDBox:
    case kTagSub:
    case kTagSup:
    case kTagSpan:
      if (!closing) HandleCharacterTag(id, attributes);
      else PopTo(id, true);
      break;
    default:
      break;
  }
}

// Each pass takes a text stretch, a tag, a reference or a line end, and moves pos_ past it. The
// loop stops early once failed_ is set.
ZnParagraph* Reader::Run() {
  while (!AtEnd() && !failed_) {
    // A text stretch.
    size_t end = pos_;
    while (end < length_) {
      const uint8_t c = in_[end];
      if (c == '\r' || c == '\n') break;
      if ((c == '<' || c == '&') && !IsBlankOrEnd(end + 1)) break;
      end += 1;
    }
    if (end > pos_) {
      DecodeText(pos_, end, [&](uint32_t c) { AppendCodepoint(c); });
      at_start_ = false;
      pos_ = end;
      continue;
    }
    const uint8_t c = in_[pos_];
    if (c == '<') {
      bool closing = false;
      std::string name;
      std::vector<Attribute> attributes;
      if (!ParseTag(&closing, &name, &attributes)) {
        // Cut off by the end of the input.
        pos_ = length_;
        break;
      }
      HandleTag(closing, TagId(name), attributes);
      // A line end straight after an opening tag is ignored, while after a closing tag it may
      // still count as a space.
      at_start_ = !closing;
    } else if (c == '&') {
      uint32_t codepoint = 0;
      size_t next = 0;
      if (ParseReference(pos_, length_, &codepoint, &next)) {
        AppendCodepoint(codepoint);
        pos_ = next;
      } else {
        AppendCodepoint('&');
        pos_ += 1;
      }
      at_start_ = false;
    } else {
      // A line end: the pair CR LF counts once.
      pos_ += (c == '\r' && Byte(pos_ + 1) == '\n') ? 2 : 1;
      // Outside preformatted text a whole series of line ends counts as one.
      if (!preformatted_) {
        while (pos_ < length_ && (in_[pos_] == '\r' || in_[pos_] == '\n')) pos_ += 1;
      }
      // A line end just before a closing tag adds neither a space nor a paragraph.
      const bool closing_next = Byte(pos_) == '<' && Byte(pos_ + 1) == '/';
      if (!at_start_ && !closing_next && !AtEnd()) {
        if (preformatted_) {
          Flush();
          PopCharacterEntries();
          fresh_ = true;
          // The paragraph is made at once instead of waiting for text, so blank lines are kept:
          // "x", two line ends and "y" give three paragraphs.
          MakeParagraph(nullptr);
        } else if (!run_.empty()) {
          // With text pending, a line end reads as one space, so "a" and "b" on two lines become
          // "a b".
          AppendCodepoint(' ');
        }
      }
      at_start_ = false;
    }
  }
  Flush();
  PopCharacterEntries();
  // Input without text or blocks still gives one empty paragraph.
  if (ring_ == nullptr) MakeParagraph(nullptr);
  ZnParagraph* ring = ring_;
  ring_ = nullptr;
  return ring;
}

}  // namespace

uint16_t ZnClampImportedSize(int64_t size) {
  // The limits are tested in 64 bits before the cast, so a huge or negative size cannot wrap into
  // range.
  if (size < kZnImportedSizeMin) return kZnImportedSizeMin;
  if (size > kZnImportedSizeMax) return kZnImportedSizeMax;
  return static_cast<uint16_t>(size);
}

ZnParagraph* ZnHtmlImportBytes(ZnField* field, const uint8_t* bytes, size_t length, bool utf8, bool locked) {
  Reader reader(field, bytes, length, utf8, locked);
  return reader.Run();
}

ZnParagraph* ZnHtmlImport(ZnField* field, ZnValueRef value) {
  if (value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeName) value = ZnNameGetString(value);
  if (value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeString) {
    if (ZnStringIsNative(value)) {
      uint32_t length = 0;
      const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(value, &length);
      // Native bytes start out in the native character set and are not locked, so a meta tag may
      // switch the rest to UTF-8.
      return ZnHtmlImportBytes(field, reinterpret_cast<const uint8_t*>(chars), length, false, false);
    }
    const uint32_t count = ZnStringGetLength(value);
    const ZnChar* units = ZnStringGetCharPtr(value);
    // One UTF-16 unit needs at most three bytes of UTF-8, and a surrogate pair needs four for its
    // two units, so ten units get 31 bytes.
    std::string utf8(static_cast<size_t>(count) * 3 + 1, '\0');
    const uint32_t bytes = ZnUnicodeUnitsToUTF8(units, count, utf8.data(), static_cast<uint32_t>(utf8.size()));
    // These bytes are known to be UTF-8, so the encoding is locked and a meta tag naming another
    // one has no effect.
    return ZnHtmlImportBytes(field, reinterpret_cast<const uint8_t*>(utf8.data()), bytes, true, true);
  }
  if (value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeData) {
    return ZnHtmlImportBytes(field, ZnDataGetBytePtr(value), ZnDataGetLength(value), false, false);
  }
  // Null or a value of another type is read as empty input, which gives one empty paragraph.
  return ZnHtmlImportBytes(field, nullptr, 0, false, false);
}
