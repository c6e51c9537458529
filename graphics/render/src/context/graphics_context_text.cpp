// Text through the graphics context: the font library's drawing at the
// baseline, on the background colour first for image text.
#include <cmath>

#include "foundation/foundation.h"
#include "render/drawing_context.h"

namespace {

// Stays null until ZnDrawingContextSetText is called, and text drawing does nothing while it is
// null. Just the pointer is kept, so the table must stay alive as long as text is drawn.
const ZnDrawingContextText* g_text = nullptr;

}  // namespace

void ZnDrawingContextSetText(const ZnDrawingContextText* text) { g_text = text; }

void ZnGraphicsContext::DrawText(float x, int16_t y, ZnStringRef text, ZnFont* font, bool image, uint32_t breaking,
                                 uint32_t direction) {
  // A null text gets length 0 without being measured; DrawTextSubstring then returns on it.
  DrawTextSubstring(x, y, text, 0, text == nullptr ? 0 : ZnStringGetLength(text), font, image, breaking, direction);
}

void ZnGraphicsContext::DrawTextSubstring(float x, int16_t y, ZnStringRef text, uint32_t start, uint32_t length,
                                          ZnFont* font, bool image, uint32_t breaking, uint32_t direction) {
  if (context_ == nullptr || text == nullptr || font == nullptr || g_text == nullptr) return;
  if (image) {
    const float ascent = g_text->ascent(font);
    const int32_t width = g_text->measure(font, text, start, length, GetDeviceTransform());
    const int32_t height = static_cast<int32_t>(ascent + g_text->descent(font));
    // The save and restore bracket the fill, so graphics state set for it does not carry over to
    // the glyphs drawn below.
    ZnGContextSave(context_);
    SetForeground(background_);
    // y is the baseline, so the box starts an ascent above it: y 100 with ascent 12.5 gives 87.5,
    // truncated to 87.
    FillRect(ZnRectangle{static_cast<int16_t>(std::trunc(x)), static_cast<int16_t>(std::trunc(y - ascent)),
                         static_cast<uint16_t>(width), static_cast<uint16_t>(height)},
             false);
    ZnGContextRestore(context_);
  }
  g_text->draw(context_, x, y, text, start, length, font, direction == 1, breaking == 1);
}
