// The text attributes an object sets for itself or inherits from its
// parents: textFont, textSize, textStyle (also one style attribute by
// index), textHeight, textAlign and encoding. An open object (or a stack
// under a live parent) takes the font of its new attributes at once.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/font.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kAlignmentBits = 0x600;

void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// After a new font, size or style: an open object, or a stack under a live
// parent, maps its font again from its parent's, and one whose font changed
// lays itself out again.
void RemapFont(ZnObject& object) {
  ZnObject* parent = object.GetParent();
  const bool stack_with_parent = object.GetType() == kZnObjectTypeStack && parent != nullptr;
  if (!object.IsOpen() && !stack_with_parent) return;
  if (object.MapFont(parent != nullptr ? parent->GetFont() : nullptr, false)) object.Recompute();
}

}  // namespace

bool ZnObject::SetFontAttributes(uint32_t mask, ZnNameRef font, uint16_t style, uint16_t size) {
  if (mask == 0) {
    ReleaseTextAttributes();
    return true;
  }
  uint8_t set = 0;
  uint8_t cleared = 0;
  if ((mask & kZnObjectTextFontSet) != 0) {
    if (font == nullptr || ZnNameIsEmpty(font)) {
      cleared |= kZnObjectTextFontSet;
    } else {
      set |= kZnObjectTextFontSet;
    }
  }
  if ((mask & kZnObjectTextStyleSet) != 0) (style == 0 ? cleared : set) |= kZnObjectTextStyleSet;
  if ((mask & kZnObjectTextSizeSet) != 0) (size == 0 ? cleared : set) |= kZnObjectTextSizeSet;
  if (set != 0 && !SetTextAttributes(font, style, size, set)) return false;
  text_attr_flags_ &= static_cast<uint8_t>(~cleared);
  if ((text_attr_flags_ & kZnObjectTextAttributesSet) == 0) ReleaseTextAttributes();
  return true;
}

// ---- Font, size and style -------------------------------------------------------------------

void ZnObject::GetTextFont(ZnExecContext& context, bool effective, ZnStringRef* r_font) {
  *r_font = nullptr;
  if (!effective && (text_attr_flags_ & kZnObjectTextFontSet) == 0) return;
  ZnNameRef font = nullptr;
  uint16_t size = 0;
  uint16_t style = 0;
  GetFontAttrs(&font, &size, &style);
  if (!ZnStringCopy(ZnNameGetString(font), r_font)) Failed(context);
}

void ZnObject::SetTextFont(ZnExecContext& context, ZnStringRef font) {
  if (font == nullptr || ZnStringIsEmpty(font)) {
    SetFontAttributes(kZnObjectTextFontSet, nullptr, 0, 0);
    RemapFont(*this);
    RedrawIfOpenControl();
    return;
  }
  // The name is the text up to its first comma.
  uint32_t comma = 0;
  uint32_t length = ZnStringGetLength(font);
  if (ZnStringFirstIndexOfChar(font, ',', 0, kZnStringOptionExact, &comma)) length = comma;
  ZnStringRef text = nullptr;
  ZnNameRef name = nullptr;
  bool made = ZnStringCopySubstring(font, 0, length, &text) && ZnNameCreate(text, &name);
  if (text != nullptr) ZnValueRelease(text);
  if (!made || !SetFontAttributes(kZnObjectTextFontSet, name, 0, 0)) {
    if (name != nullptr) ZnValueRelease(name);
    Failed(context);
    return;
  }
  ZnValueRelease(name);
  RemapFont(*this);
  RedrawIfOpenControl();
}

void ZnObject::GetTextSize(ZnExecContext&, bool effective, uint32_t** x_size) {
  if (!effective && (text_attr_flags_ & kZnObjectTextSizeSet) == 0) {
    *x_size = nullptr;
    return;
  }
  ZnNameRef font = nullptr;
  uint16_t size = 0;
  uint16_t style = 0;
  GetFontAttrs(&font, &size, &style);
  **x_size = size;
}

void ZnObject::SetTextSize(ZnExecContext& context, const uint32_t* size) {
  if (!SetFontAttributes(kZnObjectTextSizeSet, nullptr, 0, size != nullptr ? static_cast<uint16_t>(*size) : 0)) {
    Failed(context);
    return;
  }
  // A new size makes the text height automatic again.
  text_height_ = 0;
  RemapFont(*this);
  RedrawIfOpenControl();
}

void ZnObject::GetTextStyle(ZnExecContext&, bool effective, uint16_t* r_style) {
  if (!effective) {
    *r_style = (text_attr_flags_ & kZnObjectTextStyleSet) != 0 && text_attrs_ != nullptr ? text_attrs_->style : 0;
    return;
  }
  // The style of the nearest object that sets one, else plain.
  for (const ZnObject* object = this; object != nullptr; object = object->GetParent()) {
    if ((object->text_attr_flags_ & kZnObjectTextStyleSet) != 0 && object->text_attrs_ != nullptr) {
      *r_style = object->text_attrs_->style;
      return;
    }
  }
  *r_style = kZnTextStylePlain;
}

void ZnObject::SetTextStyle(ZnExecContext& context, uint16_t style) {
  if (!SetFontAttributes(kZnObjectTextStyleSet, nullptr, style, 0)) {
    Failed(context);
    return;
  }
  RemapFont(*this);
  RedrawIfOpenControl();
}

namespace {

// The attribute an index names and the style it applies to: the object's
// own style, else plain.
bool IndexedStyle(ZnExecContext& context, ZnObject& object, ZnNameRef index, uint32_t* r_attribute, uint16_t* r_style) {
  if (index == nullptr || !ZnFontStyleLookupIndex(ZnNameGetString(index), r_attribute)) {
    context.status = kZnExecStatusError;
    return false;
  }
  const ZnObjectTextAttributes* own = object.GetTextAttributes();
  *r_style =
      (object.GetTextAttributeFlags() & kZnObjectTextStyleSet) != 0 && own != nullptr ? own->style : kZnTextStylePlain;
  return true;
}

}  // namespace

void ZnObject::GetTextStyleIndexed(ZnExecContext& context, ZnNameRef index, bool* r_on) {
  uint32_t attribute = 0;
  uint16_t style = 0;
  if (IndexedStyle(context, *this, index, &attribute, &style)) *r_on = ZnFontStyleHasIndex(style, attribute);
}

void ZnObject::SetTextStyleIndexed(ZnExecContext& context, ZnNameRef index, bool on) {
  uint32_t attribute = 0;
  uint16_t style = 0;
  if (!IndexedStyle(context, *this, index, &attribute, &style)) return;
  ZnFontStyleSetIndex(&style, attribute, on);
  SetTextStyle(context, style);
}

// ---- Height, alignment, encoding --------------------------------------------------------------

void ZnObject::GetTextHeight(ZnExecContext&, bool effective, uint32_t** x_height) {
  if (text_height_ != 0) {
    **x_height = text_height_;
    return;
  }
  if (!effective) {
    *x_height = nullptr;
    return;
  }
  ZnNameRef font = nullptr;
  uint16_t size = 0;
  uint16_t style = 0;
  GetFontAttrs(&font, &size, &style);
  **x_height = 4u * size / 3u;
}

void ZnObject::SetTextHeight(ZnExecContext&, const uint32_t* height) {
  text_height_ = height != nullptr ? static_cast<uint16_t>(*height) : 0;
  Recompute();
  RedrawIfOpenControl();
}

void ZnObject::SetTextAlign(ZnExecContext&, const uint32_t* align) {
  flags_ = (flags_ & ~kAlignmentBits) | ((align != nullptr ? *align : 0) & kAlignmentBits);
  RedrawIfOpenControl();
}
