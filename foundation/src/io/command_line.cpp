// The process's command line as foundation values: the name (the first
// element), the arguments (a proper list of the rest) and the file name.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/command_line.h"
#include "foundation/error.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "value/value_private.h"

namespace {

// Each null until set.
ZnStringRef s_name = nullptr;
ZnProperListRef s_arguments = nullptr;
ZnStringRef s_filename = nullptr;

void Replace(ZnValueRef* x_slot, ZnValueRef value) {
  if (value != nullptr) ZnValueRetain(value);
  ZnValueRelease(*x_slot);
  *x_slot = value;
}

bool DecodeElement(const char* bytes, size_t length, ZnStringRef* r_string) {
  if (length > UINT32_MAX) return ZnErrorThrowOutOfMemory();
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes), static_cast<uint32_t>(length),
                                 kZnStringEncodingUTF8, false, r_string);
}

// The elements are given as pointers and lengths, so that both argv and the
// system's zero-separated copy of the command line can be captured.
struct ZnElement {
  const char* bytes;
  size_t length;
};

bool CaptureElements(const ZnElement* elements, size_t count) {
  ZnStringRef name;
  if (count == 0) {
    name = ZnValueRetain(kZnEmptyString);
  } else if (!DecodeElement(elements[0].bytes, elements[0].length, &name)) {
    return false;
  }
  Replace(&s_name, name);
  ZnValueRelease(name);

  if (count < 2) {
    Replace(&s_arguments, kZnEmptyProperList);
    return true;
  }
  if (count - 1 > UINT32_MAX) return ZnErrorThrowOutOfMemory();
  ZnValueBuffer arguments;
  if (!arguments.Extend(count - 1)) return false;
  for (size_t i = 1; i < count; ++i) {
    if (!DecodeElement(elements[i].bytes, elements[i].length, &arguments.values[i - 1])) {
      arguments.Free();
      return false;
    }
  }
  ZnProperListRef list;
  const bool made = ZnProperListCreate(arguments.values, static_cast<uint32_t>(count - 1), &list);
  arguments.Free();
  if (!made) return false;
  Replace(&s_arguments, list);
  ZnValueRelease(list);
  return true;
}

// Reads the whole of a file that the kernel makes (its size is not known in
// advance); false with nothing pending when it cannot be read.
bool ReadProcessFile(const char* path, char** r_bytes, size_t* r_length) {
  int fd;
  do {
    fd = open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  void* block = nullptr;
  size_t capacity = 0;
  size_t filled = 0;
  bool read_all = true;
  for (;;) {
    if (filled == capacity) {
      const size_t grown = capacity == 0 ? 4096 : capacity * 2;
      void* larger;
      if (!ZnMemoryReallocate(block, grown, &larger)) {
        read_all = false;
        break;
      }
      block = larger;
      capacity = grown;
    }
    const ssize_t got = read(fd, static_cast<char*>(block) + filled, capacity - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      read_all = false;
      break;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  close(fd);
  if (!read_all) {
    ZnMemoryDeallocate(block);
    // Only a failed allocation leaves an error pending.
    return false;
  }
  *r_bytes = static_cast<char*>(block);
  *r_length = filled;
  return true;
}

}  // namespace

bool ZnSCommandLineGetName(ZnStringRef* r_name) {
  if (s_name == nullptr) {
    *r_name = ZnValueRetain(kZnEmptyString);
    return true;
  }
  return ZnStringCopy(s_name, r_name);
}

bool ZnSCommandLineGetFilename(ZnStringRef* r_filename) {
  if (s_filename == nullptr) {
    *r_filename = ZnValueRetain(kZnEmptyString);
    return true;
  }
  return ZnStringCopy(s_filename, r_filename);
}

bool ZnSCommandLineGetArguments(ZnProperListRef* r_arguments) {
  if (s_arguments == nullptr) {
    *r_arguments = ZnValueRetain(kZnEmptyProperList);
    return true;
  }
  return ZnProperListCopy(s_arguments, r_arguments);
}

bool ZnSCommandLineSetName(ZnStringRef name) {
  Replace(&s_name, name);
  return true;
}

bool ZnSCommandLineSetFilename(ZnStringRef filename) {
  Replace(&s_filename, filename);
  return true;
}

bool ZnSCommandLineSetArguments(ZnProperListRef arguments) {
  Replace(&s_arguments, arguments);
  return true;
}

bool ZnSCommandLineCapture(uint32_t count, const char* const* elements) {
  void* block = nullptr;
  if (count > 0 && !ZnMemoryAllocate(sizeof(ZnElement) * count, &block)) return false;
  auto* pieces = static_cast<ZnElement*>(block);
  for (uint32_t i = 0; i < count; ++i) pieces[i] = {elements[i], std::strlen(elements[i])};
  const bool captured = CaptureElements(pieces, count);
  ZnMemoryDeallocate(block);
  return captured;
}

// Linux keeps the process's arguments, each ended by a zero byte, in
// /proc/self/cmdline; that is the system's own split of the command line.
bool ZnSCommandLineCaptureWindows() {
  char* bytes;
  size_t length;
  if (!ReadProcessFile("/proc/self/cmdline", &bytes, &length)) return false;
  // Count the elements; a last one without its zero byte still counts.
  size_t count = 0;
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] == '\0' || i + 1 == length) count += 1;
  }
  void* block = nullptr;
  if (count > 0 && !ZnMemoryAllocate(sizeof(ZnElement) * count, &block)) {
    ZnMemoryDeallocate(bytes);
    return false;
  }
  auto* pieces = static_cast<ZnElement*>(block);
  size_t start = 0;
  size_t index = 0;
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] == '\0' || i + 1 == length) {
      const size_t end = bytes[i] == '\0' ? i : i + 1;
      pieces[index++] = {bytes + start, end - start};
      start = i + 1;
    }
  }
  const bool captured = CaptureElements(pieces, count);
  ZnMemoryDeallocate(block);
  ZnMemoryDeallocate(bytes);
  return captured;
}

bool ZnSCommandLineInitialize() {
  ZnValueRelease(s_name);
  ZnValueRelease(s_arguments);
  ZnValueRelease(s_filename);
  s_name = nullptr;
  s_arguments = nullptr;
  s_filename = nullptr;
  return true;
}

void ZnSCommandLineFinalize() {
  ZnValueRelease(s_name);
  ZnValueRelease(s_arguments);
  ZnValueRelease(s_filename);
  s_name = nullptr;
  s_arguments = nullptr;
  s_filename = nullptr;
}
