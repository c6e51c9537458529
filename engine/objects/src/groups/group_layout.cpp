// The group's layout: the children box, the rect that follows it, the area
// the children show in, moving and resizing with the children, scrolling
// and the places and values of the group's own scrollbars.
#include <algorithm>
#include <cstdint>

#include "objects/font.h"
#include "objects/group.h"
#include "objects/scrollbar.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "script/exec_context_ops.h"

namespace {

// The location property, noted on every child a layout change moves.
constexpr uint32_t kPropertyLocation = 258;
// The edit-mode handles being dragged: the children stay where they are.
constexpr uint32_t kStateResizingByHandles = 0xf00;
// "resizeControl" is running for the group.
constexpr uint32_t kStateSendingResize = 0x10000;
// The line step of the scrollbars of a group without a text height.
constexpr uint16_t kDefaultLineIncrement = 8;

// Both helpers take 64-bit sums and clamp them, so extreme layouts stop at the limit instead of
// wrapping: ToCoordinate(40000) gives 32767 and ToSize(-5) gives 0.
int16_t ToCoordinate(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }
uint16_t ToSize(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, UINT16_MAX)); }

// The rect grown (or, with a negative amount, shrunk) on every side; a size
// smaller than twice the inset becomes 0.
ZnRectangle Grow(const ZnRectangle& rect, int32_t amount) {
  // {10, 10, 100, 50} shrunk by 2 becomes {12, 12, 96, 46}. The corner moves by the full amount
  // even when the size has already reached 0.
  return {ToCoordinate(int64_t{rect.x} - amount), ToCoordinate(int64_t{rect.y} - amount),
          ToSize(int64_t{rect.width} + 2 * amount), ToSize(int64_t{rect.height} + 2 * amount)};
}

// Right and Bottom give the first coordinate past the rect: x 10 with width 5 gives 15.
int32_t Right(const ZnRectangle& rect) { return rect.x + rect.width; }
int32_t Bottom(const ZnRectangle& rect) { return rect.y + rect.height; }

bool SameRect(const ZnRectangle& a, const ZnRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The font's ascent and its text height (ascent plus descent), in whole
// pixels.
int32_t FontAscent(ZnFontRef font) { return static_cast<int32_t>(ZnFontGetAscent(font)); }
// The sum is cut to whole pixels, not each part: 11.6 plus 3.6 gives 15, where adding the cut
// values would give 14.
int32_t FontHeight(ZnFontRef font) {
  return static_cast<int32_t>(ZnFontGetAscent(font) + ZnFontGetDescent(font));
}

}  // namespace

// ---- The children box and the rect ------------------------------------------------------

void ZnGroup::ComputeChildrenBox() {
  // The box starts empty at the corner inside the margins, so a group with no visible children
  // still has a defined place. Hidden children don't widen it.
  const ZnRectangle& rect = GetRect();
  ZnRectangle box = {ToCoordinate(int64_t{rect.x} + GetLeftMargin()), ToCoordinate(int64_t{rect.y} + GetTopMargin()), 0,
                     0};
  ZnRingEach(children_, [&box](ZnControl* child) {
    if ((child->GetFlags() & kZnObjectFlagVisible) != 0) box = ZnRectangleUnion(box, child->GetRect());
  });
  children_box_ = box;
}

// Either fits the group's rect to its children, or, when the rect has to stay, brings the children
// and the scrollbar values into line with it. Returns whether the rect changed.
bool ZnGroup::ComputeMinRect(bool scroll_towards_mouse) {
  const ZnRectangle old_rect = GetRect();
  const uint32_t flags = GetFlags();
  const int32_t border = GetBorderWidth();
  // From here on the box includes margins and border. Children covering {20, 20, 100, 40} with
  // margins of 4 and a border of 2 give {14, 14, 112, 52}. With locked bounds the stored box is
  // kept as it is.
  if ((flags & kZnGroupFlagBoundsLocked) == 0) {
    ComputeChildrenBox();
    ZnRectangle& box = children_box_;
    box = {ToCoordinate(int64_t{box.x} - GetLeftMargin()), ToCoordinate(int64_t{box.y} - GetTopMargin()),
           ToSize(int64_t{box.width} + GetLeftMargin() + GetRightMargin()),
           ToSize(int64_t{box.height} + GetTopMargin() + GetBottomMargin())};
    if ((flags & kZnGroupFlagShowBorder) != 0) box = Grow(box, border);
  }
  const bool keeps_rect =
      (flags & kZnGroupFlagLockLocation) != 0 || (group_bits_ & kZnGroupBitClipsToRect) != 0;
  if (!keeps_rect) {
    ZnRectangle rect = children_box_;
    if ((flags & kZnGroupFlagShowName) != 0) {
      // The title takes the place of the top border, so only the difference is added above: text
      // height 15 and border 2 raise the top by 13 while the bottom stays.
      const int32_t grow = FontHeight(GetFont()) - border;
      rect.y = ToCoordinate(int64_t{rect.y} - grow);
      rect.height = ToSize(int64_t{rect.height} + grow);
    }
    if (hscrollbar_ != nullptr) rect.height = ToSize(int64_t{rect.height} + scrollbar_width_);
    if (vscrollbar_ != nullptr) rect.width = ToSize(int64_t{rect.width} + scrollbar_width_);
    // Calls the base version on purpose: the group's own SetRectRaw could carry the children along
    // and send resizeControl, while here the rect follows the children.
    ZnObject::SetRectRaw(rect);
    hscroll_ = vscroll_ = 0;
    LayoutScrollbars();
  } else {
    AlignToScrollOrigin();
    // A drag that reaches past the content scrolls half the way towards
    // the mouse the group last saw (halves rounded down).
    if (scroll_towards_mouse && (flags & kZnGroupFlagBoundsLocked) != 0) {
      const ZnRectangle content = GetContentRect();
      const int32_t mouse_x = GetMouseX();
      const int32_t mouse_y = GetMouseY();
      if (mouse_x < content.x) {
        // The shift rounds down for both signs: 5 pixels left of the content scrolls by -3, 5
        // pixels right of it by 2.
        HScroll((mouse_x - content.x) >> 1, true);
      } else if (mouse_x > Right(content)) {
        HScroll((mouse_x - Right(content)) >> 1, true);
      }
      if (mouse_y < content.y) {
        VScroll((mouse_y - content.y) >> 1, true);
      } else if (mouse_y > Bottom(content)) {
        VScroll((mouse_y - Bottom(content)) >> 1, true);
      }
    }
    UpdateScrollbarValues(false);
  }
  // Without drawing there is nothing to invalidate: the answer says whether
  // the rect moved, for the callers that redraw.
  return !SameRect(old_rect, GetRect());
}

// Takes the title's ascent, the bars and the border off the rect, in that order. {0, 0, 100, 80}
// with ascent 12, a vertical bar 16 wide and a border of 2 leaves {2, 14, 80, 64}.
ZnRectangle ZnGroup::GetContentRect() const {
  ZnRectangle rect = GetRect();
  const uint32_t flags = GetFlags();
  if ((flags & kZnGroupFlagShowName) != 0) {
    const int32_t ascent = FontAscent(GetFont());
    rect.y = ToCoordinate(int64_t{rect.y} + ascent);
    rect.height = ToSize(int64_t{rect.height} - ascent);
  }
  if (hscrollbar_ != nullptr) rect.height = ToSize(int64_t{rect.height} - scrollbar_width_);
  if (vscrollbar_ != nullptr) rect.width = ToSize(int64_t{rect.width} - scrollbar_width_);
  if ((flags & kZnGroupFlagShowBorder) != 0) rect = Grow(rect, -int32_t{GetBorderWidth()});
  return rect;
}

void ZnGroup::AlignToScrollOrigin() {
  if (hscrollbar_ == nullptr && vscrollbar_ == nullptr) return;
  if ((GetFlags() & kZnGroupFlagBoundsLocked) != 0) return;
  const ZnRectangle& rect = GetRect();
  // Only a gap between the group's corner and the box is closed: a box at x 30 in a group at x 20
  // moves by -10. A box that starts further left is scrolled content and stays put.
  const int32_t dx = std::max(0, children_box_.x - rect.x);
  const int32_t dy = std::max(0, children_box_.y - rect.y);
  if (dx != 0 || dy != 0) MoveChildren(-dx, -dy);
}

// Moves hidden children too and shifts the stored box with them, so it needs no recomputing. The
// scroll offsets are left to the caller.
void ZnGroup::MoveChildren(int32_t dx, int32_t dy) {
  ZnRingEach(children_, [dx, dy](ZnControl* child) {
    const ZnRectangle& at = child->GetRect();
    child->SetRect({ToCoordinate(int64_t{at.x} + dx), ToCoordinate(int64_t{at.y} + dy), at.width, at.height});
    child->NotePropertyChanged(kPropertyLocation);
  });
  children_box_.x = ToCoordinate(int64_t{children_box_.x} + dx);
  children_box_.y = ToCoordinate(int64_t{children_box_.y} + dy);
}

// ---- Moving and resizing ------------------------------------------------------------------

void ZnGroup::SetRectRaw(const ZnRectangle& rect) {
  // A copy, because the old rect is still needed for the comparison at the end, after the new one
  // has been set.
  const ZnRectangle old = GetRect();
  if (children_ == nullptr) {
    ZnObject::SetRectRaw(rect);
    LayoutScrollbars();
  } else if ((GetState() & kStateResizingByHandles) != 0 ||
             (Right(rect) == Right(old) && Bottom(rect) == Bottom(old))) {
    if (hscrollbar_ != nullptr || vscrollbar_ != nullptr) {
      hscroll_ += old.x - rect.x;
      vscroll_ += old.y - rect.y;
    }
    ZnObject::SetRectRaw(rect);
    LayoutScrollbars();
    AlignToScrollOrigin();
  } else {
    // Nothing is sent while the children are carried along.
    const bool was_moving = moving_children_;
    // The earlier value is restored at the end rather than false, so a nested call doesn't end the
    // silence of the outer one.
    moving_children_ = true;
    const int32_t hscroll = hscroll_;
    const int32_t vscroll = vscroll_;
    // Scrolls back to 0, carries the children by the change of origin, then restores the offsets.
    // The rect must be set before the restore, since Scroll clamps against the new content: with a
    // box 300 wide and an offset of 200, widening the content from 100 to 150 leaves 150.
    HScroll(-hscroll, false);
    VScroll(-vscroll, false);
    MoveChildren(rect.x - old.x, rect.y - old.y);
    ZnObject::SetRectRaw(rect);
    LayoutScrollbars();
    HScroll(hscroll, false);
    VScroll(vscroll, false);
    UpdateScrollbarValues(false);
    moving_children_ = was_moving;
  }
  const bool resized = rect.width != old.width || rect.height != old.height;
  // The state bit stops a resizeControl handler that resizes the group again from triggering the
  // message a second time. A pure move sends nothing.
  if (resized && (GetState() & kStateSendingResize) == 0) {
    SetStateBits(true, kStateSendingResize);
    SendMessageIfHandled(kZnHandlerBitResizeControl, ZnNAME("resizeControl"));
    SetStateBits(false, kStateSendingResize);
  }
}

// ---- Scrolling ------------------------------------------------------------------------------

bool ZnGroup::HScroll(int32_t delta, bool redraw) { return Scroll(hscroll_, delta, redraw, true); }

bool ZnGroup::VScroll(int32_t delta, bool redraw) { return Scroll(vscroll_, delta, redraw, false); }

// The reference is hscroll_ or vscroll_ itself, so the stored offset is already new when the
// children move and the message goes out.
bool ZnGroup::Scroll(int32_t& scroll, int32_t delta, bool redraw, bool horizontal) {
  const int32_t old = scroll;
  int64_t amount = int64_t{scroll} + delta;
  const bool bar = (horizontal ? hscrollbar_ : vscrollbar_) != nullptr;
  const uint32_t unbounded = horizontal ? kZnGroupFlagUnboundedHScroll : kZnGroupFlagUnboundedVScroll;
  // A bar forces the limits even if the unbounded flag is set. With a box of 300, a page of 100
  // and an offset of 180, a delta of 50 stops at 200 and the children move by -20. Content smaller
  // than the page always gives 0.
  if (bar || (GetFlags() & unbounded) == 0) {
    const ZnRectangle content = GetContentRect();
    const int64_t box = horizontal ? children_box_.width : children_box_.height;
    const int64_t page = horizontal ? content.width : content.height;
    if (amount < 0 || box < page)
      amount = 0;
    else
      amount = std::min(amount, box - page);
  }
  scroll = static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX));
  if (scroll == old) return true;
  const int32_t change = scroll - old;
  MoveChildren(horizontal ? -change : 0, horizontal ? 0 : -change);
  if (redraw) {
    // A scrolling group's layer moves with its content; the window shows
    // the group again.
    ScrollLayer(horizontal ? -change : 0, horizontal ? 0 : -change);
    RedrawAfterScroll();
  }
  // A closed group, or one whose children SetRectRaw is carrying along, scrolls without telling
  // scripts.
  if (!IsOpen() || moving_children_) return true;
  return SendMessageWithNumber(ZnNAME("scrollbarDrag"), scroll) != kZnExecStatusError;
}

// ---- The group's scrollbars ---------------------------------------------------------------

void ZnGroup::LayoutScrollbars() {
  if (hscrollbar_ == nullptr && vscrollbar_ == nullptr) return;
  ZnRectangle area = GetRect();
  if ((GetFlags() & kZnGroupFlagShowBorder) != 0) area = Grow(area, -int32_t{GetBorderWidth()});
  if ((GetFlags() & kZnGroupFlagShowName) != 0) {
    // With a title the bars start half the text height down, near the lowered top line of the
    // frame.
    const int32_t half = FontHeight(GetFont()) / 2;
    area.y = ToCoordinate(int64_t{area.y} + half);
    area.height = ToSize(int64_t{area.height} - half);
  }
  const int32_t width = scrollbar_width_;
  // With both bars each stops short of the corner by all but one pixel.
  const int32_t overlap = hscrollbar_ != nullptr && vscrollbar_ != nullptr ? width - 1 : 0;
  // In an area 100 wide with bars 16 thick, the horizontal bar is 85 wide beside a vertical one
  // and 100 wide alone.
  if (hscrollbar_ != nullptr)
    hscrollbar_->SetRect({area.x, ToCoordinate(int64_t{Bottom(area)} - width), ToSize(int64_t{area.width} - overlap),
                          ToSize(width)});
  if (vscrollbar_ != nullptr)
    vscrollbar_->SetRect({ToCoordinate(int64_t{Right(area)} - width), area.y, ToSize(width),
                          ToSize(int64_t{area.height} - overlap)});
  // New bar places go with a new page size, so the values are worked out again.
  UpdateScrollbarValues(false);
}

void ZnGroup::UpdateScrollbarValues(bool thumb_only) {
  if (hscrollbar_ == nullptr && vscrollbar_ == nullptr && children_box_.width == 0) return;
  ZnRectangle c = GetContentRect();
  // children_box_ includes the border while the content rect doesn't, so the border is added back
  // before the two are compared.
  if ((GetFlags() & kZnGroupFlagShowBorder) != 0) c = Grow(c, GetBorderWidth());
  const double line = GetTextHeight() != 0 ? GetTextHeight() : kDefaultLineIncrement;
  if (ZnScrollbar* bar = dynamic_cast<ZnScrollbar*>(hscrollbar_)) {
    // The offset is derived from where the children really are, replacing the stored one: content
    // at x 20 and a box at x -30 give 50.
    hscroll_ = std::max(0, c.x - children_box_.x);
    if (thumb_only) {
      bar->SetThumbPosition(hscroll_);
    } else {
      // The range ends at the offset plus what lies from the content's left edge on. With offset
      // 50, content at 20 and the box ending at 250, that is 50 + 230 = 280, the full box width.
      // The page width is the least extent.
      const int32_t extent = std::max<int32_t>(c.width, Right(children_box_) - c.x);
      bar->SetValues(hscroll_, c.width, line, static_cast<double>(hscroll_) + extent);
    }
  }
  if (ZnScrollbar* bar = dynamic_cast<ZnScrollbar*>(vscrollbar_)) {
    vscroll_ = std::max(0, c.y - children_box_.y);
    if (thumb_only) {
      bar->SetThumbPosition(vscroll_);
    } else {
      const int32_t extent = std::max<int32_t>(c.height, Bottom(children_box_) - c.y);
      bar->SetValues(vscroll_, c.height, line, static_cast<double>(vscroll_) + extent);
    }
  }
}

// The reverse of UpdateScrollbarValues: the thumb's position, cut to a whole pixel, becomes a
// delta for HScroll or VScroll, which limit it, move the children and redraw.
void ZnGroup::SyncScrollFromScrollbars() {
  if (ZnScrollbar* bar = dynamic_cast<ZnScrollbar*>(hscrollbar_))
    HScroll(static_cast<int32_t>(bar->GetThumbPosition()) - hscroll_, true);
  if (ZnScrollbar* bar = dynamic_cast<ZnScrollbar*>(vscrollbar_))
    VScroll(static_cast<int32_t>(bar->GetThumbPosition()) - vscroll_, true);
}
