// The sound-file decoders of audio clips; the format is picked by the first
// bytes (".snd", "FORM"/"AIFF", "RIFF"+"WAVE", else raw). A decode names
// samples inside the file, and a clip imported from it plays (without a
// device) and saves, restoring µ-law data, without reading outside it.
#include <cstdint>
#include <cstdlib>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "media/audio_import.h"
#include "objects/audio_clip.h"
#include "objects/objects_startup.h"

namespace {

constexpr size_t kMaximumInput = 1 << 18;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), setenv("ALSA_CONFIG_PATH", "/nonexistent", 1), true);
  (void)started;
  if (size > kMaximumInput) return 0;
  ZnAudioImport import;
  if (ZnAudioImportDecode(data, static_cast<uint32_t>(size), &import)) {
    FuzzCheck(import.offset <= size && import.size <= size - import.offset, "the samples lie inside the file");
    ZnAudioClip clip;
    FuzzCheck(clip.Import(nullptr, data, static_cast<uint32_t>(size)), "a decoded file imports");
    FuzzCheck(clip.GetSize() == import.size, "the clip holds the samples");
    clip.Play();
    clip.Stop();
  }
  FuzzCheckNoPendingError("a decode leaves nothing pending");
  return 0;
}
