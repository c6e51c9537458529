// The menu text parser and the menus built from it: the first input byte
// picks a menu mode, the rest is the text (each byte pair one UTF-16 unit).
// Parsing stays inside the line, labels never grow past it, tags default to
// labels, cascades stay within 30 levels of built menus, and building and
// freeing the menu leaves no error pending.
#include <cstdint>
#include <string>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "objects/button.h"
#include "objects/button_menu.h"
#include "objects/card.h"
#include "objects/objects_startup.h"
#include "objects/stack.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;
const uint8_t kModes[] = {kZnMenuModeNone,  kZnMenuModeTabbed,  kZnMenuModePulldown,  kZnMenuModePopup,
                          kZnMenuModeOption, kZnMenuModeCascade, kZnMenuModeComboBox};

class Checker : public ZnButtonMenuCallback {
 public:
  explicit Checker(const std::u16string& text) : text_(text) {}
  void AddItem(const ZnButtonMenuItem& item) override {
    FuzzCheck(item.label.size() <= text_.size(), "a label is no longer than the text");
    FuzzCheck(!item.tag.empty() || item.label.empty(), "a tag defaults to the label");
    FuzzCheck(item.mnemonic <= item.label.size() + 1, "the mnemonic lies in the label");
    count_ += 1;
    FuzzCheck(item.line == count_, "lines are numbered in order");
  }
  void Finish(bool) override { finished_ = true; }
  bool finished_ = false;

 private:
  const std::u16string& text_;
  uint32_t count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size < 1 || size > kMaximumInput) return 0;
  const uint8_t mode = kModes[data[0] % (sizeof kModes / sizeof kModes[0])];
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  Checker checker(text);
  ZnButtonMenuParse(text, checker, mode);
  FuzzCheck(checker.finished_, "the parse finishes");

  ZnButton button;
  button.SetStyle(kZnButtonStyleMenu);
  button.SetMenuMode(mode);
  ZnStringRef menu = ZnStringFromUnits(text);
  FuzzCheck(menu != nullptr, "the text as a string");
  button.SetMenuStringRaw(menu);
  ZnValueRelease(menu);
  button.FindMenu(true);
  uint32_t levels = 0;
  for (ZnButton* owner = &button; owner != nullptr && owner->GetMenuStack() != nullptr && levels < 100; ++levels) {
    ZnObject* card = owner->GetMenuStack()->GetCards();
    ZnButton* next = nullptr;
    if (ZnCard* each = ZnCard::From(card)) {
      ZnObjectPtr* pointer = each->GetPointers();
      ZnObjectPtr* walk = pointer;
      while (walk != nullptr) {
        ZnButton* item = ZnButton::From(walk->GetObject());
        if (item != nullptr && item->GetMenuStack() != nullptr) next = item;
        walk = static_cast<ZnObjectPtr*>(walk->Next());
        if (walk == pointer) break;
      }
    }
    owner = next;
  }
  FuzzCheck(levels <= 31, "built menus stay within 30 cascade levels");
  button.FreeMenu(true);
  FuzzCheckNoPendingError("building leaves nothing pending");
  return 0;
}
