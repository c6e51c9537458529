// Lines and segments: what line layout makes of a paragraph. A line holds a
// stretch of the paragraph's runs; it is cut at tabs into segments, each
// placed at a tab stop with its own alignment, its runs in visual order.
// Both are derived and rebuilt whenever the paragraph changes.
#pragma once

#include <cstdint>

#include "engine/list_node.h"

class ZnBlock;
class ZnDrawingContext;
class ZnParagraph;
class ZnSegment;

class ZnLine : public ZnListNode {
 public:
  explicit ZnLine(ZnParagraph* paragraph) : paragraph_(paragraph) {}
  ZnLine* NextLine() const { return static_cast<ZnLine*>(Next()); }
  ZnLine* PrevLine() const { return static_cast<ZnLine*>(Prev()); }

  ZnParagraph* GetParagraph() const { return paragraph_; }
  ZnBlock* GetFirstBlock() const { return first_block_; }
  ZnBlock* GetLastBlock() const { return last_block_; }
  ZnSegment* GetFirstSegment() const { return first_segment_; }
  ZnSegment* GetLastSegment() const { return last_segment_; }
  float GetWidth() const { return width_; }
  float GetDirtyWidth() const { return dirty_width_; }
  float GetAscent() const { return ascent_; }
  float GetDescent() const { return descent_; }
  float GetLeading() const { return leading_; }
  int16_t GetAlignmentOffset() const { return alignment_offset_; }
  float Height() const { return ascent_ + descent_ + leading_; }
  // The height rounded up to a whole pixel (32-bit).
  uint32_t HeightRounded() const;
  // The width rounded up, as u16.
  uint16_t WidthRounded() const;
  void MarkDirty() { dirty_width_ = width_ > 1 ? width_ : 1; }
  void MarkClean() { dirty_width_ = 0; }
  // Start of the first run, and the length up to the end of the last run.
  void GetRange(int32_t* r_start, int32_t* r_length) const;
  bool Contains(int32_t index) const;

  // Line layout (line_layout.cpp): the line takes the runs from the first to
  // the paragraph's last and builds its segments at tabs, reordering each
  // when asked.
  void SetBlocks(ZnBlock* first, bool reorder);
  // Places the line with fitting in the width: the rest of the paragraph, as
  // a new line, when the line breaks; null when it does not.
  ZnLine* FitBlocks(float width);
  void PlaceBlocks();

  // Hit testing (text_hit_testing.cpp).
  float XOfIndex(int32_t index, bool after) const;
  int32_t IndexAtX(float x, bool exact, bool prefer_later) const;

  // Drawing (run_drawing.cpp): each segment at the line's x on the
  // baseline, with the paragraph's selected range.
  void Draw(ZnDrawingContext& context, float x, int16_t baseline, int32_t selection_start, int32_t selection_end,
            uint16_t default_style);

 private:
  friend class ZnLineLayout;
  ZnParagraph* paragraph_;
  ZnBlock* first_block_ = nullptr;
  ZnBlock* last_block_ = nullptr;
  ZnSegment* first_segment_ = nullptr;
  ZnSegment* last_segment_ = nullptr;
  float width_ = 0;
  float dirty_width_ = 0;
  float ascent_ = 0;
  float descent_ = 0;
  float leading_ = 0;
  int16_t alignment_offset_ = 0;
};

class ZnSegment : public ZnListNode {
 public:
  explicit ZnSegment(ZnLine* line) : line_(line) {}
  ZnSegment* NextSegment() const { return static_cast<ZnSegment*>(Next()); }
  ZnSegment* PrevSegment() const { return static_cast<ZnSegment*>(Prev()); }

  ZnLine* GetLine() const { return line_; }
  ZnBlock* GetFirstBlock() const { return first_block_; }
  ZnBlock* GetLastBlock() const { return last_block_; }
  ZnBlock* GetFirstVisual() const { return first_visual_; }
  ZnBlock* GetLastVisual() const { return last_visual_; }
  int16_t GetLeft() const { return left_; }
  int16_t GetRight() const { return right_; }
  int16_t GetCellPadding() const { return cell_padding_; }
  uint8_t GetAlignment() const { return alignment_; }
  // The cached sum of its runs' widths, computed when 0.
  float GetWidth();
  // The x of the first run's left edge and of the right edge in the cell.
  float LeftEdge();
  float RightEdge();
  // Puts the runs in visual order (bidi levels) and adds their metrics to
  // the line.
  void Reorder();
  // Fits the runs into the width; a new line holding the rest when the
  // line breaks (see line_layout.cpp), else null.
  ZnLine* Fit(float width);
  // Drawing (run_drawing.cpp): the runs at the segment's place in its cell
  // and the underline of its flagged runs.
  void Draw(ZnDrawingContext& context, float line_x, int16_t baseline, int32_t selection_start, int32_t selection_end,
            uint16_t default_style);

 private:
  friend class ZnLineLayout;
  ZnLine* line_;
  ZnBlock* first_block_ = nullptr;
  ZnBlock* last_block_ = nullptr;
  ZnBlock* first_visual_ = nullptr;
  ZnBlock* last_visual_ = nullptr;
  int16_t left_ = 0;
  int16_t right_ = 0;
  float width_ = 0;
  int16_t cell_padding_ = 0;
  uint8_t alignment_ = 0;
};
