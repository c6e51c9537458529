// The list of loaded extensions, shared by loading and the handler index.
#pragma once

#include "foundation/foundation.h"
#include "vm/module.h"

struct ZnLoadedExtension {
  ZnLoadedExtension* next = nullptr;
  ZnNameRef name = nullptr;
  // In engine path form; null when none was given.
  ZnStringRef resource_path = nullptr;
  ZnScriptModuleRef module = nullptr;
  // Libraries only.
  ZnScriptInstanceRef instance = nullptr;
};

extern ZnLoadedExtension* Znloadedextensions;
// Set by every load and unload; the index is rebuilt at the next message.
extern bool Znextensionindexstale;

void ZnExtensionReleaseHandlerIndex();
