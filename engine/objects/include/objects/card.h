// The card: one page of a stack. A card owns no controls: the stack owns
// every control, and a card holds an ordered ring of object pointers, each
// naming one control of its stack by id. The order of the ring is the
// card's layer order, bottom first. A group on the card is a plain group or
// a background; a background group (shared) may stand on many cards and
// keeps one identity across them.
//
// Pointers resolve lazily: a pointer asks its card's stack for the control
// with its id and caches the control's handle. While a card is open the
// caches are trusted; while it is closed every walk of its pointers first
// resolves them anew (dropping pointers whose control has gone) and drops
// the caches again afterwards.
//
// Keyboard and mouse routing, focus and drawing belong to the card's input
// and drawing code; the card's properties to its property table.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/list_node.h"
#include "engine/object_handle.h"
#include "engine/stack_window.h"
#include "objects/object.h"

class ZnCard;
class ZnDrawingContext;
class ZnControl;
class ZnGroup;
class ZnPerCardData;
class ZnStack;

// The rubber band of a pointer-tool drag on the empty card (card
// coordinates), the point where it began, and the card state bits that
// mark it running.
extern ZnRectangle Zncardmarquee;
extern ZnPoint Zncardmarqueestart;
constexpr uint32_t kZnCardStateMarquee = 0xF00;

// Bits of the card's flags word.
enum : uint32_t {
  kZnCardFlagCantDelete = 0x4000,
  kZnCardFlagMarked = 0x8000,
  kZnCardFlagDontSearch = 0x10000,
};

// Layer codes of lookups and counts: no layer, the background layer (the
// members of background groups), the card layer (everything else).
enum : uint32_t {
  kZnLayerNone = 0,
  kZnLayerBackground = 45,
  kZnLayerCard = 46,
};

// Chunk ordinals of lookups: first to tenth, last, middle, any, by id, by
// name or number.
enum : uint32_t {
  kZnOrdinalThis = 10,
  kZnOrdinalFirst = 11,
  kZnOrdinalTenth = 20,
  kZnOrdinalLast = 21,
  kZnOrdinalMiddle = 24,
  kZnOrdinalAny = 25,
  kZnOrdinalId = 27,
  kZnOrdinalName = 28,
};

// A card's reference to one control of its stack, by the control's id: a
// node of the card's ring.
class ZnObjectPtr : public ZnListNode {
 public:
  ZnObjectPtr(uint32_t id, ZnCard* owner);
  ~ZnObjectPtr() override;

  uint32_t GetId() const { return id_; }
  // A new id drops the cached control.
  void SetId(uint32_t id);
  // The control: the cached one while it exists; with nothing cached, the
  // owner's stack is asked for the control with the id and the answer is
  // cached. None when there is no such control.
  ZnControl* GetObject();
  // Caches the control and takes its id.
  void SetObject(ZnControl* control);
  // Drops the cached control (the id stays).
  void ClearCache();
  ZnObjectPtr* NextPointer() const { return static_cast<ZnObjectPtr*>(Next()); }
  ZnObjectPtr* PreviousPointer() const { return static_cast<ZnObjectPtr*>(Prev()); }
  // False once the pointer is known to name a control that is not a group
  // (a pointer read by id alone may name one): the card counts the others
  // so that messages skip the walk for backgrounds on a card without any.
  bool MayNameGroup() const { return may_name_group_; }

 private:
  friend class ZnCard;

  // Every change of the id goes through here, so that the card's index of
  // its pointers by id stays true.
  void TakeId(uint32_t id);
  // The owner's last full resolution no longer stands.
  void NoteUncached();

  uint32_t id_;
  bool may_name_group_ = true;
  bool indexed_ = false;
  ZnObjectHandle* control_ = nullptr;
  ZnObjectRef owner_;
};

class ZnCard : public ZnObject {
 public:
  // No pointers, no focus; showBorder cleared.
  ZnCard();
  // The object copy and one pointer for each of the source's, with the same
  // id, in the same order. Focus, default buttons and saved per-card data
  // start empty.
  ZnCard(const ZnCard& source);
  ZnCard& operator=(const ZnCard&) = delete;
  // Closes the card while it is open, then deletes its pointers and its
  // saved per-card data.
  ~ZnCard() override;

  // The object as a card, or null.
  static ZnCard* From(ZnObjectBase* object);

  // ---- Operations of the object classes ----------------------------------------

  // The card's table (card_properties.cpp), over the root table.
  const ZnPropertyTable* GetPropertyTable() const override;
  uint32_t GetType() const override { return kZnObjectTypeCard; }
  const char* GetTypeName() const override { return "card"; }
  // A part id other than the card's own visits nothing (and succeeds).
  bool Visit(uint32_t flags, uint32_t part, ZnObjectVisitor& visitor) override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // The control of each pointer in layer order; a pointer whose control is
  // gone counts as a success.
  bool VisitChildren(uint32_t flags, uint32_t part, ZnObjectVisitor& visitor) override;
  // The card record (card_record.cpp).
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;
  // Opening gives every control the card as its parent and opens it;
  // closing closes them and drops the pointer caches.
  void Open() override;
  void Close() override;
  // Deletion (card_deletion.cpp): the card leaves its stack, and the
  // controls on it go with it, except shared groups. The caller parks it.
  bool Delete() override;
  bool CheckDeletable(ZnExecContext& context, bool strict) override;
  // A card read from the clipboard joins the default stack after its
  // current card with a new id (editing/object_paste.cpp).
  void Paste() override;
  // The card's own script, then (when passing) its background groups and
  // its stack (card_messages.cpp).
  int32_t HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject* passing_from) override;
  bool MayActOnMessage(uint8_t kind, ZnNameRef name, ZnObject** r_next) override;
  // Recomputes every control on the card.
  void Recompute() override;
  // The children of the card: a new pointer (the control registered among
  // the stack's controls, its parent the card) placed before the pointer of
  // `before` (at the top without one); the pointer taken out (the control
  // leaving the stack's controls); the pointer moved before `before`.
  void AddChild(ZnObject* child, ZnObject* before) override;
  void RemoveChild(ZnObject* child) override;
  void RelayerChild(ZnObject* child, ZnObject* before) override;
  // The card's own theme, else that of a window.
  uint32_t GetTheme() const override;

  // ---- Input and drawing (card_input.cpp, card_drawing.cpp) ------------------------

  // The card-level messages of the mouse ("mouseMove", "mouseDown",
  // "mouseUp", "mouseRelease", "mouseDoubleDown", "mouseDoubleUp",
  // "mouseLeave") by the tool in effect; a press whose release a handler
  // took is released at once without messages.
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  void MouseRelease() override;
  // A drag from the card, only while the mouse is grabbed under the browse
  // tool: the control holding the mouse begins it, else the card sends
  // itself "dragStart" and becomes the drag source.
  void BeginDrag() override;
  // Keys go to the control with the keyboard focus under the browse tool,
  // else to the card's own key messages.
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool KeyUp(ZnStringRef text, uint32_t code) override;
  // The keyboard focus: the previous focus control again, else the first
  // control that takes it, else "focusIn" to the card; "focusOut".
  void FocusIn() override;
  void FocusOut() override;
  bool FocusNext(uint32_t from_top) override;
  bool FocusPrevious(uint32_t from_top) override;
  // The keyboard focus moves to the control on the card (or to the group on
  // the card that holds it): false when the card does not show it.
  bool FocusOnControl(ZnControl* control);
  // Draws the dirty part of the card (stack coordinates): its effective
  // back colour.
  void Render(ZnGContextRef context, const ZnRectangle& dirty);
  // The same into a drawing context (printing).
  void Render(ZnDrawingContext& context, const ZnRectangle& dirty);
  // Lists the card's layers with its stack's tile cache for one frame, front
  // to back: the controls from the topmost, then the card's background
  // (card_tile_layers.cpp).
  void RegisterLayers();
  // Draws the card's background (its back colour) for the tile cache.
  void RenderBackground(ZnGContextRef context, const ZnRectangle& dirty);
  // The handles of the selected controls, members of groups included.
  void DrawSelectionHandles(ZnDrawingContext& context);
  // The dashed rectangle of a rubber-band selection while one runs.
  void DrawMarquee(ZnDrawingContext& context);
  // A pointer-tool drag on the empty card is selecting what it covers.
  bool IsSelectingByMarquee() const;
  // The rubber-band step for one control: a control that comes into or
  // goes out of the marquee is selected or deselected and its rectangle
  // joins the dirty area; a group is entered while "selectGroupedControls"
  // is on.
  void UpdateSelectionFromMarquee(ZnControl* control, const ZnRectangle& old_marquee,
                                  const ZnRectangle& new_marquee, ZnRectangle* x_dirty, bool* x_found);
  // What the selection feedback covers (the selected controls with their
  // handles); false when nothing is selected.
  bool GetForegroundBounds(ZnRectangle* r_rect);
  // The control's rectangle and its handles are drawn again (it was
  // selected, deselected or moved while selected).
  void InvalidateWithHandles(ZnControl* control);
  // The selection feedback moved: the tile cache drops the foreground's
  // tiles under both rectangles (card coordinates).
  void UpdateForegroundLayer(const ZnRectangle& old_rect, const ZnRectangle& new_rect);
  // A control came into the card's layers between two neighbours (null at
  // either end), or is about to leave them.
  void ControlLayerAdded(ZnControl* control, ZnControl* below, ZnControl* above);
  void ControlLayerRemoved(ZnControl* control, ZnControl* below, ZnControl* above);
  // The card takes a new size: a card with a border is drawn again whole,
  // any other only in the strips it gained.
  void ResizeAndDirty(uint16_t width, uint16_t height);

  // ---- The pointers ---------------------------------------------------------------

  // The first pointer (the bottom layer), null without any.
  ZnObjectPtr* GetPointers() const { return pointers_; }
  uint32_t CountPointers() const;
  // A pointer by id at the top layer (as a record is read); false when
  // memory runs out.
  ZnObjectPtr* AppendPointer(uint32_t id);
  // The control at the top layer; an open card makes itself its parent and
  // opens it.
  ZnObjectPtr* AppendControl(ZnControl* control);
  // Takes the control's pointer out; false when the control is not on the
  // card. Unless keep_focus, the focus fields naming the pointer are
  // cleared; with it they are handed to the next pointer that
  // SetControlLayer inserts. An open card closes the control and gives it
  // its stack as parent.
  bool RemoveControl(ZnControl* control, bool keep_focus);
  // The layer setter of controls (1 the bottom); false when refused.
  bool SetControlLayer(ZnControl* control, uint16_t layer);
  bool HasControl(ZnControl* control) const { return FindPointer(control) != nullptr; }
  // A pointer names the id (without resolving it).
  bool HasControlId(uint32_t id) const;
  ZnObjectPtr* FindPointer(ZnControl* control) const;
  // The control's pointer takes the new id.
  void ReplaceControlId(ZnControl* control, uint32_t new_id);
  // Every pointer takes the id of its control again.
  void RefreshPointers();
  void ClearPointerCaches();
  // Drops every cache and resolves each pointer again; a pointer whose
  // control no longer exists in the stack is deleted. Nothing is dropped
  // while the card has no stack to ask.
  void ResolvePointers();
  // ResolvePointers, unless every pointer still holds what a new resolution
  // would find: nothing that changes what an id names (a control gone, a
  // control that took another id or left its stack's controls) happened
  // since the card's last full resolution, and no pointer lost its cache.
  void ResolvePointersUnlessCurrent();
  // What an id names in a stack may have changed: full resolutions made
  // before are stale.
  static void NotePointedControlsChanged() { ++pointed_controls_generation_; }

  // ---- Records of the clipboard (card_record.cpp) ------------------------------------

  // The full record of each control the pointers name, in layer order.
  int32_t SaveControls(ZnIOHandle* handle, bool without_id, uint32_t version);
  // One control record per pointer, in layer order, each becoming its
  // pointer's control (its parent the card): 2 for a tag that is not a
  // control's; a control that fails to load is deleted and its status
  // returned. The controls belong to whoever reads the card.
  int32_t LoadControls(ZnIOHandle* handle, uint32_t version);

  // ---- Finding and counting (card_lookups.cpp) ----------------------------------------

  // A control of a type (above 46; 49 any control) on a layer (0, 45, 46)
  // by chunk ordinal; the value holds the id (27) or the name or number
  // (28). With hcaddressing and no layer, fields are looked for in the
  // background and other types on the card.
  ZnControl* FindControlByChunk(uint32_t ordinal, ZnNameRef value, uint32_t type, uint32_t layer);
  // The same for an id at hand as a number (up to 2^31 - 1, as its text
  // reads), without its text.
  ZnControl* FindControlByChunkId(uint32_t id, uint32_t type, uint32_t layer);
  // By number (1 the first), id, name or ordinal code, each filtered by
  // layer.
  ZnControl* FindControlByNumber(uint32_t type, uint16_t number, uint32_t layer);
  ZnControl* FindControlById(uint32_t type, uint32_t id, uint32_t layer);
  ZnControl* FindControlByName(uint32_t type, ZnNameRef name, uint32_t layer);
  ZnControl* FindControlByOrdinal(uint32_t ordinal, uint32_t type, uint32_t layer);
  // Counts the controls of a type on a layer (groups count with their
  // members); with up_to the count stops there and is its number, and the
  // answer says whether it was found. hc_defaults applies the hcaddressing
  // layer defaults.
  bool CountControls(uint32_t type, uint32_t layer, ZnObject* up_to, uint16_t* r_count, bool hc_defaults);
  // The n-th control of any type, counting into groups (1 to 65535).
  ZnControl* FindControlAtNumber(uint32_t number);
  // "card button N" or "bkgnd button N" for the first button of the family
  // (in layer order among the buttons of that layer) that is hilited on
  // this card; empty when none is. False when memory runs out.
  bool GetHilitedButtonOfFamily(uint16_t family, bool background, ZnStringRef* r_button);
  // False for an unmarked card when only marked cards count; with a
  // background, whether the card holds it.
  bool MatchesFilter(ZnControl* background, bool marked_only) const;
  // The card itself for type 46 and its id (or, when asked, its alternate
  // id), or its name; else null.
  ZnCard* MatchesId(uint32_t type, uint32_t id, bool alternate_too);
  ZnCard* MatchesName(uint32_t type, ZnNameRef name);
  bool IsMarked() const { return (GetFlags() & kZnCardFlagMarked) != 0; }
  // Sets or clears the mark, without messages.
  void SetMarked(bool marked) { SetFlagBits(marked, kZnCardFlagMarked); }
  // The union of the visible rects of the selected controls, members of
  // groups included; false when none is selected.
  bool GetSelectedBounds(ZnRectangle* r_rect);
  // The card's rect becomes 0, 0, width, height.
  void SetSize(uint16_t width, uint16_t height);
  // Every control registers or removes its keyboard accelerators.
  void InstallAccelerators(ZnStack* stack);
  void RemoveAccelerators(ZnStack* stack);

  // ---- Focus and default buttons ----------------------------------------------------

  ZnObjectPtr* GetKeyFocus() const { return key_focus_; }
  ZnObjectPtr* GetMouseFocus() const { return mouse_focus_; }
  bool IsMouseGrabbed() const { return mouse_grabbed_; }
  // The press no longer holds the mouse (a drag of the engine's own took
  // it over).
  void ReleaseMouseGrab() { mouse_grabbed_ = false; }
  ZnObject* GetDefaultButton() const { return ZnObject::From(default_button_.Get()); }
  // The button that shows the default look (Return activates it).
  void SetDefaultButton(ZnObject* button) { default_button_.Set(button); }
  ZnObject* GetPreviousDefaultButton() const { return ZnObject::From(previous_default_button_.Get()); }
  // Keep the focus fields and the default buttons valid as a control leaves
  // the card, changes layer or goes (clearing the mouse focus also ends the
  // mouse grab).
  void ClearFocusOf(ZnControl* control);
  // The keyboard focus leaves the control (when it holds it).
  void ReleaseKeyFocusOf(ZnControl* control);
  void ReplaceFocusEntry(ZnObjectPtr* old_entry, ZnObjectPtr* new_entry);
  void ForgetDefaultButton(ZnObject* button);

  // ---- Backgrounds and groups (card_messages.cpp) --------------------------------------

  // The messages of entering and leaving the card, called by the stack as it
  // changes cards. Each answers false at the first message that ends in an
  // error.
  // Each background group on the card (layer order) that is not also on the
  // previous card: "preOpenBackground" or "openBackground" with the group's
  // id to the card, then "preOpenControl" or "openControl" to the group
  // where handled, then to its nested groups.
  bool OpenBackgrounds(bool pre_open, ZnCard* previous_card);
  // Each background group that is not also on the next card: its nested
  // groups, then "closeControl" where handled, then "closeBackground" with
  // its id to the card.
  bool CloseBackgrounds(ZnCard* next_card);
  // The plain groups: "preOpenControl" or "openControl" where handled, then
  // their nested groups; closing walks from the top layer down, nested
  // groups first.
  bool OpenGroups(bool pre_open);
  bool CloseGroups();

  // ---- Per-card data of copies (card_deletion.cpp) -------------------------------------

  // The source's saved per-card data when it has some (copied), else the
  // data every control of the source gives for the source card.
  void TakeCardData(ZnCard* source);
  // Hands the saved data to every control for this card and, with a stack,
  // lets each apply its data for the card the stack shows.
  void PutCardData(ZnStack* stack);
  ZnPerCardData* GetSavedCardData() const { return saved_card_data_; }

 private:
  friend class ZnCardPointerWalk;
  friend class ZnObjectPtr;

  // Which focus fields named a pointer that RemoveControl took out with
  // keep_focus.
  enum : uint8_t {
    kHandKeyFocus = 1,
    kHandPreviousKeyFocus = 2,
    kHandMouseFocus = 4,
  };

  ZnStack* GetOwnStack();
  // The focus walk of FocusNext and FocusPrevious.
  bool MoveFocus(bool forward, uint32_t from_top);
  // A new pointer for the control (its parent the card, registered among
  // the stack's controls), placed before the pointer of `before` (at the
  // top when there is none).
  ZnObjectPtr* InsertPointer(ZnControl* control, ZnObjectPtr* before);
  // The controls below and above a pointer (null at the ends); the layer
  // hooks for a pointer put in or about to go.
  void NeighboursOf(ZnObjectPtr* pointer, ZnControl** r_below, ZnControl** r_above) const;
  void NoteLayerAdded(ZnObjectPtr* pointer);
  void NoteLayerRemoved(ZnObjectPtr* pointer);
  void DeletePointer(ZnObjectPtr* pointer);
  // A pointer joins the index once the index is made; the index is made
  // with the first lookup that asks it, from the pointers then held.
  void IndexPointer(ZnObjectPtr* pointer);
  void UnindexPointer(ZnObjectPtr* pointer);
  void MakePointerIndex() const;
  // Takes the focus fields over to a pointer just inserted.
  void HandFocusTo(ZnObjectPtr* pointer);
  // The layer filter of lookups: whether a pointer's control takes part.
  static bool PassesLayer(ZnControl* control, uint32_t type, uint32_t layer);
  uint32_t HcLayer(uint32_t type, uint32_t layer);
  ZnControl* FindByIndex(uint32_t type, uint16_t index, uint32_t layer);
  ZnControl* CachedControlHere(ZnControl* control, uint32_t type, uint32_t layer);
  // The first control that the ask answers for, among the controls on the
  // layer (card_lookups.cpp).
  template <typename Ask>
  ZnControl* FindOnLayer(uint32_t type, uint32_t layer, Ask ask);
  // The rubber band follows the mouse; its area is drawn again.
  void TrackMarquee(int32_t x, int32_t y);
  void InvalidateMarquee(const ZnRectangle& marquee);
  void DeleteSavedCardData();

  // The fields are in an order that leaves no padding: a stack may hold
  // tens of thousands of cards.
  ZnObjectPtr* pointers_ = nullptr;
  // The ids of the card's background and foreground (selection) layers in
  // its stack's tile cache.
  uint32_t background_layer_id_ = 0;
  uint32_t foreground_layer_id_ = 0;
  // The pointers that may name a group.
  uint32_t group_pointers_ = 0;
  // Where the mouse last moved over the card.
  ZnPoint last_mouse_ = {0, 0};
  // The pointers by their id, so that a control's pointer is found without
  // walking the layers; made by the first lookup by id (cards that are
  // only filled never need it).
  mutable std::unique_ptr<std::unordered_multimap<uint32_t, ZnObjectPtr*>> pointer_ids_;
  // The generation of the last full resolution on a closed card (0: none
  // stands), and the stack it asked.
  uint64_t pointers_resolved_at_ = 0;
  ZnStack* pointers_resolved_in_ = nullptr;
  static uint64_t pointed_controls_generation_;
  ZnObjectPtr* key_focus_ = nullptr;
  ZnObjectPtr* previous_key_focus_ = nullptr;
  ZnObjectPtr* mouse_focus_ = nullptr;
  ZnObjectRef default_button_;
  ZnObjectRef previous_default_button_;
  ZnPerCardData* saved_card_data_ = nullptr;
  bool mouse_grabbed_ = false;
  // Whether the rubber band running has sent "objectSelectionStarted".
  bool selection_started_ = false;
  uint8_t handed_focus_ = 0;
};

// A walk of a card's pointers: on a closed card the pointers are resolved
// first (and pointers to controls gone are deleted), unless the last
// resolution still stands.
class ZnCardPointerWalk {
 public:
  explicit ZnCardPointerWalk(ZnCard* card);
  ZnCardPointerWalk(const ZnCardPointerWalk&) = delete;
  ZnCardPointerWalk& operator=(const ZnCardPointerWalk&) = delete;
};
