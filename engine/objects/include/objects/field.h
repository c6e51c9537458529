// The field: the text control. It keeps styled text (a paragraph ring) for
// every card it appears on, in per-card records, or one shared text; it
// shows the current card's text while open, lays it out into lines at its
// wrap width, scrolls it inside optional embedded scrollbars, and answers
// the text operations and properties of scripts, and draws itself with
// its caret. Typing comes with the window code.
//
// Offsets into a card's text count the UTF-16 units of its paragraphs with
// one unit for each paragraph end; kZnTextNone as a start is the end of the
// text.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/control.h"
#include "objects/paragraph.h"

class ZnPerCardData;
class ZnScrollbar;
struct ZnFont;

// The field's bits of the flag word.
enum : uint32_t {
  kZnFieldFlagVGrid = 0x1,
  kZnFieldFlagHGrid = 0x2,
  kZnFieldFlagAutoTab = 0x4000,
  kZnFieldFlagDontSearch = 0x8000,
  kZnFieldFlagDontWrap = 0x10000,
  kZnFieldFlagFixedLineHeight = 0x20000,
  kZnFieldFlagLockText = 0x40000,
  kZnFieldFlagShowLines = 0x80000,
  kZnFieldFlagSharedText = 0x100000,
  kZnFieldFlagListBehavior = 0x200000,
  kZnFieldFlagMultipleHilites = 0x1000000,
  kZnFieldFlagNoncontiguousHilites = 0x2000000,
  kZnFieldFlagTabStops = 0x4000000,
  // Set when "autohilite" is false.
  kZnFieldFlagNoAutoHilite = 0x10000000,
  kZnFieldFlagToggleHilites = 0x20000000,
  kZnFieldFlagThreeDHilite = 0x40000000,
  kZnFieldFlagAutoArm = 0x80000000,
};

// The field's bits of the state word.
enum : uint32_t {
  kZnFieldStateImporting = 0x2,
  kZnFieldStateTextCursor = 0x10000,
  kZnFieldStateChanged = 0x20000,
  kZnFieldStateDropTarget = 0x100000,
  // A press on the selection that may become a drag of it.
  kZnFieldStatePressOnSelection = 0x200000,
  kZnFieldStateHScrollbarBorrowed = 0x800000,
  kZnFieldStateVScrollbarBorrowed = 0x400000,
  kZnFieldStateTakesKeys = 0x1000000,
  kZnFieldStateSendingTextChanged = 0x4000000,
};

// The kinds of a field's undo records: a deletion (with its text, or a
// removed paragraph break), the same undone, typing (possibly after the
// deletion it replaced) and text moved within the field.
enum : uint32_t {
  kZnFieldUndoDeletion = 4,
  kZnFieldUndoDeletionUndone = 5,
  kZnFieldUndoTyping = 6,
  kZnFieldUndoMoved = 7,
};

// Modes of SetText.
enum : uint32_t {
  // One paragraph per line.
  kZnFieldTextLines = 0,
  // Paragraphs at blank lines; single line ends become spaces.
  kZnFieldTextParagraphs = 1,
};

// The start and end of a styled insertion that replaces the whole text.
constexpr int32_t kZnFieldWholeText = static_cast<int32_t>(0x80000000);
// The field's default margins.
constexpr int16_t kZnFieldMargin = 8;
constexpr int16_t kZnFieldWideMargin = 14;
// Errors of the field.
constexpr uint16_t kZnExecErrorTabList = 204;

// Modes of "find".
enum : uint32_t {
  kZnFindNormal = 1,
  kZnFindWhole = 2,
  kZnFindWord = 3,
  kZnFindCharacters = 4,
  kZnFindString = 5,
};

// What the text walker reports (ExportText).
enum : uint32_t {
  kZnExportParagraphBegin = 0,
  kZnExportParagraphEnd = 1,
  kZnExportBreak = 2,
  kZnExportNativeRun = 3,
  kZnExportUnicodeRun = 4,
};
enum : uint32_t {
  kZnExportParagraphs = 0x01,
  kZnExportBreaks = 0x02,
  kZnExportRuns = 0x04,
  kZnExportNumbering = 0x08,
  kZnExportParagraphStyles = 0x10,
  kZnExportCharacterStyles = 0x20,
  kZnExportEffective = 0x40,
};

// The record every export event carries.
struct ZnFieldExportEvent {
  bool has_paragraph_style;
  ZnTextParagraphAttrs paragraph_style;
  bool has_character_style;
  ZnTextRunAttrs character_style;
  ZnStringRef run_text;
  int32_t run_start;
  int32_t run_length;
  bool first_paragraph;
  bool last_paragraph;
  // The number of a numbered list paragraph; -1 for a paragraph the walk
  // entered inside (no number, no label).
  int32_t list_number;
  // The paragraph being reported.
  const ZnParagraph* paragraph;
};

using ZnFieldExportCallback = bool (*)(void* context, uint32_t kind, const ZnFieldExportEvent& event);

// The engine's one caret: the field that shows it, whether it is shown,
// its rectangle and the second one of a composition's own cursor (card
// coordinates), and the x that up and down movement keep.
struct ZnFieldCaret {
  ZnObjectRef owner;
  bool shown = false;
  ZnRectangle primary = {0, 0, 0, 0};
  ZnRectangle secondary = {0, 0, 0, 0};
  int32_t remembered_x = 0;
};
extern ZnFieldCaret Zncaret;

// The input-method composition of the focused field: where it starts in
// the text (units), how long the composed text is, the cursor inside it
// and the range being converted (from the composition's start).
struct ZnFieldComposition {
  bool composing = false;
  int32_t start = 0;
  int32_t length = 0;
  int32_t cursor = 0;
  int32_t converting_start = 0;
  int32_t converting_end = 0;
};
extern ZnFieldComposition Zncomposition;

class ZnField : public ZnControl {
 public:
  ZnField();
  ZnField(const ZnField& source);
  ~ZnField() override;

  static ZnField* From(ZnObjectBase* object);

  // ---- Operations of the object and control classes ------------------------------------

  uint32_t GetType() const override { return kZnObjectTypeField; }
  const char* GetTypeName() const override { return "field"; }
  const ZnPropertyTable* GetPropertyTable() const override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // The paragraphs of each record (only those of the card given as part,
  // only the shared one with sharedText).
  bool VisitChildren(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id,
                         uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  int32_t LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                         uint32_t length) override;
  uint32_t GetVersionNeeded() const override;
  void Open() override;
  void Close() override;
  void Recompute() override;
  bool MapFont(ZnFont* parent_font, bool force) override;
  bool ImageChanged() override;
  uint16_t GetFocusBorderWidth() const override;
  void SetRectRaw(const ZnRectangle& rect) override;
  uint32_t GetTheme() const override;
  uint32_t GetThemeControlType() const override { return 0; }
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
  ZnPerCardData* TakeCardData(uint32_t card_id, bool copying) override;
  void PutCardData(ZnPerCardData*& list, uint32_t card_id) override;
  void ClearCardData() override;
  void KeepCurrentCardData(uint32_t card_id) override;
  bool HScroll(int32_t delta, bool redraw) override;
  bool VScroll(int32_t delta, bool redraw) override;
  void SyncScrollFromScrollbars() override;
  void LayoutScrollbars() override;
  void UpdateScrollbarValues(bool value_only) override { UpdateScrollbars(value_only); }
  void DetachScrollbar(ZnScrollbar* scrollbar) override;
  void SetLeftMargin(int16_t margin) override;
  void SetRightMargin(int16_t margin) override;
  void SetTopMargin(int16_t margin) override;
  void SetBottomMargin(int16_t margin) override;
  void SetMargins(int16_t margin) override;
  void SetMarginsEach(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
  // The common setters the field follows with a relayout keeping the scroll.
  void SetTextHeight(ZnExecContext& context, const uint32_t* height) override;
  void SetTextFont(ZnExecContext& context, ZnStringRef font) override;
  void SetTextSize(ZnExecContext& context, const uint32_t* size) override;
  void SetTextStyle(ZnExecContext& context, uint16_t style) override;
  void SetShowBorder(ZnExecContext& context, bool on) override;
  void SetPenWidth(ZnExecContext& context, uint32_t width) override;
  void SetOpaque(ZnExecContext& context, bool on) override;
  void SetShadow(ZnExecContext& context, const ZnShadowValue& shadow) override;
  void SetThreeD(ZnExecContext& context, bool on) override;
  void SetEnabled(ZnExecContext& context, uint32_t part, bool on) override;
  void SetDisabled(ZnExecContext& context, uint32_t part, bool on) override;
  void SetWidth(ZnExecContext& context, uint32_t width) override;
  void SetEffectiveWidth(ZnExecContext& context, uint32_t width) override;
  void SetHeight(ZnExecContext& context, uint32_t height) override;
  void SetEffectiveHeight(ZnExecContext& context, uint32_t height) override;
  void SetRectangle(ZnExecContext& context, const ZnRectangle& rect) override;
  void SetEffectiveRectangle(ZnExecContext& context, const ZnRectangle& rect) override;
  // Keys, focus and the pending messages of the caret's blink and the
  // drag's autoscroll (field_keys.cpp, field_focus.cpp).
  bool KeyDown(ZnStringRef text, uint32_t key) override;
  void FocusIn() override;
  void FocusOut() override;
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  // The mouse (field_mouse.cpp).
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t outside) override;
  // The pointer over an unlocked field's text under the browse tool shows
  // the text cursor; over the focused field's selection, the arrow.
  bool MouseMove(int32_t x, int32_t y) override;
  // The text cursor the field asked its stack for goes.
  void DropTextCursor();
  // The arrow over the selected characters, the text cursor elsewhere.
  void UpdateCursorOverSelection(int32_t x, int32_t y);
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  void MouseRelease() override;
  // A drag from a locked field or from a press on the selection: "dragStart",
  // and unless a handler took it the selected styled text on the drag board.
  void BeginDrag() override;
  // A link run pressed in a locked field (or with command held): its runs
  // show pressed while the pointer is over it; a release over it marks
  // them visited and sends "linkClicked" (field_links.cpp).
  bool PressLinkAt(int32_t x, int32_t y);
  void TrackLinkPress(int32_t x, int32_t y);
  bool HasPressedLink() const;
  // Inside: the release was over the field. True when "linkClicked" was
  // handled.
  bool ReleaseLink(bool inside);
  // The frame, the content and the scrollbars (field_drawing.cpp).
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool printing, bool own_layer) override;

  // ---- Per-card text (field.cpp) ------------------------------------------------------------

  // The record of the card (id 0 with sharedText), made when asked.
  ZnPerCardData* FindCardData(ZnPerCardData*& list, uint32_t card_id, bool create);
  // The card's paragraphs (0: the current card): the view while open.
  ZnParagraph* GetCardParagraphs(uint32_t card_id);
  ZnParagraph* GetView() const { return view_; }
  ZnPerCardData* GetCardDataList() const { return card_data_; }
  ZnPerCardData* GetScrollDataList() const { return scroll_data_; }
  // The view ring goes back into the head record (an open field).
  void StoreViewInHeadRecord();
  // Each paragraph takes the field as owner and is opened; then ResetView.
  void AttachParagraphs();
  // Unselects and shows the text from the top.
  void ResetView();
  // Clears the selection marks of the view (the selection of a field that
  // has no caret yet).
  void Unselect();
  // The card id a text operation addresses: 0 with sharedText, else the
  // card given (0: the current card's id).
  uint32_t ResolveCardId(uint32_t card_id) const;
  uint32_t CurrentCardId() const;
  bool IsShowing(uint32_t card_id) const;

  // ---- Field values (field.cpp) ---------------------------------------------------------------

  bool HasFlag(uint32_t bit) const { return (GetFlags() & bit) != 0; }
  int16_t GetFirstIndent() const { return first_indent_; }
  void SetFirstIndent(int16_t indent) { first_indent_ = indent; }
  int32_t GetTextDirection() const { return text_direction_; }
  void SetTextDirection(int32_t direction) { text_direction_ = direction; }
  int32_t GetCursorMovement() const { return cursor_movement_; }
  void SetCursorMovement(int32_t movement) { cursor_movement_ = movement; }
  bool IsVisualCursorMovement() const { return cursor_movement_ == 1; }
  // The field's own stops (null when none) and alignments.
  const uint16_t* GetOwnTabStops(uint16_t* r_count) const {
    *r_count = tab_stop_count_;
    return tab_stops_;
  }
  const int32_t* GetTabAlignments(uint16_t* r_count) const {
    *r_count = tab_alignment_count_;
    return tab_alignments_;
  }
  // The stops in effect: the field's own, else one at 8 spaces of its font
  // (64 when a space measures 0, or while closed).
  const uint16_t* GetTabStops(uint16_t* r_count, uint16_t* x_default) const;
  void GetTabInterval(uint16_t* r_first, uint16_t* r_second) const;
  void SetTabStops(const uint16_t* stops, uint16_t count);
  void SetTabAlignments(const int32_t* alignments, uint16_t count);
  ZnStringRef GetLabel() const { return label_; }
  void SetLabel(ZnStringRef label);
  uint16_t GetScrollbarWidth() const { return scrollbar_width_; }
  ZnScrollbar* GetVScrollbar() const { return vscrollbar_; }
  ZnScrollbar* GetHScrollbar() const { return hscrollbar_; }

  // ---- Layout, geometry and scrolling (field_layout.cpp) -----------------------------------

  void RecomputeLayout(bool force);
  void RedrawParagraphRange(bool relayout, bool force, bool now);
  ZnRectangle GetTextRect() const;
  int32_t GetVisibleWidth() const;
  int32_t GetVisibleHeight() const;
  int32_t GetWrapWidth() const;
  int32_t GetContentOriginX() const;
  int32_t GetContentOriginY() const;
  int32_t GetHorizontalRange() const;
  int32_t GetVerticalRange() const;
  int32_t GetHScroll() const { return hscroll_; }
  int32_t GetVScroll() const { return vscroll_; }
  int32_t GetTextHeight() const { return text_height_; }
  uint16_t GetTextWidth() const { return text_width_; }
  uint16_t GetFixedLineHeight() const { return fixed_height_; }
  uint16_t GetMaxAscent() const { return max_ascent_; }
  uint16_t GetMaxDescent() const { return max_descent_; }
  void UpdateScrollbars(bool value_only);
  // Steps 1-4 of a relayout: recompute (with force also reset the view),
  // scroll by the amounts, update the scrollbars' values.
  void Relayout(bool force, int32_t dh, int32_t dv);
  void RelayoutKeepingScroll();
  void RelayoutToTop();
  void LightRelayout();
  // The copy of the field's threeD, opaque and disabled bits into its
  // scrollbars.
  void SyncScrollbarFlags();
  int32_t GetFormattedWidth() const;
  int32_t GetFormattedHeight() const;
  // The page heights and the page ranges (first and last character of each
  // page) of an open field.
  std::vector<int32_t> GetPageHeights() const;
  std::vector<std::pair<int32_t, int32_t>> GetPageRanges() const;
  // The paragraph's top in field coordinates (scroll included).
  int32_t GetParagraphTop(const ZnParagraph* paragraph) const;
  ZnParagraph* GetFirstVisible() const { return first_visible_; }
  ZnParagraph* GetFocused() const { return focused_; }

  // ---- Text operations (field_text.cpp) ----------------------------------------------------------

  // The card's whole text replaced by the text's lines (or paragraphs).
  bool SetText(uint32_t card_id, ZnStringRef text, uint32_t mode);
  // The units start..end replaced by the text (a line feed in it ends a
  // paragraph); start kZnTextNone appends.
  bool ReplaceTextRange(uint32_t card_id, int32_t start, int32_t end, ZnStringRef text, bool keep_undo, bool redraw);
  // The ring installed as the card's whole text (start and end
  // kZnFieldWholeText) or in place of a range; the field owns it then.
  bool SetParagraphsForCard(ZnParagraph* ring, uint32_t card_id, int32_t start, int32_t end, bool join);
  bool SetTextParagraphs(ZnParagraph* ring, uint32_t card_id, bool join) {
    return SetParagraphsForCard(ring, card_id, kZnFieldWholeText, kZnFieldWholeText, join);
  }
  // The sum over the ring of each paragraph's length plus one.
  static int32_t GetTextLength(const ZnParagraph* ring);
  // The paragraph holding the offset, with start and end made relative to
  // it, and its 1-based number; past the end the last paragraph with both
  // at its length.
  static ZnParagraph* FindParagraph(ZnParagraph* ring, int32_t* x_start, int32_t* x_end, uint32_t* r_number);
  // The texts of lines first..last (1-based) of the card's text, joined by
  // line feeds; through a table of the paragraphs kept until the text
  // changes.
  bool CopyLines(uint32_t card_id, uint32_t first, uint32_t last, ZnStringRef* r_text);
  // Every change of any card's text drops the table.
  void NoteTextEdited() { text_generation_ += 1; }
  // Characters (grapheme clusters) between two unit offsets, each paragraph
  // end one; and the conversions of ranges.
  int32_t CountChars(uint32_t card_id, int32_t from, int32_t to);
  void UnitRangeToCharRange(uint32_t card_id, int32_t* x_start, int32_t* x_end);
  void CharRangeToUnitRange(uint32_t card_id, int32_t start, int32_t length, int32_t* r_from, int32_t* r_to);
  // "text" noted as changed and "textChanged" sent (once at a time).
  void NoteTextChanged();
  // The "sort" of the card's lines: paragraphs reordered by the keys of
  // their texts (an empty last paragraph stays last).
  bool SortParagraphs(uint32_t card_id, const uint32_t* order, uint32_t count);
  uint32_t CountParagraphsForSort(uint32_t card_id);

  // ---- Selection and find (field_selection.cpp) ----------------------------------------------

  // An open traversable field selects the units start..end.
  void SelectRange(int32_t start, int32_t end, bool take_focus, bool redraw_always);
  bool GetSelectionRange(bool whole_lines, int32_t* r_start, int32_t* r_end, bool any_field, bool in_characters);
  bool GetSelectedText(ZnStringRef* r_text);
  // "char 3 to 5 of field 2" (or "card field" in stacks with HyperCard
  // addressing) of the selection; empty without one.
  bool GetSelectedChunk(ZnStringRef* r_text);
  // The chunk descriptions: characters start..end (offsets in units, or in
  // characters), lines first..last (one line when they are equal).
  bool FormatCharChunk(int32_t start, int32_t end, bool in_characters, ZnStringRef* r_text);
  bool FormatLineChunk(uint32_t first, uint32_t last, ZnStringRef* r_text);
  // "card field" in chunk descriptions: a card's field in a stack with
  // HyperCard addressing.
  bool UsesCardFieldForm() const;
  // The numbers (from 1) of the hilited lines of an open list field; the
  // lines listed become hilited, every other one not, the first listed
  // focused.
  std::vector<uint32_t> SaveHilitedLines() const;
  void SetHilitedLines(const uint32_t* numbers, uint32_t count, bool scroll);
  // The first hilited line's number, the number of lines when none is.
  uint32_t FirstHilitedLine() const;
  // The found range (or its whole paragraph); false without one.
  bool GetFoundRange(bool whole_line, bool extend, int32_t* r_start, int32_t* r_end);
  bool FindText(uint32_t mode, uint32_t options, uint32_t card_id, ZnStringRef text, bool mark, bool continue_search);
  int32_t GetFoundStart() const { return found_start_; }
  int32_t GetFoundLength() const { return found_length_; }
  void ClearFound();
  void GetFlaggedRanges(uint32_t card_id, std::vector<std::pair<int32_t, int32_t>>* r_ranges);
  void SetFlaggedRanges(uint32_t card_id, const std::vector<std::pair<int32_t, int32_t>>& ranges);

  // ---- Property procedures (field_properties.cpp) ----------------------------------------

  // A flag changed; when it did and the field is open, the relayout the
  // property asks for. Whether it changed.
  enum class RelayoutKind { kNone, kKeepingScroll, kToTop, kLight };
  bool ChangeFlagAndRelayout(uint32_t bit, bool on, RelayoutKind relayout);
  void RelayoutIfOpen(RelayoutKind relayout);
  void SetDontWrap(bool on);
  void SetVGrid(bool on);
  // "scrolling" 0, "rectangle" 1, "transparent" 2, "shadow" 3, "opaque" 4.
  uint32_t GetStyle() const;
  void SetStyle(uint32_t style);
  // "locktext" (0x40000) and "traversalon" (0x2000) of the field.
  void SetLockFlag(uint32_t bit, bool on);
  void SetSharedText(bool on);
  void SetListBehavior(bool on);
  bool GetWideMargins() const { return GetLeftMargin() >= kZnFieldWideMargin; }
  void SetWideMargins(bool on);
  void SetFirstIndentAndRelayout(int16_t indent);
  void SetScrollbarFlag(bool horizontal, bool on);
  void SetScrollbarWidthAndRelayout(ZnExecContext& context, uint16_t width);
  void SetHScrollProperty(ZnExecContext& context, int32_t scroll) { SetHScroll(context, hscroll_, scroll); }
  void SetVScrollProperty(ZnExecContext& context, int32_t scroll) { SetVScroll(context, vscroll_, scroll); }
  // The numbers as stops or widths; false (error 453) above 65535.
  bool SetTabList(ZnExecContext& context, bool widths, const int32_t* numbers, uint32_t count);
  // 0 native, 1 unicode (also for paragraphs that differ, and closed).
  uint32_t GetEncoding() const;

  // ---- Locations and copies (field_locations.cpp) -------------------------------------------

  // The paragraphs (and their numbers) of the offsets first and last, and
  // those of the lines first and last (null for a line that is not there).
  void FindParagraphRange(int32_t first, int32_t last, ZnParagraph** r_first, uint32_t* r_first_number,
                          ZnParagraph** r_last, uint32_t* r_last_number);
  void FindLineRange(uint32_t first, uint32_t last, ZnParagraph** r_first, ZnParagraph** r_last);
  // The offset of the paragraph that holds the height from the text's top.
  int32_t CharOffsetAtHeight(int32_t height);
  // The card rectangle of the range, held to the line of its start (the
  // range given back as offsets); false while closed.
  bool GetRangeRect(int32_t* x_start, int32_t* x_end, ZnRectangle* r_rect);
  // "x,y": the card point of the character at the offset.
  bool GetCharLocation(int32_t offset, ZnStringRef* r_text);
  // The range under a card point: the character range there, or the whole
  // line (its end included with extend, unless it is the last line or the
  // field a list), or with word the word there; false below the text with
  // require_inside. A point past a line's end gives nothing (offset 0)
  // unless at_line_end asks for that end, where a caret would stand.
  bool LocateAtPoint(int32_t x, int32_t y, bool whole_line, bool list_as_line, bool require_inside, bool extend,
                     int32_t* r_start, int32_t* r_end, bool word = false, bool at_line_end = false);
  // Copies of the parts of the paragraphs inside the range, or of the
  // selection (a list's hilited lines), owned by the field: a new ring, or
  // null when there is nothing.
  ZnParagraph* CopyRangeParagraphs(int32_t start, int32_t end);
  ZnParagraph* CopySelectedParagraphs();
  // The selection as a styled-text object's record (drag data).
  bool GetSelectedStyledData(ZnDataRef* r_data);
  // Copies of the ring's paragraphs in place of the selection, at the
  // caret of an open field; the caret goes after them.
  bool InsertParagraphsAtCaret(const ZnParagraph* ring);

  // ---- Drawing (field_drawing.cpp) ---------------------------------------------------------

  // The background, the ruling, the paragraphs meeting the dirty area, the
  // grids below the text, the caret and the scrollbars.
  void DrawContent(ZnDrawingContext& context, const ZnRectangle& dirty);
  // A shown caret: a line of each caret rectangle, or a list's focus frame.
  void DrawCaret(ZnDrawingContext& context);
  // With "threedhilite", a bevel of the border width around a hilited line.
  void DrawThreeDHilite(ZnDrawingContext& context, const ZnRectangle& rect);

  // ---- Drops (field_drop.cpp) ----------------------------------------------------------------

  // Whether a drag may leave its text here: an unlocked field while the drag
  // board holds text.
  bool AcceptsTextDrop();
  // A drag of text came over the field: it becomes a drop target, its drop
  // caret at the point (card coordinates), copying.
  void StartDropTarget(int32_t x, int32_t y);
  // The drag moves over the field: the drop caret goes to the character
  // under the point; the action is a copy, or a move with option (or, for
  // a drag of the engine's own, a move without command) when allowed.
  void TrackDropTarget(int32_t x, int32_t y);
  // The drag left or ended: no drop caret, no drop state.
  void EndDropTarget();
  // The character position the drop caret stands at.
  int32_t GetDropPosition() const;
  // The drag board's styled text (else its text) inserted at the position
  // and selected, with the screen locked; with a moved range of this field
  // (start below end) that range goes first (the position following it).
  bool DropTextAt(int32_t position, int32_t moved_start, int32_t moved_end);

  // ---- The caret (field_caret.cpp) ----------------------------------------------------------

  bool OwnsCaret() const;
  bool IsDropTarget() const;
  void HideCaret();
  // Places the caret at the focused paragraph's caret (a list: the focus
  // frame of its line; a composition: its cursor too), scrolling it into
  // view when asked.
  void ShowCaret(bool scroll, bool remember_x);
  // The caret rectangle of a paragraph (paragraph coordinates, its top
  // given) made the primary or the secondary caret in card coordinates.
  void PlaceCaret(bool scroll, bool remember_x, ZnTextRect rect, int32_t paragraph_top, bool primary);

  // ---- Editing (field_editing.cpp) -----------------------------------------------------------

  // The caret's unit offset in the text; the caret placed at an offset
  // (the paragraph there focused, nothing selected); units start..end
  // selected with the caret at the end.
  int32_t GetCaretOffset() const;
  void PlaceCaretAtOffset(int32_t offset);
  void SelectUnits(int32_t start, int32_t end);
  // The selection deleted (recorded as a deletion); whether there was one.
  bool DeleteSelection(bool force);
  // Typing (and composed text) at the caret in place of the selection.
  void InsertText(ZnStringRef text);
  // The edit functions 1-9 (previous or next character or word).
  void DeleteByFunction(uint32_t code);
  // Return (21), and return then left (22): a new paragraph at the caret,
  // or with "autotab" at the last visible line the next control's focus.
  void DoReturn(uint32_t code);
  // The field's own records (kinds 4-7) undone; others the control's.
  void Undo(void* record) override;
  void RemoveCompositionText();

  // ---- Keys and the mouse (field_keys.cpp, field_mouse.cpp) -------------------------------

  // Tab: "tabKey", else a tab inserted with tab stops, else the focus moves.
  void DoTab(ZnStringRef text);
  // The wheel (49-52: 15 % of the visible size) and the page codes 53-56.
  void ScrollByFunction(uint32_t code);
  void CenterCaretLine();
  void SelectAllText();
  // Caret movement by edit code; with shift the selection extends.
  void MoveCaretByFunction(uint32_t code);
  // The caret at a card point without selecting.
  void MoveCaretToPoint(int32_t x, int32_t y);
  void MoveListFocus(uint32_t code);
  // The caret (and a selection being extended) at a card point.
  void SetCaretFromPoint(int32_t x, int32_t y);
  void ClickAt(int32_t x, int32_t y, bool word);
  void TrackSelectionTo(int32_t x, int32_t y);
  void EndSelectionDrag();
  // The pending "internal" and "internal2" cancelled, the caret let go.
  void CancelEditingMessages();

  // ---- The clipboard (field_clipboard.cpp) ---------------------------------------------------

  // The selection's styled and plain text on the clipboard.
  bool CopySelection();
  bool PutSelectionOnDragboard();
  void CutSelection();
  // The clipboard's styled text (else its text) in place of the selection.
  void PasteClipboard();
  // The middle button's paste of the selection clipboard's text.
  void PasteText(ZnStringRef text);

  // ---- Compositions (field_composition.cpp) -----------------------------------------------

  void StartComposition() override;
  void SetCompositionCursorOffset(int32_t offset);
  void SetCompositionConvertingRange(int32_t start, int32_t end);
  // The composition ends (its text removed when asked; the input method
  // told when notifying).
  void StopComposition(bool remove_text, bool notify);
  // The input method's side: a composition that ends takes its composed
  // text away (the result comes as inserted text); the cursor offset comes
  // doubled (two bytes a unit) and is kept in units; the composed text
  // takes the composition's place; the caret rectangle at the caret, in
  // the card's coordinates (empty when not composing).
  void StopComposition() override { StopComposition(true, false); }
  void SetCompositionCursorOffset(uint32_t offset) override;
  void InsertComposedText(ZnStringRef text) override { InsertText(text); }
  ZnRectangle32 GetCompositionRect() override;
  // The caret rectangle at an offset into the composed text, on the line
  // that holds it, in the card's coordinates; a negative offset is the
  // caret (after the composed text). False when not composing, when the
  // offset passes the composed text, or when nothing is composed and no
  // paragraph is focused.
  bool GetCompositionRect(int32_t offset, ZnRectangle32* r_rect);
  // The composed units of the focused field while composing.
  bool GetCompositionRange(int32_t* r_start, int32_t* r_end) const;

  // ---- Export and import (field_export.cpp) ---------------------------------------------------

  // Walks characters start..end of a ring (start 0: its first paragraph),
  // reporting paragraphs, runs and breaks to the callback.
  bool ExportText(uint32_t flags, ZnParagraph* ring, int32_t start, int32_t end, ZnFieldExportCallback callback,
                  void* context);
  bool ExportPlainText(uint32_t card_id, int32_t start, int32_t end, ZnStringRef* r_text);
  bool ExportLabelledText(uint32_t card_id, int32_t start, int32_t end, ZnStringRef* r_text);
  bool ExportLabelledTextOfParagraphs(ZnParagraph* ring, int32_t start, int32_t end, ZnStringRef* r_text);
  bool ExportFormattedText(uint32_t card_id, int32_t start, int32_t end, ZnStringRef* r_text);
  // The import-in-progress guard: an HTML import is refused while another
  // import into the field runs ("can't set HTMLtext while images are
  // loading" in the result); the others are not.
  bool BeginTextImport(bool html);
  void EndTextImport();

 private:
  // After an edit: marked changed, laid out, redrawn, the caret shown.
  void FinishEdit();
  void RelayoutAfterEdit();
  // The scroll of the head record's card kept in the scroll list.
  void StoreScroll();
  int32_t FindStoredScroll(uint32_t card_id) const;
  void DeleteScrollbars();
  // The layer of the relayouts after a property changed.
  void AfterRectChange(const ZnRectangle& old);

  ZnPerCardData* card_data_ = nullptr;
  ZnPerCardData* scroll_data_ = nullptr;
  ZnParagraph* view_ = nullptr;
  ZnPerCardData* previous_head_ = nullptr;
  ZnParagraph* previous_view_ = nullptr;
  int32_t hscroll_ = 0;
  int32_t vscroll_ = 0;
  int32_t text_height_ = 0;
  uint16_t text_width_ = 0;
  uint16_t max_ascent_ = 0;
  uint16_t max_descent_ = 0;
  uint16_t fixed_height_ = 0;
  ZnParagraph* first_visible_ = nullptr;
  int32_t first_visible_top_ = 0;
  ZnParagraph* focused_ = nullptr;
  int32_t focused_top_ = 0;
  ZnParagraph* selection_start_ = nullptr;
  int32_t selection_start_top_ = 0;
  ZnParagraph* selection_end_ = nullptr;
  int32_t found_start_ = 0;
  int32_t found_length_ = 0;
  int16_t first_indent_ = 0;
  uint16_t tab_stop_count_ = 0;
  uint16_t* tab_stops_ = nullptr;
  uint16_t tab_alignment_count_ = 0;
  int32_t* tab_alignments_ = nullptr;
  int32_t text_direction_ = -1;
  int32_t cursor_movement_ = 0;
  ZnScrollbar* vscrollbar_ = nullptr;
  ZnScrollbar* hscrollbar_ = nullptr;
  uint16_t scrollbar_width_ = kZnControlScrollbarWidth;
  ZnStringRef label_ = nullptr;
  bool relayout_pending_ = false;
  // The fixed end and the moving end of a selection extended with shift
  // and the arrows (units; -1 none).
  int32_t extend_anchor_ = -1;
  int32_t extend_caret_ = -1;
  // The paragraphs of the last ring whose lines were asked for, by number.
  uint32_t text_generation_ = 0;
  uint32_t lines_generation_ = 0;
  const ZnParagraph* lines_ring_ = nullptr;
  std::vector<ZnParagraph*> lines_;
};

// The field that holds the keyboard focus, the one with the found text and
// the one last clicked.
extern ZnObjectRef Znfocusedfield;
extern ZnObjectRef Znfoundfield;
extern ZnObjectRef Znclickedfield;

// The text forms of tab lists: comma-separated numbers; with widths (or a
// number smaller than the one before) each adds to the previous stop.
// Error 204 with the text for a number that does not parse.
bool ZnFieldParseTabList(ZnExecContext& context, bool widths, ZnStringRef text, std::vector<uint16_t>* r_stops);
bool ZnFieldFormatTabList(bool widths, const uint16_t* stops, uint16_t count, ZnStringRef* r_text);
// Tab stops from numbers: widths each add to the previous stop; stops
// smaller than the previous one add to it. Error 453 above 65535.
bool ZnInterfaceMakeTabStops(ZnExecContext& context, bool widths, const int32_t* numbers, uint32_t count,
                             std::vector<uint16_t>* r_stops);

// The edit function of a key with the modifier word (shift 1, command 2,
// option 4) in the standard table or the alternative one; 0 inserts the
// key's text.
uint32_t ZnFieldKeyFunction(uint32_t key, uint16_t modifiers, bool alternative);
// Whether the screen offers a selection clipboard (the middle button's).
bool ZnFieldScreenHasSelectionClipboard();

// A ring of one paragraph per line of the string (carriage returns kept).
ZnParagraph* ZnFieldImportPlainText(ZnField* field, ZnStringRef text);
// A new paragraph owned by the field with one empty plain run and the
// attributes, appended to the ring.
ZnParagraph* ZnFieldNewParagraph(ZnField* field, ZnParagraph** x_ring, const ZnTextParagraphAttrs* style);
