// Data transfer in the manner of Windows' OLE: result codes, clipboard
// format numbers and their registered names, format descriptors, storage
// media over movable global memory blocks or streams, and the interfaces of
// data objects and their format enumerators. Objects that implement them
// keep plain reference counts and live on the thread that made them.
#pragma once

#include <cstddef>
#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT DATA_S_SAMEFORMATETC = 0x00040130;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);

// ---- Global memory blocks ----
struct ZnGlobalBlock;
using HGLOBAL = ZnGlobalBlock*;
constexpr uint32_t GMEM_MOVEABLE = 0x0002;
constexpr uint32_t GMEM_ZEROINIT = 0x0040;
// Null when memory runs out.
HGLOBAL GlobalAlloc(uint32_t flags, size_t size);
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null on success, as Windows answers.
HGLOBAL GlobalFree(HGLOBAL block);

// ---- Clipboard formats ----
// A registered format's number (0xC000 and above), the same for names
// equal without regard to case; 0 for an empty name or when no number is
// left.
uint32_t RegisterClipboardFormatW(const char16_t* name);
// The registered name of the format, cut to fit the buffer with its zero;
// the number of units copied, 0 for a format without a registered name.
int32_t GetClipboardFormatNameW(uint32_t format, char16_t* buffer, int32_t size);

// ---- Interfaces ----
struct IID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};
inline bool operator==(const IID& a, const IID& b) {
  if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.data4[i] != b.data4[i]) return false;
  return true;
}
extern const IID IID_IUnknown;
extern const IID IID_IDataObject;
extern const IID IID_IEnumFORMATETC;
extern const IID IID_IStream;

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** r_object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

constexpr uint32_t DVASPECT_CONTENT = 1;
constexpr uint32_t TYMED_HGLOBAL = 1;
constexpr uint32_t TYMED_ISTREAM = 4;
constexpr uint32_t DATADIR_GET = 1;
constexpr uint32_t DATADIR_SET = 2;

struct FORMATETC {
  uint16_t cfFormat;
  void* ptd;
  uint32_t dwAspect;
  int32_t lindex;
  uint32_t tymed;
};

// A stream medium: its size and sequential reads.
class IStream : public IUnknown {
 public:
  // S_FALSE when fewer bytes than asked came.
  virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* r_read) = 0;
  virtual HRESULT Stat(uint64_t* r_size) = 0;
};

struct STGMEDIUM {
  uint32_t tymed;
  HGLOBAL hGlobal;
  IStream* pstm;
  IUnknown* pUnkForRelease;
};
// Frees the medium's block or releases its stream, then its release object.
void ReleaseStgMedium(STGMEDIUM* medium);

class IEnumFORMATETC : public IUnknown {
 public:
  virtual HRESULT Next(uint32_t count, FORMATETC* descriptors, uint32_t* r_fetched) = 0;
  virtual HRESULT Skip(uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** r_enumerator) = 0;
};

class IDataObject : public IUnknown {
 public:
  virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* r_medium) = 0;
  virtual HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* format, FORMATETC* r_format) = 0;
  virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
  virtual HRESULT EnumFormatEtc(uint32_t direction, IEnumFORMATETC** r_enumerator) = 0;
  virtual HRESULT DAdvise(const FORMATETC* format, uint32_t flags, IUnknown* sink, uint32_t* r_connection) = 0;
  virtual HRESULT DUnadvise(uint32_t connection) = 0;
  virtual HRESULT EnumDAdvise(IUnknown** r_enumerator) = 0;
};
