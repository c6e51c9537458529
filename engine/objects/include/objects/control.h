// The base of every object that lies on a card: groups, buttons, fields,
// images, graphics, scrollbars, players and the rest. It adds what all
// controls share (margins, the last mouse position, the layer attributes)
// and the life cycle they share (first open, close, focus, the keys that
// click, selection, deletion with its message, placing a new control), the
// operations that cards and groups call on any control (searches by
// number, name and id, counting, the per-card data of fields and buttons),
// the scrolling and scrollbar operations that fields and groups refine,
// and the control property table with its margins and layer mode.
//
// Drawing, edit-mode moving and resizing, undo and paste come with the
// window and drawing code. A control may carry bitmap effects (shadows,
// glows, a colour overlay), read and written as the properties 653 .. 657.
#pragma once

#include <cstdint>

#include "objects/object.h"

class ZnPerCardData;
class ZnScrollbar;
class ZnStack;
struct ZnBitmapEffects;

// Bits of the state word that only controls use.
enum : uint32_t {
  kZnControlStateKeptAtOpen = 0x1 | 0x2 | kZnObjectStateSelected | 0x20000000,
  kZnControlStateHScrollbarGrab = 0x4000,
  kZnControlStateVScrollbarGrab = 0x8000,
  // The "grab" command: the control follows the mouse.
  kZnControlStateGrabbed = 0x40000000,
  // Cleared by deselection: created, selected, moved or resized.
  kZnControlStateSelectionMask = 0xF8C,
  // Edit drags: being created by a creation tool, moved with the selection,
  // resized by its left, right, top and bottom edges.
  kZnControlStateCreating = 0x4,
  kZnControlStateMoving = 0x80,
  kZnControlStateResizeLeft = 0x100,
  kZnControlStateResizeRight = 0x200,
  kZnControlStateResizeTop = 0x400,
  kZnControlStateResizeBottom = 0x800,
  kZnControlStateResizing = 0xF00,
  // Cleared when an edit drag ends.
  kZnControlStateEditDragMask = 0xF84,
};

// Control flags of the flag word.
enum : uint32_t {
  kZnControlFlagHScrollbar = 0x400000,
  kZnControlFlagVScrollbar = 0x800000,
  kZnControlFlagLockLocation = 0x8000000,
};

// How a new control is put in place (ZnControl::PlaceNewControl).
enum : uint32_t {
  kZnPlaceAsIs = 0,
  // Made by a script: centred on its card while it has no position.
  kZnPlaceCreated = 3,
  // Duplicated: moved right and down by the duplicate offset.
  kZnPlaceDuplicated = 11,
};

// Layer modes: requested and effective.
enum : uint32_t {
  kZnLayerModeStatic = 0,
  kZnLayerModeDynamic = 1,
  kZnLayerModeScrolling = 2,
  kZnLayerModeContainer = 3,
};

// Execution errors of the control properties.
enum : uint16_t {
  kZnExecErrorMargins = 351,
  kZnExecErrorBitmapEffectKey = 686,
  kZnExecErrorBitmapEffectKeyKind = 687,
  kZnExecErrorLayerModeContainer = 743,
};

// Defaults of new controls.
constexpr int16_t kZnControlDefaultMargin = 4;
constexpr uint16_t kZnControlCreateSizeUnit = 8;
constexpr int16_t kZnControlDuplicateOffset = 32;
// The width of the focus border and of a new control's scrollbars.
constexpr uint16_t kZnControlFocusBorderWidth = 2;
constexpr uint16_t kZnControlScrollbarWidth = 20;

// The control the mouse is over (a weak reference) and the offset of the
// mouse from a grabbed control's corner.
extern ZnObjectRef Znmousecontrol;
extern int16_t Zndragoffsetx;
extern int16_t Zndragoffsety;
// While a drag and drop from outside is over one of the engine's windows
// (ZnDispatch::IsDragOver), the controls the mouse enters, moves over and
// leaves hear "dragEnter", "dragMove" and "dragLeave" instead, and the
// control it is over is the drag destination.
extern ZnObjectRef Zndragdestination;

class ZnControl : public ZnObject {
 public:
  // No position yet (-1, -1), 16 by 4 size units, the default margins.
  ZnControl();
  // The object copy, the margins and the requested layer mode; not
  // focused, no mouse position.
  ZnControl(const ZnControl& source);
  ZnControl& operator=(const ZnControl&) = delete;
  ~ZnControl() override;

  // The object as a control (types 48 and above), or null.
  static ZnControl* From(ZnObjectBase* object);

  // ---- Operations of the object classes ----------------------------------------

  const ZnPropertyTable* GetPropertyTable() const override;
  // The first open forgets the transient state (all but the message,
  // selection and layer-keeping bits).
  void Open() override;
  // The mouse (control_mouse.cpp): a move stores the position, follows it
  // while grabbed and sends "mouseMove" to the control the mouse is over
  // (or the one it went down in); true when the move belongs to the control.
  bool MouseMove(int32_t x, int32_t y) override;
  // The mouse left the control it was over: a press in it ends with one
  // last move and "mouseRelease" "1", else "mouseLeave"; the position moves
  // just outside the control.
  void MouseRelease() override;
  // "mouseDoubleDown" and "mouseDoubleUp" with the button number under the
  // browse, pointer and creation tools (buttons 2 and 3 under any).
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  // An "idle" tick: "mouseWithin" while the mouse rests on the control and
  // "mouseStillDown" while the button went down in it (each only where
  // handled), the own "idle" handler; the ticks go on every idleRate while
  // any of them ran without failing. Other messages as for any object.
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  // Only a traversable control takes the focus; "focusIn" and "focusOut".
  void FocusIn() override;
  void FocusOut() override;
  // A key the scripts leave: Space, Return and keypad Enter click the
  // control ("mouseUp" "1").
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  // The focus border while focused under the Motif look with the border
  // shown; else 0.
  uint16_t GetFocusBorderWidth() const override;
  void Select() override;
  void Deselect() override;
  // The record of a deleted control (editing/control_undo.cpp): undoing it
  // puts a copy back at its layer; undoing again deletes that copy.
  void Undo(void* record) override;
  // A control read from the clipboard goes onto the default stack's
  // current card with a new id (editing/object_paste.cpp).
  void Paste() override;
  // Sends the deletion message of the type, takes the control out of its
  // card (and the stack's controls) or its group, and lets everything else
  // let go of it. The caller parks it.
  bool Delete() override;
  // The setters that change the layer attributes mark them.
  void SetShowBorder(ZnExecContext& context, bool on) override;
  void SetShowFocusBorder(ZnExecContext& context, bool on) override;
  void SetOpaque(ZnExecContext& context, bool on) override;
  void SetShadow(ZnExecContext& context, const ZnShadowValue& shadow) override;
  void SetInk(ZnExecContext& context, uint32_t ink) override;

  // ---- Operations every control has ----------------------------------------------

  // The control itself is the object (groups also answer for what they hold).
  virtual bool IsOrContains(ZnObject* object);
  // A copy, placed as a new control when attaching. The base class cannot be
  // copied: it reports so on standard error and gives none.
  virtual ZnControl* Clone(bool attach, uint32_t placement, bool invisible);
  // The searches of cards and groups; type 49 matches any control. The
  // counter counts down to the control wanted (0: this one).
  virtual ZnControl* FindByNumber(uint32_t type, uint16_t& counter);
  virtual ZnControl* FindByName(uint32_t type, ZnNameRef name);
  // With alternate, the alternate id matches too (groups also search their
  // members).
  virtual ZnControl* FindById(uint32_t type, uint32_t id, bool alternate);
  // Counts the controls of the type up to the stop object; true when it was
  // reached.
  virtual bool CountUpTo(uint32_t type, ZnObject* stop, uint16_t& counter);
  // Keyboard accelerators, registered with a stack (buttons have them).
  virtual void InstallAccelerators(ZnStack* stack);
  virtual void RemoveAccelerators(ZnStack* stack);
  // The per-card data of fields and buttons: the record for a card (a copy
  // when copying; none here); taking the records that belong to the
  // control off the front of a list for a card; dropping those of cards
  // that no longer hold the control; and keeping only the data of the card
  // shown.
  virtual ZnPerCardData* TakeCardData(uint32_t card_id, bool copying);
  virtual void PutCardData(ZnPerCardData*& list, uint32_t card_id);
  virtual void ClearCardData();
  virtual void KeepCurrentCardData(uint32_t card_id);
  // Scrolling of fields and groups: true when nothing was refused.
  virtual bool HScroll(int32_t delta, bool redraw);
  virtual bool VScroll(int32_t delta, bool redraw);
  // The owner of scrollbars takes its scroll from them, places them, and
  // sets their values from its content (value only, or everything).
  virtual void SyncScrollFromScrollbars();
  virtual void LayoutScrollbars();
  virtual void UpdateScrollbarValues(bool value_only);
  // An owned scrollbar is being destroyed.
  virtual void DetachScrollbar(ZnScrollbar* scrollbar);
  // The rect grown by the focus border.
  virtual ZnRectangle GetVisibleRect() const;
  // The margins; the setters store them (fields and groups also lay out).
  virtual void SetLeftMargin(int16_t margin);
  virtual void SetRightMargin(int16_t margin);
  virtual void SetTopMargin(int16_t margin);
  virtual void SetBottomMargin(int16_t margin);
  virtual void SetMargins(int16_t margin);
  // Left, top, right, bottom.
  virtual void SetMarginsEach(int16_t left, int16_t top, int16_t right, int16_t bottom);

  // ---- The mouse (control_mouse.cpp) --------------------------------------------------

  // Shown (visible, or invisible while the stack shows invisible objects)
  // and meeting the rect with a width and a height.
  virtual bool IntersectsRect(const ZnRectangle& rect);
  // The control under the point: itself when shown, not disabled under the
  // browse tool, and holding the point (groups answer for their children).
  virtual ZnControl* ContainsPoint(int32_t x, int32_t y);
  // The mouse comes over the control: the control it was over hears
  // "mouseLeave", this one "mouseEnter"; the idle ticks begin when
  // "mouseWithin" is handled. The control becomes Znmousecontrol.
  void MouseEnter();
  // "mouseLeave" to Znmousecontrol, whichever control it is; it is cleared.
  void MouseLeave();
  // The "grab" command: a control the button went down in follows the
  // mouse, keeping the offset of the press; the release after it.
  void BeginGrab();
  void SendMouseUpAfterGrab(uint32_t button);
  // The mouse routed to the scrollbars the control owns (either may be
  // none): true when a bar took the event.
  bool RouteMouseDownToScrollbars(uint32_t button, ZnControl* hbar, ZnControl* vbar);
  bool RouteDoubleDownToScrollbars(uint32_t button, ZnControl* hbar, ZnControl* vbar);
  bool RouteMouseUpToScrollbars(uint32_t button, ZnControl* hbar, ZnControl* vbar, bool double_up);
  bool RouteMouseMoveToScrollbars(int32_t x, int32_t y, ZnControl* hbar, ZnControl* vbar);
  // The tool in effect for the control (browse without a stack).
  uint32_t GetEffectiveTool();
  bool IsShownForMouse();

  // True when the type asked for is the control's own or any control (49).
  bool HasType(uint32_t type) const;
  int16_t GetLeftMargin() const { return left_margin_; }
  int16_t GetRightMargin() const { return right_margin_; }
  int16_t GetTopMargin() const { return top_margin_; }
  int16_t GetBottomMargin() const { return bottom_margin_; }
  // The margins as records store them.
  void SetMarginsRaw(int16_t left, int16_t right, int16_t top, int16_t bottom);
  int16_t GetMouseX() const { return mouse_x_; }
  int16_t GetMouseY() const { return mouse_y_; }
  void SetMousePosition(int32_t x, int32_t y) {
    mouse_x_ = static_cast<int16_t>(x);
    mouse_y_ = static_cast<int16_t>(y);
  }

  // Puts a new control in place: positioned by the placement, given an id
  // (a group gives its members theirs), hidden when asked, then appended to
  // its group, or to the stack's controls and the top of its card (its
  // parent card, else the stack's current card), and sent "new<type>".
  void PlaceNewControl(uint32_t placement, bool invisible);
  // "newButton", "newField", ... ("newGroup" and then "newBackground").
  void SendNewMessage();
  void RedrawAllIfOpen() { RedrawAll(); }

  // ---- Edit mode under the pointer tool (editing/control_edit_mode.cpp) ---------------

  // Button 1 under the pointer tool selects the control and starts a move
  // or, on a handle, a resize; other presses are the object's.
  bool MouseDown(uint32_t button) override;
  // The release of button 1 under the pointer and creation tools ends the
  // edit drag with "mouseUp" (or "mouseRelease" when released outside).
  bool MouseUp(uint32_t button, uint32_t release) override;
  // "mouseDown" "1" first (a handled one ends it unless an abort is
  // pending); then the selection follows the press (shift adds or
  // removes), and with start_drag a move of the selection or a resize
  // begins while the button is held.
  void EditModeMouseDown(bool start_drag);
  // Ends a move ("moveControl" when it moved, with its undo records), a
  // creation ("new<type>") or a resize ("resizeControl"); with
  // send_mouse_up, "mouseRelease" "1" when released else "mouseUp" "1".
  void EndEditDrag(bool send_mouse_up, bool released);
  // The edges (0x100 left, 0x200 right, 0x400 top, 0x800 bottom) of the
  // handle under the point, the bottom-right one first; the offsets between
  // the point and those edges go to Zndragoffsetx, Zndragoffsety. 0 when
  // the location is locked or no handle is there.
  uint16_t HitTestHandles(int32_t x, int32_t y);
  // The same edges without taking the offsets, also for a locked control.
  uint16_t HandleEdgesAt(int32_t x, int32_t y) const;
  // The edges being dragged follow the point: snapped to the grid, with
  // shift keeping the ratio of the rectangle at the press, with option a
  // square, "centered" moving the opposite edges the other way; an edge
  // dragged across the other one turns into that one and flips the control.
  void ResizeToPoint(int32_t x, int32_t y);
  // False when "lockLocation" is set.
  bool CanMove() const;
  // Graphics and images turn their content over when an edge crosses the
  // other one; other controls have nothing to flip.
  virtual void FlipHorizontal();
  virtual void FlipVertical();

  // ---- Drawing (control_drawing.cpp) ---------------------------------------------------

  // Draws the control's look over the dirty rectangle (card coordinates);
  // `isolated` when the caller has begun the layer already, `sprite` when
  // drawing into the control's own layer (which keeps its opacity).
  // Controls without a look of their own draw nothing.
  virtual void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite);
  // An open control shown for redraw draws the overlap of the dirty
  // rectangle and its visible rectangle, clipped to it, at full opacity
  // with the copy ink, and leaves the context's state as it found it.
  void DrawClipped(ZnDrawingContext& context, const ZnRectangle& dirty);
  // The frame of every control's Draw: unless isolated, the object's ink
  // and opacity (unless a sprite) and a layer, with the bitmap effects over
  // the rectangle grown by the focus border when there are any. False when
  // the effects layer could not be made: nothing is drawn then.
  bool BeginDrawFrame(ZnDrawingContext& context, bool isolated, bool sprite);
  void EndDrawFrame(ZnDrawingContext& context, bool isolated);
  // When the control (or the nearest parent that sets the colour) has a
  // pattern for the colour index, it becomes the context's fill, tiled from
  // (x, y) moved back by the scrolls (a whole tile at most) so that it stays
  // with the content; false when there is none. The caller puts the plain
  // fill back after filling.
  bool DrawBackPattern(ZnDrawingContext& context, uint32_t index, int16_t x, int16_t y, int32_t hscroll,
                       int32_t vscroll);
  // The band of the focus border around the rectangle, in the focus colour.
  void DrawFocusBorder(ZnDrawingContext& context, const ZnRectangle& dirty);
  // A square arrow button of the legacy looks at (x, y): direction 0 up,
  // 1 down, 2 left, 3 right.
  void DrawArrowButton(ZnDrawingContext& context, int16_t x, int16_t y, uint16_t size, uint32_t direction,
                       bool enabled, bool pressed);

  // ---- Redraw (control_redraw.cpp) -----------------------------------------------------
  // A control marks the areas of its stack's window that changed; the
  // window draws them at its next update.

  // Open, and visible with all its parents or shown by "showinvisibles".
  bool IsShownForRedraw() const;
  // The control paints in a sprite layer of its own.
  bool OwnsSprite() const { return (layer_attrs_ & 0x10) != 0; }
  // Effective mode and layer bits cleared, to be computed again, no layer.
  void ResetLayerAttributes();
  // A scrolling group's content rectangle, clipped to the group when it is
  // opaque; the visible rectangle for every other control.
  ZnRectangle GetScrollingContentRect() const;
  // The whole control changed.
  void RedrawAll();
  // A part of the control changed.
  void RedrawIfVisible(const ZnRectangle& rect);
  // The control and a band of the margin around it changed.
  void RedrawGrownBy(int16_t margin);
  // After "visible" changed: the old visible rectangle of a control now
  // hidden, the new one of a control now shown.
  void RedrawAfterVisibilityChange(const ZnRectangle& old_visible);
  // The common core: the old and the current visible rectangle.
  void RedrawChanged(const ZnRectangle& old, bool resized, bool visible);
  // Moves or resizes the control and draws again what changed: a sprite
  // that only moved keeps its tiles, a selected control's handles follow.
  using ZnObject::ApplyNewRect;
  void ApplyNewRect(const ZnRectangle& rect, bool resized);
  // Up through the groups (a scrolling one takes over, others clip) to the
  // card, whose stack dirties the rectangle when visible.
  void InvalidateArea(const ZnRectangle& rect, bool visible);
  // Inside a scrolling group: the overlap with the group's visible
  // rectangle.
  void InvalidateScrollingContent(const ZnRectangle& rect, bool visible);
  // The control's stack marks the rectangle (card coordinates) dirty.
  virtual void DirtyStackRect(const ZnRectangle& rect);
  // After the control scrolled its content: a scrolling group's sprite
  // keeps its tiles (ScrollLayer moves them), the window area is drawn
  // again.
  void RedrawAfterScroll();
  // A scrolling group's sprite content moves by (dx, dy) card pixels.
  void ScrollLayer(int32_t dx, int32_t dy);

  // ---- Selection handles (selection_handles.cpp) ---------------------------------------

  // The eight handle squares around the rectangle, row by row from the
  // top-left.
  static void GetHandleRects(const ZnRectangle& rect, ZnRectangle r_handles[8]);
  // The rectangle with its handles: what a selected control draws over.
  static ZnRectangle GetRectWithHandles(const ZnRectangle& rect);
  // The dashed outline of the selected control and its handles in the
  // selection handle colour.
  void DrawSelectionHandles(ZnDrawingContext& context);

  // ---- Bitmap effects (control_bitmap_effects.cpp) -------------------------------------

  // The record, null while the control has no effect.
  const ZnBitmapEffects* GetBitmapEffects() const { return bitmap_effects_; }
  // The effect of property 653 (dropShadow) .. 657 (colorOverlay): with a
  // key that field, else all of its fields as an array; empty when absent.
  void GetBitmapEffect(ZnExecContext& context, uint32_t property, ZnNameRef key, ZnValueRef* r_value);
  // A change marks the layer attributes and redraws the old extent.
  void SetBitmapEffect(ZnExecContext& context, uint32_t property, ZnNameRef key, ZnValueRef value);
  // The effects' part of the extension block.
  ZnObjectRecordEffects* RecordEffects(bool for_save) const override;

  // ---- Layer mode ------------------------------------------------------------------

  uint32_t GetLayerMode() const;
  // Container is refused with error 743; the same mode does nothing.
  void SetLayerMode(ZnExecContext& context, uint32_t mode);
  // The effective mode from the requested one, the ink and the look
  // (stored with commit).
  uint32_t ComputeLayerMode(bool commit);
  void MarkLayerChanged() { layer_dirty_ |= 1; }
  // The requested mode as a stored record gives it (container included).
  void SetRequestedLayerMode(uint32_t mode) {
    layer_mode_bits_ = (layer_mode_bits_ & ~0x7u) | (mode & 0x7);
    MarkLayerChanged();
  }
  uint8_t GetLayerAttributes() const { return layer_attrs_; }
  uint32_t GetLayerId() const { return layer_id_; }
  // The id the stack's tile cache gave the control's layer this frame.
  void SetLayerId(uint32_t id) { layer_id_ = id; }

  // ---- Embedded scrollbars of fields and groups --------------------------------------

  // The scrollbar flag (0x400000 horizontal, 0x800000 vertical) takes the
  // value; on a change the scrollbar is made (from the scrollbar template,
  // with the control's threeD and disabled bits, taking no messages) or
  // deleted, and an open control scrolls by 0, opens it and lays out.
  // Whether the flag changed.
  bool ChangeScrollbar(uint32_t flag, bool on, uint16_t* x_width, ZnScrollbar** x_bar);
  // The same driven by the flag as it is.
  void UpdateScrollbar(uint32_t flag, uint16_t* x_width, ZnScrollbar** x_bar);
  // An open control scrolls by the difference (a refusal fails the
  // context), then updates its scrollbars' values.
  void SetHScroll(ZnExecContext& context, int32_t current, int32_t value);
  void SetVScroll(ZnExecContext& context, int32_t current, int32_t value);
  void SetScrollbarWidth(ZnExecContext& context, uint16_t* x_width, uint16_t value);

 private:
  int16_t mouse_x_ = 0;
  int16_t mouse_y_ = 0;
  int16_t left_margin_ = kZnControlDefaultMargin;
  int16_t right_margin_ = kZnControlDefaultMargin;
  int16_t top_margin_ = kZnControlDefaultMargin;
  int16_t bottom_margin_ = kZnControlDefaultMargin;
  uint32_t layer_id_ = 0;
  uint8_t layer_dirty_ = 1;
  // Bits 0-2 requested mode, bits 3-5 effective mode.
  uint32_t layer_mode_bits_ = 0;
  uint8_t layer_attrs_ = 0;
  ZnBitmapEffects* bitmap_effects_ = nullptr;
  // Made when a record first needs it.
  mutable ZnObjectRecordEffects* effects_record_ = nullptr;
};

// The side of a selection handle, and whether handles are hidden.
extern uint16_t Znhandlesize;
extern bool Znhidehandles;
// The height divided by the width of a control when its resize began.
extern double Znresizeaspect;
