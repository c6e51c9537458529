// Copy and cut of text onto the system clipboard, from a text chunk of a
// field or button or from the field that holds the text selection (with
// its styles), and paste of the clipboard's styled text into that field.
#include "pasteboard/pasteboard_text.h"

#include "foundation/foundation.h"
#include "engine/clipboard.h"
#include "script/exec_context_ops.h"
#include "runtime/pasteboard.h"
#include "script/object_editing.h"
#include "script/object_interface.h"

namespace {

// The units start..end of the object's text (clamped), a new reference.
bool RangeText(ZnObjectInterface* objects, ZnObjectBase* object, uint32_t part, uint32_t start, uint32_t end,
               ZnStringRef* r_text) {
  ZnStringRef whole = nullptr;
  if (!objects->CopyText(object, part, &whole)) return false;
  const uint32_t length = ZnStringGetLength(whole);
  if (end > length) end = length;
  if (start > end) start = end;
  const bool copied = ZnStringCopySubstring(whole, start, end - start, r_text);
  ZnValueRelease(whole);
  return copied;
}

void TextToClipboard(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t start, uint32_t end,
                     bool cut) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || object == nullptr) {
    context.status = kZnExecStatusError;
    return;
  }
  // An open field copies the range itself, with its styles; other text
  // goes as plain text.
  ZnPasteboardSystemClipboard();
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  bool put = editing != nullptr && editing->CopyFieldTextRange(object, part, start, end);
  if (!put) {
    ZnStringRef text = nullptr;
    if (!RangeText(objects, object, part, start, end, &text)) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
      return;
    }
    put = ZnPasteboardPutText(text);
    ZnValueRelease(text);
  }
  if (put && cut && !objects->ReplaceText(object, part, start, end, kZnEmptyString)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

}  // namespace

bool ZnPasteboardPutText(ZnStringRef text) {
  ZnClipboard& board = ZnPasteboardSystemClipboard();
  if (!board.Lock()) {
    ZnResultSetToCString("unable to write to clipboard");
    return false;
  }
  board.Clear();
  const bool added = board.AddText(text);
  board.Unlock();
  if (!added) {
    ZnExecDropPendingError();
    ZnResultSetToCString("unable to write to clipboard");
  }
  return added;
}

bool ZnPasteboardSelectedTextToClipboard(bool cut) {
  // The field puts its selection there itself, with its styles.
  ZnPasteboardSystemClipboard();
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  return editing != nullptr && editing->CopySelectedFieldText(cut);
}

bool ZnPasteboardPasteTextIntoField() {
  ZnPasteboardSystemClipboard();
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  return editing != nullptr && editing->PasteClipboardIntoSelectedField();
}

void ZnPasteboardExecCopyTextToClipboard(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t start,
                                         uint32_t end) {
  TextToClipboard(context, object, part, start, end, false);
}

void ZnPasteboardExecCutTextToClipboard(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t start,
                                        uint32_t end) {
  TextToClipboard(context, object, part, start, end, true);
}
