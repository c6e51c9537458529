// Names of messages the objects send often, each made at its first use.
#include "model/object_message_names.h"

#include <cstring>

#include "foundation/foundation.h"

namespace {

constexpr uint32_t kCount = static_cast<uint32_t>(ZnObjectsMessage::kCount);

// In the order of ZnObjectsMessage.
constexpr const char* kTexts[kCount] = {
    "nameChanged", "closeCard", "preOpenCard",  "openCard", "newCard",    "focusOut",
    "newbutton",   "newfield",  "newscrollbar", "newimage", "newgraphic", "newplayer",
    "newgroup",    "newEPS",    "newwidget",    "newcolorPalette",
};

}  // namespace

ZnNameRef Znobjectsmessagenames[kCount] = {};

ZnNameRef ZnObjectsMakeMessageName(ZnObjectsMessage message) {
  const uint32_t index = static_cast<uint32_t>(message);
  if (index >= kCount) return nullptr;
  if (Znobjectsmessagenames[index] == nullptr) {
    const char* text = kTexts[index];
    ZnNameRef made = nullptr;
    if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(text),
                                     static_cast<uint32_t>(std::strlen(text)), &made))
      return nullptr;
    Znobjectsmessagenames[index] = made;
  }
  return Znobjectsmessagenames[index];
}

void ZnObjectsForgetMessageNames() {
  for (ZnNameRef& name : Znobjectsmessagenames) {
    ZnValueRelease(name);
    name = nullptr;
  }
}
