// Streams over C run-time streams (FILE): the file streams of the file API
// and the cached, unbuffered streams over standard output, input and error,
// with the stream error types they raise.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "foundation/error.h"
#include "foundation/file.h"
#include "foundation/name.h"
#include "foundation/stream.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "value/value_private.h"

ZnTypeInfoRef kZnSStreamIOErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnSStreamEndOfFileErrorTypeInfo = nullptr;

namespace {

struct ZnCStream {
  // Owned: closed when the stream goes.
  FILE* file;
  // The last transfer was a write. C requires a positioning call between a
  // write and a following read on an update stream.
  bool wrote_last;
};

ZnCStream* CStream(ZnStreamRef stream) { return static_cast<ZnCStream*>(ZnStreamGetExtraBytesPtr(stream)); }

// Closing a stream over one of the C run time's standard streams closes that
// standard stream too.
void CStreamDestroy(ZnStreamRef stream) {
  ZnCStream* cstream = CStream(stream);
  if (cstream->file != nullptr) std::fclose(cstream->file);
  cstream->file = nullptr;
}

bool CStreamIsFinished(ZnStreamRef stream, bool* r_finished) {
  *r_finished = std::feof(CStream(stream)->file) != 0;
  return true;
}

// Every write goes to the end of the file.
bool CStreamWrite(ZnStreamRef stream, const void* bytes, uint32_t size) {
  ZnCStream* cstream = CStream(stream);
  FILE* file = cstream->file;
  // On a pipe or terminal the move fails and changes nothing.
  (void)std::fseek(file, 0, SEEK_END);
  cstream->wrote_last = true;
  errno = 0;
  const auto* pending = static_cast<const uint8_t*>(bytes);
  size_t remaining = size;
  while (remaining > 0) {
    const size_t written = std::fwrite(pending, 1, remaining, file);
    pending += written;
    remaining -= written;
    if (remaining == 0) break;
    if (std::ferror(file)) {
      const int error_number = errno;
      std::clearerr(file);
      if (error_number != EINTR) return ZnSStreamThrowCError("Failed to write to stream: %{description}", error_number);
    }
  }
  return true;
}

// Reads continue from the current position; only a read that follows a
// write repositions (to where the write left the file), as C requires.
bool CStreamRead(ZnStreamRef stream, void* r_buffer, uint32_t size) {
  if (size == 0) return true;
  ZnCStream* cstream = CStream(stream);
  FILE* file = cstream->file;
  if (cstream->wrote_last) {
    (void)std::fseek(file, 0, SEEK_CUR);
    cstream->wrote_last = false;
  }
  void* block;
  if (!ZnMemoryAllocate(size, &block)) return false;
  auto* filled = static_cast<uint8_t*>(block);
  size_t remaining = size;
  errno = 0;
  while (remaining > 0) {
    const size_t read = std::fread(filled, 1, remaining, file);
    filled += read;
    remaining -= read;
    if (remaining == 0) break;
    if (std::feof(file)) {
      ZnMemoryDeallocate(block);
      return ZnErrorCreateAndThrow(kZnSStreamEndOfFileErrorTypeInfo, nullptr);
    }
    if (std::ferror(file)) {
      const int error_number = errno;
      std::clearerr(file);
      if (error_number != EINTR) {
        ZnMemoryDeallocate(block);
        return ZnSStreamThrowCError("Failed to read from stream: %{description}", error_number);
      }
    }
  }
  std::memcpy(r_buffer, block, size);
  ZnMemoryDeallocate(block);
  return true;
}

bool CStreamTell(ZnStreamRef stream, uint64_t* r_position) {
  errno = 0;
  const off_t position = ftello(CStream(stream)->file);
  if (position == -1) return ZnSStreamThrowCError("Failed to get position in stream: %{description}", errno);
  *r_position = static_cast<uint64_t>(position);
  return true;
}

bool CStreamSeek(ZnStreamRef stream, uint64_t position) {
  ZnCStream* cstream = CStream(stream);
  if (position > static_cast<uint64_t>(INT64_MAX)) {
    return ZnSStreamThrowCError("Failed to seek in stream: %{description}", EINVAL);
  }
  errno = 0;
  if (fseeko(cstream->file, static_cast<off_t>(position), SEEK_SET) != 0) {
    return ZnSStreamThrowCError("Failed to seek in stream: %{description}", errno);
  }
  cstream->wrote_last = false;
  return true;
}

constexpr ZnStreamCallbacks kZnCStreamCallbacks = {
    CStreamDestroy, CStreamIsFinished, nullptr, CStreamRead, nullptr,     CStreamWrite,
    nullptr,        nullptr,           nullptr, CStreamTell, CStreamSeek,
};

// The cached standard streams, each null until first asked for.
ZnStreamRef s_standard_output = nullptr;
ZnStreamRef s_standard_input = nullptr;
ZnStreamRef s_standard_error = nullptr;

bool GetStandardStream(FILE* current, ZnStreamRef* x_cache, ZnStreamRef* r_stream) {
  if (*x_cache == nullptr || CStream(*x_cache)->file != current) {
    std::setvbuf(current, nullptr, _IONBF, 0);
    ZnValueRelease(*x_cache);
    *x_cache = nullptr;
    if (!ZnSCStreamCreate(current, x_cache)) return false;
  }
  *r_stream = ZnValueRetain(*x_cache);
  return true;
}

struct ZnStreamErrorTypeRow {
  ZnTypeInfoRef* type;
  const char* name;
  const char* message;
};

constexpr ZnStreamErrorTypeRow kZnStreamErrorTypes[] = {
    {&kZnSStreamIOErrorTypeInfo, "com.kestrova.stream.IOError", "Stream input/output error: %{description}"},
    {&kZnSStreamEndOfFileErrorTypeInfo, "com.kestrova.stream.EndOfFileError",
     "Reached end of file while reading from stream"},
};

}  // namespace

bool ZnSCStreamCreate(FILE* file, ZnStreamRef* r_stream) {
  ZnStreamRef stream;
  if (!ZnStreamCreate(&kZnCStreamCallbacks, sizeof(ZnCStream), &stream)) return false;
  CStream(stream)->file = file;
  *r_stream = stream;
  return true;
}

FILE* ZnSCStreamGetFile(ZnStreamRef stream) { return CStream(stream)->file; }

FILE* ZnSCStreamTakeFile(ZnStreamRef stream) {
  FILE* file = CStream(stream)->file;
  CStream(stream)->file = nullptr;
  return file;
}

bool ZnSStreamGetStandardOutput(ZnStreamRef* r_stream) {
  return GetStandardStream(stdout, &s_standard_output, r_stream);
}

bool ZnSStreamGetStandardInput(ZnStreamRef* r_stream) { return GetStandardStream(stdin, &s_standard_input, r_stream); }

bool ZnSStreamGetStandardError(ZnStreamRef* r_stream) {
  return GetStandardStream(stderr, &s_standard_error, r_stream);
}

bool ZnSStandardStreamsInitialize() {
  s_standard_output = nullptr;
  s_standard_input = nullptr;
  s_standard_error = nullptr;
  ZnNameRef domain = ZnNAME("stdio");
  if (domain == nullptr) return ZnErrorThrowOutOfMemory();
  for (const ZnStreamErrorTypeRow& row : kZnStreamErrorTypes) {
    ZnNameRef name = ZnNAME(row.name);
    ZnStringRef message = ZnSTR(row.message);
    if (name == nullptr || message == nullptr) {
      ZnSStandardStreamsFinalize();
      return ZnErrorThrowOutOfMemory();
    }
    if (!ZnNamedErrorTypeInfoCreate(name, domain, message, row.type)) {
      ZnSStandardStreamsFinalize();
      return false;
    }
  }
  return true;
}

void ZnSStandardStreamsFinalize() {
  for (ZnStreamRef* cache : {&s_standard_output, &s_standard_input, &s_standard_error}) {
    ZnValueRelease(*cache);
    *cache = nullptr;
  }
  for (const ZnStreamErrorTypeRow& row : kZnStreamErrorTypes) {
    ZnValueRelease(*row.type);
    *row.type = nullptr;
  }
}
