// Blocks: the style runs of a paragraph. A block covers a stretch of its
// paragraph's text and carries the character attributes of that stretch
// (colours, font, size, style, shift, link text, image source, metadata)
// and, while the paragraph is open, the font it is drawn with. It also keeps
// its layout results (width, origin and visual index in its segment, bidi
// level, segment).
#pragma once

#include <cstdint>

#include "engine/list_node.h"
#include "engine/object_handle.h"
#include "engine/stream_handle.h"
#include "foundation/api.h"

class ZnDrawingContext;
class ZnObject;
class ZnParagraph;
class ZnSegment;
struct ZnColor;
struct ZnFont;
struct ZnGAffineTransform;

// The block flag word.
enum : uint32_t {
  // In a stack-file record only: font, size and style by logical font index.
  kZnBlockFlagFontIndex = 0x00000008,
  kZnBlockFlagTextColor = 0x00004000,
  kZnBlockFlagMetadata = 0x00008000,
  kZnBlockFlagShift = 0x00010000,
  kZnBlockFlagBackColor = 0x00020000,
  // In a stack-file record only: colour names follow the colours.
  kZnBlockFlagTextColorName = 0x00040000,
  // In a stack-file record only (below 7000): on a line of several segments.
  kZnBlockFlagMultipleSegments = 0x00080000,
  kZnBlockFlagBackColorName = 0x00100000,
  kZnBlockFlagLinkText = 0x00200000,
  kZnBlockFlagImageSource = 0x00400000,
  // Drawn with a red dashed underline; never saved.
  kZnBlockFlagFlagged = 0x00800000,
  kZnBlockFlagFontName = 0x01000000,
  kZnBlockFlagTextSize = 0x02000000,
  kZnBlockFlagTextStyle = 0x04000000,
  kZnBlockFlagLinkPressed = 0x08000000,
  kZnBlockFlagVisited = 0x10000000,
  // The run's text was UTF-16 in the stack file; set in every new block.
  kZnBlockFlagUnicode = 0x20000000,
  kZnBlockFlagFontAttrs = kZnBlockFlagFontName | kZnBlockFlagTextSize | kZnBlockFlagTextStyle,
  // The bits whose values live in the attribute record.
  kZnBlockAttrMask = 0x0763C000,
};

// Three 16-bit channels.
struct ZnRunColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

struct ZnBlockAttrs {
  ZnRunColor* text_color;
  ZnRunColor* back_color;
  ZnStringRef link_text;
  ZnStringRef image_source;
  ZnStringRef metadata;
  // The image the source resolved to while open (a weak reference), and
  // where it was last drawn.
  ZnObjectHandle* image;
  int16_t image_x;
  int16_t image_y;
  ZnNameRef font_name;
  uint16_t text_size;
  uint16_t text_style;
  int16_t text_shift;
};

// The value form of a run's attributes for the text export and import
// framework.
struct ZnTextRunAttrs {
  // 0x01 text colour, 0x02 background colour, 0x04 link text, 0x08 image
  // source, 0x10 metadata, 0x20 font name, 0x40 text style, 0x80 text size.
  uint8_t present;
  // 0x01 text shift.
  uint8_t present_more;
  // 0xAARRGGBB with alpha 0xFF.
  uint32_t text_color;
  uint32_t back_color;
  // Not owned.
  ZnStringRef link_text;
  ZnStringRef image_source;
  ZnStringRef metadata;
  ZnNameRef font_name;
  uint16_t text_style;
  uint16_t text_size;
  int16_t text_shift;
};

enum : uint8_t {
  kZnRunAttrTextColor = 0x01,
  kZnRunAttrBackColor = 0x02,
  kZnRunAttrLinkText = 0x04,
  kZnRunAttrImageSource = 0x08,
  kZnRunAttrMetadata = 0x10,
  kZnRunAttrFontName = 0x20,
  kZnRunAttrTextStyle = 0x40,
  kZnRunAttrTextSize = 0x80,
  kZnRunAttrMoreShift = 0x01,
};

// The defaults a block's effective font attributes start from.
struct ZnFontAttrs {
  ZnNameRef name;
  uint16_t size;
  uint16_t style;
};

class ZnBlock : public ZnListNode {
 public:
  // No owner, the Unicode bit only, no attributes, an empty range.
  ZnBlock();
  // The same owner, flags, range and level, with a deep copy of the
  // attributes; not open, not laid out, no font, no resolved image.
  ZnBlock(const ZnBlock& source);
  ZnBlock& operator=(const ZnBlock&) = delete;
  // Closes the block until its open count is 0, frees the attributes.
  ~ZnBlock() override;

  ZnBlock* NextBlock() const { return static_cast<ZnBlock*>(Next()); }
  ZnBlock* PrevBlock() const { return static_cast<ZnBlock*>(Prev()); }

  // ---- Fields ------------------------------------------------------------------

  ZnParagraph* GetParagraph() const { return paragraph_; }
  void SetParagraph(ZnParagraph* paragraph) { paragraph_ = paragraph; }
  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }
  bool HasFlag(uint32_t bit) const { return (flags_ & bit) != 0; }
  const ZnBlockAttrs* GetAttrs() const { return attrs_; }
  int32_t GetStart() const { return start_; }
  int32_t GetLength() const { return length_; }
  int32_t GetEnd() const { return start_ + length_; }
  // Sets start and length; the width is measured again; an image run given
  // length 0 loses its attributes.
  void SetRange(int32_t start, int32_t length);
  // Adds to start and length (a length change resets the width and may
  // strip an image run brought to 0).
  void MoveBy(int32_t start_delta, int32_t length_delta);
  uint8_t GetLevel() const { return level_; }
  void SetLevel(uint8_t level) { level_ = level; }
  bool IsRightToLeft() const { return (level_ & 1) != 0; }
  float GetOrigin() const { return origin_; }
  void SetOrigin(float origin) { origin_ = origin; }
  uint16_t GetVisualIndex() const { return visual_index_; }
  void SetVisualIndex(uint16_t index) { visual_index_ = index; }
  ZnSegment* GetSegment() const { return segment_; }
  void SetSegment(ZnSegment* segment) { segment_ = segment; }
  ZnFont* GetFont() const { return font_; }
  bool IsOpen() const { return open_count_ > 0; }
  void ResetWidth() { width_ = 0; }

  // ---- Runs ------------------------------------------------------------------------

  // Cuts the block at the index: a copy after it takes index..end (an image
  // copy of length 0 loses its attributes), opened when the block is open.
  // The copy.
  ZnBlock* SplitAt(int32_t index);
  // Alike for merging and for exports; see block.cpp.
  bool SameAttributes(const ZnBlock& other, bool ignore_display_bits) const;

  // ---- Attributes ------------------------------------------------------------------

  // Effective font name, size and style: unless the block sets all three,
  // the defaults (the given ones, else the paragraph's field's), then the
  // block's own.
  void GetFontAttrs(const ZnFontAttrs* defaults, ZnNameRef* r_name, uint16_t* r_size, uint16_t* r_style) const;
  ZnStringRef GetLinkText() const;
  ZnStringRef GetImageSource() const;
  // The metadata, or the empty string.
  ZnStringRef GetMetadata() const;
  bool GetFontName(ZnNameRef* r_name) const;
  bool GetTextSize(uint16_t* r_size) const;
  bool GetTextStyle(uint16_t* r_style) const;
  bool GetShift(int16_t* r_shift) const;
  bool GetTextColor(ZnRunColor* r_color) const;
  bool GetBackColor(ZnRunColor* r_color) const;
  bool HasFontAttrs() const { return (flags_ & kZnBlockFlagFontAttrs) != 0; }
  bool HasImageSource() const { return (flags_ & kZnBlockFlagImageSource) != 0 && attrs_ != nullptr; }
  void SetLinkPressed(bool on);
  void SetVisited(bool on);
  void SetFlagged(bool on);
  // 0 clears the shift.
  void SetShift(int16_t shift);
  // Null clears the colour.
  void SetTextColorRecord(const ZnRunColor* color);
  void SetBackColorRecord(const ZnRunColor* color);
  // The string setters: an empty (or null) value clears the attribute. The
  // name, size and style setters: a null name, a size of 0 or a style of 0
  // clears theirs. Each makes the record when needed and frees it when no
  // attribute remains.
  void SetLinkTextValue(ZnStringRef text);
  void SetImageSourceValue(ZnStringRef source);
  void SetMetadataValue(ZnStringRef metadata);
  void SetTextFontValue(ZnNameRef name);
  void SetTextSizeValue(uint16_t size);
  void SetTextStyleValue(uint16_t style);
  // Releases link text, image source (closing its image) and metadata.
  void ClearStrings();
  // Everything of the record, and its bits.
  void ClearAttrs();
  // The record when none is there (false when memory runs out).
  bool EnsureAttrs();
  // The record freed when no attribute bit is left.
  void FreeAttrsIfEmpty();
  void GetAttrsRecord(ZnTextRunAttrs* r_record) const;
  void SetAttrsRecord(const ZnTextRunAttrs& record);

  // ---- Opening -----------------------------------------------------------------------

  // The first open resolves the font and the image.
  void Open(ZnFont* field_font);
  void Close();
  void ResolveFont(ZnFont* field_font);
  // Resolves again: true when the handle changed.
  bool RefreshFont(ZnFont* field_font);
  void ResolveImage();
  void CloseImage();
  // The image the source resolved to, or null.
  ZnObject* GetImage() const;
  uint16_t GetImageWidth() const;
  uint16_t GetImageHeight() const;

  // ---- Measures (line layout) ----------------------------------------------------------

  float Ascent() const;
  float Descent() const;
  float Leading() const;
  // The width of units start..start + n in the run's font, leaving out one
  // final line separator and then one final tab; an image run's width is
  // the image's.
  float MeasureRange(int32_t start, int32_t n) const;
  // The cached width, measured when 0.
  float GetWidth();
  // The break index, whether the whole run fits and whether any piece fits
  // into the room (line layout).
  int32_t FitWidth(float x, float room, bool* r_fits, bool* r_some);
  // The x of an index inside the segment, and the index at an x.
  float XOfIndex(int32_t index) const;
  int32_t IndexAtX(float x, bool exact, bool at_line_end, bool prefer_later) const;

  // ---- Drawing (run_drawing.cpp) ---------------------------------------------------------

  // Draws the run at x (its origin in the segment added) on the baseline:
  // the selected stretch of selection_start..selection_end in the selected
  // text colour, the decorations of its style (the default style when it
  // has none), a box frame with the sides whose edge bit (1 left, 2 right)
  // is set, and its link area.
  void Draw(ZnDrawingContext& context, float x, float cell_left, float cell_right, int16_t baseline,
            int32_t selection_start, int32_t selection_end, uint16_t default_style, uint32_t edges);
  // The characters start..start + length with the decorations (the style
  // bits of underline, strikeout, box and 3-D box); with background the
  // context's background fills behind them.
  void DrawText(ZnDrawingContext& context, float x, int16_t y, float cell_left, float cell_right, int32_t start,
                int32_t length, bool background, uint32_t decorations) const;
  // The colour given, else the run's own text colour, else the field's
  // text colour (selected text: its selected text colour).
  void SetTextColor(ZnDrawingContext& context, const ZnColor* color) const;
  void SetSelectedTextColor(ZnDrawingContext& context, const ZnColor* color) const;
  void SetHiliteColor(ZnDrawingContext& context) const;

  // ---- Stack files ------------------------------------------------------------------------

  // 8100 when twice the start or the length passes 65535, else 2400.
  uint32_t GetVersionNeeded() const;
  uint32_t SaveSize(uint32_t version, bool extended) const;
  int32_t Save(ZnIOHandle* handle, uint32_t version) const;
  // Reads the record after its tag (extended for tag 27); start and length
  // are kept as read, for the paragraph reader to convert.
  int32_t Load(ZnIOHandle* handle, uint32_t version, bool extended);

 private:
  ZnParagraph* paragraph_ = nullptr;
  uint32_t flags_ = kZnBlockFlagUnicode;
  ZnBlockAttrs* attrs_ = nullptr;
  int32_t start_ = 0;
  int32_t length_ = 0;
  float width_ = 0;
  float origin_ = 0;
  uint16_t open_count_ = 0;
  uint16_t visual_index_ = 0;
  uint8_t level_ = 0;
  ZnSegment* segment_ = nullptr;
  ZnFont* font_ = nullptr;
};
