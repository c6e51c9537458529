// The EPS control (type 56): an Encapsulated PostScript document kept with
// its prolog, bounding box, scales, page offsets and an optional preview
// image, saved in the stack file (tag 19). It sizes its rectangle from the
// bounding box and the scales; it renders none of the PostScript.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/control.h"

// The flag word bits of EPS controls.
enum : uint32_t {
  kZnEpsFlagPreview = 0x4000,
  kZnEpsFlagMade = 0x8000,
  kZnEpsFlagTwoScales = 0x10000,
};

class ZnEps : public ZnControl {
 public:
  // The letter-size box at scale 0.5, sized from them.
  ZnEps();
  ZnEps(const ZnEps& source);
  ~ZnEps() override;

  static ZnEps* From(ZnObjectBase* object);

  uint32_t GetType() const override { return kZnObjectTypeEps; }
  const char* GetTypeName() const override { return "EPS"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  // A change of size recomputes the scales.
  void SetRectRaw(const ZnRectangle& rect) override;
  // The mouse: the browse tool's clicks send "mouseDown" and "mouseUp" (or
  // "mouseRelease"), the help tool's release "help", the pointer tool
  // moves and resizes it.
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  // None of the PostScript is rendered: the background when opaque, a
  // dashed cross while it is moved or resized, the border and the focus
  // border.
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;

  // Takes the file's PostScript, names the control after the last
  // component of the name and sizes it from the bounding box. False when
  // the file's DOS header does not fit it.
  bool Import(ZnStringRef name, const uint8_t* bytes, uint32_t size);

  // Points per screen pixel, horizontally and vertically (a screen that
  // gives no size in millimetres counts as 96 per inch).
  static double HorizontalPointsPerPixel();
  static double VerticalPointsPerPixel();

  const std::vector<char>& GetPostScript() const { return postscript_; }
  double GetXScale() const { return x_scale_; }
  double GetYScale() const { return y_scale_; }
  int16_t GetBoxX() const { return box_x_; }
  int16_t GetBoxY() const { return box_y_; }
  uint16_t GetBoxWidth() const { return box_width_; }
  uint16_t GetBoxHeight() const { return box_height_; }
  uint16_t GetCurrentPage() const { return current_page_; }
  const std::vector<uint32_t>& GetPageOffsets() const { return page_offsets_; }

 private:
  // Width and height from the box and the scales (plus the border).
  void SizeFromBox();
  void RecomputeScales();

  std::vector<char> postscript_;
  std::vector<char> prolog_;
  double x_scale_ = 0.5;
  double y_scale_ = 0.5;
  int16_t angle_ = 0;
  int16_t box_x_ = 0;
  int16_t box_y_ = 0;
  uint16_t box_width_ = 612;
  uint16_t box_height_ = 792;
  uint16_t current_page_ = 1;
  std::vector<uint32_t> page_offsets_;
  // The preview picture read from a record; owned.
  ZnControl* preview_ = nullptr;
};
