// Effective text attributes: what an object inherits from its parents, and
// how its attributes travel in saved records (by index into the logical
// font table, or before logical fonts as a name, size and style).
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "objects/logical_font_table.h"
#include "objects/stack.h"
#include "objects/object.h"
#include "script/exec_context_ops.h"

namespace {

// The attributes of an object that sets none, at the top of every chain.
constexpr uint16_t kDefaultTextSize = 14;
constexpr uint16_t kDefaultTextStyle = 0;
// A chain longer than this leads back into itself.
constexpr uint32_t kMaximumChain = 1024;

}  // namespace

// The returned bits tell which attributes some object in the chain sets; the others keep the
// defaults. The name is handed out without a retain, so callers must not release it.
uint8_t ZnObject::GetFontAttrs(ZnNameRef* r_name, uint16_t* r_size, uint16_t* r_style) const {
  ZnNameRef name = ZnNAME("Helvetica");
  uint16_t size = kDefaultTextSize;
  uint16_t style = kDefaultTextStyle;
  uint8_t found = 0;
  // The nearest object that sets an attribute gives it. An object without a
  // parent inherits from the default stack, once per walk.
  bool took_default_stack = false;
  const ZnObject* object = this;
  for (uint32_t depth = 0; object != nullptr && depth < kMaximumChain && found != kZnObjectTextAttributesSet; ++depth) {
    // Masking out what is already found lets the nearest object win. If a field sets only size 18
    // and its card sets size 12 and a font, the result is size 18 in the card's font.
    uint8_t own = static_cast<uint8_t>(object->text_attr_flags_ & kZnObjectTextAttributesSet & ~found);
    if (own != 0 && object->text_attrs_ != nullptr) {
      if ((own & kZnObjectTextFontSet) != 0) name = object->text_attrs_->font_name;
      if ((own & kZnObjectTextSizeSet) != 0) size = object->text_attrs_->size;
      if ((own & kZnObjectTextStyleSet) != 0) style = object->text_attrs_->style;
      found |= own;
    }
    const ZnObject* next = object->GetParent();
    if (next == nullptr && !took_default_stack) {
      took_default_stack = true;
      next = From(Zndefaultstack.Get());
      // When the walk ends at the default stack itself, it must not visit it again.
      if (next == object) next = nullptr;
    }
    object = next;
  }
  *r_name = name;
  *r_size = size;
  *r_style = style;
  return found;
}

// An object with no attributes of its own still needs saving when its parent has the Unicode flag.
bool ZnObject::HasTextAttributesToSave() const {
  if ((text_attr_flags_ & (kZnObjectTextAttributesSet | kZnObjectTextUnicode)) != 0 || text_height_ != 0) return true;
  ZnObject* parent = GetParent();
  return parent != nullptr && (parent->text_attr_flags_ & kZnObjectTextUnicode) != 0;
}

uint16_t ZnObject::GetLogicalFontIndex() const {
  const ZnLogicalFontKey key = ZnLogicalFontKeyOfObject(this);
  return ZnLogicalFontTableFind(key.name, key.style, key.size, key.unicode);
}

void ZnObject::SetFontFromLogicalFont(uint16_t index) {
  ZnNameRef name = nullptr;
  uint16_t style = 0;
  uint16_t size = 0;
  bool unicode = false;
  // Read before the release, so the choice of attributes survives whatever that clears. Only
  // attributes already marked as set are taken from the table, so these flags must be in place
  // before the call.
  uint8_t explicit_bits = text_attr_flags_ & kZnObjectTextAttributesSet;
  ReleaseTextAttributes();
  ZnLogicalFontTableGet(index, &name, &style, &size, &unicode);
  if (unicode) text_attr_flags_ |= kZnObjectTextUnicodeFont;
  if (explicit_bits != 0 && !SetTextAttributes(name, style, size, explicit_bits)) ZnExecDropPendingError();
}

bool ZnObject::SetFontAttributesFromText(ZnStringRef name, uint16_t size, uint16_t style) {
  ZnNameRef font = nullptr;
  if (!ZnNameCreate(name == nullptr ? kZnEmptyString : name, &font)) return false;
  bool set = SetTextAttributes(font, style, size, kZnObjectTextAttributesSet);
  ZnValueRelease(font);
  return set;
}

uint16_t ZnObject::GetEffectiveTextHeight() const {
  if (text_height_ != 0) return text_height_;
  ZnNameRef name = nullptr;
  uint16_t size = 0;
  uint16_t style = 0;
  GetFontAttrs(&name, &size, &style);
  // Without a height of its own, a line is four thirds of the text size, rounded down: size 14
  // gives 56 / 3 = 18.
  return static_cast<uint16_t>(uint32_t{size} * 4 / 3);
}

// ---- The font handle ---------------------------------------------------------------------

ZnFont* ZnObject::ComputeFont() const {
  // The caller owns the returned reference. Images have no font and give null.
  if (GetType() == kZnObjectTypeImage) return nullptr;
  const ZnObject* parent = GetParent();
  const bool own = (text_attr_flags_ & kZnObjectTextAttributesSet) != 0;
  ZnFont* parent_font = nullptr;
  // An unmapped parent computes its own font in turn, so this can climb the whole chain of
  // parents.
  if (parent != nullptr) parent_font = parent->CopyFontHandle();
  ZnFont* font = nullptr;
  if (!own && parent_font != nullptr) {
    font = ZnFontRetain(parent_font);
  } else {
    ZnNameRef name = nullptr;
    uint16_t size = 0;
    uint16_t style = 0;
    GetFontAttrs(&name, &size, &style);
    uint32_t flags = ZnFontComputeFlagsFromStyle(style);
    const ZnStack* stack = ZnStack::From(const_cast<ZnObject*>(this)->GetStackObject());
    // Printer metrics carry over from the parent's font, even when this object sets its own
    // attributes.
    if (ZnFontHasPrinterMetrics(parent_font) ||
        (stack != nullptr && stack->NeedsScaledFonts()))
      flags |= kZnFontFlagPrinterMetrics;
    if (!ZnFontCreate(name, flags, size, &font)) {
      ZnExecDropPendingError();
      font = nullptr;
    }
  }
  // Drops only the reference taken above; a shared font has its own retain by now.
  ZnFontRelease(parent_font);
  return font;
}

// Either way the caller gets a reference to release. A computed font is not stored in font_.
ZnFont* ZnObject::CopyFontHandle() const { return font_ != nullptr ? ZnFontRetain(font_) : ComputeFont(); }

void ZnObject::ReleaseFont() {
  ZnFontRelease(font_);
  font_ = nullptr;
}

// Returns true when the font changed or force is set. An object without attributes of its own
// shares parent_font directly.
bool ZnObject::MapFont(ZnFont* parent_font, bool force) {
  ZnFont* old = font_;
  if (parent_font != nullptr && (text_attr_flags_ & kZnObjectTextAttributesSet) == 0) {
    if (old == parent_font) return force;
    font_ = ZnFontRetain(parent_font);
    ZnFontRelease(old);
    return true;
  }
  // The old font is released only after the comparison. Freed earlier, its address could be reused
  // by the new font and hide the change.
  font_ = ComputeFont();
  bool changed = font_ != old;
  ZnFontRelease(old);
  return changed || force;
}
