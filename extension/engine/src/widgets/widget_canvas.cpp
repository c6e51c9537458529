// Widgets paint through the canvas module: each paint makes a canvas over
// the graphics context the current one and puts the one before it back
// when the paint ends, so nested paints (children, handlers that redraw)
// find their own canvas and leave the outer one as it was.
#include <vector>

#include "extension/canvas_drawing.h"
#include "extension/widget.h"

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

const ZnWidgetCanvasHooks kCanvasHooks = {PushCanvas, PopCanvas};

}  // namespace

void ZnWidgetUseCanvasForPainting(bool use) { ZnWidgetSetCanvasHooks(use ? &kCanvasHooks : nullptr); }
