// The JPEG error manager and the stream managers: 4096-byte buffers over a
// stream, a fake end-of-image marker when the data ends.
#include "loaders/jpeg_stream.h"

namespace {

// Connects libjpeg to the engine's stream handles. The init functions at the end fill in the
// callback tables, through which libjpeg later asks for input, hands over full output buffers or
// reports errors. The callbacks reach their own data by casting the manager pointer to the
// enclosing struct, which works only while manager is its first member. A stream error is raised
// as a libjpeg error and ends in the long jump, so the caller must have called setjmp before any
// libjpeg call that can fail.
[[noreturn]] void ExitByJump(j_common_ptr info) {
  auto* errors = reinterpret_cast<ZnJPEGErrorManager*>(info->err);
  longjmp(errors->jump, 1);
}

void DropMessage(j_common_ptr) {}
void DropWarning(j_common_ptr, int) {}

constexpr size_t kBufferSize = 4096;

void InitSource(j_decompress_ptr info) {
  info->src->next_input_byte = nullptr;
  info->src->bytes_in_buffer = 0;
}

boolean FillInput(j_decompress_ptr info) {
  auto* source = reinterpret_cast<ZnJPEGStreamSource*>(info->src);
  uint32_t count = 0;
  int32_t status = ZnSHandleRead(source->buffer, kBufferSize, source->stream, &count);
  if (status == kZnSHandleStatusError) ERREXIT(info, JERR_FILE_READ);
  // Reached at the end of the data; an error status has already left through the jump. Each
  // further call supplies the marker again.
  if (count == 0) {
    // An end-of-image marker, so that the decoder ends cleanly.
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = count;
  return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  auto* source = reinterpret_cast<ZnJPEGStreamSource*>(info->src);
  size_t in_buffer = source->manager.bytes_in_buffer;
  if (size_t(count) <= in_buffer) {
    source->manager.next_input_byte += count;
    source->manager.bytes_in_buffer -= size_t(count);
    return;
  }
  // The buffer is used up first and the stream moves over the rest: with 100 bytes buffered, a
  // skip of 500 seeks 400 ahead. The empty buffer makes libjpeg call FillInput next.
  source->manager.next_input_byte += in_buffer;
  source->manager.bytes_in_buffer = 0;
  if (ZnSHandleSeekRelative(source->stream, count - long(in_buffer)) != kZnSHandleStatusOk) {
    ERREXIT(info, JERR_FILE_READ);
  }
}

void TermSource(j_decompress_ptr) {}

void InitDestination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ZnJPEGStreamDestination*>(info->dest);
  destination->manager.next_output_byte = destination->buffer;
  destination->manager.free_in_buffer = kBufferSize;
}

boolean EmptyOutput(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ZnJPEGStreamDestination*>(info->dest);
  // The whole buffer is written, whatever free_in_buffer says, because libjpeg does not keep that
  // field up to date when it makes this call.
  if (ZnSHandleWrite(destination->buffer, kBufferSize, 1, destination->stream) != kZnSHandleStatusOk) {
    ERREXIT(info, JERR_FILE_WRITE);
  }
  destination->total += kBufferSize;
  destination->manager.next_output_byte = destination->buffer;
  destination->manager.free_in_buffer = kBufferSize;
  return TRUE;
}

void TermDestination(j_compress_ptr info) {
  auto* destination = reinterpret_cast<ZnJPEGStreamDestination*>(info->dest);
  // Only the filled part of the last buffer remains to be written: 1000 bytes free means 3096
  // used.
  size_t used = kBufferSize - destination->manager.free_in_buffer;
  if (used == 0) return;
  if (ZnSHandleWrite(destination->buffer, uint32_t(used), 1, destination->stream) != kZnSHandleStatusOk) {
    ERREXIT(info, JERR_FILE_WRITE);
  }
  destination->total += uint32_t(used);
}

}  // namespace

void ZnJPEGInitErrorManager(ZnJPEGErrorManager* errors) {
  jpeg_std_error(&errors->manager);
  // The standard exit would end the process. Its replacement must not return either, since libjpeg
  // does not expect to go on after an error.
  errors->manager.error_exit = ExitByJump;
  errors->manager.output_message = DropMessage;
  errors->manager.emit_message = DropWarning;
}

void ZnJPEGInitSource(ZnJPEGStreamSource* source, ZnSystemFileHandle* stream) {
  source->manager.init_source = InitSource;
  source->manager.fill_input_buffer = FillInput;
  source->manager.skip_input_data = SkipInput;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = TermSource;
  source->manager.next_input_byte = nullptr;
  source->manager.bytes_in_buffer = 0;
  source->stream = stream;
}

void ZnJPEGInitDestination(ZnJPEGStreamDestination* destination, ZnSystemFileHandle* stream) {
  destination->manager.init_destination = InitDestination;
  destination->manager.empty_output_buffer = EmptyOutput;
  destination->manager.term_destination = TermDestination;
  destination->stream = stream;
  destination->total = 0;
}
