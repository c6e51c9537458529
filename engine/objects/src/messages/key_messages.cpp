// Keys, the start of a drag, the help tool and popup-menu tracking: the base
// object turns them into script messages. Cards, controls and stacks call
// these base versions for the messages and add their own behaviour.
#include "messages/key_messages.h"

#include <cstdio>
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/object.h"
#include "script/exec_context_ops.h"

ZnObjectRef Znmenustack;
ZnObjectRef Znmenuobject;
uint8_t Znmenudepth = 0;
int16_t Znmenustartx = 0;
int16_t Znmenustarty = 0;
ZnObjectRef Zndragsource;

namespace {

// Key symbols.
enum : uint32_t {
  kKeySpace = 0x20,
  kKeyBackspace = 0xFF08,
  kKeyTab = 0xFF09,
  kKeyReturn = 0xFF0D,
  kKeyEscape = 0xFF1B,
  kKeyLeft = 0xFF51,
  kKeyUp = 0xFF52,
  kKeyRight = 0xFF53,
  kKeyDown = 0xFF54,
  kKeyInsert = 0xFF63,
  kKeyKeypadFirst = 0xFF80,
  kKeyEnter = 0xFF8D,
  kKeyKeypadLast = 0xFFBD,
  kKeyF1 = 0xFFBE,
  kKeyF35 = 0xFFE0,
  kKeyDelete = 0xFFFF,
  kKeyCopy = 0x1004FF02,
  kKeyCut = 0x1004FF03,
  kKeyPaste = 0x1004FF04,
  kKeyUndo = 0x1004FF65,
  kKeyHelp = 0x1004FF6A,
};

// The modifier bits of Znmodifiers.
constexpr uint16_t kShift = 1;
constexpr uint16_t kCommand = 2;
constexpr uint16_t kOption = 4;

bool Held(uint16_t modifier) { return (Znmodifiers & modifier) != 0; }

// Only a status of exactly 1 counts as handled.
bool Handled(int32_t status) { return status == kZnExecStatusNormal; }

bool Send(ZnObject& object, const char* message) { return Handled(object.SendMessage(ZnNAME(message))); }

bool SendWithText(ZnObject& object, const char* message, ZnStringRef text) {
  return Handled(object.SendMessageWithValue(ZnNAME(message), text != nullptr ? text : kZnEmptyString));
}

bool SendWithFormat(ZnObject& object, const char* message, const char* format, uint64_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned long long>(value));
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithCString(buffer, &text)) {
    ZnExecDropPendingError();
    return false;
  }
  bool handled = SendWithText(object, message, text);
  ZnValueRelease(text);
  return handled;
}

// The message of a special key, or null when the key has none; *r_value
// names the arrow for "arrowKey".
const char* SpecialKeyMessage(uint32_t code, const char** r_value) {
  *r_value = nullptr;
  switch (code) {
    case kKeyBackspace:
      return Held(kOption) ? "undoKey" : "backspaceKey";
    case kKeyTab:
      return "tabKey";
    case kKeyReturn:
      return "returnKey";
    case kKeyEscape:
      return "escapeKey";
    case kKeyLeft:
      *r_value = "left";
      return "arrowKey";
    case kKeyUp:
      *r_value = "up";
      return "arrowKey";
    case kKeyRight:
      *r_value = "right";
      return "arrowKey";
    case kKeyDown:
      *r_value = "down";
      return "arrowKey";
    case kKeyInsert:
      return Held(kCommand) ? "copyKey" : Held(kShift) ? "pasteKey" : "";
    case kKeyEnter:
      return "enterKey";
    case kKeyDelete:
      return Held(kShift) ? "cutKey" : "deleteKey";
    case kKeyCopy:
      return "copyKey";
    case kKeyCut:
      return "cutKey";
    case kKeyPaste:
      return "pasteKey";
    case kKeyUndo:
      return "undoKey";
    case kKeyHelp:
      return "help";
    default:
      return nullptr;
  }
}

// A button of an open stack whose accelerator is the key with the held
// shift, command and option keys takes it.
bool HandleAccelerator(uint32_t code) {
  static_assert(kShift == kZnModifierShift && kCommand == kZnModifierCommand && kOption == kZnModifierOption);
  constexpr uint16_t kAcceleratorModifiers = kShift | kCommand | kOption;
  return Znopenstacks != nullptr &&
         Znopenstacks->HandleAccelerator(code, static_cast<uint8_t>(Znmodifiers & kAcceleratorModifiers));
}

// Command with C, V, X or Z as the editing messages.
const char* CommandEditingMessage(uint32_t code) {
  switch (code) {
    case 'C':
    case 'c':
      return "copyKey";
    case 'V':
    case 'v':
      return "pasteKey";
    case 'X':
    case 'x':
      return "cutKey";
    case 'Z':
    case 'z':
      return "undoKey";
    default:
      return nullptr;
  }
}

// A key without a message of its own: with command held "commandKeyDown",
// with option held "optionKeyDown", else "keyDown" when the key types text.
// Keys beyond the character range (not the keypad) are named by their code.
bool SendTypedKey(ZnObject& object, ZnStringRef text, uint32_t code) {
  char buffer[16];
  buffer[0] = '\0';
  bool numeric = code > 255 && code <= 0xFFFFFF && !(code >= kKeyKeypadFirst && code <= kKeyKeypadLast);
  if (numeric) {
    std::snprintf(buffer, sizeof buffer, "%u", code);
  } else if (Held(kCommand)) {
    buffer[0] = static_cast<char>(code & 0xFF);
    buffer[1] = '\0';
  }
  ZnStringRef key_text = nullptr;
  if (numeric || Held(kCommand)) {
    uint32_t length = numeric ? static_cast<uint32_t>(std::strlen(buffer)) : 1;
    if (!ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(buffer), length, &key_text)) {
      ZnExecDropPendingError();
      key_text = nullptr;
    }
  } else if (text != nullptr) {
    key_text = static_cast<ZnStringRef>(ZnValueRetain(text));
  }
  bool handled = false;
  if (Held(kCommand)) {
    handled = SendWithText(object, "commandKeyDown", key_text);
  } else if (Held(kOption)) {
    handled = SendWithText(object, "optionKeyDown", key_text);
  } else if (text != nullptr && ZnStringGetLength(text) > 0) {
    handled = SendWithText(object, "keyDown", text);
  }
  ZnValueRelease(key_text);
  return handled;
}

}  // namespace

bool ZnObjectSendKeyDownMessages(ZnObject& object, ZnStringRef text, uint32_t code) {
  ZnObjectRef self;
  self.Set(&object);
  if (SendWithFormat(object, "rawKeyDown", "%llu", code)) return true;
  if (self.Get() == nullptr) return false;

  if (code >= kKeyF1 && code <= kKeyF35) {
    if (SendWithFormat(object, "functionKey", "%llu", code - (kKeyF1 - 1))) return true;
    if (code == kKeyF1 && SendWithText(object, "help", text)) return true;
    if (self.Get() == nullptr) return false;
  }
  const char* value = nullptr;
  const char* message = SpecialKeyMessage(code, &value);
  if (message != nullptr) {
    bool handled = false;
    if (value != nullptr) {
      handled = SendWithText(object, message, ZnSTR(value));
    } else if (message[0] != '\0') {
      handled = Send(object, message);
    }
    return handled;
  }
  return SendTypedKey(object, text, code);
}

bool ZnObject::KeyDown(ZnStringRef text, uint32_t code) {
  ZnObjectRef self;
  self.Set(this);
  if (ZnObjectSendKeyDownMessages(*this, text, code)) return true;
  if (self.Get() == nullptr) return false;
  if (code == kKeyTab) {
    // The focus moves on within the stack's current card.
    ZnStack* stack = ZnStack::From(GetStackObject());
    ZnObject* card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card != nullptr) {
      if (Held(kShift)) {
        card->FocusPrevious(0);
      } else {
        card->FocusNext(0);
      }
    }
    if (self.Get() == nullptr) return false;
  }

  if ((code > 255 || Held(kCommand) || Held(kOption)) && HandleAccelerator(code)) return true;
  if (!Znemacskeybindings && Held(kCommand)) {
    const char* editing = CommandEditingMessage(code);
    if (editing != nullptr && Send(*this, editing)) return true;
  }

  if ((state_ & kZnObjectStatePopupMenuOpen) != 0 && Znmenustack.Get() != nullptr) {
    if (code == kKeyEscape) {
      CloseMenu(true, true);
      return true;
    }
    if (code == kKeySpace || code == kKeyReturn || code == kKeyEnter) {
      // The menu stack's choice of its current item waits for menus.
      CloseMenu(false, true);
      SendMessageWithNumber(ZnNAME("mouseUp"), 1);
      return true;
    }
    // No menu has accelerators until menus exist.
    return false;
  }
  return false;
}

bool ZnObject::KeyUp(ZnStringRef text, uint32_t code) {
  ZnObjectRef self;
  self.Set(this);
  if (SendWithFormat(*this, "rawKeyUp", "%llu", code)) return true;
  if (self.Get() == nullptr || text == nullptr || ZnStringGetLength(text) == 0) return false;
  ZnChar first = ZnStringGetCharAtIndex(text, 0);
  if (first < 32 || first == 127 || (code >= kKeyLeft && code <= kKeyDown)) return false;
  return SendWithText(*this, "keyUp", text);
}

void ZnObject::BeginDrag() {
  SendMessage(ZnNAME("dragStart"));
  // The object is the drag source even when the message was refused.
  Zndragsource.Set(this);
}

void ZnObject::SendHelpMessage() {
  ZnObjectRef self;
  self.Set(this);
  SendMessage(ZnNAME("help"));
  Zntool = Znoldtool;
  // Resetting the stack's cursor waits for the stack's windows.
}
