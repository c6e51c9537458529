// Styled-text arrays: a range of field text as nested arrays keyed by the
// text properties (paragraphs, each with its style and runs, each run with
// its text and style), and a paragraph ring built back from such an array.
#include <string>
#include <vector>

#include "engine/color.h"
#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/font.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

constexpr uint32_t kPropertyTextStyle = 658;
// Limits how deep nested lists and run arrays are followed on import. Elements nested deeper are
// skipped without failing the import.
constexpr uint32_t kMaxDepth = 64;
// The order is part of the record format: the index is the value held in bits 0 and 1 of a
// paragraph's style field, on export and on import alike.
constexpr const char* kAlignNames[] = {"left", "center", "right", "justify"};
// The index is the value in bits 2 to 5 of the style field. Entry 0 is the empty name, which
// export also uses for values above 9; import matches only entries 1 to 9.
constexpr const char* kListStyleNames[] = {"",           "disc",        "circle",      "square",      "decimal",
                                           "lower latin", "upper latin", "lower roman", "upper roman", "skip"};

// ---- Export -------------------------------------------------------------------------------------

struct Exporter {
  ZnExecContext* context = nullptr;
  // When set, most properties are written even if the paragraph or run does not set them itself.
  // Those that stay conditional are the list properties, background colors, link text, image
  // source, metadata and text shift.
  bool effective = false;
  bool ok = true;
  // The references from here to run_text are owned by the exporter while they are not null. Each
  // of the inner four is set to null once it has been handed to its parent array, so the cleanup
  // after the walk releases only what an interrupted walk left behind.
  ZnArrayRef result = nullptr;
  ZnArrayRef paragraph = nullptr;
  ZnArrayRef runs = nullptr;
  ZnArrayRef run = nullptr;
  ZnStringRef run_text = nullptr;
  // Counts the paragraphs stored so far. It is incremented before each store, so the keys of the
  // result run from 1 without gaps, which SequenceCount requires on import.
  int32_t paragraph_count = 0;
  int32_t run_count = 0;
};

// Consumes the value: the caller's reference is released whether or not the store succeeds. A null
// value marks the whole export as failed, so the results of Number, Text, Copy and the like can be
// passed in directly without a check of their own.
void Store(Exporter& e, ZnArrayRef array, const char* key, ZnValueRef value) {
  if (value == nullptr) {
    e.ok = false;
    return;
  }
  // After a first failure nothing more is stored, but the value must still be released below.
  e.ok = e.ok && ZnArrayStoreValue(array, false, ZnNAME(key), value);
  ZnValueRelease(value);
}

ZnValueRef Number(int64_t number) {
  ZnNumberRef value = nullptr;
  return ZnNumberCreateWithInteger(static_cast<int32_t>(number), &value) ? value : nullptr;
}

ZnValueRef Text(const char* text) {
  ZnStringRef value = nullptr;
  return ZnStringCreateWithCString(text, &value) ? value : nullptr;
}

// A null string is copied as the empty string, so a missing link text or image source does not
// read as a failure in Store.
ZnValueRef Copy(ZnStringRef string) {
  ZnStringRef value = nullptr;
  return ZnStringCopy(string != nullptr ? string : kZnEmptyString, &value) ? value : nullptr;
}

// Retains the shared constant because Store releases what it is given.
ZnValueRef Boolean(bool on) { return ZnValueRetain(on ? kZnTrue : kZnFalse); }

// Writes the low 24 bits as decimal red, green and blue, dropping the top byte: 0xFFFF8000 gives
// "255,128,0".
ZnValueRef ColorText(uint32_t color) {
  ZnStringRef value = nullptr;
  return ZnStringFormat(&value, "%d,%d,%d", (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF) ? value : nullptr;
}

// Builds the "style" array of the current paragraph from its attribute record. The present_a,
// present_b and present_c bits tell which fields are set, and ReadParagraphStyle sets the same
// bits for the same keys, so a change to one side needs the matching change in the other.
void StoreParagraphStyle(Exporter& e, const ZnTextParagraphAttrs& p) {
  ZnArrayRef style = nullptr;
  if (!ZnArrayCreateMutable(&style)) {
    e.ok = false;
    return;
  }
  const bool all = e.effective;
  // The style field packs three values: alignment in bits 0 and 1, list style in bits 2 to 5, and
  // list depth less one in bits 6 to 9. For example 146 is 2 + (4 << 2) + (2 << 6): "right",
  // "decimal", depth 3.
  if ((p.present_a & 0x01) != 0 || all) Store(e, style, "textAlign", Text(kAlignNames[p.style & 0x3]));
  // Not widened by the effective flag: a paragraph without a list writes no list keys.
  if ((p.present_a & 0x02) != 0) {
    const uint32_t list = (p.style >> 2) & 0xF;
    Store(e, style, "listStyle", Text(kListStyleNames[list <= 9 ? list : 0]));
    Store(e, style, "listDepth", Number(((p.style >> 6) & 0xF) + 1));
  }
  // A list indent is written also without a list style, so that every
  // paragraph survives its own array.
  if ((p.present_b & 0x04) != 0) Store(e, style, "listIndent", Number(p.list_indent));
  // A list indent takes the place of the first-line indent, even in an effective export. Import
  // follows the same rule and reads "firstIndent" only when no usable "listIndent" is there.
  if ((p.present_b & 0x04) == 0 && ((p.present_a & 0x04) != 0 || all))
    Store(e, style, "firstIndent", Number(p.first_indent));
  if ((p.present_a & 0x08) != 0 || all) Store(e, style, "leftIndent", Number(p.left_indent));
  if ((p.present_c & 0x02) != 0) Store(e, style, "listIndex", Number(p.list_index));
  if ((p.present_a & 0x10) != 0 || all) Store(e, style, "rightIndent", Number(p.right_indent));
  if ((p.present_a & 0x20) != 0 || all) Store(e, style, "spaceAbove", Number(p.space_above));
  if ((p.present_a & 0x40) != 0 || all) Store(e, style, "spaceBelow", Number(p.space_below));
  if ((p.present_a & 0x80) != 0 || all) {
    ZnStringRef stops = nullptr;
    // On success the text is owned here and Store releases it, so there is no separate release.
    if (!ZnFieldFormatTabList(false, p.tab_stops, p.tab_stop_count, &stops)) e.ok = false;
    else Store(e, style, "tabStops", stops);
  }
  if ((p.present_b & 0x01) != 0) Store(e, style, "backgroundColor", ColorText(p.background_color));
  if ((p.present_b & 0x02) != 0 || all) Store(e, style, "borderWidth", Number(p.border_width));
  if ((p.present_b & 0x08) != 0 || all) Store(e, style, "hGrid", Boolean((p.switches & kZnParagraphSwitchHGrid) != 0));
  if ((p.present_b & 0x10) != 0 || all) Store(e, style, "vGrid", Boolean((p.switches & kZnParagraphSwitchVGrid) != 0));
  if ((p.present_b & 0x20) != 0 || all) Store(e, style, "borderColor", ColorText(p.border_color));
  if ((p.present_b & 0x40) != 0 || all)
    Store(e, style, "dontWrap", Boolean((p.switches & kZnParagraphSwitchDontWrap) != 0));
  if ((p.present_b & 0x80) != 0 || all) Store(e, style, "padding", Number(p.padding));
  // Store also gives up the local reference to the style array, leaving the paragraph array to
  // hold it.
  Store(e, e.paragraph, "style", style);
}

void StoreRunStyle(Exporter& e, const ZnTextRunAttrs& c) {
  ZnArrayRef style = nullptr;
  if (!ZnArrayCreateMutable(&style)) {
    e.ok = false;
    return;
  }
  const bool all = e.effective;
  if ((c.present & kZnRunAttrTextColor) != 0 || all) Store(e, style, "textColor", ColorText(c.text_color));
  if ((c.present & kZnRunAttrBackColor) != 0) Store(e, style, "backgroundColor", ColorText(c.back_color));
  if ((c.present & kZnRunAttrLinkText) != 0) Store(e, style, "linkText", Copy(c.link_text));
  if ((c.present & kZnRunAttrImageSource) != 0) Store(e, style, "imageSource", Copy(c.image_source));
  // Even an effective export leaves the key out when there is no font name, since an empty name
  // would say something different from an absent one.
  if (((c.present & kZnRunAttrFontName) != 0 || all) && c.font_name != nullptr)
    Store(e, style, "textFont", Copy(ZnNameGetString(c.font_name)));
  if ((c.present & kZnRunAttrTextStyle) != 0 || all) {
    ZnStringRef words = nullptr;
    // An unset style is plain.
    if (ZnTextStyleFormat(c.text_style != 0 ? c.text_style : kZnTextStylePlain, &words)) Store(e, style, "textStyle", words);
    else e.ok = false;
  }
  if ((c.present & kZnRunAttrTextSize) != 0 || all) Store(e, style, "textSize", Number(c.text_size));
  if ((c.present_more & kZnRunAttrMoreShift) != 0) Store(e, style, "textShift", Number(c.text_shift));
  Store(e, e.run, "style", style);
}

// Closes the open run, if there is one: stores its text, appends the run to the paragraph's runs
// and clears both references. It does nothing when no run is open, so it can be called at every
// run start and paragraph end.
void EndRun(Exporter& e) {
  if (e.run == nullptr) return;
  Store(e, e.run, "text", e.run_text);
  e.run_text = nullptr;
  e.ok = e.ok && ZnArrayStoreValueAtIndex(e.runs, ++e.run_count, e.run);
  ZnValueRelease(e.run);
  e.run = nullptr;
}

// Closes the previous run before opening a new one, so at most one run is open at a time. If the
// second creation fails, the run array stays in the exporter and is released after the walk.
bool StartRun(Exporter& e) {
  EndRun(e);
  if (!ZnArrayCreateMutable(&e.run) || !ZnStringCreateMutable(0, &e.run_text)) {
    e.ok = false;
    return false;
  }
  return true;
}

// Receives the events of the field's export walk and builds the array from them: a paragraph begin
// opens the paragraph and its runs, each text run opens a run, a break adds to the open run, and a
// paragraph end closes everything and appends to the result. Returns false once anything has
// failed.
bool ExportEvent(void* context, uint32_t kind, const ZnFieldExportEvent& event) {
  Exporter& e = *static_cast<Exporter*>(context);
  switch (kind) {
    case kZnExportParagraphBegin:
      if (!ZnArrayCreateMutable(&e.paragraph) || !ZnArrayCreateMutable(&e.runs)) {
        e.ok = false;
        break;
      }
      // Run keys start again at 1 in each paragraph.
      e.run_count = 0;
      if (event.has_paragraph_style || e.effective) StoreParagraphStyle(e, event.paragraph_style);
      if ((event.paragraph_style.present_c & 0x01) != 0) Store(e, e.paragraph, "metadata", Copy(event.paragraph_style.metadata));
      // Stored beside "style" rather than in it, and only when true; import reads a missing key as
      // not hidden.
      if ((event.paragraph_style.switches & kZnParagraphSwitchHidden) != 0) Store(e, e.paragraph, "hidden", Boolean(true));
      break;
    case kZnExportNativeRun:
    case kZnExportUnicodeRun: {
      if (!StartRun(e)) break;
      // The run's text is taken as a start and length within the event's text, not the whole
      // string.
      e.ok = e.ok && ZnStringAppendSubstring(e.run_text, event.run_text,
                                             {static_cast<uint32_t>(event.run_start),
                                              static_cast<uint32_t>(event.run_length)});
      const ZnTextRunAttrs& c = event.character_style;
      if ((c.present & kZnRunAttrMetadata) != 0) Store(e, e.run, "metadata", Copy(c.metadata));
      if (event.has_character_style || e.effective) StoreRunStyle(e, c);
      break;
    }
    case kZnExportBreak:
      // A break joins the run before it. A break at the start of a paragraph has no run to join,
      // so one is opened with text only and no style.
      if (e.run == nullptr && !StartRun(e)) break;
      e.ok = e.ok && ZnStringAppendChar(e.run_text, 0x000B);
      break;
    case kZnExportParagraphEnd:
      // The last run has no following run to close it, so it must be closed before the runs are
      // stored.
      EndRun(e);
      if (e.paragraph == nullptr) break;
      // An empty paragraph still gets an empty "runs" array. Import needs the key to recognize the
      // element as a paragraph.
      Store(e, e.paragraph, "runs", e.runs);
      e.runs = nullptr;
      e.ok = e.ok && ZnArrayStoreValueAtIndex(e.result, ++e.paragraph_count, e.paragraph);
      ZnValueRelease(e.paragraph);
      e.paragraph = nullptr;
      break;
    default:
      break;
  }
  return e.ok;
}

// ---- Import -------------------------------------------------------------------------------------

// The number of elements when the keys are exactly 1 ... n, else -1.
int32_t SequenceCount(ZnValueRef value) {
  // Returns -1 for a value that is not an array and 0 for an empty array, so callers that need
  // elements test for more than 0.
  if (value == nullptr || ZnValueGetTypeCode(value) != kZnValueTypeCodeArray) return -1;
  const uint32_t count = ZnArrayGetCount(value);
  for (uint32_t i = 1; i <= count; ++i) {
    ZnValueRef element = nullptr;
    // With count elements in the array, finding each of the keys 1 to count leaves no room for
    // another key. An array with keys 1, 2 and 4 has count 3 and fails at key 3.
    if (!ZnArrayFetchValueAtIndex(value, static_cast<int32_t>(i), &element)) return -1;
  }
  return static_cast<int32_t>(count);
}

bool IsArray(ZnValueRef value) { return value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeArray; }

// Tells whether a property counts as not given. Numbers and booleans are not empty, so 0 and false
// are values that apply.
bool IsEmptyValue(ZnValueRef value) {
  if (value == nullptr || value == kZnNull) return true;
  const uint32_t code = ZnValueGetTypeCode(value);
  if (code == kZnValueTypeCodeString) return ZnStringIsEmpty(value);
  if (code == kZnValueTypeCodeName) return ZnNameIsEmpty(value);
  if (code == kZnValueTypeCodeArray) return ZnArrayIsEmpty(value);
  if (code == kZnValueTypeCodeData) return ZnDataIsEmpty(value);
  return false;
}

// Returns null when the value is not an array or lacks the key, so it can be chained without
// checks. The result is borrowed from the array and must not be released.
ZnValueRef Fetch(ZnValueRef array, const char* key) {
  ZnValueRef value = nullptr;
  return IsArray(array) && ZnArrayFetchValue(array, false, ZnNAME(key), &value) ? value : nullptr;
}

class Importer {
 public:
  // Builds a paragraph ring for the field from nested arrays. ReadList decides which elements are
  // paragraphs, ReadRunArray splits the text of runs, and AppendPiece adds styled blocks to the
  // last paragraph of the ring. Values that do not convert are skipped; failures to create
  // paragraphs, blocks or substrings set failed_, which makes the import give up.
  Importer(ZnExecContext& context, ZnField* field) : context_(context), field_(field) {}
  // Frees a ring that was not taken, which covers an import that failed midway.
  ~Importer() { ZnParagraphRingDelete(ring_); }

  void ReadList(ZnValueRef list, bool new_paragraph, uint32_t depth);
  // Hands the ring to the caller and clears the member, so that the destructor does not delete it.
  ZnParagraph* Take() {
    ZnParagraph* ring = ring_;
    ring_ = nullptr;
    return ring;
  }
  bool Failed() const { return failed_; }

 private:
  // The ring is circular, so the paragraph before the first one is the last one. This is where new
  // text goes.
  ZnParagraph* Last() const { return ring_ != nullptr ? ring_->PrevParagraph() : nullptr; }
  void NewParagraph() {
    if (ZnFieldNewParagraph(field_, &ring_, nullptr) == nullptr) failed_ = true;
  }
  bool ToString(ZnValueRef value, ZnStringRef* r_string);
  void ReadParagraphStyle(ZnParagraph* paragraph, ZnValueRef style, bool hidden);
  void ReadRunArray(ZnValueRef run, uint32_t depth);
  void AppendPiece(ZnStringRef text, uint32_t from, uint32_t to, ZnStringRef metadata, ZnArrayRef style);

  ZnExecContext& context_;
  ZnField* field_;
  ZnParagraph* ring_ = nullptr;
  bool failed_ = false;
};

// On true the caller owns the string and must release it. A failed conversion drops its pending
// error and returns false, so one bad property is ignored and the others still apply.
bool Importer::ToString(ZnValueRef value, ZnStringRef* r_string) {
  if (value == nullptr) return false;
  if (!ZnExecConvertToString(context_, value, r_string)) {
    ZnExecDropPendingError();
    return false;
  }
  return true;
}

bool ParseColorText(ZnStringRef text, uint32_t* r_color) {
  ZnColor color = {};
  // The output is left untouched on failure, so callers can pass a field of the record directly
  // and set its present bit only on true.
  if (text == nullptr || ZnStringIsEmpty(text) || !ZnColorParseValue(text, &color)) return false;
  *r_color = 0xFF000000u | ((uint32_t{color.red} >> 8) << 16) | ((uint32_t{color.green} >> 8) << 8) |
             (uint32_t{color.blue} >> 8);
  return true;
}

// Collects the style into one record and applies it in a single call at the end. A key that is
// missing, empty or not convertible leaves its present bit clear.
void Importer::ReadParagraphStyle(ZnParagraph* paragraph, ZnValueRef style, bool hidden) {
  ZnTextParagraphAttrs record = {};
  if (hidden) record.switches |= kZnParagraphSwitchHidden;
  if (!IsArray(style)) {
    // A hidden paragraph without a style array still needs its record, or the hidden switch would
    // be lost.
    if (hidden) paragraph->SetAttrsRecord(record);
    return;
  }
  // Owns the numbers that record.tab_stops points to, so it must live until SetAttrsRecord at the
  // end of the method.
  std::vector<uint16_t> stops;
  auto integer = [&](const char* key, int32_t* r_value) {
    ZnValueRef value = Fetch(style, key);
    if (value == nullptr || IsEmptyValue(value)) return false;
    if (!ZnExecConvertToInteger(context_, value, r_value)) {
      ZnExecDropPendingError();
      return false;
    }
    return true;
  };
  auto boolean = [&](const char* key, bool* r_value) {
    ZnValueRef value = Fetch(style, key);
    if (value == nullptr || IsEmptyValue(value)) return false;
    if (!ZnExecConvertToBool(context_, value, r_value)) {
      ZnExecDropPendingError();
      return false;
    }
    return true;
  };
  // Out-of-range numbers are held at the nearest limit instead of wrapping: 40000 becomes 32767.
  auto clamp16 = [](int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
  auto clamp8 = [](int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  ZnStringRef text = nullptr;
  if (ToString(Fetch(style, "textAlign"), &text)) {
    for (uint32_t k = 0; k < 4; ++k) {
      if (ZnStringIsEqualToCString(text, kAlignNames[k], kZnStringOptionCaseless)) {
        record.present_a |= 0x01;
        // Overwrites the whole field, so alignment must be read before the list style is added to
        // it.
        record.style = k;
      }
    }
    ZnValueRelease(text);
  }
  if (ToString(Fetch(style, "listStyle"), &text)) {
    // Starts at 1, so an empty "listStyle" matches nothing and leaves the paragraph without a
    // list.
    for (uint32_t k = 1; k < 10; ++k) {
      if (ZnStringIsEqualToCString(text, kListStyleNames[k], kZnStringOptionCaseless)) {
        // The depth when "listDepth" is missing. Depths are held to 1 to 16 because the record
        // keeps depth less one in four bits: depth 3 is stored as 2, and 20 becomes 16, stored as
        // 15.
        int32_t depth = 1;
        integer("listDepth", &depth);
        depth = depth < 1 ? 1 : depth > 16 ? 16 : depth;
        record.present_a |= 0x02;
        record.style = (record.style & 0x3) | (k << 2) | (static_cast<uint32_t>(depth - 1) << 6);
      }
    }
    ZnValueRelease(text);
  }
  int32_t number = 0;
  if (integer("listIndent", &number)) {
    record.present_b |= 0x04;
    record.list_indent = ZnTextParagraphListIndentOf(number);
  } else if (integer("firstIndent", &number)) {
    record.present_a |= 0x04;
    record.first_indent = clamp16(number);
  }
  if (integer("leftIndent", &number)) {
    record.present_a |= 0x08;
    record.left_indent = clamp16(number);
  }
  // Zero and negative indexes are ignored, not clamped.
  if (integer("listIndex", &number) && number > 0) {
    record.present_c |= 0x02;
    record.list_index = static_cast<uint16_t>(number > 65535 ? 65535 : number);
  }
  if (integer("rightIndent", &number)) {
    record.present_a |= 0x10;
    record.right_indent = clamp16(number);
  }
  if (integer("spaceAbove", &number)) {
    record.present_a |= 0x20;
    record.space_above = clamp16(number);
  }
  if (integer("spaceBelow", &number)) {
    record.present_a |= 0x40;
    record.space_below = clamp16(number);
  }
  if (ToString(Fetch(style, "tabStops"), &text)) {
    std::vector<uint16_t> parsed;
    // A list that does not parse is not kept, and is no error here.
    const auto saved = context_.status;
    if (!ZnStringIsEmpty(text) && ZnFieldParseTabList(context_, false, text, &parsed) && !parsed.empty()) {
      stops = parsed;
      record.present_a |= 0x80;
      record.tab_stops = stops.data();
      record.tab_stop_count = static_cast<uint16_t>(stops.size());
    }
    context_.status = saved;
    ZnValueRelease(text);
  }
  if (ToString(Fetch(style, "backgroundColor"), &text)) {
    if (ParseColorText(text, &record.background_color)) record.present_b |= 0x01;
    ZnValueRelease(text);
  }
  if (integer("borderWidth", &number)) {
    record.present_b |= 0x02;
    record.border_width = clamp8(number);
  }
  bool on = false;
  if (boolean("hGrid", &on)) {
    // The present bit is set for false as well, so an explicit false is kept apart from a key that
    // was not given.
    record.present_b |= 0x08;
    if (on) record.switches |= kZnParagraphSwitchHGrid;
  }
  if (boolean("vGrid", &on)) {
    record.present_b |= 0x10;
    if (on) record.switches |= kZnParagraphSwitchVGrid;
  }
  if (ToString(Fetch(style, "borderColor"), &text)) {
    if (ParseColorText(text, &record.border_color)) record.present_b |= 0x20;
    ZnValueRelease(text);
  }
  if (boolean("dontWrap", &on)) {
    record.present_b |= 0x40;
    if (on) record.switches |= kZnParagraphSwitchDontWrap;
  }
  if (integer("padding", &number)) {
    record.present_b |= 0x80;
    record.padding = clamp8(number);
  }
  paragraph->SetAttrsRecord(record);
}

// Adds the code units from up to, but not including, to as one block at the end of the last
// paragraph. An empty range adds no block, so a blank line or a trailing line end gives a
// paragraph without text.
void Importer::AppendPiece(ZnStringRef text, uint32_t from, uint32_t to, ZnStringRef metadata, ZnArrayRef style) {
  if (to <= from) return;
  ZnParagraph* paragraph = Last();
  if (paragraph == nullptr) return;
  ZnStringRef piece = nullptr;
  if (!ZnStringCopySubstring(text, from, to - from, &piece)) {
    failed_ = true;
    return;
  }
  ZnBlock* block = paragraph->AppendText(piece);
  ZnValueRelease(piece);
  if (block == nullptr) {
    failed_ = true;
    return;
  }
  if (metadata != nullptr && !ZnStringIsEmpty(metadata)) block->SetMetadataValue(metadata);
  if (style == nullptr) return;
  ZnStringRef value = nullptr;
  // Shared by both colors. A string that is empty or does not parse leaves the block's color as it
  // was.
  auto color = [&](const char* key, bool back) {
    if (!ToString(Fetch(style, key), &value)) return;
    ZnColor c = {};
    if (!ZnStringIsEmpty(value) && ZnColorParseValue(value, &c)) {
      const ZnRunColor run = {c.red, c.green, c.blue};
      if (back) block->SetBackColorRecord(&run);
      else block->SetTextColorRecord(&run);
    }
    ZnValueRelease(value);
  };
  color("textColor", false);
  color("backgroundColor", true);
  ZnValueRef shift = Fetch(style, "textShift");
  int32_t number = 0;
  if (shift != nullptr && !IsEmptyValue(shift)) {
    if (ZnExecConvertToInteger(context_, shift, &number))
      block->SetShift(static_cast<int16_t>(number < -32768 ? -32768 : number > 32767 ? 32767 : number));
    else ZnExecDropPendingError();
  }
  if (ToString(Fetch(style, "textFont"), &value)) {
    // Only the part before the first comma is used as the font name: "Alpha,Beta" sets Alpha.
    // Without a comma, or if the copy fails, the whole text is used.
    uint32_t comma = 0;
    ZnStringRef name_text = value;
    ZnStringRef cut = nullptr;
    if (ZnStringFirstIndexOfChar(value, ',', 0, kZnStringOptionExact, &comma) &&
        ZnStringCopySubstring(value, 0, comma, &cut))
      name_text = cut;
    ZnNameRef name = nullptr;
    if (!ZnStringIsEmpty(name_text) && ZnNameCreate(name_text, &name)) {
      block->SetTextFontValue(name);
      ZnValueRelease(name);
    }
    // The cut string is a separate reference from value, so both are released; name_text only
    // borrows one of them.
    if (cut != nullptr) ZnValueRelease(cut);
    ZnValueRelease(value);
  }
  ZnValueRef size = Fetch(style, "textSize");
  uint32_t unsigned_size = 0;
  if (size != nullptr && !IsEmptyValue(size)) {
    if (ZnExecConvertToUnsignedInteger(context_, size, &unsigned_size))
      block->SetTextSizeValue(ZnClampImportedSize(unsigned_size));
    else ZnExecDropPendingError();
  }
  if (ToString(Fetch(style, "textStyle"), &value)) {
    uint16_t words = 0;
    // A bad word raises 346; the words before it still apply.
    ZnTextStylePropertySet(context_, kPropertyTextStyle, value, &words);
    if (words != 0) block->SetTextStyleValue(words);
    ZnValueRelease(value);
  }
  if (ToString(Fetch(style, "linkText"), &value)) {
    block->SetLinkTextValue(value);
    ZnValueRelease(value);
  }
  if (ToString(Fetch(style, "imageSource"), &value)) {
    block->SetImageSourceValue(value);
    ZnValueRelease(value);
  }
}

// Reads either one run or a sequence of runs. In a sequence each element is converted to an array
// and read in turn, one level deeper; an element that does not convert is skipped.
void Importer::ReadRunArray(ZnValueRef run, uint32_t depth) {
  if (depth > kMaxDepth || failed_) return;
  if (SequenceCount(run) > 0) {
    const int32_t count = SequenceCount(run);
    for (int32_t i = 1; i <= count; ++i) {
      ZnValueRef element = nullptr;
      ZnArrayFetchValueAtIndex(run, i, &element);
      ZnArrayRef array = nullptr;
      if (!ZnExecConvertToArray(context_, element, false, &array)) {
        ZnExecDropPendingError();
        continue;
      }
      ReadRunArray(array, depth + 1);
      ZnValueRelease(array);
    }
    return;
  }
  ZnArrayRef style = nullptr;
  ZnValueRef style_value = Fetch(run, "style");
  if (style_value != nullptr && !IsEmptyValue(style_value)) {
    if (!ZnExecConvertToArray(context_, style_value, false, &style)) {
      ZnExecDropPendingError();
      style = nullptr;
    }
  }
  ZnStringRef metadata = nullptr;
  ToString(Fetch(run, "metadata"), &metadata);
  ZnValueRef text_value = Fetch(run, "text");
  // "unicodeText" is used only when "text" is missing or empty.
  if (text_value == nullptr || IsEmptyValue(text_value)) text_value = Fetch(run, "unicodeText");
  ZnStringRef text = nullptr;
  if (text_value != nullptr && !IsEmptyValue(text_value) && !IsArray(text_value)) ToString(text_value, &text);
  if (text != nullptr) {
    const uint32_t length = ZnStringGetLength(text);
    uint32_t from = 0;
    // Each line end closes the current paragraph and opens another, with the same style and
    // metadata on each piece: "ab\ncd" appends units 0 to 2, starts a paragraph, then appends
    // units 3 to 5 after the loop.
    for (uint32_t i = 0; i < length && !failed_; ++i) {
      if (ZnStringGetCharAtIndex(text, i) != '\n') continue;
      AppendPiece(text, from, i, metadata, style);
      from = i + 1;
      ZnParagraph* current = Last();
      if (current == nullptr) break;
      // Done before moving on, because ReadList merges only the paragraph that is last when its
      // runs are finished.
      current->MergeLikeBlocks();
      ZnParagraph* next = ZnFieldNewParagraph(field_, &ring_, nullptr);
      if (next == nullptr) {
        failed_ = true;
        break;
      }
      next->CopyAttrs(*current);
      // The new paragraph takes over the attributes of the one it was split from, but not its list
      // index. Clearing the index can leave the attributes empty, so the check for that comes
      // last.
      next->SetListIndex(0);
      next->FreeAttrsIfEmpty();
    }
    AppendPiece(text, from, length, metadata, style);
    ZnValueRelease(text);
  }
  if (metadata != nullptr) ZnValueRelease(metadata);
  if (style != nullptr) ZnValueRelease(style);
}

// Each element is one of three things: a nested sequence, read recursively; an array with "runs",
// read as a paragraph; or a bare run, added to the current paragraph. The new_paragraph flag says
// whether the next bare run must first open a paragraph.
void Importer::ReadList(ZnValueRef list, bool new_paragraph, uint32_t depth) {
  if (depth > kMaxDepth) return;
  const int32_t count = SequenceCount(list);
  for (int32_t i = 1; i <= count && !failed_; ++i) {
    ZnValueRef element = nullptr;
    ZnArrayFetchValueAtIndex(list, i, &element);
    if (!IsArray(element)) continue;
    if (SequenceCount(element) > 0) {
      // The flag is passed by value, so a nested list does not change it here. With the flag set,
      // a list of two run lists gives two paragraphs, one for each.
      ReadList(element, new_paragraph, depth + 1);
      continue;
    }
    ZnValueRef runs = Fetch(element, "runs");
    if (runs != nullptr) {
      const bool empty = IsEmptyValue(runs);
      // "runs" must be empty or a sequence. Otherwise the element is skipped before a paragraph is
      // created, so it leaves no blank one behind.
      if ((IsArray(runs) && !empty && SequenceCount(runs) < 0) || (!IsArray(runs) && !empty)) continue;
      NewParagraph();
      ZnParagraph* paragraph = Last();
      if (paragraph == nullptr) return;
      bool hidden = false;
      ZnValueRef hidden_value = Fetch(element, "hidden");
      if (hidden_value != nullptr && !IsEmptyValue(hidden_value) && !ZnExecConvertToBool(context_, hidden_value, &hidden)) {
        ZnExecDropPendingError();
        hidden = false;
      }
      // Comes before the runs are read, because a line end inside a run copies the attributes of
      // the paragraph it splits.
      ReadParagraphStyle(paragraph, Fetch(element, "style"), hidden);
      ZnStringRef metadata = nullptr;
      if (ToString(Fetch(element, "metadata"), &metadata)) {
        if (!ZnStringIsEmpty(metadata)) paragraph->SetMetadata(metadata);
        ZnValueRelease(metadata);
      }
      const int32_t run_count = IsArray(runs) ? SequenceCount(runs) : 0;
      for (int32_t r = 1; r <= run_count; ++r) {
        ZnValueRef run = nullptr;
        ZnArrayFetchValueAtIndex(runs, r, &run);
        if (IsArray(run)) ReadRunArray(run, depth + 1);
      }
      // Last is asked again because line ends in the runs may have added paragraphs since the
      // local pointer was taken.
      if (Last() != nullptr) Last()->MergeLikeBlocks();
      // A bare run after a full paragraph starts its own paragraph instead of extending this one.
      new_paragraph = true;
      continue;
    }
    if (new_paragraph) {
      NewParagraph();
      new_paragraph = false;
    }
    ReadRunArray(element, depth + 1);
  }
}

}  // namespace

bool ZnStyledTextExport(ZnExecContext& context, ZnField* field, ZnParagraph* ring, int32_t start, int32_t end,
                        bool formatted, bool effective, ZnArrayRef* r_array) {
  Exporter e;
  e.context = &context;
  e.effective = effective;
  if (!ZnArrayCreateMutable(&e.result)) return false;
  uint32_t flags = kZnExportParagraphs | kZnExportRuns | kZnExportParagraphStyles | kZnExportCharacterStyles;
  if (effective) flags |= kZnExportEffective;
  if (formatted) flags |= kZnExportBreaks;
  // Runs the whole export: ExportEvent is called back during this call and fills e, which
  // therefore can live on the stack.
  const bool walked = field->ExportText(flags, ring, start, end, ExportEvent, &e);
  for (ZnValueRef each : {e.paragraph, e.runs, e.run, e.run_text})
    if (each != nullptr) ZnValueRelease(each);
  if (!walked || !e.ok) {
    ZnValueRelease(e.result);
    return false;
  }
  return ZnArrayCopyAndRelease(e.result, r_array);
}

ZnParagraph* ZnStyledTextImport(ZnExecContext& context, ZnField* field, ZnValueRef value) {
  // An empty array also gives null, as does a failure during the import.
  if (SequenceCount(value) <= 0) return nullptr;
  Importer importer(context, field);
  importer.ReadList(value, true, 0);
  if (importer.Failed()) return nullptr;
  ZnParagraph* ring = importer.Take();
  // A sequence that held nothing usable still gives a ring, made from empty text.
  if (ring == nullptr) ring = ZnFieldImportPlainText(field, kZnEmptyString);
  return ring;
}
