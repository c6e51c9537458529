// The engine's data object and its format enumerator, and the item that
// reads another program's data object.
#include <cstring>
#include <new>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "windows/clipboard_data_object.h"

namespace {

// Offers clipboard contents to other programs through COM's IDataObject, and reads such an object
// from another program as a raw clipboard item. On the way out, CreateForItem files each
// representation through Record into two parallel lists, types_ and data_; Find matches a request
// against them by type name, and GetData copies the bytes into a global block. The enumerator
// keeps only a position and reads the types from the data object itself, which it holds a
// reference to. On the way in, List must run before FetchData, because it fills the descriptors
// that FetchData asks with.
bool IsText(uint32_t format) { return format == 1 || format == 7; }
bool IsWideText(uint32_t format) { return format == 13; }

}  // namespace

// ---- The data object ------------------------------------------------------------------------------

ZnWin32DataObject* ZnWin32DataObject::Create() {
  auto* data_object = new (std::nothrow) ZnWin32DataObject();
  if (data_object == nullptr) ZnErrorThrowOutOfMemory();
  return data_object;
}

// A null item gives an empty data object. Representations without a type or data are skipped, but
// a failed Record gives up the whole object, so a caller gets no partly filled one.
ZnWin32DataObject* ZnWin32DataObject::CreateForItem(ZnRawClipboardItem* item) {
  ZnWin32DataObject* data_object = Create();
  if (data_object == nullptr || item == nullptr) return data_object;
  for (uint32_t i = 0; i < item->GetRepresentationCount(); ++i) {
    ZnStringRef type = item->GetTypeAtIndex(i);
    ZnDataRef data = item->GetDataAtIndex(i);
    if (type != nullptr && data != nullptr && !data_object->Record(type, data)) {
      data_object->Release();
      return nullptr;
    }
  }
  return data_object;
}

ZnWin32DataObject::~ZnWin32DataObject() {
  for (ZnStringRef type : types_) ZnValueRelease(type);
  for (ZnDataRef data : data_) ZnValueRelease(data);
}

uint32_t ZnWin32DataObject::Release() {
  // The count is taken into a local first, because after the delete no member may be read.
  const int32_t left = --references_;
  if (left <= 0) delete this;
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// Keeps one entry per type name, compared without case: recording "PNG" and then "png" leaves one
// entry with the second data under the first spelling.
bool ZnWin32DataObject::Record(ZnStringRef type, ZnDataRef data) {
  for (size_t i = 0; i < types_.size(); ++i) {
    if (!ZnStringIsEqualTo(types_[i], type, kZnStringOptionCaseless)) continue;
    // Retained before the old data is released, since both may be the same object and its last
    // reference could otherwise go in between.
    ZnValueRetain(data);
    ZnValueRelease(data_[i]);
    data_[i] = data;
    return true;
  }
  // Both lists grow before either is appended to. If memory runs out here, types_ and data_ still
  // have equal lengths, which the shared index in Find and GetData depends on.
  try {
    types_.reserve(types_.size() + 1);
    data_.reserve(data_.size() + 1);
  } catch (const std::bad_alloc&) {
    return ZnErrorThrowOutOfMemory() && false;
  }
  types_.push_back(static_cast<ZnStringRef>(ZnValueRetain(type)));
  data_.push_back(static_cast<ZnDataRef>(ZnValueRetain(data)));
  return true;
}

HRESULT ZnWin32DataObject::QueryInterface(const IID& iid, void** r_object) {
  if (r_object == nullptr) return E_INVALIDARG;
  if (iid == IID_IUnknown || iid == IID_IDataObject) {
    *r_object = static_cast<IDataObject*>(this);
    // The pointer handed out carries its own reference, which the receiver gives back with
    // Release.
    AddRef();
    return S_OK;
  }
  *r_object = nullptr;
  return E_NOINTERFACE;
}

// The checks run from the medium to the format, and each has its own error code. The requested
// number is turned into a type name and looked up without case, since the lists hold names and not
// numbers. The index is written only with S_OK.
HRESULT ZnWin32DataObject::Find(const FORMATETC* format, uint32_t* r_index) {
  if (format == nullptr) return E_INVALIDARG;
  // tymed is a set of bits, so a request for a global block or a stream passes and is answered
  // with a global block.
  if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
  if (format->lindex != -1) return DV_E_LINDEX;
  ZnStringRef name = ZnWin32TypeStringFromClipboardFormat(format->cfFormat);
  if (name == nullptr) return DV_E_FORMATETC;
  HRESULT result = DV_E_FORMATETC;
  for (size_t i = 0; i < types_.size(); ++i) {
    if (data_[i] != nullptr && ZnStringIsEqualTo(types_[i], name, kZnStringOptionCaseless)) {
      *r_index = static_cast<uint32_t>(i);
      result = S_OK;
      break;
    }
  }
  // The name was created for this call, so it is released whether or not a type matched.
  ZnValueRelease(name);
  return result;
}

HRESULT ZnWin32DataObject::GetData(const FORMATETC* format, STGMEDIUM* r_medium) {
  uint32_t index = 0;
  // Find's error goes back unchanged, so the caller can tell a wrong medium from a format that is
  // not there.
  const HRESULT found = Find(format, &index);
  if (found != S_OK) return found;
  if (r_medium == nullptr) return E_INVALIDARG;
  const uint32_t length = ZnDataGetLength(data_[index]);
  // Texts go with their terminating zero (two bytes for UTF-16).
  const uint32_t terminator = IsText(format->cfFormat) ? 1 : IsWideText(format->cfFormat) ? 2 : 0;
  const uint32_t flags = terminator != 0 ? GMEM_MOVEABLE | GMEM_ZEROINIT : GMEM_MOVEABLE;
  // The zeroed block supplies the terminator without a write: "abc" as format 1 has length 3 and
  // gets 4 bytes, the last one 0; two UTF-16 units as format 13 have length 4 and get 6.
  HGLOBAL block = GlobalAlloc(flags, size_t{length} + terminator);
  if (block == nullptr) return E_OUTOFMEMORY;
  void* bytes = GlobalLock(block);
  if (bytes == nullptr) {
    GlobalFree(block);
    return E_OUTOFMEMORY;
  }
  if (length != 0) std::memcpy(bytes, ZnDataGetBytePtr(data_[index]), length);
  GlobalUnlock(block);
  *r_medium = {TYMED_HGLOBAL, block, nullptr, nullptr};
  return S_OK;
}

// Runs the same checks as GetData without allocating, so the two agree on which formats are
// available.
HRESULT ZnWin32DataObject::QueryGetData(const FORMATETC* format) {
  uint32_t index = 0;
  return Find(format, &index);
}

HRESULT ZnWin32DataObject::GetCanonicalFormatEtc(const FORMATETC* format, FORMATETC* r_format) {
  if (format == nullptr || r_format == nullptr) return E_INVALIDARG;
  *r_format = *format;
  r_format->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT ZnWin32DataObject::EnumFormatEtc(uint32_t direction, IEnumFORMATETC** r_enumerator) {
  if (r_enumerator == nullptr) return E_INVALIDARG;
  *r_enumerator = nullptr;
  // Only the formats that can be read are listed; there is no list of formats that can be set.
  if (direction != DATADIR_GET) return E_NOTIMPL;
  auto* enumerator = new (std::nothrow) ZnWin32FormatEnumerator(this, 0);
  if (enumerator == nullptr) return E_OUTOFMEMORY;
  *r_enumerator = enumerator;
  return S_OK;
}

HRESULT ZnWin32DataObject::EnumDAdvise(IUnknown** r_enumerator) {
  if (r_enumerator != nullptr) *r_enumerator = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

// ---- The enumerator ----------------------------------------------------------------------------------

ZnWin32FormatEnumerator::ZnWin32FormatEnumerator(ZnWin32DataObject* data_object, uint32_t position)
    : data_object_(data_object), position_(position) {
  // This reference keeps the data object alive for as long as the enumerator, even when its other
  // holders let go. The destructor gives it back.
  data_object_->AddRef();
}

ZnWin32FormatEnumerator::~ZnWin32FormatEnumerator() { data_object_->Release(); }

uint32_t ZnWin32FormatEnumerator::Release() {
  const int32_t left = --references_;
  if (left <= 0) delete this;
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}

HRESULT ZnWin32FormatEnumerator::QueryInterface(const IID& iid, void** r_object) {
  if (r_object == nullptr) return E_INVALIDARG;
  if (iid == IID_IUnknown || iid == IID_IEnumFORMATETC) {
    *r_object = static_cast<IEnumFORMATETC*>(this);
    AddRef();
    return S_OK;
  }
  *r_object = nullptr;
  return E_NOINTERFACE;
}

HRESULT ZnWin32FormatEnumerator::Next(uint32_t count, FORMATETC* descriptors, uint32_t* r_fetched) {
  // A caller may leave out r_fetched only when it asks for a single descriptor.
  if (descriptors == nullptr || (count > 1 && r_fetched == nullptr)) return S_FALSE;
  const uint32_t total = data_object_->GetCount();
  if (position_ >= total) return S_FALSE;
  // Compared by subtraction, which cannot wrap because position_ is below total here. With 5
  // types, position 3 and count 4, n is 2.
  const uint32_t n = count < total - position_ ? count : total - position_;
  for (uint32_t i = 0; i < n; ++i) {
    FORMATETC& descriptor = descriptors[i];
    descriptor = {};
    // The number is looked up from the type name on each call, which registers the name with the
    // system if it has no number yet.
    descriptor.cfFormat =
        static_cast<uint16_t>(ZnWin32ClipboardFormatFromTypeString(data_object_->GetTypeAt(position_ + i)));
    descriptor.ptd = nullptr;
    descriptor.dwAspect = DVASPECT_CONTENT;
    descriptor.lindex = -1;
    descriptor.tymed = TYMED_HGLOBAL;
  }
  if (r_fetched != nullptr) *r_fetched = n;
  position_ += n;
  return S_OK;
}

HRESULT ZnWin32FormatEnumerator::Skip(uint32_t count) {
  // A skip past the end moves nothing: with 5 types at position 3, Skip(2) reaches the end and
  // Skip(3) answers S_FALSE and stays at 3.
  if (count > data_object_->GetCount() - position_) return S_FALSE;
  position_ += count;
  return S_OK;
}

HRESULT ZnWin32FormatEnumerator::Clone(IEnumFORMATETC** r_enumerator) {
  if (r_enumerator == nullptr) return E_INVALIDARG;
  // The clone starts at the current position and takes its own reference on the data object, so
  // both then advance independently.
  auto* clone = new (std::nothrow) ZnWin32FormatEnumerator(data_object_, position_);
  *r_enumerator = clone;
  return clone != nullptr ? S_OK : E_OUTOFMEMORY;
}

// ---- Another program's data object ---------------------------------------------------------------

namespace {

// What a stream medium may bring at most (below 4 GiB, the bound the
// stated size must stay under).
constexpr uint64_t kStreamLimit = uint64_t{1} << 32;
// The most formats taken from one data object (an enumerator that never
// ends must not grow the list for ever).
constexpr uint32_t kFormatLimit = 1024;

// Holds a reference on the foreign object for its whole life, since the data is asked for only in
// FetchData, after the types were listed.
class DataObjectItem final : public ZnRawClipboardItem {
 public:
  DataObjectItem(ZnRawClipboard* owner, IDataObject* data_object)
      : ZnRawClipboardItem(owner, true), data_object_(data_object) {
    data_object_->AddRef();
  }
  ~DataObjectItem() override { data_object_->Release(); }

  // Each format the object lists, in its order; false when it lists none.
  bool List() {
    IEnumFORMATETC* enumerator = nullptr;
    if (data_object_->EnumFormatEtc(DATADIR_GET, &enumerator) != S_OK || enumerator == nullptr) return false;
    FORMATETC descriptor = {};
    uint32_t fetched = 0;
    bool listed = true;
    while (listed && descriptors_.size() < kFormatLimit && enumerator->Next(1, &descriptor, &fetched) == S_OK &&
           fetched == 1) {
      ZnStringRef type = ZnWin32TypeStringFromClipboardFormat(descriptor.cfFormat);
      if (type == nullptr) continue;
      listed = AppendPending(type);
      ZnValueRelease(type);
      // Added only once AppendPending took the type, so that a descriptor's index is also the
      // index of its type.
      if (listed) descriptors_.push_back(descriptor);
    }
    enumerator->Release();
    return listed;
  }

 protected:
  bool FetchData(uint32_t index, ZnDataRef* r_data) override {
    if (index >= descriptors_.size()) return false;
    const FORMATETC& descriptor = descriptors_[index];
    STGMEDIUM medium = {};
    // The object is asked with the descriptor it listed itself. It may choose among the media
    // named there, so the medium that comes back decides how it is read.
    if (data_object_->GetData(&descriptor, &medium) != S_OK) return false;
    std::vector<uint8_t> bytes;
    bool read = false;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
      // Sizes from 4 GiB up are refused before locking, because the length is cut to 32 bits when
      // the data is created.
      const void* block = GlobalSize(medium.hGlobal) < kStreamLimit ? GlobalLock(medium.hGlobal) : nullptr;
      if (block != nullptr) {
        const auto* start = static_cast<const uint8_t*>(block);
        bytes.assign(start, start + GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
        read = true;
      }
    } else if (medium.tymed == TYMED_ISTREAM && medium.pstm != nullptr) {
      read = ReadStream(medium.pstm, &bytes);
    }
    // Released after the bytes were copied, and also for a medium of a kind that is not read here.
    ReleaseStgMedium(&medium);
    if (!read) return false;
    ZnWin32TrimTextTerminator(descriptor.cfFormat, &bytes);
    return ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), r_data);
  }

 private:
  // The stream's stated size, read while it reports short reads; a stream
  // that ends early gives what it had.
  static bool ReadStream(IStream* stream, std::vector<uint8_t>* r_bytes) {
    uint64_t size = 0;
    if (stream->Stat(&size) != S_OK || size >= kStreamLimit) return false;
    try {
      r_bytes->resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      return false;
    }
    uint32_t total = 0;
    for (;;) {
      uint32_t got = 0;
      const HRESULT result = stream->Read(r_bytes->data() + total, static_cast<uint32_t>(size) - total, &got);
      // Held to the space that was asked for, so a count reported too high cannot push total past
      // size and make the next subtraction wrap.
      if (got > static_cast<uint32_t>(size) - total) got = static_cast<uint32_t>(size) - total;
      total += got;
      // Only S_FALSE with some progress reads on. For a size of 10, a read of 4 with S_FALSE is
      // followed by a request for 6; a read of 0 ends the loop, which could otherwise run for
      // ever.
      if (result != S_FALSE || total >= size || got == 0) break;
    }
    r_bytes->resize(total);
    return true;
  }

  IDataObject* data_object_;
  std::vector<FORMATETC> descriptors_;
};

}  // namespace

ZnRawClipboardItem* ZnWin32RawClipboardItemCreateForDataObject(ZnRawClipboard* owner, IDataObject* data_object) {
  if (data_object == nullptr) return nullptr;
  auto* item = new (std::nothrow) DataObjectItem(owner, data_object);
  if (item == nullptr) {
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  if (!item->List()) {
    item->Release();
    return nullptr;
  }
  return item;
}
