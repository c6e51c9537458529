// The clipboard formats as format numbers, and the data objects that carry
// an item of the engine's clipboards to other programs and bring theirs in.
//
// The format table has 35 rows: rows 0 to 20 are the engine's known types
// (raw_clipboard.h), the rest name further predefined formats. A row with a
// name but no number is a registered format, whose number is asked for by
// name the first time and kept.
//
// ZnWin32DataObject holds parallel lists of type strings and data, answers
// for a format in a movable global block (texts with their terminating
// zeros), and lists its formats through a ZnWin32FormatEnumerator. An item
// made over another program's data object lists that object's formats and
// reads each one when first asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/raw_clipboard.h"
#include "foundation/api.h"
#include "winapi/data_transfer.h"

constexpr uint32_t kZnWin32ClipboardFormatRowCount = 35;

// The format number of a type string (rows caselessly, then registered by
// name); 0 for none or an empty string.
uint32_t ZnWin32ClipboardFormatFromTypeString(ZnStringRef type);
// The type string of a format number (a new reference): the first row with
// that number, else its registered name, else its decimal digits; null for
// 0.
ZnStringRef ZnWin32TypeStringFromClipboardFormat(uint32_t format);

// Text read from another program loses its last terminator: one zero byte
// for formats 1 and 7, two for 13 when both are zero.
void ZnWin32TrimTextTerminator(uint32_t format, std::vector<uint8_t>* bytes);

class ZnWin32DataObject final : public IDataObject {
 public:
  // Null when memory runs out; the reference count starts at 1.
  static ZnWin32DataObject* Create();
  // A data object holding the item's representations.
  static ZnWin32DataObject* CreateForItem(ZnRawClipboardItem* item);

  // Replaces the data of an equal type (without regard to case), else
  // appends the pair.
  bool Record(ZnStringRef type, ZnDataRef data);
  uint32_t GetCount() const { return static_cast<uint32_t>(types_.size()); }
  ZnStringRef GetTypeAt(uint32_t index) const { return index < types_.size() ? types_[index] : nullptr; }

  HRESULT QueryInterface(const IID& iid, void** r_object) override;
  uint32_t AddRef() override { return static_cast<uint32_t>(++references_); }
  uint32_t Release() override;
  HRESULT GetData(const FORMATETC* format, STGMEDIUM* r_medium) override;
  HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return DV_E_TYMED; }
  HRESULT QueryGetData(const FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(const FORMATETC* format, FORMATETC* r_format) override;
  HRESULT SetData(const FORMATETC*, STGMEDIUM*, bool) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(uint32_t direction, IEnumFORMATETC** r_enumerator) override;
  HRESULT DAdvise(const FORMATETC*, uint32_t, IUnknown*, uint32_t*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(uint32_t) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IUnknown** r_enumerator) override;

 private:
  ZnWin32DataObject() = default;
  ~ZnWin32DataObject() override;
  // The index of the format's data, or the failure code.
  HRESULT Find(const FORMATETC* format, uint32_t* r_index);

  int32_t references_ = 1;
  std::vector<ZnStringRef> types_;
  std::vector<ZnDataRef> data_;
};

class ZnWin32FormatEnumerator final : public IEnumFORMATETC {
 public:
  // Takes a reference to the data object.
  ZnWin32FormatEnumerator(ZnWin32DataObject* data_object, uint32_t position);

  HRESULT QueryInterface(const IID& iid, void** r_object) override;
  uint32_t AddRef() override { return static_cast<uint32_t>(++references_); }
  uint32_t Release() override;
  HRESULT Next(uint32_t count, FORMATETC* descriptors, uint32_t* r_fetched) override;
  HRESULT Skip(uint32_t count) override;
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** r_enumerator) override;

 private:
  ~ZnWin32FormatEnumerator() override;

  int32_t references_ = 1;
  ZnWin32DataObject* data_object_;
  uint32_t position_;
};

// An external item over another program's data object (its own reference),
// listing the formats it offers in their order; null when the object lists
// none (its enumerator refused) or memory runs out.
ZnRawClipboardItem* ZnWin32RawClipboardItemCreateForDataObject(ZnRawClipboard* owner, IDataObject* data_object);
