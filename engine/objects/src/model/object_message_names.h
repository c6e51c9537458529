// Names of messages the objects send often (on every change of a property,
// of the card, on every object made or deleted), looked up once rather than at each
// send. The objects' shutdown forgets them, so a later start looks them up
// anew.
#pragma once

#include <cstdint>

#include "foundation/api.h"

enum class ZnObjectsMessage : uint8_t {
  kNameChanged,
  kCloseCard,
  kPreOpenCard,
  kOpenCard,
  kNewCard,
  kFocusOut,
  kNewButton,
  kNewField,
  kNewScrollbar,
  kNewImage,
  kNewGraphic,
  kNewPlayer,
  kNewGroup,
  kNewEPS,
  kNewWidget,
  kNewColorPalette,
  kDeleteGroup,
  kDeleteButton,
  kDeleteScrollbar,
  kDeletePlayer,
  kDeleteImage,
  kDeleteGraphic,
  kDeleteEPS,
  kDeleteWidget,
  kDeleteField,
  kDeleteBackground,
  kNewBackground,
  kCount,
};

extern ZnNameRef Znobjectsmessagenames[static_cast<uint32_t>(ZnObjectsMessage::kCount)];

// Looks up the name of the message at its first use; null only when it could
// not be made.
ZnNameRef ZnObjectsMakeMessageName(ZnObjectsMessage message);

// The name of the message; null only when it could not be made.
inline ZnNameRef ZnObjectsMessageName(ZnObjectsMessage message) {
  ZnNameRef made = Znobjectsmessagenames[static_cast<uint32_t>(message)];
  return made != nullptr ? made : ZnObjectsMakeMessageName(message);
}

// "nameChanged"; null only when the name could not be made.
inline ZnNameRef ZnObjectsNameChangedName() { return ZnObjectsMessageName(ZnObjectsMessage::kNameChanged); }

// Forgets the names looked up above (at the end of the objects' life).
void ZnObjectsForgetMessageNames();
