// Putting into chunks: marking a variable's text (padded with the missing
// lines or items), then replacing the marked range, inserting after it or
// before it. An unpadded mark is edited in the variable's own text in
// place; a padded one replaces the variable's value.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/object_interface.h"
#include "script/runtime_binding.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

// Stores a value into, after or before what a chunk names: a variable, a url, or the text of an
// object. Put wraps a plain value and hands it to PutTyped, which chooses the target. For a
// variable or object, the chunk is first marked as a start and end in the target's text, RangeOf
// turns that mark and the preposition into the range to replace, and the edit is made. If marking
// had to add missing lines or items, the edit happens in the padded copy, which then replaces the
// whole text.
bool IsDataRecord(const ZnExecValue& value) {
  return value.type == kZnExecTypeDataRef ||
         (ZnExecValueTypeIsValueRef(value.type) && ZnValueGetTypeCode(value.valueref) == kZnValueTypeCodeData);
}

// The variable's mode for a preposition; false for any other word.
bool ModeOf(uint32_t preposition, uint8_t* r_mode) {
  switch (preposition) {
    case kZnChunkPrepositionInto:
      *r_mode = kZnVariableSetInto;
      return true;
    case kZnChunkPrepositionAfter:
      *r_mode = kZnVariableSetAfter;
      return true;
    case kZnChunkPrepositionBefore:
      *r_mode = kZnVariableSetBefore;
      return true;
    default:
      return false;
  }
}

ZnMethodLookup s_put_into_url;

// Its result is false by design, so a caller can write "done || Refused(context)" and have the
// pending error dropped and the status set in one step.
bool Refused(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
  return false;
}

// A copy of the typed value as a string (a new reference).
bool TypedAsString(ZnExecContext& context, const ZnExecValue& value, ZnStringRef* r_string) {
  ZnExecValue copy = ZnExecValueMakeNone();
  // The conversion gets its own copy because the caller still owns the original; Put, for one,
  // releases its value after PutTyped returns.
  if (!ZnExecValueCopy(value, copy)) return false;
  ZnExecValue converted = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, copy, kZnExecTypeStringRef, converted);
  // The conversion call's outcome is read from the type of its result: anything but a string means
  // that it failed.
  if (converted.type != kZnExecTypeStringRef) return false;
  *r_string = converted.stringref;
  return true;
}

// The padded text with the range replaced by the value: bytes when both
// are data, else text (a new reference; the mark's text is consumed).
bool ReplaceInPadded(ZnExecContext& context, ZnTextMark& x_mark, ZnRange range, const ZnExecValue& value,
                     ZnValueRef* r_text) {
  // Bytes stay bytes only when both sides are data. Data marked for a value that is text falls
  // through and is converted to a string first.
  if (x_mark.HoldsData() && IsDataRecord(value)) {
    ZnDataRef data = static_cast<ZnDataRef>(x_mark.Take());
    ZnDataRef changed = nullptr;
    bool done = ZnDataMutableCopyAndRelease(data, &changed);
    // When no mutable copy could be made, the reference taken from the mark still has to be
    // dropped, so it moves to changed and the single release below covers both failures.
    if (!done) changed = data;
    done = done && ZnDataReplace(changed, range.start, range.count, value.dataref);
    if (!done) {
      ZnValueReleaseInline(changed);
      return false;
    }
    *r_text = changed;
    return true;
  }
  ZnStringRef text = nullptr;
  if (x_mark.HoldsData()) {
    // The mark keeps its data here and text is a new reference; the other branch takes the mark's
    // own string. Either way this function owns text afterwards.
    if (!ZnExecConvertToString(context, x_mark.text, &text)) return false;
  } else {
    text = static_cast<ZnStringRef>(x_mark.Take());
  }
  ZnStringRef changed = nullptr;
  bool done = ZnStringMutableCopyAndRelease(text, &changed);
  if (!done) changed = text;
  ZnStringRef replacement = nullptr;
  // The chain stops at the first failure, so replacement may still be null when it is released
  // below.
  done = done && TypedAsString(context, value, &replacement) && ZnStringReplace(changed, range, replacement);
  if (replacement != nullptr) ZnValueReleaseInline(replacement);
  if (!done) {
    ZnValueReleaseInline(changed);
    return false;
  }
  *r_text = changed;
  return true;
}

// The range that the preposition replaces in a marked range; false for a
// word that is no preposition of a put.
bool RangeOf(uint32_t preposition, const ZnTextMark& mark, ZnRange* r_range) {
  uint32_t start = mark.start;
  // An end before the start is treated as an empty range at the start. For a mark from 4 to 7,
  // "into" gives start 4 and count 3, "after" gives 7 and 0, and "before" gives 4 and 0.
  uint32_t end = mark.end > mark.start ? mark.end : mark.start;
  if (preposition == kZnChunkPrepositionAfter)
    start = end;
  else if (preposition == kZnChunkPrepositionBefore)
    end = start;
  else if (preposition != kZnChunkPrepositionInto)
    return false;
  *r_range = {start, end - start};
  return true;
}

// Stores the typed value into, after or before the marked range of the
// variable (or element).
bool PutTypedIntoMarkedVariable(ZnExecContext& context, const ZnExecValue& value, uint32_t preposition,
                                ZnVariableTextMark& x_mark) {
  ZnTextMark& mark = x_mark.mark;
  ZnRange range{0, 0};
  if (!RangeOf(preposition, mark, &range)) return Refused(context);

  // The padding exists only in the mark's text, so offsets in it don't fit the variable's own
  // value. The finished text is stored whole, with the "into" mode even for "after" and "before",
  // because the range has already placed the value.
  if (mark.growth != 0) {
    ZnValueRef text = nullptr;
    if (!ReplaceInPadded(context, mark, range, value, &text)) return Refused(context);
    bool stored = x_mark.variable->SetValue(context, text, kZnVariableSetInto);
    ZnValueReleaseInline(text);
    return stored || Refused(context);
  }
  ZnContainer* container = nullptr;
  // Without padding the offsets hold for the stored value, so it can be edited in place. The
  // container gives the variable and the keys that lead to the element, if one is named.
  if (!x_mark.variable->EvalContainer(context, container)) return Refused(context);
  ZnVariable* target = container->variable;
  bool done = false;
  if (mark.HoldsData() && IsDataRecord(value)) {
    done = target->ReplaceDataRange(context, value.dataref, range.start, range.count, container->keys,
                                    container->key_count);
  } else {
    ZnStringRef text = nullptr;
    done = TypedAsString(context, value, &text) &&
           target->ReplaceStringRange(context, text, range.start, range.count, container->keys,
                                      container->key_count);
    if (text != nullptr) ZnValueReleaseInline(text);
  }
  // The edits above use the container's keys, so it is deleted only after them, on success and
  // failure alike.
  ZnContainer::Delete(container);
  return done || Refused(context);
}

constexpr uint16_t kErrorPutNotString = 85;
constexpr uint16_t kErrorPutUnicode = 766;
// Used as an end that covers the whole text without knowing its length, both when marking a whole
// object and when a padded text replaces the old one.
constexpr uint32_t kWholeObjectEnd = 2147483647;
constexpr uint32_t kTypeField = 60;

// The typed value as data read as UTF-16 text in machine order (a new
// string).
bool UnicodeAsString(ZnExecContext& context, const ZnExecValue& value, ZnStringRef* r_string) {
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(value, copy)) return false;
  ZnExecValue data = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, copy, kZnExecTypeDataRef, data);
  if (data.type != kZnExecTypeDataRef) return false;
  const bool made = ZnStringCreateWithBytes(ZnDataGetBytePtr(data.dataref), ZnDataGetLength(data.dataref),
                                            kZnStringEncodingUTF16, false, r_string);
  // The data is released whether or not the string could be made from it.
  ZnExecValueRelease(data);
  return made;
}

// Stores the typed value into, after or before the marked range of the
// object's text: a padded mark gives the object the whole padded text.
bool PutTypedIntoObject(ZnExecContext& context, const ZnExecValue& value, uint32_t preposition, bool unicode,
                        ZnObjectTextMark& x_mark) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  // The object is checked before the value is converted, so an object without text gives its own
  // error and not one about the value.
  if (objects == nullptr || !objects->TakesText(x_mark.object))
    return ZnChunkRefuseObjectText(context, x_mark.object, kZnExecErrorChunkPutElements);
  // The unicode form is accepted for objects of type kTypeField alone.
  if (unicode && x_mark.object->GetType() != kTypeField) {
    ZnExecContextThrow(context, kErrorPutUnicode, nullptr);
    return Refused(context);
  }
  ZnRange range{0, 0};
  if (!RangeOf(preposition, x_mark.mark, &range)) return Refused(context);
  ZnStringRef text = nullptr;
  if (unicode) {
    // The unicode forms put UTF-16 text, given as data.
    if (!UnicodeAsString(context, value, &text)) {
      ZnExecContextThrow(context, kErrorPutUnicode, nullptr);
      return Refused(context);
    }
  } else if (!TypedAsString(context, value, &text)) {
    ZnExecContextThrow(context, kErrorPutNotString, nullptr);
    return Refused(context);
  }
  bool done = false;
  if (x_mark.mark.growth != 0) {
    ZnExecValue typed = ZnExecValueMakeNone();
    // From here typed holds the reference to text, so releasing typed below takes the place of
    // releasing text. The other branch releases text itself.
    ZnExecValueSetValue(typed, text);
    ZnValueRef padded = nullptr;
    // The cast to a string holds because typed is a string, never data, so ReplaceInPadded takes
    // its text branch.
    done = ReplaceInPadded(context, x_mark.mark, range, typed, &padded) &&
           objects->ReplaceText(x_mark.object, x_mark.part, 0, kWholeObjectEnd, static_cast<ZnStringRef>(padded));
    if (padded != nullptr) ZnValueReleaseInline(padded);
    ZnExecValueRelease(typed);
  } else {
    // ReplaceText takes a start and an end, not a count: start 4 and count 3 are passed as 4 and
    // 7. For "after" on a whole object both are 2147483647.
    done = objects->ReplaceText(x_mark.object, x_mark.part, range.start, range.start + range.count, text);
    ZnValueReleaseInline(text);
  }
  return done || Refused(context);
}

}  // namespace

// Finds the object and marks the chunk in a copy of its text. With pad, missing parts are added to
// that copy; the object itself is not changed here. On success the object is not null.
bool ZnChunk::MarkObjectText(ZnExecContext& context, bool include, bool pad, ZnObjectTextMark& r_mark) {
  if (!ResolveObject(context, true, &r_mark.object, &r_mark.part) || r_mark.object == nullptr) {
    context.status = kZnExecStatusError;
    return ChunkFails(context, kZnExecErrorChunkNoObject);
  }
  r_mark.chunk_type = GetTextChunkType();
  // A whole object needs no text, so none is copied: the mark holds null and runs from 0 to
  // kWholeObjectEnd.
  if (HasNoTextParts()) {
    r_mark.mark.Reset(nullptr);
    r_mark.mark.start = 0;
    r_mark.mark.end = kWholeObjectEnd;
    return true;
  }
  ZnStringRef text = nullptr;
  // No error is thrown here because the copy helper has already reported one.
  if (!ZnChunkCopyObjectText(context, r_mark.object, r_mark.part, kZnExecErrorChunkElements, &text)) return false;
  r_mark.mark.Reset(text);
  if (!MarkText(context, pad, include, r_mark.mark)) return ChunkFails(context, kZnExecErrorChunkMark);
  return true;
}

// Needs a chunk whose variable is set. Without text parts only the variable and chunk type 0 are
// filled in, and the mark is left as the caller gave it.
bool ZnChunk::MarkVariable(ZnExecContext& context, bool include, bool pad, ZnVariableTextMark& r_mark) {
  r_mark.variable = variable;
  r_mark.chunk_type = GetTextChunkType();
  if (HasNoTextParts()) return true;
  ZnValueRef text = nullptr;
  if (!FetchText(context, r_mark.chunk_type == kZnChunkTypeByte && !HasTextParts(), &text))
    return ChunkFails(context, kZnExecErrorChunkMark);
  r_mark.mark.Reset(text);
  if (!MarkText(context, pad, include, r_mark.mark)) return ChunkFails(context, kZnExecErrorChunkMark);
  return true;
}

// Targets are tried in a fixed order: elements are refused, then come a variable, a url, and last
// an object. The unicode flag matters only for an object; the other targets ignore it.
bool ZnChunk::PutTyped(ZnExecContext& context, uint32_t preposition, const ZnExecValue& value, bool unicode) {
  if (elements_ != nullptr) return ChunkFails(context, kZnExecErrorChunkPutElements);
  if (variable != nullptr) {
    // A whole variable needs no mark, as it can store, append or prepend by mode itself.
    if (HasNoTextParts()) {
      uint8_t mode = 0;
      if (!ModeOf(preposition, &mode)) return Refused(context);
      return variable->Set(context, value, mode) || Refused(context);
    }
    ZnVariableTextMark mark;
    if (!MarkVariable(context, false, true, mark)) return false;
    return PutTypedIntoMarkedVariable(context, value, preposition, mark);
  }
  if (url_ != nullptr) return PutIntoUrl(context, preposition, value);
  ZnObjectTextMark mark;
  if (!MarkObjectText(context, false, true, mark)) return false;
  return PutTypedIntoObject(context, value, preposition, unicode, mark);
}

bool ZnChunk::PutIntoUrl(ZnExecContext& context, uint32_t preposition, const ZnExecValue& value) {
  using PutCode = void (*)(ZnExecContext&, ZnValueRef, uint32_t, ZnStringRef, bool, uint32_t, uint32_t);
  // A url header is kept in the same field as a url but can't be put into, so it is refused before
  // anything is evaluated.
  if (url_->type != kZnChunkTypeUrl) return ChunkFails(context, kZnExecErrorChunkVariableSource);
  PutCode put = ZnRuntimeOperation<PutCode>(context, s_put_into_url, "put", "Network.PutIntoUrl");
  if (put == nullptr) return false;
  ZnStringRef url = nullptr;
  if (!ZnExecContextEvalExprAsString(context, url_->start, kZnExecErrorChunkVariableSource, &url)) return false;
  // With text parts the range is marked in the url's current content.
  bool ranged = !HasNoTextParts();
  uint32_t start = 0;
  uint32_t end = 0;
  // Only the two offsets leave this block. Without text parts they stay 0, and ranged tells the
  // operation to disregard them.
  if (ranged) {
    ZnValueRef text = nullptr;
    ZnTextMark mark;
    if (!FetchText(context, GetTextChunkType() == kZnChunkTypeByte && !HasTextParts(), &text)) {
      ZnValueReleaseInline(url);
      return ChunkFails(context, kZnExecErrorChunkMark);
    }
    mark.Reset(text);
    if (!MarkText(context, true, false, mark)) {
      ZnValueReleaseInline(url);
      return ChunkFails(context, kZnExecErrorChunkMark);
    }
    start = mark.start;
    end = mark.end;
  }
  ZnExecValue copy = ZnExecValueMakeNone();
  ZnValueRef held = nullptr;
  // The operation takes a plain value reference, so a copy of the typed value is converted. From
  // this point url is held too and must be released on each way out.
  if (!ZnExecValueCopy(value, copy) || !ZnExecValueToValueRef(context, copy, &held)) {
    ZnValueReleaseInline(url);
    return Refused(context);
  }
  put(context, held, preposition, url, ranged, start, end);
  ZnValueReleaseInline(held);
  ZnValueReleaseInline(url);
  // The operation returns nothing, so whether the put worked is read from the context's status.
  return !context.IsFailedStatus();
}

bool ZnChunk::Put(ZnExecContext& context, uint32_t preposition, ZnValueRef value, bool unicode) {
  ZnExecValue typed = ZnExecValueMakeNone();
  // A null value is put as kZnEmptyString. The extra reference is the one that releasing typed
  // gives up, so the caller's own reference is untouched.
  ZnExecValueSetValue(typed, ZnValueRetainInline(value != nullptr ? value : kZnEmptyString));
  bool put = PutTyped(context, preposition, typed, unicode);
  ZnExecValueRelease(typed);
  return put;
}
