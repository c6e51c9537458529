// The graphic and the mouse: shapes created by the graphic tools (a line
// or curve drawn by a press, a drag and a release, a polygon placed vertex
// by vertex with clicks, its segments held to angle steps with Shift) and
// the mouse outside creation, which the edit tool sees first.
#include <cmath>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "graphics/graphic_geometry.h"
#include "objects/graphic.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolGraphic = 9;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
constexpr uint16_t kModifierShift = 1;
constexpr uint32_t kPropertyPoints = 519;
constexpr double kTwoPi = 6.283185307179586;
// While a shape's points are placed (the user actions end a polygon being
// drawn through it).
constexpr uint32_t kFlagPlacing = 0x2000;

bool IsPathStyle(uint32_t style) {
  return style == kZnGraphicStylePolygon || style == kZnGraphicStyleCurve || style == kZnGraphicStyleLine;
}

ZnPoint Snapped(int32_t x, int32_t y) {
  auto x16 = static_cast<int16_t>(x), y16 = static_cast<int16_t>(y);
  ZnUtilSnapToGrid(&x16);
  ZnUtilSnapToGrid(&y16);
  return {x16, y16};
}

}  // namespace

void ZnGraphic::BeginCreation() { creating_ = true; }

ZnPoint ZnGraphic::Constrained(int16_t x, int16_t y) const {
  const double dx = static_cast<double>(x) - creation_.x, dy = static_cast<double>(y) - creation_.y;
  const double step = kTwoPi / (Znslices == 0 ? 16 : Znslices);
  const double angle = std::floor((std::atan2(dy, dx) + step / 2) / step) * step;
  const double r = std::sqrt(dx * dx + dy * dy);
  return {static_cast<int16_t>(creation_.x + std::trunc(std::cos(angle) * r)),
          static_cast<int16_t>(creation_.y + std::trunc(std::sin(angle) * r))};
}

void ZnGraphic::PlaceMove(int16_t x, int16_t y) {
  ZnObjectRef self;
  self.Set(this);
  const ZnRectangle old = GetRect();
  if (GetStyle() == kZnGraphicStyleCurve) {
    if (points_.size() < kZnGraphicCreationPoints) points_.push_back({x, y});
  } else if (!points_.empty()) {
    ZnPoint point = Snapped(x, y);
    if ((Znmodifiers & kModifierShift) != 0) point = Constrained(point.x, point.y);
    points_.back() = point;
  }
  resize_reference_.reset();
  SetMousePosition(x, y);
  RecomputeRect();
  Changed(old);
  SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
  if (self.Get() == nullptr) return;
  NotePropertyChanged(kPropertyPoints);
}

void ZnGraphic::EndPlacing(bool send_mouse_up) {
  const ZnRectangle old = GetRect();
  if (GetStyle() == kZnGraphicStylePolygon && Znscreen != nullptr) Znscreen->UngrabPointer();
  placing_ = false;
  creating_ = false;
  SetFlagBits(false, kFlagPlacing);
  SetStateBits(false, kZnObjectStateEditDrag | kZnObjectStateMousePressed);
  points_.shrink_to_fit();
  RecomputeRect();
  Changed(old);
  // A shape that a creation tool made is new once its points are placed.
  if ((GetState() & kZnControlStateCreating) != 0) EndEditDrag(send_mouse_up, false);
}

bool ZnGraphic::MouseMove(int32_t x, int32_t y) {
  if (!IsShownForMouse()) return false;
  const uint32_t tool = GetEffectiveTool();
  if (IsDisabled() && tool == kToolBrowse) return false;
  const uint32_t style = GetStyle();
  if (creating_ && !placing_ && points_.empty() && IsPathStyle(style)) {
    const ZnRectangle& rect = GetRect();
    creation_ = Snapped(rect.x, rect.y);
    points_.reserve(kZnGraphicCreationPoints);
    if (style != kZnGraphicStyleCurve) points_ = {creation_, creation_};
    // The clicks of a polygon come to it wherever they are made.
    if (style == kZnGraphicStylePolygon && Znscreen != nullptr) {
      ZnStack* stack = ZnStack::From(GetStackObject());
      if (stack != nullptr) Znscreen->GrabPointer(stack->GetWindow());
    }
    placing_ = true;
    SetFlagBits(true, kFlagPlacing);
  }
  if (placing_) {
    PlaceMove(static_cast<int16_t>(x), static_cast<int16_t>(y));
    return true;
  }
  if (edit_tool_ != nullptr && edit_tool_->MouseMove(x, y)) {
    SetMousePosition(x, y);
    return true;
  }
  return ZnControl::MouseMove(x, y);
}

bool ZnGraphic::MouseDown(uint32_t button) {
  const int32_t x = GetMouseX(), y = GetMouseY();
  if (placing_) {
    if (GetStyle() != kZnGraphicStylePolygon) return true;
    const ZnPoint& first = points_.front();
    const ZnPoint& last = points_.back();
    if (points_.size() > 2 && first.x == last.x && first.y == last.y) {
      EndPlacing();
      return true;
    }
    if (points_.size() < kZnGraphicCreationPoints) {
      const ZnPoint vertex = points_.back();
      points_.push_back(vertex);
      creation_ = vertex;
    }
    return true;
  }
  if ((GetState() & kZnObjectStateMousePressed) != 0) return false;
  SetStateBits(true, kZnObjectStateMousePressed);
  const uint32_t tool = GetEffectiveTool();
  if (button == 2 || button == 3) {
    SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
    return true;
  }
  if (tool == kToolBrowse) {
    ZnObjectRef self;
    self.Set(this);
    const int32_t status = SendMessageWithNumber(ZnNAME("mouseDown"), 1);
    if (self.Get() != nullptr && ZnMessageGoesOn(status) && edit_tool_ != nullptr)
      edit_tool_->MouseDown(x, y, button);
    return true;
  }
  if (tool == kToolGraphic || tool == kToolPointer) {
    if (edit_tool_ == nullptr || !edit_tool_->MouseDown(x, y, button)) ZnControl::MouseDown(button);
    return true;
  }
  return tool == kToolHelp;
}

bool ZnGraphic::MouseUp(uint32_t button, uint32_t flag) {
  if (placing_) {
    // A polygon goes on taking vertices; a line or a curve is made.
    if (GetStyle() != kZnGraphicStylePolygon) EndPlacing(true);
    return true;
  }
  if ((GetState() & kZnObjectStateMousePressed) == 0) return false;
  SetStateBits(false, kZnObjectStateMousePressed);
  const int32_t x = GetMouseX(), y = GetMouseY();
  if (edit_tool_ != nullptr) edit_tool_->MouseUp(x, y, button);
  const uint32_t tool = GetEffectiveTool();
  if (tool == kToolHelp) {
    SendHelpMessage();
    return true;
  }
  if (tool == kToolGraphic || tool == kToolPointer) {
    ZnControl::MouseUp(button, flag);
    SetStateBits(false, kZnObjectStateEditDrag);
    // A shape sized by its rectangle is made.
    creating_ = false;
    return true;
  }
  if (tool != kToolBrowse) return false;
  const bool inside = IntersectsRect({static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1});
  SendMessageWithNumber(ZnNAME(flag != 0 || !inside ? "mouseRelease" : "mouseUp"), static_cast<int32_t>(button));
  return true;
}

bool ZnGraphic::MouseDoubleUp(uint32_t button) {
  if (placing_) {
    // The second click of the double click added a vertex of its own.
    if (GetStyle() == kZnGraphicStylePolygon && points_.size() > 2) points_.pop_back();
    EndPlacing();
    return true;
  }
  return ZnControl::MouseDoubleUp(button);
}
