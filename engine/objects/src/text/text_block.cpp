// Blocks: construction and copying, the range, splitting, likeness, the
// attribute record and its setters, the value form of the attributes, and
// opening (resolving the font and the image).
#include "objects/text_block.h"

#include <new>

#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "objects/object.h"
#include "objects/paragraph.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "text/field_values.h"

namespace {

ZnValueRef RetainOrNull(ZnValueRef value) { return value != nullptr ? ZnValueRetain(value) : nullptr; }

// Takes the slot by reference so that it ends up null. A second release of the same slot then does
// nothing.
void ReleaseOrNull(ZnValueRef& value) {
  if (value != nullptr) ZnValueRelease(value);
  value = nullptr;
}

// A null result means either no source color or a failed allocation. The copy constructor compares
// with the source to tell the two apart.
ZnRunColor* CopyColor(const ZnRunColor* color) {
  if (color == nullptr) return nullptr;
  return new (std::nothrow) ZnRunColor(*color);
}

// 0xAARRGGBB with alpha 0xFF from the high bytes of the channels, and back
// (each 8-bit channel times 257).
uint32_t PackColor(const ZnRunColor& color) {
  // The low byte of each channel is lost: red 0xFFFF, green 0x8000 and blue 0x0012 pack to
  // 0xFFFF8000.
  return 0xFF000000u | (uint32_t{color.red} >> 8) << 16 | (uint32_t{color.green} >> 8) << 8 |
         (uint32_t{color.blue} >> 8);
}

ZnRunColor UnpackColor(uint32_t packed) {
  // Multiplying by 257 repeats the byte in both halves, so 0x80 becomes 0x8080 and 0xFF reaches
  // the full 0xFFFF. A channel of 0x1234 that goes through both functions comes back as 0x1212.
  // The alpha byte is ignored.
  return {static_cast<uint16_t>(((packed >> 16) & 0xFF) * 257), static_cast<uint16_t>(((packed >> 8) & 0xFF) * 257),
          static_cast<uint16_t>((packed & 0xFF) * 257)};
}

// Two nulls are equal, but null and an empty string are not. The pointer test comes first because
// interned strings with the same text share one reference.
bool SameString(ZnStringRef left, ZnStringRef right) {
  if (left == right) return true;
  if (left == nullptr || right == nullptr) return false;
  return ZnStringIsEqualTo(left, right, kZnStringOptionExact);
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

ZnBlock::ZnBlock() = default;

// The copy gets a fresh list node, so it starts outside the source's list. The open count, font,
// width and image handle are not carried over; an owner that needs the copy open must open it, as
// SplitAt does.
ZnBlock::ZnBlock(const ZnBlock& source)
    : ZnListNode(),
      paragraph_(source.paragraph_),
      flags_(source.flags_),
      start_(source.start_),
      length_(source.length_),
      level_(source.level_) {
  if (source.attrs_ == nullptr) return;
  attrs_ = new (std::nothrow) ZnBlockAttrs();
  if (attrs_ == nullptr) {
    // Without a record no attribute bit may stay set, because a bit promises a value in the
    // record. The copy survives as a plain run with the same range.
    flags_ &= ~kZnBlockAttrMask;
    return;
  }
  const ZnBlockAttrs& from = *source.attrs_;
  attrs_->text_color = CopyColor(from.text_color);
  attrs_->back_color = CopyColor(from.back_color);
  // A color that failed to copy loses its bit too, so that the bit and the pointer keep agreeing.
  if (from.text_color != nullptr && attrs_->text_color == nullptr) flags_ &= ~kZnBlockFlagTextColor;
  if (from.back_color != nullptr && attrs_->back_color == nullptr) flags_ &= ~kZnBlockFlagBackColor;
  // Strings and the font name are shared with the source. The copy takes a reference of its own to
  // each, which its ClearAttrs later releases.
  attrs_->link_text = static_cast<ZnStringRef>(RetainOrNull(from.link_text));
  attrs_->image_source = static_cast<ZnStringRef>(RetainOrNull(from.image_source));
  attrs_->metadata = static_cast<ZnStringRef>(RetainOrNull(from.metadata));
  attrs_->font_name = static_cast<ZnNameRef>(RetainOrNull(from.font_name));
  attrs_->text_size = from.text_size;
  attrs_->text_style = from.text_style;
  attrs_->text_shift = from.text_shift;
}

// Closes once for each opening still outstanding, so that the font and image are let go before the
// attribute record is freed.
ZnBlock::~ZnBlock() {
  while (open_count_ > 0) Close();
  ClearAttrs();
}

// ---- The range ------------------------------------------------------------------------------

void ZnBlock::SetRange(int32_t start, int32_t length) {
  start_ = start;
  length_ = length;
  // Zero marks the width as not measured. XOfIndex and IndexAtX measure the range themselves when
  // they find it.
  width_ = 0;
  // An image run that shrinks to no characters drops its whole attribute record, not just the
  // image source.
  if (length == 0 && HasImageSource()) ClearAttrs();
}

void ZnBlock::MoveBy(int32_t start_delta, int32_t length_delta) {
  start_ += start_delta;
  length_ += length_delta;
  // A pure shift covers the same number of characters, so the measured width is kept. This lets
  // runs behind an edit be moved without measuring them again.
  if (length_delta == 0) return;
  width_ = 0;
  if (length_ == 0 && HasImageSource()) ClearAttrs();
}

// This run keeps the part before index and the returned run takes the rest. With start 10, length
// 8 and index 14, this run becomes 10 to 14 and the copy 14 to 18. Null means the copy could not
// be allocated, and this run is then unchanged.
ZnBlock* ZnBlock::SplitAt(int32_t index) {
  auto* copy = new (std::nothrow) ZnBlock(*this);
  if (copy == nullptr) return nullptr;
  // The copy's range is set first because GetEnd() must still see the old length of this run.
  copy->SetRange(index, GetEnd() - index);
  SetRange(start_, index - start_);
  // The copy is opened once, however many openings this run has, and resolves its own font and
  // image.
  if (IsOpen()) copy->Open(zn_field_values::Font(paragraph_ != nullptr ? paragraph_->GetOwner() : nullptr));
  copy->InsertBefore(NextBlock());
  return copy;
}

bool ZnBlock::SameAttributes(const ZnBlock& other, bool ignore_display_bits) const {
  // Ignoring the display bits narrows the comparison by the three bits 0x18800000.
  const uint32_t mask = ignore_display_bits ? 0x2723c000u : 0x3fa3c000u;
  if ((flags_ & mask) != (other.flags_ & mask)) return false;
  // An image run is never like another run, even one with the same source, so two neighboring
  // images are not taken for one run.
  if (HasImageSource() || other.HasImageSource()) return false;
  // An empty record stands in for a missing one, so the comparisons below need no null checks.
  const ZnBlockAttrs empty = {};
  const ZnBlockAttrs& mine = attrs_ != nullptr ? *attrs_ : empty;
  const ZnBlockAttrs& theirs = other.attrs_ != nullptr ? *other.attrs_ : empty;
  // Names are compared by identity, not by their characters.
  if ((flags_ & kZnBlockFlagFontName) != 0 && mine.font_name != theirs.font_name) return false;
  if ((flags_ & kZnBlockFlagTextStyle) != 0 && mine.text_style != theirs.text_style) return false;
  if ((flags_ & kZnBlockFlagTextSize) != 0 && mine.text_size != theirs.text_size) return false;
  // The flag bit decides whether a link text counts; a clear bit makes it null whatever the record
  // holds.
  if (!SameString((flags_ & kZnBlockFlagLinkText) != 0 ? mine.link_text : nullptr,
                  (other.flags_ & kZnBlockFlagLinkText) != 0 ? theirs.link_text : nullptr))
    return false;
  // GetMetadata gives the empty string for a run without metadata, so no metadata and empty
  // metadata compare as equal.
  if (!SameString(GetMetadata(), other.GetMetadata())) return false;
  auto same_color = [](const ZnRunColor* a, const ZnRunColor* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->red == b->red && a->green == b->green && a->blue == b->blue;
  };
  if ((flags_ & kZnBlockFlagTextColor) != 0 && !same_color(mine.text_color, theirs.text_color)) return false;
  if ((flags_ & kZnBlockFlagBackColor) != 0 && !same_color(mine.back_color, theirs.back_color)) return false;
  if ((flags_ & kZnBlockFlagShift) != 0 && mine.text_shift != theirs.text_shift) return false;
  return level_ == other.level_;
}

// ---- Attributes -----------------------------------------------------------------------------

void ZnBlock::GetFontAttrs(const ZnFontAttrs* defaults, ZnNameRef* r_name, uint16_t* r_size,
                           uint16_t* r_style) const {
  // These values matter only when the run sets every font attribute itself. If any is missing, the
  // defaults or the field's attributes replace all three before the run's own are laid on top.
  // With defaults of size 12 and style 0, a run that sets just size 24 yields the default name, 24
  // and 0.
  ZnFontAttrs attrs = {ZnNAME("Helvetica"), 14, 0};
  if ((flags_ & kZnBlockFlagFontAttrs) != kZnBlockFlagFontAttrs)
    attrs = defaults != nullptr ? *defaults
                                : zn_field_values::FontAttrs(paragraph_ != nullptr ? paragraph_->GetOwner() : nullptr);
  if (attrs_ != nullptr) {
    if ((flags_ & kZnBlockFlagFontName) != 0 && attrs_->font_name != nullptr) attrs.name = attrs_->font_name;
    if ((flags_ & kZnBlockFlagTextSize) != 0) attrs.size = attrs_->text_size;
    if ((flags_ & kZnBlockFlagTextStyle) != 0) attrs.style = attrs_->text_style;
  }
  *r_name = attrs.name;
  *r_size = attrs.size;
  *r_style = attrs.style;
}

// Hands out the record's own reference without retaining it. It is good only until the attribute
// is next set or cleared, so a caller that keeps it must retain it.
ZnStringRef ZnBlock::GetLinkText() const {
  return (flags_ & kZnBlockFlagLinkText) != 0 && attrs_ != nullptr ? attrs_->link_text : nullptr;
}

ZnStringRef ZnBlock::GetImageSource() const {
  return (flags_ & kZnBlockFlagImageSource) != 0 && attrs_ != nullptr ? attrs_->image_source : nullptr;
}

// Unlike the link text and image source, missing metadata comes back as the empty string rather
// than null.
ZnStringRef ZnBlock::GetMetadata() const {
  if ((flags_ & kZnBlockFlagMetadata) != 0 && attrs_ != nullptr && attrs_->metadata != nullptr) return attrs_->metadata;
  return kZnEmptyString;
}

// On false the out parameter is left unwritten. GetAttrsRecord relies on this to keep zeros for
// absent attributes; the size, style, shift and color getters work the same way.
bool ZnBlock::GetFontName(ZnNameRef* r_name) const {
  if ((flags_ & kZnBlockFlagFontName) == 0 || attrs_ == nullptr) return false;
  *r_name = attrs_->font_name;
  return true;
}

bool ZnBlock::GetTextSize(uint16_t* r_size) const {
  if ((flags_ & kZnBlockFlagTextSize) == 0 || attrs_ == nullptr) return false;
  *r_size = attrs_->text_size;
  return true;
}

bool ZnBlock::GetTextStyle(uint16_t* r_style) const {
  if ((flags_ & kZnBlockFlagTextStyle) == 0 || attrs_ == nullptr) return false;
  *r_style = attrs_->text_style;
  return true;
}

bool ZnBlock::GetShift(int16_t* r_shift) const {
  if ((flags_ & kZnBlockFlagShift) == 0 || attrs_ == nullptr) return false;
  *r_shift = attrs_->text_shift;
  return true;
}

bool ZnBlock::GetTextColor(ZnRunColor* r_color) const {
  if ((flags_ & kZnBlockFlagTextColor) == 0 || attrs_ == nullptr || attrs_->text_color == nullptr) return false;
  *r_color = *attrs_->text_color;
  return true;
}

bool ZnBlock::GetBackColor(ZnRunColor* r_color) const {
  if ((flags_ & kZnBlockFlagBackColor) == 0 || attrs_ == nullptr || attrs_->back_color == nullptr) return false;
  *r_color = *attrs_->back_color;
  return true;
}

// The record is made on first need, so plain runs carry none. False means the allocation failed,
// and the setters then leave the run as it was.
bool ZnBlock::EnsureAttrs() {
  if (attrs_ != nullptr) return true;
  attrs_ = new (std::nothrow) ZnBlockAttrs();
  return attrs_ != nullptr;
}

// Setters call this last, after updating their bit. It also removes a record that EnsureAttrs made
// just to receive an empty value. Afterwards attrs_ may be null.
void ZnBlock::FreeAttrsIfEmpty() {
  if (attrs_ != nullptr && (flags_ & kZnBlockAttrMask) == 0) ClearAttrs();
}

// This state lives in the flag word alone and never creates an attribute record.
void ZnBlock::SetLinkPressed(bool on) {
  flags_ = on ? flags_ | kZnBlockFlagLinkPressed : flags_ & ~kZnBlockFlagLinkPressed;
}

void ZnBlock::SetVisited(bool on) { flags_ = on ? flags_ | kZnBlockFlagVisited : flags_ & ~kZnBlockFlagVisited; }

void ZnBlock::SetFlagged(bool on) { flags_ = on ? flags_ | kZnBlockFlagFlagged : flags_ & ~kZnBlockFlagFlagged; }

// Zero means no shift and is not stored as a value, so GetShift returns false after it.
void ZnBlock::SetShift(int16_t shift) {
  if (shift == 0) {
    flags_ &= ~kZnBlockFlagShift;
    if (attrs_ != nullptr) attrs_->text_shift = 0;
    FreeAttrsIfEmpty();
    return;
  }
  if (!EnsureAttrs()) return;
  attrs_->text_shift = shift;
  flags_ |= kZnBlockFlagShift;
}

namespace {

// The member pointer lets the text and back colors share this code. An existing color object is
// overwritten in place; a null color deletes it.
void SetColorSlot(ZnBlockAttrs* attrs, ZnRunColor* ZnBlockAttrs::*slot, const ZnRunColor* color) {
  if (color == nullptr) {
    delete (attrs->*slot);
    attrs->*slot = nullptr;
    return;
  }
  if (attrs->*slot == nullptr) attrs->*slot = new (std::nothrow) ZnRunColor;
  if (attrs->*slot != nullptr) *(attrs->*slot) = *color;
}

}  // namespace

void ZnBlock::SetTextColorRecord(const ZnRunColor* color) {
  // Clearing a color on a run without a record stops here instead of allocating a record only to
  // free it.
  if (color == nullptr && attrs_ == nullptr) return;
  if (!EnsureAttrs()) return;
  SetColorSlot(attrs_, &ZnBlockAttrs::text_color, color);
  // The bit follows the slot rather than the argument, so a failed color allocation leaves the
  // attribute absent.
  flags_ = attrs_->text_color != nullptr ? flags_ | kZnBlockFlagTextColor : flags_ & ~kZnBlockFlagTextColor;
  FreeAttrsIfEmpty();
}

void ZnBlock::SetBackColorRecord(const ZnRunColor* color) {
  if (color == nullptr && attrs_ == nullptr) return;
  if (!EnsureAttrs()) return;
  SetColorSlot(attrs_, &ZnBlockAttrs::back_color, color);
  flags_ = attrs_->back_color != nullptr ? flags_ | kZnBlockFlagBackColor : flags_ & ~kZnBlockFlagBackColor;
  FreeAttrsIfEmpty();
}

namespace {

// Stores an interned copy of a string attribute with its bit, or clears
// both for an empty value.
void SetStringSlot(ZnBlockAttrs* attrs, ZnStringRef ZnBlockAttrs::*slot, uint32_t bit, uint32_t* x_flags,
                   ZnStringRef value) {
  ZnValueRef old = attrs->*slot;
  attrs->*slot = nullptr;
  if (old != nullptr) ZnValueRelease(old);
  if (value == nullptr || ZnStringIsEmpty(value)) {
    *x_flags &= ~bit;
    return;
  }
  ZnValueRef interned = nullptr;
  // If interning fails, the pending error is dropped and the attribute ends up absent. The setter
  // has no way to report it.
  if (!ZnValueInter(value, &interned)) {
    ZnExecDropPendingError();
    *x_flags &= ~bit;
    return;
  }
  attrs->*slot = static_cast<ZnStringRef>(interned);
  *x_flags |= bit;
}

}  // namespace

// Null or empty text removes the link. The measured width is left alone, as it is for metadata.
void ZnBlock::SetLinkTextValue(ZnStringRef text) {
  if (!EnsureAttrs()) return;
  SetStringSlot(attrs_, &ZnBlockAttrs::link_text, kZnBlockFlagLinkText, &flags_, text);
  FreeAttrsIfEmpty();
}

void ZnBlock::SetImageSourceValue(ZnStringRef source) {
  if (!EnsureAttrs()) return;
  // The old image must go before the source changes, because ResolveImage returns at once while an
  // image is still held.
  CloseImage();
  SetStringSlot(attrs_, &ZnBlockAttrs::image_source, kZnBlockFlagImageSource, &flags_, source);
  width_ = 0;
  // A closed run only records the source; Open looks the image up later.
  if (IsOpen() && HasImageSource()) ResolveImage();
  FreeAttrsIfEmpty();
}

void ZnBlock::SetMetadataValue(ZnStringRef metadata) {
  if (!EnsureAttrs()) return;
  SetStringSlot(attrs_, &ZnBlockAttrs::metadata, kZnBlockFlagMetadata, &flags_, metadata);
  FreeAttrsIfEmpty();
}

// Null or an empty name gives the run back its default font name. This setter and those for size
// and style do not touch font_; an open run picks up the change through RefreshFont.
void ZnBlock::SetTextFontValue(ZnNameRef name) {
  if (!EnsureAttrs()) return;
  ZnValueRef old = attrs_->font_name;
  attrs_->font_name = nullptr;
  if (old != nullptr) ZnValueRelease(old);
  if (name == nullptr || ZnNameIsEmpty(name)) {
    flags_ &= ~kZnBlockFlagFontName;
  } else {
    attrs_->font_name = static_cast<ZnNameRef>(ZnValueRetain(name));
    flags_ |= kZnBlockFlagFontName;
  }
  width_ = 0;
  FreeAttrsIfEmpty();
}

void ZnBlock::SetTextSizeValue(uint16_t size) {
  // Zero removes the run's own size. The old number may stay in the record, which is harmless
  // because readers check the bit first.
  if (size == 0) {
    flags_ &= ~kZnBlockFlagTextSize;
    FreeAttrsIfEmpty();
  } else if (EnsureAttrs()) {
    attrs_->text_size = size;
    flags_ |= kZnBlockFlagTextSize;
  }
  width_ = 0;
}

void ZnBlock::SetTextStyleValue(uint16_t style) {
  // Style zero also means that the run has no style of its own, so GetFontAttrs falls back to the
  // default style.
  if (style == 0) {
    flags_ &= ~kZnBlockFlagTextStyle;
    FreeAttrsIfEmpty();
  } else if (EnsureAttrs()) {
    attrs_->text_style = style;
    flags_ |= kZnBlockFlagTextStyle;
  }
  width_ = 0;
}

// Colors, font attributes and shift survive, and the record stays allocated even if nothing is
// left in it.
void ZnBlock::ClearStrings() {
  if (attrs_ != nullptr) {
    if (IsOpen()) CloseImage();
    ZnValueRef* slots[] = {reinterpret_cast<ZnValueRef*>(&attrs_->link_text),
                           reinterpret_cast<ZnValueRef*>(&attrs_->image_source),
                           reinterpret_cast<ZnValueRef*>(&attrs_->metadata)};
    for (ZnValueRef* slot : slots) ReleaseOrNull(*slot);
  }
  flags_ &= ~(kZnBlockFlagLinkText | kZnBlockFlagImageSource | kZnBlockFlagMetadata);
}

void ZnBlock::ClearAttrs() {
  ClearStrings();
  if (attrs_ != nullptr) {
    // ClearStrings closes the image only for an open run; this call covers the rest. The handle
    // lives in the record, so it has to be released before the record is deleted. A second call
    // does nothing.
    CloseImage();
    ZnValueRef name = attrs_->font_name;
    ReleaseOrNull(name);
    delete attrs_->text_color;
    delete attrs_->back_color;
    delete attrs_;
    attrs_ = nullptr;
  }
  flags_ &= ~kZnBlockAttrMask;
}

// The strings and the name in the record are borrowed, not retained, so they are valid only while
// this run keeps them.
void ZnBlock::GetAttrsRecord(ZnTextRunAttrs* r_record) const {
  ZnTextRunAttrs record = {};
  ZnRunColor color;
  if (GetTextColor(&color)) {
    record.present |= kZnRunAttrTextColor;
    record.text_color = PackColor(color);
  }
  if (GetBackColor(&color)) {
    record.present |= kZnRunAttrBackColor;
    record.back_color = PackColor(color);
  }
  if (GetLinkText() != nullptr) {
    record.present |= kZnRunAttrLinkText;
    record.link_text = GetLinkText();
  }
  if (GetImageSource() != nullptr) {
    record.present |= kZnRunAttrImageSource;
    record.image_source = GetImageSource();
  }
  // Reads the record directly, since GetMetadata would give the empty string for a run without
  // metadata and make it look present.
  if ((flags_ & kZnBlockFlagMetadata) != 0 && attrs_ != nullptr && attrs_->metadata != nullptr) {
    record.present |= kZnRunAttrMetadata;
    record.metadata = attrs_->metadata;
  }
  if (GetFontName(&record.font_name)) record.present |= kZnRunAttrFontName;
  if (GetTextStyle(&record.text_style)) record.present |= kZnRunAttrTextStyle;
  if (GetTextSize(&record.text_size)) record.present |= kZnRunAttrTextSize;
  if (GetShift(&record.text_shift)) record.present_more |= kZnRunAttrMoreShift;
  *r_record = record;
}

// Attributes not marked present keep their current value, so this merges into the run rather than
// replacing everything. A present but empty string, or a zero size, style or shift, removes that
// attribute.
void ZnBlock::SetAttrsRecord(const ZnTextRunAttrs& record) {
  if ((record.present & kZnRunAttrTextColor) != 0) {
    ZnRunColor color = UnpackColor(record.text_color);
    SetTextColorRecord(&color);
  }
  if ((record.present & kZnRunAttrBackColor) != 0) {
    ZnRunColor color = UnpackColor(record.back_color);
    SetBackColorRecord(&color);
  }
  if ((record.present_more & kZnRunAttrMoreShift) != 0) SetShift(record.text_shift);
  if ((record.present & kZnRunAttrLinkText) != 0) SetLinkTextValue(record.link_text);
  if ((record.present & kZnRunAttrImageSource) != 0) SetImageSourceValue(record.image_source);
  if ((record.present & kZnRunAttrMetadata) != 0) SetMetadataValue(record.metadata);
  if ((record.present & kZnRunAttrFontName) != 0) SetTextFontValue(record.font_name);
  if ((record.present & kZnRunAttrTextStyle) != 0) SetTextStyleValue(record.text_style);
  if ((record.present & kZnRunAttrTextSize) != 0) SetTextSizeValue(record.text_size);
}

// ---- Opening ----------------------------------------------------------------------------

void ZnBlock::Open(ZnFont* field_font) {
  // Openings are counted, and only the first resolves anything. A later call with another field
  // font leaves font_ alone; RefreshFont is the way to change it.
  open_count_ += 1;
  if (open_count_ != 1) return;
  ResolveFont(field_font);
  ResolveImage();
  width_ = 0;
}

void ZnBlock::Close() {
  // A surplus Close is ignored, so the count cannot go below zero.
  if (open_count_ == 0) return;
  open_count_ -= 1;
  if (open_count_ != 0) return;
  CloseImage();
  ZnFontRelease(font_);
  font_ = nullptr;
}

void ZnBlock::ResolveFont(ZnFont* field_font) {
  ZnFont* old = font_;
  // A run without font attributes shares the field's font and holds a reference of its own to it,
  // so Close can release font_ in either case.
  if (!HasFontAttrs()) {
    font_ = ZnFontRetain(field_font);
  } else {
    ZnNameRef name = nullptr;
    uint16_t size = 0;
    uint16_t style = 0;
    GetFontAttrs(nullptr, &name, &size, &style);
    uint32_t flags = ZnFontComputeFlagsFromStyle(style);
    // The run takes printer metrics from the field's font so that both are measured alike.
    if (ZnFontHasPrinterMetrics(field_font)) flags |= kZnFontFlagPrinterMetrics;
    if (!ZnFontCreate(name, flags, size, &font_)) {
      // A font that cannot be created leaves font_ null on an open run, and the error is dropped.
      ZnExecDropPendingError();
      font_ = nullptr;
    }
  }
  // The old font is released last. If the new font is the same object, its count never reaches
  // zero in between.
  ZnFontRelease(old);
}

// Returns whether the run now has a different font, in which case its width must be measured
// again.
bool ZnBlock::RefreshFont(ZnFont* field_font) {
  if (!HasFontAttrs() && font_ == field_font) return false;
  // The extra reference keeps the old font alive through ResolveFont. Otherwise a new font could
  // be given the same address and the pointer comparison would miss the change.
  ZnFont* old = font_ != nullptr ? ZnFontRetain(font_) : nullptr;
  ResolveFont(field_font);
  const bool changed = font_ != old;
  ZnFontRelease(old);
  if (changed) width_ = 0;
  return changed;
}

void ZnBlock::ResolveImage() {
  // An image already held is kept; CloseImage has to run first for a new lookup.
  if (!HasImageSource() || attrs_->image != nullptr) return;
  ZnObject* field = zn_field_values::AsObject(paragraph_ != nullptr ? paragraph_->GetOwner() : nullptr);
  if (field == nullptr) return;
  ZnObject* image = nullptr;
  int32_t id = 0;
  // A source that reads as a number is an image id, so "1004" looks for id 1004. Any other text is
  // taken as the name of an image in the field's stack.
  if (ZnUtilStringToInt32(attrs_->image_source, &id)) {
    image = field->FindImageById(static_cast<uint32_t>(id));
  } else {
    ZnStack* stack = ZnStack::From(field->GetStackObject());
    ZnNameRef name = nullptr;
    if (stack != nullptr && ZnNameCreate(attrs_->image_source, &name)) {
      image = stack->FindObjectByName(kZnObjectTypeImage, name);
      ZnValueRelease(name);
    } else {
      ZnExecDropPendingError();
    }
  }
  if (image == nullptr || image->GetHandle() == nullptr) return;
  // The image is opened and its handle retained as a pair, and CloseImage undoes both. Holding the
  // handle rather than the object lets the run notice that the image has been deleted.
  image->Open();
  attrs_->image = image->GetHandle();
  attrs_->image->Retain();
}

void ZnBlock::CloseImage() {
  if (attrs_ == nullptr || attrs_->image == nullptr) return;
  ZnObjectHandle* handle = attrs_->image;
  // The slot is emptied before the image is closed, so nothing called from Close() can find the
  // image still attached to this run.
  attrs_->image = nullptr;
  ZnObject* image = ZnObject::From(handle->Get());
  // If the object is already gone there is nothing to close, but the handle still has to be
  // released.
  if (image != nullptr) image->Close();
  handle->Release();
}

ZnObject* ZnBlock::GetImage() const {
  if (attrs_ == nullptr || attrs_->image == nullptr) return nullptr;
  return ZnObject::From(attrs_->image->Get());
}

// Zero when no image is resolved, for example while the run is closed or when the source matched
// nothing.
uint16_t ZnBlock::GetImageWidth() const {
  ZnObject* image = GetImage();
  return image != nullptr ? image->GetRect().width : 0;
}

uint16_t ZnBlock::GetImageHeight() const {
  ZnObject* image = GetImage();
  return image != nullptr ? image->GetRect().height : 0;
}
