// The HTML writer: a range of field text as the engine's HTML dialect.
// Paragraphs become "p" elements carrying their attributes, lists "ul" and
// "ol" levels with "li" items, and runs nest the character tags in a fixed
// slot order so that a change of one style reopens only what it must.
#include <cstdio>
#include <string>

#include "fields/formats/html_entities.h"
#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "objects/field.h"

namespace {

// The values index kSlotTags and the SlotState arrays. WriteRun opens slots in ascending order, so
// among tags opened for the same run the lower value is the outer one. kSlotA and kSlotSpan must
// stay first, because WriteRun picks them out with slot <= kSlotSpan.
enum Slot : uint32_t {
  kSlotA,
  kSlotSpan,
  kSlotI,
  kSlotB,
  kSlotStrike,
  kSlotU,
  kSlotSup,
  kSlotSub,
  kSlotCondensed,
  kSlotExpanded,
  kSlotThreeDBox,
  kSlotBox,
  kSlotFont,
  kSlotCount
};

// Entries must follow the order of Slot, since both OpenSlot and CloseSlotsFrom look the tag up by
// slot value.
constexpr const char* kSlotTags[kSlotCount] = {"a",   "span", "i",         "b",         "strike",    "u",   "sup",
                                               "sub", "condensed", "expanded", "threedbox", "box", "font"};

// Indexed by list style. Entry 0 is a filler, because style 0 means no list and opens no level.
constexpr const char* kListTypeNames[] = {"", "disc", "circle", "square", "1", "a", "A", "i", "I"};
constexpr const char* kAlignNames[] = {"left", "center", "right", "justify"};
constexpr uint32_t kMaxListDepth = 16;

// What one slot holds: open or not, and its arguments.
struct SlotState {
  bool open = false;
  std::u16string link_text;
  bool href = false;
  std::u16string metadata;
  int32_t shift = 0;
  bool has_face = false;
  std::u16string face;
  uint32_t size = 0;
  bool has_color = false;
  uint32_t color = 0;
  bool has_back = false;
  uint32_t back = 0;

  // Compares the arguments as well as the open flag, so a run with the same tag but another color
  // or link counts as a change. Strings compare by content, so equal links held in separate string
  // objects keep one element open across runs.
  bool operator==(const SlotState& other) const {
    return open == other.open && link_text == other.link_text && href == other.href && metadata == other.metadata &&
           shift == other.shift && has_face == other.has_face && face == other.face && size == other.size &&
           has_color == other.has_color && color == other.color && has_back == other.has_back && back == other.back;
  }
};

// Carries the open lists and character tags from one export event to the next. A slot is open in
// slots exactly while it is on stack.
struct Writer {
  std::string out;
  bool effective = false;
  uint32_t depth = 0;
  // Style of each open level, indexed from 1 to depth, hence the extra entry. CloseLevel reads it
  // to write the end tag that matches the start tag.
  uint32_t styles[kMaxListDepth + 1] = {};
  // An "li" is open (closed before a deeper level opens).
  bool item_open = false;
  SlotState slots[kSlotCount];
  // Slots in the order they were opened, innermost last. A slot is on it at most once, so
  // kSlotCount entries are enough.
  uint32_t stack[kSlotCount] = {};
  uint32_t stack_count = 0;
};

// A null string gives an empty result, so callers may pass optional strings unchecked.
std::u16string UnitsOf(ZnStringRef string) {
  std::u16string units;
  if (string == nullptr) return units;
  const uint32_t length = ZnStringGetLength(string);
  units.resize(length);
  if (length > 0) ZnStringGetChars(string, 0, length, reinterpret_cast<ZnChar*>(units.data()));
  return units;
}

void AppendNumber(std::string& out, int64_t number) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(number));
  out += digits;
}

void AppendColor(std::string& out, uint32_t color) {
  char digits[8];
  // The mask drops the top byte, which keeps the result at seven characters plus the terminator:
  // 0xFF00FF00 gives "#00FF00".
  std::snprintf(digits, sizeof digits, "#%06X", color & 0xFFFFFF);
  out += digits;
}

void AppendReference(std::string& out, uint32_t codepoint) {
  out += "&#";
  AppendNumber(out, codepoint);
  out += ';';
}

void EscapeCodepoint(std::string& out, uint32_t c, uint32_t mode) {
  if (c == '"') {
    out += mode == kZnHtmlEscapeAttribute ? "&quot;" : "\"";
  } else if (c == '&') {
    // Attribute values are decoded on read, so "&" is escaped in both modes.
    out += "&amp;";
  } else if (c == '<') {
    out += mode == kZnHtmlEscapeText ? "&lt;" : "<";
  } else if (c == '>') {
    out += mode == kZnHtmlEscapeText ? "&gt;" : ">";
  } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
    // Control characters, tab and newline among them, become numeric references. Raw newlines in
    // the output therefore come from the writer's own layout and not from field text.
    AppendReference(out, c);
  } else if (c < 0x7F) {
    out += static_cast<char>(c);
  } else if (const char* name = ZnHtmlEntityName(c)) {
    out += '&';
    out += name;
    out += ';';
  } else {
    // Characters without an entity name go out as decimal numbers; 0x1F600 is written as reference
    // 128512.
    AppendReference(out, c);
  }
}

void AppendAttribute(std::string& out, const char* name, const std::u16string& value) {
  out += ' ';
  out += name;
  out += "=\"";
  ZnHtmlEscapeUnits(out, reinterpret_cast<const ZnChar*>(value.data()), static_cast<uint32_t>(value.size()),
                    kZnHtmlEscapeAttribute);
  out += '"';
}

void AppendNumberAttribute(std::string& out, const char* name, int64_t value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendNumber(out, value);
  out += '"';
}

void AppendColorAttribute(std::string& out, const char* name, uint32_t color) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendColor(out, color);
  out += '"';
}

void AppendFlag(std::string& out, const char* name) {
  out += ' ';
  out += name;
}

const char* ListTag(uint32_t style) { return style < kZnListStyleDecimal ? "ul" : "ol"; }

// Needs depth above 0. It doesn't end an open "li", so CloseLists must have done that first.
void CloseLevel(Writer& w) {
  w.out += "</";
  w.out += ListTag(w.styles[w.depth]);
  w.out += '>';
  w.depth -= 1;
}

// Ends the current item when the depth changes or a new item starts. A paragraph with the skip
// style at the same depth leaves the "li" open and so continues that item. Going from depth 2 to 1
// ends the "li" and then the inner list.
void CloseLists(Writer& w, uint32_t style, uint32_t depth) {
  if (w.depth > 0 && w.item_open && (depth != w.depth || style != kZnListStyleSkip)) {
    w.out += "</li>\n";
    w.item_open = false;
  }
  while (w.depth > depth) CloseLevel(w);
}

// Tags must close innermost first, so everything opened after the given slot is closed with it. If
// the slot isn't open, the whole stack is emptied, which is why WriteRun checks the open flag
// before calling.
void CloseSlotsFrom(Writer& w, uint32_t slot) {
  while (w.stack_count > 0) {
    const uint32_t top = w.stack[--w.stack_count];
    w.out += "</";
    w.out += kSlotTags[top];
    w.out += '>';
    // Resetting the state makes a slot closed along the way differ from the desired one, so
    // WriteRun opens it again if the run still needs it.
    w.slots[top] = SlotState();
    if (top == slot) break;
  }
}

void CloseAllSlots(Writer& w) {
  while (w.stack_count > 0) CloseSlotsFrom(w, w.stack[w.stack_count - 1]);
}

void OpenSlot(Writer& w, uint32_t slot, const SlotState& state) {
  w.slots[slot] = state;
  w.stack[w.stack_count++] = slot;
  std::string& out = w.out;
  out += '<';
  out += kSlotTags[slot];
  switch (slot) {
    case kSlotA:
      // A run with the link style bit but no link text gets a bare "a" without attributes.
      if (!state.link_text.empty()) AppendAttribute(out, state.href ? "href" : "name", state.link_text);
      break;
    case kSlotSpan:
      AppendAttribute(out, "metadata", state.metadata);
      break;
    case kSlotSup:
    case kSlotSub:
      AppendNumberAttribute(out, "shift", state.shift);
      break;
    case kSlotFont:
      if (state.has_face) AppendAttribute(out, "face", state.face);
      if (state.size != 0) AppendNumberAttribute(out, "size", state.size);
      if (state.has_color) AppendColorAttribute(out, "color", state.color);
      if (state.has_back) AppendColorAttribute(out, "bgcolor", state.back);
      break;
    default:
      break;
  }
  out += '>';
}

void BeginParagraph(Writer& w, const ZnFieldExportEvent& event) {
  const ZnTextParagraphAttrs& p = event.paragraph_style;
  uint32_t style = 0;
  uint32_t depth = 0;
  uint32_t value = 0;
  // The packed style holds the alignment in bits 0-1, the list style in bits 2-5 and the
  // zero-based level in bits 6-9. For example, 0x44 is left aligned, list style 1 and level 1, so
  // depth 2.
  if (event.has_paragraph_style && (p.present_a & 0x02) != 0 && ((p.style >> 2) & 0xF) != 0) {
    style = (p.style >> 2) & 0xF;
    depth = ((p.style >> 6) & 0xF) + 1;
    value = (p.present_c & 0x02) != 0 ? p.list_index : 0;
  }
  // Keeps the depth within Writer::styles. The four-bit level plus one reaches 16 at most, which
  // is just the limit.
  if (depth > kMaxListDepth) depth = kMaxListDepth;
  // Styles past the named ones read as continuations.
  if (style > kZnListStyleSkip) style = kZnListStyleSkip;
  CloseLists(w, style, depth);
  if (depth > 0) {
    // A change of list style at the same depth ends that level here, and the loop below then
    // reopens it with the new style. CloseLists has already ended its item.
    if (depth == w.depth && style != kZnListStyleSkip && style != w.styles[w.depth]) CloseLevel(w);
    // Must be read before the loop, which raises w.depth to depth.
    const bool opening = w.depth < depth;
    while (w.depth < depth) {
      w.depth += 1;
      // A continuation paragraph deeper than the lists opens them as discs.
      const uint32_t level_style = style >= kZnListStyleSkip ? kZnListStyleDisc : style;
      w.styles[w.depth] = level_style;
      w.out += '<';
      w.out += ListTag(level_style);
      w.out += " type=\"";
      w.out += kListTypeNames[level_style];
      w.out += "\">\n";
    }
    // A continuation without an open item (deeper than the open lists, or
    // after a deeper level closed) starts one, so that its text reads back.
    if (style != kZnListStyleSkip || opening || !w.item_open) {
      // A list number of 0 counts as not given and leaves out the value attribute.
      w.item_open = true;
      if (value != 0) {
        w.out += "<li value=\"";
        AppendNumber(w.out, value);
        w.out += "\">";
      } else {
        w.out += "<li>\n";
      }
    }
  }
  if (!w.effective && !event.has_paragraph_style) {
    w.out += "<p>";
    return;
  }
  // In effective mode most attributes are written whatever their present bits say. Metadata, the
  // list indent and the background color still need their bit.
  const bool e = w.effective;
  std::string& out = w.out;
  out += "<p";
  if ((p.present_c & 0x01) != 0) AppendAttribute(out, "metadata", UnitsOf(p.metadata));
  if ((p.present_a & 0x01) != 0 || e) {
    out += " align=\"";
    out += kAlignNames[p.style & 0x3];
    out += '"';
  }
  // The list indent takes the place of the first-line indent; the two are never written together.
  if ((p.present_b & 0x04) != 0) {
    AppendNumberAttribute(out, "listindent", p.list_indent);
  } else if ((p.present_a & 0x04) != 0 || e) {
    AppendNumberAttribute(out, "firstindent", p.first_indent);
  }
  if ((p.present_a & 0x08) != 0 || e) AppendNumberAttribute(out, "leftindent", p.left_indent);
  if ((p.present_a & 0x10) != 0 || e) AppendNumberAttribute(out, "rightindent", p.right_indent);
  if ((p.present_a & 0x20) != 0 || e) AppendNumberAttribute(out, "spaceabove", p.space_above);
  if ((p.present_a & 0x40) != 0 || e) AppendNumberAttribute(out, "spacebelow", p.space_below);
  if (((p.present_a & 0x80) != 0 || e) && p.tab_stop_count > 0 && p.tab_stops != nullptr) {
    out += " tabstops=\"";
    for (uint16_t i = 0; i < p.tab_stop_count; ++i) {
      if (i > 0) out += ',';
      AppendNumber(out, p.tab_stops[i]);
    }
    out += '"';
  }
  if ((p.present_b & 0x01) != 0) AppendColorAttribute(out, "bgcolor", p.background_color);
  if ((p.present_b & 0x02) != 0 || e) AppendNumberAttribute(out, "borderwidth", p.border_width);
  if ((p.present_b & 0x20) != 0 || e) AppendColorAttribute(out, "bordercolor", p.border_color);
  if ((p.present_b & 0x80) != 0 || e) AppendNumberAttribute(out, "padding", p.padding);
  // The grid and wrap switches have a word for each state, so a switch that is present but off is
  // written out too.
  if ((p.present_b & 0x08) != 0 || e) AppendFlag(out, (p.switches & kZnParagraphSwitchHGrid) != 0 ? "hgrid" : "nohgrid");
  if ((p.present_b & 0x10) != 0 || e) AppendFlag(out, (p.switches & kZnParagraphSwitchVGrid) != 0 ? "vgrid" : "novgrid");
  if ((p.present_b & 0x40) != 0 || e)
    AppendFlag(out, (p.switches & kZnParagraphSwitchDontWrap) != 0 ? "nowrap" : "wrap");
  if ((p.switches & kZnParagraphSwitchHidden) != 0) AppendFlag(out, "hidden");
  out += '>';
}

// Expects kSlotCount default states. Slots left closed keep their default values, so they compare
// equal to the reset state of a closed slot. Returning early asks for plain text, and WriteRun
// then closes all open tags.
void DesiredSlots(const Writer& w, const ZnFieldExportEvent& event, SlotState* desired) {
  if (!w.effective && !event.has_character_style) return;
  const ZnTextRunAttrs& c = event.character_style;
  const uint16_t style = (c.present & kZnRunAttrTextStyle) != 0 || w.effective ? c.text_style : 0;
  const bool has_link = (c.present & kZnRunAttrLinkText) != 0 && c.link_text != nullptr && !ZnStringIsEmpty(c.link_text);
  if (has_link || (style & 0x4000) != 0) {
    desired[kSlotA].open = true;
    if (has_link) desired[kSlotA].link_text = UnitsOf(c.link_text);
    // The style bit decides between a link target and a named anchor; link text without the bit
    // becomes "name".
    desired[kSlotA].href = (style & 0x4000) != 0;
  }
  if ((c.present & kZnRunAttrMetadata) != 0 && c.metadata != nullptr && !ZnStringIsEmpty(c.metadata)) {
    desired[kSlotSpan].open = true;
    desired[kSlotSpan].metadata = UnitsOf(c.metadata);
  }
  // For example, 0x1037 has low digit 7 for "b", second digit 3 for "condensed" and bit 0x1000 for
  // "u". Second digits 4 to 6 give no width tag.
  if (style != 0) {
    desired[kSlotI].open = (style & 0x300) != 0;
    desired[kSlotB].open = (style & 0xF) == 7;
    desired[kSlotStrike].open = (style & 0x2000) != 0;
    desired[kSlotU].open = (style & 0x1000) != 0;
    desired[kSlotCondensed].open = ((style >> 4) & 0xF) == 3;
    desired[kSlotExpanded].open = ((style >> 4) & 0xF) >= 7;
    desired[kSlotThreeDBox].open = (style & 0x800) != 0;
    desired[kSlotBox].open = (style & 0x400) != 0;
  }
  const bool has_shift = (c.present_more & kZnRunAttrMoreShift) != 0 || w.effective;
  const int32_t shift = has_shift ? c.text_shift : 0;
  if (has_shift && shift < 0) {
    desired[kSlotSup].open = true;
    desired[kSlotSup].shift = shift;
  } else if (has_shift && (shift > 0 || w.effective)) {
    // In effective mode a shift of 0 also lands here and is written as "sub" with shift 0.
    desired[kSlotSub].open = true;
    desired[kSlotSub].shift = shift;
  }
  SlotState& font = desired[kSlotFont];
  if (((c.present & kZnRunAttrFontName) != 0 || w.effective) && c.font_name != nullptr &&
      !ZnNameIsEmpty(c.font_name)) {
    font.has_face = true;
    font.face = UnitsOf(ZnNameGetString(c.font_name));
  }
  if ((c.present & kZnRunAttrTextSize) != 0 || w.effective) font.size = c.text_size;
  if ((c.present & kZnRunAttrTextColor) != 0 || w.effective) {
    font.has_color = true;
    font.color = c.text_color;
  }
  if ((c.present & kZnRunAttrBackColor) != 0) {
    font.has_back = true;
    font.back = c.back_color;
  }
  // Face, size and colors share one "font" element, so a change to one of them rewrites the others
  // too. A size of 0 counts as not set.
  font.open = font.has_face || font.size != 0 || font.has_color || font.has_back;
}

// Closes what differs from the wanted state, opens what is missing, then writes the text.
void WriteRun(Writer& w, const ZnFieldExportEvent& event) {
  SlotState desired[kSlotCount];
  DesiredSlots(w, event, desired);
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    if (w.slots[slot] == desired[slot]) continue;
    // A change of link or metadata closes everything, so "a" and "span" are never opened inside
    // character tags.
    if (slot <= kSlotSpan) CloseAllSlots(w);
    else if (w.slots[slot].open) CloseSlotsFrom(w, slot);
  }
  // Compares again because the first loop may have closed slots it had already passed as equal.
  // Take bold, then bold italic, then italic: "i" was opened inside "b", so ending "b" ends "i" as
  // well, and "i" is reopened here.
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    if (!(w.slots[slot] == desired[slot]) && desired[slot].open) OpenSlot(w, slot, desired[slot]);
  }
  const ZnTextRunAttrs& c = event.character_style;
  std::u16string units;
  const uint32_t length = static_cast<uint32_t>(event.run_length);
  units.resize(length);
  if (length > 0) {
    ZnStringGetChars(event.run_text, static_cast<uint32_t>(event.run_start), length,
                     reinterpret_cast<ZnChar*>(units.data()));
  }
  // An image run writes its text into the "char" attribute instead of the element text. The
  // character tags opened above still surround it.
  if ((c.present & kZnRunAttrImageSource) != 0 && c.image_source != nullptr && !ZnStringIsEmpty(c.image_source)) {
    w.out += "<img";
    AppendAttribute(w.out, "src", UnitsOf(c.image_source));
    AppendAttribute(w.out, "char", units);
    w.out += '>';
    return;
  }
  ZnHtmlEscapeUnits(w.out, reinterpret_cast<const ZnChar*>(units.data()), length, kZnHtmlEscapeText);
}

bool WriteEvent(void* context, uint32_t kind, const ZnFieldExportEvent& event) {
  Writer& w = *static_cast<Writer*>(context);
  switch (kind) {
    case kZnExportParagraphBegin:
      BeginParagraph(w, event);
      break;
    case kZnExportParagraphEnd:
      // Character tags must end before the "p" does; the next paragraph opens its own from an
      // empty stack.
      CloseAllSlots(w);
      w.out += "</p>";
      // The last paragraph gets no newline outside a list, so text of one plain paragraph ends
      // right at its end tag.
      if (!event.last_paragraph || w.depth > 0) w.out += '\n';
      // No later paragraph will call CloseLists, so the open levels are ended here.
      if (event.last_paragraph) CloseLists(w, 0, 0);
      break;
    case kZnExportNativeRun:
    case kZnExportUnicodeRun:
      WriteRun(w, event);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void ZnHtmlEscapeUnits(std::string& out, const ZnChar* units, uint32_t length, uint32_t mode) {
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t c = units[i];
    // Joins a surrogate pair into one codepoint. The length test comes before the read of the next
    // unit, so a high surrogate at the very end is passed on by itself.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = ZnUnicodeSurrogatesToCodepoint(units[i], units[i + 1]);
      i += 1;
    }
    EscapeCodepoint(out, c, mode);
  }
}

void ZnHtmlEscapeString(std::string& out, ZnStringRef string, uint32_t mode) {
  const std::u16string units = UnitsOf(string);
  ZnHtmlEscapeUnits(out, reinterpret_cast<const ZnChar*>(units.data()), static_cast<uint32_t>(units.size()), mode);
}

// Returns false without touching r_data when the export fails. The effective flag goes both to the
// writer and to ExportText, and the two must agree, since the writer then reads attributes without
// checking their present bits.
bool ZnHtmlExport(ZnField* field, ZnParagraph* ring, int32_t start, int32_t end, bool effective, ZnDataRef* r_data) {
  Writer writer;
  writer.effective = effective;
  const uint32_t flags = kZnExportParagraphs | kZnExportRuns | kZnExportParagraphStyles | kZnExportCharacterStyles |
                         (effective ? uint32_t{kZnExportEffective} : 0u);
  if (!field->ExportText(flags, ring, start, end, WriteEvent, &writer)) return false;
  return ZnDataCreateWithBytes(writer.out.data(), static_cast<uint32_t>(writer.out.size()), r_data);
}
