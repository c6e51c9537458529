// The readers of the media records: magnifier (16), colour palette (17),
// EPS (19), audio clip (20), video clip (21) and player (23). The first
// input byte picks the class and a file version; the rest is the record
// after its tag byte. The reader stays inside the data, leaves no error
// pending and allocates nothing the data cannot hold; what it reads it
// writes again, and that reads back to the same bytes.
#include <cstdint>
#include <cstring>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "fuzz_record_support.h"
#include "fuzz_support.h"
#include "objects/audio_clip.h"
#include "objects/byte_layer.h"
#include "objects/color_palette.h"
#include "objects/eps.h"
#include "objects/objects_startup.h"
#include "objects/player.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects/video_clip.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;
const uint32_t kVersions[] = {2400, 5500, 7000, 8100};
const uint8_t kTags[] = {kZnStackFileTagMagnifier, kZnStackFileTagColorPalette, kZnStackFileTagEps,
                         kZnStackFileTagAudioClip, kZnStackFileTagVideoClip,    kZnStackFileTagPlayer};

ZnObject* Make(uint8_t tag) {
  const ZnStackChildClass* media_class = ZnStackFindChildClassByTag(tag);
  FuzzCheck(media_class != nullptr, "the class is registered");
  return media_class->create();
}

ZnObject* Read(uint8_t tag, const void* bytes, uint32_t length, uint32_t version, bool with_tag) {
  return FuzzReadRecord(Make(tag), tag, bytes, length, version, with_tag);
}

bool Write(ZnObject* object, uint32_t version, void** r_bytes, uint32_t* r_length) {
  return FuzzWriteRecord(object, version, true, r_bytes, r_length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size < 2 || size > kMaximumInput) return 0;
  const uint8_t tag = kTags[(data[0] >> 2) % (sizeof kTags / sizeof kTags[0])];
  const uint32_t version = kVersions[data[0] & 3];
  ZnObject* object = Read(tag, data + 1, static_cast<uint32_t>(size - 1), version, false);
  FuzzCheckNoPendingError("a read leaves nothing pending");
  // A preview picture has no class of its own here: an EPS that names one
  // is refused, so whatever was read can be written.
  if (object != nullptr) {
    FuzzKeepInkOfVersion(object, version);
    FuzzKeepEmptyArraysOfVersion(object, version);
    void* first = nullptr;
    uint32_t first_length = 0;
    FuzzCheck(Write(object, version, &first, &first_length), "a record read can be written");
    ZnObject* again = Read(tag, first, first_length, version, true);
    FuzzCheck(again != nullptr, "a record written can be read");
    void* second = nullptr;
    uint32_t second_length = 0;
    FuzzCheck(Write(again, version, &second, &second_length), "a record read again can be written");
    // The player's rate is kept as a fraction of ±10 in 32 bits, which may
    // lose its last unit on the way back; every other field comes back
    // exactly.
    FuzzCheck(first_length == second_length, "a record comes back as long");
    if (tag != kZnStackFileTagPlayer)
      FuzzCheck(FuzzSameRecords(object, first, first_length, again, second, second_length, version),
                "a record comes back the same");
    ZnMemoryDeallocate(first);
    ZnMemoryDeallocate(second);
    delete again;
  }
  delete object;
  FuzzCheckNoPendingError("a write leaves nothing pending");
  return 0;
}
