// Resolving the object a chunk names: the start object that the source
// gives ("me", "the target", the default stack, a value that names an
// object), then the stack, background, card, group and control parts from
// the outside in, each step through the object model's lookups.
#include <new>

#include "engine/engine_globals.h"
#include "engine/object_generation.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/object_editing.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"
#include "script/script_cursor.h"
#include "script/variable_ref.h"
#include "script/written_object_text.h"

namespace {

// Errors of the steps.
enum : uint16_t {
  kErrorBackground = 62,
  kErrorCard = 63,
  kErrorNoSuchGroup = 87,
  kErrorNoSuchCard = 88,
  kErrorNoSuchControl = 89,
  kErrorNoSuchStack = 91,
  kErrorObjectGone = 92,
  kErrorNotAContainer = 94,
  kErrorStack = 72,
};

// The chunk function "the focusedObject".
constexpr uint32_t kFunctionFocusedObject = 73;

constexpr uint32_t kTypeAudioClip = 43;
constexpr uint32_t kTypeVideoClip = 44;
constexpr uint32_t kTypeMenu = 51;
constexpr uint32_t kTypeFirstControl = 49;
constexpr uint32_t kTypeLastControl = 60;

// Bit of the chunk's flags: text parts were taken from a chunk that a value
// named.
constexpr uint8_t kFlagTookTextParts = 0x02;

bool Fail(ZnExecContext& context, uint16_t code) {
  ZnExecContextThrow(context, code, nullptr);
  return false;
}

bool IsOrdinal(uint32_t selector) { return selector >= kZnChunkOrdinalRecent && selector <= kZnChunkOrdinalAny; }

// The id that a part's expression holds as a whole number at hand; false
// when it holds none (the key is read the long way then). Within the range
// the whole part is the truncated value, so the cast tells whole numbers.
bool ReadyId(ZnExecContext& context, const ZnChunkPart& part, uint32_t* r_id) {
  double ready = 0;
  if (part.start == nullptr || (context.flags & kZnExecFlagConvertOctals) != 0 ||
      !part.start->EvalAsReadyNumber(context, &ready) || !(ready >= 0 && ready <= 4294967295.0))
    return false;
  const uint32_t id = static_cast<uint32_t>(ready);
  if (static_cast<double>(id) != ready) return false;
  *r_id = id;
  return true;
}

// The key of a part: an ordinal as it is, an id or a name evaluated (the
// error given when it does not evaluate). The name is a new reference.
class PartKey {
 public:
  ~PartKey() {
    if (key_.name != nullptr) ZnValueReleaseInline(key_.name);
  }
  bool Evaluate(ZnExecContext& context, const ZnChunkPart& part, uint16_t error) {
    key_ = {part.selector, 0, nullptr};
    if (IsOrdinal(part.selector)) return true;
    if (part.selector == kZnChunkSelectorById) {
      // A whole number at hand (a literal id, a variable holding one) is
      // the id it converts to, without a value made and converted; while
      // octals convert, a text is read again.
      if (ReadyId(context, part, &key_.id)) {
        ready_ = true;
        return true;
      }
      return ZnExecContextEvalExprAsNonEmptyUnsignedInteger(context, part.start, error, &key_.id);
    }
    if (part.selector == kZnChunkSelectorExpression)
      return ZnExecContextEvalExprAsName(context, part.start, error, &key_.name);
    return Fail(context, error);
  }
  const ZnObjectKey& Get() const { return key_; }
  // The id was a whole number at hand, which reads the same again.
  bool WasReady() const { return ready_; }

 private:
  ZnObjectKey key_ = {0, 0, nullptr};
  bool ready_ = false;
};

}  // namespace

void ZnChunk::TakeTextParts(ZnChunk& other) {
  for (uint32_t index = 0; index <= kZnChunkTypeByte - kZnChunkTypeLine; ++index) {
    ZnChunkPart*& theirs = other.text_parts_[index];
    if (theirs == nullptr) continue;
    ZnChunkPart*& ours = text_parts_[index];
    const uint16_t bit = static_cast<uint16_t>(1u << index);
    if ((taken_text_types_ & bit) == 0) {
      own_text_parts_[index] = ours;
      taken_text_types_ |= bit;
    } else {
      delete ours;
    }
    ours = theirs;
    theirs = nullptr;
  }
  marked_ |= kFlagTookTextParts;
}

void ZnChunk::RestoreOwnTextParts() {
  for (uint32_t index = 0; index <= kZnChunkTypeByte - kZnChunkTypeLine; ++index) {
    if ((taken_text_types_ & (1u << index)) == 0) continue;
    delete text_parts_[index];
    text_parts_[index] = own_text_parts_[index];
    own_text_parts_[index] = nullptr;
  }
  taken_text_types_ = 0;
  marked_ &= static_cast<uint8_t>(~kFlagTookTextParts);
}

ZnChunk* ZnChunk::ParseObjectText(ZnExecContext& context, ZnStringRef text, ZnObjectBase** r_object,
                                  uint32_t* r_part) {
  *r_object = nullptr;
  *r_part = 0;
  if (text == nullptr || ZnStringIsEmpty(text)) return nullptr;
  ZnChunk* named = new (std::nothrow) ZnChunk(false);
  if (named == nullptr) {
    ZnExecDropPendingError();
    return nullptr;
  }
  const int32_t saved_status = context.status;
  Znerrorsuppressdepth += 1;
  Znerrorsuppression += 1;
  ZnScriptCursor cursor(context, text);
  uint32_t type = 0;
  bool resolved = named->Parse(cursor, false) == kZnParseNormal && cursor.NextToken(&type) == kZnParseEndOfScript &&
                  named->ResolveObject(context, false, r_object, r_part) && *r_object != nullptr;
  Znerrorsuppression -= 1;
  Znerrorsuppressdepth -= 1;
  context.status = saved_status;
  if (resolved) return named;
  delete named;
  *r_object = nullptr;
  *r_part = 0;
  return nullptr;
}

bool ZnChunk::ResolveValueSource(ZnExecContext& context, ZnObjectBase** r_object, uint32_t* r_part) {
  // The parts that the text read last time brought go back to the chunk's own.
  RestoreOwnTextParts();
  ZnExpression* source_expression = variable != nullptr ? static_cast<ZnExpression*>(variable) : child_;
  ZnStringRef text = nullptr;
  if (!ZnExecContextEvalExprAsString(context, source_expression, kZnExecErrorChunkOwner, &text)) return false;
  // A text in a form the engine writes names its object without a parse;
  // it has no text parts, so none come from it.
  if (ZnFindObjectByWrittenText(context, text, r_object, r_part)) {
    marked_ |= kFlagTookTextParts;
    ZnValueReleaseInline(text);
    return true;
  }
  // The text is tried quietly: only the one error below is reported.
  ZnChunk* named = ParseObjectText(context, text, r_object, r_part);
  if (named == nullptr) {
    context.status = kZnExecStatusError;
    ZnExecContextThrow(context, kZnExecErrorChunkOwner, text);
    ZnValueReleaseInline(text);
    return false;
  }
  TakeTextParts(*named);
  delete named;
  ZnValueReleaseInline(text);
  return true;
}

bool ZnChunk::ResolveUrlStack(ZnExecContext& context, ZnObjectAccess& access, ZnObjectBase** r_object) {
  // Only a stack named by name reads the url's text as a stack.
  if (stacks_ == nullptr || stacks_->selector != kZnChunkSelectorExpression) return Fail(context, kErrorObjectGone);
  ZnStringRef text = nullptr;
  if (!ZnExecContextEvalExprAsString(context, url_->start, kErrorStack, &text)) return false;
  const bool found = ResolveStackByValue(context, access, text, r_object);
  ZnValueReleaseInline(text);
  return found;
}

bool ZnChunk::ResolveStackByValue(ZnExecContext& context, ZnObjectAccess& access, ZnStringRef text,
                                  ZnObjectBase** r_object) {
  bool stack_file = false;
  *r_object = access.StackFromText(text, &stack_file);
  if (*r_object != nullptr) return true;
  if (stack_file) return Fail(context, kErrorNoSuchStack);
  // Else the text may describe an object; its stack is the start.
  ZnObjectBase* object = ZnScriptResolveObjectText(context, text);
  if (object != nullptr) *r_object = access.StackOfObject(object);
  if (*r_object != nullptr) return true;
  context.status = kZnExecStatusError;
  ZnExecContextThrow(context, kZnExecErrorChunkOwner, text);
  return false;
}

namespace {

// The template that "the templateButton" ... "the templateStack" names.
ZnObjectBase* TemplateOfSource(uint32_t source) {
  static constexpr uint32_t kSlots[] = {kZnTemplateButton,    kZnTemplateCard,      kZnTemplateField,
                                        kZnTemplateGroup,     kZnTemplateImage,     kZnTemplateGraphic,
                                        kZnTemplateEps,       kZnTemplateScrollbar, kZnTemplateAudioClip,
                                        kZnTemplateVideoClip, kZnTemplatePlayer,    kZnTemplateStack};
  return Zntemplates[kSlots[source - kZnChunkSourceFirstTemplate]];
}

}  // namespace

bool ZnChunk::ResolveStart(ZnExecContext& context, bool reparse, ZnObjectAccess& access, ZnObjectBase** r_object,
                           uint32_t* r_part, bool* r_done) {
  *r_done = false;
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  switch (source) {
    case kZnChunkSourcePlain:
    case kZnChunkSourceDestination:
      if (HasNoObjectParts()) {
        *r_done = true;
        return true;
      }
      if (url_ != nullptr) return ResolveUrlStack(context, access, r_object);
      object = Zndefaultstack.Get();
      if (object == nullptr) return Fail(context, kErrorNoSuchStack);
      *r_object = object;
      *r_part = 0;
      return true;
    case kZnChunkSourceVariable:
    case kZnChunkSourceExpression:
      if (!reparse) {
        *r_done = true;
        return true;
      }
      if (!ResolveValueSource(context, &object, &part)) return false;
      break;
    case kZnChunkSourceOwner: {
      auto* owned = static_cast<ZnChunk*>(child_);
      ZnObjectBase* child = nullptr;
      uint32_t child_part = 0;
      if (owned == nullptr || !owned->ResolveObject(context, true, &child, &child_part)) return false;
      if (child == nullptr) {
        context.status = kZnExecStatusError;
        return Fail(context, kZnExecErrorChunkOwner);
      }
      object = access.OwnerOfObject(child);
      part = child_part;
      break;
    }
    case kZnChunkSourceMe:
      object = context.behavior != nullptr ? context.object : object_;
      part = context.behavior != nullptr ? context.part : 0;
      break;
    case kZnChunkSourceThisMe:
      object = object_;
      break;
    case kZnChunkSourceTarget:
      object = Zntarget.Get();
      part = Zntarget.GetPart();
      break;
    case kZnChunkSourceTopStack:
      object = access.TopStack();
      break;
    case kZnChunkSourceMouseStack:
      object = Znmousestack.Get();
      break;
    case kZnChunkSourceFunction:
      if (function_ == kFunctionFocusedObject) object = access.FocusedObject();
      break;
    case kZnChunkSourceSelectedObject:
      if (ZnObjectEditing* editing = ZnScriptGetObjectEditing()) object = editing->FirstSelectedObject();
      break;
    default:
      if (source >= kZnChunkSourceFirstTemplate && source <= kZnChunkSourceLastTemplate) {
        object = TemplateOfSource(static_cast<uint32_t>(source));
        break;
      }
      // The menu object, the click stack and the other chunk functions
      // name objects that this engine does not keep yet.
      break;
  }
  // An object that has been deleted has let go of its handle.
  if (object == nullptr || object->GetHandle() == nullptr || !object->GetHandle()->IsValid())
    return Fail(context, kErrorObjectGone);
  const uint32_t type = object->GetType();
  if (source >= kZnChunkSourceFirstTemplate && source <= kZnChunkSourceLastTemplate) {
    // A template lies on no card.
    *r_object = object;
    *r_part = 0;
    *r_done = type >= kTypeFirstControl && type <= kTypeLastControl;
    return true;
  }
  if (type >= kTypeFirstControl && type <= kTypeLastControl) {
    // A control is taken with the card it is seen on.
    ZnObjectBase* card = object->GetCard(part);
    if (card != nullptr) {
      *r_object = object;
      *r_part = access.IdOfObject(card);
    }
    *r_done = true;
    return true;
  }
  *r_object = object;
  *r_part = part;
  return true;
}

namespace {

// The object that resolution has reached, held by its handle while the
// keys of the next steps evaluate: any of them may call a handler that
// deletes it.
class Reached {
 public:
  explicit Reached(ZnObjectBase* object) { Set(object); }
  // The object: null once it has gone (error 92 raised), or when none was
  // reached.
  ZnObjectBase* Get(ZnExecContext& context) const {
    ZnObjectBase* object = held_.Get();
    if (object == nullptr && holds_) Fail(context, kErrorObjectGone);
    return object;
  }
  bool HasGone() const { return holds_ && held_.Get() == nullptr; }
  void Set(ZnObjectBase* object) {
    held_.Set(object);
    holds_ = object != nullptr;
  }

 private:
  ZnObjectRef held_;
  bool holds_ = false;
};

}  // namespace

bool ZnChunk::NamesControlById() {
  if (by_id_form_ == 0) {
    const bool plain = source == kZnChunkSourcePlain || source == kZnChunkSourceDestination;
    const bool alone = url_ == nullptr && stacks_ == nullptr && background_ == nullptr && card_ == nullptr &&
                       groups_ == nullptr && controls_ != nullptr && controls_->next == nullptr;
    // Groups are also found among the groups being edited, clips and menus
    // elsewhere: those are looked up every time.
    const bool control = alone && controls_->selector == kZnChunkSelectorById && controls_->start != nullptr &&
                         controls_->type >= kTypeFirstControl && controls_->type <= kTypeLastControl &&
                         controls_->type != kZnChunkTypeGroup && controls_->type != kTypeMenu;
    by_id_form_ = plain && control ? 1 : 2;
  }
  return by_id_form_ == 1;
}

bool ZnChunk::FindKeptControl(ZnExecContext& context, ZnObjectBase** r_object, uint32_t* r_part) {
  const FoundById& found = found_by_id_;
  // While no object has gone since, the pointers kept are live; a kept
  // generation means a control named by its id alone was kept, whose id
  // part has an expression.
  if (found.generation != Znobjectgeneration || found.access != ZnScriptGetObjectAccess() ||
      context.IsFailedStatus() || Zndefaultstack.Get() != found.stack)
    return false;
  // The id read as the walk reads it, as a whole number at hand: equal to
  // the kept id exactly when the walk would take it for that id. A literal
  // gives the same number every time and is not read again.
  if ((context.flags & kZnExecFlagConvertOctals) != 0) return false;
  if (!found.id_constant) {
    double ready = 0;
    if (!controls_->start->EvalAsReadyNumber(context, &ready) || ready != static_cast<double>(found.id)) return false;
  }
  if (found.access->FindThisCard(found.stack) != found.card) return false;
  *r_object = found.control;
  *r_part = found.part;
  return true;
}

bool ZnChunk::ResolveObject(ZnExecContext& context, bool reparse, ZnObjectBase** r_object, uint32_t* r_part) {
  if (FindKeptControl(context, r_object, r_part)) return true;
  return WalkToObject(context, reparse, r_object, r_part);
}

// Out of line, so that the kept path pays none of the walk's frame.
[[gnu::noinline]] bool ZnChunk::WalkToObject(ZnExecContext& context, bool reparse, ZnObjectBase** r_object,
                                             uint32_t* r_part) {
  *r_object = nullptr;
  *r_part = 0;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (access == nullptr)
    return source == kZnChunkSourcePlain || source == kZnChunkSourceDestination
               ? HasNoObjectParts() || Fail(context, kErrorNoSuchStack)
               : Fail(context, kErrorObjectGone);
  if (card_ != nullptr && IsOrdinal(card_->selector) &&
      (source == kZnChunkSourcePlain || source == kZnChunkSourceDestination) && url_ == nullptr &&
      stacks_ == nullptr && background_ == nullptr && groups_ == nullptr && controls_ == nullptr) {
    // `this card`, `next card` ... of the default stack: no key evaluates,
    // so nothing can run between the steps and no handle need hold them.
    ZnObjectBase* stack = Zndefaultstack.Get();
    if (stack == nullptr) return Fail(context, kErrorNoSuchStack);
    const uint32_t type = stack->GetType();
    if (type != kZnChunkTypeGroup && type != kZnChunkTypeCard) {
      const ZnObjectKey key = {card_->selector, 0, nullptr};
      ZnObjectBase* card = access->FindCard(stack, key, (marked_ & 1) != 0, nullptr);
      if (card == nullptr) return Fail(context, kErrorNoSuchCard);
      if (context.IsFailedStatus()) return false;
      *r_object = card;
      *r_part = card->GetType() == kZnChunkTypeCard ? access->IdOfObject(card) : 0;
      return true;
    }
  }
  const bool by_id = NamesControlById();
  ZnObjectBase* current = nullptr;
  uint32_t part = 0;
  bool done = false;
  if (!ResolveStart(context, reparse, *access, &current, &part, &done)) return false;
  if (done) {
    *r_object = current;
    *r_part = part;
    return true;
  }
  ZnObjectBase* const start = current;
  Reached reached(current);
  // A step's key, evaluated while the object reached so far is held; false
  // when it does not evaluate or the object went meanwhile.
  auto evaluate = [&](PartKey& key, const ZnChunkPart& of, uint16_t error) {
    if (!key.Evaluate(context, of, error)) return false;
    current = reached.Get(context);
    return current != nullptr;
  };
  auto reach = [&](ZnObjectBase* found, uint16_t error) {
    if (found == nullptr) return Fail(context, error);
    current = found;
    reached.Set(found);
    return true;
  };

  // Stacks: the outermost part, then a substack of it.
  if (stacks_ != nullptr) {
    if (!reach(access->StackOfObject(current), kErrorNoSuchStack)) return false;
    part = 0;
    const ZnChunkPart* stack_part = stacks_;
    for (int level = 0; level < 2 && stack_part != nullptr; ++level, stack_part = stack_part->next) {
      if (stack_part->selector == kZnChunkOrdinalThis) continue;
      if (stack_part->selector != kZnChunkSelectorById && stack_part->selector != kZnChunkSelectorExpression)
        return Fail(context, kErrorStack);
      PartKey key;
      if (!evaluate(key, *stack_part, kErrorStack)) return false;
      if (!reach(access->FindStack(current, key.Get(), level == 1), kErrorNoSuchStack)) return false;
    }
  }

  // Audio and video clips of the stack end the walk.
  if (controls_ != nullptr && (controls_->type == kTypeAudioClip || controls_->type == kTypeVideoClip)) {
    if (!reach(access->StackOfObject(current), kErrorNoSuchStack)) return false;
    PartKey key;
    if (!evaluate(key, *controls_, kZnExecErrorChunkOwner)) return false;
    if (!reach(access->FindClip(current, controls_->type, key.Get()), kErrorNoSuchControl)) return false;
    *r_object = current;
    return true;
  }

  // A background: with a card part it only narrows the cards (a missing one
  // narrows nothing), else it is the object reached.
  Reached background(nullptr);
  if (background_ != nullptr) {
    if (!reach(access->StackOfObject(current), kErrorNoSuchStack)) return false;
    PartKey key;
    if (!evaluate(key, *background_, kErrorBackground)) return false;
    ZnObjectBase* found = access->FindBackground(current, key.Get());
    if (card_ != nullptr) {
      background.Set(found);
    } else {
      if (!reach(found, kErrorNoSuchGroup)) return false;
      part = 0;
    }
  }

  if (card_ != nullptr) {
    // A group reached so far narrows its stack's cards to its own.
    const uint32_t type = current->GetType();
    if (type == kZnChunkTypeGroup) background.Set(current);
    if (type == kZnChunkTypeGroup || type == kZnChunkTypeCard) {
      if (!reach(access->StackOfObject(current), kErrorNoSuchCard)) return false;
    }
    PartKey key;
    if (!evaluate(key, *card_, kErrorCard)) return false;
    ZnObjectBase* filter = background.Get(context);
    if (background.HasGone()) return false;
    if (!reach(access->FindCard(current, key.Get(), (marked_ & 1) != 0, filter), kErrorNoSuchCard)) return false;
  } else if (groups_ != nullptr || controls_ != nullptr) {
    if (!reach(access->FindThisCard(current), kErrorNoSuchCard)) return false;
  }
  ZnObjectBase* const card_reached = current;
  bool id_ready = false;
  uint32_t id_found = 0;
  // Whatever is found on a card is seen on that card.
  if (current->GetType() == kZnChunkTypeCard) part = access->IdOfObject(current);
  const bool groups_widened = stacks_ != nullptr && card_ == nullptr;
  const bool controls_widened = card_ == nullptr;

  for (const ZnChunkPart* group = groups_; group != nullptr; group = group->next) {
    PartKey key;
    if (!evaluate(key, *group, kErrorBackground)) return false;
    const bool widened = groups_widened && current->GetType() == kZnChunkTypeCard;
    if (!reach(access->FindControl(current, kZnChunkTypeGroup, group->layer, key.Get(), widened), kErrorNoSuchGroup))
      return false;
  }

  for (const ZnChunkPart* control = controls_; control != nullptr; control = control->next) {
    // The menu bar's menus wait for menu bars.
    if (control->type == kTypeMenu) return Fail(context, kErrorNoSuchGroup);
    const uint32_t type = current->GetType();
    if (type != kZnChunkTypeCard && type != kZnChunkTypeGroup) return Fail(context, kErrorNotAContainer);
    PartKey key;
    if (!evaluate(key, *control, kZnExecErrorChunkOwner)) return false;
    id_ready = key.WasReady();
    id_found = key.Get().id;
    const bool widened = controls_widened && current->GetType() == kZnChunkTypeCard;
    if (!reach(access->FindControl(current, control->type, control->layer, key.Get(), widened), kErrorNoSuchControl))
      return false;
  }

  if (context.IsFailedStatus()) return false;
  *r_object = current;
  *r_part = part;
  if (by_id && id_ready) {
    // The generation is read after the lookups, which may have given a
    // control of a closed card its card as owner.
    double constant = 0;
    const bool id_constant =
        controls_->start->ConstantNumber(&constant) && constant == static_cast<double>(id_found);
    found_by_id_ = {Znobjectgeneration, access, start, card_reached, current, id_found, part, id_constant};
  }
  return true;
}

bool ZnChunk::GetObject(ZnExecContext& context, ZnObjectBase** r_object, bool reparse) {
  uint32_t part = 0;
  return GetObjectAndPart(context, r_object, &part, reparse);
}

bool ZnChunk::GetObjectAndPart(ZnExecContext& context, ZnObjectBase** r_object, uint32_t* r_part, bool reparse) {
  if (ResolveObject(context, reparse, r_object, r_part) && *r_object != nullptr) return true;
  *r_object = nullptr;
  *r_part = 0;
  context.status = kZnExecStatusError;
  return false;
}
