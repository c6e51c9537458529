// The installer's hooks of the stack-file layer: the object stream
// factories, the raw byte hooks and the questions of the file reader.
#include <new>

#include "foundation/error.h"
#include "installer/mode_hooks.h"
#include "objects/io_handle_standin.h"
#include "objects/object_streams.h"
#include "objects/stack_file.h"

bool ZnModeCreateObjectInputStream(ZnIOHandle* handle, uint32_t byte_count, uint32_t file_version,
                                   ZnObjectInputStream** r_stream) {
  auto* stream =
      new (std::nothrow) ZnObjectInputStream(handle, byte_count, file_version >= kZnStackFileVersionUnicode);
  if (stream == nullptr) return ZnErrorThrowOutOfMemory();
  *r_stream = stream;
  return true;
}

bool ZnModeCreateObjectOutputStream(ZnIOHandle* handle, ZnObjectOutputStream** r_stream) {
  return ZnObjectOutputStream::Create(handle, r_stream);
}

int32_t ZnModeWriteStackFileBytes(const void* bytes, uint32_t count, ZnIOHandle* handle) {
  return ZnSHandleWrite(bytes, count, 1, handle);
}

int32_t ZnModeReadStackFileBytes(void* buffer, uint32_t count, ZnIOHandle* handle) {
  return ZnSHandleReadExactly(buffer, count, handle);
}

bool ZnModeShouldSaveArrayRecords() { return false; }
void ZnModeNoteArrayRecordsLoading() {}
void ZnModeNoteArrayRecordsLoaded() {}
bool ZnModeShouldReadPrologueTexts() { return false; }
