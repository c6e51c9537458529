// Creating, cloning, deleting, selecting and undoing through the object
// model's editing side, and the state of whole objects.
#include "runtime/interface_editing.h"

#include "engine/screen.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "frame/runtime_it.h"
#include "frame/runtime_throw.h"
#include "runtime/runtime_frame.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/object_access.h"

namespace {

// Passes editing commands on to the object model's editing side, fetched through Editing, which
// fails the run when there is none. Commands that make an object give it to PutLongIdIntoIt, so
// that "it" names what was made. Enabling and hiliting whole objects set a boolean property
// through SetBoolean instead. The menu item commands go through EditMenuItem, which reads a
// button's text, lets a small function change the markers of one line, and stores the text back
// only if that function reports a change.
constexpr uint32_t kPropertyDisabled = 260;
constexpr uint32_t kPropertyHilite = 466;

// "it" receives the new object's long id; nothing made leaves "it" alone.
void PutLongIdIntoIt(ZnExecContext& context, ZnObjectBase* object) {
  // Neither a null object nor a failed status adds a failure here, so callers can pass on directly
  // whatever the editing side returned.
  if (object == nullptr || context.IsFailedStatus()) return;
  ZnStringRef long_id = nullptr;
  if (!ZnScriptFormatObjectName(object, kZnObjectNameLongId, &long_id)) {
    ZnRuntimeFail(context);
    return;
  }
  ZnRuntimePutIntoIt(context, long_id);
  // The formatted text is held by this function, so it is released once "it" has been set.
  ZnValueRelease(long_id);
}

// Returns null only after failing the run, so callers just skip their work on null and raise
// nothing more.
ZnObjectEditing* Editing(ZnExecContext& context) {
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  if (editing == nullptr) ZnRuntimeFail(context);
  return editing;
}

void SetBoolean(ZnExecContext& context, ZnObjectBase* object, uint32_t property, bool on) {
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  // Unlike the commands that use Editing, a missing interface or object here does nothing and
  // leaves the run's status alone.
  if (access == nullptr || object == nullptr) return;
  ZnExecValue value;
  // The retain gives the value a reference of its own to the shared constant, which the release
  // below gives up again.
  ZnExecValueSetValue(value, ZnValueRetain(on ? kZnTrue : kZnFalse));
  // The 0 stands where EditMenuItem passes its part.
  access->SetProperty(context, object, 0, property, nullptr, false, value);
  ZnExecValueRelease(value);
}

}  // namespace

void ZnInterfaceExecCreateStack(ZnExecContext& context, ZnObjectBase* main_stack, ZnStringRef name,
                                bool invisible) {
  // Passes the main stack and no group; the command below makes the same call with a group and no
  // main stack.
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->CreateStack(context, main_stack, nullptr, name, invisible));
}

void ZnInterfaceExecCreateStackWithGroup(ZnExecContext& context, ZnObjectBase* group, ZnStringRef name,
                                         bool invisible) {
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->CreateStack(context, nullptr, group, name, invisible));
}

void ZnInterfaceExecCreateScriptOnlyStack(ZnExecContext& context, ZnStringRef name) {
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->CreateScriptOnlyStack(context, name));
}

void ZnInterfaceExecCreateControl(ZnExecContext& context, ZnStringRef name, uint32_t type, ZnObjectBase* container,
                                  bool invisible) {
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->CreateControl(context, name, type, container, invisible));
}

void ZnInterfaceExecClone(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnStringRef name,
                          bool invisible) {
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->Clone(context, object, part, name, invisible));
}

void ZnInterfaceExecCopyObjectsToContainer(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count,
                                           ZnObjectBase* destination, uint32_t part) {
  // The closing false makes this a copy; cutting is the same call with true. One object comes back
  // however many were passed, so "it" receives a single long id.
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->CopyObjectsToContainer(context, objects, count, destination, part, false));
}

void ZnInterfaceExecCutObjectsToContainer(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count,
                                          ZnObjectBase* destination, uint32_t part) {
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->CopyObjectsToContainer(context, objects, count, destination, part, true));
}

void ZnInterfaceExecGroupControls(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) {
  if (ZnObjectEditing* editing = Editing(context))
    PutLongIdIntoIt(context, editing->GroupControls(context, objects, count));
}

void ZnInterfaceExecGroupSelection(ZnExecContext& context) {
  ZnObjectEditing* editing = Editing(context);
  if (editing == nullptr) return;
  ZnObjectBase* group = editing->GroupSelection(context);
  // Grouping that made nothing and did not fail sets "it" to empty, so a script does not read an
  // old value as the new group. After a failure "it" stays unchanged.
  if (group == nullptr) {
    if (!context.IsFailedStatus()) ZnRuntimePutIntoIt(context, kZnEmptyString);
    return;
  }
  PutLongIdIntoIt(context, group);
}

void ZnInterfaceExecUngroupObject(ZnExecContext& context, ZnObjectBase* group) {
  if (ZnObjectEditing* editing = Editing(context)) editing->Ungroup(context, group);
}

void ZnInterfaceExecUngroupSelection(ZnExecContext& context) {
  if (ZnObjectEditing* editing = Editing(context)) editing->UngroupSelection(context);
}

void ZnInterfaceExecPlaceGroupOnCard(ZnExecContext& context, ZnObjectBase* group, ZnObjectBase* card) {
  if (ZnObjectEditing* editing = Editing(context)) editing->PlaceGroupOnCard(context, group, card);
}

void ZnInterfaceExecRemoveGroupFromCard(ZnExecContext& context, ZnObjectBase* group, uint32_t, ZnObjectBase* card) {
  if (ZnObjectEditing* editing = Editing(context)) editing->RemoveGroupFromCard(context, group, card);
}

void ZnInterfaceExecStartEditingGroup(ZnExecContext& context, ZnObjectBase* group) {
  if (ZnObjectEditing* editing = Editing(context)) editing->StartEditingGroup(context, group);
}

void ZnInterfaceExecStopEditingGroup(ZnExecContext& context, ZnObjectBase* object) {
  if (ZnObjectEditing* editing = Editing(context)) editing->StopEditingGroup(object);
}

void ZnInterfaceExecStopEditingDefaultStack(ZnExecContext& context) {
  // Passes null where the command above passes an object, since this one is given none.
  if (ZnObjectEditing* editing = Editing(context)) editing->StopEditingGroup(nullptr);
}

void ZnInterfaceExecDelete(ZnExecContext& context) {
  if (ZnObjectEditing* editing = Editing(context)) editing->DeleteSelection(context);
}

void ZnInterfaceExecResetTemplate(ZnExecContext& context, uint32_t code) {
  if (ZnObjectEditing* editing = Editing(context)) editing->ResetTemplate(code);
}

void ZnInterfaceExecResetCursors(ZnExecContext&) {
  // Works on the screen, not on the editing side, so without a screen it does nothing and the run
  // does not fail.
  if (Znscreen != nullptr) Znscreen->ResetCursors();
}

void ZnInterfaceExecSelectObjects(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) {
  if (ZnObjectEditing* editing = Editing(context)) editing->SelectObjects(context, objects, count);
}

void ZnInterfaceExecSelectTextOfField(ZnExecContext& context, uint32_t kind, ZnObjectBase* field, uint32_t,
                                      uint32_t start, uint32_t end) {
  // The field goes before the kind in this call, the reverse of the order in which this function
  // receives them.
  if (ZnObjectEditing* editing = Editing(context)) editing->SelectFieldText(context, field, kind, start, end);
}

void ZnInterfaceExecSelectAllTextOfField(ZnExecContext& context, ZnObjectBase* field) {
  constexpr uint32_t kSelectRange = 3;
  // The largest signed 32-bit number serves as the end, so the field's length need not be read
  // first.
  constexpr uint32_t kWholeText = 2147483647;
  if (ZnObjectEditing* editing = Editing(context))
    editing->SelectFieldText(context, field, kSelectRange, 0, kWholeText);
}

void ZnInterfaceExecSelectAllTextOfButton(ZnExecContext& context, ZnObjectBase* button) {
  // With true the whole text is asked for, and the 0 only fills the place of the start; the
  // command below passes false and a real start.
  if (ZnObjectEditing* editing = Editing(context)) editing->SelectButtonText(context, button, true, 0);
}

void ZnInterfaceExecSelectTextOfButton(ZnExecContext& context, uint32_t, ZnObjectBase* button, uint32_t,
                                       uint32_t start, uint32_t) {
  if (ZnObjectEditing* editing = Editing(context)) editing->SelectButtonText(context, button, false, start);
}

void ZnInterfaceExecSelectEmpty(ZnExecContext& context) {
  if (ZnObjectEditing* editing = Editing(context)) editing->SelectEmpty();
}

void ZnInterfaceEvalSelectedObject(ZnExecContext& context, ZnStringRef* r_text) {
  // Fetched directly and not through Editing, because without an editing side the answer is empty
  // text and not a failure.
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  if (editing == nullptr) {
    *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return;
  }
  // On failure the output is set to null before the run fails, so the caller does not receive a
  // partly written value.
  if (!editing->SelectedObjectIds(r_text)) {
    *r_text = nullptr;
    ZnRuntimeFail(context);
  }
}

void ZnInterfaceExecUndo(ZnExecContext& context) {
  if (ZnObjectEditing* editing = Editing(context)) editing->Undo();
}

void ZnInterfaceExecEnableObject(ZnExecContext& context, ZnObjectBase* object, uint32_t) {
  // The property says disabled, so enabling stores false and disabling stores true.
  SetBoolean(context, object, kPropertyDisabled, false);
}

void ZnInterfaceExecDisableObject(ZnExecContext& context, ZnObjectBase* object, uint32_t) {
  SetBoolean(context, object, kPropertyDisabled, true);
}

void ZnInterfaceExecHiliteObject(ZnExecContext& context, ZnObjectBase* object, uint32_t) {
  SetBoolean(context, object, kPropertyHilite, true);
}

void ZnInterfaceExecUnhiliteObject(ZnExecContext& context, ZnObjectBase* object, uint32_t) {
  SetBoolean(context, object, kPropertyHilite, false);
}

// ---- Menu items of buttons --------------------------------------------------------------

namespace {

// The property that EditMenuItem both reads and writes back, so a menu edit replaces the button's
// whole text and not just one line.
constexpr uint32_t kPropertyText = 568;

// The button's text with the edit applied at the line start stored back;
// an edit that changes nothing stores nothing.
template <typename Edit>
void EditMenuItem(ZnExecContext& context, ZnObjectBase* button, uint32_t part, uint32_t line_start, Edit edit) {
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  // Without object access the edit is dropped and the run does not fail.
  if (access == nullptr) return;
  ZnExecValue value;
  if (!access->GetProperty(context, button, part, kPropertyText, nullptr, false, value)) return;
  ZnValueRef held = nullptr;
  if (!ZnExecValueToValueRef(context, value, &held)) return;
  ZnStringRef text = nullptr;
  bool converted = ZnExecConvertToString(context, held, &text);
  // Released before the conversion is judged, so both outcomes give it up; the text is a separate
  // reference from here on.
  ZnValueRelease(held);
  if (!converted) {
    ZnRuntimeFail(context);
    return;
  }
  ZnStringRef changed = nullptr;
  // The edit changes its string in place, so it works on a mutable copy and the text read from the
  // button stays as it was.
  if (!ZnStringMutableCopy(text, &changed)) {
    ZnValueRelease(text);
    ZnRuntimeFail(context);
    return;
  }
  ZnValueRelease(text);
  // The function must return true only if it changed the copy. Disabling the line at 5 in
  // "Open\nSave" makes "Open\n(Save" and returns true, so the new text is stored.
  if (edit(changed, line_start)) {
    ZnExecValue stored;
    // The stored value takes over the copy, so releasing that value also gives up the copy; a
    // second release here would be one too many.
    ZnExecValueSetValue(stored, changed);
    access->SetProperty(context, button, part, kPropertyText, nullptr, false, stored);
    ZnExecValueRelease(stored);
    return;
  }
  // Reached when the edit changed nothing, so the copy was not handed over and has to be released
  // here.
  ZnValueRelease(changed);
}

// An index at or past the end gives 0, which equals none of the marker characters, so the callers
// can look ahead without testing the length.
ZnNativeChar CharAt(ZnStringRef text, uint32_t index) {
  return index < ZnStringGetLength(text) ? ZnStringGetNativeCharAtIndex(text, index) : 0;
}

// The mark letter of the line: after an optional "(" and the "!" that a
// marked line must carry. Lines without a "!" have no mark to change.
bool MarkLetterAt(ZnStringRef text, uint32_t line_start, uint32_t* r_index) {
  uint32_t at = line_start;
  if (CharAt(text, at) == '(') at += 1;
  if (CharAt(text, at) != '!') return false;
  *r_index = at + 1;
  return true;
}

// Maps from to to and from2 to to2. With the hilite pairs, "!nBold" has n at index 1, which
// becomes c and gives "!cBold". A line already marked c matches neither pair, so false comes back
// and nothing is stored.
bool ChangeMark(ZnStringRef text, uint32_t line_start, ZnNativeChar from, ZnNativeChar to, ZnNativeChar from2,
                ZnNativeChar to2) {
  uint32_t index = 0;
  if (!MarkLetterAt(text, line_start, &index)) return false;
  const ZnNativeChar letter = CharAt(text, index);
  // Here 0 means that no pair matched, so it cannot serve as a replacement letter.
  ZnNativeChar replacement = letter == from ? to : letter == from2 ? to2 : 0;
  if (replacement == 0) return false;
  // One character replaces one, so the starts of later lines stay valid. The last branch writes
  // "u" for whatever is not c, n or r, so new letters in the pairs need a branch of their own.
  return ZnStringReplace(text, ZnRange{index, 1}, replacement == 'c' ? ZnSTR("c")
                                                       : replacement == 'n' ? ZnSTR("n")
                                                       : replacement == 'r' ? ZnSTR("r")
                                                                            : ZnSTR("u"));
}

}  // namespace

void ZnInterfaceExecEnableChunkOfButton(ZnExecContext& context, ZnObjectBase* button, uint32_t part,
                                        uint32_t line_start) {
  EditMenuItem(context, button, part, line_start, [](ZnStringRef text, uint32_t start) {
    // The test comes first, so a line without "(" is not touched and reports no change. Removing
    // it turns "(Save" into "Save" and moves the starts of later lines back by one.
    return CharAt(text, start) == '(' && ZnStringRemove(text, ZnRange{start, 1});
  });
}

void ZnInterfaceExecDisableChunkOfButton(ZnExecContext& context, ZnObjectBase* button, uint32_t part,
                                         uint32_t line_start) {
  EditMenuItem(context, button, part, line_start, [](ZnStringRef text, uint32_t start) {
    // A line that already begins with "(" is left alone, so disabling twice does not add a second
    // one. The bracket goes before any "!" mark, the order in which MarkLetterAt looks for them.
    return CharAt(text, start) != '(' && ZnStringInsert(text, start, ZnSTR("("));
  });
}

void ZnInterfaceExecHiliteChunkOfButton(ZnExecContext& context, ZnObjectBase* button, uint32_t part,
                                        uint32_t line_start) {
  EditMenuItem(context, button, part, line_start, [](ZnStringRef text, uint32_t start) {
    // Turns n into c and u into r, also on a disabled line, since MarkLetterAt skips the "(".
    return ChangeMark(text, start, 'n', 'c', 'u', 'r');
  });
}

void ZnInterfaceExecUnhiliteChunkOfButton(ZnExecContext& context, ZnObjectBase* button, uint32_t part,
                                          uint32_t line_start) {
  EditMenuItem(context, button, part, line_start, [](ZnStringRef text, uint32_t start) {
    // The same pairs reversed, so it undoes a hilite: c goes back to n and r to u.
    return ChangeMark(text, start, 'c', 'n', 'r', 'u');
  });
}

