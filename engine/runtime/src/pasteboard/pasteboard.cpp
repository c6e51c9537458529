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
  kErrorNoItem = 875,
  kErrorNeedsLock = 876,
  kErrorOtherProgramsContent = 878,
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
  kKeyPng = 13,
  kKeyGif = 14,
  kKeyJpeg = 15,
  kKeyWindowsBitmap = 16,
  kKeyWindowsMetafile = 17,
  kKeyWindowsEnhancedMetafile = 18,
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

// The primary kind: objects, files, text (plain, styled, RTF or HTML),
// image, private, or none.
uint32_t PrimaryKind(ZnClipboard& board) {
  if (board.HasObjects()) return kKeyObjects;
  if (board.HasFileList()) return kKeyFiles;
  if (board.HasText() || board.HasStyledText()) return kKeyText;
  if (board.HasImage()) return kKeyImage;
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

// The styled forms of text content: the styled-text object data (3), a
// styled-text array (4), RTF (5) and HTML (6) made from it.
bool CopyStyledForm(ZnClipboard& board, uint32_t number, ZnValueRef* r_value) {
  switch (number) {
    case kKeyStyles: {
      ZnDataRef styled = nullptr;
      if (!board.CopyAsStyledText(&styled)) return false;
      *r_value = styled;
      return true;
    }
    case kKeyStyledText: {
      ZnArrayRef array = nullptr;
      if (!board.CopyAsStyledTextArray(&array)) return false;
      *r_value = array;
      return true;
    }
    case kKeyRtfText: {
      ZnDataRef rtf = nullptr;
      if (!board.CopyAsRtfText(&rtf)) return false;
      *r_value = rtf;
      return true;
    }
    case kKeyHtmlText: {
      ZnStringRef html = nullptr;
      if (!board.CopyAsHtmlText(&html)) return false;
      *r_value = html;
      return true;
    }
    default:
      return false;
  }
}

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
  } else if (kind == kKeyImage && number == kKeyImage) {
    ZnDataRef image = nullptr;
    found = board.CopyAsImage(&image);
    *r_value = image;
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
  } else if (kind == kKeyText && number >= kKeyStyles && number <= kKeyHtmlText) {
    found = CopyStyledForm(board, number, r_value);
  }
  board.Unlock();
  if (!found) {
    ZnExecDropPendingError();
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
    case kKeyStyledText: {
      // Anything but an array stands for an empty one.
      const bool is_array = value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeArray;
      auto* array = static_cast<ZnArrayRef>(ZnValueRetain(is_array ? value : kZnEmptyArray));
      bool added = board.AddStyledTextArray(array);
      ZnValueRelease(array);
      return added;
    }
    case kKeyHtmlText:
    case kKeyHtml: {
      ZnStringRef html = nullptr;
      if (!ToString(context, value, &html)) return false;
      bool added = number == kKeyHtml ? board.AddHtmlText(html) : board.AddHtmlAsStyledText(html);
      ZnValueRelease(html);
      return added;
    }
    case kKeyStyles:
    case kKeyRtfText:
    case kKeyImage:
    case kKeyRtf:
    case kKeyPng:
    case kKeyGif:
    case kKeyJpeg:
    case kKeyWindowsBitmap:
    case kKeyWindowsMetafile:
    case kKeyWindowsEnhancedMetafile: {
      ZnDataRef data = nullptr;
      if (!ToData(context, value, &data)) return false;
      bool added = false;
      switch (number) {
        case kKeyStyles: added = board.AddStyledText(data); break;
        case kKeyRtfText: added = board.AddRtfAsStyledText(data); break;
        case kKeyImage: added = board.AddImage(data); break;
        case kKeyRtf: added = board.AddRtfText(data); break;
        case kKeyPng: added = board.AddPng(data); break;
        case kKeyGif: added = board.AddGif(data); break;
        case kKeyJpeg: added = board.AddJpeg(data); break;
        case kKeyWindowsBitmap: added = board.AddWinBitmap(data); break;
        case kKeyWindowsMetafile: added = board.AddWinMetafile(data); break;
        default: added = board.AddWinEnhancedMetafile(data); break;
      }
      ZnValueRelease(data);
      return added;
    }
    default:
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
  // The keys of single raw formats (png to the metafiles) add nothing here.
  const uint32_t number = KeyNumber(key, false);
  if (!empty && number <= kKeyObjects && !AddByKey(context, board, number, value)) ZnRuntimeFail(context);
  board.Unlock();
}

// ---- The full view --------------------------------------------------------------------

void GetFull(ZnExecContext& context, ZnClipboard& board, ZnNameRef key, ZnValueRef* r_value) {
  *r_value = nullptr;
  board.Lock();
  const uint32_t number = KeyNumber(key, true);
  bool found = false;
  ZnDataRef data = nullptr;
  switch (number) {
    case kKeyText: {
      ZnStringRef text = nullptr;
      found = board.CopyAsText(&text);
      *r_value = text;
      break;
    }
    case kKeyStyles:
    case kKeyStyledText:
    case kKeyRtfText:
    case kKeyHtmlText:
      found = CopyStyledForm(board, number, r_value);
      break;
    case kKeyImage: found = board.CopyAsImage(&data); break;
    case kKeyFiles: {
      ZnStringRef lines = nullptr;
      found = board.CopyAsFileList(&lines);
      *r_value = lines;
      break;
    }
    case kKeyPrivate: found = CopyPrivate(board, &data); break;
    case kKeyObjects: found = board.CopyObjects(&data); break;
    case kKeyRtf: found = board.CopyRtfText(&data); break;
    case kKeyHtml: {
      ZnStringRef html = nullptr;
      found = board.CopyHtmlText(&html);
      *r_value = html;
      break;
    }
    case kKeyPng: found = board.CopyPng(&data); break;
    case kKeyGif: found = board.CopyGif(&data); break;
    case kKeyJpeg: found = board.CopyJpeg(&data); break;
    case kKeyWindowsBitmap: found = board.CopyWinBitmap(&data); break;
    case kKeyWindowsMetafile: found = board.CopyWinMetafile(&data); break;
    case kKeyWindowsEnhancedMetafile: found = board.CopyWinEnhancedMetafile(&data); break;
    default: break;
  }
  if (found && data != nullptr) *r_value = data;
  board.Unlock();
  if (!found) {
    ZnExecDropPendingError();
    Empty(r_value);
    ZnRuntimeThrow(context, kErrorNoContent);
  }
}

// One key of the full view added; false (error 874) for an unknown key,
// "unicode", or content that does not convert or is refused.
bool SetFullKey(ZnExecContext& context, ZnClipboard& board, ZnNameRef key, ZnValueRef value) {
  const uint32_t number = KeyNumber(key, true);
  if (number == kKeyNone || number == kKeyUnicode || !AddByKey(context, board, number, value)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusNormal;
    ZnRuntimeThrow(context, kErrorNoContent);
    return false;
  }
  return true;
}

void SetFull(ZnExecContext& context, ZnClipboard& board, ZnNameRef key, ZnValueRef value) {
  board.Lock();
  // Another program's content goes first, so that keys set in a row build
  // one content.
  board.ReleaseExternalData();
  SetFullKey(context, board, key, value);
  board.Unlock();
}

// The whole content from an array of keys and values; on an error the
// clipboard is left empty.
void SetFullFromArray(ZnExecContext& context, ZnClipboard& board, ZnValueRef value) {
  ZnArrayRef array = nullptr;
  if (!ZnExecConvertToArray(context, value, false, &array)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusNormal;
    ZnRuntimeThrow(context, kErrorNoContent);
    return;
  }
  board.Lock();
  board.Clear();
  uint32_t position = 0;
  ZnNameRef element_key = nullptr;
  ZnValueRef element = nullptr;
  bool ok = true;
  while (ok && ZnArrayIterate(array, &position, &element_key, &element))
    ok = SetFullKey(context, board, element_key, element);
  if (!ok) board.Clear();
  board.Unlock();
  ZnValueRelease(array);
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

// One representation of the first item by its type string; false after
// the error is raised: 878 while another program's content shows, 875 when
// no item can be made, 874 for a value that is no data or is refused.
bool SetRawKey(ZnExecContext& context, ZnClipboard& board, ZnNameRef key, ZnValueRef value) {
  if (board.GetRawClipboard()->IsExternalData()) {
    ZnRuntimeThrow(context, kErrorOtherProgramsContent);
    return false;
  }
  ZnRawClipboardItem* item = board.GetOrCreateItem();
  if (item == nullptr) {
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kErrorNoItem);
    return false;
  }
  ZnDataRef data = nullptr;
  bool added = key != nullptr && ToData(context, value, &data);
  added = added && item->AddRepresentation(ZnNameGetString(key), data);
  item->Release();
  if (data != nullptr) ZnValueRelease(data);
  if (!added) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusNormal;
    ZnRuntimeThrow(context, kErrorNoContent);
  }
  return added;
}

void SetRaw(ZnExecContext& context, ZnClipboard& board, uint32_t locks, ZnNameRef key, ZnValueRef value) {
  if (RawLocked(context, board, locks)) SetRawKey(context, board, key, value);
}

// Every representation from an array of type strings and values; on an
// error the clipboard is left empty.
void SetRawFromArray(ZnExecContext& context, ZnClipboard& board, uint32_t locks, ZnValueRef value) {
  if (!RawLocked(context, board, locks)) return;
  ZnArrayRef array = nullptr;
  if (!ZnExecConvertToArray(context, value, false, &array)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusNormal;
    ZnRuntimeThrow(context, kErrorNoContent);
    return;
  }
  board.Clear();
  uint32_t position = 0;
  ZnNameRef element_key = nullptr;
  ZnValueRef element = nullptr;
  bool ok = true;
  while (ok && ZnArrayIterate(array, &position, &element_key, &element))
    ok = SetRawKey(context, board, element_key, element);
  if (!ok) board.Clear();
  ZnValueRelease(array);
}

// ---- Keys ----------------------------------------------------------------------------------------

bool ClassicKeys(ZnClipboard& board, ZnStringRef* r_keys) {
  switch (PrimaryKind(board)) {
    case kKeyObjects: return ZnStringCreateWithCString("objects", r_keys);
    case kKeyFiles: return ZnStringCreateWithCString("files\ntext", r_keys);
    case kKeyImage: return ZnStringCreateWithCString("image", r_keys);
    case kKeyPrivate: return ZnStringCreateWithCString("private", r_keys);
    case kKeyText: return ZnStringCreateWithCString("text\nunicode\nstyles\nrtf\nhtml", r_keys);
    default: return ZnStringCopy(kZnEmptyString, r_keys);
  }
}

// Whether the full view has content for the key number.
bool HasFullKey(ZnClipboard& board, uint32_t number) {
  switch (number) {
    case kKeyText: return board.HasText() || board.HasFileList();
    case kKeyStyles:
    case kKeyStyledText:
    case kKeyRtfText:
    case kKeyHtmlText: return board.HasStyledText();
    case kKeyImage: return board.HasImage();
    case kKeyFiles: return board.HasFileList();
    case kKeyPrivate: return board.HasPrivateData();
    case kKeyObjects: return board.HasObjects();
    case kKeyRtf: return board.HasRtfText();
    case kKeyHtml: return board.HasHtmlText();
    case kKeyPng: return board.HasPng();
    case kKeyGif: return board.HasGif();
    case kKeyJpeg: return board.HasJpeg();
    case kKeyWindowsBitmap: return board.HasWinBitmap();
    case kKeyWindowsMetafile: return board.HasWinMetafile();
    case kKeyWindowsEnhancedMetafile: return board.HasWinEnhancedMetafile();
    default: return false;
  }
}

bool FullKeys(ZnClipboard& board, ZnStringRef* r_keys) {
  // The order the keys are listed in.
  static constexpr struct {
    const char* name;
    uint32_t number;
  } kListed[] = {
      {"text", kKeyText},
      {"rtftext", kKeyRtfText},
      {"htmltext", kKeyHtmlText},
      {"styles", kKeyStyles},
      {"styledtext", kKeyStyledText},
      {"image", kKeyImage},
      {"png", kKeyPng},
      {"gif", kKeyGif},
      {"jpeg", kKeyJpeg},
      {"windows bitmap", kKeyWindowsBitmap},
      {"windows metafile", kKeyWindowsMetafile},
      {"windows enhanced metafile", kKeyWindowsEnhancedMetafile},
      {"rtf", kKeyRtf},
      {"html", kKeyHtml},
      {"objects", kKeyObjects},
      {"files", kKeyFiles},
      {"private", kKeyPrivate},
  };
  board.Lock();
  ZnStringRef text = nullptr;
  bool ok = ZnStringCreateMutable(0, &text);
  bool first = true;
  for (const auto& row : kListed) {
    if (!ok || !HasFullKey(board, row.number)) continue;
    ok = ZnStringAppendFormat(text, first ? "%s" : "\n%s", row.name);
    first = false;
  }
  board.Unlock();
  if (!ok) {
    if (text != nullptr) ZnValueRelease(text);
    return false;
  }
  return ZnStringCopyAndRelease(text, r_keys);
}

// "is among the keys of" the classic view: the key's classic number
// against the primary kind, text standing for its other forms.
bool IsClassicKey(ZnClipboard& board, ZnNameRef key) {
  const uint32_t number = KeyNumber(key, false);
  const uint32_t kind = PrimaryKind(board);
  if (number == kKeyNone || kind == kKeyNone) return false;
  if (number == kind) return true;
  if (kind == kKeyFiles) return number == kKeyText;
  if (kind == kKeyText) return number == kKeyUnicode || (number >= kKeyStyles && number <= kKeyHtmlText);
  return false;
}

bool IsFullKey(ZnClipboard& board, ZnNameRef key) {
  board.Lock();
  const bool among = HasFullKey(board, KeyNumber(key, true));
  board.Unlock();
  return among;
}

bool IsRawKey(ZnClipboard& board, ZnNameRef key) {
  if (key == nullptr) return false;
  ZnRawClipboardItem* item = board.GetRawClipboard()->GetItemAtIndex(0);
  const bool among = item != nullptr && item->FindRepresentation(ZnNameGetString(key)) >= 0;
  if (item != nullptr) item->Release();
  return among;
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

// The blob on the emptied clipboard, with the picture's bytes beside it
// when one image was copied.
bool PutObjects(ZnExecContext& context, ZnDataRef blob, ZnDataRef image = nullptr) {
  ZnClipboard& board = System();
  if (!board.Lock()) {
    ZnResultSetToCString("unable to write to clipboard");
    return false;
  }
  board.Clear();
  bool added = board.AddObjects(blob);
  if (added && image != nullptr && !board.AddImage(image)) ZnExecDropPendingError();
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
  ZnDataRef image = nullptr;
  if (count == 1 && !editing->ImageDataOf(objects[0].object, &image)) {
    ZnExecDropPendingError();
    image = nullptr;
  }
  PutObjects(context, blob, image);
  ZnValueRelease(blob);
  if (image != nullptr) ZnValueRelease(image);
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

// The field's selected text, else the edited image's selection, else the
// selected objects.
void CopyOrCut(ZnExecContext& context, bool cut) {
  if (ZnPasteboardSelectedTextToClipboard(cut)) return;
  System();
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  if (editing != nullptr && editing->CopyEditedImage(cut)) return;
  SelectionToClipboard(context, cut);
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

void ZnPasteboardExecCopy(ZnExecContext& context) { CopyOrCut(context, false); }

void ZnPasteboardExecCut(ZnExecContext& context) { CopyOrCut(context, true); }

void ZnPasteboardExecPaste(ZnExecContext& context) {
  if (ZnPasteboardPasteTextIntoField()) return;
  ZnObjectEditing* editing = ZnScriptGetObjectEditing();
  ZnClipboard& board = System();
  ZnDataRef blob = nullptr;
  ZnDataRef image = nullptr;
  board.Lock();
  if (editing != nullptr && board.HasImage() && !board.CopyAsImage(&image)) image = nullptr;
  // An image being edited takes the picture as a floating selection.
  if (image != nullptr && editing->PasteImageIntoEditedImage(image)) {
    board.Unlock();
    ZnValueRelease(image);
    return;
  }
  bool has_objects = board.CopyObjects(&blob);
  board.Unlock();
  ZnExecDropPendingError();
  ZnObjectBase* pasted = nullptr;
  if (has_objects && editing != nullptr) {
    pasted = editing->PasteBlob(context, blob, false);
  } else if (image != nullptr) {
    pasted = editing->PasteImageData(context, image, false);
  }
  if (blob != nullptr) ZnValueRelease(blob);
  if (image != nullptr) ZnValueRelease(image);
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
void SetRawClipboardData(ZnExecContext& c, ZnValueRef v) { SetRawFromArray(c, System(), Znclipboardlocks, v); }
// The drag board is never locked by scripts.
void GetRawDragDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef* r) { GetRaw(c, Drag(), 0, key, r); }
void SetRawDragDataIndexed(ZnExecContext& c, ZnNameRef key, ZnValueRef v) { SetRaw(c, Drag(), 0, key, v); }
void GetRawDragData(ZnExecContext& c, ZnValueRef* r) { GetRaw(c, Drag(), 0, nullptr, r); }

void SetFullClipboardData(ZnExecContext& c, ZnValueRef v) { SetFullFromArray(c, System(), v); }

void IsAmongClipboardKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = IsClassicKey(System(), k); }
void IsNotAmongClipboardKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = !IsClassicKey(System(), k); }
void IsAmongDragKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = IsClassicKey(Drag(), k); }
void IsNotAmongDragKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = !IsClassicKey(Drag(), k); }
void IsAmongFullClipboardKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = IsFullKey(System(), k); }
void IsNotAmongFullClipboardKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = !IsFullKey(System(), k); }
void IsAmongFullDragKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = IsFullKey(Drag(), k); }
void IsNotAmongFullDragKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = !IsFullKey(Drag(), k); }
void IsAmongRawClipboardKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = IsRawKey(System(), k); }
void IsNotAmongRawClipboardKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = !IsRawKey(System(), k); }
void IsAmongRawDragKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = IsRawKey(Drag(), k); }
void IsNotAmongRawDragKeys(ZnExecContext&, ZnNameRef k, bool* r) { *r = !IsRawKey(Drag(), k); }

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
    case kKeyImage: word = "image"; break;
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
    ZnMethodRow<SetFullClipboardData>("Pasteboard.FullClipboardData"),
    ZnMethodRow<GetFullClipboardDataIndexed>("Pasteboard.FullClipboardDataIndexed"),
    ZnMethodRow<SetFullClipboardDataIndexed>("Pasteboard.FullClipboardDataIndexed"),
    ZnMethodRow<EvalFullClipboardKeys>("Pasteboard.FullClipboardKeys"),
    ZnMethodRow<GetFullWithoutKey>("Pasteboard.FullDragData"),
    ZnMethodRow<GetFullDragDataIndexed>("Pasteboard.FullDragDataIndexed"),
    ZnMethodRow<SetFullDragDataIndexed>("Pasteboard.FullDragDataIndexed"),
    ZnMethodRow<EvalFullDragKeys>("Pasteboard.FullDragKeys"),
    ZnMethodRow<IsAmongClipboardKeys>("Pasteboard.IsAmongTheKeysOfTheClipboardData"),
    ZnMethodRow<IsAmongDragKeys>("Pasteboard.IsAmongTheKeysOfTheDragData"),
    ZnMethodRow<IsAmongFullClipboardKeys>("Pasteboard.IsAmongTheKeysOfTheFullClipboardData"),
    ZnMethodRow<IsAmongFullDragKeys>("Pasteboard.IsAmongTheKeysOfTheFullDragData"),
    ZnMethodRow<IsAmongRawClipboardKeys>("Pasteboard.IsAmongTheKeysOfTheRawClipboardData"),
    ZnMethodRow<IsAmongRawDragKeys>("Pasteboard.IsAmongTheKeysOfTheRawDragData"),
    ZnMethodRow<IsNotAmongClipboardKeys>("Pasteboard.IsNotAmongTheKeysOfTheClipboardData"),
    ZnMethodRow<IsNotAmongDragKeys>("Pasteboard.IsNotAmongTheKeysOfTheDragData"),
    ZnMethodRow<IsNotAmongFullClipboardKeys>("Pasteboard.IsNotAmongTheKeysOfTheFullClipboardData"),
    ZnMethodRow<IsNotAmongFullDragKeys>("Pasteboard.IsNotAmongTheKeysOfTheFullDragData"),
    ZnMethodRow<IsNotAmongRawClipboardKeys>("Pasteboard.IsNotAmongTheKeysOfTheRawClipboardData"),
    ZnMethodRow<IsNotAmongRawDragKeys>("Pasteboard.IsNotAmongTheKeysOfTheRawDragData"),
    ZnMethodRow<ZnPasteboardExecLockClipboard>("Pasteboard.LockClipboard"),
    ZnMethodRow<ZnPasteboardExecPaste>("Pasteboard.Paste"),
    ZnMethodRow<GetRawClipboardData>("Pasteboard.RawClipboardData"),
    ZnMethodRow<SetRawClipboardData>("Pasteboard.RawClipboardData"),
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
