// The Pasteboard module over the engine clipboards: the three views of the
// clipboard and the drag board, their keys, the lock, and copy, cut and
// paste of objects and text.
#include "runtime/pasteboard.h"

#include <cstring>

#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "frame/runtime_it.h"
#include "frame/runtime_throw.h"
#include "engine/clipboard.h"
#include "engine/drag_state.h"
#include "engine/engine_globals.h"
#include "pasteboard/pasteboard_text.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/property_descriptors.h"
#include "script/object_access.h"

namespace {

enum : uint16_t {
  kErrorSerialising = 1,
  kErrorNoContent = 874,
  kErrorNeedsLock = 876,
};

// Format numbers of the keys.
enum : uint32_t {
  kKeyNone = 0,
  kKeyText = 1,
  kKeyUnicode = 2,
  kKeyStyles = 3,
  kKeyStyledText = 4,
  kKeyRtfText = 5,
  kKeyHtmlText = 6,
  kKeyImage = 7,
  kKeyFiles = 8,
  kKeyPrivate = 9,
  kKeyObjects = 10,
  kKeyRtf = 11,
  kKeyHtml = 12,
};

// The keys in the order they are compared; "rtf" and "html" are 5 and 6
// in the classic view.
struct KeyRow {
  const char* name;
  uint32_t full;
  uint32_t classic;
};
constexpr KeyRow kKeys[] = {
    {"text", 1, 1},           {"unicode", 2, 2},           {"styles", 3, 3},         {"styledtext", 4, 4},
    {"rtf", 11, 5},           {"html", 12, 6},             {"files", 8, 8},          {"private", 9, 9},
    {"image", 7, 7},          {"objects", 10, 10},         {"rtftext", 5, 5},        {"htmltext", 6, 6},
    {"png", 13, 13},          {"gif", 14, 14},             {"jpeg", 15, 15},         {"windows bitmap", 16, 16},
    {"windows metafile", 17, 17}, {"windows enhanced metafile", 18, 18},
};

uint32_t KeyNumber(ZnNameRef key, bool full) {
  if (key == nullptr || ZnNameIsEmpty(key)) return kKeyText;
  for (const KeyRow& row : kKeys)
    if (ZnStringIsEqualToCString(ZnNameGetString(key), row.name, kZnStringOptionCaseless))
      return full ? row.full : row.classic;
  return kKeyNone;
}

// The primary kind: objects, files, text, private, or none.
uint32_t PrimaryKind(ZnClipboard& board) {
  if (board.HasObjects()) return kKeyObjects;
  if (board.HasFileList()) return kKeyFiles;
  if (board.HasText()) return kKeyText;
  if (board.HasPrivateData()) return kKeyPrivate;
  return kKeyNone;
}

// The private data, which scripts store as data.
bool CopyPrivate(ZnClipboard& board, ZnDataRef* r_data) {
  ZnValueRef value = nullptr;
  if (!board.GetPrivateData(&value)) return false;
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeData) {
    *r_data = static_cast<ZnDataRef>(value);
    return true;
  }
  ZnValueRelease(value);
  return false;
}

// The raw view: the representations of the first item by type string.
ZnDataRef FindRaw(ZnClipboard& board, ZnStringRef type) {
  ZnRawClipboardItem* item = board.GetRawClipboard()->GetItemAtIndex(0);
  if (item == nullptr) return nullptr;
  const int32_t index = item->FindRepresentation(type);
  ZnDataRef data = index >= 0 ? item->GetDataAtIndex(static_cast<uint32_t>(index)) : nullptr;
  if (data != nullptr) ZnValueRetain(data);
  item->Release();
  return data;
}

bool SetRawData(ZnClipboard& board, ZnStringRef type, ZnDataRef data) {
  ZnRawClipboardItem* item = board.GetOrCreateItem();
  if (item == nullptr) return false;
  const bool added = item->AddRepresentation(type, data);
  item->Release();
  return added;
}

bool RawTypes(ZnClipboard& board, ZnStringRef* r_lines) {
  ZnStringRef lines = nullptr;
  if (!ZnStringCreateMutable(0, &lines)) return false;
  bool ok = true;
  ZnRawClipboardItem* item = board.GetRawClipboard()->GetItemAtIndex(0);
  const uint32_t count = item != nullptr ? item->GetRepresentationCount() : 0;
  for (uint32_t i = 0; ok && i < count; ++i) {
    if (i > 0) ok = ZnStringAppendNativeChar(lines, '\n');
    ZnStringRef type = item->GetTypeAtIndex(i);
    if (ok && type != nullptr) ok = ZnStringAppend(lines, type);
  }
  if (item != nullptr) item->Release();
  if (!ok) {
    ZnValueRelease(lines);
    return false;
  }
  return ZnStringCopyAndRelease(lines, r_lines);
}

void Empty(ZnValueRef* r_value) { *r_value = ZnValueRetain(kZnEmptyString); }

bool ToData(ZnExecContext& context, ZnValueRef value, ZnDataRef* r_data) {
  if (value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeData)
    return ZnDataCopy(static_cast<ZnDataRef>(value), r_data);
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  bool made = ZnStringEncodeAndRelease(text, kZnStringEncodingNative, false, r_data);
  return made;
}

bool ToString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_text) {
  return ZnExecConvertToString(context, value, r_text);
}

// ---- The classic view ----------------------------------------------------------------

void GetClassic(ZnExecContext&, ZnClipboard& board, ZnNameRef key, ZnValueRef* r_value) {
  if (!board.Lock()) {
    Empty(r_value);
    ZnResultSetToCString("unable to query clipboard");
    return;
  }
  const uint32_t number = KeyNumber(key, false);
  const uint32_t kind = PrimaryKind(board);
  bool found = false;
  if (kind == kKeyObjects && number == kKeyObjects) {
    ZnDataRef blob = nullptr;
    found = board.CopyObjects(&blob);
    *r_value = blob;
  } else if (kind == kKeyFiles && (number == kKeyFiles || number == kKeyText)) {
    ZnStringRef lines = nullptr;
    found = board.CopyAsFileList(&lines);
    *r_value = lines;
  } else if (kind == kKeyPrivate && number == kKeyPrivate) {
    ZnDataRef data = nullptr;
    found = CopyPrivate(board, &data);
    *r_value = data;
  } else if (kind == kKeyText && (number == kKeyText || number == kKeyUnicode)) {
    ZnStringRef text = nullptr;
    found = board.CopyAsText(&text);
    if (found && number == kKeyUnicode) {
      ZnDataRef utf16 = nullptr;
      found = ZnStringEncodeAndRelease(text, kZnStringEncodingUTF16, false, &utf16);
      *r_value = utf16;
    } else {
      *r_value = text;
    }
  }
  board.Unlock();
  if (!found) {
    Empty(r_value);
    ZnResultSetToCString("format not available");
  }
}

bool AddByKey(ZnExecContext& context, ZnClipboard& board, uint32_t number, ZnValueRef value) {
  switch (number) {
    case kKeyText: {
      ZnStringRef text = nullptr;
      if (!ToString(context, value, &text)) return false;
      bool added = board.AddText(text);
      ZnValueRelease(text);
      return added;
    }
    case kKeyUnicode: {
      ZnDataRef data = nullptr;
      ZnStringRef text = nullptr;
      if (!ToData(context, value, &data) || !ZnStringDecodeAndRelease(data, kZnStringEncodingUTF16, false, &text))
        return false;
      bool added = board.AddText(text);
      ZnValueRelease(text);
      return added;
    }
    case kKeyFiles: {
      ZnStringRef lines = nullptr;
      if (!ToString(context, value, &lines)) return false;
      bool added = board.AddFileList(lines);
      ZnValueRelease(lines);
      return added;
    }
    case kKeyPrivate:
    case kKeyObjects: {
      ZnDataRef data = nullptr;
      if (!ToData(context, value, &data)) return false;
      bool added = number == kKeyPrivate ? board.SetPrivateData(data) : board.AddObjects(data);
      ZnValueRelease(data);
      return added;
    }
    default:
      // Styled text, images and the raw formats have no representation in
      // the in-process clipboard: nothing is added.
      return true;
  }
}

void SetClassic(ZnExecContext& context, ZnClipboard& board, ZnNameRef key, ZnValueRef value) {
  if (!board.Lock()) {
    ZnRuntimeFail(context);
    return;
  }
  board.Clear();
  const bool empty = value == nullptr || ZnValueIsEmpty(value);
  if (!empty && !AddByKey(context, board, KeyNumber(key, false), value)) ZnRuntimeFail(context);
  board.Unlock();
}

// ---- The full view --------------------------------------------------------------------

void GetFull(ZnExecContext& context, ZnClipboard& board, ZnNameRef key, ZnValueRef* r_value) {
  *r_value = nullptr;
  board.Lock();
  const uint32_t number = KeyNumber(key, true);
  bool found = false;
  if (number == kKeyText) {
    ZnStringRef text = nullptr;
    found = board.CopyAsText(&text);
    *r_value = text;
  } else if (number == kKeyFiles) {
    ZnStringRef lines = nullptr;
    found = board.CopyAsFileList(&lines);
    *r_value = lines;
  } else if (number == kKeyPrivate || number == kKeyObjects) {
    ZnDataRef data = nullptr;
    found = number == kKeyPrivate ? CopyPrivate(board, &data) : board.CopyObjects(&data);
    *r_value = data;
  }
  board.Unlock();
  if (!found) {
    Empty(r_value);
    ZnRuntimeThrow(context, kErrorNoContent);
  }
}

void SetFull(ZnExecContext& context, ZnClipboard& board, ZnNameRef key, ZnValueRef value) {
  const uint32_t number = KeyNumber(key, true);
  board.Lock();
  if (number == kKeyNone || number == kKeyUnicode || number > kKeyObjects ||
      !AddByKey(context, board, number, value)) {
    context.status = kZnExecStatusNormal;
    ZnRuntimeThrow(context, kErrorNoContent);
  }
  board.Unlock();
}

// ---- The raw view ---------------------------------------------------------------------------

bool RawLocked(ZnExecContext& context, ZnClipboard& board, uint32_t locks) {
  (void)board;
  if (locks > 0) return true;
  ZnRuntimeThrow(context, kErrorNeedsLock);
  return false;
}

void GetRaw(ZnExecContext& context, ZnClipboard& board, uint32_t locks, ZnNameRef key, ZnValueRef* r_value) {
  *r_value = nullptr;
  if (!RawLocked(context, board, locks)) {
    Empty(r_value);
    return;
  }
  ZnDataRef data = key != nullptr ? FindRaw(board, ZnNameGetString(key)) : nullptr;
  const bool copied = data != nullptr && ZnDataCopy(data, reinterpret_cast<ZnDataRef*>(r_value));
  if (data != nullptr) ZnValueRelease(data);
  if (!copied) {
    Empty(r_value);
    ZnRuntimeThrow(context, kErrorNoContent);
  }
}

void SetRaw(ZnExecContext& context, ZnClipboard& board, uint32_t locks, ZnNameRef key, ZnValueRef value) {
  if (!RawLocked(context, board, locks)) return;
  ZnDataRef data = nullptr;
  if (key == nullptr || !ToData(context, value, &data)) {
    context.status = kZnExecStatusNormal;
    ZnRuntimeThrow(context, kErrorNoContent);
    return;
  }
  if (!SetRawData(board, ZnNameGetString(key), data)) ZnRuntimeThrow(context, kErrorNoContent);
  ZnValueRelease(data);
}

// ---- Keys ----------------------------------------------------------------------------------------

bool ClassicKeys(ZnClipboard& board, ZnStringRef* r_keys) {
  switch (PrimaryKind(board)) {
    case kKeyObjects: return ZnStringCreateWithCString("objects", r_keys);
    case kKeyFiles: return ZnStringCreateWithCString("files\ntext", r_keys);
    case kKeyPrivate: return ZnStringCreateWithCString("private", r_keys);
    case kKeyText: return ZnStringCreateWithCString("text\nunicode\nstyles\nrtf\nhtml", r_keys);
    default: return ZnStringCopy(kZnEmptyString, r_keys);
  }
}

bool FullKeys(ZnClipboard& board, ZnStringRef* r_keys) {
  const char* keys[4] = {};
  uint32_t count = 0;
  if (board.HasText() || board.HasFileList()) keys[count++] = "text";
  if (board.HasObjects()) keys[count++] = "objects";
  if (board.HasFileList()) keys[count++] = "files";
  if (board.HasPrivateData()) keys[count++] = "private";
  ZnStringRef text = nullptr;
  if (!ZnStringCreateMutable(0, &text)) return false;
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; ++i) ok = ZnStringAppendFormat(text, i == 0 ? "%s" : "\n%s", keys[i]);
  if (!ok) {
    ZnValueRelease(text);
    return false;
  }
  return ZnStringCopyAndRelease(text, r_keys);
}

void Keys(ZnExecContext& context, bool ok, ZnStringRef* r_keys) {
  if (ok) return;
  *r_keys = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  ZnResultSetToCString("unable to query clipboard");
  (void)context;
}

// The engine's clipboards, made here when the engine's start-up has not
// (tools that run scripts without it).
ZnClipboard& System() { return ZnPasteboardSystemClipboard(); }
ZnClipboard& Drag() {
  if (Zndragboard == nullptr) ZnEngineCreateClipboards();
  return *Zndragboard;
}

// ---- Writing objects -----------------------------------------------------------------------

bool PutObjects(ZnExecContext& context, ZnDataRef blob) {
  ZnClipboard& board = System();
  if (!board.Lock()) {
    ZnResultSetToCString("unable to write to clipboard");
    return false;
  }
  board.Clear();
  bool added = board.AddObjects(blob);
  board.Unlock();
  if (!added) ZnResultSetToCString("unable to write to clipboard");
  (void)context;
  return added;
}

void ObjectsToClipboard(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count, bool cut) {
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  ZnDataRef blob = nullptr;
  if (editing == nullptr || !editing->ObjectsToBlob(objects, count, &blob)) {
    ZnRuntimeThrow(context, kErrorSerialising);
    return;
  }
  PutObjects(context, blob);
  ZnValueRelease(blob);
  if (cut && !editing->DeleteCutObjects(context, objects, count) && context.IsFailedStatus()) return;
  if (cut) context.status = kZnExecStatusNormal;
}

void SelectionToClipboard(ZnExecContext& context, bool cut) {
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  ZnDataRef blob = nullptr;
  if (editing == nullptr || !editing->SelectionToBlob(&blob)) return;
  bool put = PutObjects(context, blob);
  ZnValueRelease(blob);
  if (put && cut) editing->DeleteCutSelection(context);
}

}  // namespace

void ZnPasteboardExecLockClipboard(ZnExecContext&) {
  if (System().Lock()) Znclipboardlocks += 1;
}

void ZnPasteboardExecUnlockClipboard(ZnExecContext&) {
  if (Znclipboardlocks == 0) return;
  Znclipboardlocks -= 1;
  System().Unlock();
}

void ZnPasteboardExecCopyObjectsToClipboard(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) {
  ObjectsToClipboard(context, objects, count, false);
}

void ZnPasteboardExecCutObjectsToClipboard(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) {
  ObjectsToClipboard(context, objects, count, true);
}

void ZnPasteboardExecCopy(ZnExecContext& context) {
  if (!ZnPasteboardSelectedTextToClipboard(false)) SelectionToClipboard(context, false);
}

void ZnPasteboardExecCut(ZnExecContext& context) {
  if (!ZnPasteboardSelectedTextToClipboard(true)) SelectionToClipboard(context, true);
}

void ZnPasteboardExecPaste(ZnExecContext& context) {
  if (ZnPasteboardPasteTextIntoField()) return;
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  ZnClipboard& board = System();
  ZnDataRef blob = nullptr;
  board.Lock();
  bool has_objects = board.CopyObjects(&blob);
  board.Unlock();
  ZnObjectBase* pasted = nullptr;
  if (has_objects && editing != nullptr) pasted = editing->PasteBlob(context, blob, false);
  if (blob != nullptr) ZnValueRelease(blob);
  if (pasted == nullptr) {
    ZnResultSetToCString("can't paste (empty clipboard or locked destination)");
    return;
  }
  ZnStringRef long_id = nullptr;
  if (!ZnScriptFormatObjectName(pasted, kZnObjectNameLongId, &long_id)) {
    ZnRuntimeFail(context);
    return;
  }
  ZnRuntimePutIntoIt(context, long_id);
  ZnValueRelease(long_id);
}

namespace {

// ---- Property and function rows ------------------------------------------------------

void GetClipboardDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef* r) { GetClassic(c, System(), key, r); }
void SetClipboardDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef v) { SetClassic(c, System(), key, v); }
void GetClipboardData(ZnExecContext& c, ZnValueRef* r) { GetClassic(c, System(), nullptr, r); }
void SetClipboardData(ZnExecContext& c, ZnValueRef v) { SetClassic(c, System(), nullptr, v); }
void GetDragDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef* r) { GetClassic(c, Drag(), key, r); }
void SetDragDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef v) { SetClassic(c, Drag(), key, v); }
void GetDragData(ZnExecContext& c, ZnValueRef* r) { GetClassic(c, Drag(), nullptr, r); }
void SetDragData(ZnExecContext& c, ZnValueRef v) { SetClassic(c, Drag(), nullptr, v); }

void GetFullClipboardDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef* r) { GetFull(c, System(), key, r); }
void SetFullClipboardDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef v) { SetFull(c, System(), key, v); }
void GetFullDragDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef* r) { GetFull(c, Drag(), key, r); }
void SetFullDragDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef v) { SetFull(c, Drag(), key, v); }
// Without a key the full views have nothing to answer.
void GetFullWithoutKey(ZnExecContext& c, ZnValueRef* r) {
  Empty(r);
  ZnRuntimeThrow(c, kErrorNoContent);
}

void GetRawClipboardDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef* r) {
  GetRaw(c, System(), Znclipboardlocks, key, r);
}
void SetRawClipboardDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef v) {
  SetRaw(c, System(), Znclipboardlocks, key, v);
}
void GetRawClipboardData(ZnExecContext& c, ZnValueRef* r) { GetRaw(c, System(), Znclipboardlocks, nullptr, r); }
// The drag board is never locked by scripts.
void GetRawDragDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef* r) { GetRaw(c, Drag(), 0, key, r); }
void SetRawDragDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef v) { SetRaw(c, Drag(), 0, key, v); }
void GetRawDragData(ZnExecContext& c, ZnValueRef* r) { GetRaw(c, Drag(), 0, nullptr, r); }

void EvalClipboardKeys(ZnExecContext& c, ZnStringRef* r) { Keys(c, ClassicKeys(System(), r), r); }
void EvalDragDropKeys(ZnExecContext& c, ZnStringRef* r) { Keys(c, ClassicKeys(Drag(), r), r); }
void EvalFullClipboardKeys(ZnExecContext& c, ZnStringRef* r) { Keys(c, FullKeys(System(), r), r); }
void EvalFullDragKeys(ZnExecContext& c, ZnStringRef* r) { Keys(c, FullKeys(Drag(), r), r); }
void EvalRawClipboardKeys(ZnExecContext& c, ZnStringRef* r) { Keys(c, RawTypes(System(), r), r); }
void EvalRawDragKeys(ZnExecContext& c, ZnStringRef* r) { Keys(c, RawTypes(Drag(), r), r); }

void EvalClipboard(ZnExecContext&, ZnNameRef* r_kind) {
  const char* word = "empty";
  switch (PrimaryKind(System())) {
    case kKeyObjects: word = "objects"; break;
    case kKeyFiles: word = "files"; break;
    case kKeyText: word = "text"; break;
    case kKeyPrivate: word = "private"; break;
    default: break;
  }
  ZnNameRef name = nullptr;
  if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(word), static_cast<uint32_t>(strlen(word)),
                                   &name))
    name = static_cast<ZnNameRef>(ZnValueRetain(kZnEmptyName));
  *r_kind = name;
}

// ---- The drag action ----------------------------------------------------------------------

void GetDragAction(ZnExecContext&, uint32_t* r_value) { *r_value = Zndragaction; }
void SetDragAction(ZnExecContext&, uint32_t value) { Zndragaction = value; }
// A drop is accepted while an action is in force; accepting one means a copy.
void GetAcceptDrop(ZnExecContext&, bool* r_value) { *r_value = Zndragaction != kZnDragActionNone; }
void SetAcceptDrop(ZnExecContext&, bool value) { Zndragaction = value ? kZnDragActionCopy : kZnDragActionNone; }
void GetAllowableDragActions(ZnExecContext&, uint32_t* r_value) { *r_value = Znallowabledragactions; }
void SetAllowableDragActions(ZnExecContext&, uint32_t value) {
  Znallowabledragactions = value & (kZnDragActionMove | kZnDragActionCopy | kZnDragActionLink);
}

void GetDragImage(ZnExecContext&, uint32_t* r_value) { *r_value = Zndragimage; }
void SetDragImage(ZnExecContext&, uint32_t value) { Zndragimage = value; }
// Empty while no drag image is set; setting it to empty keeps the offset.
void GetDragImageOffset(ZnExecContext&, ZnPoint** r_value) {
  if (Zndragimage == 0) {
    *r_value = nullptr;
  } else {
    **r_value = Zndragimageoffset;
  }
}
void SetDragImageOffset(ZnExecContext&, const ZnPoint* value) {
  if (value != nullptr) Zndragimageoffset = *value;
}

constexpr ZnExecEnumEntry kDragActionEntries[] = {
    {"none", kZnDragActionNone, false},
    {"move", kZnDragActionMove, false},
    {"copy", kZnDragActionCopy, false},
    {"link", kZnDragActionLink, false},
};
constexpr ZnExecSetEntry kAllowableDragActionEntries[] = {{"move", 0}, {"copy", 1}, {"link", 2}};
const ZnExecEnumTypeInfo kDragActionType = {"Pasteboard.DragAction", 4, kDragActionEntries};
const ZnExecSetTypeInfo kAllowableDragActionsType = {"Pasteboard.AllowableDragActions", 3,
                                                     kAllowableDragActionEntries};
const ZnExecEnumTypeInfo* const kPasteboardEnumerations[] = {&kDragActionType};
const ZnExecSetTypeInfo* const kPasteboardSets[] = {&kAllowableDragActionsType};

// Sorted by name, as every method table.
constexpr ZnMethod kPasteboardMethods[] = {
    ZnMethodRow<GetAcceptDrop>("Pasteboard.AcceptDrop"),
    ZnMethodRow<SetAcceptDrop>("Pasteboard.AcceptDrop"),
    ZnMethodRow<GetAllowableDragActions>("Pasteboard.AllowableDragActions"),
    ZnMethodRow<SetAllowableDragActions>("Pasteboard.AllowableDragActions"),
    ZnMethodRow<EvalClipboard>("Pasteboard.Clipboard"),
    ZnMethodRow<GetClipboardData>("Pasteboard.ClipboardData"),
    ZnMethodRow<SetClipboardData>("Pasteboard.ClipboardData"),
    ZnMethodRow<GetClipboardDataIndexed>("Pasteboard.ClipboardDataIndexed"),
    ZnMethodRow<SetClipboardDataIndexed>("Pasteboard.ClipboardDataIndexed"),
    ZnMethodRow<EvalClipboardKeys>("Pasteboard.ClipboardKeys"),
    ZnMethodRow<ZnPasteboardExecCopy>("Pasteboard.Copy"),
    ZnMethodRow<ZnPasteboardExecCopyObjectsToClipboard>("Pasteboard.CopyObjectsToClipboard"),
    ZnMethodRow<ZnPasteboardExecCopyTextToClipboard>("Pasteboard.CopyTextToClipboard"),
    ZnMethodRow<ZnPasteboardExecCut>("Pasteboard.Cut"),
    ZnMethodRow<ZnPasteboardExecCutObjectsToClipboard>("Pasteboard.CutObjectsToClipboard"),
    ZnMethodRow<ZnPasteboardExecCutTextToClipboard>("Pasteboard.CutTextToClipboard"),
    ZnMethodRow<GetDragAction>("Pasteboard.DragAction"),
    ZnMethodRow<SetDragAction>("Pasteboard.DragAction"),
    ZnMethodRow<GetDragData>("Pasteboard.DragData"),
    ZnMethodRow<SetDragData>("Pasteboard.DragData"),
    ZnMethodRow<GetDragDataIndexed>("Pasteboard.DragDataIndexed"),
    ZnMethodRow<SetDragDataIndexed>("Pasteboard.DragDataIndexed"),
    ZnMethodRow<EvalDragDropKeys>("Pasteboard.DragDropKeys"),
    ZnMethodRow<GetDragImage>("Pasteboard.DragImage"),
    ZnMethodRow<SetDragImage>("Pasteboard.DragImage"),
    ZnMethodRow<GetDragImageOffset>("Pasteboard.DragImageOffset"),
    ZnMethodRow<SetDragImageOffset>("Pasteboard.DragImageOffset"),
    ZnMethodRow<GetFullWithoutKey>("Pasteboard.FullClipboardData"),
    ZnMethodRow<GetFullClipboardDataIndexed>("Pasteboard.FullClipboardDataIndexed"),
    ZnMethodRow<SetFullClipboardDataIndexed>("Pasteboard.FullClipboardDataIndexed"),
    ZnMethodRow<EvalFullClipboardKeys>("Pasteboard.FullClipboardKeys"),
    ZnMethodRow<GetFullWithoutKey>("Pasteboard.FullDragData"),
    ZnMethodRow<GetFullDragDataIndexed>("Pasteboard.FullDragDataIndexed"),
    ZnMethodRow<SetFullDragDataIndexed>("Pasteboard.FullDragDataIndexed"),
    ZnMethodRow<EvalFullDragKeys>("Pasteboard.FullDragKeys"),
    ZnMethodRow<ZnPasteboardExecLockClipboard>("Pasteboard.LockClipboard"),
    ZnMethodRow<ZnPasteboardExecPaste>("Pasteboard.Paste"),
    ZnMethodRow<GetRawClipboardData>("Pasteboard.RawClipboardData"),
    ZnMethodRow<GetRawClipboardDataIndexed>("Pasteboard.RawClipboardDataIndexed"),
    ZnMethodRow<SetRawClipboardDataIndexed>("Pasteboard.RawClipboardDataIndexed"),
    ZnMethodRow<EvalRawClipboardKeys>("Pasteboard.RawClipboardKeys"),
    ZnMethodRow<GetRawDragData>("Pasteboard.RawDragData"),
    ZnMethodRow<GetRawDragDataIndexed>("Pasteboard.RawDragDataIndexed"),
    ZnMethodRow<SetRawDragDataIndexed>("Pasteboard.RawDragDataIndexed"),
    ZnMethodRow<EvalRawDragKeys>("Pasteboard.RawDragKeys"),
    ZnMethodRow<ZnPasteboardExecUnlockClipboard>("Pasteboard.UnlockClipboard"),
};

}  // namespace

const ZnRuntimeModule kZnPasteboardModule = {
    "Pasteboard", kPasteboardMethods, sizeof kPasteboardMethods / sizeof kPasteboardMethods[0], kPasteboardEnumerations, 1,
    kPasteboardSets, 1, nullptr, 0,
};

ZnClipboard& ZnPasteboardSystemClipboard() {
  if (Znclipboard == nullptr) ZnEngineCreateClipboards();
  return *Znclipboard;
}
