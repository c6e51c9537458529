// The object model's media operations as the script library holds them.
#include "script/media_interface.h"

namespace {

ZnMediaInterface* g_media = nullptr;

}  // namespace

void ZnScriptSetMediaInterface(ZnMediaInterface* media) { g_media = media; }

ZnMediaInterface* ZnScriptGetMediaInterface() { return g_media; }
