// The functions that ask about objects and the screen with forms of their
// own: exists, owner, within, intersect, the selected family, selectedButton,
// mouse, topStack, controlAtLoc, screenRect and measureText.
#include <iterator>
#include <new>

#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "functions/function_support.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_classes.h"
#include "script/expression_parser.h"
#include "script/function_table.h"
#include "script/keyword_tables.h"
#include "script/object_access.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

// Parse errors.
constexpr uint16_t kParseErrorObjectChunk = 142;
// Covers a missing or bad object, the comma between the objects, and a comma that no threshold
// follows.
constexpr uint16_t kParseErrorIntersect = 202;
constexpr uint16_t kParseErrorMouse = 246;
constexpr uint16_t kParseErrorTopStack = 421;
constexpr uint16_t kParseErrorWithinChunk = 451;
constexpr uint16_t kParseErrorWithinPoint = 452;
constexpr uint16_t kParseErrorControlAtLoc = 522;
constexpr uint16_t kParseErrorMeasureChunk = 531;
constexpr uint16_t kParseErrorMeasureText = 532;
constexpr uint16_t kParseErrorMeasureMode = 533;
constexpr uint16_t kParseErrorSelectedButtonOf = 123;
constexpr uint16_t kParseErrorSelectedButtonFamily = 367;
constexpr uint16_t kParseErrorSelectedButtonNumber = 122;
constexpr uint16_t kParseErrorSelectedButtonObject = 368;

// Evaluation errors.
constexpr uint16_t kExecErrorIntersectObject = 267;
// Raised only for the threshold; both objects of intersect share the error above.
constexpr uint16_t kExecErrorIntersectThreshold = 747;
constexpr uint16_t kExecErrorMouseButton = 323;
constexpr uint16_t kExecErrorSelectedObject = 525;
constexpr uint16_t kExecErrorSelectedButtonFamily = 526;
constexpr uint16_t kExecErrorSelectedButtonObject = 527;
constexpr uint16_t kExecErrorTopStack = 598;
constexpr uint16_t kExecErrorWithinObject = 627;
constexpr uint16_t kExecErrorWithinPoint = 628;
constexpr uint16_t kExecErrorControlAtLoc = 777;
constexpr uint16_t kExecErrorMeasureObject = 797;
constexpr uint16_t kExecErrorMeasureText = 73;

// The factor table's property word "family" and the layers of buttons.
constexpr uint32_t kPropertyFamily = 495;
// Compared with the low 16 bits of a chunk keyword's id, as selectedButton parses its layer word.
constexpr uint32_t kLayerBackground = 45;
constexpr uint32_t kLayerCard = 46;

using TextCode = void (*)(ZnExecContext&, ZnStringRef*);
using ObjectTextCode = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnStringRef*);
using IntersectCode = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnObjectBase*, uint32_t, bool*);
using ThresholdCode = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnObjectBase*, uint32_t, ZnStringRef, bool*);
using WithinCode = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnPoint, bool*);
using MouseCode = void (*)(ZnExecContext&, uint32_t, ZnNameRef*);
using IndexTextCode = void (*)(ZnExecContext&, uint32_t, ZnStringRef*);
using PointTextCode = void (*)(ZnExecContext&, ZnPoint, ZnStringRef*);
using ScreenRectCode = void (*)(ZnExecContext&, uint32_t, bool, uint32_t, ZnStringRef*);
using SelectedButtonCode = void (*)(ZnExecContext&, bool, uint32_t, ZnStringRef*);
using SelectedButtonOfCode = void (*)(ZnExecContext&, bool, uint32_t, ZnObjectBase*, uint32_t, ZnStringRef*);
using MeasureCode = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef, ZnStringRef, bool, ZnStringRef*);

// The next word is "of" (consumed); else nothing is read.
bool NextIsOf(ZnScriptCursor& cursor) {
  // An error status from the cursor also answers false, so callers treat it like a missing "of"
  // and go on to their own checks.
  return cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeOf, 0) == kZnParseNormal;
}

// An object chunk into the slot; false (the slot empty) when it does not
// parse.
bool ParseChunk(ZnScriptCursor& cursor, ZnExpression** r_slot) {
  // The chunk goes into the slot before it is parsed, so a chunk that fails to parse is still held
  // by the node. The slot is null only when memory runs out, and that too is reported as a failed
  // parse.
  auto* chunk = new (std::nothrow) ZnChunk(false);
  *r_slot = chunk;
  return chunk != nullptr && chunk->Parse(cursor, false) == kZnParseNormal;
}

// "the f", "the f of" object, "f()" or "f(object)"; with required, the
// object must be given ("of" object or "(" object ")").
ZnParseStatus ParseOptionalObject(ZnFunction& node, ZnScriptCursor& cursor, bool after_the, bool required,
                                  ZnExpression** r_object) {
  // The position is recorded first, before any token is read. "of" is then tried whichever form is
  // being parsed, so it needs no parentheses and works with and without "the".
  node.SetPosition(cursor);
  if (NextIsOf(cursor))
    return ParseChunk(cursor, r_object) ? kZnParseNormal : ZnFunctionRefuse(cursor, kParseErrorObjectChunk);
  // "the f" ends here with the slot still null, which Eval reads as "no object". When an object is
  // required, parsing goes on and expects a parenthesis.
  if (after_the && !required) return kZnParseNormal;
  if (!ZnFunctionNextIs(cursor, kZnTokenOpenParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorMissingOpenParenthesis);
  // "f()" is accepted only for an optional object. With required, the closing parenthesis is left
  // unread and the chunk parse below refuses it.
  if (!required && ZnFunctionNextIs(cursor, kZnTokenCloseParenthesis)) return kZnParseNormal;
  if (!ParseChunk(cursor, r_object)) return ZnFunctionRefuse(cursor, kParseErrorObjectChunk);
  if (!ZnFunctionNextIs(cursor, kZnTokenCloseParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorParameterListEnd);
  return kZnParseNormal;
}

// A single factor into the slot; false when none parses.
bool ParseFactor(ZnScriptCursor& cursor, ZnExpression** r_slot) {
  // The parser may succeed without finding an expression, so the slot is checked as well; the
  // caller then knows that it holds a factor.
  return ZnScriptCursorParseExpressionOrNothing(cursor, true, false, r_slot) && *r_slot != nullptr;
}

// The object the slot's chunk names, resolved quietly; false after raising
// the code when there is none.
bool ResolveOrThrow(ZnExecContext& context, ZnExpression* slot, uint16_t code, ZnObjectBase** r_object,
                    uint32_t* r_part) {
  // The cast is valid only for slots filled by ParseChunk, so other expressions must not be passed
  // in. An empty slot raises the same code as an object that cannot be found.
  auto* chunk = static_cast<ZnChunk*>(slot);
  if (chunk != nullptr && ZnScriptResolveChunkObject(context, *chunk, r_object, r_part)) return true;
  ZnExecContextThrow(context, code, nullptr);
  return false;
}

// Takes over the text unless the evaluation failed after all.
void StoreText(ZnExecContext& context, ZnStringRef text, ZnExecValue& r_value) {
  // Failure and a missing text both leave r_value as it was; a text returned by an operation that
  // failed is still released.
  if (context.IsFailedStatus() || text == nullptr) {
    if (text != nullptr) ZnValueReleaseInline(text);
    return;
  }
  ZnExecValueSetValue(r_value, text);
}

void StoreBool(ZnExecContext& context, bool answer, ZnExecValue& r_value) {
  // A failed evaluation must not look like a plain false, so nothing is stored then.
  if (context.IsFailedStatus()) return;
  r_value = ZnExecValueMakeNone();
  r_value.bool_value = answer ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}

ZnMethodLookup s_there_is;
ZnMethodLookup s_owner;
ZnMethodLookup s_within;
ZnMethodLookup s_intersect;
ZnMethodLookup s_intersect_threshold;
// The selected family's operations without and with an object, by kind.
struct SelectedOperations {
  const char* plain;
  const char* of_object;
};
constexpr SelectedOperations kSelectedOperations[] = {
    {"Interface.SelectedChunkOf", "Interface.SelectedChunkOfObject"},
    {"Interface.SelectedLineOf", "Interface.SelectedLineOfObject"},
    {"Interface.SelectedLoc", "Interface.SelectedLocOf"},
    {"Interface.SelectedTextOf", "Interface.SelectedTextOfObject"},
};
// Indexed by the node's kind, in step with kSelectedOperations: kind 2 uses
// "Interface.SelectedLoc" here and "Interface.SelectedLocOf" in the array below. A new row extends
// both arrays, but its place must match the kind.
ZnMethodLookup s_selected[std::size(kSelectedOperations)];
// Kept apart from the lookups above because these operations also take an object and a part, and
// are called through another function type.
ZnMethodLookup s_selected_of[std::size(kSelectedOperations)];
ZnMethodLookup s_selected_button, s_selected_button_of;
ZnMethodLookup s_mouse;
ZnMethodLookup s_top_stack, s_top_stack_of;
ZnMethodLookup s_control_at_loc, s_control_at_screen_loc;
ZnMethodLookup s_screen_rect;
ZnMethodLookup s_measure_text;

}  // namespace

// ---- exists, owner ------------------------------------------------------------------

ZnParseStatus ZnFuncExists::Parse(ZnScriptCursor& cursor, bool after_the) {
  // The object is required, so Eval can use the slot without testing it; "exists()" is a parse
  // error.
  return ParseOptionalObject(*this, cursor, after_the, true, &parameters[0]);
}

void ZnFuncExists::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  using ThereIsCode = void (*)(ZnExecContext&, ZnExpression*, bool*);
  auto run = ZnFunctionOperation<ThereIsCode>(context, *this, s_there_is, "Interface.ThereIsAnObject");
  if (run == nullptr) return;
  // A reference that names nothing is a plain false.
  bool exists = false;
  // The chunk is passed as an expression and not resolved here, because resolving it first would
  // turn a missing object into an error instead of an answer.
  run(context, parameters[0], &exists);
  StoreBool(context, exists, r_value);
}

ZnParseStatus ZnFuncOwner::Parse(ZnScriptCursor& cursor, bool after_the) {
  return ParseOptionalObject(*this, cursor, after_the, true, &parameters[0]);
}

void ZnFuncOwner::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // The chunk's own error reports a reference that names nothing.
  if (!static_cast<ZnChunk*>(parameters[0])->GetObjectAndPart(context, &object, &part, true)) return;
  // Looked up after the object is resolved, so when both fail it is the missing object that is
  // reported.
  auto run = ZnFunctionOperation<ObjectTextCode>(context, *this, s_owner, "Interface.Owner");
  if (run == nullptr) return;
  ZnStringRef owner = nullptr;
  // The part goes along with the object, since the chunk resolves to the two together.
  run(context, object, part, &owner);
  StoreText(context, owner, r_value);
}

// ---- within, intersect ------------------------------------------------------------------

ZnParseStatus ZnFuncWithin::Parse(ZnScriptCursor& cursor, bool) {
  // Only the form with parentheses exists, so the "the" flag is ignored: within(object, point).
  SetPosition(cursor);
  if (!ZnFunctionNextIs(cursor, kZnTokenOpenParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorMissingOpenParenthesis);
  if (!ParseChunk(cursor, &parameters[0])) return ZnFunctionRefuse(cursor, kParseErrorWithinChunk);
  // A missing comma and a missing point give the same error. The test stops at the comma, so the
  // factor is parsed only after one was read.
  if (!ZnFunctionNextIs(cursor, kZnTokenComma) || !ParseFactor(cursor, &parameters[1]))
    return ZnFunctionRefuse(cursor, kParseErrorWithinPoint);
  if (!ZnFunctionNextIs(cursor, kZnTokenCloseParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorParameterListEnd);
  return kZnParseNormal;
}

void ZnFuncWithin::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // The object is resolved before the point is evaluated, so its error comes first. Neither leaves
  // a reference to release, which is why the later checks can simply return.
  if (!ResolveOrThrow(context, parameters[0], kExecErrorWithinObject, &object, &part)) return;
  ZnPoint point{0, 0};
  if (!ZnExecContextEvalExprAsPoint(context, parameters[1], kExecErrorWithinPoint, &point)) return;
  auto run = ZnFunctionOperation<WithinCode>(context, *this, s_within, "Interface.Within");
  if (run == nullptr) return;
  bool within = false;
  run(context, object, part, point, &within);
  StoreBool(context, within, r_value);
}

ZnParseStatus ZnFuncIntersect::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (!ZnFunctionNextIs(cursor, kZnTokenOpenParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorMissingOpenParenthesis);
  // Each object is a chunk of its own, and the second is parsed only after the comma was consumed.
  if (!ParseChunk(cursor, &parameters[0]) || !ZnFunctionNextIs(cursor, kZnTokenComma) ||
      !ParseChunk(cursor, &parameters[1]))
    return ZnFunctionRefuse(cursor, kParseErrorIntersect);
  // The comma decides whether a threshold was meant: intersect(a, b) leaves the third slot null,
  // while intersect(a, b, ) is refused. If there is no comma the token is put back, and the
  // parenthesis check below reads it.
  if (ZnFunctionNextIs(cursor, kZnTokenComma) &&
      (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &parameters[2]) || parameters[2] == nullptr))
    return ZnFunctionRefuse(cursor, kParseErrorIntersect);
  if (!ZnFunctionNextIs(cursor, kZnTokenCloseParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorParameterListEnd);
  return kZnParseNormal;
}

void ZnFuncIntersect::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnObjectBase* first = nullptr;
  ZnObjectBase* second = nullptr;
  uint32_t first_part = 0;
  uint32_t second_part = 0;
  // The second object is not resolved when the first fails, so one evaluation raises this error
  // once.
  if (!ResolveOrThrow(context, parameters[0], kExecErrorIntersectObject, &first, &first_part) ||
      !ResolveOrThrow(context, parameters[1], kExecErrorIntersectObject, &second, &second_part))
    return;
  bool overlap = false;
  // The threshold is passed on as a string and interpreted by the operation. Its presence alone
  // selects the operation that takes one.
  if (parameters[2] != nullptr) {
    ZnStringRef threshold = nullptr;
    if (!ZnExecContextEvalExprAsString(context, parameters[2], kExecErrorIntersectThreshold, &threshold)) return;
    auto run =
        ZnFunctionOperation<ThresholdCode>(context, *this, s_intersect_threshold, "Interface.IntersectWithThreshold");
    if (run != nullptr) run(context, first, first_part, second, second_part, threshold, &overlap);
    // Released before the null check on run, so the threshold is freed whether or not the
    // operation was bound.
    ZnValueReleaseInline(threshold);
    if (run == nullptr) return;
  } else {
    auto run = ZnFunctionOperation<IntersectCode>(context, *this, s_intersect, "Interface.Intersect");
    if (run == nullptr) return;
    run(context, first, first_part, second, second_part, &overlap);
  }
  StoreBool(context, overlap, r_value);
}

// ---- The selected family ------------------------------------------------------------------

ZnParseStatus ZnFuncSelected::Parse(ZnScriptCursor& cursor, bool after_the) {
  // The object is optional here: "the f" and "f()" leave the slot null and ask without an object.
  return ParseOptionalObject(*this, cursor, after_the, false, &parameters[0]);
}

void ZnFuncSelected::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // The kind picks the row and, with it, both lookups, so it has to be a valid index into
  // kSelectedOperations.
  const SelectedOperations& operations = kSelectedOperations[kind];
  ZnStringRef text = nullptr;
  // A null slot means that no object was written, not that one failed to resolve; that case raises
  // its error in the other branch.
  if (parameters[0] == nullptr) {
    auto run = ZnFunctionOperation<TextCode>(context, *this, s_selected[kind], operations.plain);
    if (run == nullptr) return;
    run(context, &text);
  } else {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!ResolveOrThrow(context, parameters[0], kExecErrorSelectedObject, &object, &part)) return;
    auto run = ZnFunctionOperation<ObjectTextCode>(context, *this, s_selected_of[kind], operations.of_object);
    if (run == nullptr) return;
    run(context, object, part, &text);
  }
  StoreText(context, text, r_value);
}

// ---- selectedButton ------------------------------------------------------------------------

ZnParseStatus ZnFuncSelectedButton::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  // "of" is required in every form. A full example is "the selectedButton of card family 3 of" and
  // an object: the layer word sets flag, the factor 3 goes to slot 0 and the object to slot 1.
  if (!NextIsOf(cursor)) return ZnFunctionRefuse(cursor, kParseErrorSelectedButtonOf);
  // "background" or "card" names the layer of the family's buttons.
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  bool layer_word = false;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
      cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal && entry->type == kZnKeywordTypeChunk) {
    // Only the low 16 bits name the layer, so whatever the id carries above them is masked off
    // before the comparison.
    const uint32_t layer = entry->id & 0xFFFF;
    if (layer == kLayerBackground || layer == kLayerCard) {
      // True for background, false for card. Without a layer word flag keeps the value that it
      // had.
      flag = layer == kLayerBackground;
      layer_word = true;
    }
  }
  // The word read was not a layer, most likely "family" itself, so it is put back and read again
  // below.
  if (!layer_word) cursor = before;
  // Saved again because the layer word, if there was one, is now consumed; the next rewind must
  // not go back before it.
  before = cursor;
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord ||
      cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal ||
      entry->type != kZnKeywordTypeProperty || (entry->id & 0xFFFF) != kPropertyFamily) {
    // Rewinds to the word that should have been "family", so that the error is reported there and
    // not after it.
    cursor = before;
    return ZnFunctionRefuse(cursor, kParseErrorSelectedButtonFamily);
  }
  if (!ParseFactor(cursor, &parameters[0])) return ZnFunctionRefuse(cursor, kParseErrorSelectedButtonNumber);
  // The object is optional, but once "of" is read a chunk has to follow. Without "of" the slot
  // stays null and Eval calls the operation that takes no object.
  if (NextIsOf(cursor) && !ParseChunk(cursor, &parameters[1]))
    return ZnFunctionRefuse(cursor, kParseErrorSelectedButtonObject);
  return kZnParseNormal;
}

void ZnFuncSelectedButton::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  uint32_t family = 0;
  // The signed result is written straight into the unsigned variable, so a negative number keeps
  // its bits: -1 reaches the operation as 4294967295.
  if (!ZnExecContextEvalExprAsInteger(context, parameters[0], kExecErrorSelectedButtonFamily,
                                      reinterpret_cast<int32_t*>(&family)))
    return;
  ZnStringRef text = nullptr;
  // The family number is evaluated before the object is resolved, so a bad number is reported
  // first.
  if (parameters[1] != nullptr) {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!ResolveOrThrow(context, parameters[1], kExecErrorSelectedButtonObject, &object, &part)) return;
    auto run =
        ZnFunctionOperation<SelectedButtonOfCode>(context, *this, s_selected_button_of, "Legacy.SelectedButtonOf");
    if (run == nullptr) return;
    // The flag carries the layer from Parse: true asks for the background's family, false for any
    // other case.
    run(context, flag, family, object, part, &text);
  } else {
    auto run = ZnFunctionOperation<SelectedButtonCode>(context, *this, s_selected_button, "Legacy.SelectedButton");
    if (run == nullptr) return;
    run(context, flag, family, &text);
  }
  StoreText(context, text, r_value);
}

// ---- mouse, topStack ------------------------------------------------------------------------

ZnParseStatus ZnFuncMouse::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOptionalParameter(cursor, after_the, &parameters[0]) == kZnParseNormal) return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorMouse);
}

void ZnFuncMouse::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  uint32_t button = 0;
  // With no parameter the button is 0, so "the mouse" and mouse(0) make the same call.
  if (!ZnExecContextEvalOptionalExprAsUnsignedInteger(context, parameters[0], 0, kExecErrorMouseButton, &button))
    return;
  auto run = ZnFunctionOperation<MouseCode>(context, *this, s_mouse, "Interface.Mouse");
  if (run == nullptr) return;
  ZnNameRef state = nullptr;
  run(context, button, &state);
  // The state is a name, not a string, so the check that StoreText makes is repeated here for the
  // other type. r_value takes over the name only on success.
  if (context.IsFailedStatus() || state == nullptr) {
    if (state != nullptr) ZnValueReleaseInline(state);
    return;
  }
  ZnExecValueSetValue(r_value, state);
}

ZnParseStatus ZnFuncTopStack::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOptionalParameter(cursor, after_the, &parameters[0]) == kZnParseNormal) return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorTopStack);
}

void ZnFuncTopStack::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef name = nullptr;
  // Decided by the written parameter and not by its value: topStack(0) still calls the operation
  // with an index, while topStack() calls the one without.
  if (parameters[0] != nullptr) {
    uint32_t index = 0;
    if (!ZnExecContextEvalExprAsUnsignedInteger(context, parameters[0], kExecErrorTopStack, &index)) return;
    auto run = ZnFunctionOperation<IndexTextCode>(context, *this, s_top_stack_of, "Interface.TopStackOf");
    if (run == nullptr) return;
    run(context, index, &name);
  } else {
    auto run = ZnFunctionOperation<TextCode>(context, *this, s_top_stack, "Interface.TopStack");
    if (run == nullptr) return;
    run(context, &name);
  }
  // Both branches hand over the name they received, and a failure in either operation is caught
  // here.
  StoreText(context, name, r_value);
}

// ---- controlAtLoc, screenRect ---------------------------------------------------------------

ZnParseStatus ZnFuncControlAtLoc::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOneParameter(cursor, after_the, &parameters[0]) == kZnParseNormal) return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorControlAtLoc);
}

void ZnFuncControlAtLoc::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnPoint point{0, 0};
  // The point is evaluated before the lookup and holds no reference, so an unbound operation can
  // return without a release.
  if (!ZnExecContextEvalExprAsPoint(context, parameters[0], kExecErrorControlAtLoc, &point)) return;
  // The node's screen flag selects the operation. Both take a point and return text, so one
  // pointer type serves, but each keeps its own lookup. Only the chosen operation is looked up, so
  // the other may be unbound.
  auto run = screen ? ZnFunctionOperation<PointTextCode>(context, *this, s_control_at_screen_loc,
                                                         "Interface.ControlAtScreenLoc")
                    : ZnFunctionOperation<PointTextCode>(context, *this, s_control_at_loc, "Interface.ControlAtLoc");
  if (run == nullptr) return;
  ZnStringRef control = nullptr;
  run(context, point, &control);
  StoreText(context, control, r_value);
}

// There is nothing to evaluate; the node's plural flag is all that varies between calls of this
// operation.
void ZnFuncScreenRects::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  auto run = ZnFunctionOperation<ScreenRectCode>(context, *this, s_screen_rect, "Interface.ScreenRect");
  if (run == nullptr) return;
  ZnStringRef rect = nullptr;
  run(context, 0, plural, 0, &rect);
  StoreText(context, rect, r_value);
}

// ---- measureText ------------------------------------------------------------------------------

ZnParseStatus ZnFuncMeasureText::Parse(ZnScriptCursor& cursor, bool) {
  // The text comes first in the script but the object is what Eval resolves first. The slots
  // follow the script: 0 text, 1 object, 2 mode.
  SetPosition(cursor);
  if (!ZnFunctionNextIs(cursor, kZnTokenOpenParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorMissingOpenParenthesis);
  if (!ParseFactor(cursor, &parameters[0])) return ZnFunctionRefuse(cursor, kParseErrorMeasureText);
  // The comma and the object share one error, and the chunk is parsed only after the comma was
  // read.
  if (!ZnFunctionNextIs(cursor, kZnTokenComma) || !ParseChunk(cursor, &parameters[1]))
    return ZnFunctionRefuse(cursor, kParseErrorMeasureChunk);
  // The mode is optional, but a comma commits to it. Without one the slot stays null and Eval
  // passes on no mode of the script's own.
  if (ZnFunctionNextIs(cursor, kZnTokenComma) && !ParseFactor(cursor, &parameters[2]))
    return ZnFunctionRefuse(cursor, kParseErrorMeasureMode);
  if (!ZnFunctionNextIs(cursor, kZnTokenCloseParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorParameterListEnd);
  return kZnParseNormal;
}

void ZnFuncMeasureText::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // Resolved before the strings are evaluated, so a missing object returns while nothing is held.
  // The part is received but not passed on, since the operation takes the object alone.
  if (!ResolveOrThrow(context, parameters[1], kExecErrorMeasureObject, &object, &part)) return;
  ZnStringRef text = nullptr;
  ZnStringRef mode = nullptr;
  if (!ZnExecContextEvalExprAsString(context, parameters[0], kExecErrorMeasureText, &text)) return;
  // Text and mode raise the same error. The text is already held by now, so a failing mode has to
  // release it before returning.
  if (!ZnExecContextEvalOptionalExprAsNullableString(context, parameters[2], kExecErrorMeasureText, &mode)) {
    ZnValueReleaseInline(text);
    return;
  }
  // Measuring waits for the fonts: the lookup raises the error that says so.
  auto run = ZnFunctionOperation<MeasureCode>(context, *this, s_measure_text, "Text.MeasureText");
  // Stays null if the operation could not be looked up; the releases below still run, so both
  // strings are freed on that path as well.
  ZnStringRef measured = nullptr;
  if (run != nullptr) run(context, object, text, mode, unicode, &measured);
  ZnValueReleaseInline(text);
  if (mode != nullptr) ZnValueReleaseInline(mode);
  // r_value is written only when the operation ran. StoreText then takes over the measured text or
  // releases it after a failure.
  if (run != nullptr) StoreText(context, measured, r_value);
}
