// The properties that decide how an object looks and reacts: its colours as
// pixels, its patterns, border and line width, opacity, shadow, 3-D look,
// visibility, enabled state, keyboard traversal, ink, selectability, blend
// level, theme and theme class. The colours as named colours belong to the
// runtime's interface module; the drawing code that repaints an object
// after a change is not there yet.
#include <bit>
#include <cstring>

#include "engine/exec_context.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/object.h"
#include "engine/screen.h"
#include "objects/stack.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kIndexCount = 8;
// Pattern numbers 1 to 164 name the built-in pattern images 137 to 300.
constexpr uint32_t kPatternImageOffset = 136;
constexpr uint32_t kLastPatternNumber = 164;

uint32_t PatternImageId(uint32_t number) {
  return number >= 1 && number <= kLastPatternNumber ? number + kPatternImageOffset : number;
}

uint32_t PatternNumber(uint32_t image_id) {
  return image_id > kPatternImageOffset && image_id <= kPatternImageOffset + kLastPatternNumber
             ? image_id - kPatternImageOffset
             : image_id;
}

}  // namespace

void ZnObject::RedrawIfOpenControl() {
  // The stack's window draws its whole card again at the next update (a
  // closed stack or one without a window has nothing to repaint).
  if (!IsOpen()) return;
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (stack != nullptr) stack->DirtyAll();
}

// ---- Named colours ----------------------------------------------------------------------

namespace {

// The lines of a text, a final line feed followed by an empty line and the
// empty text being one empty line; at most `limit` of them.
uint32_t SplitLines(ZnStringRef text, ZnStringRef* r_lines, uint32_t limit) {
  const uint32_t length = ZnStringGetLength(text);
  uint32_t count = 0;
  uint32_t start = 0;
  while (count < limit) {
    uint32_t end = start;
    while (end < length && ZnStringGetCharAtIndex(text, end) != '\n') ++end;
    if (!ZnStringCopySubstring(text, start, end - start, &r_lines[count])) break;
    ++count;
    if (end >= length) break;
    start = end + 1;
  }
  return count;
}

// The colour and pixel properties of the indexes 0 to 7, whose defaults the
// dispatcher answers at the top of every chain.
constexpr uint32_t kFirstColorProperty = 238;
constexpr uint32_t kFirstPixelProperty = 230;

const char* DefaultColorName(uint32_t index) { return ZnDispatch::GetDefaultColorName(kFirstColorProperty + index); }

}  // namespace

ZnStringRef ZnObject::GetColorName(uint32_t index) const {
  if (index > 7 || (color_pattern_bits_ & (1u << index)) == 0) return nullptr;
  uint32_t slot =
      static_cast<uint32_t>(std::popcount(static_cast<uint32_t>(color_pattern_bits_ & 0xff & ((1u << index) - 1))));
  return slot < color_count_ ? color_names_[slot] : nullptr;
}

void ZnObject::GetColorAt(ZnExecContext&, uint32_t index, bool effective, ZnNamedColor* r_color) {
  ZnColor color = {0, 0, 0, 0};
  for (const ZnObject* object = this; object != nullptr; object = effective ? object->GetParent() : nullptr) {
    if (object->GetColor(index, &color)) {
      *r_color = ZnNamedColorMake(color, object->GetColorName(index));
      return;
    }
  }
  if (!effective) {
    // No colour of its own reads as empty.
    *r_color = ZnNamedColorMake(color, kZnEmptyString);
    return;
  }
  GetEffectiveColor(index, &color);
  *r_color = ZnNamedColorMake(color, ZnSTR(DefaultColorName(index)));
}

void ZnObject::SetColorAt(ZnExecContext& context, uint32_t index, const ZnNamedColor& color) {
  if (index >= kIndexCount) return;
  if (color.name != nullptr && ZnStringIsEmpty(color.name)) {
    RemoveColor(index);
  } else {
    if (!SetColor(index, ZnNamedColorGetColor(color), color.name)) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
      return;
    }
    // A colour and a pattern never share an index.
    RemovePatternId(index);
  }
  RedrawIfOpenControl();
}

void ZnObject::GetColors(ZnExecContext& context, bool effective, ZnStringRef* r_colors) {
  ZnListRef lines = nullptr;
  bool ok = ZnListCreateMutable('\n', &lines);
  for (uint32_t index = 0; ok && index < kIndexCount; ++index) {
    ZnNamedColor color = {nullptr, 0, 0, 0};
    GetColorAt(context, index, effective, &color);
    ZnValueRef text = nullptr;
    ok = kZnNamedColorType.format(context, &color, &text) && ZnListAppend(lines, text);
    if (text != nullptr) ZnValueRelease(text);
    kZnNamedColorType.free(context, &color);
  }
  if (ok && ZnListCopyAsStringAndRelease(lines, r_colors)) return;
  if (lines != nullptr) ZnValueRelease(lines);
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

void ZnObject::SetColors(ZnExecContext& context, ZnStringRef colors) {
  ZnStringRef lines[kIndexCount] = {};
  const uint32_t count = SplitLines(colors, lines, kIndexCount);
  for (uint32_t index = 0; index < count; ++index) {
    if (ZnStringIsEmpty(lines[index])) {
      RemoveColor(index);
      continue;
    }
    ZnNamedColor color = {nullptr, 0, 0, 0};
    if (!kZnNamedColorType.parse(context, lines[index], &color)) {
      context.status = kZnExecStatusError;
      break;
    }
    RemovePatternId(index);
    if (!SetColor(index, ZnNamedColorGetColor(color), color.name)) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
    }
    kZnNamedColorType.free(context, &color);
    if (context.IsFailedStatus()) break;
  }
  for (uint32_t i = 0; i < count; ++i) ZnValueRelease(lines[i]);
  if (!context.IsFailedStatus()) RedrawIfOpenControl();
}

// ---- Colours as pixels -----------------------------------------------------------------

bool ZnObject::GetEffectiveColor(uint32_t index, ZnColor* r_color) const {
  for (const ZnObject* object = this; object != nullptr; object = object->GetParent())
    if (object->GetColor(index, r_color)) return true;
  // The dispatcher's defaults (the platform's theme colours are not asked
  // for: there are none headless).
  return ZnDispatch::GetDefaultColor(kFirstColorProperty + index, r_color);
}

bool ZnObject::FindEffectivePattern(uint32_t index, uint32_t* r_image_id, const ZnObject** r_owner) const {
  for (const ZnObject* object = this; object != nullptr; object = object->GetParent()) {
    ZnColor color = {0, 0, 0, 0};
    if (object->GetPatternId(index, r_image_id)) {
      *r_owner = object;
      return true;
    }
    if (object->GetColor(index, &color)) return false;
  }
  return false;
}

void ZnObject::GetPixelAt(ZnExecContext&, uint32_t index, bool effective, uint32_t* r_pixel) {
  ZnColor color = {0, 0, 0, 0};
  if (GetColor(index, &color)) {
    *r_pixel = ZnColorPixel(color);
    return;
  }
  if (!effective) {
    *r_pixel = 0;
    return;
  }
  // The nearest colour along the parents, else the dispatcher's pixel (the
  // screen's colours).
  for (const ZnObject* object = GetParent(); object != nullptr; object = object->GetParent()) {
    if (object->GetColor(index, &color)) {
      *r_pixel = ZnColorPixel(color);
      return;
    }
  }
  *r_pixel = index < kIndexCount ? ZnDispatch::GetDefaultPixel(kFirstPixelProperty + index) : 0;
}

void ZnObject::SetPixelAt(ZnExecContext& context, uint32_t index, const uint32_t* pixel) {
  if (pixel == nullptr || index >= kIndexCount) return;
  // The pixel keeps a pattern of the same index in place.
  ZnColor color = {static_cast<uint16_t>(((*pixel >> 16) & 0xFF) * 257),
                   static_cast<uint16_t>(((*pixel >> 8) & 0xFF) * 257), static_cast<uint16_t>((*pixel & 0xFF) * 257),
                   0};
  if (!SetColor(index, color, nullptr)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return;
  }
  RedrawIfOpenControl();
}

// ---- Patterns -----------------------------------------------------------------------------

void ZnObject::GetPatternAt(ZnExecContext&, uint32_t index, bool effective, uint32_t** x_pattern) {
  uint32_t image_id = 0;
  for (const ZnObject* object = this; object != nullptr; object = effective ? object->GetParent() : nullptr) {
    if (object->GetPatternId(index, &image_id)) {
      **x_pattern = PatternNumber(image_id);
      return;
    }
  }
  *x_pattern = nullptr;
}

void ZnObject::SetPatternAt(ZnExecContext& context, uint32_t index, const uint32_t* pattern) {
  if (index >= kIndexCount) return;
  // The images of patterns are tracked by the image code once it exists.
  if (pattern == nullptr || *pattern == 0) {
    RemovePatternId(index);
  } else {
    if (!SetPatternId(index, PatternImageId(*pattern))) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
      return;
    }
    // A colour and a pattern never share an index.
    RemoveColor(index);
  }
  RedrawIfOpenControl();
}

void ZnObject::GetPatterns(ZnExecContext& context, bool effective, ZnStringRef* r_patterns) {
  ZnListRef lines = nullptr;
  bool ok = ZnListCreateMutable('\n', &lines);
  for (uint32_t index = 0; ok && index < kIndexCount; ++index) {
    uint32_t buffer = 0;
    uint32_t* pattern = &buffer;
    GetPatternAt(context, index, effective, &pattern);
    ok = pattern != nullptr ? ZnListAppendFormat(lines, "%d", static_cast<int32_t>(*pattern))
                            : ZnListAppend(lines, kZnEmptyString);
  }
  if (ok && ZnListCopyAsStringAndRelease(lines, r_patterns)) return;
  if (lines != nullptr) ZnValueRelease(lines);
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

void ZnObject::SetPatterns(ZnExecContext& context, ZnStringRef patterns) {
  ZnProperListRef lines = nullptr;
  if (!ZnStringSplitByDelimiter(patterns, ZnSTR("\n"), kZnStringOptionExact, &lines)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return;
  }
  bool last_was_number = true;
  uint32_t index = 0;
  ZnValueRef line = nullptr;
  for (uint32_t position = 0; index < kIndexCount && ZnProperListIterate(lines, &position, &line); ++index) {
    auto* text = static_cast<ZnStringRef>(line);
    // An empty line leaves its pattern as it is.
    if (ZnStringIsEmpty(text)) continue;
    int32_t number = 0;
    last_was_number = ZnUtilStringToInt32(text, &number);
    if (!last_was_number) continue;
    uint32_t pattern = static_cast<uint32_t>(number);
    SetPatternAt(context, index, &pattern);
  }
  ZnValueRelease(lines);
  if (!last_was_number) context.status = kZnExecStatusError;
}

// ---- Flags ------------------------------------------------------------------------------------

void ZnObject::SetShowBorder(ZnExecContext&, bool on) {
  if (ChangeFlags(on, kZnObjectFlagShowBorder)) RedrawIfOpenControl();
}

void ZnObject::SetOpaque(ZnExecContext&, bool on) {
  if (ChangeFlags(on, kZnObjectFlagOpaque)) RedrawIfOpenControl();
}

void ZnObject::SetThreeD(ZnExecContext&, bool on) {
  if (ChangeFlags(on, kZnObjectFlagThreeD)) RedrawIfOpenControl();
}

void ZnObject::SetShowFocusBorder(ZnExecContext&, bool on) {
  // The area grown by the old border width is drawn again, changed or not.
  (void)GetFocusBorderWidth();
  ChangeExtraFlags(!on, kZnObjectExtraNoFocusBorder);
  RedrawIfOpenControl();
}

void ZnObject::SetTraversalOn(ZnExecContext&, bool on) {
  bool changed = ChangeFlags(on, kZnObjectFlagTraversalOn);
  if (!on) SetStateBits(false, kZnObjectStateFocused);
  if (changed) RedrawIfOpenControl();
}

void ZnObject::SetPenWidth(ZnExecContext&, uint32_t width) {
  border_width_ = static_cast<uint8_t>(width);
  RedrawIfOpenControl();
}

void ZnObject::GetShadow(ZnExecContext&, ZnShadowValue* r_shadow) {
  *r_shadow = {1, static_cast<int16_t>((flags_ & kZnObjectFlagShadow) != 0 ? 1 : 0)};
}

void ZnObject::SetShadow(ZnExecContext&, const ZnShadowValue& shadow) {
  if (shadow.is_boolean != 0) {
    if (ChangeFlags(shadow.value != 0, kZnObjectFlagShadow)) RedrawIfOpenControl();
    return;
  }
  // A number turns the shadow on at that offset.
  SetFlagBits(true, kZnObjectFlagShadow);
  shadow_offset_ = static_cast<int8_t>(shadow.value);
}

void ZnObject::SetShadowOffset(ZnExecContext&, int32_t offset) {
  shadow_offset_ = static_cast<int8_t>(offset);
  RedrawIfOpenControl();
}

// ---- Visibility and the enabled state -----------------------------------------------------------

void ZnObject::SetVisible(ZnExecContext&, uint32_t, bool on) {
  ZnControl* control = ZnControl::From(this);
  const ZnRectangle old_visible = control != nullptr ? control->GetVisibleRect() : ZnRectangle{0, 0, 0, 0};
  if (!ChangeFlags(on, kZnObjectFlagVisible)) return;
  // An open stack shows or hides its window (one still opening is shown
  // once its open messages ran).
  ZnStack* stack = ZnStack::From(this);
  if (stack != nullptr && stack->IsOpen() && stack->GetWindow() != nullptr && Znscreen != nullptr &&
      (stack->GetState() & kZnStackStateOpening) == 0) {
    if (on) {
      stack->ShowWindow();
    } else {
      Znscreen->HideWindow(stack->GetWindow());
    }
  }
  NotePropertyChanged(kZnPropertyVisible);
  NotifyLayerVisibilityChanged(on);
  if (control != nullptr) {
    control->RedrawAfterVisibilityChange(old_visible);
  } else {
    RedrawIfOpenControl();
  }
  VisibilityChanged();
}

void ZnObject::SetInvisible(ZnExecContext& context, uint32_t part, bool on) { SetVisible(context, part, !on); }

void ZnObject::SetDisabled(ZnExecContext&, uint32_t part, bool on) {
  bool changed = ChangeFlags(on, kZnObjectFlagDisabled);
  if (on && (state_ & kZnObjectStateFocused) != 0) {
    ZnObject* card = ZnObject::From(GetCard(part));
    if (card != nullptr) card->FocusOut();
  }
  if (changed) RedrawIfOpenControl();
}

void ZnObject::SetEnabled(ZnExecContext& context, uint32_t part, bool on) { SetDisabled(context, part, !on); }

// ---- Ink, selection, blending ---------------------------------------------------------------------

void ZnObject::SetInk(ZnExecContext&, uint32_t ink) {
  if (ink == ink_) return;
  ink_ = static_cast<uint8_t>(ink);
  RedrawIfOpenControl();
}

void ZnObject::SetCantSelect(ZnExecContext&, bool on) {
  ChangeExtraFlags(on, kZnObjectExtraCantSelect);
  RedrawIfOpenControl();
}

void ZnObject::SetBlendLevel(ZnExecContext&, uint32_t level) {
  uint8_t opacity = level <= 100 ? static_cast<uint8_t>(100 - level) : 0;
  if (opacity == opacity_) return;
  opacity_ = opacity;
  RedrawIfOpenControl();
}

// ---- Theme ------------------------------------------------------------------------------------------

uint32_t ZnObject::GetEffectiveTheme() const {
  for (const ZnObject* object = this; object != nullptr; object = object->GetParent())
    if (object->theme_ != 0) return object->theme_;
  return 1;
}

void ZnObject::GetThemeProperty(ZnExecContext&, bool effective, uint32_t* r_theme) {
  *r_theme = effective ? GetEffectiveTheme() : theme_;
}

void ZnObject::SetTheme(ZnExecContext&, uint32_t theme) {
  // The font follows the theme once fonts exist.
  theme_ = theme;
  RedrawIfOpenControl();
}

void ZnObject::GetThemeClass(ZnExecContext&, bool effective, uint32_t* r_theme_class) {
  *r_theme_class = effective ? GetTheme() : theme_class_;
}

void ZnObject::SetThemeClass(ZnExecContext&, uint32_t theme_class) {
  theme_class_ = theme_class;
  RedrawIfOpenControl();
}
