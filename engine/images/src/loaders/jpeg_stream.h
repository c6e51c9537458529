// What the JPEG reader and writer share: the error manager that long-jumps
// back without a word, and the stream source and destination managers.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/stream_handle.h"

struct ZnJPEGErrorManager {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// The standard error manager with the exit replaced by a long jump to
// jump, and the messages dropped.
void ZnJPEGInitErrorManager(ZnJPEGErrorManager* errors);

struct ZnJPEGStreamSource {
  jpeg_source_mgr manager;
  ZnSystemFileHandle* stream;
  JOCTET buffer[4096];
};

struct ZnJPEGStreamDestination {
  jpeg_destination_mgr manager;
  ZnSystemFileHandle* stream;
  uint32_t total;
  JOCTET buffer[4096];
};

void ZnJPEGInitSource(ZnJPEGStreamSource* source, ZnSystemFileHandle* stream);
void ZnJPEGInitDestination(ZnJPEGStreamDestination* destination, ZnSystemFileHandle* stream);
