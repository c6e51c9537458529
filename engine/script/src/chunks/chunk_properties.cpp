// Properties of the object a chunk names: custom properties through the
// object's custom property road, built-in ones through its property table.
#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"
#include "script/object_interface.h"
#include "script/property_values.h"
#include "script/runtime_binding.h"

namespace {

// Reads and writes properties of the object a chunk resolves to, leaving the property work itself
// to the ZnObjectAccess interface. Custom properties go through GetObjectForProperty, which turns
// away a chunk that denotes text. Other properties either take a short path for a chunk that
// plainly names a whole object, or mark a range of the object's text and pass that range on. While
// an object is being found or marked, the context carries the chunk's own line and column, and the
// caller's position is put back before returning.
constexpr uint16_t kErrorRangeOfNoText = 65;
constexpr uint16_t kErrorNoObject = 77;
constexpr uint16_t kErrorTextRange = 90;

// A custom property changed.
constexpr uint32_t kPropertyCustom = 360;

}  // namespace

// Without an object interface, or when the copy fails, the refusal helper reports the error and
// its false becomes the result. A caller can therefore return false at once, without throwing
// again.
bool ZnChunkCopyObjectText(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint16_t code,
                           ZnStringRef* r_text) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects != nullptr && objects->CopyText(object, part, r_text)) return true;
  return ZnChunkRefuseObjectText(context, object, code);
}

// The result is false on each path, so callers can return the call directly. Object types 43, 44
// and 54 get a "not available" error and the caller's code is dropped; other types throw that
// code. The object must not be null, since its type is read first.
bool ZnChunkRefuseObjectText(ZnExecContext& context, ZnObjectBase* object, uint16_t code) {
  switch (object->GetType()) {
    case 43:
    case 44:
    case 54:
      ZnExecContextThrowNotAvailable(context, "the text of an object", nullptr);
      break;
    default:
      ZnExecContextThrow(context, code, nullptr);
      break;
  }
  context.status = kZnExecStatusError;
  return false;
}

bool ZnChunk::GetObjectForProperty(ZnExecContext& context, ZnObjectBase** r_object, uint32_t* r_part) {
  const uint16_t saved_line = context.line;
  const uint16_t saved_column = context.column;
  // Errors thrown below should point at the chunk, not at whatever the statement was doing, so the
  // position is swapped until the object is settled.
  context.line = line;
  context.column = column;
  bool found = false;
  // A missing object is tested before text, so a text chunk of an object that can't be found fails
  // with 77, not 90. A true result with a null object also counts as not found.
  if (!ResolveObject(context, true, r_object, r_part) || *r_object == nullptr) {
    context.status = kZnExecStatusError;
    ZnExecContextThrow(context, kErrorNoObject, nullptr);
  } else if (DenotesText()) {
    context.status = kZnExecStatusError;
    ZnExecContextThrow(context, kErrorTextRange, nullptr);
  } else {
    found = true;
  }
  context.line = saved_line;
  context.column = saved_column;
  // ResolveObject may have filled both outputs before DenotesText refused the chunk, so they are
  // cleared to keep a failed call from leaking an object to the caller.
  if (!found) {
    *r_object = nullptr;
    *r_part = 0;
  }
  return found;
}

bool ZnChunk::GetCustomProperty(ZnExecContext& context, ZnNameRef name, ZnNameRef key, ZnExecValue& r_value) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  if (!GetObjectForProperty(context, &object, &part)) return false;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  // A null key and an empty key mean the same: the name is looked up in the object's current set.
  if (key == nullptr || ZnNameIsEmpty(key))
    return access->GetCustomPropertyOfCurrentSet(context, object, name, r_value);
  return access->GetCustomProperty(context, object, name, key, r_value);
}

bool ZnChunk::SetCustomProperty(ZnExecContext& context, ZnNameRef name, ZnNameRef key, const ZnExecValue& value) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  if (!GetObjectForProperty(context, &object, &part)) return false;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (key == nullptr || ZnNameIsEmpty(key))
    return access->SetCustomPropertyOfCurrentSet(context, object, name, value, kPropertyCustom);
  // The change is announced only after the store succeeded. The branch above hands kPropertyCustom
  // to the access call instead and makes no announcement here.
  if (!access->SetCustomProperty(context, object, name, key, value)) return false;
  access->NotePropertyChanged(object, kPropertyCustom);
  return true;
}

namespace {

// The object of a property that is not custom, and the range of its text
// that the chunk marks (chunk type 0: the whole object). A range of an
// object that holds no text fails with error 65.
bool MarkTextProperty(ZnExecContext& context, ZnChunk& chunk, bool is_get, ZnObjectTextMark& r_mark) {
  const uint16_t saved_line = context.line;
  const uint16_t saved_column = context.column;
  context.line = chunk.line;
  context.column = chunk.column;
  bool found = true;
  if (!chunk.HasNoTextParts()) {
    // The object is asked first, so that a range of one without text fails
    // as such rather than as text that cannot be read.
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    ZnObjectInterface* objects = ZnScriptGetObjectInterface();
    found = chunk.ResolveObject(context, true, &object, &part);
    // A missing object interface counts as an object that takes no text. A null object passes this
    // test and is left for MarkObjectText to report.
    if (found && object != nullptr && (objects == nullptr || !objects->TakesText(object))) {
      ZnExecContextThrow(context, kErrorRangeOfNoText, nullptr);
      found = false;
    }
  }
  // The short circuit keeps marking from adding a second error after the one above. A set pads the
  // text so that a missing line can be given a property; a get never pads.
  found = found && chunk.MarkObjectText(context, false, !is_get, r_mark);
  context.line = saved_line;
  context.column = saved_column;
  if (!found) context.status = kZnExecStatusError;
  return found;
}

// A chunk that names a whole object whatever it resolves to: no text parts,
// and no value source whose text may bring some.
bool NamesWholeObject(const ZnChunk& chunk) {
  return chunk.source != kZnChunkSourceVariable && chunk.source != kZnChunkSourceExpression && chunk.HasNoTextParts();
}

// The object of a property of the whole object, found as marking its text
// would find it, without a mark.
bool ResolveWholeObject(ZnExecContext& context, ZnChunk& chunk, ZnObjectBase** r_object, uint32_t* r_part) {
  const uint16_t saved_line = context.line;
  const uint16_t saved_column = context.column;
  context.line = chunk.line;
  context.column = chunk.column;
  const bool found = chunk.ResolveObject(context, true, r_object, r_part) && *r_object != nullptr;
  if (!found) ZnExecContextThrow(context, kZnExecErrorChunkNoObject, nullptr);
  context.line = saved_line;
  context.column = saved_column;
  if (!found) context.status = kZnExecStatusError;
  return found;
}

// Converts unsigned mark offsets to the signed range the property calls take. No reference to the
// text is taken here, so the mark has to outlive the range.
ZnTextChunkRef RangeOf(const ZnObjectTextMark& mark) {
  constexpr uint32_t kEnd = 2147483647;
  ZnTextChunkRef range = {};
  range.chunk_type = mark.chunk_type;
  range.text = mark.mark.text;
  // Offsets are capped before the cast so that they can't turn negative: 3000000000 becomes
  // 2147483647.
  range.start = static_cast<int32_t>(mark.mark.start > kEnd ? kEnd : mark.mark.start);
  range.finish = static_cast<int32_t>(mark.mark.end > kEnd ? kEnd : mark.mark.end);
  range.added = mark.mark.growth;
  range.lines_only = mark.chunk_type == kZnChunkTypeLine;
  return range;
}

}  // namespace

bool ZnChunk::GetTextProperty(ZnExecContext& context, uint32_t property, ZnNameRef index, bool effective,
                              ZnExecValue& r_value) {
  // The short path needs no text mark. A variable or expression source goes the longer way even
  // without text parts.
  if (NamesWholeObject(*this)) {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!ResolveWholeObject(context, *this, &object, &part)) return false;
    if (ZnScriptGetObjectAccess()->GetProperty(context, object, part, property, index, effective, r_value))
      return true;
    context.status = kZnExecStatusError;
    return false;
  }
  ZnObjectTextMark mark;
  if (!MarkTextProperty(context, *this, true, mark)) return false;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  bool done = false;
  // Type 0 means the chunk had no text parts, so the property belongs to the object as a whole and
  // the mark's offsets are not used.
  if (mark.chunk_type == 0) {
    done = access->GetProperty(context, mark.object, mark.part, property, index, effective, r_value);
  } else {
    const ZnTextChunkRef range = RangeOf(mark);
    done = access->GetTextRangeProperty(context, mark.object, mark.part, range, property, index, effective, r_value);
  }
  if (done) return true;
  context.status = kZnExecStatusError;
  return false;
}

bool ZnChunk::SetTextProperty(ZnExecContext& context, uint32_t property, ZnNameRef index, bool effective,
                              const ZnExecValue& value) {
  if (NamesWholeObject(*this)) {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!ResolveWholeObject(context, *this, &object, &part)) return false;
    ZnObjectAccess* access = ZnScriptGetObjectAccess();
    if (!access->SetProperty(context, object, part, property, index, effective, value)) {
      context.status = kZnExecStatusError;
      return false;
    }
    // Reached only once the property was set, so a refused value announces no change.
    access->NotePropertyChanged(object, property);
    return true;
  }
  ZnObjectTextMark mark;
  if (!MarkTextProperty(context, *this, false, mark)) return false;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  bool done = false;
  if (mark.chunk_type == 0) {
    done = access->SetProperty(context, mark.object, mark.part, property, index, effective, value);
  } else {
    // The range also carries the mark's growth, which tells the access call how much padding the
    // mark added to the text.
    const ZnTextChunkRef range = RangeOf(mark);
    done = access->SetTextRangeProperty(context, mark.object, mark.part, range, property, index, effective, value);
  }
  if (!done) {
    context.status = kZnExecStatusError;
    return false;
  }
  access->NotePropertyChanged(mark.object, property);
  return true;
}
