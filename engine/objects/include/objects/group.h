// The group: the container control (type 48). It owns an ordered ring of
// child controls, nested groups among them; the ring order is the layer
// order, its head the bottom layer. A group placed directly on a card may
// act as a background: it stays one object, kept once among its stack's
// controls, and every card with a pointer to it shows it. A background is
// always shared ("sharedbehavior"), the flag that lets one group stand on
// several cards; a nested group is never a background and never shared.
//
// The group's own scrollbars are not children. The rectangle that follows
// the children, moving with them, scrolling and the group's scrollbars are
// the group's layout (group_layout.cpp).
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "objects/control.h"

class ZnCard;

// Bits of the group's flags word (part of the stack-file format).
enum : uint32_t {
  kZnGroupFlagShowBorder = 0x20,
  kZnGroupFlagOpaque = 0x40,
  kZnGroupFlagThreeD = 0x100,
  kZnGroupFlagTraversalOn = 0x2000,
  kZnGroupFlagRadioBehavior = 0x4000,
  kZnGroupFlagTabGroupBehavior = 0x8000,
  kZnGroupFlagCantDelete = 0x10000,
  kZnGroupFlagDontSearch = 0x20000,
  kZnGroupFlagShowName = 0x40000,
  // The four margins are stored in the record.
  kZnGroupFlagMarginsSaved = 0x80000,
  // The label is stored in the record.
  kZnGroupFlagHasLabel = 0x200000,
  kZnGroupFlagHScrollbar = 0x400000,
  kZnGroupFlagVScrollbar = 0x800000,
  // Not a background ("backgroundbehavior" is its negation).
  kZnGroupFlagNotBackground = 0x1000000,
  // The bounding rect is locked: the children box is stored in the record.
  kZnGroupFlagBoundsLocked = 0x2000000,
  kZnGroupFlagNoGroupedSelect = 0x4000000,
  kZnGroupFlagLockLocation = 0x8000000,
  kZnGroupFlagUnboundedHScroll = 0x10000000,
  kZnGroupFlagUnboundedVScroll = 0x20000000,
  // "sharedbehavior": the group may stand on more than one card.
  kZnGroupFlagShared = 0x40000000,
};

// The group's own bits.
enum : uint8_t {
  kZnGroupBitLockUpdates = 0x01,
  kZnGroupBitClipsToRect = 0x02,
};

constexpr uint16_t kZnGroupDefaultScrollbarWidth = 20;
// Groups nest at most this deep in a record that is read: deeper data is
// refused rather than read by ever deeper calls.
constexpr uint32_t kZnGroupNestingLimit = 256;

class ZnGroup : public ZnControl {
 public:
  // traversalOn, radioBehavior and not a background; no border, not opaque,
  // the default margins, no label, no scrollbars, no children.
  ZnGroup();
  // The control part, the scroll, the scrollbar width, the label, the
  // children box and clipsToRect; copies of the children (nested groups
  // through this copy) and of the scrollbars. With keep_ids the copies keep
  // their sources' ids.
  ZnGroup(const ZnGroup& source, bool keep_ids);
  ZnGroup(const ZnGroup&) = delete;
  ZnGroup& operator=(const ZnGroup&) = delete;
  // Deletes the children and the scrollbars.
  ~ZnGroup() override;

  // The object as a group, or null.
  static ZnGroup* From(ZnObjectBase* object);

  // ---- Operations of the object classes ----------------------------------------

  // The group's table (group_properties.cpp), over the control table.
  const ZnPropertyTable* GetPropertyTable() const override;
  uint32_t GetType() const override { return kZnObjectTypeGroup; }
  const char* GetTypeName() const override { return "group"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // Each child in ring order, stopping at the first that answers false.
  bool VisitChildren(uint32_t flags, uint32_t part, ZnObjectVisitor& visitor) override;
  // The group record (group_record.cpp).
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;
  // Its back colour when opaque, the children clipped to the content, the
  // scrollbars and the frame (group_drawing.cpp).
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;
  // The border, with a gap for the title when the name is shown.
  void DrawFrame(ZnDrawingContext& context, const ZnRectangle& rect);
  // Opens and closes the children and the scrollbars with the group.
  void Open() override;
  void Close() override;
  bool Delete() override;
  // The children's references, then the group's own.
  void RemoveReferences() override;
  void Recompute() override;
  void AddChild(ZnObject* child, ZnObject* before) override;
  void RemoveChild(ZnObject* child) override;
  void RelayerChild(ZnObject* child, ZnObject* before) override;
  bool ResolveBehavior() override;
  void DeferDelete(bool keep) override;
  // Refused (error 347 with the long name) without a live parent, while a
  // handler of the group runs, or (strict) with cantDelete; then every
  // child must agree.
  bool CheckDeletable(ZnExecContext& context, bool strict) override;

  // ---- Operations of controls ----------------------------------------------------

  bool IsOrContains(ZnObject* object) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
  ZnControl* FindByNumber(uint32_t type, uint16_t& counter) override;
  ZnControl* FindByName(uint32_t type, ZnNameRef name) override;
  ZnControl* FindById(uint32_t type, uint32_t id, bool deep) override;
  bool CountUpTo(uint32_t type, ZnObject* stop, uint16_t& counter) override;
  void InstallAccelerators(ZnStack* stack) override;
  void RemoveAccelerators(ZnStack* stack) override;
  ZnPerCardData* TakeCardData(uint32_t card_id, bool copying) override;
  void PutCardData(ZnPerCardData*& list, uint32_t card_id) override;
  void ClearCardData() override;
  void KeepCurrentCardData(uint32_t card_id) override;
  // The margins: flag 0x80000 unless all four are the default.
  void SetLeftMargin(int16_t margin) override;
  void SetRightMargin(int16_t margin) override;
  void SetTopMargin(int16_t margin) override;
  void SetBottomMargin(int16_t margin) override;
  void SetMargins(int16_t margin) override;

  // ---- Layout (group_layout.cpp) -------------------------------------------------------

  // The union of the visible children's rects, starting from the top-left
  // corner inside the margins with no size.
  void ComputeChildrenBox();
  // Recomputes the children box and, unless the group keeps its rect
  // (lockLocation, clipsToRect), the rect around it; true when the rect
  // changed.
  bool ComputeMinRect(bool scroll_towards_mouse);
  // The area the children show in: the rect less the name, the scrollbars
  // and the border.
  ZnRectangle GetContentRect() const;
  // A group with a scrollbar moves its children so that the children box
  // starts no further right or down than the rect.
  void AlignToScrollOrigin();
  // Scrolls by delta, clamped to the children box unless unbounded without
  // a scrollbar; the children move against the scroll.
  bool HScroll(int32_t delta, bool redraw) override;
  bool VScroll(int32_t delta, bool redraw) override;
  void LayoutScrollbars() override;
  void UpdateScrollbarValues(bool thumb_only) override;
  void SyncScrollFromScrollbars() override;
  // A move takes the children along; a resize from the top-left corner (or
  // by the handles) leaves them and scrolls instead.
  void SetRectRaw(const ZnRectangle& rect) override;

  // ---- Input (group_input.cpp) ---------------------------------------------------------

  // The focus passed to the children: a focused tab group refuses to be
  // a second stop; the walk runs in ring order without wrapping round, a
  // child found with nothing focused is remembered for FocusIn.
  void FocusIn() override;
  bool FocusNext(uint32_t from_start) override;
  bool FocusPrevious(uint32_t from_start) override;
  void FocusOut() override;
  // Keys go to the focused (or remembered) child; in a tab group Tab moves
  // the card's focus on and the arrows move among the children, wrapping.
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool KeyUp(ZnStringRef text, uint32_t code) override;
  // Shown and meeting the rect in a scrollbar or a child (an empty group
  // answers true except under the browse tool).
  bool IntersectsRect(const ZnRectangle& rect) override;
  // The topmost child under the point; the group itself when opaque.
  ZnControl* ContainsPoint(int32_t x, int32_t y) override;
  // The mouse goes to the group's scrollbars and to the child under it;
  // under the pointer tool, unless grouped controls are selected one by
  // one, the group takes presses and releases as one object.
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  void MouseRelease() override;
  void BeginDrag() override;
  ZnControl* GetFocusedChild() const { return focused_child_; }
  ZnControl* GetMouseChild() const;
  // The child whose MouseMove takes the point, from the top layer down;
  // a new one is entered after the old one is released.
  bool FindMouseChild(int32_t x, int32_t y);
  // No mouse child, no grab, no drag bits, without messages.
  void ResetMouseState();
  // The first button child hilited on the card (the pressed mouse child
  // skipped); null when none.
  ZnControl* GetHilitedRadioButton(ZnCard* card);
  // With radioBehavior, a radio button child hilited on the card (or being
  // pressed under the mouse) unhilites the other radio button children
  // there.
  void ApplyRadioBehavior(ZnCard* card, ZnControl* button);

  // ---- The children ----------------------------------------------------------------

  // The first child (the bottom layer), null without any.
  ZnControl* GetChildren() const { return children_; }
  ZnControl* GetVScrollbar() const { return vscrollbar_; }
  ZnControl* GetHScrollbar() const { return hscrollbar_; }
  // Installs a ring of controls as the children (each takes the group as
  // parent); the ring held before is the caller's.
  void SetChildren(ZnControl* ring);
  // A child at the top layer, opened as often as the group is open.
  void AppendChild(ZnControl* child);
  // Takes a child out (one being deleted or cut); an open group closes it
  // and, with forget, forgets it. The child's parent becomes the stack.
  void DetachChild(ZnControl* child, bool forget);
  // Clears every reference the group (and the groups around it) keeps to
  // the child.
  void ForgetChild(ZnControl* child);
  // Every child with id 0, nested groups included, gets a new id from the
  // stack.
  void AssignMissingIds();
  // The group itself for type 48 or 49 and its id; else the children in
  // ring order, nested groups by this same search.
  ZnControl* FindInNestedById(uint32_t type, uint32_t id);
  // The lookups of "a button of a group": first to tenth, last, middle and
  // any; by id among all members; by name, or by number for a name that is
  // a positive number.
  ZnControl* FindControlByOrdinal(uint32_t ordinal, uint32_t type);
  ZnControl* FindControlById(uint32_t id, uint32_t type);
  ZnControl* FindControlByName(ZnNameRef name, uint32_t type);
  // Notes the group's number among the controls of the current card and
  // answers the first child.
  ZnControl* GetFirstChildNotingLayer();
  int16_t GetLayerNumber() const { return layer_number_; }
  // "preOpenControl" or "openControl" to every nested group where handled,
  // depth first in ring order; false at the first failure. "closeControl"
  // to every nested group, innermost first.
  bool SendOpenControl(bool pre_open);
  bool SendCloseControl();
  // The union of the rects of the selected members, nested groups
  // included; false when none is selected.
  bool SelectedChildrenRect(ZnRectangle* r_rect);
  // Unites into `bounds` the control's rect when it is selected and, for a
  // group, the rect of its selected members; `found` says whether `bounds`
  // holds a rect yet. The walk of the selection on cards and in groups.
  static void UniteSelectedRects(ZnControl* control, ZnRectangle& bounds, bool& found);

  // ---- Copies and new owners ---------------------------------------------------------

  // The copy; with place it is put in place at the placement as a new
  // control (hidden when asked) and the current card of its stack is sent
  // "newBackground".
  ZnGroup* CloneWithPlacing(bool place, uint32_t placement, bool keep_ids, bool invisible);
  // Turns a ring of controls into this group's children under a new parent
  // (a card or a group), placed as a new control: "group" does this.
  void MoveToOwner(ZnControl* ring, ZnObject* new_parent);

  // ---- Fields ------------------------------------------------------------------------

  bool IsBackground() const { return (GetFlags() & kZnGroupFlagNotBackground) == 0; }
  bool IsShared() const { return (GetFlags() & kZnGroupFlagShared) != 0; }
  ZnStringRef GetLabel() const { return label_; }
  // Retained; null stands for none.
  void SetLabel(ZnStringRef label);
  int32_t GetHScroll() const { return hscroll_; }
  int32_t GetVScroll() const { return vscroll_; }
  void SetScroll(int32_t hscroll, int32_t vscroll);
  uint16_t GetScrollbarWidth() const { return scrollbar_width_; }
  const ZnRectangle& GetChildrenBox() const { return children_box_; }
  void SetChildrenBox(const ZnRectangle& box) { children_box_ = box; }
  uint8_t GetGroupBits() const { return group_bits_; }
  void SetGroupBits(bool set, uint8_t bits);
  // The group's rect within the clipped rect of the group it is in.
  ZnRectangle GetClippedRect() const;

 private:
  friend struct ZnGroupProperties;

  // Loads the record's children at a nesting depth.
  int32_t LoadChildren(ZnIOHandle* handle, uint32_t version, uint32_t depth);
  int32_t LoadAt(ZnIOHandle* handle, uint32_t version, uint32_t depth);
  int32_t SaveContents(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version);
  // Takes an own scrollbar read from the record (true), or leaves it to be a
  // child.
  bool TakeScrollbar(ZnControl* scrollbar);
  // Margins flag after a change.
  void NoteMargins();
  // The focus walk of FocusNext and FocusPrevious.
  bool MoveFocus(bool forward, bool from_start);
  // The mouse child is dropped and released.
  void DropMouseChild();
  // Under the pointer tool the group takes the mouse as one object.
  bool ActsAsOneObject();
  // Every child and the children box move by dx, dy.
  void MoveChildren(int32_t dx, int32_t dy);
  bool Scroll(int32_t& scroll, int32_t delta, bool redraw, bool horizontal);
  void DeleteRing();
  // A member at any depth is receiving a message.
  bool HoldsGuardedMember() const;

  ZnControl* children_ = nullptr;
  ZnControl* focused_child_ = nullptr;
  ZnControl* remembered_focus_ = nullptr;
  ZnControl* key_child_ = nullptr;
  ZnObjectRef mouse_child_;
  ZnControl* vscrollbar_ = nullptr;
  ZnControl* hscrollbar_ = nullptr;
  int32_t hscroll_ = 0;
  int32_t vscroll_ = 0;
  uint16_t scrollbar_width_ = kZnGroupDefaultScrollbarWidth;
  ZnStringRef label_ = nullptr;
  ZnRectangle children_box_ = {0, 0, 0, 0};
  int16_t layer_number_ = -1;
  uint8_t mouse_grab_ = 0;
  uint8_t group_bits_ = 0;
  // While a move takes the children along, scrolling sends nothing.
  bool moving_children_ = false;
};

// A group on a card that acts as a background (its not-a-background flag
// clear).
bool ZnGroupIsBackground(const ZnObject* control);
