// The platform's clipboards as the engine clipboards see them: a raw
// clipboard holds at most one item, an item a list of representations, each
// a type string and its data. The type strings are the clipboard format
// names of the engine's format table (the names scripts see as the keys of
// the raw clipboard data); the transfer forms of file lists, HTML and
// bitmaps are the ones those formats carry.
//
// ZnRawClipboardBase keeps the current item and the dirty and external
// flags; ZnPrivateRawClipboard is the in-process raw clipboard (the
// selection clipboard and the drag board, and every clipboard without a
// display). A platform clipboard derives from the base and supplies
// ownership, pushing, pulling and flushing.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/api.h"

class ZnRawClipboard;

// The known types, asked of a raw clipboard by number.
enum ZnRawClipboardKnownType : uint32_t {
  kZnRawClipboardTypeUTF8 = 0,
  kZnRawClipboardTypeUTF16 = 1,
  kZnRawClipboardTypeISO8859_1 = 2,
  kZnRawClipboardTypeMacRoman = 3,
  kZnRawClipboardTypeNative = 4,
  kZnRawClipboardTypeRtf = 5,
  kZnRawClipboardTypeHtml = 6,
  kZnRawClipboardTypePng = 7,
  kZnRawClipboardTypeGif = 8,
  kZnRawClipboardTypeJpeg = 9,
  kZnRawClipboardTypeTiff = 10,
  kZnRawClipboardTypeWinMetafile = 11,
  kZnRawClipboardTypeWinEnhancedMetafile = 12,
  kZnRawClipboardTypeWinDib = 13,
  kZnRawClipboardTypeWinDibV5 = 14,
  kZnRawClipboardTypeObjects = 15,
  kZnRawClipboardTypeStyledText = 16,
  kZnRawClipboardTypeFileUrl = 17,
  kZnRawClipboardTypeFileList = 18,
  kZnRawClipboardTypeCount = 21,
};

// The format name of a known type, or null when it has none.
const char* ZnRawClipboardKnownTypeName(uint32_t type);

// The decoder of pictures that the screen library installs: the first frame
// of PNG, GIF or JPEG bytes as a version 5 device-independent bitmap (a
// BMP file without its file header). Items then add that bitmap as
// "CF_DIBV5" beside the picture, for readers that take bitmaps only.
using ZnRawClipboardPictureDecoder = bool (*)(ZnDataRef picture, ZnDataRef* r_dib);
void ZnRawClipboardSetPictureDecoder(ZnRawClipboardPictureDecoder decoder);

// One representation: its type string and data (both owned; the data null
// until a pulled item fetches it).
struct ZnRawClipboardRepresentation {
  ZnStringRef type = nullptr;
  ZnDataRef data = nullptr;
};

class ZnRawClipboardItem {
 public:
  explicit ZnRawClipboardItem(ZnRawClipboard* owner, bool external) : owner_(owner), external_(external) {}
  virtual ~ZnRawClipboardItem();
  ZnRawClipboardItem(const ZnRawClipboardItem&) = delete;
  ZnRawClipboardItem& operator=(const ZnRawClipboardItem&) = delete;

  void Retain() { references_ += 1; }
  // Deletes the item at the last release.
  void Release();

  bool IsExternal() const { return external_; }
  uint32_t GetRepresentationCount() { return static_cast<uint32_t>(representations_.size()); }
  // The type of the representation at the index (not retained), null out of
  // range.
  ZnStringRef GetTypeAtIndex(uint32_t index);
  // The data of the representation at the index, fetched on first use (not
  // retained); null when there is none.
  ZnDataRef GetDataAtIndex(uint32_t index);
  // Replaces the data of a representation whose type matches without regard
  // to case, else appends one; an external item refuses (false). Marks the
  // owner dirty.
  bool AddRepresentation(ZnStringRef type, ZnDataRef data);
  bool AddRepresentation(const char* type, ZnDataRef data);
  // Exact, case-sensitive lookups; -1 when absent.
  int32_t FindRepresentation(ZnStringRef type) const;
  int32_t FindRepresentation(const char* type) const;
  bool HasRepresentation(ZnStringRef type) const { return FindRepresentation(type) >= 0; }
  bool HasRepresentation(const char* type) const { return FindRepresentation(type) >= 0; }

 protected:
  // A representation of an external item whose data waits to be fetched.
  bool AppendPending(ZnStringRef type);
  // Fetches the data of a pending representation; false when it cannot.
  virtual bool FetchData(uint32_t /*index*/, ZnDataRef* /*r_data*/) { return false; }

 private:
  bool Store(ZnStringRef type, ZnDataRef data);
  bool AddCompanion(const char* type, uint32_t value);

  ZnRawClipboard* owner_;
  bool external_;
  int32_t references_ = 1;
  std::vector<ZnRawClipboardRepresentation> representations_;
};

class ZnRawClipboard {
 public:
  ZnRawClipboard() = default;
  virtual ~ZnRawClipboard() = default;
  ZnRawClipboard(const ZnRawClipboard&) = delete;
  ZnRawClipboard& operator=(const ZnRawClipboard&) = delete;

  void Retain() { references_ += 1; }
  void Release() {
    if (--references_ <= 0) delete this;
  }

  virtual uint32_t GetItemCount() = 0;
  // The item at the index with a reference for the caller, or null.
  virtual ZnRawClipboardItem* GetItemAtIndex(uint32_t index) = 0;
  // Drops the item, sets the dirty flag and clears the external flag.
  virtual void Clear() = 0;
  // The process owns the platform's clipboard.
  virtual bool IsOwned() = 0;
  virtual bool IsExternalData() = 0;
  // A new empty current item (a reference for the caller); null when there
  // is one already.
  virtual ZnRawClipboardItem* CreateNewItem() = 0;
  // True (and dirty) only for the current item.
  virtual bool PushItem(ZnRawClipboardItem* item) = 0;
  virtual bool PushUpdates() = 0;
  virtual bool PullUpdates() = 0;
  virtual bool FlushData() = 0;
  virtual uint32_t GetMaximumItemCount() { return 1; }
  // The type string of a known type (a new reference), or null.
  virtual ZnStringRef GetKnownTypeString(uint32_t type);
  virtual void MarkDirty() = 0;

  // The transfer forms; each a new value or null.
  virtual ZnDataRef EncodeFileListForTransfer(ZnStringRef text);
  virtual ZnStringRef DecodeTransferredFileList(ZnDataRef data);
  virtual ZnDataRef EncodeHTMLFragmentForTransfer(ZnDataRef html);
  virtual ZnDataRef DecodeTransferredHTML(ZnDataRef data);
  virtual ZnDataRef EncodeBMPForTransfer(ZnDataRef bmp);
  virtual ZnDataRef DecodeTransferredBMP(ZnDataRef dib);

 private:
  int32_t references_ = 1;
};

// The current item and the two flags, shared by every raw clipboard.
class ZnRawClipboardBase : public ZnRawClipboard {
 public:
  ~ZnRawClipboardBase() override;

  uint32_t GetItemCount() override { return item_ != nullptr ? 1 : 0; }
  ZnRawClipboardItem* GetItemAtIndex(uint32_t index) override;
  void Clear() override;
  bool IsExternalData() override { return external_; }
  ZnRawClipboardItem* CreateNewItem() override;
  bool PushItem(ZnRawClipboardItem* item) override;
  void MarkDirty() override { dirty_ = true; }

  bool IsDirty() const { return dirty_; }
  // The contents of a drag from another program: the item (its reference
  // taken) becomes the external current item; null lets outside contents
  // go (the clipboard stays marked external, with no item) and leaves the
  // process's own. The same item changes nothing.
  void SetOutsideItem(ZnRawClipboardItem* item);

 protected:
  // The current item (not retained for the caller).
  ZnRawClipboardItem* CurrentItem() const { return item_; }
  // Takes the item (its reference) as the external current item.
  void SetExternalItem(ZnRawClipboardItem* item);
  void ClearDirty() { dirty_ = false; }

 private:
  ZnRawClipboardItem* item_ = nullptr;
  bool dirty_ = false;
  bool external_ = false;
};

// The in-process raw clipboard: never owns the platform's clipboard, and
// pushing, pulling and flushing have nothing to do.
class ZnPrivateRawClipboard final : public ZnRawClipboardBase {
 public:
  bool IsOwned() override { return false; }
  bool PushUpdates() override { return true; }
  bool PullUpdates() override { return true; }
  bool FlushData() override { return true; }
};

// The transfer forms as plain functions (the fuzz targets read them).
// File list (paths, one per line) to the DROPFILES form and back; the
// "HTML Format" header around a fragment and back to the whole document; a
// BMP file to a DIB and back.
ZnDataRef ZnClipboardEncodeFileList(ZnStringRef text);
ZnStringRef ZnClipboardDecodeFileList(const uint8_t* bytes, uint32_t length);
ZnDataRef ZnClipboardEncodeHtmlFragment(const uint8_t* html, uint32_t length);
ZnDataRef ZnClipboardDecodeHtml(const uint8_t* bytes, uint32_t length);
ZnDataRef ZnClipboardEncodeBmp(const uint8_t* bmp, uint32_t length);
ZnDataRef ZnClipboardDecodeDib(const uint8_t* dib, uint32_t length);
