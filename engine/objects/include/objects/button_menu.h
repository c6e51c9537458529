// Button menu text: one item a line, with marks for cascade depth (leading
// tabs), disabled ("("), check and radio marks ("!c", "!n", "!r", "!x"), a
// mnemonic ("&"), an accelerator after "/" (modifier words and a key or key
// name) and a tag after the last "|". The parser walks the lines one after
// another without recursion; the key-name table maps the names of special
// keys to their key codes (X keysyms) and back.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/api.h"

// Bits of a parsed item.
enum : uint8_t {
  kZnMenuItemDisabled = 1,
  kZnMenuItemRadio = 2,
  kZnMenuItemChecked = 4,
  kZnMenuItemHasTag = 8,
};

// Modifier bits of accelerators.
enum : uint8_t {
  kZnMenuModifierShift = 1,
  kZnMenuModifierControl = 2,
  kZnMenuModifierAlt = 4,
};

struct ZnButtonMenuItem {
  uint32_t depth = 0;
  std::u16string label;
  uint8_t flags = 0;
  uint32_t accelerator_key = 0;
  std::u16string accelerator_name;
  uint8_t modifiers = 0;
  // 1-based position in the label, 0 for none.
  uint32_t mnemonic = 0;
  std::u16string tag;
  uint8_t menu_mode = 0;
  // 1-based.
  uint32_t line = 0;
};

// What the parser hands its items to.
class ZnButtonMenuCallback {
 public:
  virtual ~ZnButtonMenuCallback() = default;
  virtual void AddItem(const ZnButtonMenuItem& item) = 0;
  // After the last item: whether any item had a non-empty tag.
  virtual void Finish(bool has_tags) = 0;
};

// Splits the text at line feeds and parses each line for the menu mode.
void ZnButtonMenuParse(const std::u16string& text, ZnButtonMenuCallback& callback, uint8_t menu_mode);
void ZnButtonMenuParse(ZnStringRef text, ZnButtonMenuCallback& callback, uint8_t menu_mode);
// One line (its number given).
ZnButtonMenuItem ZnButtonMenuParseLine(const std::u16string& line, uint8_t menu_mode, uint32_t number);

// The key-name table: 132 names of special keys. A name is looked up
// without regard to case (0 when unknown); a code gives the first name in
// table order (null when none).
uint32_t ZnKeyNameToCode(const std::u16string& name);
const char* ZnKeyCodeToName(uint32_t code);
uint32_t ZnKeyNameCount();

// The text of an accelerator as a menu shows it: "Ctrl+", "Alt+", "Shift+",
// then the key's name or the key itself.
std::u16string ZnMenuAcceleratorText(uint32_t key, const std::u16string& name, uint8_t modifiers);

// The text as UTF-16 code units, and back (null when memory runs out).
std::u16string ZnStringToUnits(ZnStringRef text);
ZnStringRef ZnStringFromUnits(const std::u16string& units);
