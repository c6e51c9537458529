// Names of messages the objects send often, each made at its first use.
#include "model/object_message_names.h"

#include "foundation/foundation.h"

namespace {

constexpr uint32_t kCount = static_cast<uint32_t>(ZnObjectsMessage::kCount);

// In the order of ZnObjectsMessage.
constexpr const char* kTexts[kCount] = {
    "nameChanged", "closeCard", "preOpenCard",  "openCard", "newCard",    "focusOut",
    "newbutton",   "newfield",  "newscrollbar", "newimage", "newgraphic", "newplayer",
    "newgroup",    "newEPS",    "newwidget",    "newcolorPalette",
    "deleteGroup", "deleteButton", "deleteScrollbar", "deletePlayer", "deleteImage",
    "deleteGraphic", "deleteEPS", "deleteWidget", "deleteField", "deleteBackground", "newBackground",
};

}  // namespace

ZnNameRef Znobjectsmessagenames[kCount] = {};

ZnNameRef ZnObjectsMakeMessageName(ZnObjectsMessage message) {
  const uint32_t index = static_cast<uint32_t>(message);
  if (index >= kCount) return nullptr;
  // The foundation's table of literal names holds the name until the
  // foundation ends; this table only keeps the pointer at hand.
  if (Znobjectsmessagenames[index] == nullptr) Znobjectsmessagenames[index] = ZnNAME(kTexts[index]);
  return Znobjectsmessagenames[index];
}

void ZnObjectsForgetMessageNames() {
  for (ZnNameRef& name : Znobjectsmessagenames) name = nullptr;
}
