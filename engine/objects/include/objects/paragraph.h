// Paragraphs: the text of a field is a ring of paragraphs, each one line of
// logical text (no line breaks inside) divided into style runs (blocks,
// text_block.h) without gaps, with optional paragraph attributes
// (paragraph_attrs.h) and, once laid out, lines and segments
// (text_line.h).
//
// Indices count UTF-16 code units of the paragraph text, native or not; a
// mark that is none holds kZnTextNone. The operations keep these rules: a
// used paragraph has at least one block; the blocks cover the text in
// order; an image run is never empty; the text never passes 2147483646
// units; lines are derived, marked stale whenever runs are replaced.
#pragma once

#include <cstdint>

#include "engine/list_node.h"
#include "engine/stream_handle.h"
#include "foundation/api.h"
#include "objects/paragraph_attrs.h"
#include "objects/text_block.h"
#include "objects/text_line.h"

class ZnDrawingContext;
class ZnField;
class ZnObjectVisitor;
struct ZnRectangle;
struct ZnFont;

// "None" for a mark, "the end" for a range.
constexpr int32_t kZnTextNone = 0x7fffffff;
// The longest paragraph text, and the longest a join may make.
constexpr int32_t kZnParagraphMaxLength = 0x7ffffffe;
constexpr int32_t kZnParagraphMaxJoin = 0x7fffffde;

// The paragraph's state byte and layout-needed byte.
enum : uint8_t {
  kZnParagraphWholeFromStart = 0x01,
  kZnParagraphWholeToEnd = 0x02,
  kZnParagraphLinesStale = 0x04,
};

// Deletion modes of DeleteRange.
enum : uint32_t {
  // A new attribute-less empty run at the cut.
  kZnDeletePlainAtCut = 0,
  kZnDeleteNothingAtCut = 1,
  // The deleted run's style stays as an empty run at the cut.
  kZnDeleteKeepStyleAtCut = 2,
};

// Edit function codes of caret movement.
enum : uint32_t {
  kZnEditCharLeft = 23,
  kZnEditCharBack = 24,
  kZnEditWordLeft = 25,
  kZnEditWordBack = 26,
  kZnEditParagraphStart = 27,
  kZnEditCharRight = 28,
  kZnEditCharForward = 29,
  kZnEditWordRight = 30,
  kZnEditWordForward = 31,
  kZnEditParagraphEnd = 32,
  kZnEditBackToStartOverSpace = 40,
  kZnEditToStart = 41,
  kZnEditForwardToEnd = 44,
  kZnEditNoMove = 45,
};

// Units of DeleteByUnit.
enum : uint32_t {
  kZnDeletePreviousChar = 1,
  kZnDeletePreviousCharDecomposed = 2,
  kZnDeletePreviousWord = 3,
  kZnDeleteNextChar = 4,
  kZnDeleteNextWord = 5,
  kZnDeleteToLineStart = 6,
  kZnDeleteToParagraphEnd = 9,
};

// A 16-bit rectangle in pixels, for the box of a paragraph.
struct ZnTextRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// What a field hands the drawing of one of its paragraphs: its place, the
// fixed line ascent and descent (both 0 without a fixed line height), the
// found range and the composition range inside it (each empty when start
// equals end; the converting range counts from the composition's start),
// the wrap width, its height and the style of runs without their own.
struct ZnParagraphDrawInfo {
  int32_t x;
  int32_t y;
  uint16_t fixed_ascent;
  uint16_t fixed_descent;
  int32_t found_start;
  int32_t found_end;
  int32_t composition_start;
  int32_t composition_end;
  int32_t converting_start;
  int32_t converting_end;
  int32_t wrap_width;
  int32_t height;
  uint16_t default_style;
};

class ZnParagraph : public ZnListNode {
 public:
  // Empty text, no blocks, no lines; caret 0, marks none; layout needed.
  ZnParagraph();
  // The owner, a copy of the text, a copy of every block and of the
  // attributes; not laid out, not open, no selection.
  ZnParagraph(const ZnParagraph& source);
  ZnParagraph& operator=(const ZnParagraph&) = delete;
  // Closes the paragraph until its count is 0, deletes the blocks and lines,
  // frees the attributes and the text, and leaves its ring.
  ~ZnParagraph() override;

  ZnParagraph* NextParagraph() const { return static_cast<ZnParagraph*>(Next()); }
  ZnParagraph* PrevParagraph() const { return static_cast<ZnParagraph*>(Prev()); }

  ZnField* GetOwner() const { return owner_; }
  void SetOwner(ZnField* owner) { owner_ = owner; }
  // The paragraph entry, then each block's (with kZnVisitAfterChildren the
  // paragraph entry after the blocks); false as soon as an entry is.
  bool Visit(uint32_t flags, ZnObjectVisitor& visitor);
  uint32_t GetVersionNeeded() const { return 2400; }

  // ---- Text (paragraph.cpp) ----------------------------------------------------------

  // The text itself (borrowed) and a new immutable copy of it.
  ZnStringRef GetTextRef() const { return text_; }
  bool GetText(ZnStringRef* r_text) const;
  int32_t GetLength() const;
  bool IsNative() const;
  // Replaces the text and all runs by one plain run.
  bool SetText(ZnStringRef text);
  // Appends a run: a new plain block after a non-empty last block. The
  // block that covers the appended text (null when memory runs out).
  ZnBlock* AppendText(ZnStringRef text);
  // Inserts count units of the string from first at the caret, into the
  // block that typing there goes to; the caret moves past them.
  bool InsertText(ZnStringRef string, uint32_t first, uint32_t count);
  // Inserts at the caret, a line feed or U+2029 ending the paragraph each
  // time (the rest goes into new paragraphs after it). Whether paragraphs
  // were added.
  bool InsertTextWithBreaks(ZnStringRef string);

  // ---- Editing (paragraph_edit.cpp) -------------------------------------------------

  // Deletes units start..end (nothing when end passes the text) in a mode.
  void DeleteRange(int32_t start, int32_t end, uint32_t mode);
  void DeleteSelection();
  // Cuts the paragraph at the index (a line feed there is dropped); the
  // second half becomes a new paragraph after it, which is answered.
  ZnParagraph* SplitAt(int32_t index);
  ZnParagraph* SplitAtCaret() { return SplitAt(caret_); }
  // Appends the next paragraph of the ring and deletes it; false (both
  // kept) when the joined text would be too long.
  bool JoinNext(bool keep_attributes);
  // A new one-paragraph ring with a copy of units start..end and their runs.
  ZnParagraph* CopyRange(int32_t start, int32_t end) const;
  ZnParagraph* CopySelection() const { return CopyRange(start_mark_, end_mark_); }
  // The part after the caret as a paragraph of its own (the caller's), or
  // null at the end.
  ZnParagraph* DetachAfterCaret();

  // ---- Runs (paragraph.cpp) ------------------------------------------------------

  ZnBlock* GetBlocks() const { return blocks_; }
  // Makes one plain block when the paragraph has none.
  ZnBlock* EnsureBlocks();
  // The block an index belongs to: for typing there with insertion, for
  // moving there with navigation.
  ZnBlock* BlockAtIndex(int32_t index, bool insertion, bool navigation);
  void ResetBlocks();
  void MergeLikeBlocks();
  // Deletes the empty blocks from the given one (the first when null) to the
  // end of the ring; nothing when there is one block.
  void RemoveEmptyBlocks(ZnBlock* from);
  // Appends a block (it joins the ring and takes the paragraph).
  void AppendBlock(ZnBlock* block);
  void DiscardLines();
  // Every block resolves its font again; true when any changed.
  bool FontChanged(ZnFont* field_font);
  // Whether an image run shows the image; with forget they drop it.
  bool ForgetImage(ZnObject* image, bool forget);
  // Sets or clears the flagged bit over units start..end, splitting runs at
  // the ends (only non-empty runs are flagged).
  void SetRangeFlagged(int32_t start, int32_t end, bool flagged);
  // The flagged stretches inside start..end, each (first, last) in units
  // of the paragraph, appended to the pairs (false when memory runs out).
  void GetFlaggedUnitRanges(int32_t start, int32_t end, void (*add)(int32_t first, int32_t last, void* data),
                            void* data) const;

  // ---- Opening (paragraph.cpp) ------------------------------------------------------

  void Open(ZnFont* field_font);
  void Close();
  bool IsOpen() const { return open_count_ > 0; }

  // ---- Characters (paragraph.cpp) ------------------------------------------------------

  int32_t NextCharIndex(int32_t index) const;
  int32_t PrevCharIndex(int32_t index) const;
  int32_t NextWordIndex(int32_t index) const;
  int32_t PrevWordIndex(int32_t index) const;
  int32_t NextLocaleWordIndex(int32_t index) const;
  int32_t PrevLocaleWordIndex(int32_t index) const;
  ZnCodepoint CodepointAt(int32_t index) const;
  int32_t NextUnitIndex(int32_t index) const;
  int32_t PrevUnitIndex(int32_t index) const;

  // ---- Selection marks ---------------------------------------------------------------------

  int32_t GetCaret() const { return caret_; }
  void SetCaret(int32_t caret) { caret_ = caret; }
  int32_t GetStartMark() const { return start_mark_; }
  int32_t GetEndMark() const { return end_mark_; }
  int32_t GetAnchor() const { return anchor_; }
  void SetMarks(int32_t start, int32_t end, int32_t anchor) {
    start_mark_ = start;
    end_mark_ = end;
    anchor_ = anchor;
  }
  uint8_t GetState() const { return state_; }
  void SetStateBits(bool on, uint8_t bits) { state_ = on ? (state_ | bits) : (state_ & ~bits); }
  bool GetForward() const { return forward_ != 0; }
  void SetForward(bool forward) { forward_ = forward ? 1 : 0; }
  bool IsMovingLeft() const { return moving_left_ != 0; }
  bool NeedsLayout() const { return layout_needed_ != 0; }
  void SetLayoutNeeded() { layout_needed_ = 1; }

  // ---- Selection, caret and queries (paragraph_selection.cpp) ---------------------------

  void SetSelection(int32_t start, int32_t end, bool whole_from_start, bool whole_to_end);
  void SwapAnchor();
  void SetWholeSelected(bool on);
  void MarkLinesDirty(int32_t start, int32_t end);
  void MarkLinesClean();
  void GetSelectionRange(int32_t* r_start, int32_t* r_end) const;
  bool HasSelection() const;
  bool IsWholeSelected() const { return (state_ & (kZnParagraphWholeFromStart | kZnParagraphWholeToEnd)) != 0; }
  // The caret rectangle of an index (the caret when negative); kind 1 keeps
  // the upper half, 2 the lower half.
  ZnTextRect GetCaretRect(int32_t index, uint16_t fixed_height, bool whole_paragraph, uint32_t kind);
  void GetCaretPoint(int32_t index, uint16_t fixed_height, int32_t* r_x, int32_t* r_y);
  void GetRangeExtents(int32_t* x_start, int32_t* x_end, int32_t* x_min, int32_t* x_max);
  int32_t LineBottomAt(int32_t index, uint16_t fixed_height) const;
  void LineRangeAt(int32_t index, int32_t* r_start, int32_t* r_end) const;
  uint32_t LineHeightAt(int32_t index, uint16_t fixed_height) const;
  // Steps over lines while the offset passes them; false with the line hit,
  // true with none when the offset passes the paragraph.
  bool LineAtOffset(uint16_t fixed_height, int32_t* x_offset, ZnLine** x_line) const;
  bool LineAtOffsetCounting(uint16_t fixed_height, int32_t* x_offset, ZnLine** x_line, int32_t* x_count) const;
  ZnTextRect GetDirtyRect(uint16_t fixed_height);
  ZnBlock* LinkStart(ZnBlock* block, int32_t* r_start) const;
  ZnBlock* LinkEnd(ZnBlock* block, int32_t* r_end) const;
  // The character, word or link at a point relative to the paragraph.
  void LocateAtPoint(int32_t x, int32_t y, uint16_t fixed_height, bool word, bool chunk, int32_t* r_start,
                     int32_t* r_end);
  // Caret movement by edit code: 0 when done, else the code the field
  // continues with in the previous or next paragraph.
  uint32_t MoveCaret(uint32_t code, bool recursive);
  uint32_t MoveCaretVisually(uint32_t code);
  // Click and drag selection: -1 above, 1 below, 0 taken.
  int32_t SetCaretFromPoint(int32_t x, int32_t y, uint16_t fixed_height, bool extend, bool word, bool line,
                            int32_t previous, bool first, bool last, bool replace_hilites);
  // Deletes by unit: the deleted text as a paragraph (the caller's; null
  // when nothing was deleted) and -1 at the start, 1 at the end, 0 else.
  int32_t DeleteByUnit(uint32_t unit, ZnParagraph** r_deleted);

  // ---- Paragraph attributes (paragraph_attrs.cpp) ------------------------------------

  const ZnParagraphAttrs* GetAttrs() const { return attrs_; }
  ZnParagraphAttrs* GetMutableAttrs() { return attrs_; }
  // The record, made when there is none (null when memory runs out).
  ZnParagraphAttrs* EnsureAttrs();
  void ClearAttrs();
  void FreeAttrsIfEmpty();
  void CopyAttrs(const ZnParagraph& other);
  void SetListStyle(uint32_t style);
  void SetListIndex(uint16_t index);
  void SetMetadata(ZnStringRef metadata);
  void GetAttrsRecord(ZnTextParagraphAttrs* r_record) const;
  void SetAttrsRecord(const ZnTextParagraphAttrs& record);
  // The number of a list paragraph, counting back to the first paragraph
  // of the text.
  uint32_t ListNumber(const ZnParagraph* first) const;
  // The label text (numbered styles) or the bullet (styles 1-3).
  bool ListLabel(const ZnParagraph* first, ZnStringRef* r_label) const;
  // Effective values: own, else the field's, else the default.
  uint32_t GetTextAlign() const;
  uint32_t GetListStyle() const;
  uint32_t GetListDepth() const;
  uint16_t GetListIndex() const;
  int32_t GetSpaceAbove() const;
  int32_t GetSpaceBelow() const;
  int32_t GetLeftIndent() const;
  int32_t GetRightIndent() const;
  int32_t GetBorderWidth() const;
  int32_t GetPadding() const;
  bool HasPadding() const { return attrs_ != nullptr && (attrs_->flags & kZnParagraphAttrPadding) != 0; }
  bool GetHGrid() const;
  bool GetVGrid() const;
  bool GetDontWrap() const;
  bool IsHidden() const;
  bool IsList() const { return GetListStyle() != kZnListStyleNone; }
  ZnStringRef GetMetadata() const;
  int32_t GetFirstIndent() const;
  int32_t GetListIndent() const;
  int32_t GetLabelIndent() const;
  // The stops (own, else the field's, else one default stop) and whether
  // they are vGrid cells. The stops stay valid until the attributes or the
  // field change; the default goes into *x_default.
  const uint16_t* GetTabStops(uint16_t* r_count, bool* r_vgrid, uint16_t* x_default) const;
  const int32_t* GetTabAlignments(uint16_t* r_count) const;
  int32_t GetCellPadding() const;

  // ---- Line layout (line_layout.cpp, paragraph_box.cpp) ------------------------------------

  // Lays the paragraph out when it needs it (or with force); with report,
  // whether the number of lines changed.
  bool Layout(bool force, bool report);
  void SetBidiLevels();
  void SetRunLevel(int32_t start, int32_t end, uint8_t level);
  ZnLine* GetLines() const { return lines_; }
  ZnSegment* GetSegments() const { return segments_; }
  // The line holding the index (start <= index < end), else the last.
  ZnLine* LineContaining(int32_t index) const;
  uint32_t CountLines() const;
  // Box extents: left and right extents, the spaces above the first line
  // and below the last.
  int32_t LeftExtent() const;
  int32_t RightExtent() const;
  int32_t TopBorder() const;
  int32_t BottomBorder() const;
  int32_t TopSpace() const;
  int32_t BottomSpace() const;
  // The height with the fixed line height (0: each line its own), 32-bit.
  uint32_t GetHeight(uint16_t fixed_height) const;
  int32_t GetWidth() const;
  void GetBoxRects(int32_t x, int32_t y, int32_t available, int32_t width, int32_t height, ZnTextRect* r_text,
                   ZnTextRect* r_border) const;
  int32_t LineOffset(int32_t available, const ZnLine* line) const;
  int32_t FirstLineOffset(const ZnLine* line) const;
  int32_t GetFixedGridWidth() const;
  void ApplyFixedGridWidth(ZnTextRect* x_inner, ZnTextRect* x_outer) const;
  float MaxAscent() const;
  float MaxDescent() const;

  // ---- Drawing (paragraph_drawing.cpp) --------------------------------------------------------

  // The lines that meet the context's clip with their selection, list
  // label, runs, found frame and composition underlines, then the border
  // and the grid lines.
  void Draw(ZnDrawingContext& context, const ZnParagraphDrawInfo& info);
  // The hilite fills of the selection on one line (its x, top and height;
  // the selection box's x and width; the paragraph's top); the last fill.
  ZnRectangle DrawLineSelection(ZnDrawingContext& context, ZnLine* line, float line_x, int32_t top, int32_t height,
                                int32_t box_x, int32_t box_width, int32_t paragraph_y);
  void DrawFoundFrame(ZnDrawingContext& context, ZnLine* line, float line_x, int32_t top, int32_t height,
                      int32_t found_start, int32_t found_end);
  void DrawCompositionUnderline(ZnDrawingContext& context, ZnLine* line, float line_x, int32_t top, int32_t height,
                                int32_t composition_start, int32_t composition_end, int32_t converting_start,
                                int32_t converting_end);
  // The paragraph is its field's first (or last) of the view.
  bool IsFieldFirst() const;
  bool IsFieldLast() const;

  // ---- Stack files (paragraph_records.cpp) -------------------------------------------------

  // Merges like runs, then writes the record (tag 12, or 26 with
  // attributes from 5500).
  int32_t Save(ZnIOHandle* handle, uint32_t version);
  // Reads the record after its tag (extended for 26); the byte that ends it
  // is left for the caller.
  int32_t Load(ZnIOHandle* handle, uint32_t version, bool extended);

 private:
  friend class ZnLineLayout;
  friend class ZnParagraphEditor;
  // Deletes every block.
  void DeleteBlocks();
  bool HasOwnAttr(uint32_t bit) const { return attrs_ != nullptr && (attrs_->flags & bit) != 0; }
  void DrawBorderAndGrid(ZnDrawingContext& context, const ZnParagraphDrawInfo& info, const ZnTextRect& back_rect,
                         const ZnTextRect& border_rect);
  // After runs were deleted: the lines go and the paragraph needs layout.
  void RunsRemoved();
  ZnBlock* NewPlainBlock(int32_t start, int32_t length);
  // A block split at the index when the index lies inside it; the block
  // that starts at the index.
  ZnBlock* SplitBlockAt(int32_t index);

  ZnField* owner_ = nullptr;
  ZnStringRef text_ = nullptr;
  ZnBlock* blocks_ = nullptr;
  ZnSegment* segments_ = nullptr;
  ZnLine* lines_ = nullptr;
  int32_t caret_ = 0;
  int32_t start_mark_ = kZnTextNone;
  int32_t end_mark_ = kZnTextNone;
  int32_t anchor_ = kZnTextNone;
  uint8_t moving_left_ = 0;
  uint8_t forward_ = 1;
  uint16_t open_count_ = 0;
  uint8_t state_ = 0;
  uint8_t layout_needed_ = 1;
  ZnParagraphAttrs* attrs_ = nullptr;
};

// Line and paragraph separators, and punctuation.
inline bool ZnIsLineSeparator(ZnCodepoint c) { return c == 0x000B || c == 0x2028; }
inline bool ZnIsParagraphSeparator(ZnCodepoint c) { return c == 0x000A || c == 0x2029; }
bool ZnIsPunctuation(ZnCodepoint c);
// The engine's break rule between two code points (-1: the paragraph's
// end; -2: an empty run follows).
bool ZnCanBreakBetween(int32_t before, int32_t after);

// Deletes every paragraph of a ring.
void ZnParagraphRingDelete(ZnParagraph*& ring);
// A copy of every paragraph of a ring, in order, owned by the owner
// (null when memory runs out).
ZnParagraph* ZnParagraphRingCopy(const ZnParagraph* ring, ZnField* owner);
// Visits every paragraph of a ring in order; the visit may unlink the
// paragraph it is given.
template <typename Visit>
void ZnParagraphRingEach(ZnParagraph* ring, Visit visit) {
  ZnParagraph* paragraph = ring;
  if (paragraph == nullptr) return;
  do {
    ZnParagraph* next = paragraph->NextParagraph();
    visit(paragraph);
    paragraph = next;
  } while (paragraph != ring);
}
