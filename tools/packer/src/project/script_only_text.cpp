/*
 * Tests script bytes in a fixed order, first for a byte-order mark and then for strict UTF-8, and
 * gives back the bytes to store.
 */
#include "project/script_only_text.h"

#include "engine/stream_handle.h"
#include "text/utf8_text.h"

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

}  // namespace

std::string StoredScriptOnlyText(const std::string& bytes, ScriptOnlyTextForm* r_form) {
  uint32_t mark_length = 0;
  // The loader's own probe decides what counts as a mark.
  if (ZnSTextDetectBOM(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                       &mark_length) != kZnFileEncodingNative) {
    *r_form = ScriptOnlyTextForm::kMarked;
    return bytes;
  }
  // Pure ASCII passes this test too, so it also gains the mark.
  if (!IsUtf8(bytes)) {
    *r_form = ScriptOnlyTextForm::kWindows1252;
    return bytes;
  }
  *r_form = ScriptOnlyTextForm::kUtf8MarkAdded;
  return kUtf8Mark + bytes;
}
