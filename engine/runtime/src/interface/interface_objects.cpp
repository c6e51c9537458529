// The interface module's operations on objects and the screen questions a
// headless engine answers from its own state.
#include "runtime/interface_objects.h"

#include <cstring>

#include "engine/cstring_utilities.h"
#include "engine/engine_globals.h"
#include "engine/number_parse.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"
#include "script/object_editing.h"
#include "script/object_interface.h"

namespace {

constexpr uint32_t kPropertyOwner = 356;
constexpr uint32_t kNameFormLongName = 219;
constexpr uint32_t kNameFormLongId = 223;

void Empty(ZnStringRef* r_text) { *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString)); }

// ---- Marks ------------------------------------------------------------------------

void MarkCard(ZnExecContext& context, ZnObjectBase* card, bool mark) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || !objects->SetCardMark(card, mark)) ZnRuntimeFail(context);
}

void MarkWhere(ZnExecContext& context, ZnExpression* condition, bool mark) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* stack = Zndefaultstack.Get();
  if (objects == nullptr || stack == nullptr) return;
  objects->MarkCardsWhere(context, stack, condition, mark);
}

// ---- Relayering -----------------------------------------------------------------------

void Relayer(ZnExecContext& context, uint32_t relation, ZnObjectBase* object, uint32_t part, ZnObjectBase* target,
             uint32_t target_part) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr) {
    ZnRuntimeFail(context);
    return;
  }
  const uint16_t error = objects->Relayer(object, part, relation, target, target_part);
  if (error != 0) ZnRuntimeThrow(context, error);
}

// ---- Geometry ---------------------------------------------------------------------------

struct Box {
  int32_t left, top, width, height;
};

Box BoxOf(ZnObjectInterface* objects, ZnObjectBase* object) {
  Box box{0, 0, 0, 0};
  objects->GetRect(object, &box.left, &box.top, &box.width, &box.height);
  return box;
}

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The threshold: a number 0 to 255, or "bounds" (0), "pixels" (1), "opaque
// pixels" (255), without regard to case.
bool ReadThreshold(ZnStringRef text, uint32_t* r_threshold) {
  static const struct {
    const char* word;
    uint32_t threshold;
  } kWords[] = {{"bounds", 0}, {"pixels", 1}, {"opaque pixels", 255}};
  for (const auto& word : kWords) {
    if (ZnStringIsEqualToCString(text, word.word, kZnStringOptionCaseless)) {
      *r_threshold = word.threshold;
      return true;
    }
  }
  double number = 0;
  if (!ZnUtilStringToReal(text, &number)) return false;
  *r_threshold = number <= 0 ? 0 : number >= 255 ? 255 : static_cast<uint32_t>(number);
  return true;
}

void FormatName(ZnExecContext& context, ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) {
  if (object == nullptr || !ZnScriptFormatObjectName(object, form, r_text)) Empty(r_text);
  (void)context;
}

}  // namespace

void ZnInterfaceExecMarkCard(ZnExecContext& context, ZnObjectBase* card, uint32_t) { MarkCard(context, card, true); }

void ZnInterfaceExecUnmarkCard(ZnExecContext& context, ZnObjectBase* card, uint32_t) {
  MarkCard(context, card, false);
}

void ZnInterfaceExecMarkCardsWhere(ZnExecContext& context, ZnExpression* condition) {
  MarkWhere(context, condition, true);
}

void ZnInterfaceExecUnmarkCardsWhere(ZnExecContext& context, ZnExpression* condition) {
  MarkWhere(context, condition, false);
}

void ZnInterfaceExecMarkAllCards(ZnExecContext& context) { MarkWhere(context, nullptr, true); }

void ZnInterfaceExecUnmarkAllCards(ZnExecContext& context) { MarkWhere(context, nullptr, false); }

void ZnInterfaceExecRelayer(ZnExecContext& context, uint32_t relation, ZnObjectBase* object, uint32_t part) {
  Relayer(context, relation, object, part, nullptr, 0);
}

void ZnInterfaceExecRelayerRelativeToControl(ZnExecContext& context, uint32_t relation, ZnObjectBase* object,
                                             uint32_t part, ZnObjectBase* target, uint32_t target_part) {
  Relayer(context, relation, object, part, target, target_part);
}

void ZnInterfaceExecRelayerToLayer(ZnExecContext& context, uint32_t relation, ZnObjectBase* object, uint32_t part,
                                   uint32_t layer) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* target = objects != nullptr ? objects->ControlAtLayer(object, part, layer) : nullptr;
  if (target == nullptr) {
    ZnRuntimeThrow(context, kZnExecErrorRelayerNoLayer);
    return;
  }
  Relayer(context, relation, object, part, target, part);
}

void ZnInterfaceEvalThereIsAnObject(ZnExecContext& context, ZnExpression* chunk, bool* r_exists) {
  auto* named = dynamic_cast<ZnChunk*>(chunk);
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  *r_exists = named != nullptr && ZnScriptResolveChunkObject(context, *named, &object, &part);
  context.status = kZnExecStatusNormal;
}

void ZnInterfaceEvalThereIsNotAnObject(ZnExecContext& context, ZnExpression* chunk, bool* r_missing) {
  bool exists = false;
  ZnInterfaceEvalThereIsAnObject(context, chunk, &exists);
  *r_missing = !exists;
}

void ZnInterfaceEvalIntersect(ZnExecContext&, ZnObjectBase* object, uint32_t, ZnObjectBase* other, uint32_t,
                              bool* r_overlap) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  *r_overlap = objects != nullptr && Overlap(BoxOf(objects, object), BoxOf(objects, other));
}

void ZnInterfaceEvalIntersectWithThreshold(ZnExecContext& context, ZnObjectBase* object, uint32_t part,
                                           ZnObjectBase* other, uint32_t other_part, ZnStringRef threshold,
                                           bool* r_overlap) {
  uint32_t level = 0;
  if (!ReadThreshold(threshold, &level)) {
    *r_overlap = false;
    ZnRuntimeThrowWithHint(context, kZnExecErrorIntersectThreshold, threshold);
    return;
  }
  // The bounds first; past them the objects' shapes.
  ZnInterfaceEvalIntersect(context, object, part, other, other_part, r_overlap);
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (*r_overlap && level > 0 && objects != nullptr) *r_overlap = objects->Intersects(object, other, level);
}

void ZnInterfaceEvalWithin(ZnExecContext&, ZnObjectBase* object, uint32_t, ZnPoint point, bool* r_within) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  *r_within = objects != nullptr && objects->IsWithin(object, point.x, point.y);
}

void ZnInterfaceEvalOwner(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnStringRef* r_owner) {
  *r_owner = nullptr;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  ZnExecValue value = ZnExecValueMakeNone();
  ZnValueRef held = nullptr;
  if (access == nullptr || !access->GetProperty(context, object, part, kPropertyOwner, nullptr, false, value) ||
      context.IsFailedStatus()) {
    ZnExecValueRelease(value);
    if (!context.IsFailedStatus()) ZnRuntimeFail(context);
    return;
  }
  const bool converted = ZnExecValueToValueRef(context, value, &held) && ZnExecConvertToString(context, held, r_owner);
  ZnExecValueRelease(value);
  if (held != nullptr) ZnValueRelease(held);
  if (!converted) ZnRuntimeFail(context);
}

void ZnInterfaceEvalMouse(ZnExecContext& context, uint32_t button, ZnNameRef* r_state) {
  bool aborted = false;
  const bool down =
      Znscreen != nullptr && Znscreen->GetMouseButtonState(static_cast<uint16_t>(button > 65535 ? 0 : button), &aborted);
  if (aborted) {
    *r_state = nullptr;
    ZnRuntimeThrow(context, kZnExecErrorMouseAborted);
    return;
  }
  if (!ZnNameCreateWithCString(down ? "down" : "up", r_state)) {
    *r_state = nullptr;
    ZnRuntimeFail(context);
  }
}

void ZnInterfaceEvalTopStack(ZnExecContext& context, ZnStringRef* r_name) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  FormatName(context, objects != nullptr ? objects->TopStack() : nullptr, kNameFormLongName, r_name);
}

void ZnInterfaceEvalTopStackOf(ZnExecContext& context, uint32_t index, ZnStringRef* r_name) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  FormatName(context, objects != nullptr ? objects->OpenStackAt(index) : nullptr, kNameFormLongName, r_name);
}

void ZnInterfaceEvalControlAtLoc(ZnExecContext& context, ZnPoint point, ZnStringRef* r_control) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* control = objects != nullptr ? objects->ControlAtPoint(point.x, point.y) : nullptr;
  if (control == nullptr) {
    Empty(r_control);
    return;
  }
  if (!ZnStringFormat(r_control, "control %u", objects->LayerOf(control))) {
    *r_control = nullptr;
    ZnRuntimeFail(context);
  }
}

void ZnInterfaceEvalControlAtScreenLoc(ZnExecContext& context, ZnPoint, ZnStringRef* r_control) {
  // Headless, no stack window lies anywhere on the screen.
  FormatName(context, nullptr, kNameFormLongId, r_control);
}

// The field that holds the text selection, or null.
static ZnObjectBase* SelectedField() {
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  return editing != nullptr ? editing->SelectedField() : nullptr;
}

// Without an object the selected field answers; a button with a menu
// answers its chosen item.
void ZnInterfaceEvalSelectedChunkOf(ZnExecContext& context, ZnStringRef* r_chunk) {
  ZnObjectBase* field = SelectedField();
  if (field == nullptr) {
    Empty(r_chunk);
    return;
  }
  ZnInterfaceEvalSelectedChunkOfObject(context, field, 0, r_chunk);
}
void ZnInterfaceEvalSelectedChunkOfObject(ZnExecContext&, ZnObjectBase* object, uint32_t part,
                                          ZnStringRef* r_chunk) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || !objects->CopySelectedChunk(object, part, r_chunk)) Empty(r_chunk);
}
void ZnInterfaceEvalSelectedLineOf(ZnExecContext& context, ZnStringRef* r_line) {
  ZnObjectBase* field = SelectedField();
  if (field == nullptr) {
    Empty(r_line);
    return;
  }
  ZnInterfaceEvalSelectedLineOfObject(context, field, 0, r_line);
}
void ZnInterfaceEvalSelectedLineOfObject(ZnExecContext&, ZnObjectBase* object, uint32_t part,
                                         ZnStringRef* r_line) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || !objects->CopySelectedLine(object, part, r_line)) Empty(r_line);
}
void ZnInterfaceEvalSelectedLoc(ZnExecContext& context, ZnStringRef* r_loc) {
  ZnInterfaceEvalSelectedLocOf(context, SelectedField(), 0, r_loc);
}
// A button's menu has no location.
void ZnInterfaceEvalSelectedLocOf(ZnExecContext&, ZnObjectBase* object, uint32_t, ZnStringRef* r_loc) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (object == nullptr || objects == nullptr || !objects->CopySelectedLoc(object, r_loc)) Empty(r_loc);
}
void ZnInterfaceEvalSelectedTextOf(ZnExecContext& context, ZnStringRef* r_text) {
  ZnObjectBase* field = SelectedField();
  if (field == nullptr) {
    Empty(r_text);
    return;
  }
  ZnInterfaceEvalSelectedTextOfObject(context, field, 0, r_text);
}
void ZnInterfaceEvalSelectedTextOfObject(ZnExecContext&, ZnObjectBase* object, uint32_t part,
                                         ZnStringRef* r_text) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || !objects->CopySelectedText(object, part, r_text)) Empty(r_text);
}
