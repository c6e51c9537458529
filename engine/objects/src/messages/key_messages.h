// The messages of a key going down, as every object sends them.
#pragma once

#include <cstdint>

#include "foundation/foundation.h"

class ZnObject;

// "rawKeyDown", then "functionKey" and "help", the message of a special key
// ("arrowKey", "returnKey" ...), or "commandKeyDown", "optionKeyDown" or
// "keyDown", without what the engine does with a key no script took (Tab's
// focus move, accelerators, a tracked popup's keys). True when a script
// handled one. A button with its menu open sends them before the menu
// takes the key.
bool ZnObjectSendKeyDownMessages(ZnObject& object, ZnStringRef text, uint32_t code);
