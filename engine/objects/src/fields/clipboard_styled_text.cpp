// The clipboards' conversions of styled text, through the template field:
// styled text data is the objects block of one styled-text object, read
// back in the template field's context.
#include "fields/clipboard_styled_text.h"

#include <climits>
#include <new>
#include <vector>

#include "engine/clipboard_hooks.h"
#include "engine/engine_globals.h"
#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "objects/field.h"
#include "objects/object_blobs.h"
#include "objects/paragraph.h"
#include "objects/stack_file.h"
#include "objects/styled_text.h"
#include "script/exec_context_ops.h"

namespace {

// Turns the clipboards' other text formats into styled text data and back, with a ring of
// paragraphs as the middle step. On the way in, an importer builds a ring in the template field
// and RingToData writes it out. On the way back, RingOf reads the data into a ring that the
// converter exports and then deletes. The converters reach the engine as one table of hooks, put
// in and taken out by the last two functions. A null result means that the conversion failed or
// that there was no template field.
ZnField* TemplateField() {
  return ZnField::From(static_cast<ZnObject*>(Zntemplates[kZnTemplateField]));
}

// The ring (taken) as styled text data: the block of one styled-text
// object, with the fonts its runs name. Null when it cannot be written.
ZnDataRef RingToData(ZnParagraph* ring) {
  // An importer that fails gives a null ring, so the converters can pass its result here
  // unchecked.
  if (ring == nullptr) return nullptr;
  ZnStyledText styled;
  // The local object takes the ring over, so callers must not use or delete the ring after this
  // call.
  styled.SetParagraphs(ring);
  ZnDataRef data = nullptr;
  if (!ZnObjectsToData(&styled, 0, &data)) return nullptr;
  return data;
}

ZnDataRef PlainTextToStyled(ZnStringRef text) {
  ZnField* field = TemplateField();
  return field != nullptr && text != nullptr ? RingToData(ZnFieldImportPlainText(field, text)) : nullptr;
}

ZnDataRef RtfToStyled(ZnDataRef rtf) {
  ZnField* field = TemplateField();
  if (field == nullptr || rtf == nullptr) return nullptr;
  bool complete = false;
  // The complete flag is not looked at: whatever ring the import gives is written.
  return RingToData(ZnFieldImportRtfBytes(field, ZnDataGetBytePtr(rtf), ZnDataGetLength(rtf), &complete));
}

ZnDataRef HtmlToStyled(ZnStringRef html) {
  ZnField* field = TemplateField();
  return field != nullptr && html != nullptr ? RingToData(ZnHtmlImport(field, html)) : nullptr;
}

ZnDataRef StyledArrayToStyled(ZnValueRef array) {
  ZnField* field = TemplateField();
  // The null test has to come before the type code is read, and a value that is not an array stops
  // here.
  if (field == nullptr || array == nullptr || ZnValueGetTypeCode(array) != kZnValueTypeCodeArray) return nullptr;
  ZnExecContext context;
  ZnParagraph* ring = ZnStyledTextImport(context, field, array);
  // A failed import may leave a script error pending. It is dropped, so the null result is the
  // sole sign of the failure.
  ZnExecDropPendingError();
  return RingToData(ring);
}

// The paragraphs of the data, owned by the field; null when it does not
// read whole.
ZnParagraph* RingOf(ZnDataRef styled, ZnField* field) {
  ZnStyledText* text = ZnStyledTextFromData(styled, field);
  if (text == nullptr) return nullptr;
  // The ring leaves the object before the object is deleted, so the caller can go on using the
  // paragraphs and must delete them itself.
  ZnParagraph* ring = text->TakeParagraphs(field);
  delete text;
  return ring;
}

// Joins the paragraphs with line feeds between them and none at the end: "a", "b" and "c" give
// "a\nb\nc".
ZnStringRef StyledToPlainText(ZnDataRef styled) {
  ZnField* field = TemplateField();
  ZnParagraph* ring = field != nullptr ? RingOf(styled, field) : nullptr;
  if (ring == nullptr) return nullptr;
  ZnStringRef text = nullptr;
  // Once ok turns false the loop still walks the ring to its end but appends nothing more.
  bool ok = ZnStringCreateMutable(0, &text);
  ZnParagraph* paragraph = ring;
  do {
    if (ok && paragraph != ring) ok = ZnStringAppendNativeChar(text, '\n');
    ZnStringRef part = nullptr;
    // A paragraph whose text cannot be had counts as an empty line and does not fail the
    // conversion.
    if (ok && paragraph->GetText(&part)) {
      ok = ZnStringAppend(text, part);
      ZnValueRelease(part);
    }
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  ZnParagraphRingDelete(ring);
  ZnStringRef result = nullptr;
  // After a failed append the buffer is released here. Otherwise the copy uses the buffer up and
  // the caller owns the result.
  if (text != nullptr && (!ok || !ZnStringCopyAndRelease(text, &result))) {
    if (!ok) ZnValueRelease(text);
    return nullptr;
  }
  return result;
}

ZnStringRef StyledToHtml(ZnDataRef styled) {
  ZnField* field = TemplateField();
  ZnParagraph* ring = field != nullptr ? RingOf(styled, field) : nullptr;
  if (ring == nullptr) return nullptr;
  ZnDataRef bytes = nullptr;
  ZnStringRef html = nullptr;
  // The range from 0 to INT_MAX takes in the whole ring, whatever its length.
  if (ZnHtmlExport(field, ring, 0, INT_MAX, false, &bytes)) {
    if (!ZnStringDecode(bytes, kZnStringEncodingNative, false, &html)) html = nullptr;
    ZnValueRelease(bytes);
  }
  ZnParagraphRingDelete(ring);
  return html;
}

ZnDataRef StyledToRtf(ZnDataRef styled) {
  ZnField* field = TemplateField();
  ZnParagraph* ring = field != nullptr ? RingOf(styled, field) : nullptr;
  if (ring == nullptr) return nullptr;
  ZnStringRef rtf = nullptr;
  ZnDataRef bytes = nullptr;
  if (ZnRtfExport(field, ring, 0, INT_MAX, &rtf)) {
    // The exporter gives a string but the hook returns data, hence the encoding step, the reverse
    // of the HTML case.
    if (!ZnStringEncode(rtf, kZnStringEncodingNative, false, &bytes)) bytes = nullptr;
    ZnValueRelease(rtf);
  }
  ZnParagraphRingDelete(ring);
  return bytes;
}

ZnArrayRef StyledToArray(ZnDataRef styled) {
  ZnField* field = TemplateField();
  ZnParagraph* ring = field != nullptr ? RingOf(styled, field) : nullptr;
  if (ring == nullptr) return nullptr;
  ZnExecContext context;
  ZnArrayRef array = nullptr;
  if (!ZnStyledTextExport(context, field, ring, 0, INT_MAX, false, false, &array)) array = nullptr;
  ZnExecDropPendingError();
  ZnParagraphRingDelete(ring);
  return array;
}

// The entries are matched to the struct's members by position, so their order must follow its
// declaration.
const ZnEngineClipboardHooks kClipboardHooks = {
    PlainTextToStyled, RtfToStyled,  HtmlToStyled, StyledArrayToStyled,
    StyledToPlainText, StyledToHtml, StyledToRtf,  StyledToArray,
};

}  // namespace

ZnStyledText* ZnStyledTextFromData(ZnDataRef data, ZnObject* holder) {
  if (data == nullptr) return nullptr;
  std::vector<ZnObject*> objects = ZnObjectsFromData(ZnDataGetBytePtr(data), ZnDataGetLength(data), holder);
  // Data holding two objects leaves text null even if both are styled text, and both are then
  // deleted below.
  ZnStyledText* text = objects.size() == 1 ? ZnStyledText::From(objects[0]) : nullptr;
  if (text == nullptr || text->GetParagraphs() == nullptr) {
    for (ZnObject* object : objects) ZnObjectsDeleteUnpasted(object);
    return nullptr;
  }
  text->SetHolder(holder);
  return text;
}

ZnParagraph* ZnClipboardCopyAsParagraphs(ZnClipboard& clipboard, ZnField* field) {
  ZnDataRef styled = nullptr;
  if (clipboard.CopyAsStyledText(&styled)) {
    // Once the clipboard offers styled text its result is final: a null ring is returned as it is,
    // without trying the plain text.
    ZnParagraph* ring = RingOf(styled, field);
    ZnValueRelease(styled);
    return ring;
  }
  ZnStringRef text = nullptr;
  if (!clipboard.CopyAsText(&text)) return nullptr;
  ZnParagraph* ring = ZnFieldImportPlainText(field, text);
  ZnValueRelease(text);
  return ring;
}

void ZnObjectsInstallClipboardHooks() { ZnEngineSetClipboardHooks(&kClipboardHooks); }
void ZnObjectsRemoveClipboardHooks() { ZnEngineSetClipboardHooks(nullptr); }
