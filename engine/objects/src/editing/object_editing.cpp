// New objects from the templates, copies of stacks, cards and controls,
// deletion of objects and of the selection, and the selection and undo
// lists that scripts reach.
#include "editing/object_editing.h"

#include <new>

#include "editing/templates.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/audio_clip.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "objects/widget_hooks.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

namespace {

// Makes, clones, selects and deletes objects for scripts, and sets up the templates, the selection
// list and the undo list. Ordinary controls and stacks are copied from a template whose parent or
// visible flag is changed for that one copy and then put back. A stack made from the template or
// from another stack joins the dispatcher, becomes the default stack and is opened, and a guard
// gives the former default back on return. Names asked for by the caller are applied last, after
// creation has succeeded. The selection and undo lists may be absent, and the functions here then
// do nothing or return an empty result.
enum : uint16_t {
  kErrorNoWidgetKind = 1,
  kErrorNotDeleted = 76,
  kErrorNotOpen = 93,
  kErrorCantClone = 104,
  kErrorCloneCantModify = 105,
  kErrorMainStack = 131,
  kErrorCantModify = 134,
};

constexpr uint32_t kPropertyMainStack = 331;
constexpr uint32_t kTypeMenu = 51;
constexpr uint32_t kMenuButtonFlags = 0x20142947;

// The default stack held while a new stack is the default, and made the
// default again afterwards when it still exists.
class HeldDefaultStack {
 public:
  HeldDefaultStack() { held_.Set(Zndefaultstack.Get()); }
  // Being a destructor, this also covers the early returns, so functions holding a guard need no
  // restoring of their own.
  ~HeldDefaultStack() {
    if (ZnObjectBase* stack = held_.Get()) Zndefaultstack.Set(stack);
  }

 private:
  ZnObjectRef held_;
};

// The visible flag of a template cleared for one making, then restored.
class TemplateVisibility {
 public:
  // The initialiser list reads the flag before the body clears it. The order matters, since the
  // destructor writes back what was read.
  TemplateVisibility(ZnObject* model, bool invisible)
      : model_(model), visible_((model->GetFlags() & kZnObjectFlagVisible) != 0) {
    if (invisible) model->SetFlagBits(false, kZnObjectFlagVisible);
  }
  ~TemplateVisibility() { model_->SetFlagBits(visible_, kZnObjectFlagVisible); }

 private:
  ZnObject* model_;
  bool visible_;
};

// A null name means none was asked for, and the object keeps the one it was made with.
void Name(ZnExecContext& context, ZnObject* object, ZnStringRef name) {
  if (name != nullptr && object != nullptr) object->SetNameProp(context, name);
}

// A new main stack joins the dispatcher's stacks under the home stack.
void AdoptStack(ZnStack* stack) {
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (dispatch == nullptr) return;
  // The head of the list is read before the new stack joins it, so a stack cannot become its own
  // parent. With an empty list the dispatcher itself is the parent.
  ZnObject* home = dispatch->GetStacks();
  stack->SetParent(home != nullptr ? static_cast<ZnObject*>(home) : dispatch);
  dispatch->AddStack(stack);
}

bool SetMainStack(ZnExecContext& context, ZnStack* stack, ZnStringRef main_name) {
  ZnExecValue value;
  // The value gets a reference of its own, given up by the release below; the caller still owns
  // its name and has to release it.
  ZnExecValueSetValue(value, ZnValueRetain(main_name));
  bool ok = stack->SetProperty(context, 0, kPropertyMainStack, nullptr, false, value);
  ZnExecValueRelease(value);
  // Setting a property can fail through its result or through the status of the context, so both
  // have to be good.
  return ok && !context.IsFailedStatus();
}

ZnObject* CloneStack(ZnStack* source, ZnStringRef name, bool invisible, ZnExecContext& context) {
  auto* copy = new (std::nothrow) ZnStack(*source);
  if (copy == nullptr) return nullptr;
  copy->SetId(kZnStackFirstId);
  AdoptStack(copy);
  // Only a copy without a requested name is named after its source: a stack called "Tools" gives
  // "Copy of Tools". A requested name is set by the caller of this function.
  if (name == nullptr) {
    ZnStringRef copy_name = nullptr;
    ZnStringRef short_name = nullptr;
    if (source->FormatName(kZnPropertyShortName, &short_name) &&
        ZnStringFormat(&copy_name, "Copy of %@", short_name)) {
      copy->SetNameProp(context, copy_name);
    }
    // Both strings start as null, so whichever of the two calls fails, only what was really made
    // is released.
    if (short_name != nullptr) ZnValueRelease(short_name);
    if (copy_name != nullptr) ZnValueRelease(copy_name);
  }
  // Made the default before the message and the opening, so handlers run by either find the copy
  // as the default stack. Hiding it also comes first, or it would be opened visible.
  Zndefaultstack.Set(copy);
  if (invisible) copy->SetFlagBits(false, kZnObjectFlagVisible);
  copy->SendMessage(ZnNAME("newStack"));
  copy->Open();
  return copy;
}

// A card like the card: a new card after the default stack's current card
// with the same backgrounds, name and script, and copies of its own
// controls.
ZnObject* CloneCard(ZnCard* source) {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  if (stack == nullptr) return nullptr;
  std::vector<ZnControl*> own;
  // The controls are collected before the new card exists and cloned after it. Backgrounds are
  // left out because the new card shares them; cloning them as well would double them.
  ZnRingEach(source->GetPointers(), [&](ZnObjectPtr* pointer) {
    ZnControl* control = pointer->GetObject();
    if (control != nullptr && !ZnGroupIsBackground(control)) own.push_back(control);
    return true;
  });
  ZnCard* card = stack->NewCardFromTemplate(true);
  if (card == nullptr) return nullptr;
  card->SetName(source->GetName());
  if (source->GetScript() != nullptr) card->SetScriptText(source->GetScript());
  for (ZnControl* control : own) {
    ZnObject* parent = control->GetParent();
    // Each control is lent to the new card while it is cloned, so the copy lands there, and then
    // returned to the source card.
    control->SetParent(card);
    control->Clone(true, kZnPlaceAsIs, false);
    control->SetParent(parent);
  }
  return card;
}

// Groups are not included: the caller tests for them separately. The range relies on the order of
// the type constants.
bool IsCloneableControl(uint32_t type) {
  return type == kZnObjectTypeButton || (type >= kZnObjectTypeScrollbar && type <= kZnObjectTypeField);
}

}  // namespace

ZnObjectBase* ZnObjectsEditing::CreateControl(ZnExecContext& context, ZnStringRef name, uint32_t type,
                                              ZnObjectBase* container, bool invisible) {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  if (stack != nullptr && stack->IsCantModify()) {
    ZnExecContextThrow(context, kErrorCantModify, nullptr);
    return nullptr;
  }
  // The slot is kept, not just the template, because the template is looked up again once the
  // clone is made.
  const int32_t slot = ZnObjectsTemplateSlotOfType(type);
  ZnControl* model = ZnControl::From(ZnObjectsTemplate(slot));
  if (model == nullptr) return nullptr;
  ZnControl* made = nullptr;
  {
    TemplateVisibility visibility(model, invisible);
    // The clone takes its place from the template's parent, so the container is set there for this
    // one call.
    model->SetParent(ZnObject::From(container));
    made = model->Clone(true, kZnPlaceCreated, false);
    // A handler of "new..." may have reset the template meanwhile.
    if (ZnObjectsTemplate(slot) == model) model->SetParent(nullptr);
  }
  if (made == nullptr) return nullptr;
  if (type == kTypeMenu) {
    // All flags copied from the template are wiped before the menu's own set goes in, so none of
    // the template's flags can linger.
    made->SetFlagBits(false, ~0u);
    made->SetFlagBits(true, kMenuButtonFlags);
  }
  Name(context, made, name);
  return made;
}

ZnObjectBase* ZnObjectsEditing::CreateWidget(ZnExecContext& context, ZnStringRef name, ZnNameRef kind,
                                             ZnArrayRef state, ZnObjectBase* container, bool invisible) {
  ZnObject* owner = ZnObject::From(container);
  // The container's stack decides whether a widget may be added; the default stack is asked only
  // when no container is given.
  ZnStack* stack = ZnStack::From(owner != nullptr ? owner->GetStackObject() : Zndefaultstack.Get());
  if (stack != nullptr && stack->IsCantModify()) {
    ZnExecContextThrow(context, kErrorCantModify, nullptr);
    return nullptr;
  }
  // Widget controls are the extension language's: without it no kind can
  // be made, and nothing is.
  const ZnWidgetControlHooks* hooks = ZnObjectsGetWidgetControlHooks();
  if (hooks == nullptr) {
    ZnExecContextThrow(context, kErrorNoWidgetKind, ZnNameGetString(kind));
    return nullptr;
  }
  ZnControl* made = hooks->create(kind, state);
  if (made == nullptr) return nullptr;
  // The owner has to be in place before the widget is placed, since placing works from the parent
  // it has.
  if (owner != nullptr) made->SetParent(owner);
  made->PlaceNewControl(kZnPlaceCreated, invisible);
  Name(context, made, name);
  return made;
}

bool ZnObjectsEditing::ExportWidget(ZnExecContext& context, ZnObjectBase* object, ZnArrayRef* r_array) {
  ZnObject* widget = ZnObject::From(object);
  const ZnWidgetControlHooks* hooks = ZnObjectsGetWidgetControlHooks();
  // Exporting is an optional hook, tested apart from the table itself. An object that is no widget
  // gives false without an error.
  if (widget == nullptr || widget->GetType() != kZnObjectTypeWidget || hooks == nullptr || hooks->export_state == nullptr)
    return false;
  return hooks->export_state(context, ZnControl::From(widget), r_array);
}

namespace {
// Only the pointer is kept, so the table handed in has to outlive its use. While it is null,
// creating a widget throws.
const ZnWidgetControlHooks* s_widget_hooks = nullptr;
}  // namespace

void ZnObjectsSetWidgetControlHooks(const ZnWidgetControlHooks* hooks) { s_widget_hooks = hooks; }
const ZnWidgetControlHooks* ZnObjectsGetWidgetControlHooks() { return s_widget_hooks; }

ZnObjectBase* ZnObjectsEditing::CreateStack(ZnExecContext& context, ZnObjectBase* main_stack, ZnObjectBase* group,
                                            ZnStringRef name, bool invisible) {
  ZnStack* model = ZnStack::From(ZnObjectsTemplate(kZnTemplateStack));
  if (model == nullptr) return nullptr;
  HeldDefaultStack held;
  ZnStringRef main_name = nullptr;
  // The name is fetched before a stack is made, so a failure here leaves nothing to take down. The
  // pending error is replaced by an error status on the context.
  if (main_stack != nullptr && !ZnObject::From(main_stack)->FormatName(kZnPropertyName, &main_name)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return nullptr;
  }
  ZnStack* stack = nullptr;
  {
    // The scope ends right after the opening, so the template gets its visible flag back before a
    // group is copied or a main stack is set.
    TemplateVisibility visibility(model, invisible);
    stack = new (std::nothrow) ZnStack(*model);
    if (stack != nullptr) {
      AdoptStack(stack);
      Zndefaultstack.Set(stack);
      stack->Open();
    }
  }
  if (stack == nullptr) {
    if (main_name != nullptr) ZnValueRelease(main_name);
    return nullptr;
  }
  if (ZnGroup* source = ZnGroup::From(group)) {
    ZnStack* from = ZnStack::From(source->GetStackObject());
    // The new stack takes the size and position of the stack the group comes from, before the copy
    // is placed.
    if (from != nullptr) stack->SetRect(from->GetRect());
    ZnObject* parent = source->GetParent();
    // The source group is lent to the new stack's card for the clone and returned at once; the
    // copy is then given that card as its parent and placed.
    source->SetParent(stack->GetCurrentCard());
    ZnControl* copy = source->Clone(false, kZnPlaceAsIs, false);
    source->SetParent(parent);
    if (copy != nullptr) {
      copy->SetParent(stack->GetCurrentCard());
      copy->PlaceNewControl(kZnPlaceAsIs, false);
    }
  }
  if (main_name != nullptr) {
    bool set = SetMainStack(context, stack, main_name);
    ZnValueRelease(main_name);
    if (!set) {
      // The stack has already been adopted and opened by now, so it is destroyed through the
      // dispatcher instead of being deleted directly.
      if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->DestroyStack(stack);
      ZnExecContextThrow(context, kErrorMainStack, nullptr);
      return nullptr;
    }
  }
  Name(context, stack, name);
  return stack;
}

ZnObjectBase* ZnObjectsEditing::CreateScriptOnlyStack(ZnExecContext& context, ZnStringRef name) {
  ZnStack* stack = nullptr;
  if (!ZnModeCreateStack(&stack)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  if (!stack->InitScriptOnly(kZnEmptyString)) {
    ZnExecDropPendingError();
    // Not yet adopted at this point, so a plain delete is enough; the adoption below comes only
    // after the script-only setup succeeded.
    delete stack;
    return nullptr;
  }
  AdoptStack(stack);
  stack->SendMessage(ZnNAME("newStack"));
  // Hidden before it is opened at the end. The opening comes after the file name is cleared and
  // the name is set, so it sees the finished stack.
  stack->SetFlagBits(false, kZnObjectFlagVisible);
  stack->SetFileName(nullptr);
  Name(context, stack, name);
  stack->Open();
  return stack;
}

ZnObjectBase* ZnObjectsEditing::Clone(ZnExecContext& context, ZnObjectBase* target, uint32_t, ZnStringRef name,
                                      bool invisible) {
  ZnObject* object = ZnObject::From(target);
  // Cloning a stack makes the copy the default stack; the guard turns that back on return,
  // whatever kind of object was cloned.
  HeldDefaultStack held;
  ZnObject* copy = nullptr;
  const uint32_t type = object->GetType();
  ZnStack* stack = ZnStack::From(object->GetStackObject());
  if (type == kZnObjectTypeStack) {
    copy = CloneStack(ZnStack::From(object), name, invisible, context);
  } else if (type == kZnObjectTypeCard) {
    if (stack != nullptr && stack->IsCantModify()) {
      ZnExecContextThrow(context, kErrorCloneCantModify, nullptr);
      return nullptr;
    }
    copy = CloneCard(ZnCard::From(object));
  } else if (type == kZnObjectTypeGroup && stack != nullptr && stack->GetEditedGroup() == object) {
    // Its members are on the editing card: there is nothing to copy.
  } else if (type == kZnObjectTypeGroup || IsCloneableControl(type)) {
    if (type != kZnObjectTypeGroup && stack != nullptr && stack->IsCantModify()) {
      ZnExecContextThrow(context, kErrorCloneCantModify, nullptr);
      return nullptr;
    }
    copy = ZnControl::From(object)->Clone(true, kZnPlaceDuplicated, invisible);
  }
  // Types that cannot be cloned, the group being edited and copies that failed all arrive here
  // with null, and share one error.
  if (copy == nullptr) {
    ZnExecContextThrow(context, kErrorCantClone, nullptr);
    return nullptr;
  }
  Name(context, copy, name);
  return copy;
}

void ZnObjectsEditing::ResetTemplate(uint32_t code) {
  ZnObjectsResetTemplateSlot(ZnObjectsTemplateSlotOfResetCode(code));
}

// Stops at the first refusal: if the third of four objects cannot be deleted, the first two are
// gone and the fourth is untouched.
void ZnObjectsEditing::DeleteObjects(ZnExecContext& context, ZnObjectBase* const* objects, uint32_t count) {
  ZnDispatch* dispatch = ZnDispatch::Get();
  for (uint32_t i = 0; i < count; ++i) {
    ZnObject* object = ZnObject::From(objects[i]);
    if (!object->Delete()) {
      ZnExecContextThrow(context, kErrorNotDeleted, nullptr);
      return;
    }
    // A stack leaves the dispatcher's list before its deletion is scheduled, so the list does not
    // hold a stack about to go.
    if (ZnStack* stack = ZnStack::From(object); stack != nullptr && dispatch != nullptr) dispatch->RemoveStack(stack);
    object->DeferDelete(false);
  }
}

void ZnObjectsEditing::DeleteSelection(ZnExecContext& context) {
  // Text selected in a field comes first: when it was deleted, the selected objects are left
  // alone.
  if (DeleteSelectedFieldText()) return;
  ZnSelectionList* selection = ZnSelectionList::Get();
  if (selection == nullptr) return;
  // A failure with no error raised is an empty selection: nothing happens.
  selection->DeleteSelected(context);
}

void ZnObjectsEditing::SelectObjects(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) {
  ZnSelectionList* selection = ZnSelectionList::Get();
  if (selection == nullptr) return;
  // The new selection replaces the old one, even when the list of objects is empty.
  selection->Clear(false);
  for (uint32_t i = 0; i < count; ++i) {
    ZnObject* object = ZnObject::From(objects[i].object);
    // Only controls that have a parent must be open. Stacks, cards and objects without a parent
    // pass without that test.
    if (!object->IsOpen() && object->GetParent() != nullptr && object->GetType() != kZnObjectTypeStack &&
        object->GetType() != kZnObjectTypeCard) {
      ZnExecContextThrow(context, kErrorNotOpen, nullptr);
      // The error is recorded, but the status goes back to normal and the loop goes on, so one
      // closed control does not keep the others from being selected.
      context.status = kZnExecStatusNormal;
      continue;
    }
    selection->Add(object, true);
  }
}


bool ZnObjectsEditing::SelectedObjectIds(ZnStringRef* r_text) {
  ZnSelectionList* selection = ZnSelectionList::Get();
  // Without a selection list the caller still gets a string, an empty one.
  if (selection == nullptr) return ZnStringCopy(kZnEmptyString, r_text);
  return selection->GetLongIds(r_text);
}

ZnObjectBase* ZnObjectsEditing::FirstSelectedObject() {
  ZnSelectionList* selection = ZnSelectionList::Get();
  return selection == nullptr ? nullptr : selection->GetFirst();
}

// False covers both a missing undo list and an undo that did not succeed.
bool ZnObjectsEditing::Undo() {
  ZnUndoList* undo = ZnUndoList::Get();
  return undo != nullptr && undo->Undo();
}

bool ZnObjectsCreateEditingGlobals() {
  // The templates have to come first, as the sound setup below reads one of them.
  if (!ZnObjectsCreateTemplates()) return false;
  // Sound starts with the templates: the template clip's loudness is the
  // system volume.
  ZnAudioClipInitSoundSupport(ZnAudioClip::From(Zntemplates[kZnTemplateAudioClip]));
  // The undo list is created only if the selection list was; true means that both exist.
  return ZnSelectionList::Create() && ZnUndoList::Create();
}

// The lists go in the reverse of the order they were created in; the templates are not touched
// here.
void ZnObjectsDeleteEditingGlobals() {
  ZnUndoList::Destroy();
  ZnSelectionList::Destroy();
}

// The argument is ignored. Without a selection list the call does nothing, so it may come before
// creation or after destruction.
void ZnObjectsClearSelection(bool) {
  if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->Clear(false);
}

void ZnObjectsClearUndo() {
  if (ZnUndoList* undo = ZnUndoList::Get()) undo->Clear();
}
