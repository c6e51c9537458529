// Text through the system clipboard: what copy and cut of a field's
// selection or of a text chunk put there, and what paste gives a field.
#pragma once

#include "foundation/api.h"

class ZnClipboard;

// The engine's system clipboard, made here when the engine's start-up has
// not (tools that run scripts without it).
ZnClipboard& ZnPasteboardSystemClipboard();

// The clipboard emptied and given the text; false (the result says so)
// when it cannot be written.
bool ZnPasteboardPutText(ZnStringRef text);
// The selected field's selected text onto the clipboard with its styles,
// cut when asked; false when no field holds a text selection.
bool ZnPasteboardSelectedTextToClipboard(bool cut);
// The clipboard's styled text (or its plain text) in place of the selected
// field's selection; false when the clipboard holds no text or no field
// holds a selection.
bool ZnPasteboardPasteTextIntoField();
