// The button: push buttons, check boxes, radio buttons, tab panels and the
// menu buttons (pulldown, popup, option, cascade, combo box) with the items
// of the menus built from their text. A button keeps its hilite per card
// (or one shared record), its label, its menu text and its accelerator and
// mnemonic; it answers the pointer, the keys and the focus, sends "mouseUp"
// and the other mouse messages, parses its menu text into items, and is
// saved and loaded as a record of its own.
//
// Menus never open without a window: a press on a menu button sends
// "mouseDown" and builds its menu; showing, tracking and picking with the
// pointer come with the window code. A button draws itself in the look and
// feel in force (button_drawing.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "objects/control.h"

class ZnButtonPainter;
class ZnField;
class ZnImage;
class ZnPerCardData;
class ZnStack;

// The button's bits of the flag word.
constexpr uint32_t kZnButtonFlagStyleMask = 0x7;
constexpr uint32_t kZnButtonFlagAutoArm = 0x4000;
constexpr uint32_t kZnButtonFlagAutoHilite = 0x8000;
constexpr uint32_t kZnButtonFlagSharedHilite = 0x10000;
constexpr uint32_t kZnButtonFlagShowIcon = 0x20000;
constexpr uint32_t kZnButtonFlagShowName = 0x40000;
constexpr uint32_t kZnButtonFlagDefault = 0x80000;
constexpr uint32_t kZnButtonFlagShowHilite = 0x100000;
constexpr uint32_t kZnButtonFlagHasLabel = 0x200000;
constexpr uint32_t kZnButtonFlagDefaultMargins = 0x400000;
constexpr uint32_t kZnButtonFlagHasMenuString = 0x800000;
constexpr uint32_t kZnButtonFlagHasLabelWidth = 0x1000000;
constexpr uint32_t kZnButtonFlagHasIcons = 0x2000000;
constexpr uint32_t kZnButtonFlagHasMenuLines = 0x4000000;
constexpr uint32_t kZnButtonFlagArmFill = 0x10000000;
constexpr uint32_t kZnButtonFlagArmBorder = 0x20000000;
constexpr uint32_t kZnButtonFlagHiliteFill = 0x40000000;
constexpr uint32_t kZnButtonFlagHiliteBorder = 0x80000000;

// The button's bits of the state word.
constexpr uint32_t kZnButtonStateFocused = 0x10;
constexpr uint32_t kZnButtonStatePressed = 0x20;
constexpr uint32_t kZnButtonStateHilited = 0x40;
constexpr uint32_t kZnButtonStateArmed = 0x2000;
constexpr uint32_t kZnButtonStateMenuOpen = 0x4000;
constexpr uint32_t kZnButtonStateDefaultLook = 0x10000;
constexpr uint32_t kZnButtonStatePressInEntry = 0x20000;
constexpr uint32_t kZnButtonStateScrollingList = 0x40000;
constexpr uint32_t kZnButtonStatePickThroughCascade = 0x80000;
constexpr uint32_t kZnButtonStateMixed = 0x100000;
constexpr uint32_t kZnButtonStatePulldownKept = 0x200000;
constexpr uint32_t kZnButtonStateVisited = 0x400000;

// Style codes (the low three bits of the flag word).
constexpr uint32_t kZnButtonStyleStandard = 0;
constexpr uint32_t kZnButtonStyleRoundRect = 1;
constexpr uint32_t kZnButtonStyleCheckBox = 3;
constexpr uint32_t kZnButtonStyleRadio = 4;
constexpr uint32_t kZnButtonStyleMenu = 5;
constexpr uint32_t kZnButtonStyleOval = 6;
constexpr uint32_t kZnButtonStyleRectangle = 7;
// The names of the style property that map to code 0 or 5 with other bits.
constexpr uint32_t kZnButtonStylePopup = 8;
constexpr uint32_t kZnButtonStyleTransparent = 9;
constexpr uint32_t kZnButtonStyleShadow = 10;
constexpr uint32_t kZnButtonStyleOpaque = 11;

// Menu modes.
constexpr uint8_t kZnMenuModeNone = 0;
constexpr uint8_t kZnMenuModeTabbed = 1;
constexpr uint8_t kZnMenuModePulldown = 7;
constexpr uint8_t kZnMenuModePopup = 8;
constexpr uint8_t kZnMenuModeOption = 9;
constexpr uint8_t kZnMenuModeCascade = 10;
constexpr uint8_t kZnMenuModeComboBox = 11;

// Hilite values of SetHilite.
constexpr uint32_t kZnHiliteFalse = 0;
constexpr uint32_t kZnHiliteTrue = 1;
constexpr uint32_t kZnHiliteMixed = 2;

// The menu-kind type: a pulldown menu button counts as one.
constexpr uint32_t kZnObjectTypeMenu = 51;
// The icon slots, in the order of the icon record.
constexpr uint32_t kZnIconArmed = 0;
constexpr uint32_t kZnIconDisabled = 1;
constexpr uint32_t kZnIconHilited = 2;
constexpr uint32_t kZnIconIcon = 3;
constexpr uint32_t kZnIconVisited = 4;
constexpr uint32_t kZnIconHover = 5;
constexpr uint32_t kZnIconSlots = 6;

struct ZnButtonIcons {
  uint32_t ids[kZnIconSlots];
};

class ZnButton : public ZnControl {
 public:
  ZnButton();
  ZnButton(const ZnButton& source);
  ~ZnButton() override;

  static ZnButton* From(ZnObjectBase* object);

  // ---- Operations of the object and control classes ------------------------------------

  uint32_t GetType() const override { return kZnObjectTypeButton; }
  const char* GetTypeName() const override { return "button"; }
  const ZnPropertyTable* GetPropertyTable() const override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  void ForgetObject(ZnObject* object) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;
  void Open() override;
  void Close() override;
  void FocusIn() override;
  void FocusOut() override;
  bool FocusNext(uint32_t) override { return AcceptsFocus(); }
  bool FocusPrevious(uint32_t) override { return AcceptsFocus(); }
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool KeyUp(ZnStringRef text, uint32_t code) override;
  // The rect, and the entry field placed inside it.
  void SetRectRaw(const ZnRectangle& rect) override;
  bool MouseMove(int32_t x, int32_t y) override;
  void MouseRelease() override;
  // A tabbed button takes the mouse only over its row of tabs (the font's
  // ascent and 8 high), except under the pointer tools.
  bool IntersectsRect(const ZnRectangle& rect) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t flag) override;
  uint16_t GetFocusBorderWidth() const override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
  ZnControl* FindByNumber(uint32_t type, uint16_t& counter) override;
  ZnControl* FindByName(uint32_t type, ZnNameRef name) override;
  bool CountUpTo(uint32_t type, ZnObject* stop, uint16_t& counter) override;
  void InstallAccelerators(ZnStack* stack) override;
  void RemoveAccelerators(ZnStack* stack) override;
  ZnPerCardData* TakeCardData(uint32_t card_id, bool copying) override;
  void PutCardData(ZnPerCardData*& list, uint32_t card_id) override;
  void ClearCardData() override;
  void KeepCurrentCardData(uint32_t card_id) override;
  void SetNameProp(ZnExecContext& context, ZnStringRef name) override;
  void SetNameFromNumber(ZnExecContext& context, double number) override;
  // The look of the look and feel in force (button_drawing.cpp).
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;

  // ---- Drawing measures (button_drawing.cpp) ----------------------------------------------

  // The side of the check-box and radio marks.
  int32_t MarkSize() const;
  // What the label, marks, icon and tabs need ("formattedWidth" and
  // "formattedHeight"); 0 while the button is not open.
  int32_t FormattedWidth();
  int32_t FormattedHeight();
  // The image the button shows for its state (disabled, armed, hilited,
  // hovered, visited, else the icon; a slot of id 0 falls back to the
  // icon), found by id; null without showIcon or such an image.
  ZnImage* ChooseIcon();
  // The hit outline: an icon-only button (no name, border, fill or shadow,
  // no border of its own for the hilite, arm or focus, no entry field) covers
  // the pixels of the icon it shows where it shows it, or nothing without
  // one; any other button its rectangle.
  void GetShape(ZnObjectShape* r_shape) override;
  void ReleaseShape(ZnObjectShape& shape) override;

  // ---- Data (button.cpp) ------------------------------------------------------------------

  bool HasFlag(uint32_t bit) const { return (GetFlags() & bit) != 0; }
  bool HasState(uint32_t bit) const { return (GetState() & bit) != 0; }
  uint32_t GetStyleCode() const { return GetFlags() & kZnButtonFlagStyleMask; }
  bool IsMenuButton() const { return GetStyleCode() == kZnButtonStyleMenu; }
  // A pulldown menu button also answers as the menu kind (51).
  bool IsPulldownMenu() const { return IsMenuButton() && menu_mode_ == kZnMenuModePulldown; }
  bool MatchesType(uint32_t type) const;

  // The style property: a code of the enumeration (0 to 11) and its name.
  uint32_t GetStyle() const;
  void SetStyle(uint32_t style);

  ZnStringRef GetLabel() const { return label_; }
  // Stores the label; the label-present flag follows whether it is empty.
  void SetLabel(ZnStringRef label);
  // The label when present, else the name (never null; the caller
  // releases it).
  ZnStringRef CopyLabelText() const;
  ZnStringRef GetMenuString() const { return menu_string_; }
  // Stores the menu text as it is (the flag follows non-emptiness).
  void SetMenuStringRaw(ZnStringRef text);
  // The "text" setter: the menu history goes back to 1 and the label follows.
  void SetMenuText(ZnStringRef text);
  ZnNameRef GetMenuName() const { return menu_name_; }
  void SetMenuName(ZnNameRef name);
  ZnStringRef GetAcceleratorText() const { return accelerator_text_; }
  void SetAcceleratorText(ZnStringRef text);

  uint16_t GetMenuHistory() const { return menu_history_; }
  void SetMenuHistoryRaw(uint16_t history) { menu_history_ = history; }
  uint16_t GetMenuLines() const { return menu_lines_; }
  void SetMenuLines(const uint32_t* lines);
  uint16_t GetLabelWidth() const { return label_width_; }
  void SetLabelWidth(uint16_t width);
  uint16_t GetFamily() const { return family_; }
  void SetFamily(uint16_t family) { family_ = family; }
  uint8_t GetMenuMouseButton() const { return menu_mouse_button_; }
  void SetMenuMouseButton(uint8_t button) { menu_mouse_button_ = button; }
  uint8_t GetMenuMode() const { return menu_mode_; }
  void SetMenuMode(uint8_t mode);
  uint8_t GetMenuItemRole() const { return menu_item_role_; }
  void SetMenuItemRole(uint8_t role) { menu_item_role_ = role; }
  bool GetItemsNamedByTag() const { return items_named_by_tag_; }
  void SetItemsNamedByTag(bool on) { items_named_by_tag_ = on; }
  uint16_t GetAcceleratorKey() const { return accelerator_key_; }
  uint8_t GetAcceleratorModifiers() const { return accelerator_modifiers_; }
  // Stores the key and modifiers and keeps the button's accelerator record
  // of the open stacks in step.
  void SetAccelerator(uint16_t key, uint8_t modifiers);
  uint8_t GetMnemonic() const { return mnemonic_; }
  void SetMnemonic(uint8_t mnemonic);
  int8_t GetIconGravity() const { return icon_gravity_; }
  void SetIconGravity(uint32_t gravity);

  // The icon ids (0: none).
  uint32_t GetIconId(uint32_t slot) const { return icons_ == nullptr ? 0 : icons_->ids[slot]; }
  const ZnButtonIcons* GetIcons() const { return icons_; }
  // Stores the id of a slot; all six at 0 free the record and turn
  // showIcon off, any other id turns it on.
  void SetIconId(uint32_t slot, uint32_t id);

  // ---- Hilites per card (button.cpp) -------------------------------------------------------

  // Value 0 false, 1 true, 2 mixed (stored true) for the card (0: the current
  // one): whether the state word changed.
  bool SetHilite(uint32_t card_id, uint32_t value);
  bool GetHilite(uint32_t card_id);
  // The hilite the reference's card shows: 2 when the live state is mixed.
  uint32_t GetHiliteValue(uint32_t card_id);
  // The other buttons of the family on the current card, with the same
  // parent, lose their hilite there.
  void UnhiliteFamily();
  ZnPerCardData* GetCardDataList() const { return card_data_; }
  // The current card's id (0 when the button is on no card).
  uint32_t CurrentCardId() const;

  // ---- Input and activation (button_input.cpp) ------------------------------------------------

  // Activation without the pointer: with a menu, the item of the key's
  // accelerator is picked; else the hilite flashes or toggles, and
  // "mouseUp" "1" is sent.
  void Activate(uint32_t key);
  bool AcceptsFocus() const;
  void RegisterMnemonic();
  void UnregisterMnemonic();

  // ---- Menus (button_menus.cpp) -------------------------------------------------------------

  // The marks of lines first to last (from 1) of the menu text
  // (button_menu_marks.cpp): disabling puts "(" before a line that is not
  // disabled, enabling takes it away; hiliting checks the "!n" and "!u"
  // marks ("!c", "!r"), unhiliting unchecks them. The text is set again.
  enum class MenuMark { kDisable, kEnable, kHilite, kUnhilite };
  void MarkMenuLines(uint32_t first, uint32_t last, MenuMark mark);

  // The "menuHistory" setter: clamps, stores and sends "menuPick".
  void SetMenuHistory(uint16_t history);
  // The label of an option menu or combo box follows the menu history;
  // whether it changed.
  bool SyncLabelWithMenuHistory();
  // The 0-based start and length of line "menuHistory" of the menu text.
  void GetMenuItemRange(uint32_t* r_start, uint32_t* r_length) const;
  // "char A to B of button N", "line H of button N" and the chosen item's
  // text (the caller releases them).
  bool GetSelectedChunkText(ZnStringRef* r_text);
  bool GetSelectedLineText(ZnStringRef* r_text);
  bool GetMenuItemText(ZnStringRef* r_text);
  // "menuPick" with the pick (and the old pick when given); the message
  // status.
  int32_t SendMenuPickWithOld(ZnStringRef pick, ZnStringRef old);
  // Makes the menu available (built from the text when build is set);
  // whether the button has a menu now.
  bool FindMenu(bool build);
  // The menu stack (a named stack or one built from the text), or null.
  ZnStack* GetMenuStack() const;
  // Lets go of the menu: a built menu is deleted with its accelerators
  // (unless its text is empty and force is false).
  void FreeMenu(bool force);
  // The list field of a list menu (combo boxes), or null.
  ZnObject* GetMenuList() const;

  // ---- The menu shown as a stack window (button_menu_tracking.cpp) -------------------------

  // The menu stack is open as this button's menu.
  bool IsMenuOpen() const;
  // Opens the menu at the button (the chosen item of an option menu over
  // it), or at the point of the screen when one is given, grabbing the
  // pointer for the button's window when asked (never for a cascade item).
  void OpenMenu(bool grab, const ZnPoint* at = nullptr);
  // Ends the grab, disarms when asked and closes the menu stack.
  void CloseMenu(bool chosen, bool disarm) override;
  // The pointer (card coordinates of the button's window) delivered to the
  // menu as a move in its own coordinates.
  bool TrackMenuPointer(int32_t x, int32_t y);
  // "menuPick" with the pick, then "mouseUp" with the menu mouse button
  // when no handler took it; the status of "menuPick".
  int32_t SendMenuPick(ZnStringRef pick);
  // A cascade item's pick: "item|pick", with the items above it in front,
  // queued as "menuPick" for the button at the top, which then closes.
  int32_t SendCascadePick(ZnStringRef pick);
  // An item of a built menu that opens its submenu when the pointer arms it.
  bool IsAutoArmedCascade() const;
  // The popup statement: the button becomes a popup menu and opens its
  // menu at the point of the screen, with the pointer grabbed.
  void PopupMenuAt(const ZnPoint& at);
  // The menu closes and the pick goes out: an option menu or combo box
  // takes it as its label and sends the new and the old item.
  void PickMenuItem(ZnStringRef pick, uint32_t number);
  // A receiver that takes the picks of a popup or pulldown menu in place of
  // "menuPick" (a menu that native code pops up); null sends again.
  using PickReceiver = void (*)(void* context, ZnStringRef pick);
  void SetPickReceiver(PickReceiver receiver, void* context) {
    pick_receiver_ = receiver;
    pick_receiver_context_ = context;
  }
  bool MouseUpWithMenuOpen(uint32_t button);
  bool KeyDownWithMenuOpen(ZnStringRef text, uint32_t code);
  // The pulldown before or after this one on the card (same parent and
  // menu mouse button, shown and enabled), wrapping; null for none.
  ZnButton* NextPulldown(bool backwards);

  // ---- Tabs (button_tabs.cpp) ---------------------------------------------------------------------

  // The tab (from 0) under the pointer, the tabs laid out from the left x
  // on: the tab count past the last tab, -1 outside the button.
  int32_t TabAtPoint(int32_t left);
  // One tab's width in the font: its text (without a leading "(") and the
  // look's margin. Hit testing, the measured width and drawing share it so
  // that they agree to the pixel.
  int32_t TabWidth(ZnFont* font, const std::u16string& tab) const;
  // Tabs that switch on the release (the Macintosh look) rather than on the
  // press.
  bool UsesNativeTabs() const;

  // ---- The combo box's entry field (button_entry_field.cpp) -----------------------------------

  // The field an open combo box shows its label in, or null.
  ZnField* GetEntryField() const { return entry_field_; }
  // Made when an open button is or becomes a combo box; it shows the label.
  void CreateEntryField();
  // The field's whole text becomes the label (label-present set).
  void SyncLabelFromEntryField();
  // The label synced, the field closed and deleted.
  void DeleteEntryField();

 private:
  friend class ZnButtonMenuBuilder;
  friend class ZnButtonPainter;
  // Releases the hilite records.
  void DeleteCardData();
  ZnPerCardData* FindCardRecord(uint32_t card_id, bool create);
  // Reads the current card's hilite into the state word.
  void ReadHiliteIntoState();
  // Adds or removes the accelerator record of the open stacks.
  void UpdateAcceleratorRecord();
  // Flashes a push button for 0.2 seconds of the engine clock.
  void Flash();
  bool MouseUpInBrowse(uint32_t button, uint32_t flag);
  void SendMouseMessage(const char* name, uint32_t button);
  bool IsPointerInside() const;
  // A press on a tabbed button: the tab under the pointer is remembered and,
  // unless tabs are native, chosen at once; the release of a native tab's
  // press chooses it.
  void PressTab();
  void ReleaseTab();
  // A tab that exists, is not the current one and is enabled becomes the
  // menu history, with "menuPick" new tab, old tab.
  void ChooseTab(int32_t tab);
  // Takes the menu stack built for the button (ownership passes).
  void AdoptBuiltMenu(ZnStack* stack, bool is_list);
  bool WantsEntryField() const;
  // Inside the border, left of the arrow square.
  void PlaceEntryField();
  // The field's text becomes the label.
  void ShowLabelInEntryField();

  ZnPerCardData* card_data_ = nullptr;
  ZnButtonIcons* icons_ = nullptr;
  ZnStringRef label_;
  ZnNameRef menu_name_;
  ZnStringRef menu_string_;
  ZnStringRef accelerator_text_;
  // The menu stack: a named stack (a reference) or a built one (owned).
  ZnObjectRef menu_;
  PickReceiver pick_receiver_ = nullptr;
  void* pick_receiver_context_ = nullptr;
  ZnStack* built_menu_ = nullptr;
  bool built_is_list_ = false;
  uint16_t menu_history_ = 1;
  uint16_t menu_lines_ = 5;
  uint16_t accelerator_key_ = 0;
  uint16_t label_width_ = 0;
  uint16_t family_ = 0;
  uint8_t menu_depth_ = 0;
  uint8_t menu_mouse_button_ = 1;
  uint8_t menu_mode_ = kZnMenuModeNone;
  uint8_t accelerator_modifiers_ = 0;
  uint8_t mnemonic_ = 0;
  uint8_t menu_item_role_ = 0;
  int8_t icon_gravity_ = 0;
  bool items_named_by_tag_ = false;
  bool hovering_ = false;
  bool hilite_before_press_ = false;
  ZnField* entry_field_ = nullptr;
};

// The hilite the current press produced (one press at a time).
extern uint8_t ZnButtonPressHilite;
