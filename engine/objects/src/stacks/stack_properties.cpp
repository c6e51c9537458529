// The stack's property table over its window table: its place among stacks
// (number, mainStack, substacks), its files, its cards and backgrounds as
// lists, its editing switches, its menu bar and externals, the rows a stack
// blocks; and the stack's own setters of id and name. The window and
// appearance rows are in the window table (stack_window_properties.cpp).
#include <cstring>

#include "engine/exec_context.h"
#include "engine/externals_hooks.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "model/control_lists.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/card_ref_list.h"
#include "objects/dispatch.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "behaviors/behavior_table.h"
#include "script/exec_context_ops.h"
#include "stacks/stack_window_properties.h"

namespace {

using namespace zn_property_rows;

// The setters hand these numbers to ZnExecContextThrow. 566 serves three of them: SetFileName and
// SetSubstacks raise it when the target is itself a substack, SetMainStack when the stack named as
// the new main stack is one.
constexpr uint16_t kErrorIdBelowCurrent = 557;
constexpr uint16_t kErrorNoSuchSubstack = 559;
constexpr uint16_t kErrorCantBecomeSubstack = 560;
constexpr uint16_t kErrorNoSuchMainStack = 565;
constexpr uint16_t kErrorNotAMainStack = 566;
constexpr uint16_t kErrorDocumentPath = 882;

// Every stack answers this size and free size.
constexpr uint32_t kStackSize = 10000;
// The lowest format a stack reports it can be saved in.
constexpr uint32_t kLowestStackFileVersion = 7000;

// Callers use the result without a null test, so the target has to be a stack. That holds because
// the table below is handed out by ZnStack::GetPropertyTable alone.
ZnStack* Of(const ZnPropertyTarget& target) { return ZnStack::From(target.object); }

// For failures that have no error number of their own: the error left pending by the failed call
// is dropped and the status alone tells the caller. Where a script should get a number, the
// setters call ZnExecContextThrow instead.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// Hands out a retained reference, so the caller releases the result just as it would a copied
// string.
bool Empty(ZnStringRef* r_text) {
  *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  return true;
}

// A field that was never set is null here and reads as the empty string, so a getter need not tell
// the two apart. When the copy fails the context is marked failed and no replacement text is
// stored.
void CopyOrEmpty(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_text) {
  if (text == nullptr) {
    Empty(r_text);
  } else if (!ZnStringCopy(text, r_text)) {
    Fail(context);
  }
}

// The dispatcher's list decides what a main stack is, not the parent: a main stack has a parent
// too, the home stack. Without a dispatcher the answer is false.
bool IsMainStack(const ZnStack* stack) {
  ZnDispatch* dispatch = ZnDispatch::Get();
  return dispatch != nullptr && dispatch->IsStack(stack);
}

// ---- Number, layer, file name ---------------------------------------------------------------

void GetNumber(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_number) {
  // A substack is counted among the stacks of its parent, with itself as the object to find; a
  // main stack answers 0.
  ZnStack* stack = Of(target);
  *r_number = stack->IsSubstack() ? ZnStack::From(stack->GetParent())->CountObjects(kZnObjectTypeStack, stack) : 0;
}

// The layer row is read-only and a stack has no place among controls, so the answer is a constant.
void GetZero(ZnExecContext&, const ZnPropertyTarget&, int32_t* r_value) { *r_value = 0; }

void GetFileName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  CopyOrEmpty(context, Of(target)->GetFileName(), r_name);
}

void SetFileName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef name) {
  ZnStack* stack = Of(target);
  // The file belongs to the main stack, so a substack is refused before anything is changed. Its
  // file is read through the effective form of the property.
  if (stack->IsSubstack()) {
    ZnExecContextThrow(context, kErrorNotAMainStack, nullptr);
    return;
  }
  stack->SetFileName(name);
}

// The file name of the main stack, up the parents to the first loaded
// stack.
void GetEffectiveFileName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  // The walk begins at the stack itself, so a main stack answers its own file name and a substack
  // that of the main stack above it. If the parents run out, or one of them is no stack, the
  // pointer ends null and the answer is empty.
  ZnStack* stack = Of(target);
  while (stack != nullptr && !IsMainStack(stack)) stack = ZnStack::From(stack->GetParent());
  CopyOrEmpty(context, stack != nullptr ? stack->GetFileName() : nullptr, r_name);
}

// ---- Flags -----------------------------------------------------------------------------------------

template <uint32_t Bit>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetFlags() & Bit) != 0;
}
// Changes the flag and nothing else: neither the mode nor the title follows. This is why
// cantModify shares GetFlag with the other flags but has a setter of its own.
template <uint32_t Bit>
void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->ChangeFlags(on, Bit);
}
// GetTrue and IgnoreBool together make saveCompressed a property that reads true and accepts a new
// value without an error or an effect.
void GetTrue(ZnExecContext&, const ZnPropertyTarget&, bool* r_on) { *r_on = true; }
void IgnoreBool(ZnExecContext&, const ZnPropertyTarget&, bool) {}

// A toplevel stack (mode 1 or 2) becomes locked (2) with cantModify, else
// editable (1).
void SetCantModify(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnStack* stack = Of(target);
  // A closed stack has no running mode to adjust: the flag is enough, since ResolveOpenMode turns
  // mode 1 into 2 for a stack that can't be modified when it next opens.
  if (!stack->ChangeFlags(on, kZnStackFlagCantModify) || !stack->IsOpen()) return;
  const uint32_t mode = stack->GetMode();
  // Other modes are left alone: a modal stack in mode 5 stays in 5 whichever way the flag goes,
  // while a stack in mode 1 goes to 2 when the flag is set and back to 1 when it is cleared.
  if (mode == 1 || mode == 2) stack->SetMode(on ? 2 : 1);
  stack->SetStateBits(true, kZnStackStateTitleChanged);
}

// Kept among the state bits, unlike the switches above, which are stack flags read through
// GetFlags.
void GetEditMenus(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetState() & kZnStackStateEditMenus) != 0;
}
void SetEditMenus(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->SetStateBits(on, kZnStackStateEditMenus);
}

// Held in the stack's extra flags, a third set of bits beside the flags and the state, so it needs
// its own getter and setter instead of the templates.
void GetModifiedMark(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetStackExtraFlags() & kZnStackExtraModifiedMark) != 0;
}
void SetModifiedMark(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->ChangeStackExtraFlags(on, kZnStackExtraModifiedMark);
}

void GetScriptOnly(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) { *r_on = Of(target)->IsScriptOnly(); }
void SetScriptOnly(ZnExecContext&, const ZnPropertyTarget& target, bool on) { Of(target)->SetScriptOnly(on); }

// No group is edited in this engine, so a stack never edits a background;
// a closed stack refuses the setting.
void GetEditBackground(ZnExecContext&, const ZnPropertyTarget&, bool* r_on) { *r_on = false; }
void SetEditBackground(ZnExecContext& context, const ZnPropertyTarget& target, bool) {
  ZnStack* stack = Of(target);
  // The refusal sets the status without an error number. On an open stack the value is ignored and
  // the title is marked as changed.
  if (!stack->IsOpen()) {
    context.status = kZnExecStatusError;
    return;
  }
  stack->SetStateBits(true, kZnStackStateTitleChanged);
}

// ---- The recent cards ----------------------------------------------------------------------------

template <uint32_t Form>
void GetRecent(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  // Form chooses how each card is written: backList uses the short name, recentCards the long id.
  // With no recent list at all the answer is empty and not an error.
  if (Znrecentcards == nullptr) {
    Empty(r_text);
  } else if (!Znrecentcards->ListCardNames(Form, Of(target), r_text)) {
    Fail(context);
  }
}

// ---- Main stack and substacks -----------------------------------------------------------------

void GetMainStack(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  if (!Of(target)->GetMainStack()->FormatName(kZnPropertyShortName, r_name)) Fail(context);
}

// The caller owns the result and must release it. An object that is null or can't give its name
// yields a retained empty string, so a message built from it still has a value to carry.
ZnStringRef ShortName(ZnObject* object) {
  ZnStringRef name = nullptr;
  if (object == nullptr || !object->FormatName(kZnPropertyShortName, &name)) {
    ZnExecDropPendingError();
    return static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  }
  return name;
}

// Called once the stack is in its new place. The old name has to be taken before the move, because
// GetMainStack no longer leads to the former main stack afterwards; it stays the caller's to
// release, while the new name is made and released here.
void SendMainStackChanged(ZnStack* stack, ZnStringRef old_name, ZnStack* new_main) {
  ZnStringRef new_name = ShortName(new_main);
  stack->SendMessageWithValues(ZnNAME("mainStackChanged"), old_name, new_name);
  ZnValueRelease(new_name);
}

void SetMainStack(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef name) {
  ZnStack* stack = Of(target);
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnNameRef key = nullptr;
  // All checks come before the first change, so a refused request leaves the stack where it was.
  if (dispatch == nullptr || !ZnNameCreate(name, &key)) {
    Fail(context);
    return;
  }
  ZnStack* main = dispatch->FindStackByName(key);
  ZnValueRelease(key);
  if (main == nullptr) {
    ZnExecContextThrow(context, kErrorNoSuchMainStack, nullptr);
    return;
  }
  // A stack may name itself even though it is a substack now: that is how it becomes a main stack.
  // For example, setting the mainStack of substack "Palette" to "Palette" takes it out of its
  // parent and gives it to the dispatcher.
  if (main != stack && !dispatch->IsStack(main)) {
    ZnExecContextThrow(context, kErrorNotAMainStack, nullptr);
    return;
  }
  // Three stacks can't move: one without a parent, the home stack at the head of the dispatcher's
  // list, which is the parent of the other main stacks, and one with substacks of its own that
  // would go under another stack, since substacks are one level deep.
  if (stack->GetParent() == nullptr || stack == dispatch->GetStacks() ||
      (main != stack && stack->GetSubstacks() != nullptr)) {
    ZnExecContextThrow(context, kErrorCantBecomeSubstack, nullptr);
    return;
  }
  // Read now, since the steps below change the parent that GetMainStack depends on.
  ZnStringRef old_name = ShortName(stack->GetMainStack());
  // Out of where it is now ...
  if (dispatch->IsStack(stack)) {
    // A main stack leaves the dispatcher's list; any other stack leaves the ring of its parent.
    dispatch->RemoveStack(stack);
  } else if (ZnStack* old_main = ZnStack::From(stack->GetParent()); old_main != nullptr) {
    old_main->RemoveSubstack(stack);
    // The hold kept the old main stack open at object level for its substacks, so it is given up
    // once the last of them has left.
    if (old_main->GetSubstacks() == nullptr) old_main->ReleaseSubstackHold(true);
  }
  // ... and into the new place.
  if (main != stack) {
    // The test has to come before AddSubstack, which would make the ring non-empty and hide that
    // this is the first substack.
    if (main->GetSubstacks() == nullptr) main->HoldForSubstacks(true);
    main->AddSubstack(stack);
  } else {
    dispatch->AddStack(stack);
    // A main stack hangs under the home stack. NextOnMessagePath compares the parent with the head
    // of the dispatcher's list, so the message path of the promoted stack depends on this parent
    // being set.
    stack->SetParent(dispatch->GetStacks());
  }
  stack->SetStateBits(true, kZnStackStateTitleChanged);
  SendMainStackChanged(stack, old_name, main);
  ZnValueRelease(old_name);
}

void GetSubstacks(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  // False asks for names; the lists of cards and groups pass true when they want ids.
  ZnControlLines lines(false);
  ZnRingEach(static_cast<ZnObject*>(Of(target)->GetSubstacks()), [&](ZnObject* substack) { return lines.Add(substack); });
  if (!lines.Finish(r_text)) Fail(context);
}

// Each line names a substack: one taken aside comes back, another stack is
// copied in; a line naming no stack raises 559 and the others still apply.
// The substacks not named are deleted.
void SetSubstacks(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  ZnStack* stack = Of(target);
  // A substack can't have substacks, so the request is refused before the ring is touched.
  if (stack->IsSubstack()) {
    ZnExecContextThrow(context, kErrorNotAMainStack, nullptr);
    return;
  }
  ZnStack* aside = nullptr;
  // All substacks move to a private ring first, and what is still in it after the lines are read
  // is what the text did not name. With substacks A, B and C and the text B, X, C, where no stack
  // is called X, B and C come back, X is noted as missing, A is deleted and 559 is raised at the
  // end.
  while (ZnStack* substack = stack->GetSubstacks()) {
    stack->RemoveSubstack(substack);
    substack->AppendTo(aside);
  }
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnRange* lines = nullptr;
  uint32_t count = 0;
  if (text == nullptr) text = kZnEmptyString;
  if (!ZnStringBreakIntoChunks(text, '\n', kZnStringOptionExact, &lines, &count)) count = 0;
  bool missing = false;
  for (uint32_t i = 0; i < count; ++i) {
    // Empty lines, such as the one after a trailing line feed, name nothing and are not counted as
    // missing.
    if (lines[i].count == 0) continue;
    ZnStringRef line = nullptr;
    ZnNameRef name = nullptr;
    // Either step may fail: the line is released if it was made, the pending error is dropped and
    // the loop goes on with the next line.
    if (!ZnStringCopySubstring(text, lines[i].start, lines[i].count, &line) || !ZnNameCreate(line, &name)) {
      if (line != nullptr) ZnValueRelease(line);
      ZnExecDropPendingError();
      continue;
    }
    ZnValueRelease(line);
    // The substacks set aside are searched before the dispatcher is asked, so a stack that was
    // already a substack here is kept itself instead of being replaced by a copy.
    ZnStack* back = ZnRingFirst(aside, [&](ZnStack* candidate) { return candidate->HasName(name); });
    ZnStack* added = nullptr;
    ZnStringRef old_name = nullptr;
    if (back != nullptr) {
      // Leaving the private ring is what saves this stack from the deletion loop below.
      back->RemoveFrom(aside);
      added = back;
      // A returning substack has not changed its main stack, so its message carries the same name
      // as old and new.
      old_name = ShortName(stack);
    } else if (ZnStack* found = dispatch != nullptr ? dispatch->FindStackByName(name) : nullptr; found != nullptr) {
      // The stack found stays where it is and a copy is added. The old name in the message is the
      // main stack of the one it was copied from.
      added = new ZnStack(*found);
      old_name = ShortName(found->GetMainStack());
    } else {
      // Only noted here; throwing at once would leave the remaining lines unread and the private
      // ring still full.
      missing = true;
    }
    ZnValueRelease(name);
    if (added == nullptr) continue;
    // As in SetMainStack, the hold is asked for before the first substack goes in.
    if (stack->GetSubstacks() == nullptr) stack->HoldForSubstacks(true);
    stack->AddSubstack(added);
    SendMainStackChanged(added, old_name, stack);
    ZnValueRelease(old_name);
  }
  ZnMemoryDeallocate(lines);
  // Each leftover is a proper substack again before Delete is called on it. A refusal drops its
  // error, so it does not make the setting of the property fail.
  while (aside != nullptr) {
    ZnStack* gone = aside;
    gone->RemoveFrom(aside);
    // One that refuses to go stays a substack.
    stack->AddSubstack(gone);
    if (!gone->Delete()) ZnExecDropPendingError();
  }
  // Checked after the deletions, when it is known whether a substack is left: for an empty text
  // whose deletions all succeed, none is, and the hold ends.
  if (stack->GetSubstacks() == nullptr) stack->ReleaseSubstackHold(true);
  if (missing) ZnExecContextThrow(context, kErrorNoSuchSubstack, nullptr);
}

// ---- Lists of cards and groups -------------------------------------------------------------------

enum ListOf { kBackgrounds, kSharedGroups };

// One walk over the stack's controls serves four properties: Which picks the test a group must
// pass and Ids whether its id or its name is written.
template <ListOf Which, bool Ids>
void GetGroupList(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  ZnControlLines lines(Ids);
  ZnRingEach(Of(target)->GetControls(), [&](ZnObject* control) {
    // True keeps the walk going, so controls that are not groups, and groups that fail the test,
    // are passed over without ending the list.
    if (control->GetType() != kZnObjectTypeGroup) return true;
    const uint32_t flags = control->GetFlags();
    // The two tests run opposite ways: a group is a background unless a flag says it is not, but
    // it is shared just when a flag says so.
    const bool listed = Which == kBackgrounds ? (flags & kZnGroupFlagNotBackground) == 0 : (flags & kZnGroupFlagShared) != 0;
    return !listed || lines.Add(control);
  });
  if (!lines.Finish(r_text)) Fail(context);
}

// Walks the card ring from its head, so cardIds and cardNames give the same cards in the same
// order and their lines can be matched one to one.
template <bool Ids>
void GetCardList(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  ZnControlLines lines(Ids);
  ZnRingEach(Of(target)->GetCards(), [&](ZnObject* card) { return lines.Add(card); });
  if (!lines.Finish(r_text)) Fail(context);
}

void GetCurrentCard(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  ZnObject* card = Of(target)->GetCurrentCard();
  // A stack may have no current card yet, as OpenInRect picks one when the stack first opens; it
  // then reads as empty.
  if (card == nullptr) {
    Empty(r_name);
  } else if (!card->FormatName(kZnPropertyShortName, r_name)) {
    Fail(context);
  }
}

// A name or number that matches no card changes nothing.
void SetCurrentCard(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  ZnStack* stack = Of(target);
  ZnNameRef name = nullptr;
  if (!ZnNameCreate(text != nullptr ? text : kZnEmptyString, &name)) {
    Fail(context);
    return;
  }
  // The name made from the text serves only for this search and is released before SetCard, which
  // may run handlers.
  ZnObject* card = stack->FindCardByChunk(kZnOrdinalName, name, kZnObjectTypeCard);
  ZnValueRelease(name);
  if (card != nullptr) stack->SetCard(card, true, false);
}

// ---- Externals, sizes, stack files, menu bar, document ---------------------------------------------

void GetExternals(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  CopyOrEmpty(context, Of(target)->GetExternals(), r_text);
}
void SetExternals(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef text) { Of(target)->SetExternals(text); }
// The handlers and libraries of the loaded externals: empty without them.
template <uint32_t kType>
void GetExternalHandlers(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  // The numbers for kType are those HandleMessage passes for a call: 1 for commands, 2 for
  // functions.
  if (!ZnEngineExternalListHandlers(Of(target)->GetLoadedExternals(), kType, r_text)) Fail(context);
}
void GetExternalPackages(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  if (!ZnEngineExternalListExternals(Of(target)->GetLoadedExternals(), r_text)) Fail(context);
}

void GetSize(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_size) { *r_size = kStackSize; }
void GetFreeSize(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_size) { *r_size = 0; }

void GetStackFiles(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  if (!Of(target)->GetStackFilesText(r_text)) Fail(context);
}
void SetStackFiles(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  // Null is turned into the empty string before the call, so SetStackFiles gets a string to read
  // in either case.
  if (!Of(target)->SetStackFiles(text != nullptr ? text : kZnEmptyString)) Fail(context);
}

void GetMenuBar(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  // A stack without a menu bar has a null name, which must not reach ZnNameGetString; it reads as
  // empty.
  ZnNameRef name = Of(target)->GetMenuBar();
  CopyOrEmpty(context, name != nullptr ? ZnNameGetString(name) : nullptr, r_name);
}
void SetMenuBar(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  ZnStack* stack = Of(target);
  ZnNameRef name = nullptr;
  if (!ZnNameCreate(text != nullptr ? text : kZnEmptyString, &name)) {
    Fail(context);
    return;
  }
  ZnNameRef old = stack->GetMenuBar();
  // The comparison ignores case, so setting "main menu" over "Main Menu" keeps the old spelling
  // and leaves the flag as it was.
  if (old == nullptr || !ZnNameIsEqualToCaseless(old, name)) {
    stack->SetMenuBar(name);
    // The flag follows the name: a name that isn't empty sets it, an empty one clears it.
    stack->ChangeFlags(!ZnNameIsEmpty(name), kZnStackFlagHasMenuBar);
  }
  // The reference from ZnNameCreate belongs to this function, so it is released whether or not the
  // name was taken.
  ZnValueRelease(name);
}

void GetDocumentFileName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  CopyOrEmpty(context, Of(target)->GetDocumentFileName(), r_name);
}
void SetDocumentFileName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef path) {
  ZnStack* stack = Of(target);
  // Empty or null clears the document and is handled before the path is resolved, as there is no
  // path to work on.
  if (path == nullptr || ZnStringIsEmpty(path)) {
    stack->SetDocumentFileName(kZnEmptyString);
    return;
  }
  ZnStringRef resolved = nullptr;
  // On failure the old document name stays. The resolver's own error is dropped first so that the
  // script gets 882 instead.
  if (!ZnSPathResolve(path, &resolved) || resolved == nullptr) {
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kErrorDocumentPath, nullptr);
    return;
  }
  stack->SetDocumentFileName(resolved);
  ZnValueRelease(resolved);
}

// "7.0", "8.1": the third number only when the tens are not 0.
void GetMinStackFileVersion(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  uint32_t version = Of(target)->GetSaveVersionNeeded();
  // Raised to the floor before it is split: a stack that could be saved as 6500 counts as 7000 and
  // reads "7.0".
  if (version < kLowestStackFileVersion) version = kLowestStackFileVersion;
  // The number holds one digit each for thousands, hundreds and tens: 8100 has no remainder below
  // the hundreds and reads "8.1", while 8110 leaves 10, which gives the third number 1 and reads
  // "8.1.1".
  const int32_t major = static_cast<int32_t>(version / 1000);
  const int32_t minor = static_cast<int32_t>((version % 1000) / 100);
  const bool made = version % 100 == 0
                        ? ZnStringFormat(r_text, "%d.%d", major, minor)
                        : ZnStringFormat(r_text, "%d.%d.%d", major, minor, static_cast<int32_t>((version % 100) / 10));
  if (!made) Fail(context);
}

// fileName has two rows with the same number, 309, because its plain and effective forms read
// differently: a substack's own name against that of its main stack. Accessors made from one
// template share an operation name, so "Stack.Flag" stands for the getter of several properties.
const ZnObjectPropertyInfo kStackRows[] = {
    Both(225, kUInt32, nullptr, Op<&GetNumber>("Stack.Number"), kReadOnly, "number"),
    Both(455, kInt32, nullptr, Op<&GetZero>("Stack.Layer"), kReadOnly, "layer"),
    Plain(309, kString, nullptr, Op<&GetFileName>("Stack.FileName"), Op<&SetFileName>("Stack.SetFileName"), "filename"),
    Effective(309, kString, nullptr, Op<&GetEffectiveFileName>("Stack.EffectiveFileName"), kReadOnly, "filename"),
    Both(310, kBool, nullptr, Op<&GetTrue>("Stack.SaveCompressed"), Op<&IgnoreBool>("Stack.SetSaveCompressed"),
         "savecompressed"),
    Both(312, kBool, nullptr, Op<&GetFlag<kZnStackFlagCantAbort>>("Stack.Flag"),
         Op<&SetFlag<kZnStackFlagCantAbort>>("Stack.SetFlag"), "cantabort"),
    Both(314, kBool, nullptr, Op<&GetFlag<kZnStackFlagCantDelete>>("Stack.Flag"),
         Op<&SetFlag<kZnStackFlagCantDelete>>("Stack.SetFlag"), "cantdelete"),
    Both(316, kBool, nullptr, Op<&GetFlag<kZnStackFlagCantModify>>("Stack.Flag"), Op<&SetCantModify>("Stack.SetCantModify"),
         "cantmodify"),
    Both(341, kBool, nullptr, Op<&GetFlag<kZnStackFlagDestroyStack>>("Stack.Flag"),
         Op<&SetFlag<kZnStackFlagDestroyStack>>("Stack.SetFlag"), "destroystack"),
    Both(352, kBool, nullptr, Op<&GetFlag<kZnStackFlagDynamicPaths>>("Stack.Flag"),
         Op<&SetFlag<kZnStackFlagDynamicPaths>>("Stack.SetFlag"), "dynamicpaths"),
    Both(350, kBool, nullptr, Op<&GetFlag<kZnStackFlagHcAddressing>>("Stack.Flag"),
         Op<&SetFlag<kZnStackFlagHcAddressing>>("Stack.SetFlag"), "hcaddressing"),
    Both(351, kBool, nullptr, Op<&GetFlag<kZnStackFlagHcStack>>("Stack.Flag"), kReadOnly, "hcstack"),
    Both(330, kString, nullptr, Op<&GetRecent<kZnPropertyShortName>>("Stack.BackList"), kReadOnly, "backlist"),
    Both(329, kString, nullptr, Op<&GetRecent<kZnPropertyLongId>>("Stack.RecentCards"), kReadOnly, "recentcards"),
    Both(331, kString, nullptr, Op<&GetMainStack>("Stack.MainStack"), Op<&SetMainStack>("Stack.SetMainStack"),
         "mainstack"),
    Both(332, kString, nullptr, Op<&GetSubstacks>("Stack.Substacks"), Op<&SetSubstacks>("Stack.SetSubstacks"),
         "substacks"),
    Both(334, kString, nullptr, Op<&GetGroupList<kBackgrounds, false>>("Stack.GroupList"), kReadOnly, "backgroundnames"),
    Both(333, kString, nullptr, Op<&GetGroupList<kBackgrounds, true>>("Stack.GroupList"), kReadOnly, "backgroundids"),
    Both(407, kString, nullptr, Op<&GetGroupList<kSharedGroups, false>>("Stack.GroupList"), kReadOnly,
         "sharedgroupnames"),
    Both(406, kString, nullptr, Op<&GetGroupList<kSharedGroups, true>>("Stack.GroupList"), kReadOnly, "sharedgroupids"),
    Both(335, kString, nullptr, Op<&GetCardList<true>>("Stack.CardList"), kReadOnly, "cardids"),
    Both(336, kString, nullptr, Op<&GetCardList<false>>("Stack.CardList"), kReadOnly, "cardnames"),
    Both(382, kString, nullptr, Op<&GetCurrentCard>("Stack.CurrentCard"), Op<&SetCurrentCard>("Stack.SetCurrentCard"),
         "currentcard"),
    Both(25, kBool, nullptr, Op<&GetEditBackground>("Stack.EditBackground"),
         Op<&SetEditBackground>("Stack.SetEditBackground"), "editbackground"),
    Both(337, kString, nullptr, Op<&GetExternals>("Stack.Externals"), Op<&SetExternals>("Stack.SetExternals"),
         "externals"),
    Both(339, kString, nullptr, Op<&GetExternalHandlers<1>>("Stack.ExternalCommands"), kReadOnly, "externalcommands"),
    Both(340, kString, nullptr, Op<&GetExternalHandlers<2>>("Stack.ExternalFunctions"), kReadOnly, "externalfunctions"),
    Both(338, kString, nullptr, Op<&GetExternalPackages>("Stack.ExternalPackages"), kReadOnly, "externalpackages"),
    Both(354, kUInt32, nullptr, Op<&GetSize>("Stack.Size"), kReadOnly, "size"),
    Both(355, kUInt32, nullptr, Op<&GetFreeSize>("Stack.FreeSize"), kReadOnly, "freesize"),
    Both(27, kString, nullptr, Op<&GetStackFiles>("Stack.StackFiles"), Op<&SetStackFiles>("Stack.SetStackFiles"),
         "stackfiles"),
    Both(368, kString, nullptr, Op<&GetMenuBar>("Stack.MenuBar"), Op<&SetMenuBar>("Stack.SetMenuBar"), "menubar"),
    Both(148, kBool, nullptr, Op<&GetEditMenus>("Stack.EditMenus"), Op<&SetEditMenus>("Stack.SetEditMenus"),
         "editmenus"),
    Both(383, kBool, nullptr, Op<&GetModifiedMark>("Stack.ModifiedMark"), Op<&SetModifiedMark>("Stack.SetModifiedMark"),
         "modifiedmark"),
    Both(308, kBool, nullptr, Op<&GetScriptOnly>("Stack.ScriptOnly"), Op<&SetScriptOnly>("Stack.SetScriptOnly"),
         "scriptonly"),
    Both(647, kString, nullptr, Op<&GetDocumentFileName>("Stack.DocumentFileName"),
         Op<&SetDocumentFileName>("Stack.SetDocumentFileName"), "documentfilename"),
    Both(144, kString, nullptr, Op<&GetMinStackFileVersion>("Stack.MinStackFileVersion"), kReadOnly,
         "minstackfileversion"),
    Block(226, "showborder"),
    Block(274, "borderwidth"),
    Block(261, "enabled"),
    Block(260, "disabled"),
    Block(267, "threed"),
    Block(259, "lockloc"),
    Block(365, "tooltip"),
    Block(366, "unicodetooltip"),
};

// Linked to the window table, which holds the window and appearance rows. The count is computed
// from the array, so a new row needs no other change here.
const ZnPropertyTable kStackPropertyTable = {&kZnStackWindowPropertyTable, sizeof kStackRows / sizeof kStackRows[0],
                                             kStackRows};

}  // namespace

// One constant table serves all stacks and lives as long as the program, so the pointer stays
// valid after the stack is gone.
const ZnPropertyTable* ZnStack::GetPropertyTable() const { return &kStackPropertyTable; }

void ZnStack::SetDocumentFileName(ZnStringRef name) {
  // The new string is retained before the old one is released: when both are the same string, the
  // other order could free it before it is stored. Null is allowed and leaves the stack without a
  // document name.
  if (name != nullptr) ZnValueRetain(name);
  if (document_file_name_ != nullptr) ZnValueRelease(document_file_name_);
  document_file_name_ = name;
}

// The stack's id is the counter its objects take new ids from: it only
// grows.
void ZnStack::SetId(ZnExecContext& context, uint32_t id) {
  // Kept for the message, since the base setter overwrites it. From 1005, setting 1010 sends
  // idChanged with 1005 and 1010, setting 1005 again does nothing, and setting 1002 raises 557
  // with the id unchanged.
  const uint32_t old_id = GetId();
  if (id == old_id) return;
  if (id < old_id) {
    ZnExecContextThrow(context, kErrorIdBelowCurrent, nullptr);
    return;
  }
  ZnObject::SetId(id);
  SendMessageWithNumbers(ZnNAME("idChanged"), static_cast<int32_t>(old_id), static_cast<int32_t>(id));
}

// Commas become underscores (a stack name is an item of lists of stacks),
// and an empty name becomes "Untitled". Behaviors resolved to objects of a
// renamed stack resolve again by the new name.
void ZnStack::SetNameProp(ZnExecContext& context, ZnStringRef name) {
  ZnStringRef copy = nullptr;
  // The edits below are made in a mutable copy, so the string the caller passed in keeps its
  // commas.
  if (!ZnStringMutableCopy(name != nullptr && !ZnStringIsEmpty(name) ? name : ZnSTR("Untitled"), &copy)) {
    Fail(context);
    return;
  }
  for (uint32_t i = 0; i < ZnStringGetLength(copy); ++i) {
    // One character replaces one, so the length and the index stay right while the loop runs:
    // "a,b,,c" becomes "a_b__c".
    if (ZnStringGetCharAtIndex(copy, i) == ',' && !ZnStringReplace(copy, ZnRange{i, 1}, ZnSTR("_"))) {
      ZnValueRelease(copy);
      Fail(context);
      return;
    }
  }
  // Retained because the base setter may let go of the old name. Holding it keeps its address from
  // being used again, which the comparison of the two references below relies on.
  ZnNameRef old_name = static_cast<ZnNameRef>(ZnValueRetain(GetName()));
  ZnObject::SetNameProp(context, copy);
  ZnValueRelease(copy);
  // The base setter reports through the context; if it failed, the title and the behaviors are
  // left as they were.
  if (!context.IsFailedStatus()) {
    SetStateBits(true, kZnStackStateTitleChanged);
    if (HoldsBehaviors() && old_name != GetName()) {
      // Done after the new name is in place, and skipped when the name is unchanged. The holder
      // mark is cleared with it, as no behavior is resolved to this stack's objects any more.
      ZnParentScriptUnresolveStack(this);
      ChangeStackExtraFlags(false, kZnStackExtraBehaviorHolder);
    }
  }
  ZnValueRelease(old_name);
}
