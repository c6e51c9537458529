// The raw clipboard's item, its current-item base and the format table.
#include "engine/raw_clipboard.h"

#include <new>

#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

// The format names of the known types; the rows without one are types
// this platform's clipboard does not carry.
constexpr const char* kKnownTypeNames[kZnRawClipboardTypeCount] = {
    nullptr,
    "CF_UNICODETEXT",
    nullptr,
    nullptr,
    "CF_TEXT",
    "Rich Text Format",
    "HTML Format",
    "PNG",
    "GIF",
    "JFIF",
    "CF_TIFF",
    "CF_METAFILEPICT",
    "CF_ENHMETAFILE",
    "CF_DIB",
    "CF_DIBV5",
    "com.vantor.quorvane.objects/1",
    "com.vantor.quorvane.text/styled/1",
    nullptr,
    "CF_HDROP",
    nullptr,
    nullptr,
};

// Null on either side never matches, so callers can pass a type without checking it first.
bool TypeEquals(ZnStringRef type, const char* name, uint32_t option) {
  return type != nullptr && name != nullptr && ZnStringIsEqualToCString(type, name, option);
}

// One decoder serves all items. While it is null, AddRepresentation stores a PNG, GIF or JFIF
// without a bitmap beside it and still answers true.
ZnRawClipboardPictureDecoder g_picture_decoder = nullptr;

}  // namespace

void ZnRawClipboardSetPictureDecoder(ZnRawClipboardPictureDecoder decoder) { g_picture_decoder = decoder; }

// The result is a static literal that nobody frees. Null stands both for a number past the table
// and for a row without a name.
const char* ZnRawClipboardKnownTypeName(uint32_t type) {
  return type < kZnRawClipboardTypeCount ? kKnownTypeNames[type] : nullptr;
}

// ---- Items -----------------------------------------------------------------------------------

ZnRawClipboardItem::~ZnRawClipboardItem() {
  for (ZnRawClipboardRepresentation& representation : representations_) {
    if (representation.type != nullptr) ZnValueRelease(representation.type);
    if (representation.data != nullptr) ZnValueRelease(representation.data);
  }
}

// The item deletes itself with its last reference, so a caller must not touch the pointer after
// its own Release.
void ZnRawClipboardItem::Release() {
  if (--references_ <= 0) delete this;
}

ZnStringRef ZnRawClipboardItem::GetTypeAtIndex(uint32_t index) {
  return index < representations_.size() ? representations_[index].type : nullptr;
}

ZnDataRef ZnRawClipboardItem::GetDataAtIndex(uint32_t index) {
  if (index >= representations_.size()) return nullptr;
  ZnRawClipboardRepresentation& representation = representations_[index];
  // An external item can list its types first and get the bytes on first request. The fetched
  // reference is kept without a further retain and given back by the destructor; a failed fetch
  // leaves null, so the next call tries again.
  if (representation.data == nullptr && external_) {
    ZnDataRef data = nullptr;
    if (FetchData(index, &data)) representation.data = data;
  }
  return representation.data;
}

// A type is held once, compared without regard to case: storing "png" after "PNG" swaps the data
// and keeps the spelling "PNG". An external item refuses, and so does a null type or null data.
bool ZnRawClipboardItem::Store(ZnStringRef type, ZnDataRef data) {
  if (external_ || type == nullptr || data == nullptr) return false;
  owner_->MarkDirty();
  for (ZnRawClipboardRepresentation& representation : representations_) {
    if (!ZnStringIsEqualTo(representation.type, type, kZnStringOptionCaseless)) continue;
    // The new data is retained before the old is released, since both may be the same object with
    // no other owner.
    ZnValueRetain(data);
    if (representation.data != nullptr) ZnValueRelease(representation.data);
    representation.data = data;
    return true;
  }
  try {
    representations_.push_back({static_cast<ZnStringRef>(ZnValueRetain(type)), static_cast<ZnDataRef>(ZnValueRetain(data))});
  } catch (const std::bad_alloc&) {
    // Both retains ran before the vector tried to grow, and the element does not release by
    // itself, so they are undone here.
    ZnValueRelease(type);
    ZnValueRelease(data);
    return ZnErrorThrowOutOfMemory() && false;
  }
  return true;
}

// False does not mean that nothing was stored: the type itself stays in the item when its
// companion or bitmap cannot be added. Companions and bitmap come back through this method, but
// their types trigger no further additions, so the recursion ends after one level.
bool ZnRawClipboardItem::AddRepresentation(ZnStringRef type, ZnDataRef data) {
  if (!Store(type, data)) return false;
  // The companions that readers of the formats expect beside them: the
  // text's locale (English, 1033) and the drop effect of a file list (copy).
  if (TypeEquals(type, "CF_TEXT", kZnStringOptionCaseless) && !HasRepresentation("CF_LOCALE"))
    return AddCompanion("CF_LOCALE", 1033);
  if (TypeEquals(type, "CF_HDROP", kZnStringOptionCaseless) && !HasRepresentation("Preferred DropEffect"))
    return AddCompanion("Preferred DropEffect", 1);
  // A picture brings its decoded bitmap; one that does not decode stays
  // alone and the add answers false.
  if ((TypeEquals(type, "PNG", kZnStringOptionCaseless) || TypeEquals(type, "GIF", kZnStringOptionCaseless) ||
       TypeEquals(type, "JFIF", kZnStringOptionCaseless)) &&
      g_picture_decoder != nullptr) {
    ZnDataRef dib = nullptr;
    if (!g_picture_decoder(data, &dib)) {
      ZnErrorRef error = nullptr;
      // The decoder's error is taken and dropped so that it does not stay pending; the caller
      // learns of the failure from the return value only.
      if (ZnErrorCatch(&error)) ZnValueRelease(error);
      return false;
    }
    // Store replaces an earlier CF_DIBV5, so after a PNG and then a GIF the bitmap is that of the
    // GIF.
    const bool added = AddRepresentation("CF_DIBV5", dib);
    ZnValueRelease(dib);
    return added;
  }
  return true;
}

bool ZnRawClipboardItem::AddCompanion(const char* type, uint32_t value) {
  // Lowest byte first: 1033 is 0x0409 and becomes 09 04 00 00.
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  ZnDataRef data = nullptr;
  if (!ZnDataCreateWithBytes(bytes, 4, &data)) return false;
  const bool added = AddRepresentation(type, data);
  ZnValueRelease(data);
  return added;
}

bool ZnRawClipboardItem::AddRepresentation(const char* type, ZnDataRef data) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithCString(type, &string)) return false;
  bool added = AddRepresentation(string, data);
  ZnValueRelease(string);
  return added;
}

// Adds a type without looking for a duplicate and without marking the owner dirty. In an external
// item the null data makes GetDataAtIndex fetch the bytes.
bool ZnRawClipboardItem::AppendPending(ZnStringRef type) {
  try {
    representations_.push_back({static_cast<ZnStringRef>(ZnValueRetain(type)), nullptr});
  } catch (const std::bad_alloc&) {
    ZnValueRelease(type);
    return ZnErrorThrowOutOfMemory() && false;
  }
  return true;
}

// The match is exact, while Store compares without case: a type stored as "png" is not found as
// "PNG".
int32_t ZnRawClipboardItem::FindRepresentation(ZnStringRef type) const {
  if (type == nullptr) return -1;
  for (size_t i = 0; i < representations_.size(); ++i)
    if (ZnStringIsEqualTo(representations_[i].type, type, kZnStringOptionExact)) return static_cast<int32_t>(i);
  return -1;
}

int32_t ZnRawClipboardItem::FindRepresentation(const char* type) const {
  if (type == nullptr) return -1;
  for (size_t i = 0; i < representations_.size(); ++i)
    if (TypeEquals(representations_[i].type, type, kZnStringOptionExact)) return static_cast<int32_t>(i);
  return -1;
}

// ---- The raw clipboard -------------------------------------------------------------------------

ZnStringRef ZnRawClipboard::GetKnownTypeString(uint32_t type) {
  const char* name = ZnRawClipboardKnownTypeName(type);
  ZnStringRef string = nullptr;
  if (name == nullptr || !ZnStringCreateWithCString(name, &string)) return nullptr;
  return string;
}

ZnDataRef ZnRawClipboard::EncodeFileListForTransfer(ZnStringRef text) { return ZnClipboardEncodeFileList(text); }

ZnStringRef ZnRawClipboard::DecodeTransferredFileList(ZnDataRef data) {
  if (data == nullptr) return nullptr;
  return ZnClipboardDecodeFileList(ZnDataGetBytePtr(data), ZnDataGetLength(data));
}

ZnDataRef ZnRawClipboard::EncodeHTMLFragmentForTransfer(ZnDataRef html) {
  if (html == nullptr) return nullptr;
  return ZnClipboardEncodeHtmlFragment(ZnDataGetBytePtr(html), ZnDataGetLength(html));
}

ZnDataRef ZnRawClipboard::DecodeTransferredHTML(ZnDataRef data) {
  if (data == nullptr) return nullptr;
  return ZnClipboardDecodeHtml(ZnDataGetBytePtr(data), ZnDataGetLength(data));
}

ZnDataRef ZnRawClipboard::EncodeBMPForTransfer(ZnDataRef bmp) {
  if (bmp == nullptr) return nullptr;
  return ZnClipboardEncodeBmp(ZnDataGetBytePtr(bmp), ZnDataGetLength(bmp));
}

ZnDataRef ZnRawClipboard::DecodeTransferredBMP(ZnDataRef dib) {
  if (dib == nullptr) return nullptr;
  return ZnClipboardDecodeDib(ZnDataGetBytePtr(dib), ZnDataGetLength(dib));
}

// ---- The current item ----------------------------------------------------------------------------

ZnRawClipboardBase::~ZnRawClipboardBase() {
  if (item_ != nullptr) item_->Release();
}

ZnRawClipboardItem* ZnRawClipboardBase::GetItemAtIndex(uint32_t index) {
  if (index != 0 || item_ == nullptr) return nullptr;
  // The caller gets a reference of its own, so the item outlives a later Clear.
  item_->Retain();
  return item_;
}

void ZnRawClipboardBase::Clear() {
  if (item_ != nullptr) item_->Release();
  item_ = nullptr;
  dirty_ = true;
  external_ = false;
}

// Answers null while there is a current item, so Clear must come first. The item's initial
// reference stays with item_; the added one belongs to the caller, who must release it.
ZnRawClipboardItem* ZnRawClipboardBase::CreateNewItem() {
  if (item_ != nullptr) return nullptr;
  ZnRawClipboardItem* item = new (std::nothrow) ZnRawClipboardItem(this, false);
  if (item == nullptr) {
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  item_ = item;
  item->Retain();
  return item;
}

bool ZnRawClipboardBase::PushItem(ZnRawClipboardItem* item) {
  if (item == nullptr || item != item_) return false;
  dirty_ = true;
  return true;
}

// Takes over the caller's reference without a retain and, unlike SetOutsideItem, leaves dirty_ as
// it was.
void ZnRawClipboardBase::SetExternalItem(ZnRawClipboardItem* item) {
  if (item_ != nullptr) item_->Release();
  item_ = item;
  external_ = true;
}

void ZnRawClipboardBase::SetOutsideItem(ZnRawClipboardItem* item) {
  if (item != nullptr && item == item_) {
    // The item is already held, so the reference passed in is surplus and is dropped.
    item->Release();
    return;
  }
  // With nothing outside, an item made by CreateNewItem stays; only external content is removed.
  if (item == nullptr && !external_) return;
  Clear();
  // This must follow Clear, which resets external_ to false.
  external_ = true;
  item_ = item;
}
