// Widgets paint through the canvas module: each paint makes a canvas over
// the graphics context the current one and puts the one before it back
// when the paint ends, so nested paints (children, handlers that redraw)
// find their own canvas and leave the outer one as it was. Images made
// from a path are looked for where the current widget's stack is.
#include <vector>

#include "extension/canvas_drawing.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "objects/image.h"

namespace {

// The canvases that were current before each paint in progress.
std::vector<ZnCanvasRef> s_previous;

bool PushCanvas(ZnGContextRef context) {
  if (context == nullptr) return false;
  ZnCanvasRef previous = nullptr;
  ZnCanvasPushCurrent(context, &previous);
  s_previous.push_back(previous);
  return true;
}

void PopCanvas() {
  if (s_previous.empty()) return;
  ZnCanvasRef previous = s_previous.back();
  s_previous.pop_back();
  ZnCanvasPopCurrent(previous);
}

const ZnWidgetCanvasHooks kCanvasHooks = {PushCanvas, PopCanvas, ZnCanvasUnwindCurrent};

// Without a current widget, or one without a host, there is no stack to
// look beside.
bool ResolveForCurrentWidget(ZnStringRef path, ZnImageRep** r_rep) {
  ZnWidgetBase* widget = ZnWidgetGetBase(ZnWidgetGetCurrent());
  ZnWidget* host = widget != nullptr ? widget->GetHost() : nullptr;
  if (host == nullptr) return false;
  return ZnImageRepCreateForObject(path, host->GetStackObject(), r_rep) && *r_rep != nullptr;
}

}  // namespace

void ZnWidgetUseCanvasForPainting(bool use) {
  ZnWidgetSetCanvasHooks(use ? &kCanvasHooks : nullptr);
  ZnCanvasSetImagePathResolver(use ? ResolveForCurrentWidget : nullptr);
}
