// The button's menus without a window: the menu history and its picks, the
// texts of the chosen item, finding a named menu stack, and building menu
// stacks from the text (item buttons, cascades up to 30 levels, the
// accelerators of pulldown items) or a list field (combo boxes).
#include <algorithm>
#include <new>
#include <vector>

#include "engine/cstring_utilities.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/button.h"
#include "objects/font.h"
#include "objects/button_menu.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kPropertyMenuHistory = 478;
constexpr uint32_t kMaxLevels = 30;

// The lines of a text (separated by line feeds; a last empty line is none).
std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find(u'\n', from);
    if (to == std::u16string::npos) to = text.size();
    lines.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return lines;
}

ZnNameRef MakeName(const char* text) {
  ZnNameRef name = nullptr;
  if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(text),
                                   static_cast<uint32_t>(__builtin_strlen(text)), &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return name;
}

// Counts lines up to the one wanted and keeps the tags of the cascade
// items above it.
class PickFinder : public ZnButtonMenuCallback {
 public:
  explicit PickFinder(uint32_t wanted) : wanted_(wanted) {}
  void AddItem(const ZnButtonMenuItem& item) override {
    if (reached_ == wanted_ && reached_ != 0) return;
    reached_ = item.line;
    const size_t depth = item.depth < kMaxLevels ? item.depth : kMaxLevels;
    if (path_.size() > depth) path_.resize(depth);
    while (path_.size() < depth) path_.push_back(u"");
    path_.push_back(item.tag);
  }
  void Finish(bool) override {}
  uint32_t Reached() const { return reached_; }
  std::u16string Path() const {
    std::u16string joined;
    for (size_t i = 0; i < path_.size(); ++i) {
      if (i != 0) joined += u'|';
      joined += path_[i];
    }
    return joined;
  }

 private:
  uint32_t wanted_;
  uint32_t reached_ = 0;
  std::vector<std::u16string> path_;
};

}  // namespace

// ---- The menu history ----------------------------------------------------------------------------

int32_t ZnButton::SendMenuPickWithOld(ZnStringRef pick, ZnStringRef old) {
  ZnNameRef name = MakeName("menuPick");
  if (name == nullptr) return 0;
  // No widget pick handler is installed yet, so every pick is a message.
  const int32_t status = old != nullptr ? SendMessageWithValues(name, pick, old) : SendMessageWithValue(name, pick);
  ZnValueRelease(name);
  return status;
}

void ZnButton::SetMenuHistory(uint16_t history) {
  if (ZnStringIsEmpty(menu_string_)) return;
  const std::u16string text = ZnStringToUnits(menu_string_);
  if (menu_mode_ == kZnMenuModeCascade || menu_mode_ == kZnMenuModePopup || menu_mode_ == kZnMenuModePulldown) {
    PickFinder finder(history);
    ZnButtonMenuParse(text, finder, menu_mode_);
    menu_history_ = static_cast<uint16_t>(finder.Reached() == 0 ? 1 : finder.Reached());
    NotePropertyChanged(kPropertyMenuHistory);
    ZnStringRef path = ZnStringFromUnits(finder.Path());
    if (path != nullptr) {
      SendMenuPickWithOld(path, nullptr);
      ZnValueRelease(path);
    }
    SyncLabelWithMenuHistory();
    return;
  }
  const std::vector<std::u16string> lines = Lines(text);
  const auto count = static_cast<uint32_t>(lines.size());
  uint32_t clamped = history;
  if (clamped < 1) clamped = 1;
  if (count == 0) clamped = 1;
  else if (clamped > count) clamped = count;
  const uint16_t old = menu_history_;
  menu_history_ = static_cast<uint16_t>(clamped);
  const bool changed = old != menu_history_;
  if (changed) NotePropertyChanged(kPropertyMenuHistory);
  if (ZnStringIsEmpty(ZnNameGetString(menu_name_)) && changed && !HasState(kZnButtonStatePressed) && count > 0) {
    ZnStringRef pick = ZnStringFromUnits(lines[menu_history_ - 1]);
    ZnStringRef before = old >= 1 && old <= count ? ZnStringFromUnits(lines[old - 1]) : ZnStringFromUnits(u"");
    if (pick != nullptr && before != nullptr) SendMenuPickWithOld(pick, before);
    if (pick != nullptr) ZnValueRelease(pick);
    if (before != nullptr) ZnValueRelease(before);
  }
  SyncLabelWithMenuHistory();
  if (changed) RedrawAllIfOpen();
}

bool ZnButton::SyncLabelWithMenuHistory() {
  if (menu_mode_ != kZnMenuModeOption && menu_mode_ != kZnMenuModeComboBox) return false;
  ZnStringRef old = static_cast<ZnStringRef>(ZnValueRetain(label_));
  if (ZnStringIsEmpty(menu_string_)) {
    SetLabel(kZnEmptyString);
  } else {
    const std::vector<std::u16string> lines = Lines(ZnStringToUnits(menu_string_));
    if (menu_history_ < 1 || menu_history_ > lines.size()) {
      menu_history_ = 1;
      SetLabel(kZnEmptyString);
    } else {
      ZnStringRef line = ZnStringFromUnits(lines[menu_history_ - 1]);
      if (line != nullptr) {
        SetLabel(line);
        ZnValueRelease(line);
      }
    }
  }
  const bool changed = !ZnStringIsEqualTo(old, label_, kZnStringOptionExact);
  ZnValueRelease(old);
  return changed;
}

void ZnButton::GetMenuItemRange(uint32_t* r_start, uint32_t* r_length) const {
  *r_start = 0;
  *r_length = 0;
  const std::u16string text = ZnStringToUnits(menu_string_);
  size_t from = 0;
  for (uint32_t line = 1; from < text.size(); ++line) {
    size_t to = text.find(u'\n', from);
    if (to == std::u16string::npos) to = text.size();
    if (line == menu_history_) {
      *r_start = static_cast<uint32_t>(from);
      *r_length = static_cast<uint32_t>(to - from);
      return;
    }
    from = to + 1;
  }
}

bool ZnButton::GetSelectedChunkText(ZnStringRef* r_text) {
  uint32_t start = 0;
  uint32_t length = 0;
  GetMenuItemRange(&start, &length);
  ZnExecContext context;
  uint32_t number = 0;
  GetNumber(context, 0, &number);
  return ZnStringFormat(r_text, "char %d to %d of button %d", static_cast<int32_t>(start + 1),
                        static_cast<int32_t>(start + length), static_cast<int32_t>(number));
}

bool ZnButton::GetSelectedLineText(ZnStringRef* r_text) {
  ZnExecContext context;
  uint32_t number = 0;
  GetNumber(context, 0, &number);
  return ZnStringFormat(r_text, "line %d of button %d", static_cast<int32_t>(menu_history_),
                        static_cast<int32_t>(number));
}

bool ZnButton::GetMenuItemText(ZnStringRef* r_text) {
  if (entry_field_ != nullptr) {
    SyncLabelFromEntryField();
    return ZnStringCopy(label_, r_text);
  }
  uint32_t start = 0;
  uint32_t length = 0;
  GetMenuItemRange(&start, &length);
  return ZnStringCopySubstring(menu_string_, start, length, r_text);
}

// ---- Finding and building menus ---------------------------------------------------------------

ZnStack* ZnButton::GetMenuStack() const {
  if (built_menu_ != nullptr) return built_menu_;
  return ZnStack::From(menu_.Get());
}

ZnObject* ZnButton::GetMenuList() const {
  if (built_menu_ == nullptr || !built_is_list_) return nullptr;
  ZnCard* card = ZnCard::From(built_menu_->GetCards());
  ZnObjectPtr* pointer = card != nullptr ? card->GetPointers() : nullptr;
  return pointer != nullptr ? pointer->GetObject() : nullptr;
}

void ZnButton::AdoptBuiltMenu(ZnStack* stack, bool is_list) {
  built_menu_ = stack;
  built_is_list_ = is_list;
}

// Turns parsed items into menu stacks of item buttons, one stack a level.
class ZnButtonMenuBuilder : public ZnButtonMenuCallback {
 public:
  explicit ZnButtonMenuBuilder(ZnButton* owner) : owner_(owner) {
    item_flags_ = kZnButtonStyleRectangle | kZnObjectFlagOpaque | kZnObjectFlagThreeD | kZnObjectFlagVisible |
                  kZnObjectFlagTraversalOn | kZnButtonFlagAutoArm | kZnButtonFlagSharedHilite |
                  kZnButtonFlagShowName | kZnButtonFlagShowHilite | kZnButtonFlagArmBorder;
    if (owner->IsDisabled()) item_flags_ |= kZnObjectFlagDisabled;
    text_height_ = owner->GetEffectiveTextHeight();
    levels_.push_back(Level{owner, {}, 1});
  }

  void UseCheckBoxes() { item_flags_ = (item_flags_ & ~kZnButtonFlagStyleMask) | kZnButtonStyleCheckBox; }

  void AddItem(const ZnButtonMenuItem& item) override {
    if (item.depth + 1 > levels_.size() && !levels_.back().items.empty() && levels_.size() < kMaxLevels)
      levels_.push_back(Level{levels_.back().items.back(), {}, 1});
    while (item.depth + 1 < levels_.size()) FinishLevel();
    Level& level = levels_.back();
    auto* button = new (std::nothrow) ZnButton;
    if (button == nullptr) return;
    std::u16string name = item.tag.empty() ? item.label : item.tag;
    for (char16_t& c : name)
      if (c == '\t') c = ' ';
    ZnStringRef text = ZnStringFromUnits(name);
    ZnNameRef made = nullptr;
    if (text != nullptr && ZnNameCreateAndRelease(text, &made)) {
      button->SetName(made);
      ZnValueRelease(made);
    } else {
      ZnExecDropPendingError();
    }
    button->menu_mouse_button_ = owner_->menu_mouse_button_;
    button->menu_item_role_ = 1;
    button->SetFlagBits(false, ~0u);
    if (!name.empty() && name[0] == '-') {
      button->SetFlagBits(true, kZnButtonStyleRectangle | kZnObjectFlagShowBorder | kZnObjectFlagThreeD |
                                    kZnObjectFlagVisible | kZnObjectFlagDisabled);
      button->menu_item_role_ = 2;
      button->SetRect({0, 0, 0, 2});
      level.family += 1;
    } else {
      button->SetFlagBits(true, item_flags_);
      button->SetRect({0, 0, 0, static_cast<uint16_t>(text_height_ + 4)});
      if ((item.flags & kZnMenuItemDisabled) != 0) button->SetFlagBits(true, kZnObjectFlagDisabled);
      if ((item.flags & kZnMenuItemChecked) != 0) button->SetHilite(0, kZnHiliteTrue);
      if ((item.flags & kZnMenuItemRadio) != 0) {
        button->SetFlagBits(false, kZnButtonFlagStyleMask);
        button->SetFlagBits(true, kZnButtonStyleRadio);
        button->family_ = level.family;
      }
      if (owner_->menu_mode_ != kZnMenuModeOption) button->mnemonic_ = static_cast<uint8_t>(item.mnemonic);
      const bool control_or_alt = (item.modifiers & (kZnMenuModifierControl | kZnMenuModifierAlt)) != 0;
      if (owner_->menu_mode_ == kZnMenuModePulldown && item.accelerator_key != 0 &&
          (control_or_alt || !item.accelerator_name.empty())) {
        const uint32_t key = ZnKeyCodeLowercase(item.accelerator_key);
        ZnStack* stack = ZnStack::From(owner_->GetStackObject());
        if (Znopenstacks != nullptr && !Znopenstacks->AddAccelerator(owner_, stack, key, item.modifiers))
          ZnExecDropPendingError();
        button->accelerator_key_ = static_cast<uint16_t>(key);
        button->accelerator_modifiers_ = item.modifiers;
        ZnStringRef accelerator = ZnStringFromUnits(
            ZnMenuAcceleratorText(item.accelerator_key, item.accelerator_name, item.modifiers));
        if (accelerator != nullptr) {
          ZnValueRelease(button->accelerator_text_);
          button->accelerator_text_ = accelerator;
        }
      }
    }
    ZnStringRef label = ZnStringFromUnits(item.label);
    if (label != nullptr) {
      button->SetLabel(label);
      button->SetFlagBits(true, kZnButtonFlagHasLabel);
      ZnValueRelease(label);
    }
    level.items.push_back(button);
  }

  void Finish(bool has_tags) override {
    owner_->items_named_by_tag_ = has_tags;
    while (levels_.size() > 1) FinishLevel();
    FinishLevel();
  }

 private:
  struct Level {
    ZnButton* parent;
    std::vector<ZnButton*> items;
    uint16_t family;
  };

  // Stacks the items of the deepest level into a menu stack of their own.
  void FinishLevel() {
    Level level = levels_.back();
    levels_.pop_back();
    auto* stack = new (std::nothrow) ZnStack;
    if (stack == nullptr) {
      for (ZnButton* item : level.items) delete item;
      return;
    }
    // The widest label and accelerator text in the owner's font.
    int32_t widest_label = 0, widest_accelerator = 0;
    ZnFont* font = owner_->GetFont();
    const ZnGAffineTransform identity = {1, 0, 0, 1, 0, 0};
    for (ZnButton* item : level.items) {
      if (font == nullptr) break;
      if (ZnStringRef label = item->GetLabel()) widest_label = std::max(widest_label, ZnFontMeasureText(font, label, identity));
      if (ZnStringRef accelerator = item->GetAcceleratorText())
        widest_accelerator = std::max(widest_accelerator, ZnFontMeasureText(font, accelerator, identity));
    }
    int32_t width = widest_label + widest_accelerator + 12 + owner_->GetLeftMargin() + owner_->GetRightMargin();
    if (Znlookandfeel == 4 && owner_->GetMenuMode() == kZnMenuModeOption && level.parent == owner_)
      width = std::max(width, owner_->GetRect().width - owner_->GetRect().height - 12);
    int32_t y = 2;
    ZnObject* ring = nullptr;
    for (ZnButton* item : level.items) {
      item->items_named_by_tag_ = owner_->items_named_by_tag_;
      const uint16_t height = item->GetRect().height;
      const int32_t extra = height == 2 ? 2 : 0;
      item->SetRect({2, static_cast<int16_t>(y + extra), static_cast<uint16_t>(width), height});
      y += height + 2 * extra;
      item->AppendTo(ring);
    }
    if (!stack->BuildMenu(ring, static_cast<uint16_t>(width + 4), static_cast<uint16_t>(y + 2))) {
      ZnRingEach(ring, [&](ZnObject* item) {
        item->RemoveFrom(ring);
        delete item;
      });
      delete stack;
      return;
    }
    if (level.parent == owner_) {
      owner_->AdoptBuiltMenu(stack, false);
      return;
    }
    // A cascade item owns the stack of its level.
    ZnButton* parent = level.parent;
    parent->AdoptBuiltMenu(stack, false);
    parent->menu_mode_ = kZnMenuModeCascade;
    parent->SetFlagBits(false, kZnButtonFlagStyleMask);
    parent->SetFlagBits(true, kZnButtonStyleMenu);
  }

  ZnButton* owner_;
  uint32_t item_flags_;
  uint16_t text_height_;
  std::vector<Level> levels_;
};

bool ZnButton::FindMenu(bool build) {
  if (!ZnStringIsEmpty(ZnNameGetString(menu_name_))) {
    if (menu_.Get() != nullptr) return true;
    ZnStack* stack = ZnStack::From(GetStackObject());
    ZnObject* found = stack != nullptr ? stack->FindStackByName(menu_name_) : nullptr;
    if (found != nullptr) menu_.Set(found);
    return menu_.Get() != nullptr;
  }
  if (!IsMenuButton() || ZnStringIsEmpty(menu_string_)) return built_menu_ != nullptr;
  if (built_menu_ != nullptr || !build) return built_menu_ != nullptr;
  if (menu_mode_ == kZnMenuModeTabbed) return false;
  if (menu_mode_ == kZnMenuModeComboBox || (menu_mode_ == kZnMenuModeOption && Znlookandfeel == 5)) {
    // A list menu: one field of the lines, scrolling past "menuLines".
    auto* stack = new (std::nothrow) ZnStack;
    auto* field = new (std::nothrow) ZnField;
    if (stack == nullptr || field == nullptr) {
      delete stack;
      delete field;
      return false;
    }
    const std::vector<std::u16string> lines = Lines(ZnStringToUnits(menu_string_));
    auto count = static_cast<uint32_t>(lines.size());
    const uint16_t text_height = GetEffectiveTextHeight();
    field->SetFlagBits(true, kZnFieldFlagListBehavior | kZnFieldFlagLockText | kZnFieldFlagDontWrap |
                                 kZnFieldFlagFixedLineHeight);
    field->SetFlagBits(false, kZnObjectFlagShowBorder);
    ZnExecContext context;
    const uint32_t line_height = text_height;
    field->SetTextHeight(context, &line_height);
    field->SetMarginsRaw(field->GetLeftMargin(), field->GetRightMargin(), 6, 6);
    ZnObject* ring = nullptr;
    field->AppendTo(ring);
    // Sized below, once the lines are counted.
    if (!stack->BuildMenu(ring, GetRect().width, 0)) {
      delete field;
      delete stack;
      return false;
    }
    if (!field->SetText(0, menu_string_, kZnFieldTextLines)) ZnExecDropPendingError();
    if (count > menu_lines_) {
      field->SetScrollbarFlag(false, true);
      SetStateBits(true, kZnButtonStateScrollingList);
      count = menu_lines_;
    }
    const int32_t height = static_cast<int32_t>(count) * text_height + 4;
    const int32_t inset = Znlookandfeel == 2 ? 2 : 1;
    field->SetRect(ZnRectangleInset({0, 0, GetRect().width, static_cast<uint16_t>(height)}, inset));
    stack->SetRect({0, 0, GetRect().width, static_cast<uint16_t>(height)});
    stack->SetSizeLimits(GetRect().width, static_cast<uint16_t>(height), GetRect().width,
                         static_cast<uint16_t>(height));
    if (ZnCard* card = ZnCard::From(stack->GetCurrentCard())) card->SetSize(GetRect().width, static_cast<uint16_t>(height));
    AdoptBuiltMenu(stack, true);
    return true;
  }
  ZnButtonMenuBuilder builder(this);
  for (const std::u16string& line : Lines(ZnStringToUnits(menu_string_))) {
    if ((!line.empty() && line[0] == '!') || (line.size() > 1 && line[0] == '(' && line[1] == '!')) {
      builder.UseCheckBoxes();
      break;
    }
  }
  ZnButtonMenuParse(menu_string_, builder, menu_mode_);
  return built_menu_ != nullptr;
}

void ZnButton::FreeMenu(bool force) {
  if (HasState(kZnButtonStateMenuOpen)) return;
  if (menu_.Get() != nullptr) {
    menu_.Set(nullptr);
    return;
  }
  if (built_menu_ == nullptr) return;
  if (ZnStringIsEmpty(menu_string_) && !force) return;
  ZnStack* stack = built_menu_;
  built_menu_ = nullptr;
  built_is_list_ = false;
  SetStateBits(false, kZnButtonStateScrollingList);
  // The accelerators the items registered for this button go with them.
  if (Znopenstacks != nullptr && accelerator_key_ == 0) Znopenstacks->RemoveAccelerator(this, nullptr);
  // Cascade items own the stacks of their levels: deleting the stack
  // deletes its items, and each item its own level.
  delete stack;
}
