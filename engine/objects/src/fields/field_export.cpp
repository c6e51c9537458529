// Text leaving and entering a field: the walker that reports a range of a
// paragraph ring as paragraphs, runs and line breaks with their styles; the
// plain, labelled and formatted text exports built on it; the plain-text
// import; and the guard against an import started while another runs.
#include <new>

#include "foundation/foundation.h"
#include "objects/field.h"
#include "script/exec_context_ops.h"

namespace {

// A vertical tab in the text breaks the line without ending the paragraph.
constexpr ZnChar kLineSeparator = 0x000B;
// The depth in a paragraph's style takes four bits, so 16 levels cover all its values.
constexpr uint32_t kListLevels = 16;
constexpr uint32_t kBorderColorIndex = 3;
constexpr uint32_t kForeColorIndex = 0;
constexpr uint32_t kTextAlignBits = 0x600;
// Moves the field's two alignment bits down to bits 0 and 1, where a paragraph style keeps them:
// 0x400 becomes 2.
constexpr uint32_t kTextAlignShift = 9;

// The list numbering of one walk.
struct ListNumbering {
  // True when the last paragraph numbered was an item with a counter, not a bullet or plain text.
  bool active = false;
  // The style running at each level; 0 means no list runs there, and the next numbered item starts
  // its counter afresh.
  uint8_t styles[kListLevels] = {};
  int32_t counters[kListLevels] = {};
};

// Gives the number of the next paragraph and must be called for the paragraphs in order, as each
// answer rests on the state the earlier ones left.
int32_t NumberParagraph(ListNumbering& state, uint32_t style, uint32_t level, uint16_t list_index) {
  if (level >= kListLevels) level = kListLevels - 1;
  if (style == kZnListStyleNone) {
    // Plain text right after a numbered item ends the lists of all levels and gives 0; other plain
    // text gives 1.
    if (state.active) {
      for (uint8_t& each : state.styles) each = 0;
      state.active = false;
      return 0;
    }
    return 1;
  }
  if (state.active) {
    // Deeper lists end when a shallower item comes. After items 1, a, b and 2, the next item one
    // level down finds its style cleared and starts again at a.
    for (uint32_t deeper = level + 1; deeper < kListLevels; ++deeper) state.styles[deeper] = 0;
    state.active = false;
  }
  // Bullets have no number and leave the counter of their level alone.
  if (style < kZnListStyleDecimal || style > kZnListStyleUpperRoman) return 0;
  // A change of numbering style at a level restarts the count there.
  if (state.styles[level] != style) state.counters[level] = 0;
  state.styles[level] = static_cast<uint8_t>(style);
  // A stored index sets the number and the following items count on from it: an index of 5 gives
  // 5, then 6. An index of 0 stands for none.
  state.counters[level] = list_index != 0 ? list_index : state.counters[level] + 1;
  state.active = true;
  return state.counters[level];
}

// The paragraph's list style, stored depth and index as its record has them.
void ListValues(const ZnParagraph* paragraph, uint32_t* r_style, uint32_t* r_level, uint16_t* r_index) {
  ZnTextParagraphAttrs record;
  paragraph->GetAttrsRecord(&record);
  *r_style = (record.style >> 2) & 0xF;
  *r_level = (record.style >> 6) & 0xF;
  *r_index = (record.present_c & 0x02) != 0 ? record.list_index : 0;
}

// Keeps the high byte of each 16-bit component below a full alpha byte: red 0xFFFF, green 0x8000
// and blue 0 give 0xFFFF8000.
uint32_t PackColor(const ZnColor& color) {
  return 0xFF000000u | ((uint32_t{color.red} >> 8) << 16) | ((uint32_t{color.green} >> 8) << 8) |
         (uint32_t{color.blue} >> 8);
}

// The paragraph record laid over the prepared values.
void OverlayParagraph(const ZnTextParagraphAttrs& own, ZnTextParagraphAttrs* x_into) {
  // The style word has two parts with a presence bit each: alignment in the low two bits, list
  // style and depth above them. Either can be replaced while the other keeps the prepared value.
  if ((own.present_a & 0x01) != 0) x_into->style = (x_into->style & ~0x3u) | (own.style & 0x3);
  if ((own.present_a & 0x02) != 0) x_into->style = (x_into->style & 0x3u) | (own.style & ~0x3u);
  if ((own.present_a & 0x04) != 0) x_into->first_indent = own.first_indent;
  if ((own.present_a & 0x08) != 0) x_into->left_indent = own.left_indent;
  if ((own.present_a & 0x10) != 0) x_into->right_indent = own.right_indent;
  if ((own.present_a & 0x20) != 0) x_into->space_above = own.space_above;
  if ((own.present_a & 0x40) != 0) x_into->space_below = own.space_below;
  if ((own.present_a & 0x80) != 0) {
    x_into->tab_stop_count = own.tab_stop_count;
    x_into->tab_stops = own.tab_stops;
  }
  if ((own.present_b & 0x01) != 0) x_into->background_color = own.background_color;
  if ((own.present_b & 0x02) != 0) x_into->border_width = own.border_width;
  if ((own.present_b & 0x04) != 0) x_into->list_indent = own.list_indent;
  // Each presence bit guards one switch, so a paragraph that sets just its vertical grid keeps the
  // prepared horizontal grid and wrapping.
  const uint8_t switches[][2] = {{0x08, kZnParagraphSwitchHGrid},
                                 {0x10, kZnParagraphSwitchVGrid},
                                 {0x40, kZnParagraphSwitchDontWrap}};
  for (const auto& [bit, mask] : switches) {
    if ((own.present_b & bit) != 0) x_into->switches = static_cast<uint8_t>((x_into->switches & ~mask) | (own.switches & mask));
  }
  // The hidden switch is taken from the paragraph without a presence test; the prepared values
  // have no say in it.
  x_into->switches = static_cast<uint8_t>((x_into->switches & ~kZnParagraphSwitchHidden) |
                                          (own.switches & kZnParagraphSwitchHidden));
  if ((own.present_b & 0x20) != 0) x_into->border_color = own.border_color;
  if ((own.present_b & 0x80) != 0) x_into->padding = own.padding;
  if ((own.present_c & 0x01) != 0) x_into->metadata = own.metadata;
  if ((own.present_c & 0x02) != 0) x_into->list_index = own.list_index;
  // The presence bits are copied as they are, so a callback can still tell the paragraph's own
  // values from prepared ones.
  x_into->present_a = own.present_a;
  x_into->present_b = own.present_b;
  x_into->present_c = own.present_c;
}

// The block's record laid over the prepared values.
void OverlayRun(const ZnTextRunAttrs& own, ZnTextRunAttrs* x_into) {
  if ((own.present & kZnRunAttrTextColor) != 0) x_into->text_color = own.text_color;
  if ((own.present & kZnRunAttrBackColor) != 0) x_into->back_color = own.back_color;
  if ((own.present & kZnRunAttrLinkText) != 0) x_into->link_text = own.link_text;
  if ((own.present & kZnRunAttrImageSource) != 0) x_into->image_source = own.image_source;
  if ((own.present & kZnRunAttrMetadata) != 0) x_into->metadata = own.metadata;
  if ((own.present & kZnRunAttrFontName) != 0) x_into->font_name = own.font_name;
  if ((own.present & kZnRunAttrTextStyle) != 0) x_into->text_style = own.text_style;
  if ((own.present & kZnRunAttrTextSize) != 0) x_into->text_size = own.text_size;
  // The shift has its presence bit in the second set, unlike the attributes above.
  if ((own.present_more & kZnRunAttrMoreShift) != 0) x_into->text_shift = own.text_shift;
  x_into->present = own.present;
  x_into->present_more = own.present_more;
}

bool SameStrings(ZnStringRef a, ZnStringRef b) {
  if (a == b) return true;
  // A missing string and an empty one count as the same value, so they don't split a run.
  if (a == nullptr || b == nullptr) return ZnStringIsEmpty(a != nullptr ? a : b);
  return ZnStringIsEqualTo(a, b, kZnStringOptionExact);
}

bool SameRunValues(const ZnTextRunAttrs& a, const ZnTextRunAttrs& b) {
  // Values are compared rather than which of them are set, save for the back colour: there, a
  // block that sets it differs from one that doesn't even if both hold the same number.
  return a.text_color == b.text_color && a.back_color == b.back_color && SameStrings(a.link_text, b.link_text) &&
         SameStrings(a.image_source, b.image_source) && SameStrings(a.metadata, b.metadata) &&
         a.font_name == b.font_name && a.text_style == b.text_style && a.text_size == b.text_size &&
         a.text_shift == b.text_shift && a.present_more == b.present_more &&
         ((a.present ^ b.present) & kZnRunAttrBackColor) == 0;
}

// The laid-out line of the paragraph that ends after the index.
ZnLine* LineAfter(const ZnParagraph* paragraph, int32_t index) {
  // A paragraph without laid-out lines gives null, and the walker then reports no breaks for it.
  ZnLine* first = paragraph->GetLines();
  if (first == nullptr) return nullptr;
  ZnLine* line = first;
  do {
    int32_t start = 0;
    int32_t length = 0;
    line->GetRange(&start, &length);
    if (start + length > index) return line;
    line = line->NextLine();
  } while (line != first);
  // An index at or past the end of the text gives the last line.
  return first->PrevLine();
}

// The texts the exports build.
struct TextBuilder {
  // A mutable string owned by ExportWith, which releases it on failure or turns it into the
  // result.
  ZnStringRef text = nullptr;
  uint32_t flags = 0;
  // Once false it stays false: later appends do nothing, and BuildText returns it to stop the
  // walk.
  bool ok = true;
  // Set at the start of a paragraph together with depth, and read again at its line breaks.
  bool in_list = false;
  uint32_t depth = 0;

  bool Append(ZnChar unit) {
    ok = ok && ZnStringAppendChar(text, unit);
    return ok;
  }
  bool AppendRepeated(ZnChar unit, uint32_t count) {
    for (uint32_t i = 0; i < count && ok; ++i) Append(unit);
    return ok;
  }
};

bool BuildText(void* context, uint32_t kind, const ZnFieldExportEvent& event) {
  auto* builder = static_cast<TextBuilder*>(context);
  switch (kind) {
    case kZnExportParagraphBegin: {
      if ((builder->flags & kZnExportNumbering) == 0) break;
      const uint32_t style = (event.paragraph_style.style >> 2) & 0xF;
      builder->depth = (event.paragraph_style.style >> 6) & 0xF;
      builder->in_list = style != kZnListStyleNone;
      // A list paragraph entered in its middle has number -1 and gets no label, but in_list is
      // already set, so its later lines are still indented.
      if (!builder->in_list || event.list_number < 0) break;
      // The label stands between tabs: item 3 of a decimal list at depth 1 gives one tab, the
      // label for 3 and one more tab before the text.
      builder->AppendRepeated('\t', builder->depth);
      if (style >= kZnListStyleDisc && style <= kZnListStyleSquare) {
        builder->Append(ZnListBulletChar(style));
      } else if (style >= kZnListStyleDecimal && style <= kZnListStyleUpperRoman && event.list_number > 0) {
        ZnStringRef label = nullptr;
        builder->ok = builder->ok && ZnListLabelText(style, static_cast<uint32_t>(event.list_number), &label) &&
                      ZnStringAppend(builder->text, label);
        // The label is released whether or not appending it worked.
        if (label != nullptr) ZnValueRelease(label);
      }
      builder->Append('\t');
      break;
    }
    case kZnExportParagraphEnd:
      // Paragraph ends separate paragraphs rather than close them, so the text doesn't finish with
      // an extra newline.
      if (!event.last_paragraph) builder->Append('\n');
      break;
    case kZnExportBreak:
      builder->Append('\n');
      // One tab more than the depth brings the continued line under the item's text, past the
      // label.
      if (builder->in_list) builder->AppendRepeated('\t', builder->depth + 1);
      break;
    case kZnExportNativeRun:
    case kZnExportUnicodeRun:
      builder->ok = builder->ok && ZnStringAppendSubstring(builder->text, event.run_text,
                                                           {static_cast<uint32_t>(event.run_start),
                                                            static_cast<uint32_t>(event.run_length)});
      break;
    default:
      break;
  }
  return builder->ok;
}

}  // namespace

// ---- The walker ---------------------------------------------------------------------------------

bool ZnField::ExportText(uint32_t flags, ZnParagraph* ring, int32_t start, int32_t end,
                         ZnFieldExportCallback callback, void* context) {
  // No paragraphs means nothing to report, which counts as success. False is returned when a
  // callback asked to stop.
  if (ring == nullptr) return true;
  ZnParagraph* paragraph = ring;
  // A reversed range becomes an empty one at its start.
  if (end < start) end = start;
  if (start != 0) {
    uint32_t number = 0;
    // From here on start and end are relative to the paragraph in hand, not to the ring.
    paragraph = FindParagraph(ring, &start, &end, &number);
  }
  const bool effective = (flags & kZnExportEffective) != 0;
  ZnTextParagraphAttrs paragraph_values = {};
  // For an effective export the field's own settings are prepared once, and each paragraph and run
  // is then laid over a copy of them. Without that flag the prepared values stay empty, so just
  // the attributes set in the text are reported.
  if ((flags & kZnExportParagraphStyles) != 0 && effective) {
    const uint32_t field_flags = GetFlags();
    paragraph_values.style = (field_flags & kTextAlignBits) >> kTextAlignShift;
    if (HasFlag(kZnFieldFlagVGrid)) paragraph_values.switches |= kZnParagraphSwitchVGrid;
    if (HasFlag(kZnFieldFlagHGrid)) paragraph_values.switches |= kZnParagraphSwitchHGrid;
    if (HasFlag(kZnFieldFlagDontWrap)) paragraph_values.switches |= kZnParagraphSwitchDontWrap;
    paragraph_values.first_indent = first_indent_;
    paragraph_values.tab_stop_count = tab_stop_count_;
    paragraph_values.tab_stops = tab_stops_;
    ZnColor border = {};
    if (GetEffectiveColor(kBorderColorIndex, &border)) paragraph_values.border_color = PackColor(border);
  }
  ZnTextRunAttrs run_values = {};
  if ((flags & kZnExportCharacterStyles) != 0 && effective) {
    ZnColor fore = {};
    if (GetEffectiveColor(kForeColorIndex, &fore)) run_values.text_color = PackColor(fore);
    GetFontAttrs(&run_values.font_name, &run_values.text_size, &run_values.text_style);
  }
  ListNumbering numbering;
  // Paragraphs before the range are counted without being reported, so an export that begins at
  // the third item of a list still labels it 3.
  if ((flags & kZnExportNumbering) != 0 && start == 0 && paragraph != ring) {
    for (ZnParagraph* before = ring; before != paragraph; before = before->NextParagraph()) {
      uint32_t style = 0;
      uint32_t level = 0;
      uint16_t index = 0;
      ListValues(before, &style, &level, &index);
      NumberParagraph(numbering, style, level, index);
    }
  }
  // An empty range still goes on when the paragraph has attributes, so that its style is reported
  // without any text.
  if (start == end && paragraph->GetAttrs() == nullptr) return true;

  ZnFieldExportEvent event = {};
  event.first_paragraph = true;
  for (;;) {
    const int32_t length = paragraph->GetLength();
    // The paragraph's end is one unit past its length. With a length of 3, an end of 3 stops here,
    // while 4 takes in the break and reports the next paragraph with an empty range.
    event.last_paragraph = end <= length || paragraph->NextParagraph() == ring;
    event.paragraph = paragraph;
    // A paragraph entered inside gets no number (-1: no label either).
    event.list_number = (flags & kZnExportNumbering) != 0 && start != 0 ? -1 : 0;
    if ((flags & kZnExportNumbering) != 0 && start == 0) {
      uint32_t style = 0;
      uint32_t level = 0;
      uint16_t index = 0;
      ListValues(paragraph, &style, &level, &index);
      event.list_number = NumberParagraph(numbering, style, level, index);
    }
    if ((flags & kZnExportParagraphs) != 0) {
      event.paragraph_style = paragraph_values;
      event.has_paragraph_style = paragraph->GetAttrs() != nullptr;
      if ((flags & kZnExportParagraphStyles) != 0) {
        ZnTextParagraphAttrs own;
        paragraph->GetAttrsRecord(&own);
        OverlayParagraph(own, &event.paragraph_style);
      }
      event.character_style = run_values;
      event.has_character_style = false;
      if (!callback(context, kZnExportParagraphBegin, event)) return false;
    }
    // The line is tracked only when breaks are asked for; while it is null no block ends a line,
    // and separators stay inside the run's text.
    ZnLine* line = (flags & kZnExportBreaks) != 0 ? LineAfter(paragraph, start) : nullptr;
    ZnBlock* first_block = paragraph->GetBlocks();
    if ((flags & kZnExportRuns) != 0 && first_block != nullptr) {
      ZnBlock* block = first_block;
      // Blocks before the range, then empty ones.
      while (block->GetEnd() <= start && block->GetEnd() < length && block->NextBlock() != first_block)
        block = block->NextBlock();
      while (block->GetLength() == 0 && block->NextBlock() != first_block) block = block->NextBlock();
      const int32_t range_end = end < length ? end : length;
      // An empty range, or a paragraph with nothing but empty blocks, reports no runs.
      bool more = block->GetLength() > 0 && (block->GetStart() < range_end || start < range_end);
      while (more) {
        const int32_t run_start = block->GetStart() > start ? block->GetStart() : start;
        if (run_start >= range_end) break;
        event.character_style = run_values;
        event.has_character_style = block->GetAttrs() != nullptr || (block->GetFlags() & kZnBlockAttrMask) != 0;
        ZnTextRunAttrs own = {};
        if ((flags & kZnExportCharacterStyles) != 0) {
          block->GetAttrsRecord(&own);
          OverlayRun(own, &event.character_style);
        }
        ZnBlock* last = block;
        auto ends_line = [&](const ZnBlock* candidate) {
          return line != nullptr && candidate == line->GetLastBlock();
        };
        // The run grows over the following blocks while they look the same. It must stop at the
        // last block of a line, because a break can be reported only between runs.
        while (!ends_line(last) && last->GetEnd() < range_end && last->NextBlock() != first_block) {
          ZnBlock* next = last->NextBlock();
          // Empty blocks are taken in without comparing their styles, as they have no text to show
          // them.
          if (next->GetLength() == 0) {
            last = next;
            continue;
          }
          if ((flags & kZnExportCharacterStyles) != 0) {
            // Effective exports compare the resulting looks: in a field of size 12, a block that
            // sets 12 joins one that sets no size. Otherwise the blocks' own attributes have to
            // match.
            if (effective) {
              ZnTextRunAttrs next_values = run_values;
              ZnTextRunAttrs next_own = {};
              next->GetAttrsRecord(&next_own);
              OverlayRun(next_own, &next_values);
              if (!SameRunValues(next_values, event.character_style)) break;
            } else if (!next->SameAttributes(*block, true)) {
              break;
            }
          }
          last = next;
        }
        int32_t run_end = last->GetEnd() < range_end ? last->GetEnd() : range_end;
        // A run cut short by the range doesn't count as reaching the line's end.
        const bool line_end = ends_line(last) && run_end == last->GetEnd();
        bool lost_separator = false;
        // The separator is left out of the run and reported as a break instead: "ab", a vertical
        // tab and "cd" come out as run "ab", break, run "cd".
        if (line_end && run_end > run_start &&
            ZnStringGetCharAtIndex(paragraph->GetTextRef(), static_cast<uint32_t>(run_end - 1)) == kLineSeparator) {
          run_end -= 1;
          lost_separator = true;
        }
        event.run_text = paragraph->GetTextRef();
        event.run_start = run_start;
        event.run_length = run_end - run_start;
        if (!callback(context, paragraph->IsNative() ? kZnExportNativeRun : kZnExportUnicodeRun, event)) return false;
        more = last->GetEnd() < range_end && last->NextBlock() != first_block;
        // A wrapped line gives a break when more text follows in the range. A dropped separator
        // gives one even at the end, or it would be missing from the export.
        if (line_end && (more || lost_separator)) {
          if (!callback(context, kZnExportBreak, event)) return false;
        }
        // The tracked line must move on together with the blocks, or the line ends that follow
        // would not be found.
        if (line_end && line != nullptr) line = line->NextLine();
        if (!more) break;
        block = last->NextBlock();
        while (block->GetLength() == 0 && block->NextBlock() != first_block) block = block->NextBlock();
        // Just empty blocks are left, so the paragraph has no further run.
        if (block->GetLength() == 0) break;
      }
    }
    if ((flags & kZnExportParagraphs) != 0 && !callback(context, kZnExportParagraphEnd, event)) return false;
    if (event.last_paragraph) break;
    event.first_paragraph = false;
    start = 0;
    // Moves the end into the next paragraph's offsets, past this text and its break: an end of 10
    // after a length of 3 becomes 6.
    end -= length + 1;
    paragraph = paragraph->NextParagraph();
  }
  return true;
}

// ---- Text exports -----------------------------------------------------------------------------------

namespace {

bool ExportWith(ZnField* field, uint32_t flags, ZnParagraph* ring, int32_t start, int32_t end, ZnStringRef* r_text) {
  TextBuilder builder;
  builder.flags = flags;
  if (!ZnStringCreateMutable(0, &builder.text)) return false;
  const bool walked = field->ExportText(flags, ring, start, end, BuildText, &builder);
  // A failed append is checked as well as the walk, since the last failure may come with no later
  // callback to stop it. The partial text and the pending error are dropped, and r_text is not
  // set.
  if (!walked || !builder.ok) {
    ZnValueRelease(builder.text);
    ZnExecDropPendingError();
    return false;
  }
  // Hands the built text over as the result, so the builder's string must not be released again.
  return ZnStringCopyAndRelease(builder.text, r_text);
}

// Neither labels nor breaks: paragraphs come out as lines, and a vertical tab stays in the text as
// it is.
constexpr uint32_t kPlainFlags = kZnExportParagraphs | kZnExportRuns;
// Numbering needs the paragraph styles too, because BuildText reads the list style and depth from
// the event's paragraph style.
constexpr uint32_t kLabelledFlags = kPlainFlags | kZnExportNumbering | kZnExportParagraphStyles;
// Adding breaks turns the laid-out line ends into newlines, so this text depends on the field's
// current layout.
constexpr uint32_t kFormattedFlags = kLabelledFlags | kZnExportBreaks;

}  // namespace

bool ZnField::ExportPlainText(uint32_t card_id, int32_t start, int32_t end, ZnStringRef* r_text) {
  return ExportWith(this, kPlainFlags, GetCardParagraphs(card_id), start, end, r_text);
}

bool ZnField::ExportLabelledText(uint32_t card_id, int32_t start, int32_t end, ZnStringRef* r_text) {
  return ExportWith(this, kLabelledFlags, GetCardParagraphs(card_id), start, end, r_text);
}

bool ZnField::ExportLabelledTextOfParagraphs(ZnParagraph* ring, int32_t start, int32_t end, ZnStringRef* r_text) {
  return ExportWith(this, kLabelledFlags, ring, start, end, r_text);
}

bool ZnField::ExportFormattedText(uint32_t card_id, int32_t start, int32_t end, ZnStringRef* r_text) {
  return ExportWith(this, kFormattedFlags, GetCardParagraphs(card_id), start, end, r_text);
}

// ---- Imports ----------------------------------------------------------------------------------------

ZnParagraph* ZnFieldNewParagraph(ZnField* field, ZnParagraph** x_ring, const ZnTextParagraphAttrs* style) {
  auto* paragraph = new (std::nothrow) ZnParagraph;
  if (paragraph == nullptr) return nullptr;
  paragraph->SetOwner(field);
  // A paragraph must have its first block before it joins the ring. On failure it is deleted here
  // and the caller's ring is unchanged.
  if (paragraph->EnsureBlocks() == nullptr) {
    delete paragraph;
    return nullptr;
  }
  if (style != nullptr) paragraph->SetAttrsRecord(*style);
  // From here the ring owns the paragraph; the returned pointer is for filling it and must not be
  // deleted on its own.
  paragraph->AppendTo(*x_ring);
  return paragraph;
}

ZnParagraph* ZnFieldImportPlainText(ZnField* field, ZnStringRef text) {
  ZnParagraph* ring = nullptr;
  // There is at least one paragraph, even for null or empty text.
  ZnParagraph* last = ZnFieldNewParagraph(field, &ring, nullptr);
  if (last == nullptr) return nullptr;
  const uint32_t length = text != nullptr ? ZnStringGetLength(text) : 0;
  uint32_t from = 0;
  bool ok = true;
  auto append = [&](uint32_t to) {
    // Nothing between two newlines leaves an empty paragraph: "a\n\nb" gives three, the middle one
    // without text.
    if (to == from) return;
    ZnStringRef piece = nullptr;
    ok = ZnStringCopySubstring(text, from, to - from, &piece) && last->AppendText(piece) != nullptr;
    if (piece != nullptr) ZnValueRelease(piece);
  };
  for (uint32_t i = 0; i < length && ok; ++i) {
    // Only "\n" starts a paragraph; other control characters stay in the text.
    if (ZnStringGetCharAtIndex(text, i) != '\n') continue;
    append(i);
    from = i + 1;
    last->MergeLikeBlocks();
    last = ok ? ZnFieldNewParagraph(field, &ring, nullptr) : nullptr;
    ok = last != nullptr;
  }
  // The text after the last newline has no newline to trigger it, so it is added here. "a\n" thus
  // ends with an empty second paragraph.
  if (ok) append(length);
  if (!ok) {
    ZnExecDropPendingError();
    // A failure frees all the paragraphs built so far; on success the caller owns the ring and has
    // to delete it.
    ZnParagraphRingDelete(ring);
    return nullptr;
  }
  last->MergeLikeBlocks();
  return ring;
}

bool ZnField::BeginTextImport(bool html) {
  // Only an HTML import is refused while another import runs; a plain one goes ahead. The refusal
  // sets the result text and raises no error.
  if ((GetState() & kZnFieldStateImporting) != 0 && html) {
    ZnResultSetToCString("can't set HTMLtext while images are loading");
    return false;
  }
  SetStateBits(true, kZnFieldStateImporting);
  return true;
}

// To be called after a BeginTextImport that returned true. After a refusal it would clear the
// state of the import still running.
void ZnField::EndTextImport() { SetStateBits(false, kZnFieldStateImporting); }
