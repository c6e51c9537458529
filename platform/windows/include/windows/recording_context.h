// The drawing context that printing devices hand to a card: every drawing
// operation appends a mark to a display list (a tree: layers hold their
// children in drawing order) instead of drawing. At the end of a page the
// device walks the list: marks it can express natively go out as such, and
// every other mark is flattened, its area rendered into a bitmap with all
// the marks beneath it, and the bitmap sent instead.
//
// States, marks and the data they copy live in an arena of blocks of a
// multiple of 4,096 bytes that is freed only with the context. Fill, stroke
// and background states are shared by consecutive marks until a setter
// changes a value (copy on write, a changed state starting from the
// defaults).
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/drawing_context.h"

enum ZnRecordingMarkKind : uint32_t {
  kZnRecordingMarkLine = 1,
  kZnRecordingMarkPolygon = 2,
  kZnRecordingMarkText = 3,
  kZnRecordingMarkRectangle = 4,
  kZnRecordingMarkRoundRectangle = 5,
  kZnRecordingMarkArc = 6,
  kZnRecordingMarkImage = 7,
  kZnRecordingMarkPicture = 8,
  kZnRecordingMarkLayer = 11,
  kZnRecordingMarkLink = 12,
  kZnRecordingMarkPath = 13,
};

// Fill and background states: style 0 solid, 1 pattern, 2 and 3 stipples.
struct ZnRecordingFillState {
  uint16_t style;
  uint16_t red, green, blue;
  ZnPattern* pattern;  // retained, or null
  int16_t pattern_x, pattern_y;
  ZnGradientRecord* gradient;  // an arena copy with its ramp, or null
  ZnRecordingFillState* previous;
};

struct ZnRecordingStrokeState {
  uint16_t line_style;  // 0 solid, 1 dashed
  uint16_t line_width;
  uint16_t cap;   // 1 butt, 2 round, 3 square
  uint16_t join;  // 0 round, 1 miter, 2 bevel
  uint8_t* dashes;
  uint16_t dash_length;
  int16_t dash_offset;
  double miter_limit;
  ZnRecordingStrokeState* previous;
};

struct ZnRecordingMark {
  uint32_t kind;
  ZnRecordingMark* next;      // the newer sibling
  ZnRecordingMark* previous;  // the older sibling
  // The clip in force when the mark was recorded (a layer's area).
  ZnRectangle rectangle;
  ZnRecordingStrokeState* stroke;  // null when the mark is not stroked
  ZnRecordingFillState* fill;
};

struct ZnRecordingLineMark : ZnRecordingMark {
  int16_t x1, y1, x2, y2;
};

struct ZnRecordingPolygonMark : ZnRecordingMark {
  ZnPoint* points;
  uint16_t count;
  uint8_t closed;
};

struct ZnRecordingTextMark : ZnRecordingMark {
  ZnRecordingFillState* background;  // when drawn opaque
  ZnFont* font;
  int16_t x, y;
  void* characters;  // native bytes, or UTF-16 units
  uint16_t length;
  uint8_t utf16;
};

struct ZnRecordingRectangleMark : ZnRecordingMark {
  ZnRectangle shape;
  uint16_t inset;  // the stroke width when drawn inside, else 0
};

struct ZnRecordingRoundRectangleMark : ZnRecordingMark {
  ZnRectangle shape;
  uint16_t radius;
  uint16_t inset;
};

struct ZnRecordingArcMark : ZnRecordingMark {
  ZnRectangle shape;
  uint16_t start, angle;
  uint8_t closed;  // a sector
  uint16_t inset;
};

struct ZnRecordingImageMark : ZnRecordingMark {
  ZnImageDescriptor image;  // its image retained
  int16_t sx, sy;
  uint16_t sw, sh;
  int16_t dx, dy;
  ZnRecordingImageMark* next_image;
};

struct ZnRecordingPictureMark : ZnRecordingMark {
  uint32_t owned;  // 1 when the bytes were copied into the arena
  const void* bytes;
  uint32_t length;
  uint32_t placement;
};

struct ZnRecordingLayerMark : ZnRecordingMark {
  ZnRecordingMark* first_child;
  ZnRecordingMark* last_child;
  uint8_t opacity;
  uint8_t ink;
  const ZnBitmapEffects* effects;  // the caller's, alive while the card draws
  ZnRectangle effect_area;
};

struct ZnRecordingLinkMark : ZnRecordingMark {
  char* target;  // UTF-8
  ZnRectangle shape;
};

struct ZnRecordingPathMark : ZnRecordingMark {
  uint32_t command_count;
  uint8_t* commands;
  uint32_t point_count;
  int32_t* points;  // two values (24.8 fixed point) per point
  uint8_t even_odd;
};

class ZnRecordingContext : public ZnDrawingContext {
 public:
  explicit ZnRecordingContext(const ZnRectangle& bounds);
  ~ZnRecordingContext() override;

  // ---- What each device supplies ----
  virtual bool CanRenderMark(const ZnRecordingMark* mark) = 0;
  virtual void RenderMark(const ZnRecordingMark* mark) = 0;
  // A graphics-library context covering the area, mapping card coordinates
  // onto its bitmap, or null.
  virtual ZnGContextRef BeginRasterization(const ZnRectangle& area) = 0;
  // Sends the bitmap of the rasterisation over its area and releases it.
  virtual void EndRasterization() = 0;

  // Draws the mark (a layer with its children) into the context within the
  // clip; true when the stop mark was reached. A mark outside the clip draws
  // nothing and never counts as reached.
  static bool ReplayMark(ZnDrawingContext& context, const ZnRecordingMark* mark, const ZnRecordingMark* stop,
                         const ZnRectangle& clip);
  // Sends the page's marks to the device in order, flattening those it
  // cannot express.
  void RenderPage();
  // Renders one list of siblings, flattening onto the page's marks.
  void RenderMarks(const ZnRecordingMark* first);

  // The page layer: the root of the display list.
  const ZnRecordingLayerMark* GetPage() const { return page_; }
  // The area of a mark for flattening: a layer with effects covers the
  // effect bounds of its effect area, any other mark its rectangle.
  static ZnRectangle MarkArea(const ZnRecordingMark* mark);

  // ---- The drawing context ----
  void BeginLayer(bool force) override;
  bool BeginLayerWithEffects(const ZnBitmapEffects* effects, const ZnRectangle& shape) override;
  void EndLayer() override;
  uint32_t GetKind() const override { return kZnDrawingContextRecording; }
  bool ChangeOpaque(bool) override { return false; }
  void SetPrintMode() override {}
  void Save() override;
  void Restore() override;
  void ClipToRect(const ZnRectangle& rect) override { clip_ = ZnRectangleIntersect(clip_, rect); }
  void SetClip(const ZnRectangle& rect) override { clip_ = rect; }
  ZnRectangle GetClip() const override { return clip_; }
  void ClearClip() override;
  void Translate(int16_t, int16_t) override {}
  void ResetTransform() override {}
  void SetAntialias(uint8_t) override {}
  void SetInk(uint8_t ink) override { ink_ = ink; }
  uint8_t GetInk() const override { return ink_; }
  void SetOpacity(uint8_t opacity) override { opacity_ = opacity; }
  uint8_t GetOpacity() const override { return opacity_; }
  void SetForeground(const ZnColor& color) override;
  void SetBackground(const ZnColor& color) override;
  void SetDashes(uint16_t offset, const uint8_t* lengths, uint16_t count) override;
  void SetFillStyle(uint16_t style, ZnPattern* pattern, int16_t x, int16_t y) override;
  void GetFillStyle(uint16_t* r_style, ZnPattern** r_pattern, int16_t* r_x, int16_t* r_y) const override;
  void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override;
  void GetLineAttributes(uint16_t* r_width, uint16_t* r_style, uint16_t* r_cap, uint16_t* r_join) const override;
  void SetMiterLimit(double limit) override;
  double GetMiterLimit() const override { return stroke_ != nullptr ? stroke_->miter_limit : 0.0; }
  void SetGradient(const ZnGradientRecord* gradient) override;
  void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
  void DrawLines(const ZnPoint* points, uint16_t count, bool closed) override;
  void DrawSegments(const int16_t (*segments)[4], uint16_t count) override;
  void DrawText(float x, int16_t y, ZnStringRef text, ZnFont* font, bool image, uint32_t breaking,
                uint32_t direction) override;
  void DrawTextSubstring(float x, int16_t y, ZnStringRef text, uint32_t start, uint32_t length, ZnFont* font,
                         bool image, uint32_t breaking, uint32_t direction) override;
  void DrawRect(const ZnRectangle& rect, bool inside) override;
  void FillRect(const ZnRectangle& rect, bool inside) override;
  void FillRects(const ZnRectangle* rects, uint16_t count) override;
  void FillPolygon(const ZnPoint* points, uint16_t count) override;
  void DrawRoundRect(const ZnRectangle& rect, uint16_t corner, bool inside) override;
  void FillRoundRect(const ZnRectangle& rect, uint16_t corner, bool inside) override;
  void DrawArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) override;
  void DrawSegment(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) override;
  void FillArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) override;
  void DrawPath(ZnPath* path) override;
  void FillPath(ZnPath* path, bool even_odd) override;
  void DrawPicture(const void* data, uint32_t length, bool copy, uint32_t placement) override;
  void ReservedDrawA(const uintptr_t (&)[21]) override {}
  void DrawImage(const ZnImageDescriptor& image, int16_t sx, int16_t sy, uint16_t sw, uint16_t sh, int16_t dx,
                 int16_t dy) override;
  void DrawLink(ZnStringRef link, const ZnRectangle& rect) override;
  void ReservedDrawB(uintptr_t, uintptr_t, uintptr_t) override {}
  // No native theme exists here: the engine draws its own look.
  bool DrawTheme(uint32_t, const ZnThemeDrawRecord*) override { return false; }
  bool LockGContext(ZnGContextRef* r_context) override;
  void UnlockGContext(ZnGContextRef context) override;
  ZnGAffineTransform GetDeviceTransform() const override;
  uint32_t GetReplayWord() const override { return 0; }
  void SetReplayWord(uint32_t) override {}
  uint32_t GetDepth() const override { return 32; }
  const ZnColor& GetBlack() const override;
  const ZnColor& GetWhite() const override;
  const ZnColor& GetGray() const override;
  const ZnColor& GetBackgroundColor() const override;

  // The bytes the arena's blocks hold, for tests of its growth.
  size_t GetArenaSize() const;

 private:
  struct Block {
    Block* previous;
    uint8_t* next_free;
    size_t left;
  };
  struct LayerEntry {
    uint32_t nesting;
    LayerEntry* next;
    ZnRecordingLayerMark* mark;
  };

  void* Allocate(size_t size);
  template <typename Mark>
  Mark* NewMark(uint32_t kind, bool stroked, bool filled);
  void Append(ZnRecordingMark* mark);
  ZnRecordingFillState* WritableFill(ZnRecordingFillState** x_state, bool* x_shared, bool background);
  ZnRecordingStrokeState* WritableStroke();
  void PushLayer(ZnRecordingLayerMark* mark);
  void RecordRectangle(const ZnRectangle& rect, bool stroked, uint16_t inset);
  void RecordRoundRectangle(const ZnRectangle& rect, uint16_t corner, bool stroked, uint16_t inset);
  void RecordArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool stroked, bool closed, uint16_t inset);
  void RecordPath(ZnPath* path, bool stroked, bool even_odd);
  uint16_t InsetWidth(bool inside) const;

  uint8_t ink_ = 3;
  uint8_t opacity_ = 255;
  ZnRectangle clip_;
  ZnRecordingStrokeState* stroke_ = nullptr;
  ZnRecordingFillState* fill_ = nullptr;
  ZnRecordingFillState* background_ = nullptr;
  // Every state ever made, newest first (through their previous links), so
  // that the patterns they hold can be released.
  ZnRecordingFillState* fills_made_ = nullptr;
  ZnRecordingImageMark* images_ = nullptr;
  bool stroke_shared_ = false;
  bool fill_shared_ = false;
  bool background_shared_ = false;
  LayerEntry* layers_ = nullptr;
  ZnRecordingLayerMark* page_ = nullptr;
  ZnRectangle* clips_ = nullptr;
  uint32_t clip_capacity_ = 0;
  uint32_t clip_count_ = 0;
  Block* block_ = nullptr;
};
