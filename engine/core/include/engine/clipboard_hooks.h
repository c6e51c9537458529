// What the engine clipboards ask of the libraries above the core: the
// conversions of styled text (the object model's, through the template
// field) and the raw clipboard of the platform's system clipboard (the
// screen library's, with a display).
//
// Without the conversions styled text converts to nothing; without the
// platform's raw clipboard the system clipboard lives inside the process.
#pragma once

#include "foundation/api.h"

class ZnRawClipboard;

struct ZnEngineClipboardHooks {
  // Each a new value or null. Styled text data is the serialised form of
  // one styled-text object.
  ZnDataRef (*plain_text_to_styled)(ZnStringRef text) = nullptr;
  ZnDataRef (*rtf_to_styled)(ZnDataRef rtf) = nullptr;
  ZnDataRef (*html_to_styled)(ZnStringRef html) = nullptr;
  ZnDataRef (*styled_array_to_styled)(ZnValueRef array) = nullptr;
  ZnStringRef (*styled_to_plain_text)(ZnDataRef styled) = nullptr;
  ZnStringRef (*styled_to_html)(ZnDataRef styled) = nullptr;
  ZnDataRef (*styled_to_rtf)(ZnDataRef styled) = nullptr;
  ZnArrayRef (*styled_to_array)(ZnDataRef styled) = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetClipboardHooks(const ZnEngineClipboardHooks* hooks);
const ZnEngineClipboardHooks* ZnEngineGetClipboardHooks();

// The maker of the raw clipboard of the system clipboard, or (selection
// true) of the selection clipboard; null (or no maker): in-process.
using ZnSystemRawClipboardFactory = ZnRawClipboard* (*)(bool selection);
void ZnEngineSetSystemRawClipboardFactory(ZnSystemRawClipboardFactory factory);
