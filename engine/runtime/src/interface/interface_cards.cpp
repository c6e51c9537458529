// Creating cards, deleting objects, finding text on cards, saving and
// reverting stacks, through the object model's navigation.
#include "runtime/interface_cards.h"

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "frame/runtime_it.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"
#include "runtime/interface_settings.h"
#include "script/navigation_interface.h"
#include "script/object_editing.h"
#include "script/object_interface.h"
#include "script/object_access.h"

namespace {

// These commands fetch the navigation, editing or object interface and pass the work on to it.
// When that interface is missing, creating and deleting fail the run, finding sets the result to
// "not found", the found queries answer with empty text, and marking, saving and reverting go no
// further. Saves run through Save, after the version text is parsed where there is one. Marking
// and unmarking share MarkByFinding, and the found queries share DescribeFound.
constexpr uint32_t kNameFormLongId = 223;

}  // namespace

void ZnInterfaceExecCreateCard(ZnExecContext& context, ZnStringRef name, bool) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  ZnObjectBase* stack = Zndefaultstack.Get();
  if (navigation == nullptr || stack == nullptr) {
    ZnRuntimeFail(context);
    return;
  }
  ZnObjectBase* card = navigation->CreateCard(context, stack, name);
  // A failure already recorded during CreateCard is left as it stands; the null test below covers
  // a card that was not made although no failure was recorded.
  if (context.IsFailedStatus()) return;
  if (card == nullptr) {
    ZnRuntimeFail(context);
    return;
  }
  ZnStringRef long_id = nullptr;
  if (!ZnScriptFormatObjectName(card, kNameFormLongId, &long_id)) {
    ZnRuntimeFail(context);
    return;
  }
  // "it" is set only here, after the card exists and its long id could be formatted, so each
  // failure above leaves it unchanged.
  ZnRuntimePutIntoIt(context, long_id);
  ZnValueRelease(long_id);
}

void ZnInterfaceExecDeleteObjects(ZnExecContext& context, ZnObjectBase* const* objects, uint32_t count) {
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  if (editing == nullptr) {
    ZnRuntimeFail(context);
    return;
  }
  // The count is not tested here, so an empty list reaches the editing side as well.
  editing->DeleteObjects(context, objects, count);
}

// ---- Finding text -----------------------------------------------------------------------

namespace {

// The last argument chooses between marking and unmarking. Without navigation or a default stack
// nothing is marked and no failure is raised.
void MarkByFinding(ZnExecContext& context, uint32_t mode, ZnStringRef text, ZnChunk* field, bool mark) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  ZnObjectBase* stack = Zndefaultstack.Get();
  if (navigation != nullptr && stack != nullptr) navigation->MarkCardsByFind(context, stack, mode, text, field, mark);
}

// Sets r_text on each path: to empty text without navigation, to null together with a failure when
// the description fails, and otherwise to what the navigation wrote.
void DescribeFound(ZnExecContext& context, uint32_t what, ZnStringRef* r_text) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  if (navigation == nullptr) {
    *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return;
  }
  if (!navigation->DescribeFound(what, r_text)) {
    *r_text = nullptr;
    ZnRuntimeFail(context);
  }
}

}  // namespace

void ZnInterfaceExecFind(ZnExecContext& context, uint32_t mode, ZnStringRef text, ZnChunk* field) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  ZnObjectBase* stack = Zndefaultstack.Get();
  if (navigation == nullptr || stack == nullptr) {
    ZnResultSetToCString("not found");
    return;
  }
  // Searching for nothing clears the earlier find and still reports "not found". For other text
  // this function sets no result itself and leaves the outcome to Find.
  if (text == nullptr || ZnStringIsEmpty(text)) {
    navigation->ClearFound();
    ZnResultSetToCString("not found");
    return;
  }
  navigation->Find(context, stack, mode, text, field);
}

void ZnInterfaceExecMarkCardsByFinding(ZnExecContext& context, uint32_t mode, ZnStringRef text, ZnChunk* field) {
  MarkByFinding(context, mode, text, field, true);
}

void ZnInterfaceExecUnmarkCardsByFinding(ZnExecContext& context, uint32_t mode, ZnStringRef text, ZnChunk* field) {
  MarkByFinding(context, mode, text, field, false);
}

void ZnInterfaceEvalFoundText(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeFound(context, kZnFoundText, r_text);
}
void ZnInterfaceEvalFoundChunk(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeFound(context, kZnFoundChunk, r_text);
}
void ZnInterfaceEvalFoundLine(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeFound(context, kZnFoundLine, r_text);
}
void ZnInterfaceEvalFoundLoc(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeFound(context, kZnFoundLoc, r_text);
}
void ZnInterfaceEvalFoundField(ZnExecContext& context, ZnStringRef* r_text) {
  DescribeFound(context, kZnFoundField, r_text);
}

// ---- Saving and reverting -------------------------------------------------------------------

namespace {

// Takes the place of a version number in the call to SaveStack. The version is passed as a signed
// number so that this value can travel the same way as the cast ones.
constexpr int32_t kNewestVersion = -1;

// The result is cleared before the disk permission is asked for, so a refused save does not leave
// an earlier command's result behind. A null file comes from the commands that name no file.
void Save(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef file, int32_t version) {
  ZnResultClear();
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnNavigation* navigation = ZnScriptGetNavigation();
  if (navigation != nullptr) navigation->SaveStack(context, stack, file, version);
}

void SaveWithVersionText(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef file, ZnStringRef text) {
  uint32_t version = 0;
  // Text that does not parse returns before Save is entered, so Save neither clears the result nor
  // asks for disk access.
  if (!ZnInterfaceStackFileVersionParse(context, text, &version)) return;
  Save(context, stack, file, static_cast<int32_t>(version));
}

}  // namespace

void ZnInterfaceExecSaveStack(ZnExecContext& context, ZnObjectBase* stack) {
  // The version setting is read when the command runs, so a change to it counts from the next save
  // on.
  Save(context, stack, nullptr, static_cast<int32_t>(Znstackfileversion));
}

void ZnInterfaceExecSaveStackAs(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef file) {
  Save(context, stack, file, static_cast<int32_t>(Znstackfileversion));
}

void ZnInterfaceExecSaveStackWithVersion(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef version) {
  SaveWithVersionText(context, stack, nullptr, version);
}

void ZnInterfaceExecSaveStackAsWithVersion(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef file,
                                           ZnStringRef version) {
  SaveWithVersionText(context, stack, file, version);
}

void ZnInterfaceExecSaveStackWithNewestVersion(ZnExecContext& context, ZnObjectBase* stack) {
  Save(context, stack, nullptr, kNewestVersion);
}

void ZnInterfaceExecSaveStackAsWithNewestVersion(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef file) {
  Save(context, stack, file, kNewestVersion);
}

void ZnInterfaceExecRevert(ZnExecContext& context) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  // The command names no stack, so the top one is taken; when there is none, nothing is reverted
  // and no failure is raised.
  ZnObjectBase* stack = objects != nullptr ? objects->TopStack() : nullptr;
  if (stack != nullptr) ZnInterfaceExecRevertStack(context, stack);
}

void ZnInterfaceExecRevertStack(ZnExecContext& context, ZnObjectBase* stack) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  if (navigation != nullptr) navigation->RevertStack(context, stack);
}
