// Stream handles over the layer's files, devices, pipes and standard
// streams, and over read-only maps of whole files; opening them.
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "winapi/file_system.h"
#include "winapi/serial.h"

namespace {

// Reads of files go in chunks of at most this many bytes.
constexpr uint32_t kReadChunk = 4194304;
constexpr const char* kDefaultSerialControl = "baud=9600 parity=N data=8 stop=1";

class ZnWin32FileHandle : public ZnSystemFileHandle {
 public:
  ZnWin32FileHandle(HANDLE handle, bool pipe) : handle_(handle), pipe_(pipe) {}

  void Close() override {
    CloseHandle(handle_);
    delete this;
  }
  bool IsExhausted() override { return exhausted_; }

  bool Read(void* buffer, uint32_t size, uint32_t* r_count) override {
    *r_count = 0;
    // A pending put-back character stays pending over an empty read.
    if (size == 0) return true;
    return pipe_ ? ReadPipe(static_cast<uint8_t*>(buffer), size, r_count)
                 : ReadFileBytes(static_cast<uint8_t*>(buffer), size, r_count);
  }

  bool Write(const void* bytes, uint32_t size) override {
    if (this == Znstdinhandle) return true;
    DWORD written = 0;
    if (!WriteFile(handle_, bytes, size, &written)) return ZnWin32Fail();
    return written == size;
  }
  bool Seek(int64_t offset, int32_t origin) override {
    DWORD method = origin == kZnSeekFromStart ? FILE_BEGIN : origin == kZnSeekFromEnd ? FILE_END : FILE_CURRENT;
    return SetFilePointerEx(handle_, offset, nullptr, method) || ZnWin32Fail();
  }
  bool Truncate() override { return SetEndOfFile(handle_) || ZnWin32Fail(); }
  bool Sync() override {
    int64_t position = 0;
    return SetFilePointerEx(handle_, 0, &position, FILE_CURRENT) &&
           SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN);
  }
  bool Flush() override { return FlushFileBuffers(handle_) || ZnWin32Fail(); }
  // Bytes put back come out again last first, a few of them.
  bool PutBack(uint8_t byte) override {
    if (put_back_count_ == sizeof put_back_) return false;
    put_back_[put_back_count_++] = byte;
    return true;
  }
  int64_t Tell() override {
    int64_t position = 0;
    if (pipe_ || !SetFilePointerEx(handle_, 0, &position, FILE_CURRENT)) return 0;
    return position;
  }
  void* GetOSHandle() override { return handle_; }
  // A pipe's size is what waits in it: a drained pipe is at its end.
  int64_t GetFileSize() override {
    if (pipe_) return HasUnreadBytes() ? 1 : 0;
    int64_t size = 0;
    return GetFileSizeEx(handle_, &size) ? size : 0;
  }
  bool TakeBuffer(void**, uint32_t*) override { return false; }

  bool HasUnreadBytes() {
    if (put_back_count_ > 0) return true;
    DWORD waiting = 0;
    return PeekNamedPipe(handle_, &waiting) && waiting > 0;
  }

 private:
  // Takes what waits (never waiting itself), the put-back character first.
  bool ReadPipe(uint8_t* buffer, uint32_t size, uint32_t* r_count) {
    DWORD waiting = 0;
    if (!PeekNamedPipe(handle_, &waiting)) {
      exhausted_ = GetLastError() == EPIPE;
      if (!exhausted_) ZnWin32Fail();
      return false;
    }
    uint64_t available = uint64_t{waiting} + put_back_count_;
    uint32_t wanted = available < size ? static_cast<uint32_t>(available) : size;
    uint32_t count = TakePutBack(buffer, wanted);
    if (wanted > count) {
      DWORD got = 0;
      if (!ReadFile(handle_, buffer + count, wanted - count, &got)) {
        exhausted_ = false;
        *r_count = count;
        return ZnWin32Fail();
      }
      if (got == 0) {
        exhausted_ = true;
        *r_count = count;
        return false;
      }
      count += got;
    }
    exhausted_ = false;
    *r_count = count;
    return true;
  }

  bool ReadFileBytes(uint8_t* buffer, uint32_t size, uint32_t* r_count) {
    uint32_t count = TakePutBack(buffer, size);
    if (count > 0) {
      // One read follows the bytes put back: a short count ends the data.
      DWORD got = 0;
      bool read = count == size || ReadFile(handle_, buffer + count, size - count, &got);
      *r_count = count + got;
      exhausted_ = !read || *r_count < size;
      return read && !exhausted_;
    }
    while (count < size) {
      uint32_t chunk = size - count < kReadChunk ? size - count : kReadChunk;
      DWORD got = 0;
      if (!ReadFile(handle_, buffer + count, chunk, &got)) {
        *r_count = count;
        return ZnWin32Fail();
      }
      if (got == 0) {
        exhausted_ = true;
        *r_count = count;
        return true;
      }
      count += got;
    }
    exhausted_ = false;
    *r_count = count;
    return true;
  }

  // Up to size bytes put back, into the buffer.
  uint32_t TakePutBack(uint8_t* buffer, uint32_t size) {
    uint32_t count = 0;
    while (count < size && put_back_count_ > 0) buffer[count++] = put_back_[--put_back_count_];
    return count;
  }

  HANDLE handle_;
  // Room for the 8 bytes an image sniffer reads from a stream that cannot
  // move back.
  uint8_t put_back_[8] = {};
  uint32_t put_back_count_ = 0;
  bool pipe_;
  bool exhausted_ = false;
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// "COMn:" names the n-th serial port, /dev/ttyS(n-1) here; other paths stay.
std::string DevicePath(const char* path, bool* r_serial) {
  *r_serial = StartsWith(path, "/dev/ttyS") || StartsWith(path, "/dev/ttyUSB") || StartsWith(path, "/dev/ttyACM");
  size_t length = std::strlen(path);
  if (length > 4 && strncasecmp(path, "COM", 3) == 0 && path[length - 1] == ':') {
    int number = 0;
    bool digits = true;
    for (size_t i = 3; i + 1 < length && digits; ++i) {
      digits = path[i] >= '0' && path[i] <= '9' && number < 1000;
      number = number * 10 + (path[i] - '0');
    }
    if (digits && number > 0) {
      *r_serial = true;
      return "/dev/ttyS" + std::to_string(number - 1);
    }
  }
  return path;
}

// Applies the serial control string and time-outs that make reads return
// with what has arrived; the failure text when that fails.
const char* SetUpSerialPort(HANDLE port) {
  DCB dcb;
  const char* control = kDefaultSerialControl;
  char* own = nullptr;
  if (Znserialcontrolstring != nullptr && !ZnStringIsEmpty(Znserialcontrolstring) &&
      ZnStringConvertToCString(Znserialcontrolstring, &own))
    control = own;
  ZnWin32DropPendingError();
  bool state = GetCommState(port, &dcb) && BuildCommDCBA(control, &dcb) && SetCommState(port, dcb);
  ZnMemoryDeallocate(own);
  if (!state) return "SetCommState error";
  COMMTIMEOUTS timeouts;
  timeouts.read_interval = MAXDWORD;
  timeouts.write_total_constant = 2000;
  if (!SetCommTimeouts(port, timeouts)) return "SetCommTimeouts error";
  return nullptr;
}

void CloseMapping(void* mapping) { CloseHandle(static_cast<HANDLE>(mapping)); }

// A read-only memory handle over a map of the whole file, which goes with
// the handle; null when there is none (an empty file cannot be mapped, nor
// one of more than 4 GiB).
ZnSystemFileHandle* MapWholeFile(HANDLE file) {
  HANDLE mapping = CreateFileMappingA(file);
  if (mapping == nullptr) return nullptr;
  uint64_t size = 0;
  const void* view = MapViewOfFile(mapping, &size);
  ZnSystemFileHandle* handle = nullptr;
  if (view == nullptr || size > UINT32_MAX ||
      !ZnSHandleCreateForDataWithRelease(view, static_cast<uint32_t>(size), CloseMapping, mapping, &handle)) {
    ZnWin32DropPendingError();
    CloseHandle(mapping);
    return nullptr;
  }
  return handle;
}

}  // namespace

ZnSystemFileHandle* ZnWin32FileHandleCreate(HANDLE handle, bool pipe) {
  auto* file = new (std::nothrow) ZnWin32FileHandle(handle, pipe);
  if (file == nullptr) CloseHandle(handle);
  return file;
}

bool ZnWin32FileHandleHasUnreadBytes(ZnSystemFileHandle* handle) {
  return handle != nullptr && static_cast<ZnWin32FileHandle*>(handle)->HasUnreadBytes();
}

ZnSystemFileHandle* ZnWin32System::OpenFileOrDevice(ZnStringRef path, uint32_t mode, bool map,
                                                    const char** r_failure) {
  *r_failure = nullptr;
  ZnUtf8Path utf8;
  if (!utf8.Convert(path)) return nullptr;
  bool serial = false;
  std::string host_path = DevicePath(utf8.get(), &serial);
  bool device = serial || StartsWith(host_path.c_str(), "/dev/");
  static constexpr DWORD kAccess[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE, GENERIC_WRITE,
                                      GENERIC_READ | GENERIC_WRITE};
  static constexpr DWORD kCreation[] = {OPEN_EXISTING, CREATE_ALWAYS, OPEN_ALWAYS, OPEN_ALWAYS, CREATE_ALWAYS};
  if (mode > kZnSFileModeReadWriteNew) {
    SetErrno(EINVAL);
    return nullptr;
  }
  // A device must exist: it is never made.
  HANDLE handle = CreateFileA(host_path.c_str(), kAccess[mode], device ? OPEN_EXISTING : kCreation[mode]);
  if (handle == nullptr) {
    ZnWin32Fail();
    return nullptr;
  }
  if (serial) {
    const char* failure = SetUpSerialPort(handle);
    if (failure != nullptr) {
      ZnWin32Fail();
      CloseHandle(handle);
      *r_failure = failure;
      return nullptr;
    }
  }
  if (map && mode == kZnSFileModeRead && !device) {
    // The map keeps the file: its handle goes. A file that cannot be mapped
    // is read through its handle.
    ZnSystemFileHandle* mapped = MapWholeFile(handle);
    if (mapped != nullptr) {
      CloseHandle(handle);
      return mapped;
    }
  }
  return ZnWin32FileHandleCreate(handle, false);
}

ZnSystemFileHandle* ZnWin32System::OpenStdHandle(int32_t which) {
  HANDLE handle = GetStdHandle(static_cast<DWORD>(which));
  if (handle == nullptr) return nullptr;
  return ZnWin32FileHandleCreate(handle, true);
}

bool ZnWin32System::IsATTY(int32_t descriptor) { return isatty(descriptor) == 1; }
