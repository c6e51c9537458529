// Runs that the imports append to paragraphs.
#include "fields/formats/run_style.h"

#include <vector>

#include "foundation/foundation.h"
#include "objects/paragraph.h"
#include "script/exec_context_ops.h"

namespace {

// Converts until the first unit without a native form; the partly filled native copy is then
// dropped and the string is made from the UTF-16 units.
bool MakeString(const std::u16string& units, ZnStringRef* r_string) {
  const auto* chars = reinterpret_cast<const ZnChar*>(units.data());
  const uint32_t count = static_cast<uint32_t>(units.size());
  std::vector<ZnNativeChar> native(count);
  bool all_native = true;
  for (uint32_t i = 0; i < count && all_native; ++i) all_native = ZnUnicodeUnitToNative(chars[i], &native[i]);
  if (all_native) return ZnStringCreateWithNativeChars(native.data(), count, r_string);
  return ZnStringCreateWithChars(chars, count, r_string);
}

}  // namespace

// A null paragraph counts as nothing to do and returns true. The text goes in before the style is
// built, so a failure while making a style string returns false with the unstyled run already in
// the paragraph.
bool ZnFieldAppendStyledRun(ZnParagraph* paragraph, const ZnRunStyle& style, const std::u16string& units) {
  if (paragraph == nullptr || units.empty()) return true;
  ZnStringRef text = nullptr;
  if (!MakeString(units, &text)) {
    // Failure is reported by the return value alone, so the pending error is cleared on each
    // failing path.
    ZnExecDropPendingError();
    return false;
  }
  ZnBlock* block = paragraph->AppendText(text);
  ZnValueRelease(text);
  if (block == nullptr) {
    ZnExecDropPendingError();
    return false;
  }
  // Starts with no attribute present. A bit is set only for a value that differs from the default,
  // so a zero size or an empty link leaves the attribute absent.
  ZnTextRunAttrs record = {};
  // These references belong to this function and stay alive until the record has been handed to
  // the block.
  ZnStringRef link = nullptr;
  ZnStringRef image = nullptr;
  ZnStringRef metadata = nullptr;
  ZnNameRef font = nullptr;
  bool ok = true;
  if (style.has_text_color) {
    record.present |= kZnRunAttrTextColor;
    record.text_color = style.text_color;
  }
  if (style.has_back_color) {
    record.present |= kZnRunAttrBackColor;
    record.back_color = style.back_color;
  }
  if (style.has_shift && style.shift != 0) {
    record.present_more |= kZnRunAttrMoreShift;
    record.text_shift = style.shift;
  }
  if (style.has_link && !style.link_text.empty()) {
    // The test of ok comes first, so after one failure no further string is created.
    ok = ok && ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(style.link_text.data()),
                                       static_cast<uint32_t>(style.link_text.size()), &link);
    record.present |= kZnRunAttrLinkText;
    record.link_text = link;
  }
  // The image source has no flag of its own; text that is not empty marks it as present.
  if (!style.image_source.empty()) {
    ok = ok && ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(style.image_source.data()),
                                       static_cast<uint32_t>(style.image_source.size()), &image);
    record.present |= kZnRunAttrImageSource;
    record.image_source = image;
  }
  if (style.has_metadata && !style.metadata.empty()) {
    ok = ok && ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(style.metadata.data()),
                                       static_cast<uint32_t>(style.metadata.size()), &metadata);
    record.present |= kZnRunAttrMetadata;
    record.metadata = metadata;
  }
  if (style.has_font && !style.font_name.empty()) {
    ok = ok && ZnNameCreateWithChars(reinterpret_cast<const ZnChar*>(style.font_name.data()),
                                     static_cast<uint32_t>(style.font_name.size()), &font);
    record.present |= kZnRunAttrFontName;
    record.font_name = font;
  }
  if (style.has_style && style.style != 0) {
    record.present |= kZnRunAttrTextStyle;
    record.text_style = style.style;
  }
  if (style.has_size && style.size != 0) {
    record.present |= kZnRunAttrTextSize;
    record.text_size = style.size;
  }
  // The record is applied whole or not at all: one failed string leaves the run without its other
  // attributes too.
  if (ok) block->SetAttrsRecord(record);
  // Runs on success and on failure alike; references that were not created are still null and are
  // passed over.
  for (ZnValueRef each : {static_cast<ZnValueRef>(link), static_cast<ZnValueRef>(image),
                          static_cast<ZnValueRef>(metadata), static_cast<ZnValueRef>(font)})
    if (each != nullptr) ZnValueRelease(each);
  if (!ok) ZnExecDropPendingError();
  return ok;
}
