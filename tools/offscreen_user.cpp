// The offscreen desktop's user of run-handler --input (offscreen_user.h).
#include "offscreen_user.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "winapi/user.h"
#include "windows/win32_screen.h"

namespace {

struct NamedKey {
  const char* name;
  int virtual_key;
  bool extended;
  const char16_t* text;
};

constexpr NamedKey kNamedKeys[] = {
    {"tab", VK_TAB, false, u"\t"},       {"return", VK_RETURN, false, u"\r"}, {"enter", VK_RETURN, true, u"\r"},
    {"escape", VK_ESCAPE, false, u"\x1b"}, {"space", VK_SPACE, false, u" "},   {"backspace", VK_BACK, false, u"\b"},
    {"delete", VK_DELETE, true, nullptr}, {"left", VK_LEFT, true, nullptr},   {"right", VK_RIGHT, true, nullptr},
    {"up", VK_UP, true, nullptr},         {"down", VK_DOWN, true, nullptr},
};

constexpr LPARAM kExtendedBit = LPARAM{1} << 24;
constexpr LPARAM kAltContextBit = LPARAM{1} << 29;
constexpr LPARAM kReleaseBits = (LPARAM{1} << 30) | (LPARAM{1} << 31);

// Numbers divided by blanks or commas; false when anything else is there
// or the count differs.
bool ReadNumbers(const std::string& rest, size_t count, std::vector<int32_t>* r_numbers) {
  std::string text = rest;
  for (char& c : text)
    if (c == ',') c = ' ';
  std::istringstream in(text);
  long value = 0;
  while (in >> value) r_numbers->push_back(static_cast<int32_t>(value));
  return in.eof() && r_numbers->size() == count;
}

bool ReadKey(const std::string& rest, int* r_key, bool* r_extended, std::u16string* r_text, std::vector<int>* r_mods) {
  std::string name = rest;
  bool shift = false;
  bool control = false;
  bool alt = false;
  for (size_t plus = name.find('+'); plus != std::string::npos && plus + 1 < name.size(); plus = name.find('+')) {
    std::string modifier = name.substr(0, plus);
    if (modifier == "shift") {
      shift = true;
      r_mods->push_back(VK_SHIFT);
    } else if (modifier == "control") {
      control = true;
      r_mods->push_back(VK_CONTROL);
    } else if (modifier == "alt") {
      alt = true;
      r_mods->push_back(VK_MENU);
    } else {
      return false;
    }
    name.erase(0, plus + 1);
  }
  for (const NamedKey& key : kNamedKeys) {
    if (name != key.name) continue;
    *r_key = key.virtual_key;
    *r_extended = key.extended;
    if (key.text != nullptr && !control) *r_text = key.text;
    return true;
  }
  if (name.size() != 1) return false;
  char c = name[0];
  if (c >= 'a' && c <= 'z') {
    *r_key = c - 'a' + 'A';
    if (control && !alt) {
      *r_text = std::u16string(1, static_cast<char16_t>(c - 'a' + 1));
    } else {
      *r_text = std::u16string(1, static_cast<char16_t>(shift ? c - 'a' + 'A' : c));
    }
    return true;
  }
  if (c >= '0' && c <= '9') {
    *r_key = c;
    if (!control) *r_text = std::u16string(1, static_cast<char16_t>(c));
    return true;
  }
  return false;
}

// The default stack's window, or null.
HWND DefaultStackWindow() {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  if (stack == nullptr || stack->GetWindow() == nullptr) return nullptr;
  return stack->GetWindow()->Window();
}

void Key(UINT message, int virtual_key, LPARAM lparam, const std::u16string& text) {
  ZnOffscreenKey(message, virtual_key, lparam, text.empty() ? nullptr : text.c_str(), false);
}

}  // namespace

bool OffscreenUser::Load(const char* path, std::string* r_problem) {
  std::ifstream in(path);
  if (!in) {
    *r_problem = std::string("can't read ") + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    size_t end = line.find_last_not_of(" \t\r");
    line = line.substr(start, end - start + 1);
    size_t blank = line.find(' ');
    Action action;
    action.verb = line.substr(0, blank);
    std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    const std::string& verb = action.verb;
    bool read = false;
    if (verb == "move") {
      read = ReadNumbers(rest, 2, &action.numbers);
    } else if (verb == "press" || verb == "release" || verb == "click") {
      read = ReadNumbers(rest, 1, &action.numbers) && action.numbers[0] >= 1 && action.numbers[0] <= 3;
    } else if (verb == "wheel" || verb == "scroll") {
      read = ReadNumbers(rest, 1, &action.numbers);
    } else if (verb == "wait") {
      read = ReadNumbers(rest, 1, &action.numbers) && action.numbers[0] >= 0;
    } else if (verb == "drag") {
      read = ReadNumbers(rest, 4, &action.numbers);
    } else if (verb == "window") {
      read = rest.empty();
    } else if (verb == "key") {
      read = ReadKey(rest, &action.virtual_key, &action.extended, &action.text, &action.modifiers);
    }
    if (!read) {
      *r_problem = std::string(path) + ":" + std::to_string(number) + ": not an action: " + line;
      return false;
    }
    actions_.push_back(std::move(action));
  }
  return true;
}

void OffscreenUser::Start() {
  next_ = 0;
  due_ = GetTickCount();
  ZnOffscreenSetUser(&OffscreenUser::Act, this);
}

void OffscreenUser::Stop() { ZnOffscreenSetUser(nullptr, nullptr); }

uint32_t OffscreenUser::Act(void* context) { return static_cast<OffscreenUser*>(context)->ActDue(); }

uint32_t OffscreenUser::ActDue() {
  while (!Done()) {
    int32_t until = static_cast<int32_t>(due_ - GetTickCount());
    if (until > 0) return static_cast<uint32_t>(until);
    const Action& action = actions_[next_++];
    if (action.verb == "wait") {
      due_ = GetTickCount() + static_cast<uint32_t>(action.numbers[0]);
      continue;
    }
    // What follows input waits until the engine has taken it.
    if (Perform(action)) return 0;
  }
  return INFINITE;
}

bool OffscreenUser::Perform(const Action& action) {
  const std::string& verb = action.verb;
  if (verb == "move") {
    ZnOffscreenMoveMouse(action.numbers[0], action.numbers[1]);
  } else if (verb == "press" || verb == "click") {
    ZnOffscreenButton(action.numbers[0], true);
    if (verb == "click") ZnOffscreenButton(action.numbers[0], false);
  } else if (verb == "release") {
    ZnOffscreenButton(action.numbers[0], false);
  } else if (verb == "wheel") {
    ZnOffscreenWheel(action.numbers[0], false);
  } else if (verb == "key") {
    bool alt = false;
    for (int modifier : action.modifiers) {
      alt = alt || modifier == VK_MENU;
      Key(modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, modifier, 1 | (modifier == VK_MENU ? kAltContextBit : 0),
          std::u16string());
    }
    LPARAM lparam = 1 | (action.extended ? kExtendedBit : 0) | (alt ? kAltContextBit : 0);
    Key(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, action.virtual_key, lparam, action.text);
    Key(alt ? WM_SYSKEYUP : WM_KEYUP, action.virtual_key, lparam | kReleaseBits, std::u16string());
    for (auto modifier = action.modifiers.rbegin(); modifier != action.modifiers.rend(); ++modifier)
      Key(WM_KEYUP, *modifier, 1 | kReleaseBits, std::u16string());
  } else if (verb == "drag") {
    HWND window = DefaultStackWindow();
    if (window == nullptr) return false;
    ZnOffscreenDragFrame(window, RECT{action.numbers[0], action.numbers[1], action.numbers[2], action.numbers[3]});
  } else if (verb == "scroll") {
    ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
    if (stack != nullptr) stack->SetVerticalScroll(action.numbers[0]);
    return false;
  } else if (verb == "window") {
    HWND window = DefaultStackWindow();
    RECT rect = {0, 0, 0, 0};
    if (window == nullptr || !GetWindowRect(window, &rect)) {
      std::printf("window none\n");
    } else {
      std::printf("window %ld,%ld,%ld,%ld %s %s\n", static_cast<long>(rect.left), static_cast<long>(rect.top),
                  static_cast<long>(rect.right), static_cast<long>(rect.bottom),
                  IsWindowVisible(window) ? "shown" : "hidden", ZnDesktopWindowCanClose(window) ? "close" : "no close");
    }
    std::fflush(stdout);
    return false;
  }
  return true;
}
