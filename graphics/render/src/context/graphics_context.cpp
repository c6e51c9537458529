// The graphics context's construction and its state operations: layers,
// clip, transform, inks as blend modes, opacity, colours, fill styles, line
// attributes, dashes and gradients.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/screen.h"
#include "render/bitmap_effects.h"
#include "render/drawing_context.h"
#include "render/engine_regions.h"
#include "render/fill_pattern.h"

namespace {

// The blend mode of each of the 50 inks.
constexpr int32_t kInkBlendModes[50] = {
    28, 29, 30, 2,  32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 2,  2,  44, 45, 46, 47, 48, 49, 50,
    51, 0,  52, 53, 2,  6,  3,  7,  4,  8,  5,  9,  10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22, 23,
};

// The screen's colours, or fixed ones when there is no screen.
const ZnColor kBlack = {0, 0, 0, 0};
// Channels are 16 bits wide and the white, gray and light gray here hold the same byte in both
// halves, so SetForeground, which keeps the upper byte, turns 0x8080 into 0x80.
const ZnColor kWhite = {65535, 65535, 65535, 0};
const ZnColor kGray = {0x8080, 0x8080, 0x8080, 0};
const ZnColor kLightGray = {0xC0C0, 0xC0C0, 0xC0C0, 0};

// Exact, with no tolerance: 2.0 passes, 1.25 and -0.5 do not. Initialize uses it to choose
// antialiasing.
bool IsWhole(float value) { return std::floor(value) == value; }

}  // namespace

// The table covers inks 0 to 49; a higher ink falls back to source over instead of reading past
// its end. Several inks (3, 16, 17 and 29) share mode 2, so an ink can't be recovered from its
// blend mode, and SetInk records the ink itself.
int32_t ZnGraphicsContext::BlendModeForInk(uint8_t ink) {
  return ink < 50 ? kInkBlendModes[ink] : kZnGBlendModeSourceOver;
}

// Takes its own reference, which the destructor gives back; the caller keeps the one it came with.
ZnGraphicsContext::ZnGraphicsContext(ZnGContextRef context) : context_(ZnGContextRetain(context)) { Initialize(); }

// A failed creation still gives a usable object: context_ is null, drawing calls do nothing, and
// most setters go on recording their values.
ZnGraphicsContext::ZnGraphicsContext(uint32_t width, uint32_t height, bool has_alpha) {
  if (!ZnGContextCreate(width, height, has_alpha, &context_)) context_ = nullptr;
  Initialize();
}

// Draws into pixels that the caller supplies. The object keeps no pointer or size of its own for
// them, only the context made over them.
ZnGraphicsContext::ZnGraphicsContext(uint32_t width, uint32_t height, uint32_t stride, void* pixels, bool has_alpha) {
  if (!ZnGContextCreateWithPixels(width, height, stride, pixels, has_alpha, &context_)) context_ = nullptr;
  Initialize();
}

// Saves that were never matched by a Restore are unwound here. Each record owns a pattern
// reference and a dash array of its own, so both go before the record does.
ZnGraphicsContext::~ZnGraphicsContext() {
  while (saved_ != nullptr) {
    SavedState* state = saved_;
    saved_ = state->previous;
    ZnPatternRelease(state->pattern);
    std::free(state->dash_lengths);
    delete state;
  }
  ZnPatternRelease(pattern_);
  ZnGContextRelease(context_);
  std::free(dash_lengths_);
}

void ZnGraphicsContext::Initialize() {
  // Set ahead of the null check so that an object without a context still has a background colour
  // to record and save.
  background_ = GetBlack();
  if (context_ == nullptr) return;
  ZnGAffineTransform transform = ZnGContextGetDeviceTransform(context_);
  // With a whole-number transform, such as a scale of 2, integer coordinates land on device pixel
  // edges and antialiasing can be left to the caller. A scale of 1.25 puts x = 1 at 1.25, so
  // smoothing is switched on for good. The choice is made once: Translate and ResetTransform don't
  // revisit it.
  if (!IsWhole(transform.a) || !IsWhole(transform.b) || !IsWhole(transform.c) || !IsWhole(transform.d) ||
      !IsWhole(transform.tx) || !IsWhole(transform.ty)) {
    // From here on SetAntialias has no effect on this object.
    force_antialias_ = true;
    ZnGContextSetShouldAntialias(context_, true);
  }
  ZnGContextSetFlatness(context_, 0.0625f);
}

void ZnGraphicsContext::BeginLayer(bool force) {
  if (context_ != nullptr) ZnGContextBeginLayer(context_, force);
}

// Answers true on each path, with or without a context, so a caller can pair it with EndLayer
// unconditionally; EndLayer does nothing when there is no context.
bool ZnGraphicsContext::BeginLayerWithEffects(const ZnBitmapEffects* effects, const ZnRectangle& shape) {
  if (context_ == nullptr) return true;
  // Zeroed first, so null effects open a layer over the shape with no effect set.
  ZnGBitmapEffects converted = {};
  if (effects != nullptr) converted = ZnBitmapEffectsToGraphics(*effects);
  ZnGContextBeginLayerWithEffects(context_, {float(shape.x), float(shape.y), float(shape.width), float(shape.height)},
                                  converted);
  return true;
}

void ZnGraphicsContext::EndLayer() {
  if (context_ != nullptr) ZnGContextEndLayer(context_);
}

// Pushes two stacks at once: the graphics context's own state and a record of the fields this
// class keeps beside it. Restore pops both, so calls to the two must be balanced.
void ZnGraphicsContext::Save() {
  if (context_ == nullptr) return;
  ZnGContextSave(context_);
  // The values are matched to SavedState's members by position, so a member added or moved there
  // needs the same change here. The last two, the dash array and its count, start empty and are
  // filled below.
  auto* state = new (std::nothrow) SavedState{saved_,     background_, ink_,        opacity_,    pattern_x_,
                                              pattern_y_, pattern_,    fill_style_, line_width_, line_style_,
                                              cap_,       join_,       miter_limit_, dash_phase_, nullptr,
                                              0};
  // Without memory the graphics context's own state is still kept.
  if (state == nullptr) return;
  // The dashes are copied, not shared, because SetDashes frees dash_lengths_ and would leave the
  // record pointing at freed memory. If the copy can't be made, the record holds no dashes and a
  // count of 0, which still agree.
  if (dash_count_ > 0) {
    state->dash_lengths = static_cast<float*>(std::malloc(sizeof(float) * dash_count_));
    if (state->dash_lengths != nullptr) {
      std::memcpy(state->dash_lengths, dash_lengths_, sizeof(float) * dash_count_);
      state->dash_count = dash_count_;
    }
  }
  // The record needs a reference of its own: SetFillStyle releases the current pattern when the
  // style changes, while this one must last until Restore.
  ZnPatternRetain(pattern_);
  saved_ = state;
}

void ZnGraphicsContext::Restore() {
  if (context_ == nullptr) return;
  ZnGContextRestore(context_);
  SavedState* state = saved_;
  // With no record to pop, the fields keep their present values.
  if (state == nullptr) return;
  saved_ = state->previous;
  // The graphics context has its paints back; only the record of them is
  // put back here.
  background_ = state->background;
  ink_ = state->ink;
  opacity_ = state->opacity;
  pattern_x_ = state->pattern_x;
  pattern_y_ = state->pattern_y;
  // The current pattern's reference is dropped, then the record's is taken over without another
  // retain. This also holds when both are the same pattern, as each side had its own reference.
  ZnPatternRelease(pattern_);
  pattern_ = state->pattern;
  fill_style_ = state->fill_style;
  line_width_ = state->line_width;
  line_style_ = state->line_style;
  cap_ = state->cap;
  join_ = state->join;
  miter_limit_ = state->miter_limit;
  dash_phase_ = state->dash_phase;
  // The dash array moves over in the same way: the present one is freed and the saved one becomes
  // the current one.
  std::free(dash_lengths_);
  dash_lengths_ = state->dash_lengths;
  dash_count_ = state->dash_count;
  // Only the record itself is deleted; its pattern and dashes now belong to this object.
  delete state;
}

// Passes the rectangle on in user space as it is, without the rounding to device pixels that
// SetClip does.
void ZnGraphicsContext::ClipToRect(const ZnRectangle& rect) {
  if (context_ == nullptr) return;
  ZnGContextClipToRect(context_, ZnGRectangle{static_cast<float>(rect.x), static_cast<float>(rect.y),
                                              static_cast<float>(rect.width), static_cast<float>(rect.height)});
}

// Clips to whole device pixels under any scale. At a scale of 1.5, x 1 and width 3 cover device
// 1.5 to 6; rounded out that is 1 to 6, and back in user space about 0.67 to 4, so the partly
// covered pixel at the left stays inside.
void ZnGraphicsContext::SetClip(const ZnRectangle& rect) {
  if (context_ == nullptr) return;
  ZnGAffineTransform transform = ZnGContextGetDeviceTransform(context_);
  ZnGRectangle device = ZnGRectangleApplyAffineTransform(
      ZnGRectangle{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                   static_cast<float>(rect.height)},
      transform);
  // Rounded out to whole device pixels, then back to user space.
  float left = std::floor(device.x);
  float top = std::floor(device.y);
  float right = std::ceil(device.x + device.width);
  float bottom = std::ceil(device.y + device.height);
  ZnGAffineTransform inverse;
  // A transform with no inverse, such as a scale of zero, leaves the clip as it was.
  if (!ZnGAffineTransformInvert(transform, &inverse)) return;
  ZnGRectangle user = ZnGRectangleApplyAffineTransform(ZnGRectangle{left, top, right - left, bottom - top}, inverse);
  ZnGContextSetClipToRect(context_, user);
}

// The clip comes back in integer bounds, so a fractional one is not reported exactly. Without a
// context the answer is an empty rectangle at the origin.
ZnRectangle ZnGraphicsContext::GetClip() const {
  if (context_ == nullptr) return ZnRectangle{0, 0, 0, 0};
  ZnGIntegerRectangle bounds = ZnGRectangleGetIntegerBounds(ZnGContextGetClipBounds(context_));
  return ZnRectToShortRect(ZnRectangle32{bounds.x, bounds.y, bounds.width, bounds.height});
}

void ZnGraphicsContext::Translate(int16_t x, int16_t y) {
  if (context_ != nullptr) ZnGContextTranslateCTM(context_, static_cast<float>(x), static_cast<float>(y));
}

void ZnGraphicsContext::ResetTransform() {
  if (context_ != nullptr) ZnGContextResetCTM(context_);
}

// Only quality 1 turns smoothing on; any other value turns it off. The request is ignored when
// Initialize has forced antialiasing.
void ZnGraphicsContext::SetAntialias(uint8_t quality) {
  if (context_ != nullptr && !force_antialias_) ZnGContextSetShouldAntialias(context_, quality == 1);
}

// The ink is recorded as given, even one above 49 that draws as source over.
void ZnGraphicsContext::SetInk(uint8_t ink) {
  ink_ = ink;
  if (context_ != nullptr) ZnGContextSetBlendMode(context_, BlendModeForInk(ink));
}

// Maps 0..255 to 0..1: 255 is fully opaque and 128 gives about 0.502.
void ZnGraphicsContext::SetOpacity(uint8_t opacity) {
  opacity_ = opacity;
  if (context_ != nullptr) ZnGContextSetOpacity(context_, static_cast<float>(opacity) / 255.0f);
}

// Sets fill and stroke alike. The upper byte of each channel is used, so 0x8080 becomes 128 / 255,
// about 0.502, and 65535 becomes exactly 1. Alpha is fixed at 1; transparency comes from
// SetOpacity. No field records the colour: Restore gets it back through the graphics context.
void ZnGraphicsContext::SetForeground(const ZnColor& color) {
  if (context_ == nullptr) return;
  float red = static_cast<float>(color.red >> 8) / 255.0f;
  float green = static_cast<float>(color.green >> 8) / 255.0f;
  float blue = static_cast<float>(color.blue >> 8) / 255.0f;
  ZnGContextSetFillRGBAColor(context_, red, green, blue, 1.0f);
  ZnGContextSetStrokeRGBAColor(context_, red, green, blue, 1.0f);
}

// Only recorded, for Save and Restore to carry; nothing is sent to the graphics context. The
// colour's remaining member keeps its old value.
void ZnGraphicsContext::SetBackground(const ZnColor& color) {
  background_.red = color.red;
  background_.green = color.green;
  background_.blue = color.blue;
}

void ZnGraphicsContext::InstallDashes() {
  if (context_ == nullptr) return;
  ZnGContextSetStrokeDashes(context_, dash_phase_, dash_lengths_, dash_count_);
}

// Replaces the stored dashes. The old array is freed and the count zeroed before the new one is
// allocated, and the count is set only once the array is filled, so a count above 0 means a valid
// array; Save relies on that when it copies.
void ZnGraphicsContext::SetDashes(uint16_t offset, const uint8_t* lengths, uint16_t count) {
  std::free(dash_lengths_);
  dash_lengths_ = nullptr;
  dash_count_ = 0;
  dash_phase_ = offset;
  if (count > 0 && lengths != nullptr) {
    dash_lengths_ = static_cast<float*>(std::malloc(sizeof(float) * count));
    if (dash_lengths_ == nullptr) return;
    // A zero length would be no dash at all: it becomes a hair.
    for (uint16_t i = 0; i < count; ++i) dash_lengths_[i] = lengths[i] == 0 ? 0.01f : lengths[i];
    dash_count_ = count;
  }
  // Style 0 is a solid line, so the dashes are only stored; SetLineAttributes installs them when
  // style 1 is chosen later.
  if (line_style_ != 0) InstallDashes();
}

// Makes a pattern, a stipple or plain paint current for fill and stroke together. The old pattern
// is released before the new one is retained, so the caller must hold its own reference to the
// pattern it passes, even when it is the current one.
void ZnGraphicsContext::SetFillStyle(uint16_t style, ZnPattern* pattern, int16_t x, int16_t y) {
  ZnPatternRelease(pattern_);
  pattern_ = nullptr;
  fill_style_ = style;
  if (style == 1 && pattern != nullptr) {
    ZnGImageRef image = nullptr;
    ZnGAffineTransform transform;
    // A pattern that cannot be locked leaves the paints as they were but
    // is still the current one.
    if (context_ != nullptr &&
        ZnPatternLockImage(pattern, ZnGContextGetDeviceTransform(context_), &image, &transform)) {
      transform = ZnGAffineTransformPreTranslate(transform, x, y);
      auto filter = static_cast<ZnGImageFilter>(ZnPatternGetFilter(pattern));
      ZnGContextSetFillPattern(context_, image, transform, filter);
      ZnGContextSetStrokePattern(context_, image, transform, filter);
      // Unlocked inside the branch that locked it, after both paints have been set from the image.
      ZnPatternUnlockImage(pattern, image);
    }
    // This reference is given back by the next SetFillStyle, by Restore or by the destructor.
    pattern_ = ZnPatternRetain(pattern);
  }
  pattern_x_ = x;
  pattern_y_ = y;
  if (context_ == nullptr) return;
  // Styles 2 and 3 both paint stippled. Style 1 with a pattern keeps the paint set above, and
  // everything else, including style 1 with a null pattern, goes back to plain.
  if (style == 2 || style == 3) {
    ZnGContextSetFillPaintStyle(context_, kZnGPaintStyleStippled);
    ZnGContextSetStrokePaintStyle(context_, kZnGPaintStyleStippled);
  } else if (style != 1 || pattern == nullptr) {
    ZnGContextSetFillPaintStyle(context_, kZnGPaintStylePlain);
    ZnGContextSetStrokePaintStyle(context_, kZnGPaintStylePlain);
  }
}

// The pattern is lent without a new reference; a caller that keeps it past the next style change
// must retain it.
void ZnGraphicsContext::GetFillStyle(uint16_t* r_style, ZnPattern** r_pattern, int16_t* r_x, int16_t* r_y) const {
  *r_style = fill_style_;
  *r_pattern = pattern_;
  *r_x = static_cast<int16_t>(pattern_x_);
  *r_y = static_cast<int16_t>(pattern_y_);
}

// Records the attributes even without a context, then applies those it knows: a cap outside 1 to 3
// or a join above 2 leaves the context's setting alone.
void ZnGraphicsContext::SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) {
  // Bits 4 and 8 are dropped before the cap is compared or stored: 6 becomes 2, a round cap, and
  // GetLineAttributes then answers 2.
  cap = static_cast<uint16_t>(cap & ~(4 | 8));
  line_width_ = width;
  line_style_ = style;
  cap_ = cap;
  join_ = join;
  if (context_ == nullptr) return;
  ZnGContextSetStrokeWidth(context_, static_cast<float>(width));
  if (cap == 1) ZnGContextSetStrokeCapStyle(context_, kZnGCapStyleButt);
  if (cap == 2) ZnGContextSetStrokeCapStyle(context_, kZnGCapStyleRound);
  if (cap == 3) ZnGContextSetStrokeCapStyle(context_, kZnGCapStyleSquare);
  // Clears the dashes on the context only; dash_lengths_ stays, so a later style 1 brings the same
  // dashes back.
  if (style == 0) ZnGContextSetStrokeDashes(context_, 0.0f, nullptr, 0);
  if (style == 1) InstallDashes();
  if (join == 0) ZnGContextSetStrokeJoinStyle(context_, kZnGJoinStyleRound);
  if (join == 1) ZnGContextSetStrokeJoinStyle(context_, kZnGJoinStyleMiter);
  if (join == 2) ZnGContextSetStrokeJoinStyle(context_, kZnGJoinStyleBevel);
}

void ZnGraphicsContext::GetLineAttributes(uint16_t* r_width, uint16_t* r_style, uint16_t* r_cap,
                                          uint16_t* r_join) const {
  *r_width = line_width_;
  *r_style = line_style_;
  *r_cap = cap_;
  *r_join = join_;
}

void ZnGraphicsContext::SetMiterLimit(double limit) {
  miter_limit_ = limit;
  if (context_ != nullptr) ZnGContextSetStrokeMiterLimit(context_, static_cast<float>(limit));
}

// Builds a fill and a stroke gradient from an engine record. In bits, the low four give the kind,
// the next two the filter, 0x40 mirror and 0x80 wrap. For 0x55 the kind is 5, the filter field 1,
// mirror is on and wrap off. A kind of 0 or an empty ramp leaves the paints alone.
void ZnGraphicsContext::SetGradient(const ZnGradientRecord* gradient) {
  if (gradient == nullptr || context_ == nullptr) return;
  uint32_t engine_kind = gradient->bits & 0xF;
  if (engine_kind == 0 || gradient->ramp_length == 0 || gradient->ramp == nullptr) return;
  // Kinds 3 to 9 become 0 to 6, so 5 gives 2; the others fall back to 0.
  uint32_t kind = engine_kind >= 3 && engine_kind <= 9 ? engine_kind - 3 : 0;
  uint32_t count = gradient->ramp_length;
  auto* stops = static_cast<float*>(std::malloc(sizeof(float) * count));
  auto* colours = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * count));
  if (stops != nullptr && colours != nullptr) {
    for (uint32_t i = 0; i < count; ++i) {
      // Offsets run from 0 to 65535 and become stops from 0 to 1.
      stops[i] = static_cast<float>(gradient->ramp[i].offset) / 65535.0f;
      colours[i] = gradient->ramp[i].color;
    }
    // Maps the unit square onto the gradient's three points: (0, 0) to the origin, (1, 0) to
    // primary, (0, 1) to secondary. Origin (10, 20), primary (110, 20) and secondary (10, 70) give
    // the matrix 100, 0, 0, 50, 10, 20.
    ZnGAffineTransform transform = ZnGAffineTransformMake(
        static_cast<float>(gradient->primary.x - gradient->origin.x),
        static_cast<float>(gradient->primary.y - gradient->origin.y),
        static_cast<float>(gradient->secondary.x - gradient->origin.x),
        static_cast<float>(gradient->secondary.y - gradient->origin.y), static_cast<float>(gradient->origin.x),
        static_cast<float>(gradient->origin.y));
    ZnGImageFilter filter = ((gradient->bits >> 4) & 3) == 1 ? 2 : 0;
    bool mirror = (gradient->bits & 0x40) != 0;
    bool wrap = (gradient->bits & 0x80) != 0;
    ZnGContextSetFillGradient(context_, kind, stops, colours, count, mirror, wrap, gradient->repeat, transform, filter);
    ZnGContextSetStrokeGradient(context_, kind, stops, colours, count, mirror, wrap, gradient->repeat, transform,
                                filter);
  }
  // Reached when an allocation failed too; freeing the null one of the pair does nothing.
  std::free(stops);
  std::free(colours);
}

// Lends the raw context with its state saved, so the borrower may change clip or transform until
// UnlockGContext undoes it. The answer is true even when the context handed out is null, so the
// caller must check the pointer. No SavedState is pushed: fields changed through this class's
// setters meanwhile are not put back.
bool ZnGraphicsContext::LockGContext(ZnGContextRef* r_context) {
  if (context_ != nullptr) ZnGContextSave(context_);
  *r_context = context_;
  return true;
}

// Ignores its argument and restores the object's own context, so it must follow exactly one
// LockGContext.
void ZnGraphicsContext::UnlockGContext(ZnGContextRef) {
  if (context_ != nullptr) ZnGContextRestore(context_);
}

ZnGAffineTransform ZnGraphicsContext::GetDeviceTransform() const {
  return context_ == nullptr ? ZnGAffineTransformMakeIdentity() : ZnGContextGetDeviceTransform(context_);
}

// Looks at the screen on each call, so the answer may change once a screen exists; the reference
// is to the screen's colour or to a constant.
const ZnColor& ZnGraphicsContext::GetBlack() const { return Znscreen != nullptr ? Znscreen->GetBlack() : kBlack; }

const ZnColor& ZnGraphicsContext::GetWhite() const { return Znscreen != nullptr ? Znscreen->GetWhite() : kWhite; }

const ZnColor& ZnGraphicsContext::GetGray() const { return Znscreen != nullptr ? Znscreen->GetGray() : kGray; }

// Answers the light gray of the screen, not the colour that SetBackground records.
const ZnColor& ZnGraphicsContext::GetBackgroundColor() const {
  return Znscreen != nullptr ? Znscreen->GetLightGray() : kLightGray;
}

bool ZnGraphicsContext::DrawTheme(uint32_t, const ZnThemeDrawRecord*) {
  // No native theme loads on this host: the engine draws its own look.
  return false;
}
