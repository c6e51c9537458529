// The recording drawing context: marks in an arena, the display list as a
// tree of layers, the replay of marks into another drawing context and the
// page walk that flattens what the device cannot express.
#include "windows/recording_context.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/screen.h"
#include "foundation/foundation.h"
#include "render/bitmap_effects.h"
#include "render/engine_path.h"
#include "render/fill_pattern.h"

namespace {

// With this ink and opacity 255 an opaque image needs no layer of its own, and replay returns to
// this pair inside each layer it opens.
constexpr uint8_t kInkSrcCopy = 3;
constexpr uint8_t kInkBlendSrcOver = 29;

const ZnColor kBlack = {0, 0, 0, 0};
const ZnColor kWhite = {65535, 65535, 65535, 0};
const ZnColor kGray = {0x8080, 0x8080, 0x8080, 0};
const ZnColor kLightGray = {0xC0C0, 0xC0C0, 0xC0C0, 0};

bool IsEmpty(const ZnRectangle& r) { return r.width == 0 || r.height == 0; }

// Compares by value, because the recorder keeps its own copy of a gradient and the caller's
// pointer would never match it. Null equals only null.
bool SameGradient(const ZnGradientRecord* a, const ZnGradientRecord* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->bits != b->bits || a->repeat != b->repeat || a->ramp_length != b->ramp_length) return false;
  if (a->origin.x != b->origin.x || a->origin.y != b->origin.y || a->primary.x != b->primary.x ||
      a->primary.y != b->primary.y || a->secondary.x != b->secondary.x || a->secondary.y != b->secondary.y)
    return false;
  // The ramp lengths are known to be equal by now, so one index is valid for both ramps.
  for (uint32_t i = 0; i < a->ramp_length; ++i)
    if (a->ramp[i].offset != b->ramp[i].offset || a->ramp[i].color != b->ramp[i].color) return false;
  return true;
}

}  // namespace

// The bounds become the first clip, which BeginLayer stores as the page's rectangle. The page is
// the root layer: no layer is open yet, so it is appended to no parent. If its allocation fails
// page_ is not set here, and RenderPage tests for that.
ZnRecordingContext::ZnRecordingContext(const ZnRectangle& bounds) : clip_(bounds) {
  BeginLayer(true);
  if (layers_ != nullptr) page_ = layers_->mark;
}

// The fill states and image marks live in the arena, so the references they hold must be released
// before the blocks are freed. The layer entries and the clip stack are separate heap allocations.
ZnRecordingContext::~ZnRecordingContext() {
  while (layers_ != nullptr) {
    LayerEntry* next = layers_->next;
    delete layers_;
    layers_ = next;
  }
  // The chain holds each fill state ever made, foreground and background alike, including those
  // since replaced but still used by marks.
  for (ZnRecordingFillState* state = fills_made_; state != nullptr; state = state->previous)
    ZnPatternRelease(state->pattern);
  for (ZnRecordingImageMark* image = images_; image != nullptr; image = image->next_image)
    ZnGImageRelease(image->image.image);
  std::free(clips_);
  while (block_ != nullptr) {
    Block* previous = block_->previous;
    std::free(block_);
    block_ = previous;
  }
}

// ---- The arena -------------------------------------------------------------------------

void* ZnRecordingContext::Allocate(size_t size) {
  // Eight-byte steps keep the pointers and doubles of the records aligned.
  size = (size + 7) & ~size_t(7);
  // A request that does not fit starts a new block, and what is left of the old one stays unused.
  // Blocks are multiples of 4096 bytes: with a 24-byte header, a first request of 100 bytes is
  // rounded to 104 and leaves 4096 - 24 - 104 = 3968.
  if (block_ == nullptr || block_->left < size) {
    const size_t header = (sizeof(Block) + 7) & ~size_t(7);
    const size_t bytes = (size + header + 4095) & ~size_t(4095);
    auto* block = static_cast<Block*>(std::malloc(bytes));
    if (block == nullptr) return nullptr;
    block->previous = block_;
    block->next_free = reinterpret_cast<uint8_t*>(block) + header;
    block->left = bytes - header;
    block_ = block;
  }
  void* answer = block_->next_free;
  block_->next_free += size;
  block_->left -= size;
  // Callers rely on zeroed memory: NewMark sets the stroke and fill only when they apply, and
  // ReplayMark reads a null pointer as not used.
  std::memset(answer, 0, size);
  return answer;
}

// Counts whole blocks, with their headers and free space, rather than only the bytes handed out.
size_t ZnRecordingContext::GetArenaSize() const {
  size_t total = 0;
  for (const Block* block = block_; block != nullptr; block = block->previous)
    total += size_t(block->next_free - reinterpret_cast<const uint8_t*>(block)) + block->left;
  return total;
}

// ---- States ------------------------------------------------------------------------------

ZnRecordingFillState* ZnRecordingContext::WritableFill(ZnRecordingFillState** x_state, bool* x_shared,
                                                       bool background) {
  // A state can be changed in place only while no mark points to it. Once NewMark has shared it, a
  // change must go to a new record, or marks already recorded would change their look.
  if (*x_state != nullptr && !*x_shared) return *x_state;
  auto* state = static_cast<ZnRecordingFillState*>(Allocate(sizeof(ZnRecordingFillState)));
  if (state == nullptr) return nullptr;
  const ZnColor& color = background ? GetWhite() : GetBlack();
  state->red = color.red;
  state->green = color.green;
  state->blue = color.blue;
  // Linking the state into fills_made_ is what gets its pattern released in the destructor; the
  // arena itself runs no destructors.
  state->previous = fills_made_;
  fills_made_ = state;
  *x_state = state;
  *x_shared = false;
  return state;
}

ZnRecordingStrokeState* ZnRecordingContext::WritableStroke() {
  if (stroke_ != nullptr && !stroke_shared_) return stroke_;
  auto* state = static_cast<ZnRecordingStrokeState*>(Allocate(sizeof(ZnRecordingStrokeState)));
  if (state == nullptr) return nullptr;
  // The cap and join match what GetLineAttributes answers while there is no stroke state, so
  // creating one does not alter the visible defaults.
  state->cap = 1;
  state->join = 2;
  state->miter_limit = 10.0;
  state->previous = stroke_;
  stroke_ = state;
  stroke_shared_ = false;
  return state;
}

void ZnRecordingContext::SetForeground(const ZnColor& color) {
  // Setting the colour already in force must not make a new state, so runs of marks in one colour
  // share a single record.
  if (fill_ != nullptr && fill_->red == color.red && fill_->green == color.green && fill_->blue == color.blue) return;
  if (ZnRecordingFillState* state = WritableFill(&fill_, &fill_shared_, false)) {
    state->red = color.red;
    state->green = color.green;
    state->blue = color.blue;
  }
}

void ZnRecordingContext::SetBackground(const ZnColor& color) {
  if (background_ != nullptr && background_->red == color.red && background_->green == color.green &&
      background_->blue == color.blue)
    return;
  if (ZnRecordingFillState* state = WritableFill(&background_, &background_shared_, true)) {
    state->red = color.red;
    state->green = color.green;
    state->blue = color.blue;
  }
}

void ZnRecordingContext::SetFillStyle(uint16_t style, ZnPattern* pattern, int16_t x, int16_t y) {
  // A pattern style without a pattern is turned into plain style 0 with zero offsets. This comes
  // before the comparison, so that repeating such a call is recognised as no change.
  if (style == 1 && pattern == nullptr) {
    style = 0;
    x = 0;
    y = 0;
  }
  if (fill_ != nullptr && fill_->style == style && fill_->pattern == pattern && fill_->pattern_x == x &&
      fill_->pattern_y == y)
    return;
  if (ZnRecordingFillState* state = WritableFill(&fill_, &fill_shared_, false)) {
    // Each state holds its own reference to its pattern, which the destructor gives back; hence
    // the old one is released and the new one retained when the pointer changes.
    if (state->pattern != pattern) {
      ZnPatternRelease(state->pattern);
      state->pattern = pattern != nullptr ? ZnPatternRetain(pattern) : nullptr;
    }
    state->style = style;
    state->pattern_x = x;
    state->pattern_y = y;
  }
}

void ZnRecordingContext::GetFillStyle(uint16_t* r_style, ZnPattern** r_pattern, int16_t* r_x, int16_t* r_y) const {
  *r_style = fill_ != nullptr ? fill_->style : 0;
  *r_pattern = fill_ != nullptr ? fill_->pattern : nullptr;
  *r_x = fill_ != nullptr ? fill_->pattern_x : 0;
  *r_y = fill_ != nullptr ? fill_->pattern_y : 0;
}

// The gradient and its ramp are copied into the arena, so the caller may change or free its own
// record after the call.
void ZnRecordingContext::SetGradient(const ZnGradientRecord* gradient) {
  if (fill_ != nullptr && SameGradient(fill_->gradient, gradient)) return;
  ZnRecordingFillState* state = WritableFill(&fill_, &fill_shared_, false);
  if (state == nullptr) return;
  if (gradient == nullptr) {
    state->gradient = nullptr;
    return;
  }
  auto* copy = static_cast<ZnGradientRecord*>(Allocate(sizeof(ZnGradientRecord)));
  // One spare stop keeps the request above zero bytes for an empty ramp.
  auto* ramp = static_cast<ZnGradientStop*>(Allocate(sizeof(ZnGradientStop) * (gradient->ramp_length + 1u)));
  // On failure the state keeps the gradient it had, as the pointer is set only after both parts
  // are complete.
  if (copy == nullptr || ramp == nullptr) return;
  *copy = *gradient;
  if (gradient->ramp != nullptr) std::memcpy(ramp, gradient->ramp, sizeof(ZnGradientStop) * gradient->ramp_length);
  copy->ramp = ramp;
  state->gradient = copy;
}

// The offset is kept as a signed 16-bit value and compared in that form; replay casts it back, so
// 65535 is stored as -1 and returns as 65535.
void ZnRecordingContext::SetDashes(uint16_t offset, const uint8_t* lengths, uint16_t count) {
  if (stroke_ != nullptr && stroke_->dash_offset == int16_t(offset) && stroke_->dash_length == count &&
      (count == 0 || std::memcmp(stroke_->dashes, lengths, count) == 0))
    return;
  ZnRecordingStrokeState* state = WritableStroke();
  if (state == nullptr) return;
  // A count of zero or a null array leaves no dash array and a stored length of 0, so the length
  // never promises bytes that are not there.
  uint8_t* copy = nullptr;
  if (count > 0 && lengths != nullptr) {
    copy = static_cast<uint8_t*>(Allocate(count));
    if (copy == nullptr) return;
    std::memcpy(copy, lengths, count);
  }
  state->dashes = copy;
  state->dash_length = copy != nullptr ? count : 0;
  state->dash_offset = int16_t(offset);
}

void ZnRecordingContext::SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) {
  if (stroke_ != nullptr && stroke_->line_width == width && stroke_->line_style == style && stroke_->cap == cap &&
      stroke_->join == join)
    return;
  if (ZnRecordingStrokeState* state = WritableStroke()) {
    state->line_width = width;
    state->line_style = style;
    state->cap = cap;
    state->join = join;
  }
}

void ZnRecordingContext::GetLineAttributes(uint16_t* r_width, uint16_t* r_style, uint16_t* r_cap,
                                           uint16_t* r_join) const {
  *r_width = stroke_ != nullptr ? stroke_->line_width : 0;
  *r_style = stroke_ != nullptr ? stroke_->line_style : 0;
  *r_cap = stroke_ != nullptr ? stroke_->cap : 1;
  *r_join = stroke_ != nullptr ? stroke_->join : 2;
}

void ZnRecordingContext::SetMiterLimit(double limit) {
  if (stroke_ != nullptr && stroke_->miter_limit == limit) return;
  if (ZnRecordingStrokeState* state = WritableStroke()) state->miter_limit = limit;
}

// ---- Layers and clips ------------------------------------------------------------------

void ZnRecordingContext::PushLayer(ZnRecordingLayerMark* mark) {
  // Entries come from the heap and not the arena because EndLayer deletes them, while the marks
  // they point to stay in the tree until the context is destroyed.
  auto* entry = new (std::nothrow) LayerEntry{0, layers_, mark};
  if (entry == nullptr) return;
  layers_ = entry;
}

// An unforced layer that would change nothing, with opacity 255 and one of the two plain inks, is
// only counted on the open layer. Two such calls take nesting from 0 to 2, and two EndLayer calls
// bring it back to 0 before the real layer can close. A layer with effects never absorbs a nested
// one this way.
void ZnRecordingContext::BeginLayer(bool force) {
  if (!force && layers_ != nullptr && opacity_ == 255 && (ink_ == kInkSrcCopy || ink_ == kInkBlendSrcOver) &&
      layers_->mark->effects == nullptr) {
    layers_->nesting += 1;
    return;
  }
  auto* mark = static_cast<ZnRecordingLayerMark*>(Allocate(sizeof(ZnRecordingLayerMark)));
  if (mark == nullptr) {
    // Nothing recorded: the matching EndLayer unwinds a count instead.
    if (layers_ != nullptr) layers_->nesting += 1;
    return;
  }
  mark->kind = kZnRecordingMarkLayer;
  mark->rectangle = clip_;
  // Opacity and ink are recorded on layer marks only; NewMark does not store them on the marks it
  // makes.
  mark->opacity = opacity_;
  mark->ink = ink_;
  // The mark is appended before it is pushed, since Append adds to the layer on top; in the other
  // order the layer would become its own child.
  if (layers_ != nullptr) Append(mark);
  PushLayer(mark);
}

// Returns false without opening a layer when the effects' bounds miss the clip, so the caller must
// call EndLayer only after true.
bool ZnRecordingContext::BeginLayerWithEffects(const ZnBitmapEffects* effects, const ZnRectangle& shape) {
  const ZnRectangle bounds = ZnRectangleIntersect(ZnBitmapEffectsComputeBounds(effects, shape), clip_);
  if (IsEmpty(bounds)) return false;
  const LayerEntry* before = layers_;
  BeginLayer(true);
  // The effects are attached only if BeginLayer really pushed an entry; otherwise they would land
  // on the enclosing layer.
  if (layers_ != before && layers_ != nullptr) {
    // Only the pointer is stored, so the effects must stay alive as long as the marks may be
    // rendered or replayed.
    layers_->mark->effects = effects;
    layers_->mark->effect_area = shape;
  }
  // Narrowed after BeginLayer, so the layer's own rectangle is the outer clip while its children
  // are held to the effects' bounds. Neither this method nor EndLayer puts the old clip back;
  // callers that need it use Save and Restore.
  clip_ = bounds;
  return true;
}

// Undoes the latest BeginLayer: first the counted ones, then the entry itself. The mark stays in
// its parent's list.
void ZnRecordingContext::EndLayer() {
  if (layers_ == nullptr) return;
  if (layers_->nesting > 0) {
    layers_->nesting -= 1;
    return;
  }
  if (layers_->next == nullptr) return;  // the page stays
  LayerEntry* top = layers_;
  layers_ = top->next;
  delete top;
}

void ZnRecordingContext::Save() {
  auto* grown = static_cast<ZnRectangle*>(std::realloc(clips_, sizeof(ZnRectangle) * (clip_count_ + 1u)));
  if (grown == nullptr) {
    // Nothing to restore to: Restore then finds the stack as it was.
    return;
  }
  clips_ = grown;
  clip_capacity_ = clip_count_ + 1;
  // Only the clip rectangle is saved; colours, line attributes, opacity and ink are not part of
  // the stack.
  clips_[clip_count_++] = clip_;
}

void ZnRecordingContext::Restore() {
  // A Restore with nothing saved leaves the clip alone.
  if (clip_count_ == 0) return;
  clip_ = clips_[--clip_count_];
}

void ZnRecordingContext::ClearClip() {
  // Goes back to the clip that was in force when the open layer began, not to the whole page, so
  // marks stay within their layer.
  if (layers_ != nullptr) clip_ = layers_->mark->rectangle;
}

// ---- Marks --------------------------------------------------------------------------------

void ZnRecordingContext::Append(ZnRecordingMark* mark) {
  // Links the mark as the last child of the open layer. Order is paint order: later siblings are
  // drawn over earlier ones by the page walk and replay.
  if (layers_ == nullptr) return;
  ZnRecordingLayerMark* parent = layers_->mark;
  mark->previous = parent->last_child;
  mark->next = nullptr;
  if (parent->last_child != nullptr)
    parent->last_child->next = mark;
  else
    parent->first_child = mark;
  parent->last_child = mark;
}

// Allocates a mark with the current clip and states, but does not append it. The caller fills it
// in and appends it last, so a failure on the way leaves unused arena bytes and no half-made mark
// in the tree.
template <typename Mark>
Mark* ZnRecordingContext::NewMark(uint32_t kind, bool stroked, bool filled) {
  if (stroked && stroke_ == nullptr && WritableStroke() == nullptr) return nullptr;
  // A stroked mark needs the fill state as well, because its colour is kept there.
  if ((stroked || filled) && fill_ == nullptr && WritableFill(&fill_, &fill_shared_, false) == nullptr) return nullptr;
  auto* mark = static_cast<Mark*>(Allocate(sizeof(Mark)));
  if (mark == nullptr) return nullptr;
  mark->kind = kind;
  mark->rectangle = clip_;
  if (stroked) {
    mark->stroke = stroke_;
    // From here on the state belongs to the mark too, and the next real change makes a new one.
    stroke_shared_ = true;
  }
  if (stroked || filled) {
    mark->fill = fill_;
    fill_shared_ = true;
  }
  return mark;
}

// The line width of the moment is stored as the inset of shapes drawn inside their rectangle;
// replay reads a non-zero inset as the inside flag.
uint16_t ZnRecordingContext::InsetWidth(bool inside) const {
  return inside && stroke_ != nullptr ? stroke_->line_width : 0;
}

void ZnRecordingContext::DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  auto* mark = NewMark<ZnRecordingLineMark>(kZnRecordingMarkLine, true, false);
  if (mark == nullptr) return;
  mark->x1 = x1;
  mark->y1 = y1;
  mark->x2 = x2;
  mark->y2 = y2;
  Append(mark);
}

void ZnRecordingContext::DrawLines(const ZnPoint* points, uint16_t count, bool closed) {
  auto* mark = NewMark<ZnRecordingPolygonMark>(kZnRecordingMarkPolygon, true, false);
  if (mark == nullptr) return;
  // The points are copied, so the caller's array is needed only during the call.
  mark->points = static_cast<ZnPoint*>(Allocate(sizeof(ZnPoint) * count));
  if (mark->points == nullptr && count > 0) return;
  if (count > 0) std::memcpy(mark->points, points, sizeof(ZnPoint) * count);
  mark->count = count;
  mark->closed = closed ? 1 : 0;
  Append(mark);
}

void ZnRecordingContext::FillPolygon(const ZnPoint* points, uint16_t count) {
  auto* mark = NewMark<ZnRecordingPolygonMark>(kZnRecordingMarkPolygon, false, true);
  if (mark == nullptr) return;
  mark->points = static_cast<ZnPoint*>(Allocate(sizeof(ZnPoint) * count));
  if (mark->points == nullptr && count > 0) return;
  if (count > 0) std::memcpy(mark->points, points, sizeof(ZnPoint) * count);
  mark->count = count;
  mark->closed = 1;
  Append(mark);
}

void ZnRecordingContext::DrawSegments(const int16_t (*segments)[4], uint16_t count) {
  // Each segment becomes a line mark of its own, and all of them share one stroke and one fill
  // state.
  for (uint16_t i = 0; i < count; ++i) DrawLine(segments[i][0], segments[i][1], segments[i][2], segments[i][3]);
}

void ZnRecordingContext::DrawText(float x, int16_t y, ZnStringRef text, ZnFont* font, bool image, uint32_t breaking,
                                  uint32_t direction) {
  DrawTextSubstring(x, y, text, 0, text != nullptr ? ZnStringGetLength(text) : 0, font, image, breaking, direction);
}

void ZnRecordingContext::DrawTextSubstring(float x, int16_t y, ZnStringRef text, uint32_t start, uint32_t length,
                                           ZnFont* font, bool image, uint32_t, uint32_t) {
  if (text == nullptr || length == 0) return;
  const uint32_t total = ZnStringGetLength(text);
  // Checked before the subtraction below, which would wrap for a start past the end. With 10
  // characters, a start of 7 and a length of 5, the length becomes 3.
  if (start >= total) return;
  if (length > total - start) length = total - start;
  // The mark keeps its length in 16 bits, so longer text is cut at 65535 characters.
  if (length > 0xFFFF) length = 0xFFFF;
  // Image text paints its background too, so a state has to exist for the mark to point to even if
  // no background was set.
  if (image && background_ == nullptr && WritableFill(&background_, &background_shared_, true) == nullptr) return;
  auto* mark = NewMark<ZnRecordingTextMark>(kZnRecordingMarkText, false, true);
  if (mark == nullptr) return;
  const bool native = ZnStringIsNative(text);
  // Native strings take one byte a character and others one ZnChar; the utf16 flag tells replay
  // which kind to rebuild.
  const size_t unit = native ? 1 : sizeof(ZnChar);
  mark->characters = Allocate(unit * length);
  if (mark->characters == nullptr) return;
  if (native)
    std::memcpy(mark->characters, ZnStringGetNativeCharPtr(text) + start, length);
  else
    std::memcpy(mark->characters, ZnStringGetCharPtr(text) + start, unit * length);
  mark->length = uint16_t(length);
  mark->utf16 = native ? 0 : 1;
  mark->font = font;
  // The fraction of x is dropped: 12.9 is recorded as 12.
  mark->x = int16_t(x);
  mark->y = y;
  if (image) {
    mark->background = background_;
    background_shared_ = true;
  }
  Append(mark);
}

void ZnRecordingContext::RecordRectangle(const ZnRectangle& rect, bool stroked, uint16_t inset) {
  // A rectangle is either stroked or filled, never both; replay tells the two apart by whether the
  // mark has a stroke state.
  auto* mark = NewMark<ZnRecordingRectangleMark>(kZnRecordingMarkRectangle, stroked, !stroked);
  if (mark == nullptr) return;
  mark->shape = rect;
  mark->inset = inset;
  Append(mark);
}

void ZnRecordingContext::DrawRect(const ZnRectangle& rect, bool inside) {
  RecordRectangle(rect, true, InsetWidth(inside));
}

void ZnRecordingContext::FillRect(const ZnRectangle& rect, bool) { RecordRectangle(rect, false, 0); }

void ZnRecordingContext::FillRects(const ZnRectangle* rects, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) RecordRectangle(rects[i], false, 0);
}

void ZnRecordingContext::RecordRoundRectangle(const ZnRectangle& rect, uint16_t corner, bool stroked,
                                              uint16_t inset) {
  auto* mark = NewMark<ZnRecordingRoundRectangleMark>(kZnRecordingMarkRoundRectangle, stroked, !stroked);
  if (mark == nullptr) return;
  mark->shape = rect;
  mark->radius = corner;
  mark->inset = inset;
  Append(mark);
}

void ZnRecordingContext::DrawRoundRect(const ZnRectangle& rect, uint16_t corner, bool inside) {
  RecordRoundRectangle(rect, corner, true, InsetWidth(inside));
}

void ZnRecordingContext::FillRoundRect(const ZnRectangle& rect, uint16_t corner, bool) {
  RecordRoundRectangle(rect, corner, false, 0);
}

void ZnRecordingContext::RecordArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool stroked, bool closed,
                                   uint16_t inset) {
  auto* mark = NewMark<ZnRecordingArcMark>(kZnRecordingMarkArc, stroked, !stroked);
  if (mark == nullptr) return;
  mark->shape = rect;
  mark->start = start;
  mark->angle = angle;
  // Separates a segment from an open arc when stroked; a filled arc is replayed as filled whatever
  // this holds.
  mark->closed = closed ? 1 : 0;
  mark->inset = inset;
  Append(mark);
}

void ZnRecordingContext::DrawArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) {
  RecordArc(rect, start, angle, true, false, InsetWidth(inside));
}

void ZnRecordingContext::DrawSegment(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) {
  RecordArc(rect, start, angle, true, true, InsetWidth(inside));
}

void ZnRecordingContext::FillArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool) {
  RecordArc(rect, start, angle, false, true, 0);
}

void ZnRecordingContext::RecordPath(ZnPath* path, bool stroked, bool even_odd) {
  if (path == nullptr) return;
  uint32_t commands = 0;
  uint32_t points = 0;
  // The counts size both copies, so they are taken before anything is allocated. Each point is two
  // 32-bit values.
  path->CountCommandsAndPoints(&commands, &points);
  auto* mark = NewMark<ZnRecordingPathMark>(kZnRecordingMarkPath, stroked, !stroked);
  if (mark == nullptr) return;
  mark->commands = static_cast<uint8_t*>(Allocate(commands));
  mark->points = static_cast<int32_t*>(Allocate(sizeof(int32_t) * 2 * points));
  if ((mark->commands == nullptr && commands > 0) || (mark->points == nullptr && points > 0)) return;
  if (commands > 0) std::memcpy(mark->commands, path->GetCommands(), commands);
  if (points > 0) std::memcpy(mark->points, path->GetPoints(), sizeof(int32_t) * 2 * points);
  mark->command_count = commands;
  mark->point_count = points;
  mark->even_odd = even_odd ? 1 : 0;
  Append(mark);
}

void ZnRecordingContext::DrawPath(ZnPath* path) { RecordPath(path, true, false); }

void ZnRecordingContext::FillPath(ZnPath* path, bool even_odd) { RecordPath(path, false, even_odd); }

void ZnRecordingContext::DrawPicture(const void* data, uint32_t length, bool copy, uint32_t placement) {
  auto* mark = NewMark<ZnRecordingPictureMark>(kZnRecordingMarkPicture, false, false);
  if (mark == nullptr) return;
  // Without copy the mark refers to the caller's bytes, which must then outlive the recording;
  // owned is 1 only for the arena copy.
  if (copy && length > 0) {
    void* bytes = Allocate(length);
    if (bytes == nullptr) return;
    std::memcpy(bytes, data, length);
    mark->bytes = bytes;
    mark->owned = 1;
  } else {
    mark->bytes = data;
  }
  mark->length = length;
  mark->placement = placement;
  Append(mark);
}

void ZnRecordingContext::DrawImage(const ZnImageDescriptor& image, int16_t sx, int16_t sy, uint16_t sw, uint16_t sh,
                                   int16_t dx, int16_t dy) {
  if (image.image == nullptr) return;
  const ZnRectangle saved = clip_;
  // Narrows the clip to the destination, so the image mark and any layer around it cover only the
  // area painted. The caller's clip is put back at the end.
  clip_ = ZnRectangleIntersect(clip_, ZnRectangle{dx, dy, sw, sh});
  // An image mark cannot hold opacity or ink, so an image that is not opaque, or is drawn with
  // other than the plain ink and full opacity, is put in a layer that records them.
  const bool wrapped = !ZnGImageIsOpaque(image.image) || ink_ != kInkSrcCopy || opacity_ != 255;
  if (wrapped) BeginLayer(true);
  if (auto* mark = NewMark<ZnRecordingImageMark>(kZnRecordingMarkImage, false, false)) {
    mark->image = image;
    // The encoded bytes go with the mark: the device may embed them.
    if (image.data_type != 0 && image.data != nullptr && image.data_length > 0) {
      auto* bytes = static_cast<uint8_t*>(Allocate(image.data_length));
      if (bytes != nullptr) std::memcpy(bytes, image.data, image.data_length);
      mark->image.data = bytes;
      // Without room for the encoded bytes the type is cleared, and the mark relies on the decoded
      // image.
      if (bytes == nullptr) mark->image.data_type = 0;
    } else {
      mark->image.data_type = 0;
      mark->image.data = nullptr;
      mark->image.data_length = 0;
    }
    // The mark keeps its own reference, and the images_ list below lets the destructor release it.
    mark->image.image = ZnGImageRetain(image.image);
    mark->sx = sx;
    mark->sy = sy;
    mark->sw = sw;
    mark->sh = sh;
    mark->dx = dx;
    mark->dy = dy;
    mark->next_image = images_;
    images_ = mark;
    Append(mark);
  }
  // Runs also when no image mark could be made, so that the layer opened above is closed.
  if (wrapped) EndLayer();
  clip_ = saved;
}

void ZnRecordingContext::DrawLink(ZnStringRef link, const ZnRectangle& rect) {
  char* utf8 = nullptr;
  uint32_t count = 0;
  if (link == nullptr || !ZnStringConvertToUTF8(link, &utf8, &count)) return;
  auto* mark = NewMark<ZnRecordingLinkMark>(kZnRecordingMarkLink, false, false);
  // One byte more than the text, for the terminating zero.
  char* target = mark != nullptr ? static_cast<char*>(Allocate(count + 1u)) : nullptr;
  if (target != nullptr) {
    std::memcpy(target, utf8, count);
    target[count] = 0;
    mark->target = target;
    mark->shape = rect;
    Append(mark);
  }
  // The converted text is freed on each path after the conversion, whether or not a mark was
  // recorded.
  ZnMemoryDeallocate(utf8);
}

// Gives a bitmap context the size of the clip. Only a successful call saves the clip, so exactly
// one UnlockGContext must follow each true result and none a false one.
bool ZnRecordingContext::LockGContext(ZnGContextRef* r_context) {
  *r_context = nullptr;
  if (IsEmpty(clip_)) return false;
  ZnGContextRef context = nullptr;
  if (!ZnGContextCreate(clip_.width, clip_.height, true, &context)) return false;
  Save();
  // Lets the caller draw in page coordinates: with a clip at 100, 50 the point 110, 60 lands on
  // pixel 10, 10.
  ZnGContextTranslateCTM(context, -float(clip_.x), -float(clip_.y));
  *r_context = context;
  return true;
}

void ZnRecordingContext::UnlockGContext(ZnGContextRef context) {
  // Brings back the clip of the lock, whatever was set in between; its origin and size place the
  // bitmap in the DrawImage call below.
  Restore();
  if (context == nullptr) return;
  ZnGImageRef image = nullptr;
  // The image has to be copied out before the context is released on the next line.
  const bool copied = ZnGContextCopyImage(context, &image);
  ZnGContextRelease(context);
  if (!copied || image == nullptr) return;
  ZnImageDescriptor info = {};
  info.x_scale = 1.0f;
  info.y_scale = 1.0f;
  info.image = image;
  DrawImage(info, 0, 0, clip_.width, clip_.height, clip_.x, clip_.y);
  // DrawImage retained the image for its mark, so the reference from the copy is given up here.
  ZnGImageRelease(image);
}

ZnGAffineTransform ZnRecordingContext::GetDeviceTransform() const { return ZnGAffineTransform{1, 0, 0, 1, 0, 0}; }

// Returns a reference, which stays valid for the fallback as the constant has static storage; this
// lets the recorder work without a screen.
const ZnColor& ZnRecordingContext::GetBlack() const { return Znscreen != nullptr ? Znscreen->GetBlack() : kBlack; }

const ZnColor& ZnRecordingContext::GetWhite() const { return Znscreen != nullptr ? Znscreen->GetWhite() : kWhite; }

const ZnColor& ZnRecordingContext::GetGray() const { return Znscreen != nullptr ? Znscreen->GetGray() : kGray; }

const ZnColor& ZnRecordingContext::GetBackgroundColor() const {
  return Znscreen != nullptr ? Znscreen->GetLightGray() : kLightGray;
}

// ---- Replay and the page walk ------------------------------------------------------------

ZnRectangle ZnRecordingContext::MarkArea(const ZnRecordingMark* mark) {
  if (mark->kind == kZnRecordingMarkLayer) {
    const auto* layer = static_cast<const ZnRecordingLayerMark*>(mark);
    // Effects such as those that spread beyond the shape need their own bounds, since the layer's
    // rectangle is only the clip it was begun under.
    if (layer->effects != nullptr) return ZnBitmapEffectsComputeBounds(layer->effects, layer->effect_area);
  }
  return mark->rectangle;
}

// Draws a mark, and a layer with its children, into another context. The result tells the caller
// whether stop was met among the marks drawn, which ends the loops on the way out.
bool ZnRecordingContext::ReplayMark(ZnDrawingContext& context, const ZnRecordingMark* mark,
                                    const ZnRecordingMark* stop, const ZnRectangle& clip) {
  // The clip passed down is the intersection of all enclosing layers' rectangles, so a child
  // cannot paint outside them; a mark with nothing left is skipped with its whole subtree.
  const ZnRectangle area = ZnRectangleIntersect(mark->rectangle, clip);
  if (IsEmpty(area)) return false;
  if (mark->kind == kZnRecordingMarkLayer) {
    const auto* layer = static_cast<const ZnRecordingLayerMark*>(mark);
    // Opacity, ink and clip must be set before BeginLayer, which captures them for the group.
    context.SetOpacity(layer->opacity);
    context.SetInk(layer->ink);
    context.SetClip(area);
    if (layer->effects == nullptr)
      context.BeginLayer(true);
    else if (!context.BeginLayerWithEffects(layer->effects, layer->effect_area))
      return false;
    // Reset once the layer is open: its opacity applies to the group as a whole, and leaving it
    // set could apply it again to the children.
    context.SetOpacity(255);
    context.SetInk(kInkSrcCopy);
    bool reached = false;
    for (const ZnRecordingMark* child = layer->first_child; child != nullptr && !reached; child = child->next)
      reached = ReplayMark(context, child, stop, area);
    // Reached also when a child ended the loop early, so each opened layer is closed and the
    // target's layer stack stays balanced.
    context.EndLayer();
    return reached;
  }
  if (mark->stroke != nullptr) {
    const ZnRecordingStrokeState* s = mark->stroke;
    if (s->dash_length != 0) context.SetDashes(uint16_t(s->dash_offset), s->dashes, s->dash_length);
    context.SetLineAttributes(s->line_width, s->line_style, s->cap, s->join);
  }
  const ZnRecordingFillState* f = mark->fill;
  if (f != nullptr) {
    context.SetForeground(ZnColor{f->red, f->green, f->blue, 0});
    context.SetFillStyle(f->style, f->pattern, f->pattern_x, f->pattern_y);
    context.SetGradient(f->gradient);
  }
  context.SetAntialias(f != nullptr && f->gradient != nullptr ? 1 : 0);
  context.SetClip(area);
  // A stroke state on the mark means outline and its absence means fill, as NewMark attaches one
  // only to stroked marks.
  const bool stroked = mark->stroke != nullptr;
  switch (mark->kind) {
    case kZnRecordingMarkLine: {
      const auto* m = static_cast<const ZnRecordingLineMark*>(mark);
      context.DrawLine(m->x1, m->y1, m->x2, m->y2);
      break;
    }
    case kZnRecordingMarkPolygon: {
      const auto* m = static_cast<const ZnRecordingPolygonMark*>(mark);
      if (stroked)
        context.DrawLines(m->points, m->count, false);
      else
        context.FillPolygon(m->points, m->count);
      break;
    }
    case kZnRecordingMarkText: {
      const auto* m = static_cast<const ZnRecordingTextMark*>(mark);
      ZnStringRef text = nullptr;
      // The recorded characters are rebuilt into a string of the kind they came from, and the
      // string is released after drawing.
      const bool made = m->utf16 ? ZnStringCreateWithChars(static_cast<const ZnChar*>(m->characters), m->length, &text)
                                 : ZnStringCreateWithNativeChars(static_cast<const ZnNativeChar*>(m->characters),
                                                                 m->length, &text);
      if (!made) {
        // The pending error is taken and released, so one text that cannot be rebuilt does not
        // disturb the marks after it.
        ZnErrorRef error = nullptr;
        if (ZnErrorCatch(&error)) ZnValueRelease(error);
        break;
      }
      if (m->background != nullptr)
        context.SetBackground(ZnColor{m->background->red, m->background->green, m->background->blue, 0});
      // A background state is present only on image text, so it also serves as the image flag.
      context.DrawText(float(m->x), m->y, text, m->font, m->background != nullptr, 0, 0);
      ZnValueRelease(text);
      break;
    }
    case kZnRecordingMarkRectangle: {
      const auto* m = static_cast<const ZnRecordingRectangleMark*>(mark);
      if (stroked)
        context.DrawRect(m->shape, m->inset != 0);
      else
        context.FillRect(m->shape, false);
      break;
    }
    case kZnRecordingMarkRoundRectangle: {
      const auto* m = static_cast<const ZnRecordingRoundRectangleMark*>(mark);
      if (stroked)
        context.DrawRoundRect(m->shape, m->radius, m->inset != 0);
      else
        context.FillRoundRect(m->shape, m->radius, false);
      break;
    }
    case kZnRecordingMarkArc: {
      const auto* m = static_cast<const ZnRecordingArcMark*>(mark);
      if (!stroked)
        context.FillArc(m->shape, m->start, m->angle, false);
      else if (m->closed)
        context.DrawSegment(m->shape, m->start, m->angle, m->inset != 0);
      else
        context.DrawArc(m->shape, m->start, m->angle, m->inset != 0);
      break;
    }
    case kZnRecordingMarkImage: {
      const auto* m = static_cast<const ZnRecordingImageMark*>(mark);
      context.DrawImage(m->image, m->sx, m->sy, m->sw, m->sh, m->dx, m->dy);
      break;
    }
    case kZnRecordingMarkPicture: {
      const auto* m = static_cast<const ZnRecordingPictureMark*>(mark);
      // The bytes are passed with copy off, so a recording target refers to this mark's data and
      // must not outlive it.
      context.DrawPicture(m->bytes, m->length, false, m->placement);
      break;
    }
    case kZnRecordingMarkPath: {
      const auto* m = static_cast<const ZnRecordingPathMark*>(mark);
      uint32_t commands = m->command_count;
      // A trailing end command is left out of the count given to ZnPathCreateWithData; the
      // recorded array itself is unchanged.
      if (commands > 0 && m->commands[commands - 1] == kZnPathEnd) commands -= 1;
      // The coordinates are counted here, not the points: 3 points are 6 values.
      ZnPath* path = ZnPathCreateWithData(m->commands, commands, m->points, m->point_count * 2);
      if (path == nullptr) break;
      if (stroked)
        context.DrawPath(path);
      else
        context.FillPath(path, m->even_odd != 0);
      path->Release();
      break;
    }
    // Link marks have no case above, so replay draws nothing for them.
    default: break;
  }
  return mark == stop;
}

void ZnRecordingContext::RenderPage() {
  if (page_ != nullptr) RenderMarks(page_->first_child);
}

// Walks siblings in paint order. A mark the device can express goes to RenderMark; another is
// flattened by replaying the page into a bitmap of its area. Each such mark repeats the replay
// from the start, so many of them on a long page are costly.
void ZnRecordingContext::RenderMarks(const ZnRecordingMark* first) {
  for (const ZnRecordingMark* mark = first; mark != nullptr; mark = mark->next) {
    if (CanRenderMark(mark)) {
      RenderMark(mark);
      continue;
    }
    const ZnRectangle area = MarkArea(mark);
    if (IsEmpty(area)) continue;
    if (ZnGContextRef raster = BeginRasterization(area)) {
      // Everything beneath the mark up to the mark itself, so that the
      // bitmap shows the mark over what it covers.
      ZnGraphicsContext graphics(raster);
      // The bitmap context starts with plain ink and full opacity, the same state ReplayMark sets
      // up inside a layer.
      graphics.SetInk(kInkSrcCopy);
      graphics.SetOpacity(255);
      bool reached = false;
      // Starts from the page's first child and not from first, so that what lies beneath the mark
      // in outer layers is in the bitmap as well.
      for (const ZnRecordingMark* top = page_->first_child; top != nullptr && !reached; top = top->next)
        reached = ReplayMark(graphics, top, mark, area);
    }
    // The graphics context has gone out of scope by now, so drawing into the bitmap is over before
    // the rasterization is ended.
    EndRasterization();
  }
}
