// The text-format properties: each read exports a range of a card's text,
// each set imports a new paragraph ring and puts it in place of the range
// while the field's import guard is held.
#include "fields/formats/format_properties.h"

#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kPropertyText = 568;

// Drops the pending error and leaves only the error status on the context, so the caller of a
// property sees a plain failure without details.
void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// Holds the field's import-in-progress bit while a set builds and installs
// its paragraphs.
class ImportScope {
 public:
  // BeginTextImport decides whether the scope is held. A refused scope must not end the import,
  // because the bit then belongs to the outer set that is still running.
  ImportScope(ZnField* field, bool html) : field_(field), held_(field->BeginTextImport(html)) {}
  ~ImportScope() {
    if (held_) field_->EndTextImport();
  }
  // A copy would call EndTextImport a second time, so copying is ruled out.
  ImportScope(const ImportScope&) = delete;
  ImportScope& operator=(const ImportScope&) = delete;
  bool Held() const { return held_; }

 private:
  ZnField* field_;
  bool held_;
};

}  // namespace

void ZnFieldGetHtmlText(ZnExecContext& context, ZnField* field, uint32_t part, int32_t start, int32_t end,
                        bool effective, ZnValueRef* r_value) {
  ZnDataRef data = nullptr;
  if (!ZnHtmlExport(field, field->GetCardParagraphs(part), start, end, effective, &data)) {
    Failed(context);
    return;
  }
  ZnStringRef text = nullptr;
  const bool ok = ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(ZnDataGetBytePtr(data)),
                                                ZnDataGetLength(data), &text);
  // The exported data is released before ok is tested, so both outcomes give it up.
  ZnValueRelease(data);
  if (!ok) {
    Failed(context);
    return;
  }
  *r_value = text;
}

void ZnFieldGetRtfText(ZnExecContext& context, ZnField* field, uint32_t part, int32_t start, int32_t end,
                       ZnValueRef* r_value) {
  ZnStringRef text = nullptr;
  if (!ZnRtfExport(field, field->GetCardParagraphs(part), start, end, &text)) {
    Failed(context);
    return;
  }
  *r_value = text;
}

void ZnFieldGetStyledText(ZnExecContext& context, ZnField* field, uint32_t part, int32_t start, int32_t end,
                          bool formatted, bool effective, ZnValueRef* r_value) {
  ZnArrayRef array = nullptr;
  if (!ZnStyledTextExport(context, field, field->GetCardParagraphs(part), start, end, formatted, effective, &array)) {
    Failed(context);
    return;
  }
  *r_value = array;
}

void ZnFieldSetFormattedText(ZnExecContext& context, ZnField* field, uint32_t part, bool whole, int32_t start,
                             int32_t end, ZnTextFormat format, ZnValueRef value) {
  // The scope lives until the function returns, so the guard covers the building of the ring, its
  // installation and the relayout, on the failing paths too.
  ImportScope scope(field, format == ZnTextFormat::kHtml);
  // A nested HTML set is refused with the reason in the result, and no error.
  if (!scope.Held()) return;
  ZnParagraph* ring = nullptr;
  switch (format) {
    case ZnTextFormat::kHtml:
      ring = ZnHtmlImport(field, value);
      break;
    case ZnTextFormat::kRtf: {
      bool complete = true;
      ring = ZnFieldImportRtf(field, value, &complete);
      break;
    }
    case ZnTextFormat::kStyled:
      ring = ZnStyledTextImport(context, field, value);
      // A styled import may give no ring without reporting an error. An empty plain-text ring then
      // stands in, so the set clears the range instead of failing.
      if (ring == nullptr && !context.IsFailedStatus()) ring = ZnFieldImportPlainText(field, kZnEmptyString);
      break;
  }
  if (ring == nullptr) {
    // An error status that the import has already set is kept as it is; only a silent failure is
    // turned into one here.
    if (!context.IsFailedStatus()) Failed(context);
    return;
  }
  // For a whole-card set both ends become the same marker value, and the caller's start and end
  // are ignored.
  const int32_t from = whole ? kZnFieldWholeText : start;
  const int32_t to = whole ? kZnFieldWholeText : end;
  if (!field->SetParagraphsForCard(ring, part, from, to, false)) {
    Failed(context);
    return;
  }
  // Reached only once the new paragraphs are in place, so a failed set neither announces a change
  // nor lays the field out again.
  field->NotePropertyChanged(kPropertyText);
  field->RelayoutIfOpen(ZnField::RelayoutKind::kKeepingScroll);
}
