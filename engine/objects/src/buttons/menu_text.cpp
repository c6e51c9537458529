// The menu text parser and the key-name table.
#include <cstring>

#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/button_menu.h"

namespace {

struct KeyName {
  uint32_t code;
  const char* name;
};

// The names in table order; a code gives the first of its names.
constexpr KeyName kKeyNames[] = {
    {0xFFBE, "f1"},          {0xFFBF, "f2"},           {0xFFC0, "f3"},          {0xFFC1, "f4"},
    {0xFFC2, "f5"},          {0xFFC3, "f6"},           {0xFFC4, "f7"},          {0xFFC5, "f8"},
    {0xFFC6, "f9"},          {0xFFC7, "f10"},          {0xFFC8, "f11"},         {0xFFC9, "f12"},
    {0xFFCA, "f13"},         {0xFFCB, "f14"},          {0xFFCC, "f15"},         {0xFFCD, "f16"},
    {0xFFCE, "f17"},         {0xFFCF, "f18"},          {0xFFD0, "f19"},         {0xFFD1, "f20"},
    {0xFFD2, "f21"},         {0xFFD3, "f22"},          {0xFFD4, "f23"},         {0xFFD5, "f24"},
    {0xFFD6, "f25"},         {0xFFD7, "f26"},          {0xFFD8, "f27"},         {0xFFD9, "f28"},
    {0xFFDA, "f29"},         {0xFFDB, "f30"},          {0xFFDC, "f31"},         {0xFFDD, "f32"},
    {0xFFDE, "f33"},         {0xFFDF, "f34"},          {0xFFE0, "f35"},         {0xFFC8, "l1"},
    {0xFFC9, "l2"},          {0xFFCA, "l3"},           {0xFFCB, "l4"},          {0xFFCC, "l5"},
    {0xFFCD, "l6"},          {0xFFCE, "l7"},           {0xFFCF, "l8"},          {0xFFD0, "l9"},
    {0xFFD1, "l10"},         {0xFFD2, "r1"},           {0xFFD3, "r2"},          {0xFFD4, "r3"},
    {0xFFD5, "r4"},          {0xFFD6, "r5"},           {0xFFD7, "r6"},          {0xFFD8, "r7"},
    {0xFFD9, "r8"},          {0xFFDA, "r9"},           {0xFFDB, "r10"},         {0xFFDC, "r11"},
    {0xFFDD, "r12"},         {0xFFDE, "r13"},          {0xFFDF, "r14"},         {0xFFE0, "r15"},
    {0xFF08, "backspace"},   {0xFF09, "tab"},          {0xFF0A, "linefeed"},    {0xFF0B, "clear"},
    {0xFF0D, "return"},      {0xFF13, "pause"},        {0xFF14, "scroll_lock"}, {0xFF15, "sys_req"},
    {0xFF1B, "escape"},      {0xFFFF, "delete"},       {0xFF50, "home"},        {0xFF51, "left"},
    {0xFF52, "up"},          {0xFF53, "right"},        {0xFF54, "down"},        {0xFF57, "end"},
    {0xFF55, "page_up"},     {0xFF55, "pgup"},         {0xFF56, "page_down"},   {0xFF56, "pgdown"},
    {0xFF58, "begin"},       {0xFF60, "select"},       {0xFF61, "print"},       {0xFF62, "execute"},
    {0xFF63, "insert"},      {0xFF65, "undo"},         {0xFF66, "redo"},        {0xFF67, "menu"},
    {0xFF68, "find"},        {0xFF69, "cancel"},       {0xFF6B, "break"},       {0xFF7E, "mode_switch"},
    {0xFF7E, "script_switch"}, {0xFF7F, "num_lock"},   {0x1004FF6A, "help"},    {0xFF80, "kp_space"},
    {0xFF89, "kp_tab"},      {0xFF8D, "kp_enter"},     {0xFF8D, "enter"},       {0xFF91, "kp_f1"},
    {0xFF92, "kp_f2"},       {0xFF93, "kp_f3"},        {0xFF94, "kp_f4"},       {0xFF9D, "kp_begin"},
    {0xFF95, "kp_home"},     {0xFF96, "kp_left"},      {0xFF97, "kp_up"},       {0xFF98, "kp_right"},
    {0xFF99, "kp_down"},     {0xFF9C, "kp_end"},       {0xFF9E, "kp_insert"},   {0xFF9F, "kp_delete"},
    {0xFF9A, "kp_page_up"},  {0xFF9B, "kp_page_down"}, {0xFFBD, "kp_equal"},    {0xFFAA, "kp_multiply"},
    {0xFFAB, "kp_add"},      {0xFFAC, "kp_separator"}, {0xFFAD, "kp_subtract"}, {0xFFAE, "kp_decimal"},
    {0xFFAF, "kp_divide"},   {0xFFB0, "kp_0"},         {0xFFB1, "kp_1"},        {0xFFB2, "kp_2"},
    {0xFFB3, "kp_3"},        {0xFFB4, "kp_4"},         {0xFFB5, "kp_5"},        {0xFFB6, "kp_6"},
    {0xFFB7, "kp_7"},        {0xFFB8, "kp_8"},         {0xFFB9, "kp_9"},        {0x20, "space"},
};

struct ModifierWord {
  const char* word;
  uint8_t modifier;
};

constexpr ModifierWord kModifierWords[] = {
    {"shift", kZnMenuModifierShift},     {"@", kZnMenuModifierShift},        {"option", kZnMenuModifierAlt},
    {"opt", kZnMenuModifierAlt},         {"alt", kZnMenuModifierAlt},        {"#", kZnMenuModifierAlt},
    {"control", kZnMenuModifierControl}, {"ctrl", kZnMenuModifierControl},   {"%", kZnMenuModifierControl},
    {"command", kZnMenuModifierControl}, {"cmd", kZnMenuModifierControl},    {"^", kZnMenuModifierControl},
};

char16_t Lower(char16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c; }

bool MatchesCaseless(const std::u16string& text, size_t at, const char* word) {
  const size_t length = std::strlen(word);
  if (text.size() - at < length) return false;
  for (size_t i = 0; i < length; ++i)
    if (Lower(text[at + i]) != static_cast<char16_t>(word[i])) return false;
  return true;
}

bool EqualsCaseless(const std::u16string& text, const char* word) {
  return text.size() == std::strlen(word) && MatchesCaseless(text, 0, word);
}

// The marks at the start of the line: tabs (depth), "(" and the "!" marks.
size_t ParseMarks(const std::u16string& line, uint8_t mode, ZnButtonMenuItem& item) {
  const bool plain_tabs = mode == kZnMenuModeOption || mode == kZnMenuModeComboBox;
  bool depth_read = false;
  bool mark_read = false;
  size_t at = 0;
  while (at < line.size()) {
    const char16_t c = line[at];
    if (c == '\t' && !depth_read && !plain_tabs) {
      while (at < line.size() && line[at] == '\t') {
        item.depth += 1;
        at += 1;
      }
      depth_read = true;
      continue;
    }
    if (c == '(') {
      if (at + 1 < line.size() && line[at + 1] == '(') break;
      if ((item.flags & kZnMenuItemDisabled) != 0) break;
      item.flags |= kZnMenuItemDisabled;
      at += 1;
      continue;
    }
    if (c == '!' && !mark_read && mode != kZnMenuModeOption && line.size() - at > 2) {
      const char16_t next = line[at + 1];
      if (next == '!') break;
      if (next == 'c') {
        item.flags |= kZnMenuItemChecked;
      } else if (next == 'n') {
        // Unchecked: the item stays a plain (check) item.
      } else if (next == 'r') {
        item.flags |= kZnMenuItemRadio | kZnMenuItemChecked;
      } else {
        item.flags |= kZnMenuItemRadio;
      }
      mark_read = true;
      at += 2;
      continue;
    }
    break;
  }
  return at;
}

// The accelerator part: the tag after the last bar, then modifier words and
// the key.
void ParseAccelerator(std::u16string part, uint8_t mode, ZnButtonMenuItem& item) {
  const size_t bar = part.rfind(u'|');
  if (bar != std::u16string::npos && bar + 1 < part.size()) {
    item.tag = part.substr(bar + 1);
    item.flags |= kZnMenuItemHasTag;
    part.resize(bar);
  }
  if ((mode == kZnMenuModePulldown || mode == kZnMenuModeTabbed) && part.size() == 1) {
    item.accelerator_key = part[0];
    item.modifiers = kZnMenuModifierControl;
    return;
  }
  size_t at = 0;
  while (part.size() - at > 1) {
    while (at < part.size() && part[at] == ' ') at += 1;
    if (part.size() - at <= 1) break;
    bool matched = false;
    for (const ModifierWord& word : kModifierWords) {
      if (MatchesCaseless(part, at, word.word)) {
        item.modifiers |= word.modifier;
        at += std::strlen(word.word);
        matched = true;
        break;
      }
    }
    if (!matched) break;
  }
  const std::u16string key = part.substr(at);
  if (key.size() == 1) {
    item.accelerator_key = key[0];
  } else if (key.size() > 1) {
    const uint32_t code = ZnKeyNameToCode(key);
    if (code == 0) {
      item.modifiers = 0;
    } else {
      item.accelerator_key = code;
      item.accelerator_name = key;
    }
  }
  const bool alphabetic = item.accelerator_name.empty() && item.accelerator_key != 0 &&
                          ZnUnicodeIsAlphabetic(item.accelerator_key);
  if (!alphabetic) item.modifiers &= ~kZnMenuModifierShift;
}

}  // namespace

ZnButtonMenuItem ZnButtonMenuParseLine(const std::u16string& line, uint8_t mode, uint32_t number) {
  ZnButtonMenuItem item;
  item.menu_mode = mode;
  item.line = number;
  size_t at = ParseMarks(line, mode, item);
  const bool option = mode == kZnMenuModeOption;
  const bool doubled_marks = !option && line.size() >= 2;
  bool mnemonic_seen = false;
  while (at < line.size()) {
    const char16_t c = line[at];
    const bool has_next = at + 1 < line.size();
    if (doubled_marks && has_next && (c == '!' || c == '&' || c == '/') && line[at + 1] == c) {
      item.label.push_back(c);
      at += 2;
      continue;
    }
    if (c == '(' && has_next && line[at + 1] == '(') {
      item.label.push_back(c);
      at += 2;
      continue;
    }
    if (c == '\\' && has_next) {
      item.label.push_back(line[at + 1]);
      at += 2;
      continue;
    }
    if (!option && c == '&' && !mnemonic_seen && has_next) {
      mnemonic_seen = true;
      item.mnemonic = static_cast<uint32_t>(item.label.size() + 1);
      at += 1;
      continue;
    }
    if (!option && c == '/') {
      ParseAccelerator(line.substr(at + 1), mode, item);
      break;
    }
    item.label.push_back(c);
    at += 1;
  }
  if (item.tag.empty()) item.tag = item.label;
  return item;
}

void ZnButtonMenuParse(const std::u16string& text, ZnButtonMenuCallback& callback, uint8_t mode) {
  bool has_tags = false;
  size_t from = 0;
  uint32_t number = 0;
  while (from < text.size()) {
    size_t to = text.find(u'\n', from);
    if (to == std::u16string::npos) to = text.size();
    number += 1;
    ZnButtonMenuItem item = ZnButtonMenuParseLine(text.substr(from, to - from), mode, number);
    has_tags = has_tags || !item.tag.empty();
    callback.AddItem(item);
    from = to + 1;
  }
  callback.Finish(has_tags);
}

void ZnButtonMenuParse(ZnStringRef text, ZnButtonMenuCallback& callback, uint8_t mode) {
  ZnButtonMenuParse(ZnStringToUnits(text), callback, mode);
}

uint32_t ZnKeyNameToCode(const std::u16string& name) {
  for (const KeyName& entry : kKeyNames)
    if (EqualsCaseless(name, entry.name)) return entry.code;
  return 0;
}

const char* ZnKeyCodeToName(uint32_t code) {
  for (const KeyName& entry : kKeyNames)
    if (entry.code == code) return entry.name;
  return nullptr;
}

uint32_t ZnKeyNameCount() { return sizeof kKeyNames / sizeof kKeyNames[0]; }

std::u16string ZnMenuAcceleratorText(uint32_t key, const std::u16string& name, uint8_t modifiers) {
  std::u16string text;
  if ((modifiers & kZnMenuModifierControl) != 0) text += u"Ctrl+";
  if ((modifiers & kZnMenuModifierAlt) != 0) text += u"Alt+";
  if ((modifiers & kZnMenuModifierShift) != 0) text += u"Shift+";
  if (!name.empty()) {
    text += name;
  } else if (key < 127 || (key >= 0xA0 && key < 0xFF00)) {
    text.push_back(static_cast<char16_t>(key));
  }
  return text;
}

std::u16string ZnStringToUnits(ZnStringRef text) {
  std::u16string units;
  if (text == nullptr) return units;
  const uint32_t length = ZnStringGetLength(text);
  units.reserve(length);
  for (uint32_t i = 0; i < length; ++i) units.push_back(static_cast<char16_t>(ZnStringGetCharAtIndex(text, i)));
  return units;
}

ZnStringRef ZnStringFromUnits(const std::u16string& units) {
  ZnStringRef made = nullptr;
  if (!ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(units.data()), static_cast<uint32_t>(units.size()),
                               &made))
    return nullptr;
  return made;
}
