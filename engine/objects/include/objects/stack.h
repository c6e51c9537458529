// The stack: the engine object of type 41, a window that holds an ordered
// ring of cards, the controls those cards show, audio and video clips and,
// for a main stack, its substacks. A main stack belongs to the dispatcher's
// list of loaded stacks; a substack belongs to its main stack, which saves,
// loads and deletes it with itself.
//
// The stack's id is the last object id issued within it: a new stack starts
// at 1001 and every card, control and clip added takes the next number, so
// ids are unique within a stack and never reused. Lookups by id go through
// the stack's id cache.
//
// The stack owns its cards, controls and clips (each ring's objects are
// deleted with it). Its window belongs to the screen, which makes it from
// the stack's description; the stack keeps only the screen's record of it.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/geometry.h"
#include "foundation/api.h"
#include "engine/stack_window.h"
#include "graphics/geometry.h"
#include "objects/object.h"

class ZnCard;
class ZnChunk;
class ZnDrawingContext;
class ZnExpression;
class ZnGroup;

struct ZnEngineExternalList;
class ZnObjectIdCache;
struct ZnWindowRecord;
struct ZnCursorRecord;
struct ZnVisualEffectFrame;
using ZnWindow = ZnWindowRecord*;

// Bits of the stack's flags word.
enum : uint32_t {
  kZnStackFlagStyle = 0x7,
  kZnStackFlagLogicalFont = 0x8,
  kZnStackFlagHasLinkColors = 0x20,
  // Set at construction; kept for files before 2700 (see the record).
  kZnStackFlagLegacy = 0x40,
  kZnStackFlagCantDelete = 0x4000,
  kZnStackFlagAlwaysBuffer = 0x8000,
  kZnStackFlagCantAbort = 0x10000,
  kZnStackFlagHasMenuBar = 0x20000,
  kZnStackFlagCantModify = 0x40000,
  kZnStackFlagDynamicPaths = 0x80000,
  kZnStackFlagWindowManagerPlace = 0x100000,
  kZnStackFlagHasDecorations = 0x200000,
  kZnStackFlagHcAddressing = 0x400000,
  kZnStackFlagHcStack = 0x800000,
  // "resizable": the four size limits are saved.
  kZnStackFlagResizable = 0x1000000,
  kZnStackFlagHasLabel = 0x2000000,
  kZnStackFlagStartUpIconic = 0x4000000,
  kZnStackFlagFormatForPrinting = 0x8000000,
  kZnStackFlagDestroyWindow = 0x10000000,
  kZnStackFlagDestroyStack = 0x20000000,
  kZnStackFlagClearedBySave = 0x40000000,
  kZnStackFlagHasStackFiles = 0x80000000,
  // Resizable, decorations present, visible and the legacy bit.
  kZnStackDefaultFlags = 0x1200840,
};

// Bits of the stack's state word.
enum : uint32_t {
  kZnStackStateFocused = 0x10,
  kZnStackStatePositionSet = 0x2000,
  kZnStackStateOpening = 0x8000,
  kZnStackStateSuspended = 0x10000,
  kZnStackStateMarkedCardsOnly = 0x20000,
  kZnStackStateIconic = 0x40000,
  kZnStackStateClosing = 0x400000,
  kZnStackStateReshow = 0x800000,
  kZnStackStateBeingDeleted = 0x1000000,
  kZnStackStateIgnoreMoves = 0x2000000,
  kZnStackStateTitleChanged = 0x4000000,
  kZnStackStateEditMenus = 0x8000000,
  // The stack was read from a file in the Macintosh character set.
  kZnStackStateMacCharset = 0x10000000,
  kZnStackStateUpdatingRect = 0x40000000,
};

// Bits of the stack's extra flags word.
enum : uint32_t {
  kZnStackExtraIgnoreMouseEvents = 0x20000,
  // A home stack read from memory whose objects name behaviors: installer
  // start-up resolves them once every stack is in.
  kZnStackExtraBehaviorsPending = 0x40000,
  kZnStackExtraBlocked = 0x100000,
  kZnStackExtraModifiedMark = 0x200000,
  // Open at object level because it has substacks.
  kZnStackExtraSubstackHold = 0x400000,
  kZnStackExtraBehaviorHolder = 0x800000,
  kZnStackExtraFullScreen = 0x1000000,
  // Set while "startUp" is sent to the stack's current card.
  kZnStackExtraSendingStartUp = 0x4000000,
};

// The defaults of a new stack.
constexpr uint32_t kZnStackFirstId = 1001;
constexpr uint16_t kZnStackDefaultSize = 256;
constexpr uint16_t kZnStackDefaultMinimum = 32;
constexpr uint16_t kZnStackDefaultMaximum = 65535;
constexpr uint16_t kZnStackDefaultDecorations = 543;

// The link colours of a stack that sets them (without a record the
// engine's defaults apply). Colour names are null for none.
struct ZnStackLinkColors {
  ZnColor link;
  ZnStringRef link_name;
  ZnColor hilite;
  ZnStringRef hilite_name;
  ZnColor visited;
  ZnStringRef visited_name;
  bool underline;
};

struct ZnTileCache;

struct ZnCursorRecord;
class ZnStack : public ZnObject {
 public:
  // Id 1001, flags 0x1200840, 256 by 256, limits 32 by 32 to 65535 by
  // 65535, decorations 543, applied opacity 100; no cards, controls, clips
  // or substacks.
  ZnStack();
  // The copy continues the source's id sequence; an unnamed copy is named
  // after the current second ("Stack T", "Stack T.2", ...). Its controls,
  // cards and clips are copies keeping their ids; it has no window, no
  // substacks and no file.
  ZnStack(const ZnStack& source);
  ZnStack& operator=(const ZnStack&) = delete;
  // Closes the stack, then deletes its substacks, controls, clips and
  // cards, in that order.
  ~ZnStack() override;

  // The object as a stack, or null when it is none.
  static ZnStack* From(ZnObjectBase* object);

  // ---- Operations of the object classes ----------------------------------------

  // The stack's table (stack_properties.cpp), over the table of its window
  // and looks (stack_window_properties.cpp).
  const ZnPropertyTable* GetPropertyTable() const override;
  // The id only grows (557 below the current one), with "idChanged"; a
  // name has no commas and is never empty.
  void SetId(ZnExecContext& context, uint32_t id) override;
  using ZnObject::SetId;
  void SetNameProp(ZnExecContext& context, ZnStringRef name) override;
  void SetNameFromNumber(ZnExecContext& context, double number) override {
    SetNameFromNumberText(context, number);
  }
  uint32_t GetType() const override { return kZnObjectTypeStack; }
  const char* GetTypeName() const override { return "stack"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // With kZnVisitForSaving every card, the controls whose parent is the
  // stack and the substacks are walked; without it each card is visited on
  // its own, then every control.
  bool VisitChildren(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor) override;
  // The stack's record and all it holds, then its substacks (stack_record.cpp).
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  // Always 2: a stack is read through LoadFromTag.
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;
  // Deletion (stack_deletion.cpp).
  bool Delete() override;
  void Paste() override;
  void RemoveReferences() override;
  // Strict also asks "cantDelete"; the cards, controls and substacks are
  // asked without it.
  bool CheckDeletable(ZnExecContext& context, bool strict) override;
  // A stack is its own stack.
  ZnObjectHandle* GetStack() override;
  // The message path through the stack (stack_messages.cpp).
  int32_t HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject* passing_from) override;
  bool MayActOnMessage(uint8_t kind, ZnNameRef name, ZnObject** r_next) override;
  // Forwarded to the current card.
  void Recompute() override;
  // A control given to the stack itself, on no card, joins the stack's
  // controls (in front of `before` when that is one of them), so that it
  // goes with the stack; taking it away unlinks it again.
  void AddChild(ZnObject* child, ZnObject* before) override;
  void RemoveChild(ZnObject* child) override;
  // The stack's own theme class, else the window's (21).
  uint32_t GetTheme() const override;

  // ---- The stack record in stack files (stack_record.cpp) --------------------------

  // After the file reader read a tag byte announcing a stack: the record of
  // a stack (tag 3) and all it holds; 2 for any other tag.
  int32_t LoadFromTag(ZnIOHandle* handle, uint32_t version, uint8_t tag);
  // After a main stack's record: the substacks that follow it (tag 3 each).
  int32_t LoadSubstacks(ZnIOHandle* handle, uint32_t version);

  // ---- Ids and the id cache --------------------------------------------------------

  // Raises the stack's id counter and answers the new id.
  uint32_t NewObjectId();
  // The cache is made on first use and deleted with the stack.
  void CacheObject(ZnObject* object);
  void UncacheObject(ZnObject* object);
  ZnObject* FindCachedObject(uint32_t id);
  void DestroyIdCache();
  const ZnObjectIdCache* GetIdCache() const { return id_cache_; }

  // ---- Cards, controls, clips and substacks -------------------------------------------

  // The first of each ring (its members follow through Next), null when
  // empty.
  ZnObject* GetCards() const { return cards_; }
  ZnObject* GetControls() const { return controls_; }
  ZnObject* GetAudioClips() const { return audio_clips_; }
  ZnObject* GetVideoClips() const { return video_clips_; }
  ZnStack* GetSubstacks() const { return substacks_; }
  // The card shown; none without cards.
  ZnObject* GetCurrentCard() const { return current_card_; }
  void SetCurrentCard(ZnObject* card) { current_card_ = card; }
  // Each appends the object (which must be in no ring) and makes the stack
  // its owner; the first card becomes current.
  void AppendCard(ZnObject* card);
  void AddControl(ZnObject* control);
  void AppendAudioClip(ZnObject* clip);
  void AppendVideoClip(ZnObject* clip);
  void AddSubstack(ZnStack* substack);
  // Each takes the object out of its ring (nothing when it is not there).
  void RemoveCard(ZnObject* card);
  void RemoveControl(ZnObject* control);
  void RemoveSubstack(ZnStack* substack);
  // A substack is held in its main stack's ring; every other stack is a
  // main stack.
  bool IsSubstack() const;
  ZnStack* GetMainStack();
  // A main stack with substacks stays open at object level (fonts and ids
  // ready) without counting as open; releasing undoes it.
  void HoldForSubstacks(bool force);
  void ReleaseSubstackHold(bool force);

  // ---- Lookups (stack_lookups.cpp) -------------------------------------------------------

  // The current card when it has that id (or alternate id), else the first
  // card with that id.
  ZnObject* FindCardById(uint32_t id);
  // A control of that type (49: any) and id: the id cache first, then the
  // controls (and the members of groups with search_groups); a hit of the
  // walk is cached.
  ZnObject* FindControlById(uint32_t type, uint32_t id, bool search_groups);
  ZnObject* FindControlByName(uint32_t type, ZnNameRef name);
  // In this stack, its main stack and the main stack's substacks, then every
  // loaded stack; an id of 0 finds nothing, a name that reads as a number is
  // tried as an id first.
  ZnObject* FindObjectById(uint32_t type, uint32_t id);
  ZnObject* FindObjectByName(uint32_t type, ZnNameRef name);
  // This stack when the name matches its name or its file name.
  bool MatchesStackName(ZnNameRef name);
  // This stack or another of its main stack's family, by name (or, for a
  // number N, the main stack's N-th substack).
  ZnStack* FindSubstackByName(ZnNameRef name);
  // The substack family first, then the loaded stacks.
  ZnStack* FindStackByName(ZnNameRef name);
  // This stack when its alternate id is the id, else the substack of its
  // main stack with that alternate id; an id of 0 finds nothing.
  ZnStack* FindSubstackById(uint32_t id);
  // The substack family first, then each loaded stack's family.
  ZnStack* FindStackById(uint32_t id);
  // FindStackByName with the text made a name.
  ZnStack* FindStackByString(ZnStringRef text);

  // ---- Cards, backgrounds and clips by chunk (stack_chunk_lookups.cpp) ------------------

  // A card by ordinal kind (10 this, 11-20 first to tenth, 21 last, 22
  // next, 23 previous, 24 middle, 25 any, 27 by id, 28 by name or number);
  // only the cards that pass the card filter count, and a type other than
  // 46 finds nothing. A stack without cards first gets one.
  ZnObject* FindCardByChunk(uint32_t kind, ZnNameRef text, uint32_t type);
  // The card of that id as FindCardByChunk finds it by id (under the same
  // filters), the id given as a number.
  ZnObject* FindCardByChunkId(uint32_t id);
  ZnObject* FindCardByName(ZnNameRef name);
  // The id cache first, then the cards; a hit of the walk is cached.
  ZnObject* FindCardByIdCached(uint32_t id);
  // Among the stack's own cards (not those of an edited background).
  ZnObject* FindOriginalCardById(uint32_t id);
  // The card filters: only marked cards count, or only the cards that hold
  // a background.
  void SetMarkedCardsOnly() { SetStateBits(true, kZnStackStateMarkedCardsOnly); }
  void ClearMarkedCardsOnly() { SetStateBits(false, kZnStackStateMarkedCardsOnly); }
  void SetBackgroundFilter(ZnObject* group) { background_filter_ = group == nullptr ? 0 : group->GetId(); }
  void ClearBackgroundFilter() { background_filter_ = 0; }
  bool CardPassesFilter(ZnObject* card) const;
  // A group (type 48 only) among the stack's controls by ordinal kind, id,
  // name or number; 10 is the current card's first background.
  ZnObject* FindBackgroundByChunk(uint32_t kind, ZnNameRef text, uint32_t type);
  // Kinds 10, 22 and 23 as FindBackgroundByChunk; none for the others.
  ZnObject* FindBackgroundByOrdinal(uint32_t kind);
  ZnObject* FindBackgroundById(uint32_t id);
  // By name, or the N-th group for a number N.
  ZnObject* FindBackgroundByName(ZnNameRef name);
  // Audio (43) or video (44) clips by id, by name or number, or by kind
  // (11-21, 24, 25, 27, 28; the others find nothing).
  ZnObject* FindClipById(uint32_t type, uint32_t id);
  ZnObject* FindClipByName(uint32_t type, ZnNameRef name);
  ZnObject* FindClipByChunk(uint32_t kind, ZnNameRef text, uint32_t type);
  // The objects of a type up to and including the given one: substacks
  // (41), cards (46) and groups (45 backgrounds, among the controls) count
  // to the object, clips (43, 44) all; other types count on the current
  // card.
  uint32_t CountObjects(uint32_t type, ZnObject* object);

  // ---- Opening and closing (stack_opening.cpp) -----------------------------------------------

  // Opens the stack in a window mode (16: its own mode), placed by the mode
  // against the reference rect, on its current card (its first, or a new
  // one when it has none), with "preOpenStack", the backgrounds'
  // "preOpenBackground", "preOpenCard", the groups' "preOpenControl", then
  // "openStack", "openBackground", "openCard" and "openControl". 1 when it
  // ended open (or was open in that mode already: it only comes to the
  // top), 0 when a handler closed it or a message failed. `position` and
  // `alignment` are the drawer's edge and alignment.
  int32_t OpenInRect(const ZnRectangle& reference, uint32_t mode, ZnStack* attach_to, uint32_t position,
                     uint32_t alignment);
  // OpenInRect at the stack's own rect in its own mode.
  void Open() override;
  // Closes once: "closeControl" to the card's groups, "closeCard",
  // "closeControl" and "closeBackground" for its backgrounds, "closeStack";
  // the stack leaves the open stacks. A stack with substacks stays open at
  // object level for them.
  void Close() override;
  // Mode 16 becomes the open stack's mode, else its style's (style + 2),
  // else 1; mode 1 becomes 2 under "cantmodify".
  uint32_t ResolveOpenMode(uint32_t mode) const;
  // The drawer's edge and alignment of the last opening.
  uint32_t GetDrawerPosition() const { return drawer_position_; }
  uint32_t GetDrawerAlignment() const { return drawer_alignment_; }

  // ---- Going to a card (card_change.cpp) ----------------------------------------------

  // Makes the card current with the closing messages of the card left and
  // the opening messages of the card entered (backgrounds both hold get
  // none). 1 when the stack ends up on a card normally (also when a handler
  // went elsewhere), 0 when a message failed while the card stayed the same.
  // A stack that is not open only changes its current card. `record` adds
  // the card to the recent cards; `dynamic_path` makes it the dynamic-path
  // card of a stack with "dynamicpaths".
  int32_t SetCard(ZnObject* card, bool record, bool dynamic_path);
  // Moves the card to position n (1 or less: first; past the end: last).
  void SetCardNumber(ZnObject* card, int32_t n);

  // ---- Editing a background (background_editing.cpp) ---------------------------------

  // An open stack shows the group's members on a card of their own, which
  // is the only card until editing stops; another group edited stops first.
  void StartEditingGroup(ZnGroup* group);
  // The members go back into the group in the temporary card's layer order,
  // and the real cards come back.
  void StopEditingGroup();
  bool IsEditingGroup() const { return edited_group_ != nullptr; }
  ZnObject* GetEditedGroup() const { return edited_group_; }
  // The edited group by id (kind 27) or name (28): its members stand on
  // the editing card, and the group itself is still named by scripts (to
  // stop editing it, say).
  ZnObject* FindEditedGroup(uint32_t kind, ZnNameRef text);
  // Stops editing, then every control of the stack and of each substack
  // tidies its per-card data.
  void CompactFamily();

  // ---- Adding and deleting cards (card_set.cpp) --------------------------------------

  // Puts the card after the current one and goes to it (in a stack without
  // cards it becomes the first and current card), then sends it "newCard".
  void AddCard(ZnObject* card);
  // A new card made from the template card (showing the current card's
  // backgrounds when asked), given the next id and added; none when it
  // cannot be made.
  ZnCard* NewCardFromTemplate(bool share_backgrounds);
  // Takes the card out of the ring: the current card first goes to the
  // next one (a stack that would be left without a card gets a fresh one
  // from the template); the recent and pushed cards forget it.
  void DeleteCard(ZnObject* card);
  // Steps forward through count cards of the ring, going to each that the
  // marked-only filter lets through (the background filter is not applied);
  // 0 goes nowhere.
  void ShowCards(uint32_t count);

  // ---- Sorting cards (card_sort.cpp) -------------------------------------------------------

  // Puts the cards in the order of the key expression evaluated on each
  // (the stack is the default stack meanwhile, errors are suppressed, no
  // card messages go out); with marked_only the unmarked cards get the
  // placeholder key instead. Then goes to the first card. False without a
  // key expression.
  bool SortCards(ZnExecContext& context, bool ascending, uint32_t sort_type, ZnExpression* key, bool marked_only);

  // ---- Finding text on cards (card_find.cpp) -----------------------------------------------

  // Goes round the cards from the current one (each made current without
  // messages, errors suppressed) to the first whose fields hold every word
  // of the text for the find form (1 normal, 2 whole, 3 words, 4
  // characters, 5 string), continuing after the last match on the current
  // card, and goes there with the card messages; the result is empty then,
  // else "not found" with the current card unchanged. With a field chunk
  // only the field it names on each card is searched.
  void Find(ZnExecContext& context, uint32_t form, ZnStringRef text, ZnChunk* field);
  // Gives the mark value to every card whose fields hold the text.
  void MarkCardsByFind(ZnExecContext& context, uint32_t form, ZnStringRef text, ZnChunk* field, bool mark);

  // ---- The tool and the window mode -------------------------------------------------------

  // Help whenever it is the engine's tool; browse unless the stack is open
  // in mode 1; the engine's tool, the pointer only while the stack allows
  // editing.
  uint32_t GetEffectiveTool(ZnObject* object) const;
  // The mode the stack was last opened in, 0 while it is not open.
  uint32_t GetMode() const { return IsOpen() ? mode_ : 0; }
  // The opener records the mode.
  void SetMode(uint32_t mode) { mode_ = mode; }
  // The stack's native window; none while it has none (headless, always).
  ZnWindow GetWindow() const { return window_; }
  void SetWindow(ZnWindow window) { window_ = window; }

  // ---- The window's cursor (stack_cursor.cpp) -----------------------------------------

  // The cursor of the tool in effect: browse shows the busy cursor while the
  // engine is busy, the text cursor while a field's text is under the
  // pointer, else the arrow; the pointer and the paint tools their own, help
  // the help cursor, the creation tools the cross.
  ZnCursorRecord* ChooseCursor() const;
  // The window shows the cursor (the script's locked cursor, a number of
  // the table or the cursor made from an image, else the default cursor a
  // script set, else this one); only a change reaches the screen unless
  // forced.
  void SetCursor(ZnCursorRecord* cursor, bool force);
  void ResetCursor(bool force) { SetCursor(ChooseCursor(), force); }
  // A field's text under the pointer raises the text-cursor count; lowering
  // it resets the cursor.
  void BeginTextCursor();
  void EndTextCursor();
  uint16_t GetTextCursorCount() const { return text_cursors_; }
  ZnCursorRecord* GetCursor() const { return cursor_; }
  // The stored cursor is let go when it is an entry of the cursor table,
  // which the screen is about to make again.
  void ForgetStandardCursor();

  // ---- The window (stack_window.cpp) ----------------------------------------------------

  // The window as the stack describes it to the screen (the title and name
  // are the stack's, not retained).
  void GetWindowTraits(ZnStackWindowTraits* r_traits);
  // Makes the window when it has none and the screen makes windows.
  bool EnsureWindow();
  // The screen destroys the window; the stack then has none.
  void DestroyWindow();
  // Moves the window to the stack's rect, shows it and redraws the card.
  void ShowWindow();
  // The window is made again after a change of style or decorations.
  void RebuildWindow();
  // The window follows the stack's rect (logical pixels).
  void UpdateWindowRect();
  // A new rect: an open stack's window follows it (at the next stack
  // update while the screen is locked), and the card takes the new size.
  void SetRectRaw(const ZnRectangle& rect) override;
  // The screen reports that the window moved or changed size: the stack
  // takes its geometry and sends "resizeStack" and "moveStack".
  void OnWindowMoved(bool notify);
  // Sizes the card to the stack and sends "resizeStack" when its size
  // changed (the old width and height).
  void NotifyResized(uint16_t old_width, uint16_t old_height);
  // The whole card is drawn again at the next stack update.
  void DirtyAll();
  // A rectangle of the current card (card coordinates) is drawn again at
  // the next stack update: moved by the vertical scroll and clipped to the
  // window, for an open, visible stack with a window.
  void DirtyRect(const ZnRectangle& rect);
  // What DirtyRect gathered since the last update (window coordinates).
  const ZnRectangle& GetDirtyRect() const { return dirty_rect_; }
  // The window title is computed again at the next stack update.
  void MarkTitleChanged();
  // The stack's step of the engine's deferred stack update: the window
  // title, the opacity and a pending redraw.
  void RunStackUpdate();
  // Whether the window waits for its rect at the next stack update.
  bool IsWindowUpdatePending() const { return window_update_pending_; }
  void SetWindowUpdatePending(bool pending) { window_update_pending_ = pending; }
  // Draws the region of the window into the surface: the current card,
  // through the tile cache while it is on and valid, or while a visual
  // effect plays its frame.
  void RenderToSurface(ZnStackSurface* surface, ZnGRegion* region) override;

  // ---- The view (stack_view.cpp) -------------------------------------------------
  // The window shows the stack through the view transform: stack
  // coordinates (the card area, origin at its top-left) to the window's.

  // The stack's zoom: an equal factor does nothing; another one updates the
  // view, keeping the window on its display.
  float GetScaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float factor) override;
  // How a full-screen stack is fitted to its display: 1 it takes the
  // display's rect, 2 "exactFit", 3 "letterbox", 4 "noBorder", 5
  // "noScale", 6 "showAll".
  uint32_t GetFullScreenMode() const { return full_screen_mode_; }
  void SetFullScreenMode(uint32_t mode);
  void SetFullScreen(bool on);
  bool IsFullScreenEffective() const;
  // Text is laid out with printer metrics: formatForPrinting, or a
  // full-screen view that scales the stack (modes other than 1 and 5).
  bool NeedsScaledFonts() const;
  // Device pixels per window pixel, set by the window layer: another scale
  // drops the tiles, sizes the cache to it and shapes the window again.
  float GetPixelScale() const { return pixel_scale_; }
  void SetPixelScale(float scale);
  // The transform for a mode, from the stack's (scaled) rect into the
  // display's.
  static ZnGAffineTransform ComputeViewTransform(uint32_t mode, const ZnRectangle& stack,
                                                 const ZnRectangle& display);
  const ZnGAffineTransform& GetViewTransform() const { return view_transform_; }
  const ZnRectangle& GetViewWindowRect() const { return window_rect_; }
  // The part of the stack's area the window shows (stack coordinates).
  const ZnRectangle& GetViewVisibleRect() const { return view_visible_rect_; }
  // How often the view transform or visible rect changed.
  uint32_t GetViewChanges() const { return view_changes_; }
  // The event queue's view update stays the base's: a stack applies its
  // view when its scale changes.
  using ZnObjectBase::UpdateView;
  // Recomputes the window rect, the stack rect and the transform from the
  // requested rect; with constrain the window is kept on its display. The
  // stack rect in effect.
  ZnRectangle UpdateView(bool constrain);
  // The stack takes the stack rect of the view and its window the window
  // rect.
  void ApplyView(bool constrain);
  // A rect set past the view (a stack read from its file) is taken as the
  // requested one.
  void SyncView();
  // While the screen is locked an open, visible stack's window keeps its
  // rect until this (or the deferred stack update) applies the new one.
  void ApplyPendingWindowRect();
  // A region of the stack (stack coordinates) drawn again by the window.
  void InvalidateRegion(ZnGRegion* region);
  // Window points to the stack's coordinates and back, through the view.
  ZnPoint MapPointFromWindow(ZnPoint point) override;
  ZnPoint MapPointToWindow(ZnPoint point) override;

  // ---- The compositor (stack_compositor.cpp) ------------------------------------

  // Accelerated rendering makes a tile cache of 32-pixel tiles and 32 MiB
  // with the software compositor; a compositor type other than 0 makes one
  // of 4 MiB of that type; off and type 0 delete it.
  void SetAcceleratedRendering(bool on);
  bool GetAcceleratedRendering() const { return tile_cache_ != nullptr; }
  void SetCompositorType(uint32_t type);
  uint32_t GetCompositorType() const;
  // Without a tile cache these do nothing and the getters answer false.
  void SetCompositorTileSize(uint32_t size);
  void SetCompositorCacheLimit(uint32_t bytes);
  bool GetCompositorTileSize(uint32_t* r_size) const;
  bool GetCompositorCacheLimit(uint32_t* r_bytes) const;
  // A power of two from 16 to 256.
  static bool IsValidTileSize(uint32_t size);
  ZnTileCache* GetTileCache() const { return tile_cache_; }
  // The cache covers the window's client area in device pixels.
  void UpdateTileCacheViewport();
  void FlushTileCache();
  // A rect of the stack (stack coordinates) as the tile cache composites
  // it, through the compositor's snapshot entries: false without a cache or
  // without those entries (the software compositor has none).
  bool GetCachedImage(const ZnRectangle& rect, ZnGImageRef* r_image);
  // Adds the stack's own background, the last layer of every frame.
  void AddTileCacheBackground();
  // Card coordinates to the window's device pixels: the pixel scale and the
  // vertical scroll.
  float GetDevicePixelScale() const;
  // Card coordinates to the window's device pixels: the pixel scale, the
  // view transform and the vertical scroll.
  ZnGAffineTransform GetDeviceTransform() const;
  ZnRectangle32 CardRectToDevice(const ZnRectangle& rect) const;

  // Sets the window's alpha (255 opaque) through the screen, with the
  // window's traits; the shown opacity is left as it was.
  void ApplyWindowAlpha(uint8_t alpha);

  // ---- Visual effects -------------------------------------------------------------
  // Visual effects (visual_effects_run.cpp): before a card change with
  // effects queued, the window's content as it is; after it, the queued
  // effects played from that image to the new card, when the window shows.
  void CaptureEffectImage();
  void RunVisualEffects();
  // Lets the captured image go (the effects were dropped, or the stack goes).
  void DropVisualEffects();
  // One frame of a playing effect drawn through the window's paint; the
  // paint's part: true when it drew a frame instead of the card.
  void PresentEffectFrame(const ZnVisualEffectFrame& frame, bool first);
  bool DrawEffectFrame(ZnStackSurface* surface);
  // The window's focus and the mouse entering it.
  void KeyboardFocus() override { FocusIn(); }
  void KeyboardUnfocus() override { FocusOut(); }
  void EnterWindow() override;
  void Iconify() override;
  void Uniconify() override;

  // ---- Input (stack_input.cpp) -------------------------------------------------------------

  // Each goes to the current card while the stack is open and not closing.
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  void MouseRelease() override;
  void BeginDrag() override;
  // The card first; then the stack's own keys (return, the navigation
  // arrows), then the mnemonics.
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool KeyUp(ZnStringRef text, uint32_t code) override;

  // ---- The mnemonic table (stack_mnemonics.cpp) ----------------------------------------------

  // Appends an entry of the button for the lower-cased key.
  bool AddMnemonic(ZnObject* button, uint32_t key);
  // Removes the button's first entry.
  void RemoveMnemonic(ZnObject* button);
  // The button of the first entry for the lower-cased key; null when none.
  ZnObject* FindAccelerator(uint32_t key) const;
  // A key no one took: the first button registered for it that is visible
  // with its parents and enabled is activated with the key. Whether one was.
  bool ActivateMnemonic(uint32_t key);
  // The window gains or loses the keyboard: "resumeStack" and
  // "suspendStack", and the card's focus.
  void FocusIn() override;
  void FocusOut() override;
  bool FocusNext(uint32_t argument) override;
  bool FocusPrevious(uint32_t argument) override;

  // ---- Flags -------------------------------------------------------------------------------

  uint32_t GetStyle() const { return GetFlags() & kZnStackFlagStyle; }
  bool IsHcAddressing() const { return (GetFlags() & kZnStackFlagHcAddressing) != 0; }
  bool IsHcStack() const { return (GetFlags() & kZnStackFlagHcStack) != 0; }
  bool IsCantModify() const { return (GetFlags() & kZnStackFlagCantModify) != 0; }
  bool IsIconic() const { return (GetState() & kZnStackStateIconic) != 0; }
  // Keeps the engine's count of iconified stacks.
  void SetIconic(bool iconic);
  uint32_t GetStackExtraFlags() const { return extra_stack_flags_; }
  // The stack's own extra flags word (not the object's extra flags byte).
  bool ChangeStackExtraFlags(bool set, uint32_t bits);
  bool IsFullScreen() const { return (extra_stack_flags_ & kZnStackExtraFullScreen) != 0; }
  // An object of the stack is the resolved object of a behavior (the
  // behavior table sets it).
  bool HoldsBehaviors() const { return (extra_stack_flags_ & kZnStackExtraBehaviorHolder) != 0; }

  // ---- Fields ----------------------------------------------------------------------------------

  // Strings are retained by the setters; null stands for empty.
  ZnStringRef GetLabel() const { return label_; }
  void SetLabel(ZnStringRef label);
  ZnStringRef GetExternals() const { return externals_; }
  void SetExternals(ZnStringRef externals);
  // The stack file (not retained), or empty.
  ZnStringRef GetFileName() const { return file_name_; }
  void SetFileName(ZnStringRef file_name);
  ZnNameRef GetMenuBar() const { return menu_bar_; }
  void SetMenuBar(ZnNameRef name);
  ZnStringRef GetDocumentFileName() const { return document_file_name_; }
  void SetDocumentFileName(ZnStringRef name);
  uint32_t GetIcon() const { return icon_; }
  void SetIcon(uint32_t id) { icon_ = id; }
  uint32_t GetWindowShape() const { return window_shape_; }
  // Shapes the window to the pixels of the "windowshape" image, sized by
  // the stack's scale factor; false when the stack names no such image.
  bool LoadWindowShape();
  void SetWindowShape(uint32_t id) { window_shape_ = id; }
  uint16_t GetDecorations() const { return decorations_; }
  void SetDecorations(uint16_t decorations) { decorations_ = decorations; }
  void GetSizeLimits(uint16_t* r_min_width, uint16_t* r_min_height, uint16_t* r_max_width,
                     uint16_t* r_max_height) const;
  void SetSizeLimits(uint16_t min_width, uint16_t min_height, uint16_t max_width, uint16_t max_height);
  int32_t GetVerticalScroll() const { return vertical_scroll_; }
  void SetVerticalScroll(int32_t scroll) { vertical_scroll_ = scroll; }
  // The rect before the stack went full screen; also the rect as loaded.
  const ZnRectangle& GetSavedRect() const { return saved_rect_; }
  void SetSavedRect(const ZnRectangle& rect) { saved_rect_ = rect; }
  uint8_t GetAppliedOpacity() const { return applied_opacity_; }
  uint32_t GetShowInvisibles() const { return show_invisibles_; }
  int16_t GetCurrentItemCentre() const { return current_item_centre_; }
  bool IsScriptOnly() const { return script_only_; }
  void SetScriptOnly(bool script_only) { script_only_ = script_only; }
  uint8_t GetThemedBackground() const { return themed_background_; }
  void SetThemedBackground(uint8_t on) { themed_background_ = on; }
  // The link colours (null: the engine's defaults). Setting copies the
  // record (its names retained); null removes it.
  const ZnStackLinkColors* GetLinkColors() const { return link_colors_; }
  bool SetLinkColors(const ZnStackLinkColors* colors);

  // ---- Script-only stacks and settings -------------------------------------------------

  // A stack loaded or created from a script alone: the script set from the
  // text, the script-only bit, and a first card when it has none (a new
  // card of the card class, there being no template card yet).
  bool InitScriptOnly(ZnStringRef script);
  // 0 the engine's "showinvisibles", 1 true, 2 false.
  void SetShowInvisibles(uint32_t setting) { show_invisibles_ = setting; }

  // ---- Stack files (stack_record.cpp) -------------------------------------------------

  // The "stackfiles" pairs as lines of "name,path".
  bool GetStackFilesText(ZnStringRef* r_text) const;
  // Replaces the pairs with the lines of the text, each divided at its
  // first comma; lines without a path are dropped, and the flag for stack
  // files ends set exactly when a pair remains.
  bool SetStackFiles(ZnStringRef text);
  uint32_t GetStackFileCount() const { return stack_file_count_; }
  // The path of the first stack file named so (caseless): relative paths
  // are taken from the folder of the stack's file. False when none is.
  bool ResolveStackFile(ZnNameRef name, ZnStringRef* r_path) const;
  // Loads the stack file of that name: its substack of the name, else the
  // stack it holds; none when there is no such file or it did not load.
  ZnStack* FindStackInStackFiles(ZnNameRef name);
  // The path taken from the folder of the stack's file (its main stack's
  // when it has none), a leading "./" or ".\" dropped; false for an empty
  // path (the empty text) or a file name without a folder.
  bool ResolveRelativePath(ZnStringRef path, ZnStringRef* r_path);
  // The path joined to the current folder, a leading "./" or ".\" dropped;
  // false for an empty path.
  static bool ResolveAgainstCurrentFolder(ZnStringRef path, ZnStringRef* r_path);

  // ---- Behaviors, plain scripts and closing (stack_files.cpp) ---------------------------

  // Resolves the behavior of the stack, each card, each control and each
  // substack in turn; false at the first that fails.
  bool ResolveBehaviors();
  // A plain script file run as the stack's script: sets and parses it.
  // False, with a line on the standard error stream, when it has no
  // handlers or does not parse.
  bool SetScriptChecked(ZnStringRef script);
  // After a close: the main stack goes to the stacks waiting for deletion
  // when it is not open, not the home stack, has "destroystack" set and
  // none of its substacks is open.
  void ReleaseIfDestroyable();

  // ---- Externals ------------------------------------------------------------------------

  // When the externals text is not empty and none are loaded: loads each of
  // its lines as a library for the stack's scripts; a set that loaded
  // nothing is not kept. Detaching unloads them.
  void AttachExternals();
  void DetachExternals();
  bool HasLoadedExternals() const { return loaded_externals_ != nullptr; }
  // The handler list of the loaded externals; null when none is kept.
  ZnEngineExternalList* GetLoadedExternals() const { return loaded_externals_; }
  // The one idle function a plug-in may give the stack: while the stack is
  // open it runs at each idle tick, before "idle" goes to the scripts.
  // Setting one starts the ticks.
  using ExternalIdleCallback = void (*)();
  void SetExternalIdleCallback(ExternalIdleCallback callback);
  ExternalIdleCallback GetExternalIdleCallback() const { return external_idle_callback_; }

  // ---- Shown as a menu (menu_scrolling.cpp) ---------------------------------------------

  bool IsMenuStack() const { return menu_stack_; }
  void SetMenuStack(bool on) { menu_stack_ = on; }
  // The menu's full height before it was clipped to the display (0: not
  // recorded).
  uint16_t GetMenuHeight() const { return menu_height_; }
  void SetMenuHeight(uint16_t height) { menu_height_ = height; }
  // 0 unscrolled, negative by how far the items are moved up.
  int16_t GetMenuScrollOffset() const { return menu_scroll_offset_; }
  // 0 idle, 3 up slowly, 5 up fast, 4 down slowly, 6 down fast.
  uint8_t GetMenuScrollState() const { return menu_scroll_state_; }
  // Moves every item of the card by dy, the offset with them; the card is
  // drawn again when asked.
  void ScrollMenu(int16_t dy, bool redraw);
  // "internal" takes a step of menu scrolling.
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  // Scrolls the key-focus item 16 pixels clear of the arrow zones, within
  // the menu's ends.
  void ScrollToFocusedItem();
  // Closing puts the items back and the height to the full menu height.
  void UndoMenuScroll();

  // ---- Built and chosen menus (menu_building.cpp, menu_choosing.cpp) ---------------------

  // Makes this new stack a menu W x H of the ring of controls (taken over):
  // no script messages for it, its card and items; the items take the
  // stack's next ids. False when no card can be made.
  bool BuildMenu(ZnObject* controls, uint16_t width, uint16_t height);
  // The current item centre from the button with the id on the current
  // card (its y plus half its height), else the fallback.
  void SetCurrentItemCentre(uint32_t button_id, int16_t fallback);
  // Draws the menu's background, border and the arrow zones of a scrolled
  // or clipped menu; answers the clip less the zones.
  ZnRectangle DrawMenuArrows(ZnDrawingContext& context, const ZnRectangle& clip);
  // The item a release chose (the card's mouse control, else its key-focus
  // control): its text and number among the card's controls, then the
  // card's release, whose answer this is.
  bool MenuMouseUp(uint32_t button, ZnStringRef* r_pick, uint32_t* r_number);
  // The key-focus item's text and number, then the key to the card and the
  // card's focus out; a stack that is no menu only forwards the key.
  bool MenuKeyDown(ZnStringRef text, uint32_t key, ZnStringRef* r_pick, uint32_t* r_number);
  // The first item (through cascade submenus, as "item|subitem") whose
  // accelerator is the key with the engine's modifiers: its text and
  // whether it is disabled; an empty text when none is.
  bool FindMenuItemByKey(uint32_t key, ZnStringRef* r_path, bool* r_disabled);

 private:
  // Scrolling by the pointer over a clipped or scrolled menu: true when the
  // pointer is in an arrow zone, so that no item may track it.
  bool TrackMenuScrolling(int32_t x, int32_t y);
  void StepMenuScroll();

  struct StackFile {
    ZnStringRef name;
    ZnStringRef path;
  };

  // A first card of the card class for a stack without cards (there being
  // no template card yet); false when it cannot be made.
  bool MakeFirstCard();
  // A copy of the template card, else a new card of the card class.
  static ZnCard* CardLikeTemplate();
  // The n-th card (from 0) that passes the filter, or none.
  ZnObject* FindPassingCard(uint32_t index);
  // The first group of the current card as a background, or none.
  ZnObject* FindFirstBackground();
  // The group after (or before) the current card's first background in the
  // control list.
  ZnObject* StepBackground(bool forward);
  // The n-th group (from 0) through the controls' number lookups.
  ZnObject* FindGroupByNumber(uint16_t index);
  // The stack's rect placed for the mode against the reference.
  ZnRectangle PlaceForMode(uint32_t mode, const ZnRectangle& reference, uint32_t position);
  void ClearStackFiles();
  bool CopyStackFiles(const ZnStack& source);
  bool AddStackFile(ZnStringRef name, ZnStringRef path);
  void ClearLinkColors();
  void DeleteRing(ZnObject*& ring);
  // The record's items after the common record, and the children.
  int32_t SaveStackFields(ZnIOHandle* handle, uint32_t version);
  int32_t LoadStackFields(ZnIOHandle* handle, uint32_t version, const ZnObjectRecord& record);
  int32_t SaveChildren(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version);
  int32_t LoadChildren(ZnIOHandle* handle, uint32_t version);
  int32_t WriteLinkColors(ZnIOHandle* handle, bool unicode) const;
  int32_t ReadLinkColors(ZnIOHandle* handle, bool unicode);
  // The station after this stack on the message path.
  ZnObject* NextOnMessagePath();
  // The engine's stack references that name this stack move on.
  void ForgetEngineReferences();

  ZnStack* substacks_ = nullptr;
  ZnObject* cards_ = nullptr;
  ZnObject* current_card_ = nullptr;
  ZnObject* controls_ = nullptr;
  // While a background is edited: the group and the real card and control
  // lists with the real current card (background_editing.cpp).
  ZnObject* edited_group_ = nullptr;
  ZnObject* saved_cards_ = nullptr;
  ZnObject* saved_controls_ = nullptr;
  ZnObject* saved_current_card_ = nullptr;
  ZnObject* audio_clips_ = nullptr;
  ZnObject* video_clips_ = nullptr;
  uint32_t background_filter_ = 0;
  uint32_t mode_ = 0;
  ZnCursorRecord* cursor_ = nullptr;
  uint16_t text_cursors_ = 0;
  uint32_t drawer_position_ = 0;
  uint32_t drawer_alignment_ = 0;
  ZnStringRef label_ = nullptr;
  ZnStringRef window_title_ = nullptr;
  uint32_t icon_ = 0;
  uint32_t window_shape_ = 0;
  // The shape's image has partial alpha: the window is layered.
  bool alpha_shape_ = false;
  // Calls `use` with the shape's image locked at the window's size (null
  // when it cannot be locked); false without the image.
  template <typename Use>
  bool WithShapeBitmap(Use use);
  uint16_t min_width_ = kZnStackDefaultMinimum;
  uint16_t min_height_ = kZnStackDefaultMinimum;
  uint16_t max_width_ = kZnStackDefaultMaximum;
  uint16_t max_height_ = kZnStackDefaultMaximum;
  uint16_t decorations_ = kZnStackDefaultDecorations;
  int16_t current_item_centre_ = 0;
  int16_t menu_scroll_offset_ = 0;
  uint16_t menu_height_ = 0;
  uint8_t menu_scroll_state_ = 0;
  bool menu_stack_ = false;
  uint8_t applied_opacity_ = 100;
  StackFile* stack_files_ = nullptr;
  uint32_t stack_file_count_ = 0;
  ZnStackLinkColors* link_colors_ = nullptr;
  ZnStringRef externals_ = nullptr;
  ZnStringRef file_name_ = nullptr;
  ZnNameRef menu_bar_ = nullptr;
  uint32_t extra_stack_flags_ = 0;
  ZnObjectRef attached_to_;
  ZnEngineExternalList* loaded_externals_ = nullptr;
  ExternalIdleCallback external_idle_callback_ = nullptr;
  int32_t vertical_scroll_ = 0;
  ZnRectangle saved_rect_ = {0, 0, 0, 0};
  bool script_only_ = false;
  ZnStringRef document_file_name_ = nullptr;
  uint32_t show_invisibles_ = 0;
  uint8_t themed_background_ = 0;
  ZnObjectIdCache* id_cache_ = nullptr;
  ZnWindow window_ = nullptr;
  // The card is drawn again at the next stack update; the window waits for
  // the stack's rect.
  bool redraw_pending_ = false;
  ZnRectangle dirty_rect_ = {0, 0, 0, 0};
  ZnTileCache* tile_cache_ = nullptr;
  uint32_t stack_layer_id_ = 0;
  // The view.
  uint32_t full_screen_mode_ = 1;
  float scale_factor_ = 1.0f;
  float pixel_scale_ = 1.0f;
  ZnRectangle requested_rect_ = {0, 0, 0, 0};
  ZnRectangle window_rect_ = {0, 0, 0, 0};
  // The stack rect the view last gave: a rect set past the view is taken
  // as the requested one.
  ZnRectangle view_stack_rect_ = {0, 0, 0, 0};
  ZnRectangle view_visible_rect_ = {0, 0, 0, 0};
  ZnGAffineTransform view_transform_ = {1, 0, 0, 1, 0, 0};
  uint32_t view_changes_ = 0;
  // The card whose layers the tile cache holds.
  const ZnObject* tile_cache_card_ = nullptr;
  // The device transform the tiles were drawn through.
  ZnGAffineTransform tile_cache_transform_ = {1, 0, 0, 1, 0, 0};
  bool window_update_pending_ = false;
  // The window's content before a change that effects play over, and the
  // frame the window draws while one plays.
  ZnGImageRef effect_image_ = nullptr;
  const ZnVisualEffectFrame* effect_frame_ = nullptr;
  bool effect_first_frame_ = false;
  bool effect_running_ = false;
  class Mnemonic;
  Mnemonic* mnemonics_ = nullptr;
  void ClearMnemonics();
};

// Marks the groups among the stack's controls that no card or more than one
// card holds as shared ("sharedbehavior"); run on every stack read from a
// file. Nothing is marked in a stack without cards or without controls.
void ZnStackMarkSharedGroups(ZnStack* stack);
