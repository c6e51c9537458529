// The widget tree: placing and unplacing children, hit tests, mapping to
// card coordinates, redraw requests, painting, opening and closing, the
// handlers sent down a subtree, and timers as pending messages of the host.
#include <algorithm>
#include <cmath>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "extension/engine_module.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "extension/widget_event_manager.h"
#include "foundation/foundation.h"
#include "objects/native_layer.h"
#include "vm/module.h"

namespace {

// Tool numbers as the host reports them: browse lets timers fire, and either one lets a native
// layer stand in for "OnPaint".
constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;

// Borrowed, not owned: the table must outlive a paint in progress, which keeps its own pointer to
// it. Null means painting without hooks.
const ZnWidgetCanvasHooks* s_canvas_hooks = nullptr;

// Scheduling and cancelling must use the same name, or a cancel would not find the pending
// message.
ZnNameRef InternalName() { return ZnNAME("internal"); }

// Left and top edges count, right and bottom do not: x 10 with width 20 takes 10 up to just below
// 30. Two adjoining frames thus never both claim a point, and an empty frame contains none.
bool Inside(const ZnWidgetFrame& frame, float x, float y) {
  return x >= frame.x && y >= frame.y && x < frame.x + frame.width && y < frame.y + frame.height;
}

// Limits the value while it is still a double, because converting one that int32_t cannot hold is
// undefined. A NaN fails the comparison in min and comes out as high.
int32_t Clamp(double value, double low, double high) {
  return static_cast<int32_t>(std::max(low, std::min(high, value)));
}

}  // namespace

ZnRectangle ZnWidgetRedrawRect(const ZnWidgetFrame& frame) {
  const double left = std::floor(frame.x), top = std::floor(frame.y);
  const double right = std::ceil(static_cast<double>(frame.x) + frame.width);
  const double bottom = std::ceil(static_cast<double>(frame.y) + frame.height);
  ZnRectangle rect;
  rect.x = static_cast<int16_t>(Clamp(left, -32768, 32767));
  rect.y = static_cast<int16_t>(Clamp(top, -32768, 32767));
  rect.width = static_cast<uint16_t>(Clamp(right - left, 0, 65535));
  rect.height = static_cast<uint16_t>(Clamp(bottom - top, 0, 65535));
  return rect;
}

void ZnWidgetSetCanvasHooks(const ZnWidgetCanvasHooks* hooks) { s_canvas_hooks = hooks; }

// List order is stacking order: index 0 is painted first and hit last. Without a relative widget
// the child goes to the bottom or the top of the list. A child already here is moved; one owned by
// another widget is refused.
bool ZnWidgetBase::Place(ZnWidgetRef child, ZnWidgetRef relative, bool behind) {
  ZnWidgetBase* placed = ZnWidgetGetBase(child);
  if (placed == nullptr || placed->IsRoot()) return ZnErrorThrowGeneric(ZnSTR("Widget is not a child widget"));
  size_t target = behind ? 0 : children_.size();
  if (relative != nullptr) {
    auto at = std::find(children_.begin(), children_.end(), relative);
    if (at == children_.end()) return ZnErrorThrowGeneric(ZnSTR("Relative widget is not a child of this widget"));
    const size_t index = static_cast<size_t>(at - children_.begin());
    target = behind ? index : index + 1;
  }
  ZnWidgetRef owner = placed->GetOwner();
  if (owner != nullptr) {
    if (owner != self_) return ZnErrorThrowGeneric(ZnSTR("Widget is already placed inside another widget"));
    // Placing a child next to itself changes nothing, and must be caught before the erase below.
    if (relative == child) return true;
    auto at = std::find(children_.begin(), children_.end(), child);
    const size_t old_index = static_cast<size_t>(at - children_.begin());
    children_.erase(at);
    // Erasing an earlier entry shifts the target down. In A, B, C, placing A in front of C gives
    // target 3; with A gone it becomes 2, and the result is B, C, A.
    if (old_index < target) target -= 1;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(target), child);
  } else {
    // The list holds a reference to each child, taken here and given up in Unplace. The move above
    // keeps the one it has.
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(target), ZnValueRetain(child));
    placed->SetOwner(self_);
  }
  bool ok = true;
  ZnWidget* host = GetHost();
  // A failed open is reported in the result, but the child stays placed.
  if (host != nullptr && host->IsOpen()) ok = placed->Open();
  if (Znwidgetevents != nullptr) Znwidgetevents->WidgetPlaced(child);
  placed->Redraw();
  return ok;
}

bool ZnWidgetBase::Unplace(ZnWidgetRef child) {
  auto at = std::find(children_.begin(), children_.end(), child);
  if (at == children_.end()) return ZnErrorThrowGeneric(ZnSTR("Widget is not a child of this widget"));
  ZnWidgetBase* placed = ZnWidgetGetBase(child);
  ZnWidget* host = GetHost();
  bool ok = true;
  // Closed while the owner is still set, so that the handlers run with the child still in the
  // tree.
  if (host != nullptr && host->IsOpen()) ok = placed->Close();
  // Handlers run by Close may have changed the list, which would leave the first iterator invalid.
  at = std::find(children_.begin(), children_.end(), child);
  if (at != children_.end()) children_.erase(at);
  if (Znwidgetevents != nullptr) Znwidgetevents->WidgetUnplaced(child);
  // The redraw climbs through the owner to reach the host, so it must come before ClearOwner. The
  // release comes last because it may end the child.
  placed->Redraw();
  placed->ClearOwner();
  ZnValueRelease(child);
  return ok;
}

// The point is in the parent's coordinates. Children are tried from the top down, and the widget
// itself answers when none is hit. A miss is still success, with a null widget.
bool ZnWidgetBase::HitTest(float x, float y, ZnWidgetRef* r_widget) {
  *r_widget = nullptr;
  const ZnWidgetFrame frame = GetFrame();
  if (!Inside(frame, x, y)) return true;
  bool ok = true;
  // A copy: a child's handler cannot run here, but the list stays ours.
  for (auto at = children_.rbegin(); at != children_.rend(); ++at) {
    ZnWidgetRef found = nullptr;
    // Children measure from this frame's corner: with the frame at (10, 10), the point (25, 30) is
    // tested as (15, 20).
    if (!ZnWidgetGetBase(*at)->HitTest(x - frame.x, y - frame.y, &found)) ok = false;
    if (found != nullptr) {
      *r_widget = found;
      return ok;
    }
  }
  *r_widget = self_;
  return ok;
}

// Adds each frame on the way up, the root's included: (1, 2) in a child at (5, 5) of a root at
// (100, 50) becomes (106, 57).
ZnGPoint ZnWidgetBase::MapToHost(ZnGPoint point) const {
  for (const ZnWidgetBase* at = this; at != nullptr; at = ZnWidgetGetBase(at->GetOwner())) {
    const ZnWidgetFrame frame = at->GetFrame();
    point.x += frame.x;
    point.y += frame.y;
  }
  return point;
}

ZnGPoint ZnWidgetBase::MapFromHost(ZnGPoint point) const {
  for (const ZnWidgetBase* at = this; at != nullptr; at = ZnWidgetGetBase(at->GetOwner())) {
    const ZnWidgetFrame frame = at->GetFrame();
    point.x -= frame.x;
    point.y -= frame.y;
  }
  return point;
}

// A child's request climbs to the root, so the whole root frame is redrawn, not just the child's
// part.
void ZnWidgetBase::Redraw() {
  if (!IsRoot()) {
    if (ZnWidgetBase* owner = ZnWidgetGetBase(GetOwner())) owner->Redraw();
    return;
  }
  ZnWidget* host = GetHost();
  if (host == nullptr) return;
  const ZnRectangle rect = ZnWidgetRedrawRect(GetFrame());
  host->RedrawIfVisible(rect);
}

bool ZnWidgetBase::Paint(ZnGContextRef context) {
  // The hooks of this paint: the pop matches the push even if the hooks go
  // meanwhile (the module's end).
  const ZnWidgetCanvasHooks* hooks = s_canvas_hooks;
  const bool pushed = hooks != nullptr && hooks->push_current(context);
  const ZnWidgetFrame frame = GetFrame();
  bool ok = true;
  if (context != nullptr) {
    // The clip uses the frame in the parent's coordinates and so precedes the translation. The
    // restore at the end gives the next sibling the parent's state again.
    ZnGContextSave(context);
    ZnGContextClipToRect(context, ZnGRectangle{frame.x, frame.y, frame.width, frame.height});
    ZnGContextTranslateCTM(context, frame.x, frame.y);
  }
  ZnWidget* host = GetHost();
  // A native layer draws itself while the tool shows it (browse or help).
  bool layer_shows = false;
  if (host != nullptr && host->GetNativeLayer() != nullptr) {
    const uint32_t tool = host->GetEffectiveTool();
    layer_shows = tool == kToolBrowse || tool == kToolHelp;
  }
  if (!layer_shows && !PaintSelf()) ok = false;
  // The unwind separates the widget's own painting from its children's, while the push lasts until
  // they are done.
  if (pushed) hooks->unwind_current();
  // "OnPaint" handlers run during this loop, so it walks a copy and retains each child while it
  // paints.
  const std::vector<ZnWidgetRef> children = children_;
  for (ZnWidgetRef child : children) {
    ZnValueRetain(child);
    if (!ZnWidgetGetBase(child)->Paint(context)) ok = false;
    ZnValueRelease(child);
  }
  if (context != nullptr) ZnGContextRestore(context);
  if (pushed) hooks->pop_current();
  return ok;
}

// "OnPaint" runs isolated. A widget whose painting fails reports it once
// and then quietly, so that every redraw does not raise the same error;
// a paint that works again reports the next failure.
bool ZnWidgetBase::PaintSelf() {
  bool painted = false;
  {
    // A depth rather than a flag, so that nested uses of the lock balance.
    ++Znscriptaccesslockdepth;
    painted = Call(ZnNAME("OnPaint"), nullptr, 0, nullptr);
    --Znscriptaccesslockdepth;
  }
  if (painted) {
    flags_ &= static_cast<uint8_t>(~kZnWidgetFlagPaintFailed);
    return true;
  }
  ZnWidget* host = GetHost();
  if (host != nullptr && (flags_ & kZnWidgetFlagPaintFailed) == 0) {
    ZnWidgetReportError(host);
  } else {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
  flags_ |= kZnWidgetFlagPaintFailed;
  return false;
}

// Sends "OnOpen" to parents before children, using a stack filled in reverse. For a root with
// children A and B, and A1 inside A, the order is root, A, A1, B. One failure does not stop the
// walk, but it holds back "OnAttach".
bool ZnWidgetBase::Open() {
  bool ok = CallInContext(ZnNAME("OnOpen"), nullptr, 0, nullptr);
  std::vector<ZnWidgetRef> pending(children_.rbegin(), children_.rend());
  while (!pending.empty()) {
    ZnWidgetBase* child = ZnWidgetGetBase(pending.back());
    pending.pop_back();
    if (!child->CallInContext(ZnNAME("OnOpen"), nullptr, 0, nullptr)) ok = false;
    pending.insert(pending.end(), child->children_.rbegin(), child->children_.rend());
  }
  if (!ok) return false;
  ok = CallInContext(ZnNAME("OnAttach"), nullptr, 0, nullptr);
  return ok;
}

bool ZnWidgetBase::Close() {
  if (!CallInContext(ZnNAME("OnDetach"), nullptr, 0, nullptr)) return false;
  bool ok = true;
  // Copied because the handlers may change the list. The topmost child closes first, and all of
  // them before this widget's own "OnClose".
  const std::vector<ZnWidgetRef> children = children_;
  for (auto at = children.rbegin(); at != children.rend(); ++at) {
    if (!ZnWidgetGetBase(*at)->Close()) ok = false;
  }
  if (!CallInContext(ZnNAME("OnClose"), nullptr, 0, nullptr)) ok = false;
  // Comes after the handlers, so that a timer they set is withdrawn too.
  CancelTimer();
  return ok;
}

bool ZnWidgetBase::BroadcastPreOrder(ZnNameRef name, ZnValueRef* arguments, uint32_t count) {
  bool ok = CallInContext(name, arguments, count, nullptr);
  // Copied after the widget's own handler has run, so children it added are included.
  const std::vector<ZnWidgetRef> children = children_;
  for (ZnWidgetRef child : children) {
    if (!ZnWidgetGetBase(child)->BroadcastPreOrder(name, arguments, count)) ok = false;
  }
  return ok;
}

void ZnWidgetBase::ToolChanged(uint32_t tool) {
  // The broadcast already covers the subtree, so only the browse case below recurses by itself.
  if (tool != kToolBrowse) {
    BroadcastPreOrder(ZnNAME("OnStartEditing"), nullptr, 0);
    return;
  }
  // Timers that came due while editing fire now.
  if ((flags_ & kZnWidgetFlagTimerDeferred) != 0) {
    flags_ &= static_cast<uint8_t>(~kZnWidgetFlagTimerDeferred);
    ScheduleTimer(0);
  }
  const std::vector<ZnWidgetRef> children = children_;
  for (ZnWidgetRef child : children) ZnWidgetGetBase(child)->ToolChanged(tool);
}

bool ZnWidgetBase::ParentPropertyChanged() { return BroadcastPreOrder(ZnNAME("OnParentPropertyChanged"), nullptr, 0); }

// Tells the caller whether to pass the message on: yes when there is no handler or it returns
// true, no for any other result. If the handler fails, r_pass is left unset.
bool ZnWidgetBase::Offer(ZnNameRef name, ZnValueRef* arguments, uint32_t count, bool* r_pass) {
  ZnScriptDefinition* handler = nullptr;
  if (instance_ == nullptr || !ZnScriptModuleFindHandler(ZnScriptInstanceGetModule(instance_), name, &handler)) {
    *r_pass = true;
    return true;
  }
  ZnValueRef result = nullptr;
  if (!CallInContext(name, arguments, count, &result)) return false;
  *r_pass = result == kZnTrue;
  ZnValueRelease(result);
  return true;
}

// ---- Timers ------------------------------------------------------------------------------

void ZnWidgetBase::ScheduleTimer(double seconds) {
  ZnWidget* host = GetHost();
  if (host == nullptr || !host->IsOpen() || Znscreen == nullptr) return;
  // Whole milliseconds, rounded down: 1.2345 seconds gives 1234. Negative and NaN delays become 0,
  // and long ones stop at the largest uint32_t, since converting beyond it is undefined.
  const double whole = seconds > 0 ? std::floor(seconds * 1000.0) : 0.0;
  const uint32_t milliseconds = whole >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(whole);
  // The widget travels as the parameter, which tells its timer from those of other widgets on the
  // same host.
  if (!Znscreen->PendingMessages().DelayMessageWithParameter(host, self_, InternalName(), milliseconds)) return;
  flags_ = static_cast<uint8_t>((flags_ | kZnWidgetFlagTimerScheduled) & ~kZnWidgetFlagTimerDeferred);
}

void ZnWidgetBase::CancelTimer() {
  ZnWidget* host = GetHost();
  if (host != nullptr && host->IsOpen() && (flags_ & kZnWidgetFlagTimerScheduled) != 0 && Znscreen != nullptr)
    Znscreen->PendingMessages().CancelMessagesForObject(host, InternalName(), self_);
  flags_ &= static_cast<uint8_t>(~(kZnWidgetFlagTimerScheduled | kZnWidgetFlagTimerDeferred));
}

// The scheduled flag is cleared first, so that a timer set by "OnTimer" keeps its own.
bool ZnWidgetBase::Timer() {
  flags_ &= static_cast<uint8_t>(~kZnWidgetFlagTimerScheduled);
  ZnWidget* host = GetHost();
  if (host != nullptr && host->GetEffectiveTool() == kToolBrowse)
    return CallInContext(ZnNAME("OnTimer"), nullptr, 0, nullptr);
  // A single flag, so several timers due while editing lead to one "OnTimer" when ToolChanged sees
  // browse again.
  flags_ |= kZnWidgetFlagTimerDeferred;
  return true;
}
