// Evaluating chunks: the source's text, narrowed level by level (line,
// paragraph, sentence, item, word, true word, token, char, code point,
// code unit, byte) and copied; marking for changes; and "the number of"
// chunks of a type.
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"
#include "script/object_interface.h"
#include "script/runtime_binding.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

// While this is null, a chunk of a url fails with kZnExecErrorChunkVariableSource.
ZnChunkUrlFetch s_url_fetch = nullptr;

bool IsData(ZnValueRef value) { return value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeData; }

// The text that a plain variable holds, shared rather than copied: reading
// a chunk never freezes a text that the script goes on editing in place.
// False when the expression is no plain variable holding a string or data.
bool BorrowVariableText(ZnExecContext& context, ZnExpression* expression, ZnValueRef* r_text) {
  if (expression == nullptr) return false;
  ZnVariable* target = expression->EvalVariable(context);
  // Other types, such as numbers, have no text to share; the caller evaluates and converts them
  // instead.
  if (target == nullptr ||
      (target->value.type != kZnExecTypeStringRef && target->value.type != kZnExecTypeDataRef))
    return false;
  *r_text = ZnValueRetainInline(target->value.valueref);
  return true;
}

// The value as a string, or as data (a new reference; the record is
// consumed). False with status 0 and no error.
bool TextOfKind(ZnExecContext& context, ZnExecValue& x_value, bool as_data, ZnValueRef* r_text) {
  ZnExecValue converted = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, x_value, as_data ? kZnExecTypeDataRef : kZnExecTypeStringRef, converted);
  // Failure is told by the type left at none, not by the status, which is then set here so that
  // callers can simply return.
  if (converted.type == kZnExecTypeNone) {
    context.status = kZnExecStatusError;
    return false;
  }
  *r_text = converted.valueref;
  return true;
}

}  // namespace

void ZnChunkSetUrlFetch(ZnChunkUrlFetch fetch) { s_url_fetch = fetch; }

// Returns false so that a caller can throw and fail in one statement.
bool ZnChunk::ChunkFails(ZnExecContext& context, uint16_t code) {
  ZnExecContextThrow(context, code, nullptr);
  return false;
}

// Tries the sources in a fixed order: the variable, then a url or object, then the owner form,
// then the child expression. The value keeps its own type; turning it into string or data is left
// to TextOfKind.
bool ZnChunk::EvalSource(ZnExecContext& context, ZnExecValue& r_value) {
  r_value = ZnExecValueMakeNone();
  if (variable != nullptr) {
    variable->Eval(context, r_value);
    if (!context.IsFailedStatus()) return true;
    // Evaluating the variable may have moved the context's position, so the chunk's own is put
    // back before the error is thrown.
    context.line = line;
    context.column = column;
    return ChunkFails(context, kZnExecErrorChunkVariableSource);
  }
  // With object parts present the url branch is skipped, and the text is that of the object which
  // ResolveObject finds.
  if (child_ == nullptr || url_ != nullptr || !HasNoObjectParts()) {
    if (url_ != nullptr && HasNoObjectParts()) {
      // The url's content is the text.
      if (s_url_fetch == nullptr || url_->type != kZnChunkTypeUrl)
        return ChunkFails(context, kZnExecErrorChunkVariableSource);
      ZnStringRef url = nullptr;
      if (!ZnExecContextEvalExprAsString(context, url_->start, kZnExecErrorChunkVariableSource, &url)) return false;
      ZnValueRef content = nullptr;
      s_url_fetch(context, url, &content);
      ZnValueReleaseInline(url);
      // The fetch may fail after delivering something, so content is released on this path too.
      if (context.IsFailedStatus()) {
        ZnValueReleaseInline(content);
        return false;
      }
      ZnExecValueSetValue(r_value, content);
      return true;
    }
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!ResolveObject(context, true, &object, &part) || object == nullptr)
      return ChunkFails(context, kZnExecErrorChunkNoObject);
    ZnStringRef text = nullptr;
    if (!ZnChunkCopyObjectText(context, object, part, kZnExecErrorChunkElements, &text)) return false;
    ZnExecValueSetValue(r_value, text);
    return true;
  }
  if (source == kZnChunkSourceOwner) {
    // The owner form reads as the owner's name.
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    // The cast is unchecked: a source of kZnChunkSourceOwner requires child_ to be a ZnChunk.
    auto* owned = static_cast<ZnChunk*>(child_);
    if (!owned->GetObjectAndPart(context, &object, &part, true)) return ChunkFails(context, kZnExecErrorChunkOwner);
    ZnObjectAccess* access = ZnScriptGetObjectAccess();
    if (!access->GetProperty(context, object, part, kZnChunkOwnerProperty, nullptr, false, r_value)) {
      context.status = kZnExecStatusError;
      return false;
    }
    return true;
  }
  child_->Eval(context, r_value);
  if (!context.IsFailedStatus()) return true;
  // A failed evaluation may have left a partial value, which is released before the error is
  // thrown.
  ZnExecValueRelease(r_value);
  return ChunkFails(context, kZnExecErrorChunkSource);
}

// Delivers a new reference to the source's text, as data or as a string. A plain variable is
// borrowed first; everything else goes through EvalSource and a conversion.
bool ZnChunk::FetchText(ZnExecContext& context, bool as_data, ZnValueRef* r_text) {
  // The child stands for the text only when no url, object part or owner form changes its meaning.
  // In the owner form, the child names the object whose owner is wanted.
  ZnExpression* plain = variable;
  if (plain == nullptr && child_ != nullptr && url_ == nullptr && HasNoObjectParts() &&
      source != kZnChunkSourceOwner)
    plain = child_;
  ZnValueRef text = nullptr;
  if (BorrowVariableText(context, plain, &text)) {
    if (IsData(text) == as_data) {
      *r_text = text;
      return true;
    }
    // TextOfKind consumes a record, so the borrowed reference is handed over in one and isn't
    // released here.
    ZnExecValue held = ZnExecValueMakeNone();
    ZnExecValueSetValue(held, text);
    return TextOfKind(context, held, as_data, r_text);
  }
  ZnExecValue value = ZnExecValueMakeNone();
  return EvalSource(context, value) && TextOfKind(context, value, as_data, r_text);
}

// Without text parts the source's value is delivered as it is, with no conversion to string.
// Otherwise the text is fetched, narrowed to a range by MarkForEval, and that range copied.
void ZnChunk::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  if (elements_ != nullptr) {
    ChunkFails(context, kZnExecErrorChunkElements);
    return;
  }
  if (HasNoTextParts()) {
    EvalSource(context, r_value);
    return;
  }
  if (IsObjectLine()) {
    EvalObjectLine(context, r_value);
    return;
  }
  // Only a byte part takes the text as data from the start; a byte part
  // under other parts turns the mark into data when its level comes.
  ZnValueRef text = nullptr;
  if (!FetchText(context, GetTextChunkType() == kZnChunkTypeByte && !HasTextParts(), &text)) return;
  ZnTextMark mark;
  mark.Reset(text);
  if (!MarkForEval(context, mark)) return;
  r_value = ZnExecValueMakeNone();
  // A byte level may have replaced the string by data, so the copy goes by what the mark now
  // holds, not by the text fetched above. The type is set only once the copy succeeds; until then
  // r_value stays none.
  if (mark.HoldsData()) {
    if (ZnChunkCopyDataRange(context, static_cast<ZnDataRef>(mark.text), mark.start, mark.end, &r_value.dataref))
      r_value.type = kZnExecTypeDataRef;
  } else if (ZnChunkCopySubstring(context, static_cast<ZnStringRef>(mark.text), mark.start, mark.end,
                                  &r_value.stringref)) {
    r_value.type = kZnExecTypeStringRef;
  }
}

bool ZnChunk::IsObjectLine() const {
  const ZnChunkPart* part = TextPart(kZnChunkTypeLine);
  return variable == nullptr && url_ == nullptr && !HasNoObjectParts() && source != kZnChunkSourceOwner &&
         source != kZnChunkSourceFunction && IsLineOnly() && part != nullptr &&
         part->selector == kZnChunkSelectorExpression;
}

void ZnChunk::EvalObjectLine(ZnExecContext& context, ZnExecValue& r_value) {
  r_value = ZnExecValueMakeNone();
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  if (!ResolveObject(context, true, &object, &part) || object == nullptr) {
    ChunkFails(context, kZnExecErrorChunkNoObject);
    return;
  }
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnStringRef delimiter = context.GetLineDelimiter();
  const bool by_lines = objects != nullptr && objects->KeepsLines(object) && delimiter != nullptr &&
                        ZnStringGetLength(delimiter) == 1 && ZnStringGetCharAtIndex(delimiter, 0) == '\n';
  int32_t position = 0;
  if (by_lines) {
    if (!ZnExecContextEvalExprAsInteger(context, TextPart(kZnChunkTypeLine)->start, kZnExecErrorChunkRangeStart,
                                        &position))
      return;
    if (position >= 1) {
      ZnStringRef line_text = nullptr;
      const auto line = static_cast<uint32_t>(position);
      if (!objects->CopyLines(object, part, line, line, &line_text)) {
        context.status = kZnExecStatusError;
        return;
      }
      ZnExecValueSetValue(r_value, line_text);
      return;
    }
  }
  ZnStringRef text = nullptr;
  if (!ZnChunkCopyObjectText(context, object, part, kZnExecErrorChunkElements, &text)) return;
  ZnTextMark mark;
  mark.Reset(text);
  // A position counted from the end goes through the whole text, already
  // evaluated.
  const bool marked = by_lines ? ZnChunkMarkDelimitedRange(context, kZnChunkTypeLine, delimiter, position, position, mark)
                               : MarkForEval(context, mark);
  if (!marked) return;
  if (ZnChunkCopySubstring(context, static_cast<ZnStringRef>(mark.text), mark.start, mark.end, &r_value.stringref))
    r_value.type = kZnExecTypeStringRef;
}

// ---- Marking -----------------------------------------------------------------------

bool ZnChunk::MarkLevel(ZnExecContext& context, const ZnChunkPart& part, bool for_eval, bool pad, bool include,
                        bool finer, ZnTextMark& x_mark) {
  // Narrows the mark by one chunk part. Selectors become a first and last position where possible;
  // the others are left to ZnChunkMarkOrdinal. Outside evaluation, every ordinal goes there.
  const uint32_t selector = part.selector;
  int32_t first = 0;
  int32_t last = 0;
  bool by_position = selector == kZnChunkSelectorExpression || selector == kZnChunkSelectorRange;
  if (for_eval && !by_position) {
    // Evaluation reads "first" to "tenth" and "last" as positions.
    if (selector >= kZnChunkOrdinalFirst && selector <= kZnChunkOrdinalTenth) {
      // Relies on the ordinals from first to tenth being consecutive: third is
      // kZnChunkOrdinalFirst + 2, which gives 3.
      first = last = static_cast<int32_t>(selector - kZnChunkOrdinalFirst + 1);
      by_position = true;
    } else if (selector == kZnChunkOrdinalLast) {
      // Negative positions count from the end, so -1 is the last chunk.
      first = last = -1;
      by_position = true;
    } else if (selector != kZnChunkOrdinalMiddle && selector != kZnChunkOrdinalAny) {
      // Middle and any depend on how many chunks there are, so they stay ordinals; a selector
      // outside those handled here is an error.
      return ChunkFails(context, kZnExecErrorChunkOrdinal);
    }
  }
  if (!by_position)
    return ZnChunkMarkOrdinal(context, part.type, selector, pad, include, finer, x_mark);
  // Tested again because by_position also holds for ordinals turned into positions above, which
  // have no expression to evaluate.
  if (selector == kZnChunkSelectorExpression || selector == kZnChunkSelectorRange) {
    if (!ZnExecContextEvalExprAsInteger(context, part.start, kZnExecErrorChunkRangeStart, &first)) return false;
    // A single position is a range of one: word 4 marks 4 to 4.
    last = first;
    if (selector == kZnChunkSelectorRange &&
        !ZnExecContextEvalExprAsInteger(context, part.end, kZnExecErrorChunkRangeEnd, &last))
      return false;
  }
  // Evaluated lines and items are marked by their delimiter alone. The pad, include and finer
  // flags aren't passed on, and MarkForEval gives them as false.
  if (for_eval && (part.type == kZnChunkTypeLine || part.type == kZnChunkTypeItem))
    return ZnChunkMarkDelimitedRange(context, part.type,
                                     part.type == kZnChunkTypeLine ? context.GetLineDelimiter()
                                                                   : context.GetItemDelimiter(),
                                     first, last, x_mark);
  return ZnChunkMarkRange(context, part.type, first, last, pad, include, finer, x_mark);
}

bool ZnChunk::MarkForEval(ZnExecContext& context, ZnTextMark& x_mark) {
  for (uint32_t type = kZnChunkTypeLine; type <= kZnChunkTypeByte; ++type) {
    ZnChunkPart* part = TextPart(type);
    if (part != nullptr && !MarkLevel(context, *part, true, false, false, false, x_mark)) return false;
  }
  return true;
}

// Marks for a change rather than for reading, so pad and include reach every level. Growth is
// cleared first so that none is carried over from earlier use of the mark.
bool ZnChunk::MarkText(ZnExecContext& context, bool pad, bool include, ZnTextMark& x_mark) {
  x_mark.growth = 0;
  bool finer = false;
  for (uint32_t type = kZnChunkTypeLine; type <= kZnChunkTypeByte; ++type) {
    ZnChunkPart* part = TextPart(type);
    if (part == nullptr) continue;
    // Finer says whether a smaller part follows. For char 1 of word 2, the word sees true because
    // of the char, and the char level keeps that true; for a char part alone it stays false.
    if (type <= kZnChunkTypeTrueWord) {
      // A token part never counts as finer; the finer levels reuse the flag
      // of the last coarser one.
      finer = false;
      for (uint32_t after = type + 1; after <= kZnChunkTypeByte; ++after)
        if (after != kZnChunkTypeToken && TextPart(after) != nullptr) finer = true;
    }
    if (!MarkLevel(context, *part, false, pad, include, type == kZnChunkTypeByte ? false : finer, x_mark))
      return false;
  }
  return true;
}

// ---- Counting ------------------------------------------------------------------------

bool ZnChunk::Count(ZnExecContext& context, uint32_t type, uint32_t layer, uint32_t* r_count) {
  *r_count = 0;
  // Types below line are counted as objects, the rest in the chunk's evaluated value.
  if (type < kZnChunkTypeLine) {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    // A reference that names nothing fails with its own error rather than
    // counting the default stack in its place.
    if (!ResolveObject(context, true, &object, &part)) {
      context.status = kZnExecStatusError;
      return false;
    }
    // Resolving succeeded without naming an object, so the count is taken in the default stack.
    if (object == nullptr) object = Zndefaultstack.Get();
    ZnObjectInterface* objects = ZnScriptGetObjectInterface();
    // With no stack or no object interface the answer is a successful 0.
    if (object == nullptr || objects == nullptr) return true;
    // Object counts are capped, so 70000 is reported as 65535. Counts in text have no such cap.
    const uint32_t count = objects->CountObjects(object, type, layer);
    *r_count = count > 65535 ? 65535 : count;
    return true;
  }
  ZnExecValue value = ZnExecValueMakeNone();
  Eval(context, value);
  if (context.IsFailedStatus()) {
    ZnExecValueRelease(value);
    return ChunkFails(context, kZnExecErrorChunkCount);
  }
  if (type == kZnChunkTypeElement) {
    ZnValueRef held = nullptr;
    if (ZnExecValueToValueRef(context, value, &held)) {
      // A value that is no array has 0 elements, which is no error.
      if (ZnValueGetTypeCode(held) == kZnValueTypeCodeArray) *r_count = ZnArrayGetCount(static_cast<ZnArrayRef>(held));
      ZnValueReleaseInline(held);
      return true;
    }
    return ChunkFails(context, kZnExecErrorChunkCount);
  }
  ZnValueRef text = nullptr;
  // Bytes are counted on data, other types on a string. The value is consumed here, so it needs no
  // release on either path.
  if (!TextOfKind(context, value, type == kZnChunkTypeByte, &text)) return ChunkFails(context, kZnExecErrorChunkCount);
  bool counted = true;
  if (type == kZnChunkTypeByte)
    *r_count = ZnDataGetLength(static_cast<ZnDataRef>(text));
  else
    counted = ZnChunkCountInString(context, type, static_cast<ZnStringRef>(text), r_count);
  // Released before the result is tested, so a failed count doesn't keep the text.
  ZnValueReleaseInline(text);
  return counted || ChunkFails(context, kZnExecErrorChunkCount);
}
