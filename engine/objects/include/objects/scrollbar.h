// The scrollbar control: a plain scrollbar with arrows, page areas and a
// thumb, a scale (a slider) or a progress bar. Placed on a card it sends
// scrollbar messages to its script; embedded in a field or a group it takes
// no messages and tells its owner after every change so that the owner
// scrolls.
//
// All value movement goes through Update, which clamps the value to the
// range (a descending range when the end is below the start), sends the
// message with the value formatted by the number format and, when that is
// not handled, "scrollbarDrag".
#pragma once

#include <cstdint>

#include "objects/control.h"

// The flag word bits of scrollbars.
enum : uint32_t {
  kZnScrollbarFlagOrientation = 0x7,
  kZnScrollbarFlagHorizontal = 0x1,
  kZnScrollbarFlagValuesSaved = 0x4000,
  kZnScrollbarFlagScale = 0x8000,
  kZnScrollbarFlagRangeSaved = 0x10000,
  kZnScrollbarFlagShowValue = 0x20000,
  kZnScrollbarFlagProgress = 0x40000,
};

// The tracking modes of a press.
enum : uint16_t {
  kZnScrollbarTrackNone = 0,
  kZnScrollbarTrackBeginning = 1,
  kZnScrollbarTrackEnd = 2,
  kZnScrollbarTrackLineDec = 3,
  kZnScrollbarTrackLineInc = 4,
  kZnScrollbarTrackPageDec = 5,
  kZnScrollbarTrackPageInc = 6,
};

// The styles of the "style" property.
enum : uint32_t {
  kZnScrollbarStyleScrollbar = 0,
  kZnScrollbarStyleScale = 1,
  kZnScrollbarStyleProgress = 2,
};

// The state bits of a press (runtime only).
enum : uint32_t {
  kZnScrollbarStateHeld = kZnObjectStateMousePressed,
  kZnScrollbarStateDragging = 0x2000,
};

class ZnScrollbar : public ZnControl {
 public:
  // 20 by 20, traversable, horizontal; value 0 in 0..65535, thumb 8192,
  // line step 512, page step 8192.
  ZnScrollbar();
  // The values, texts and number format; no owner, not embedded.
  ZnScrollbar(const ZnScrollbar& source);
  // Tells the owner first.
  ~ZnScrollbar() override;

  static ZnScrollbar* From(ZnObjectBase* object);

  // ---- Operations of the object and control classes --------------------------------------

  uint32_t GetType() const override { return kZnObjectTypeScrollbar; }
  const char* GetTypeName() const override { return "scrollbar"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;
  // The first open of a plain bar gives it a border of 2 and makes a size of
  // 16 a size of 20.
  void Open() override;
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool MouseMove(int32_t x, int32_t y) override;
  void MouseRelease() override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  // "internal" and "internal2": the auto-repeat of a held arrow or page area.
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  void SetRectRaw(const ZnRectangle& rect) override;
  uint32_t GetTheme() const override;
  const ZnPropertyTable* GetPropertyTable() const override;
  // The bar in the look and feel in force (scrollbar_drawing.cpp).
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;

  // ---- Values --------------------------------------------------------------------------------

  // The one road of every movement: clamps, stores, and (when open and
  // something changed, or always for line steps) sends the message with the
  // value and then, unless handled, "scrollbarDrag"; the owner is told.
  void Update(double value, ZnNameRef message);
  double GetThumbPosition() const { return thumb_; }
  // Stores the value when it differs and redraws; no clamping, no message.
  void SetThumbPosition(double value);
  double GetThumbSize() const { return thumb_size_; }
  double GetLineIncrement() const { return line_increment_; }
  double GetPageIncrement() const { return page_increment_; }
  double GetStartValue() const { return start_value_; }
  double GetEndValue() const { return end_value_; }
  // Thumb, thumb size and page step (both the size), line step and end; the
  // start becomes 0. Nothing is sent.
  void SetValues(double thumb, double thumb_size, double line_increment, double end);
  // The range by its texts (numbers; an empty text resets the range).
  bool SetRange(ZnStringRef start, ZnStringRef end);
  void SetIncrements(double line, double page);
  void SetNumberFormat(uint16_t width, uint16_t trailing, uint16_t forced);
  // Keeps the bar centred while its border changes.
  void SetBorderWidth(uint8_t width);
  bool IsScale() const { return (GetFlags() & kZnScrollbarFlagScale) != 0; }
  bool IsProgress() const { return !IsScale() && (GetFlags() & kZnScrollbarFlagProgress) != 0; }
  bool IsVertical() const { return (GetFlags() & kZnScrollbarFlagOrientation) == 0; }

  // ---- Properties (scrollbar_properties.cpp) -----------------------------------------------------

  uint32_t GetStyle() const;
  // Clears the scale and progress bits and sets the one named; any style but
  // scale clears showValue.
  void SetStyle(uint32_t style);
  // A new size updates the thumb; the page step becomes the size and the
  // line step a sixteenth of it.
  void SetThumbSize(double value);
  // The line (or page) step, positive for an ascending range and negative
  // otherwise.
  void SetStep(bool page, double value);
  void GetNumberFormat(uint16_t* r_width, uint16_t* r_trailing, uint16_t* r_forced) const;
  // The start (or end) text; the value formatted when none is kept.
  bool CopyRangeText(bool end, ZnStringRef* r_text) const;
  // A number text (the caller checked it) or empty (the range resets); the
  // full range 0 .. 65535 resets too. The thumb is updated.
  bool SetRangeEnd(bool end, ZnStringRef text);
  // Only a scale keeps showValue.
  void SetShowValue(bool on);
  // What every setter ends with: the values are saved, and an open bar that
  // changed recomputes its thickness and redraws.
  void FinishPropertySet(bool changed);

  // ---- Embedding ------------------------------------------------------------------------------

  void SetEmbedded() { embedded_ = true; }
  bool IsEmbedded() const { return embedded_; }
  // The control told of every change (SyncScrollFromScrollbars) and of the
  // scrollbar's destruction (DetachScrollbar).
  void SetOwner(ZnControl* owner) { owner_.Set(owner); }
  ZnControl* GetOwner() const { return ZnControl::From(owner_.Get()); }

  // ---- Tracking -------------------------------------------------------------------------------

  // The mode of the press in progress (one scrollbar is tracked at a time).
  static uint16_t GetTrackingMode();
  // The thumb's extent along the bar (start and length); zero length when
  // there is no thumb.
  void GetThumbExtent(double value, int32_t* r_start, int32_t* r_length) const;
  uint16_t GetSliderThickness() const { return slider_thickness_; }
  // The grip pairs the Macintosh look puts on a plain bar's thumb of that
  // length along the bar (scrollbar_drawing.cpp).
  static int32_t MacGripCount(int32_t length, bool horizontal);

 private:
  // Orientation from the rectangle: horizontal when wider than high.
  void UpdateOrientation();
  void ComputeSliderThickness();
  // The mouse's coordinate along the bar and the bar's own origin and length.
  int32_t MouseAlong() const;
  void BodyAlong(bool inset, int32_t* r_origin, int32_t* r_length, int32_t* r_thickness) const;
  void EndDrag();
  void SendWithButton(const char* message, uint32_t button);

  double thumb_ = 0;
  double thumb_size_ = 8192;
  double line_increment_ = 512;
  double page_increment_ = 8192;
  uint16_t slider_thickness_ = 20;
  uint16_t format_width_ = 0;
  uint16_t format_trailing_ = 0;
  uint16_t format_forced_ = 0;
  ZnStringRef start_text_ = nullptr;
  ZnStringRef end_text_ = nullptr;
  double start_value_ = 0;
  double end_value_ = 65535;
  uint8_t hot_part_ = 0;
  bool embedded_ = false;
  ZnObjectRef owner_;
};
