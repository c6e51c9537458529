// How an EPS object shows on its card and answers the mouse. There is no
// PostScript interpreter: the object shows its frame, and while it is
// moved or resized a dashed cross marks its extent.
#include "objects/eps.h"

#include "foundation/foundation.h"
#include "render/drawing_context.h"

namespace {

// Button 1 acts by these tool numbers, compared with what GetEffectiveTool returns; any other tool
// makes the mouse methods below return false for that button.
constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
constexpr uint16_t kFillSolid = 0;
constexpr uint16_t kLineSolid = 0;
constexpr uint16_t kLineDoubleDash = 2;
constexpr uint16_t kCapButt = 1;
constexpr uint16_t kJoinBevel = 2;
constexpr uint32_t kBevelRaised = 0;

}  // namespace

// Paints from back to front: fill, drag cross, border, then focus border, so each later part lies
// over the earlier ones.
void ZnEps::Draw(ZnDrawingContext& context, const ZnRectangle&, bool isolated, bool sprite) {
  // Leaving here skips EndDrawFrame; past this line nothing returns early, so a frame that was
  // begun is also ended.
  if (!BeginDrawFrame(context, isolated, sprite)) return;
  const bool border = (GetFlags() & kZnObjectFlagShowBorder) != 0;
  const ZnRectangle r = border ? ZnRectangleInset(GetRect(), GetBorderWidth()) : GetRect();
  if ((GetFlags() & kZnObjectFlagOpaque) != 0) {
    SetDrawingColor(context, kZnColorBackground, false);
    context.FillRect(r, false);
  }
  if ((GetState() & kZnObjectStateEditDrag) != 0) {
    static const uint8_t kDashes[2] = {4, 4};
    // Double dashes paint the gaps in the background colour, so both colours are set and the cross
    // alternates black and white.
    context.SetLineAttributes(0, kLineDoubleDash, kCapButt, kJoinBevel);
    context.SetForeground(context.GetBlack());
    context.SetBackground(context.GetWhite());
    context.SetFillStyle(kFillSolid, nullptr, 0, 0);
    context.SetDashes(0, kDashes, 2);
    const int16_t left = r.x, top = r.y;
    const auto right = static_cast<int16_t>(r.x + r.width), bottom = static_cast<int16_t>(r.y + r.height);
    const int16_t diagonals[2][4] = {{left, top, right, bottom}, {left, bottom, right, top}};
    context.DrawSegments(diagonals, 2);
    // The border is drawn next through the same context and would otherwise inherit the dashes.
    context.SetLineAttributes(0, kLineSolid, kCapButt, kJoinBevel);
    context.SetBackground(context.GetBackgroundColor());
  }
  if (border) {
    // Over the whole rectangle, outside the area inset above.
    const ZnRectangle outer = ZnRectangleInset(r, -GetBorderWidth());
    if ((GetFlags() & kZnObjectFlagThreeD) != 0)
      Draw3DBorder(context, outer, kBevelRaised, GetBorderWidth());
    else
      DrawBorder(context, outer, GetBorderWidth());
  }
  if ((GetState() & kZnObjectStateFocused) != 0) DrawFocusBorder(context, GetRect());
  EndDrawFrame(context, isolated);
}

// The pressed bit admits one button at a time: a second press before the release gets false and
// sends nothing. Buttons 2 and 3 send their message whatever the tool.
bool ZnEps::MouseDown(uint32_t button) {
  if ((GetState() & kZnObjectStateMousePressed) != 0) return false;
  SetStateBits(true, kZnObjectStateMousePressed);
  if (button == 2 || button == 3) {
    SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
    return true;
  }
  if (button != 1) return true;
  switch (GetEffectiveTool()) {
    case kToolBrowse: SendMessageWithNumber(ZnNAME("mouseDown"), 1); return true;
    // Help waits for the release: MouseUp sends its message.
    case kToolHelp: return true;
    case kToolPointer: EditModeMouseDown(true); return true;
    default: return false;
  }
}

// Answers only after a press that MouseDown recorded, and clears the bit before any message is
// sent.
bool ZnEps::MouseUp(uint32_t button, uint32_t release) {
  if ((GetState() & kZnObjectStateMousePressed) == 0) return false;
  SetStateBits(false, kZnObjectStateMousePressed);
  // A nonzero release counts as outside wherever the pointer is, so mouseRelease goes out instead
  // of mouseUp.
  const bool inside =
      release == 0 && ZnRectangleContainsPoint(GetRect(), GetMouseX(), GetMouseY());
  if (button == 2 || button == 3) {
    SendMessageWithNumber(ZnNAME(inside ? "mouseUp" : "mouseRelease"), static_cast<int32_t>(button));
    return true;
  }
  if (button != 1) return true;
  switch (GetEffectiveTool()) {
    case kToolBrowse: SendMessageWithNumber(ZnNAME(inside ? "mouseUp" : "mouseRelease"), 1); return true;
    case kToolHelp: SendHelpMessage(); return true;
    case kToolPointer: EndEditDrag(true, release != 0); return true;
    default: return false;
  }
}
