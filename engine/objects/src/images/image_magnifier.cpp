// The magnifier: the stack named "Magnify" shows part of one image
// enlarged, eight times at start-up. Opening it sizes that stack from the
// image, centres the magnified area on a point inside the image and starts
// the tick ("internal2", every "movespeed" milliseconds) that keeps the
// view fresh until a tool without a magnifier is chosen.
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "objects/card.h"
#include "objects/editable_image_rep.h"
#include "objects/image.h"
#include "objects/stack.h"
#include "render/drawing_context.h"
#include "script/exec_context_ops.h"

namespace {

// Keeps the magnifier's state in file variables, so one image at a time is magnified.
// OpenMagnifier sets the image and the area, the tick and the drag functions work on them, and
// ZnImageRenderMagnified turns them into an enlarged bitmap for ZnImageDrawMagnified. The mouse
// functions run the other way, turning window points back into card points for the editable rep.
// CloseMagnifier gives up the image and cancels the tick.
ZnObjectRef g_magnified;
// The magnified area in image pixels, measured from the image's top left corner. Adding the
// image's rect origin gives card coordinates.
ZnRectangle g_area = {0, 0, 0, 0};
uint16_t g_factor = 8;

// The largest area at opening, in image pixels each way. With a factor of 8 the window is at most
// 256 by 256.
constexpr uint32_t kAreaLimit = 32;

// Looks the window up by name from the image's own stack at each use, so no pointer to it is kept.
// Callers must expect null.
ZnStack* MagnifyStackOf(ZnImage* image) {
  ZnStack* stack = ZnStack::From(image->GetStackObject());
  if (stack == nullptr) return nullptr;
  ZnStringRef name = nullptr;
  if (!ZnStringCreateWithCString("Magnify", &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnStack* magnify = stack->FindStackByString(name);
  ZnValueRelease(name);
  return magnify;
}

// Tools without a magnifier: it closes at their tick.
bool ClosesMagnifier(uint32_t tool) {
  switch (tool) {
    case 0:   // none
    case 4:   // button
    case 8:   // field
    case 9:   // graphic
    case 10:  // help
    case 21:  // scrollbar
    case 22:  // player
    case 23:  // browser
      return true;
    default:
      return false;
  }
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

}  // namespace

ZnImage* ZnImageGetMagnified() { return ZnImage::From(g_magnified.Get()); }
ZnRectangle ZnImageGetMagnifiedArea() { return g_area; }

// The point is in image pixels. Without a "Magnify" stack nothing changes, because the lookup
// comes before any state is touched.
void ZnImage::OpenMagnifier(int32_t x, int32_t y) {
  ZnStack* magnify = MagnifyStackOf(this);
  if (magnify == nullptr) return;
  ZnImage* other = ZnImageGetMagnified();
  // The former image loses its state bit and its tick, but the window is left as it is.
  if (other != nullptr && other != this) other->CloseMagnifier(false);
  g_magnified.Set(this);
  SetStateBits(true, kZnImageStateMagnified);
  const uint32_t width = GetRect().width, height = GetRect().height;
  uint16_t min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  magnify->GetSizeLimits(&min_width, &min_height, &max_width, &max_height);
  // The maximum becomes the whole image enlarged, so the size set just below cannot exceed it. The
  // minimum is passed back unchanged.
  magnify->SetSizeLimits(min_width, min_height, static_cast<uint16_t>(g_factor * width),
                         static_cast<uint16_t>(g_factor * height));
  ZnRectangle window = magnify->GetRect();
  window.width = static_cast<uint16_t>(g_factor * (width < kAreaLimit ? width : kAreaLimit));
  window.height = static_cast<uint16_t>(g_factor * (height < kAreaLimit ? height : kAreaLimit));
  magnify->SetRect(window);
  // The area the window shows, centred on the point and kept inside.
  const int32_t area_width = window.width / g_factor, area_height = window.height / g_factor;
  g_area.width = static_cast<uint16_t>(area_width);
  g_area.height = static_cast<uint16_t>(area_height);
  // For an image 200 wide and an area 32 wide, x = 190 gives 190 - 16 = 174, which is held to 200
  // - 32 = 168. An image narrower than 32 has an area of its own width, so the position is 0.
  g_area.x = static_cast<int16_t>(Clamp(x - area_width / 2, 0, static_cast<int32_t>(width) - area_width));
  g_area.y = static_cast<int16_t>(Clamp(y - area_height / 2, 0, static_cast<int32_t>(height) - area_height));
  magnify->Open();
  if (Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal2"), Znmovespeed))
    ZnExecDropPendingError();
}

// Ends the magnified state and the tick. The window closes only on request, so that another image
// can take over the magnifier.
void ZnImage::CloseMagnifier(bool close_window) {
  SetStateBits(false, kZnImageStateMagnified);
  RedrawAll();
  // The reference is cleared only if it still names this image, so that closing one image cannot
  // drop another.
  if (g_magnified.Get() == this) g_magnified.Set(nullptr);
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, ZnNAME("internal2"), nullptr);
  if (!close_window) return;
  ZnStack* magnify = MagnifyStackOf(this);
  if (magnify != nullptr && magnify->IsOpen()) magnify->Close();
}

// Each tick asks for the next one at its end. Both early returns skip that request, which ends the
// chain.
void ZnImage::MagnifierTick() {
  if ((GetState() & kZnImageStateMagnified) == 0) return;
  if (ClosesMagnifier(GetEffectiveTool())) {
    CloseMagnifier(true);
    return;
  }
  // The marquee's dashes move on; the area and the window showing it are
  // drawn afresh.
  Znpaintdashphase = static_cast<uint8_t>((Znpaintdashphase + 1) & 7);
  // The redrawn part reaches 8 pixels past the area on each side. With the image at x 100 and an
  // area at 10, 32 wide, it starts at 102 and is 48 wide.
  RedrawIfVisible({static_cast<int16_t>(GetRect().x + g_area.x - 8), static_cast<int16_t>(GetRect().y + g_area.y - 8),
                   static_cast<uint16_t>(g_area.width + 16), static_cast<uint16_t>(g_area.height + 16)});
  if (ZnStack* magnify = MagnifyStackOf(this); magnify != nullptr && magnify->IsOpen()) magnify->DirtyAll();
  if (Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal2"), Znmovespeed))
    ZnExecDropPendingError();
}

// ---- Dragging the magnified area ------------------------------------------------------------

namespace {
// The last drag point in card coordinates, from which the next move is measured.
int32_t g_drag_x = 0, g_drag_y = 0;
}  // namespace

// Starts a drag only from the band 8 pixels wide around the area. A point inside the area is
// refused, which leaves it to the paint tools.
bool ZnImage::StartMagnifierDrag(int32_t x, int32_t y) {
  if ((GetState() & kZnImageStateMagnified) == 0 || ZnImageGetMagnified() != this) return false;
  const ZnRectangle area = {static_cast<int16_t>(GetRect().x + g_area.x), static_cast<int16_t>(GetRect().y + g_area.y),
                            g_area.width, g_area.height};
  const auto px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
  if (!ZnRectangleContainsPoint(ZnRectangleInset(area, -8), px, py) || ZnRectangleContainsPoint(area, px, py))
    return false;
  SetStateBits(true, kZnImageStateMagnifierDrag);
  g_drag_x = x;
  g_drag_y = y;
  return true;
}

bool ZnImage::ContinueMagnifierDrag(int32_t x, int32_t y) {
  if ((GetState() & kZnImageStateMagnifierDrag) == 0) return false;
  // Taken before g_area changes, so that the place the area leaves is redrawn along with the one
  // it enters.
  const ZnRectangle old = {static_cast<int16_t>(GetRect().x + g_area.x - 8),
                           static_cast<int16_t>(GetRect().y + g_area.y - 8), static_cast<uint16_t>(g_area.width + 16),
                           static_cast<uint16_t>(g_area.height + 16)};
  // Moves by the distance since the last point and stops at the image's edges. With an image 200
  // wide and an area 32 wide at 160, a move of 20 stops at 168.
  g_area.x = static_cast<int16_t>(Clamp(g_area.x + x - g_drag_x, 0, int32_t(GetRect().width) - g_area.width));
  g_area.y = static_cast<int16_t>(Clamp(g_area.y + y - g_drag_y, 0, int32_t(GetRect().height) - g_area.height));
  // The reference point follows the mouse even when the area is held at an edge, so a move back
  // shifts the area at once.
  g_drag_x = x;
  g_drag_y = y;
  RedrawIfVisible(old);
  RedrawIfVisible({static_cast<int16_t>(GetRect().x + g_area.x - 8), static_cast<int16_t>(GetRect().y + g_area.y - 8),
                   static_cast<uint16_t>(g_area.width + 16), static_cast<uint16_t>(g_area.height + 16)});
  if (ZnStack* magnify = MagnifyStackOf(this); magnify != nullptr && magnify->IsOpen()) magnify->DirtyAll();
  return true;
}

// Only the state bit ends the drag; the area stays where the last move left it.
bool ZnImage::EndMagnifierDrag() {
  if ((GetState() & kZnImageStateMagnifierDrag) == 0) return false;
  SetStateBits(false, kZnImageStateMagnifierDrag);
  return true;
}

// ---- What the magnifier shows ---------------------------------------------------------------

bool ZnImageRenderMagnified(ZnImageBitmap** r_bitmap) {
  *r_bitmap = nullptr;
  // Without an image, a current card or an area there is nothing to show, and the result stays
  // null. On success the caller owns the bitmap and must destroy it.
  ZnImage* image = ZnImageGetMagnified();
  ZnStack* stack = image == nullptr ? nullptr : ZnStack::From(image->GetStackObject());
  ZnCard* card = stack == nullptr ? nullptr : ZnCard::From(stack->GetCurrentCard());
  if (card == nullptr || g_area.width == 0 || g_area.height == 0) return false;
  // The card's own drawing of the area, so that whatever lies over the
  // image shows too.
  const ZnRectangle area = {static_cast<int16_t>(image->GetRect().x + g_area.x),
                            static_cast<int16_t>(image->GetRect().y + g_area.y), g_area.width, g_area.height};
  ZnImageBitmap* rendered = nullptr;
  if (!ZnImageBitmapCreate(area.width, area.height, &rendered)) {
    ZnExecDropPendingError();
    return false;
  }
  ZnImageBitmapClear(rendered);
  ZnGContextRef context = nullptr;
  if (!ZnGContextCreateWithPixels(area.width, area.height, rendered->stride, rendered->pixels, true, &context)) {
    ZnExecDropPendingError();
    ZnImageBitmapDestroy(rendered);
    return false;
  }
  // Moves the area's corner to the bitmap's origin, so the card can draw in its own coordinates.
  ZnGContextTranslateCTM(context, -float(area.x), -float(area.y));
  card->Render(context, area);
  // The context draws straight into the bitmap's pixels, so it is released before they are read.
  ZnGContextRelease(context);
  // Each pixel repeated factor times along its row, each row factor times.
  ZnImageBitmap* enlarged = nullptr;
  if (!ZnImageBitmapCreate(uint32_t(area.width) * g_factor, uint32_t(area.height) * g_factor, &enlarged)) {
    ZnExecDropPendingError();
    ZnImageBitmapDestroy(rendered);
    return false;
  }
  for (uint32_t y = 0; y < area.height; ++y) {
    const uint32_t* from = ZnImageBitmapRow(rendered, y);
    // With a factor of 8, source row 3 fills row 24 and is then copied to rows 25 to 31. Source
    // pixel 2 fills columns 16 to 23.
    uint32_t* strip = ZnImageBitmapRow(enlarged, y * g_factor);
    for (uint32_t x = 0; x < area.width; ++x)
      for (uint32_t copy = 0; copy < g_factor; ++copy) strip[x * g_factor + copy] = from[x];
    for (uint32_t copy = 1; copy < g_factor; ++copy) {
      uint32_t* row = ZnImageBitmapRow(enlarged, y * g_factor + copy);
      for (uint32_t x = 0; x < enlarged->width; ++x) row[x] = strip[x];
    }
  }
  ZnImageBitmapDestroy(rendered);
  ZnImageBitmapCheckTransparency(enlarged);
  *r_bitmap = enlarged;
  return true;
}

// Draws at the enlarged bitmap's own size; rect gives only the top left corner.
void ZnImageDrawMagnified(ZnDrawingContext& context, const ZnRectangle& rect) {
  ZnImageBitmap* enlarged = nullptr;
  if (!ZnImageRenderMagnified(&enlarged)) return;
  ZnGContextRef gcontext = nullptr;
  ZnGImageRef picture = nullptr;
  ZnGRaster raster = {};
  // The picture made from this raster shares the bitmap's pixels, so the bitmap is destroyed last,
  // after the picture is released.
  ZnImageBitmapGetRaster(enlarged, true, &raster);
  if (context.LockGContext(&gcontext)) {
    if (ZnGImageCreateWithRasterNoCopy(raster, &picture)) {
      ZnGContextDrawImage(gcontext, picture,
                          {float(rect.x), float(rect.y), float(enlarged->width), float(enlarged->height)},
                          static_cast<ZnGImageFilter>(0));
      ZnGImageRelease(picture);
    } else {
      ZnExecDropPendingError();
    }
    context.UnlockGContext(gcontext);
  }
  ZnImageBitmapDestroy(enlarged);
}

// ---- The magnifier's mouse -----------------------------------------------------------------------

namespace {

// The image whose editable rep took the mouse press, or null between presses. It blocks a second
// press until the first is released.
ZnImage* g_pressed = nullptr;
// The last point the mouse was seen at over the magnifier (image's card
// coordinates): the paint tool starts there.
int32_t g_point_x = 0, g_point_y = 0;

bool PaintsThroughMagnifier(uint32_t tool) {
  return tool == kZnPaintToolBrush || tool == kZnPaintToolBucket || tool == kZnPaintToolCurve ||
         tool == kZnPaintToolEraser || tool == kZnPaintToolPencil || tool == kZnPaintToolPolygon ||
         tool == kZnPaintToolSelect || tool == kZnPaintToolSpray;
}

// The dropper: the colour on the screen at the image point under the
// magnifier's mouse becomes the pen colour (the brush colour with control
// held), and the image's card hears of it.
void PickColor(ZnImage* image) {
  ZnStack* stack = ZnStack::From(image->GetStackObject());
  if (stack == nullptr) return;
  if (Znscreen != nullptr)
    Znscreen->QueryPixelColor(stack->GetWindow(), static_cast<int16_t>(g_point_x), static_cast<int16_t>(g_point_y),
                              nullptr);
  if (ZnObject* card = stack->GetCurrentCard()) card->SendMessage(ZnNAME("colorChanged"));
}

}  // namespace

// Turns a window point into a card point. With a factor of 8, the image at 100 and the area at 16,
// x = 20 gives 2 + 100 + 16 = 118. The point is kept even without an editable rep, for a later
// press.
bool ZnImageMagnifierMouseMove(int32_t x, int32_t y) {
  ZnImage* image = ZnImageGetMagnified();
  if (image == nullptr) return false;
  g_point_x = x / g_factor + image->GetRect().x + g_area.x;
  g_point_y = y / g_factor + image->GetRect().y + g_area.y;
  if (ZnEditableImageRep* editable = image->GetEditableRep()) editable->SetPoint(g_point_x, g_point_y);
  return true;
}

bool ZnImageMagnifierMouseDown(uint32_t button) {
  ZnImage* image = ZnImageGetMagnified();
  if (image == nullptr || g_pressed != nullptr) return false;
  const uint32_t tool = image->GetEffectiveTool();
  // The dropper acts at once and leaves g_pressed null, so its mouse up is not handled here.
  if (tool == kZnPaintToolDropper) {
    PickColor(image);
    return true;
  }
  if ((Znmodifiers & 2) != 0) {
    image->CloseMagnifier(true);
    return false;
  }
  // A press with a paint tool starts editing by itself. The new rep has not seen the earlier mouse
  // moves, so it is given the stored point before MouseDown.
  if (PaintsThroughMagnifier(tool) && !image->IsEditing() && image->StartEditing())
    image->GetEditableRep()->SetPoint(g_point_x, g_point_y);
  if (ZnEditableImageRep* editable = image->GetEditableRep()) {
    g_pressed = image;
    return editable->MouseDown(button);
  }
  // Without an editable rep, a press of any button but 2 still counts as handled.
  return button != 2;
}

bool ZnImageMagnifierMouseUp(uint32_t button) {
  ZnImage* image = g_pressed;
  g_pressed = nullptr;
  // The release is dropped if the magnifier has closed or moved to another image since the press.
  // The stored pointer is only compared before this is known.
  if (image == nullptr || image != ZnImageGetMagnified()) return false;
  ZnEditableImageRep* editable = image->GetEditableRep();
  return editable != nullptr && editable->MouseUp(button);
}

// Goes to an editable rep that already exists; unlike a single press it neither starts editing nor
// sets g_pressed.
bool ZnImageMagnifierMouseDoubleDown(uint32_t button) {
  ZnImage* image = ZnImageGetMagnified();
  ZnEditableImageRep* editable = image == nullptr ? nullptr : image->GetEditableRep();
  return editable != nullptr && editable->MouseDoubleDown(button);
}

bool ZnImageMagnifierMouseDoubleUp(uint32_t button) {
  ZnImage* image = ZnImageGetMagnified();
  ZnEditableImageRep* editable = image == nullptr ? nullptr : image->GetEditableRep();
  return editable != nullptr && editable->MouseDoubleUp(button);
}
