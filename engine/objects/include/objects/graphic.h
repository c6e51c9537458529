// The graphic control (type 55): a vector shape the engine draws (a
// rectangle, rounded rectangle, polygon, freehand curve, oval or arc,
// regular polygon or line) with its stroke and fill, optional arrows,
// markers at its vertices, a label, and fill and stroke gradients. Its
// rectangle follows its points (with room for the stroke) and its points
// follow a new rectangle. It is saved in stack files (tag 18), created with
// the mouse by the graphic tools, and edited through handles (edit tools).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/control.h"

class ZnGraphic;
struct ZnGradientRecord;
struct ZnGradientStop;
struct ZnGraphicResizeReference;
struct ZnGraphicStroke;

// Styles (the low three bits of the flag word) and the two that scripts may
// name besides them.
enum : uint32_t {
  kZnGraphicStyleRectangle = 0,
  kZnGraphicStyleRoundRect = 1,
  kZnGraphicStylePolygon = 2,
  kZnGraphicStyleCurve = 3,
  kZnGraphicStyleOval = 4,
  kZnGraphicStyleRegular = 5,
  kZnGraphicStyleLine = 6,
  kZnGraphicStyleText = 7,
  kZnGraphicStyleArc = 8,
};

// The flag word bits of graphics.
enum : uint32_t {
  kZnGraphicFlagStyle = 0x7,
  kZnGraphicFlagFilled = 0x40,
  kZnGraphicFlagRoundCap = 0x4000,
  kZnGraphicFlagJoinRound = 0x8000,
  kZnGraphicFlagJoinMiter = 0x10000,
  kZnGraphicFlagMarkerDrawn = 0x20000,
  kZnGraphicFlagMarkerFilled = 0x40000,
  kZnGraphicFlagDontResize = 0x80000,
  kZnGraphicFlagDashes = 0x100000,
  kZnGraphicFlagStartArrow = 0x200000,
  kZnGraphicFlagEndArrow = 0x400000,
  kZnGraphicFlagShowName = 0x800000,
  kZnGraphicFlagAntialiased = 0x1000000,
  kZnGraphicFlagHasLabel = 0x2000000,
  kZnGraphicFlagSquareCap = 0x4000000,
  kZnGraphicFlagFillRuleNone = 0x10000000,
  kZnGraphicFlagFillRuleNonZero = 0x20000000,
};

// Caps, joins, fill rules and edit modes as scripts name them.
enum : uint32_t {
  kZnGraphicCapButt = 1,
  kZnGraphicCapRound = 2,
  kZnGraphicCapSquare = 3,
  kZnGraphicJoinRound = 0,
  kZnGraphicJoinMiter = 1,
  kZnGraphicJoinBevel = 2,
  kZnGraphicFillRuleNone = 0,
  kZnGraphicFillRuleNonZero = 1,
  kZnGraphicFillRuleEvenOdd = 2,
  kZnGraphicEditNone = 0,
  kZnGraphicEditFillGradient = 1,
  kZnGraphicEditStrokeGradient = 2,
  kZnGraphicEditPolygon = 3,
};

// Execution errors of the graphic's properties.
enum : uint16_t {
  kZnExecErrorGraphicDash = 233,
  kZnExecErrorGradientRamp = 661,
  kZnExecErrorGradientKey = 664,
  kZnExecErrorGraphicPoints = 896,
};

// The most points a graphic being created holds.
constexpr uint32_t kZnGraphicCreationPoints = 3500;

// ---- Gradients ------------------------------------------------------------------------

// Gradient kinds (0 none).
enum : uint8_t {
  kZnGradientNone = 0,
  kZnGradientLinear = 3,
  kZnGradientRadial = 4,
  kZnGradientConical = 5,
  kZnGradientDiamond = 6,
  kZnGradientSpiral = 7,
  kZnGradientXY = 8,
  kZnGradientSqrtXY = 9,
};

// One stop of a ramp: its offset (0..65535), its colour 0xAARRGGBB (kept
// twice, as the stored form has it) and the step to the next stop.
struct ZnGradientRampStop {
  uint32_t offset;
  uint32_t color;
  uint32_t color_again;
  uint32_t step;
};

// A fill or stroke gradient of a graphic.
struct ZnGradient {
  uint8_t kind = kZnGradientLinear;
  uint8_t quality = 0;
  bool mirror = false;
  bool wrap = false;
  uint8_t repeat = 1;
  ZnPoint from = {0, 0};
  ZnPoint to = {0, 0};
  ZnPoint via = {0, 0};
  // The three points relative to the reference rectangle; a relative from
  // of (-32768, -32768) means no reference yet.
  ZnPoint relative_from = {kZnPointGap, kZnPointGap};
  ZnPoint relative_to = {0, 0};
  ZnPoint relative_via = {0, 0};
  ZnRectangle reference = {0, 0, 0, 0};
  std::vector<ZnGradientRampStop> ramp;

  bool HasReference() const { return relative_from.x != kZnPointGap || relative_from.y != kZnPointGap; }
  void ClearReference() { relative_from = {kZnPointGap, kZnPointGap}; }
};

// The default gradient of a rectangle: linear from its centre, to 7/8 of
// its width and 7/8 of its height, black to white.
ZnGradient ZnGradientMakeDefault(const ZnRectangle& rect);
// The steps of every stop (0xFF000000 over the distance to a successor at
// another offset; 0 for the others).
void ZnGradientComputeSteps(std::vector<ZnGradientRampStop>* x_ramp);
// Reads the lines "offset,red,green,blue[,alpha]" (at most 255 stops),
// sorted by offset. False for a text that does not read (nothing changed).
bool ZnGradientParseRamp(const char* text, size_t length, std::vector<ZnGradientRampStop>* r_ramp);
// The ramp as those lines ("%.5f" offsets, the alpha only when not 255),
// joined by line feeds, in the C locale.
std::string ZnGradientFormatRamp(const std::vector<ZnGradientRampStop>& ramp);
// The stored form (15 + 6 × stops bytes), read into a gradient that holds
// the defaults; the reader stays within `length` bytes and reports how many
// it took, false when the bytes do not hold a gradient.
std::vector<uint8_t> ZnGradientEncode(const ZnGradient& gradient);
bool ZnGradientDecode(const uint8_t* bytes, size_t length, ZnGradient* x_gradient, size_t* r_used);
// What the drawing context is given; the stops live in `r_stops`.
void ZnGradientFillRecord(const ZnGradient& gradient, std::vector<ZnGradientStop>* r_stops,
                          ZnGradientRecord* r_record);

// ---- Edit tools ------------------------------------------------------------------------

// The handles over a graphic in an edit mode.
class ZnGraphicEditTool {
 public:
  virtual ~ZnGraphicEditTool() = default;
  virtual bool MouseDown(int32_t x, int32_t y, uint32_t button) = 0;
  virtual bool MouseMove(int32_t x, int32_t y) = 0;
  virtual bool MouseUp(int32_t x, int32_t y, uint32_t button) = 0;
  virtual void Draw(ZnDrawingContext& context) = 0;
  // The handle under the point, -1 for none.
  virtual int32_t HitTest(int32_t x, int32_t y) = 0;
  virtual ZnRectangle GetRect() = 0;
  virtual ZnRectangle GetGradientRect() = 0;
  virtual uint32_t GetMode() const = 0;

  // The square of the handle size centred on the point.
  static ZnRectangle HandleRect(const ZnPoint& point);
};

// Moves the vertices of the point list.
class ZnPolygonEditTool final : public ZnGraphicEditTool {
 public:
  explicit ZnPolygonEditTool(ZnGraphic* graphic) : graphic_(graphic) {}
  bool MouseDown(int32_t x, int32_t y, uint32_t button) override;
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, uint32_t button) override;
  void Draw(ZnDrawingContext& context) override;
  int32_t HitTest(int32_t x, int32_t y) override;
  ZnRectangle GetRect() override;
  ZnRectangle GetGradientRect() override;
  uint32_t GetMode() const override { return kZnGraphicEditPolygon; }
  int32_t GetDragged() const { return dragged_; }
  int32_t GetPair() const { return pair_; }

 private:
  ZnGraphic* graphic_;
  int32_t dragged_ = -1;
  int32_t pair_ = -1;
  ZnPoint offset_ = {0, 0};
};

// Moves the three control points of the fill or the stroke gradient.
class ZnGradientEditTool final : public ZnGraphicEditTool {
 public:
  ZnGradientEditTool(ZnGraphic* graphic, uint32_t mode) : graphic_(graphic), mode_(mode) {}
  bool MouseDown(int32_t x, int32_t y, uint32_t button) override;
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, uint32_t button) override;
  void Draw(ZnDrawingContext& context) override;
  int32_t HitTest(int32_t x, int32_t y) override;
  ZnRectangle GetRect() override;
  ZnRectangle GetGradientRect() override;
  uint32_t GetMode() const override { return mode_; }
  int32_t GetDragged() const { return dragged_; }

 private:
  ZnGradient* Gradient() const;
  ZnGraphic* graphic_;
  uint32_t mode_;
  int32_t dragged_ = -1;
  ZnPoint offset_ = {0, 0};
  ZnPoint old_to_ = {0, 0};
  ZnPoint old_via_ = {0, 0};
};

// ---- The control -----------------------------------------------------------------------

class ZnGraphic : public ZnControl {
 public:
  ZnGraphic();
  ZnGraphic(const ZnGraphic& source);
  ~ZnGraphic() override;

  static ZnGraphic* From(ZnObjectBase* object);

  uint32_t GetType() const override { return kZnObjectTypeGraphic; }
  const char* GetTypeName() const override { return "graphic"; }
  const ZnPropertyTable* GetPropertyTable() const override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t flag) override;
  bool MouseDoubleUp(uint32_t button) override;
  // The points (and gradients) follow the new rectangle.
  void SetRectRaw(const ZnRectangle& rect) override;
  // A fore colour or pattern first removes the stroke gradient, a back
  // colour or pattern the fill gradient.
  void SetColorAt(ZnExecContext& context, uint32_t index, const ZnNamedColor& color) override;
  void SetPatternAt(ZnExecContext& context, uint32_t index, const uint32_t* pattern) override;
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
  bool IntersectsRect(const ZnRectangle& rect) override;
  ZnRectangle GetVisibleRect() const override;
  // Mirror the resize reference (and the gradients' references), as an
  // edge dragged across the other in edit mode asks.
  void FlipHorizontal() override;
  void FlipVertical() override;

  // ---- Shape data ------------------------------------------------------------------------

  uint32_t GetStyle() const { return GetFlags() & kZnGraphicFlagStyle; }
  // The style as scripts read it ("text" for a rectangle with showName and
  // no stroke).
  uint32_t GetScriptStyle() const;
  void SetScriptStyle(uint32_t style);
  uint16_t GetLineSize() const { return line_size_; }
  void SetLineSize(uint16_t size);
  uint16_t GetAngle() const { return angle_; }
  uint16_t GetStartAngle() const { return start_angle_; }
  uint16_t GetArcAngle() const { return arc_angle_; }
  uint16_t GetRoundRadius() const { return round_radius_; }
  uint16_t GetArrowSize() const { return arrow_size_; }
  uint16_t GetPolySides() const { return poly_sides_; }
  uint16_t GetMarkerLineSize() const { return marker_line_size_; }
  double GetMiterLimit() const { return miter_limit_; }
  const std::vector<uint8_t>& GetDashes() const { return dashes_; }
  const std::vector<ZnPoint>& GetMarkerPoints() const { return markers_; }
  ZnStringRef GetLabel() const { return label_; }
  ZnGradient* GetFillGradient() const { return fill_gradient_.get(); }
  ZnGradient* GetStrokeGradient() const { return stroke_gradient_.get(); }
  ZnGraphicEditTool* GetEditTool() const { return edit_tool_.get(); }
  bool HasFlag(uint32_t bit) const { return (GetFlags() & bit) != 0; }

  // The operations of the setters (graphic_properties.cpp); each ends with
  // Changed. False where the Part's error applies (nothing changed then).
  void SetAngle(int64_t degrees);
  void SetStartAngle(int64_t degrees);
  void SetArcAngle(int64_t degrees);
  void SetRoundRadius(uint16_t radius);
  void SetArrowSize(uint16_t size);
  void SetPolySides(uint16_t sides);
  void SetMarkerLineSize(uint16_t size);
  void SetMiterLimit(double limit);
  void SetFlagRecomputing(uint32_t bit, bool on);
  bool SetDashes(const int32_t* values, uint32_t count);
  bool SetPoints(const ZnPoint* points, uint32_t count);
  bool SetMarkerPoints(const ZnPoint* points, uint32_t count);
  bool SetFilled(bool on);
  bool SetMarkerFilled(bool on);
  void SetLabel(ZnStringRef label);
  // The label bit and the label-is-Unicode bit from the label.
  void UpdateLabelBits();
  void SetCapStyle(uint32_t cap);
  uint32_t GetCapStyle() const;
  void SetJoinStyle(uint32_t join);
  uint32_t GetJoinStyle() const;
  void SetFillRule(uint32_t rule);
  uint32_t GetFillRule() const;
  void SetEditMode(uint32_t mode);
  uint32_t GetEditMode() const { return edit_tool_ == nullptr ? 0 : edit_tool_->GetMode(); }
  // The gradient of the fill (or the stroke), made from the default for the
  // rectangle when there is none; removing it; taking one over.
  ZnGradient* EnsureGradient(bool fill, bool* r_made);
  void RemoveGradient(bool fill);
  // After a gradient changed: the colour and pattern of its index go.
  void GradientChanged(bool fill);

  // The points; the effective points of every style (corners, outlines).
  uint32_t GetPointCount() const { return static_cast<uint32_t>(points_.size()); }
  const ZnPoint* GetPoints() const { return points_.data(); }
  const std::vector<ZnPoint>& GetPointList() const { return points_; }
  std::vector<ZnPoint> GetEffectivePoints();
  // The shape bounds: the rectangle less the room of the stroke.
  ZnRectangle GetShapeBounds() const;
  void SetPoint(uint32_t index, int16_t x, int16_t y, bool recompute);
  // The rectangle from the points (polygon, curve and line without
  // dontResize).
  void RecomputeRect();
  const std::vector<ZnPoint>& GetRegularPoints();
  void DropRegularPoints() { regular_.clear(); }
  // The end of every setter: the parent group hears of a new rectangle, an
  // open graphic redraws what changed.
  void Changed(const ZnRectangle& old_rect);
  bool HasResizeReference() const { return resize_reference_ != nullptr; }

  // The creation tool made the graphic: its first move begins placing the
  // points of a line, curve or polygon.
  void BeginCreation();
  bool IsPlacing() const { return placing_; }

 private:
  // What the room around the shape depends on now.
  void FillStroke(ZnGraphicStroke* r_stroke) const;
  void ScaleGradientPoints(const ZnRectangle& old_rect, const ZnRectangle& rect);
  // The arrowhead of the segment from p to q, drawn at q.
  void DrawArrow(ZnDrawingContext& context, const ZnPoint& p, const ZnPoint& q);
  void DrawLabel(ZnDrawingContext& context, const ZnRectangle& r);
  void RedrawOld(const ZnRectangle& old_visible);
  // The mouse while the shape is being placed.
  void PlaceMove(int16_t x, int16_t y);
  void EndPlacing(bool send_mouse_up = false);
  ZnPoint Constrained(int16_t x, int16_t y) const;

  uint16_t line_size_ = 1;
  uint16_t angle_ = 0;
  uint16_t start_angle_ = 0;
  uint16_t arc_angle_ = 360;
  uint16_t round_radius_ = 15;
  uint16_t arrow_size_ = 3;
  uint16_t poly_sides_ = 4;
  uint16_t marker_line_size_ = 1;
  std::vector<uint8_t> dashes_;
  std::vector<ZnPoint> regular_;
  std::vector<ZnPoint> points_;
  std::vector<ZnPoint> markers_;
  std::unique_ptr<ZnGraphicResizeReference> resize_reference_;
  ZnPoint creation_ = {kZnPointGap, kZnPointGap};
  ZnStringRef label_ = nullptr;
  std::unique_ptr<ZnGradient> fill_gradient_;
  std::unique_ptr<ZnGradient> stroke_gradient_;
  std::unique_ptr<ZnGraphicEditTool> edit_tool_;
  double miter_limit_ = 10.0;
  bool creating_ = false;
  bool placing_ = false;
};

// The stack-file class of graphics (tag 18), registered at start-up.
void ZnGraphicsRegisterClass();
void ZnGraphicsUnregisterClass();
