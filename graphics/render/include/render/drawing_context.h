// The engine's drawing context: the one interface through which everything
// that draws (cards, controls, images, snapshots, printing) draws, in the
// engine's own units: 16-bit rectangles and points, 16-bit colours, the 50
// inks, 8-bit opacity, fill styles, line attributes in X11 terms.
//
// ZnGraphicsContext carries every operation out on a graphics context of
// the graphics library; it is the one used for windows, layers, images and
// exports. Its snapshot variant answers kind 1 so that drawing code can
// tell an object snapshot from drawing on the screen. (The printing
// record, kind 2, belongs to printing.)
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/geometry.h"
#include "foundation/api.h"
#include "graphics/context.h"
#include "graphics/geometry.h"
#include "graphics/image.h"

// What the libraries that draw through the context bring (engine paths,
// fonts, fill patterns, bitmap effects, theme parts); only passed on here.
class ZnPath;
struct ZnFont;
struct ZnPattern;
struct ZnBitmapEffects;
struct ZnThemeDrawRecord;

// The gradient of a graphic control, as the context reads it.
struct ZnGradientStop {
  uint32_t offset;  // 0 .. 65535
  uint32_t color;   // packed
};
struct ZnGradientRecord {
  // Bits 0-3 the kind (3 linear, 4 radial, 5 conical, 6 diamond, 7 spiral,
  // 8 xy, 9 sqrtxy; 0 none), 4-5 the quality (1 good), 6 mirror, 7 wrap.
  uint32_t bits;
  uint8_t repeat;
  uint8_t ramp_length;
  ZnPoint origin;
  ZnPoint primary;
  ZnPoint secondary;
  const ZnGradientStop* ramp;
};

// An image to draw: its pixels, an optional transform and nine-slice
// centre, the filter and the density.
struct ZnImageDescriptor {
  enum : uint8_t { kHasTransform = 1, kHasCentre = 2 };
  uint8_t flags;
  ZnGAffineTransform transform;
  ZnGRectangle centre;
  uint32_t filter;
  float x_scale;
  float y_scale;
  ZnGImageRef image;
  uint32_t reserved;
  // The encoded bytes the picture came from, for devices that embed them
  // as they are (printing): 0 none, 1 PNG, 2 GIF, 3 JPEG.
  uint32_t data_type;
  const uint8_t* data;
  uint32_t data_length;
};

// Text in the engine's fonts, which the font library brings: it installs
// these at start (without them text draws nothing and measures 0).
struct ZnDrawingContextText {
  // Draws the substring at (x, baseline y) in the fill colour, right to
  // left or in pieces when asked.
  void (*draw)(ZnGContextRef context, float x, float y, ZnStringRef text, uint32_t start, uint32_t length, ZnFont* font,
               bool right_to_left, bool piecewise);
  int32_t (*measure)(ZnFont* font, ZnStringRef text, uint32_t start, uint32_t length,
                     const ZnGAffineTransform& transform);
  float (*ascent)(ZnFont* font);
  float (*descent)(ZnFont* font);
};
// Null removes them.
void ZnDrawingContextSetText(const ZnDrawingContextText* text);

// The kinds that GetKind answers.
enum : uint32_t {
  kZnDrawingContextGraphics = 0,
  kZnDrawingContextSnapshot = 1,
  kZnDrawingContextRecording = 2,
};

class ZnDrawingContext {
 public:
  virtual ~ZnDrawingContext() = default;
  ZnDrawingContext() = default;
  ZnDrawingContext(const ZnDrawingContext&) = delete;
  ZnDrawingContext& operator=(const ZnDrawingContext&) = delete;

  virtual void BeginLayer(bool force) = 0;
  virtual bool BeginLayerWithEffects(const ZnBitmapEffects* effects, const ZnRectangle& shape) = 0;
  virtual void EndLayer() = 0;
  virtual uint32_t GetKind() const = 0;
  virtual bool ChangeOpaque(bool opaque) = 0;
  virtual void SetPrintMode() = 0;
  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual void ClipToRect(const ZnRectangle& rect) = 0;
  virtual void SetClip(const ZnRectangle& rect) = 0;
  virtual ZnRectangle GetClip() const = 0;
  virtual void ClearClip() = 0;
  virtual void Translate(int16_t x, int16_t y) = 0;
  virtual void ResetTransform() = 0;
  virtual void SetAntialias(uint8_t quality) = 0;
  virtual void SetInk(uint8_t ink) = 0;
  virtual uint8_t GetInk() const = 0;
  virtual void SetOpacity(uint8_t opacity) = 0;
  virtual uint8_t GetOpacity() const = 0;
  virtual void SetForeground(const ZnColor& color) = 0;
  virtual void SetBackground(const ZnColor& color) = 0;
  virtual void SetDashes(uint16_t offset, const uint8_t* lengths, uint16_t count) = 0;
  virtual void SetFillStyle(uint16_t style, ZnPattern* pattern, int16_t x, int16_t y) = 0;
  virtual void GetFillStyle(uint16_t* r_style, ZnPattern** r_pattern, int16_t* r_x, int16_t* r_y) const = 0;
  virtual void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) = 0;
  virtual void GetLineAttributes(uint16_t* r_width, uint16_t* r_style, uint16_t* r_cap, uint16_t* r_join) const = 0;
  virtual void SetMiterLimit(double limit) = 0;
  virtual double GetMiterLimit() const = 0;
  virtual void SetGradient(const ZnGradientRecord* gradient) = 0;
  virtual void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = 0;
  virtual void DrawLines(const ZnPoint* points, uint16_t count, bool closed) = 0;
  virtual void DrawSegments(const int16_t (*segments)[4], uint16_t count) = 0;
  virtual void DrawText(float x, int16_t y, ZnStringRef text, ZnFont* font, bool image, uint32_t breaking,
                        uint32_t direction) = 0;
  virtual void DrawTextSubstring(float x, int16_t y, ZnStringRef text, uint32_t start, uint32_t length,
                                 ZnFont* font, bool image, uint32_t breaking, uint32_t direction) = 0;
  virtual void DrawRect(const ZnRectangle& rect, bool inside) = 0;
  virtual void FillRect(const ZnRectangle& rect, bool inside) = 0;
  virtual void FillRects(const ZnRectangle* rects, uint16_t count) = 0;
  virtual void FillPolygon(const ZnPoint* points, uint16_t count) = 0;
  virtual void DrawRoundRect(const ZnRectangle& rect, uint16_t corner, bool inside) = 0;
  virtual void FillRoundRect(const ZnRectangle& rect, uint16_t corner, bool inside) = 0;
  virtual void DrawArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) = 0;
  virtual void DrawSegment(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) = 0;
  virtual void FillArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) = 0;
  virtual void DrawPath(ZnPath* path) = 0;
  virtual void FillPath(ZnPath* path, bool even_odd) = 0;
  virtual void DrawPicture(const void* data, uint32_t length, bool copy, uint32_t placement) = 0;
  virtual void ReservedDrawA(const uintptr_t (&words)[21]) = 0;
  virtual void DrawImage(const ZnImageDescriptor& image, int16_t sx, int16_t sy, uint16_t sw, uint16_t sh, int16_t dx,
                         int16_t dy) = 0;
  virtual void DrawLink(ZnStringRef link, const ZnRectangle& rect) = 0;
  virtual void ReservedDrawB(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual bool DrawTheme(uint32_t part_type, const ZnThemeDrawRecord* record) = 0;
  virtual bool LockGContext(ZnGContextRef* r_context) = 0;
  virtual void UnlockGContext(ZnGContextRef context) = 0;
  virtual ZnGAffineTransform GetDeviceTransform() const = 0;
  virtual uint32_t GetReplayWord() const = 0;
  virtual void SetReplayWord(uint32_t word) = 0;
  virtual uint32_t GetDepth() const = 0;
  virtual const ZnColor& GetBlack() const = 0;
  virtual const ZnColor& GetWhite() const = 0;
  virtual const ZnColor& GetGray() const = 0;
  virtual const ZnColor& GetBackgroundColor() const = 0;
};

class ZnGraphicsContext : public ZnDrawingContext {
 public:
  // Over a graphics context (one reference taken); over a new bitmap of
  // the size; over the caller's 32-bit premultiplied pixels. A context that
  // could not be made leaves every operation doing nothing.
  explicit ZnGraphicsContext(ZnGContextRef context);
  ZnGraphicsContext(uint32_t width, uint32_t height, bool has_alpha);
  ZnGraphicsContext(uint32_t width, uint32_t height, uint32_t stride, void* pixels, bool has_alpha);
  ~ZnGraphicsContext() override;

  // The graphics context, without a reference added.
  ZnGContextRef GetGContext() const { return context_; }

  void BeginLayer(bool force) override;
  bool BeginLayerWithEffects(const ZnBitmapEffects* effects, const ZnRectangle& shape) override;
  void EndLayer() override;
  uint32_t GetKind() const override { return kZnDrawingContextGraphics; }
  bool ChangeOpaque(bool) override { return true; }
  void SetPrintMode() override {}
  void Save() override;
  void Restore() override;
  void ClipToRect(const ZnRectangle& rect) override;
  void SetClip(const ZnRectangle& rect) override;
  ZnRectangle GetClip() const override;
  void ClearClip() override {}
  void Translate(int16_t x, int16_t y) override;
  void ResetTransform() override;
  void SetAntialias(uint8_t quality) override;
  void SetInk(uint8_t ink) override;
  uint8_t GetInk() const override { return ink_; }
  void SetOpacity(uint8_t opacity) override;
  uint8_t GetOpacity() const override { return opacity_; }
  void SetForeground(const ZnColor& color) override;
  void SetBackground(const ZnColor& color) override;
  void SetDashes(uint16_t offset, const uint8_t* lengths, uint16_t count) override;
  void SetFillStyle(uint16_t style, ZnPattern* pattern, int16_t x, int16_t y) override;
  void GetFillStyle(uint16_t* r_style, ZnPattern** r_pattern, int16_t* r_x, int16_t* r_y) const override;
  void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override;
  void GetLineAttributes(uint16_t* r_width, uint16_t* r_style, uint16_t* r_cap, uint16_t* r_join) const override;
  void SetMiterLimit(double limit) override;
  double GetMiterLimit() const override { return miter_limit_; }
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
  void DrawPicture(const void*, uint32_t, bool, uint32_t) override {}
  void ReservedDrawA(const uintptr_t (&)[21]) override {}
  void DrawImage(const ZnImageDescriptor& image, int16_t sx, int16_t sy, uint16_t sw, uint16_t sh, int16_t dx,
                 int16_t dy) override;
  void DrawLink(ZnStringRef, const ZnRectangle&) override {}
  void ReservedDrawB(uintptr_t, uintptr_t, uintptr_t) override {}
  bool DrawTheme(uint32_t part_type, const ZnThemeDrawRecord* record) override;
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

  // The blend mode an ink selects (source over for any other value).
  static int32_t BlendModeForInk(uint8_t ink);

 private:
  void Initialize();
  // The rectangle inset by d, a negative size becoming 0.
  static ZnGRectangle Inset(const ZnRectangle& rect, float d);
  float StrokeInset(bool inside) const;
  float FillInset(bool inside) const;
  // Adds an arc or a pie slice (on the doubled grid) to the current path.
  void AddArc(const ZnGRectangle& rect, uint16_t start, uint16_t angle, bool pie);
  void AddRoundRect(const ZnGRectangle& rect, uint16_t corner);
  void InstallDashes();

  // What Save keeps of the context's own state beside the graphics
  // context's, so that Restore gives the next drawer the line attributes,
  // dashes, ink, opacity and fill style that the one before was given.
  struct SavedState {
    SavedState* previous;
    ZnColor background;
    uint8_t ink;
    uint8_t opacity;
    int32_t pattern_x;
    int32_t pattern_y;
    ZnPattern* pattern;
    uint16_t fill_style;
    uint16_t line_width;
    uint16_t line_style;
    uint16_t cap;
    uint16_t join;
    double miter_limit;
    float dash_phase;
    float* dash_lengths;
    uint32_t dash_count;
  };

  ZnGContextRef context_ = nullptr;
  SavedState* saved_ = nullptr;
  ZnColor background_ = {0, 0, 0, 0};
  uint8_t ink_ = 3;
  uint8_t opacity_ = 255;
  int32_t pattern_x_ = 0;
  int32_t pattern_y_ = 0;
  ZnPattern* pattern_ = nullptr;
  uint16_t fill_style_ = 0;
  uint16_t line_width_ = 0;
  uint16_t line_style_ = 0;
  uint16_t cap_ = 1;
  uint16_t join_ = 2;
  double miter_limit_ = 0.0;
  float dash_phase_ = 0.0f;
  float* dash_lengths_ = nullptr;
  uint32_t dash_count_ = 0;
  bool force_antialias_ = false;
};

class ZnSnapshotGraphicsContext final : public ZnGraphicsContext {
 public:
  explicit ZnSnapshotGraphicsContext(ZnGContextRef context) : ZnGraphicsContext(context) {}
  uint32_t GetKind() const override { return kZnDrawingContextSnapshot; }
};
