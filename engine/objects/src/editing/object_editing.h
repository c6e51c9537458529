// The object model's side of creating, cloning, deleting, selecting and
// undoing (see script/object_editing.h).
#pragma once

#include <vector>

#include "script/object_editing.h"

class ZnObject;

// The class declares no fields of its own: its text methods work on engine-wide state, namely the
// focused field, the selection list and the clipboard. Each call looks the focused field up again,
// so a range set through SelectFieldText is what a later copy, cut, paste or delete acts on, as
// long as that field keeps the focus and stays open.
class ZnObjectsEditing : public ZnObjectEditing {
 public:
  ZnObjectBase* CreateControl(ZnExecContext& context, ZnStringRef name, uint32_t type, ZnObjectBase* container,
                              bool invisible) override;
  ZnObjectBase* CreateStack(ZnExecContext& context, ZnObjectBase* main_stack, ZnObjectBase* group, ZnStringRef name,
                            bool invisible) override;
  ZnObjectBase* CreateScriptOnlyStack(ZnExecContext& context, ZnStringRef name) override;
  ZnObjectBase* CreateWidget(ZnExecContext& context, ZnStringRef name, ZnNameRef kind, ZnArrayRef state,
                             ZnObjectBase* container, bool invisible) override;
  bool ExportWidget(ZnExecContext& context, ZnObjectBase* object, ZnArrayRef* r_array) override;
  ZnObjectBase* Clone(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnStringRef name,
                      bool invisible) override;
  void ResetTemplate(uint32_t code) override;
  void DeleteObjects(ZnExecContext& context, ZnObjectBase* const* objects, uint32_t count) override;
  void DeleteSelection(ZnExecContext& context) override;
  void SelectObjects(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) override;
  // Drops both kinds of selection, objects and field text. A locked selection list keeps its
  // objects, but the field still loses its text selection and focus.
  void SelectEmpty() override;
  bool SelectedObjectIds(ZnStringRef* r_text) override;
  ZnObjectBase* FirstSelectedObject() override;
  // Kind 1 places a caret at end, kind 4 a caret at start, and other kinds select from start to
  // end. With 3 and 8, kind 1 gives a caret at 8 and kind 4 a caret at 3.
  void SelectFieldText(ZnExecContext& context, ZnObjectBase* field, uint32_t kind, uint32_t start,
                       uint32_t end) override;
  // An open focused field is enough here. The delete, copy and paste methods also need it to
  // report a selection range.
  ZnObjectBase* SelectedField() override;
  // The offset counts only when all is false; it then picks the menu line that contains it.
  void SelectButtonText(ZnExecContext& context, ZnObjectBase* button, bool all, uint32_t offset) override;
  bool DeleteSelectedFieldText() override;
  // False means there was no text to copy. A failed clipboard write still returns true and leaves
  // its message in the result.
  bool CopySelectedFieldText(bool cut) override;
  bool PasteClipboardIntoSelectedField() override;
  // Part 0 accepts whatever card the field is on; another value must equal the field's current
  // card id. The copied range stays behind as the field's selection.
  bool CopyFieldTextRange(ZnObjectBase* field, uint32_t part, uint32_t start, uint32_t end) override;
  bool CopyEditedImage(bool cut) override;
  bool ImageDataOf(ZnObjectBase* object, ZnDataRef* r_data) override;
  bool PasteImageIntoEditedImage(ZnDataRef data) override;
  // Each new object pasted onto its destination with the selection locked:
  // the last that found a place, or null (the others are deleted).
  static ZnObjectBase* PasteObjects(std::vector<ZnObject*>& objects);
  ZnObjectBase* PasteImageData(ZnExecContext& context, ZnDataRef data, bool force) override;
  bool ObjectsToBlob(const ZnObjectPart* objects, uint32_t count, ZnDataRef* r_blob) override;
  bool SelectionToBlob(ZnDataRef* r_blob) override;
  bool DeleteCutObjects(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) override;
  void DeleteCutSelection(ZnExecContext& context) override;
  ZnObjectBase* PasteBlob(ZnExecContext& context, ZnDataRef blob, bool force) override;
  ZnObjectBase* CopyObjectsToContainer(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count,
                                       ZnObjectBase* destination, uint32_t part, bool cut) override;
  ZnObjectBase* GroupControls(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) override;
  ZnObjectBase* GroupSelection(ZnExecContext& context) override;
  bool Ungroup(ZnExecContext& context, ZnObjectBase* group) override;
  bool UngroupSelection(ZnExecContext& context) override;
  void PlaceGroupOnCard(ZnExecContext& context, ZnObjectBase* group, ZnObjectBase* card) override;
  void RemoveGroupFromCard(ZnExecContext& context, ZnObjectBase* group, ZnObjectBase* card) override;
  void StartEditingGroup(ZnExecContext& context, ZnObjectBase* group) override;
  void StopEditingGroup(ZnObjectBase* object) override;
  void CompactStack(ZnObjectBase* stack) override;
  bool Undo() override;
};

// The engine-wide templates and lists, made and deleted through the
// engine core's hooks.
bool ZnObjectsCreateEditingGlobals();
void ZnObjectsDeleteEditingGlobals();
void ZnObjectsClearSelection(bool redraw);
void ZnObjectsClearUndo();
