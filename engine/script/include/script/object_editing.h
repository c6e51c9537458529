// What the creating, cloning, deleting, selecting and undoing statements and
// their runtime operations ask of the engine's objects: new objects made
// from the templates, copies, deletion one by one or of the selection, the
// template reset, the selection list and the undo list. The object model
// installs its side at its start-up (ZnScriptSetObjectEditing); without one
// nothing is made, selected or undone.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// An object with the part (card id) it was named with.
struct ZnObjectPart {
  ZnObjectBase* object;
  uint32_t part;
};

class ZnObjectEditing {
 public:
  virtual ~ZnObjectEditing() = default;

  // ---- Making objects --------------------------------------------------------
  // Each answers the new object (null when nothing was made: errors are
  // raised on the context, none when there was nothing to make).

  // A control of the object type from its template, on the default stack's
  // current card or in the container (a group or card); 134 when the stack
  // can't be modified.
  virtual ZnObjectBase* CreateControl(ZnExecContext& context, ZnStringRef name, uint32_t type,
                                      ZnObjectBase* container, bool invisible) = 0;
  // A stack from the stack template, opened and made the default stack for
  // the moment; with a main stack it becomes a substack of it (131 when it
  // can't), with a group it gets a copy of the group on its card.
  virtual ZnObjectBase* CreateStack(ZnExecContext& context, ZnObjectBase* main_stack, ZnObjectBase* group,
                                    ZnStringRef name, bool invisible) = 0;
  // A hidden script-only stack with an empty file name, opened.
  virtual ZnObjectBase* CreateScriptOnlyStack(ZnExecContext& context, ZnStringRef name) = 0;
  // A copy of a stack ("Copy of" its name without one), card or control
  // (104, 105 as the object refuses).
  virtual ZnObjectBase* Clone(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnStringRef name,
                              bool invisible) = 0;
  // A widget control of the kind, its state given back to it when there is
  // one, on the default stack's current card or in the container (134 when
  // the stack can't be modified; 1 with the kind as hint when widget
  // controls cannot be made).
  virtual ZnObjectBase* CreateWidget(ZnExecContext& context, ZnStringRef name, ZnNameRef kind, ZnArrayRef state,
                                     ZnObjectBase* container, bool invisible) = 0;
  // A widget control's kind and state as the array with the keys "$kind"
  // and "$state" (a new reference); false for any other object.
  virtual bool ExportWidget(ZnExecContext&, ZnObjectBase*, ZnArrayRef*) { return false; }
  // The template of the kind code (4 audio clip ... 15 video clip) made
  // anew; any other code does nothing.
  virtual void ResetTemplate(uint32_t code) = 0;

  // ---- Deleting ----------------------------------------------------------------

  // Each object deletes itself in order (a stack leaves the stack list
  // too) and goes once no handler of it runs; the first that refuses stops
  // with 76 (those before it stay deleted).
  virtual void DeleteObjects(ZnExecContext& context, ZnObjectBase* const* objects, uint32_t count) = 0;
  // The selected text of the selected field, else the selected objects
  // (with their undo records); an error only when one was raised.
  virtual void DeleteSelection(ZnExecContext& context) = 0;

  // ---- The selection ---------------------------------------------------------------

  // The selection cleared (no redraw), then each object that is open (or
  // has no owner) added; 93 for one that is not, the others still added.
  virtual void SelectObjects(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) = 0;
  // Every selection removed.
  virtual void SelectEmpty() = 0;
  // The long ids of the selected objects, one a line; a new reference.
  virtual bool SelectedObjectIds(ZnStringRef* r_text) = 0;
  // The first selected object that still exists, or null.
  virtual ZnObjectBase* FirstSelectedObject() = 0;

  // ---- The text selection of fields ------------------------------------------------

  // The field (open, or of no owner: else 93) selects the units start..end,
  // or puts the caret at the end (kind 1, after) or the start (4, before).
  virtual void SelectFieldText(ZnExecContext& context, ZnObjectBase* field, uint32_t kind, uint32_t start,
                               uint32_t end) = 0;
  // The open field that holds the text selection (or the caret); null.
  virtual ZnObjectBase* SelectedField() = 0;
  // A button's text: all of it selects the text of its entry field (93
  // when that field is not open), or else makes line 1 the menu history
  // unless the label is empty; a range makes the line that holds its start
  // offset the menu history.
  virtual void SelectButtonText(ZnExecContext& context, ZnObjectBase* button, bool all, uint32_t offset) = 0;
  // The selected text of the field that holds the text selection deleted;
  // false when no field has a selection that is not empty.
  virtual bool DeleteSelectedFieldText() = 0;
  // The field that holds a text selection that is not empty puts it on
  // the system clipboard with its styles (and takes it away when cut);
  // false when no field holds one.
  virtual bool CopySelectedFieldText(bool cut) = 0;
  // The clipboard's contents as styled paragraphs in place of the
  // selection (or at the caret) of the field that holds it, the caret
  // after them; false when no field holds one or the clipboard yields no
  // paragraphs.
  virtual bool PasteClipboardIntoSelectedField() = 0;
  // An open field showing the card (part) selects the units start..end
  // and puts them on the system clipboard with their styles; false for
  // another object, a field not open on that card, an empty range, or a
  // copy that failed.
  virtual bool CopyFieldTextRange(ZnObjectBase* field, uint32_t part, uint32_t start, uint32_t end) = 0;

  // ---- Images ------------------------------------------------------------------------

  // The image being edited under a paint tool puts its selected pixels
  // (all of them without a selection) on the clipboard, drawn again after a
  // cut; false when no image is being edited.
  virtual bool CopyEditedImage(bool cut) = 0;
  // The encoded bytes of an image control: its stored bytes, else its
  // pixels as PNG (a new reference); false for any other object.
  virtual bool ImageDataOf(ZnObjectBase* object, ZnDataRef* r_data) = 0;
  // With an image being edited under a paint tool, the picture's bytes
  // float in it as a pasted selection (true also when they show nothing);
  // false when no image is being edited.
  virtual bool PasteImageIntoEditedImage(ZnDataRef data) = 0;
  // A new image of the template showing the picture's bytes, pasted as
  // PasteBlob pastes: the image, or null.
  virtual ZnObjectBase* PasteImageData(ZnExecContext& context, ZnDataRef data, bool force) = 0;

  // ---- Copies through blobs and into containers -----------------------------------

  // The objects as one clipboard blob (legacy blocks for objects that need
  // no newer format than 7000); false when nothing could be written.
  virtual bool ObjectsToBlob(const ZnObjectPart* objects, uint32_t count, ZnDataRef* r_blob) = 0;
  // The selected objects as one blob; false when nothing is selected.
  virtual bool SelectionToBlob(ZnDataRef* r_blob) = 0;
  // After a cut: each object that may be deleted is (a stack leaves the
  // stack list first); false when one refused.
  virtual bool DeleteCutObjects(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) = 0;
  // After a cut of the selection: the selection is emptied and its
  // objects deleted.
  virtual void DeleteCutSelection(ZnExecContext& context) = 0;
  // The objects of a blob pasted onto the default stack's current card
  // (cards after it), the selection cleared first: the last pasted object,
  // or null when nothing was pasted (a blob that does not read pastes
  // nothing; unless forced, only the pointer tool pastes).
  virtual ZnObjectBase* PasteBlob(ZnExecContext& context, ZnDataRef blob, bool force) = 0;
  // Copies of the objects in the destination (a stack, card or group; 124
  // when an object can't go there, 126 for one that can't be copied so);
  // cut leaves them where they are. The last copy made, or null.
  virtual ZnObjectBase* CopyObjectsToContainer(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count,
                                               ZnObjectBase* destination, uint32_t part, bool cut) = 0;

  // ---- Groups ----------------------------------------------------------------------------

  // A new group of the template holding the controls in their layer order,
  // placed where they were (796 for one not on a card, 723 for a shared
  // group, 782 for controls of different cards). Null after an error.
  virtual ZnObjectBase* GroupControls(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) = 0;
  // The same for the selected controls, the group then selected alone;
  // null without a selection of controls.
  virtual ZnObjectBase* GroupSelection(ZnExecContext& context) = 0;
  // The group's members go onto the current card in its place, selected;
  // false when the card keeps the group.
  virtual bool Ungroup(ZnExecContext& context, ZnObjectBase* group) = 0;
  // The first selected object's (607 when it is no group).
  virtual bool UngroupSelection(ZnExecContext& context) = 0;
  // A group whose owner is a card or the stack joins a card of its stack
  // that does not hold it (389, 386), shared from then on.
  virtual void PlaceGroupOnCard(ZnExecContext& context, ZnObjectBase* group, ZnObjectBase* card) = 0;
  // The card lets go of the group, which lives on shared in the stack (721
  // for a group inside another).
  virtual void RemoveGroupFromCard(ZnExecContext& context, ZnObjectBase* group, ZnObjectBase* card) = 0;
  // The group's stack shows the group's members on a card of their own
  // (569 when the stack can't be modified).
  virtual void StartEditingGroup(ZnExecContext& context, ZnObjectBase* group) = 0;
  // The stack of the object (the default stack without one) stops editing
  // its background.
  virtual void StopEditingGroup(ZnObjectBase* object) = 0;
  // The stack stops editing, then its family tidies its per-card data.
  virtual void CompactStack(ZnObjectBase* stack) = 0;

  // ---- Undo ----------------------------------------------------------------------------

  // Hands every record of the undo list back to its object; false when the
  // list is empty.
  virtual bool Undo() = 0;
};

// Installs the editing side (the caller keeps it alive); null removes it.
void ZnScriptSetObjectEditing(ZnObjectEditing* editing);
ZnObjectEditing* ZnScriptGetObjectEditing();
