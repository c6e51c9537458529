// Styled text on the clipboards: the conversions the engine clipboards use
// (installed at the object model's start), reading styled text data, and
// the paragraphs a paste into a field takes.
#pragma once

#include "engine/clipboard.h"
#include "foundation/api.h"

class ZnField;
class ZnObject;
class ZnParagraph;
class ZnStyledText;

void ZnObjectsInstallClipboardHooks();
void ZnObjectsRemoveClipboardHooks();

// The styled-text object of the data (its paragraphs owned by the holder
// while it lives); null when the data does not read whole.
ZnStyledText* ZnStyledTextFromData(ZnDataRef data, ZnObject* holder);

// The clipboard's styled text as the field's paragraphs (nothing when its
// styled text does not read), else its plain text one paragraph per line.
ZnParagraph* ZnClipboardCopyAsParagraphs(ZnClipboard& clipboard, ZnField* field);
