// Decoding sound files for audio clips: ".snd" (µ-law and linear), AIFF,
// WAVE and, for anything else, raw 8-bit samples at 11000 per second.
// Every header and chunk length is checked against the bytes that remain;
// a file whose header or chunks do not fit fails.
#pragma once

#include <cstdint>

#include "objects/audio_clip.h"

// Where the samples lie in the file's bytes, and their format. The format
// starts as the clip's and keeps what a file does not say.
struct ZnAudioImport {
  ZnAudioClipFormat format;
  uint32_t offset = 0;
  uint32_t size = 0;
};

// False for an empty file and for one that does not fit its headers.
bool ZnAudioImportDecode(const uint8_t* bytes, uint32_t size, ZnAudioImport* x_import);
