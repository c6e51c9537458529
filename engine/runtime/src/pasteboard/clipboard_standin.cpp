// The in-process clipboards that stand in for the system's.
#include "pasteboard/clipboard_standin.h"

#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

// Text of the native character set or UTF-16, as UTF-8 bytes; a type
// string as the bytes of its UTF-8 form.
bool Utf8Of(ZnStringRef text, std::string* r_bytes) {
  ZnDataRef data = nullptr;
  if (!ZnStringEncode(text, kZnStringEncodingUTF8, false, &data)) return false;
  r_bytes->assign(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
  ZnValueRelease(data);
  return true;
}

}  // namespace

// The board is built on the first call and the same one is returned from then on. Its destructor
// runs at program exit and releases what it still holds, which is nothing if ClearAll ran last.
ZnClipboardStandIn& ZnClipboardStandIn::System() {
  static ZnClipboardStandIn board;
  return board;
}

// A static of its own, so data put on this board is not found on the system board.
ZnClipboardStandIn& ZnClipboardStandIn::DragBoard() {
  static ZnClipboardStandIn board;
  return board;
}

ZnClipboardStandIn& ZnClipboardStandIn::Selection() {
  static ZnClipboardStandIn board;
  return board;
}

void ZnClipboardStandIn::ClearAll() {
  System().Clear();
  DragBoard().Clear();
  Selection().Clear();
}

// Gives back the one reference that Put stored for each representation. The lock count is not
// touched.
void ZnClipboardStandIn::Clear() {
  for (Representation& representation : representations_) ZnValueRelease(representation.data);
  representations_.clear();
}

// Compares the whole type string, case included. The pointer leads into the vector, so it must not
// be kept across a Put or a Clear.
const ZnClipboardStandIn::Representation* ZnClipboardStandIn::Find(const char* type) const {
  for (const Representation& representation : representations_)
    if (representation.type == type) return &representation;
  return nullptr;
}

// Keeps at most one representation per type and owns the reference it stores. The copy is made
// first, so a failure leaves the board as it was.
bool ZnClipboardStandIn::Put(const std::string& type, ZnDataRef data) {
  ZnDataRef copy = nullptr;
  if (!ZnDataCopy(data, &copy)) return false;
  for (Representation& representation : representations_) {
    if (representation.type != type) continue;
    // Released only after the copy exists, so data borrowed from this same entry through FindRaw
    // can be passed in. The replaced type keeps its place in the order.
    ZnValueRelease(representation.data);
    representation.data = copy;
    return true;
  }
  representations_.push_back({type, copy});
  return true;
}

bool ZnClipboardStandIn::AddText(ZnStringRef text) {
  ZnDataRef data = nullptr;
  if (!ZnStringEncode(text, kZnStringEncodingUTF8, false, &data)) return false;
  bool put = Put(kText, data);
  ZnValueRelease(data);
  return put;
}

bool ZnClipboardStandIn::AddObjects(ZnDataRef blob) { return Put(kObjects, blob); }

bool ZnClipboardStandIn::AddPrivate(ZnDataRef data) { return Put(kPrivate, data); }

// The lines are stored as given, only encoded as UTF-8.
bool ZnClipboardStandIn::AddFiles(ZnStringRef lines) {
  ZnDataRef data = nullptr;
  if (!ZnStringEncode(lines, kZnStringEncodingUTF8, false, &data)) return false;
  bool put = Put(kFiles, data);
  ZnValueRelease(data);
  return put;
}

// False covers both a board without text and bytes that do not decode as UTF-8.
bool ZnClipboardStandIn::CopyText(ZnStringRef* r_text) const {
  const Representation* text = Find(kText);
  return text != nullptr && ZnStringDecode(text->data, kZnStringEncodingUTF8, false, r_text);
}

bool ZnClipboardStandIn::CopyObjects(ZnDataRef* r_blob) const {
  const Representation* objects = Find(kObjects);
  return objects != nullptr && ZnDataCopy(objects->data, r_blob);
}

bool ZnClipboardStandIn::CopyPrivate(ZnDataRef* r_data) const {
  const Representation* data = Find(kPrivate);
  return data != nullptr && ZnDataCopy(data->data, r_data);
}

bool ZnClipboardStandIn::CopyFiles(ZnStringRef* r_lines) const {
  const Representation* files = Find(kFiles);
  return files != nullptr && ZnStringDecode(files->data, kZnStringEncodingUTF8, false, r_lines);
}

// A type that cannot be encoded gives null, just like an absent one. The data returned belongs to
// the board and lasts until that type is replaced or the board is cleared.
ZnDataRef ZnClipboardStandIn::FindRaw(ZnStringRef type) const {
  std::string key;
  if (!Utf8Of(type, &key)) return nullptr;
  const Representation* representation = Find(key.c_str());
  return representation != nullptr ? representation->data : nullptr;
}

// Raw types and engine formats share one list: setting "text/plain;charset=utf-8" here makes
// HasText true and replaces what AddText stored.
bool ZnClipboardStandIn::SetRaw(ZnStringRef type, ZnDataRef data) {
  std::string key;
  return Utf8Of(type, &key) && Put(key, data);
}

// Lists the types in the order they were first put; an empty board gives an empty string.
bool ZnClipboardStandIn::RawTypes(ZnStringRef* r_lines) const {
  ZnStringRef lines = nullptr;
  if (!ZnStringCreateMutable(0, &lines)) return false;
  bool ok = true;
  for (size_t i = 0; ok && i < representations_.size(); ++i) {
    // The separator goes before every type but the first, so types a and b give "a", a line break
    // and "b", with none at the end.
    if (i > 0) ok = ZnStringAppendNativeChar(lines, '\n');
    ZnStringRef type = nullptr;
    ok = ok && ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(representations_[i].type.data()),
                                       static_cast<uint32_t>(representations_[i].type.size()),
                                       kZnStringEncodingUTF8, false, &type);
    if (ok) ok = ZnStringAppend(lines, type);
    // The type stays null when an earlier step failed, hence the check.
    if (type != nullptr) ZnValueRelease(type);
  }
  // The partly built list is released here and *r_lines is left unwritten.
  if (!ok) {
    ZnValueRelease(lines);
    return false;
  }
  return ZnStringCopyAndRelease(lines, r_lines);
}
