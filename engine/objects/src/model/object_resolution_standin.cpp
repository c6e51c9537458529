// Waits for object references (resolving chunks to objects).
// Stands in for the resolution of an object chunk until the runtime's object
// references exist: "me", "this me" and "the target"; stacks by "this", by
// name (or the file they were loaded from) and as substacks of a stack;
// cards by "this" or id; groups and controls by id, in the stack of the
// parts before them (the default stack when none is given, else the stack of
// the object whose script runs). Any other form
// names no object.
#include "model/object_resolution_standin.h"

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/stack.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"

namespace {

// Evaluates the part's expression: an id (an unsigned number) or a name.
bool EvalId(ZnExecContext& context, const ZnChunkPart& part, uint32_t* r_id) {
  return part.start != nullptr && ZnExecContextEvalExprAsUnsignedInteger(context, part.start, 1, r_id);
}

// The stack that unqualified references look in: the default stack, else
// the stack of the object whose script runs.
ZnStack* BaseStack(const ZnExecContext& context) {
  ZnStack* stack = ZnStack::From(ZnObject::From(Zndefaultstack.Get()));
  if (stack == nullptr && context.object != nullptr) stack = ZnStack::From(ZnObject::From(context.object)->GetStackObject());
  return stack;
}

ZnStack* FindStack(ZnExecContext& context, const ZnChunkPart& part, ZnStack* from) {
  ZnStack* base = from != nullptr ? from : BaseStack(context);
  if (part.selector == kZnChunkOrdinalThis) return base;
  if (part.selector != kZnChunkSelectorExpression || part.start == nullptr || base == nullptr) return nullptr;
  ZnStringRef text = nullptr;
  if (!ZnExecContextEvalExprAsString(context, part.start, 1, &text)) return nullptr;
  ZnStack* found = nullptr;
  ZnNameRef name = nullptr;
  if (ZnNameCreate(text, &name)) {
    found = ZnStack::From(base->FindStackByName(name));
    ZnValueRelease(name);
  } else {
    ZnExecDropPendingError();
  }
  // A stack's long id names it by the file it was loaded from.
  ZnStringRef file = base->GetFileName();
  if (found == nullptr && from == nullptr && file != nullptr && ZnStringIsEqualTo(file, text, kZnStringOptionExact))
    found = base;
  ZnValueRelease(text);
  return found;
}

ZnObject* Resolve(ZnExecContext& context, ZnChunk& chunk) {
  ZnChunk::ObjectParts parts = chunk.GetObjectParts();
  bool no_parts = parts.stacks == nullptr && parts.background == nullptr && parts.card == nullptr &&
                  parts.groups == nullptr && parts.controls == nullptr;
  switch (chunk.source) {
    case kZnChunkSourceMe:
    case kZnChunkSourceThisMe:
      return no_parts ? ZnObject::From(context.object) : nullptr;
    case kZnChunkSourceTarget:
      return no_parts ? ZnObject::From(Zntarget.Get()) : nullptr;
    case kZnChunkSourcePlain:
      break;
    default:
      return nullptr;
  }
  if (no_parts || parts.background != nullptr) return nullptr;

  ZnStack* stack = nullptr;
  for (const ZnChunkPart* part = parts.stacks; part != nullptr; part = part->next) {
    stack = FindStack(context, *part, stack);
    if (stack == nullptr) return nullptr;
  }
  if (stack == nullptr) stack = BaseStack(context);
  if (stack == nullptr) return nullptr;
  ZnObject* found = stack;

  if (parts.card != nullptr) {
    uint32_t id = 0;
    if (parts.card->selector == kZnChunkOrdinalThis) {
      found = stack->GetCurrentCard();
    } else if (parts.card->selector == kZnChunkSelectorById && EvalId(context, *parts.card, &id)) {
      found = stack->FindCardById(id);
    } else {
      found = nullptr;
    }
    if (found == nullptr) return nullptr;
  }
  for (const ZnChunkPart* list : {parts.groups, parts.controls}) {
    for (const ZnChunkPart* part = list; part != nullptr; part = part->next) {
      uint32_t id = 0;
      if (part->selector != kZnChunkSelectorById || !EvalId(context, *part, &id)) return nullptr;
      found = stack->FindControlById(part->type, id, true);
      if (found == nullptr) return nullptr;
    }
  }
  return found;
}

}  // namespace

bool ZnObjectResolveChunkStandIn(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object,
                                 uint32_t* r_part) {
  // A form that does not resolve leaves no error of its own: the statement
  // that asked raises its error.
  int32_t saved_status = context.status;
  Znerrorsuppression += 1;
  ZnObject* object = Resolve(context, chunk);
  Znerrorsuppression -= 1;
  context.status = saved_status;
  *r_object = object;
  *r_part = 0;
  return object != nullptr;
}
