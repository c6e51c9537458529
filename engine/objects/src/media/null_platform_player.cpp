// The null platform player: it loads no movie (a movie named to it fails to
// load), plays nothing and keeps what it is told, so that a player over it
// answers as an unprepared player does.
#include <new>

#include "foundation/foundation.h"

#include "objects/platform_player.h"

namespace {

// It holds just the load failure, the offscreen flag and the volume. Over it ZnPlayer::Prepare
// fails for a named movie, so such a player never gets its prepared state bit.
class NullPlatformPlayer : public ZnPlatformPlayer {
 public:
  bool GetNativeView(void** r_view) override {
    *r_view = nullptr;
    return false;
  }
  // This has to succeed, because Prepare gives up before passing on the file name when Attach
  // fails.
  bool Attach(void*) override { return true; }
  bool IsPlaying() override { return false; }
  void Start(double) override {}
  void Stop() override {}
  void Step(int32_t) override {}
  bool LockBitmap(uint16_t, uint16_t, void** r_bitmap) override {
    *r_bitmap = nullptr;
    return false;
  }
  void UnlockBitmap(void*) override {}
  // The value must point to the type that belongs to the id, since only the two name cases look at
  // the type argument. Ids without a case, the current time among them, are dropped.
  void SetProperty(uint32_t id, uint32_t type, const void* value) override {
    switch (id) {
      case kZnPlatformPlayerUrl:
      case kZnPlatformPlayerFilePath: {
        // Any name but the empty one names a movie that cannot be loaded.
        const auto* name = static_cast<const ZnStringRef*>(value);
        // An empty name clears an earlier failure. Prepare passes one when it cannot find the
        // file, and then fails by its own test.
        failed_ = type == kZnPlatformPlayerTypeFileName && *name != nullptr && ZnStringGetLength(*name) > 0;
        break;
      }
      case kZnPlatformPlayerOffscreen: offscreen_ = *static_cast<const bool*>(value); break;
      case kZnPlatformPlayerVolume: volume_ = *static_cast<const uint16_t*>(value); break;
      default: break;
    }
  }
  // The id alone decides how much is written: a time fills a uint64_t, the volume a uint16_t. An
  // id without a case leaves the caller's variable untouched, so callers give it a default first.
  void GetProperty(uint32_t id, uint32_t, void* value) override {
    switch (id) {
      case kZnPlatformPlayerLoadFailed: *static_cast<bool*>(value) = failed_; break;
      case kZnPlatformPlayerOffscreen: *static_cast<bool*>(value) = offscreen_; break;
      case kZnPlatformPlayerMovieRect: *static_cast<ZnPlatformPlayerRect*>(value) = {0, 0, 0, 0}; break;
      case kZnPlatformPlayerMediaTypes: *static_cast<uint32_t*>(value) = 0; break;
      case kZnPlatformPlayerDuration:
      case kZnPlatformPlayerTimeScale:
      case kZnPlatformPlayerCurrentTime:
      case kZnPlatformPlayerStartTime:
      case kZnPlatformPlayerFinishTime:
      case kZnPlatformPlayerLoadedTime: *static_cast<uint64_t*>(value) = 0; break;
      case kZnPlatformPlayerVolume: *static_cast<uint16_t*>(value) = volume_; break;
      case kZnPlatformPlayerCurrentNode: *static_cast<uint16_t*>(value) = 0; break;
      case kZnPlatformPlayerPan:
      case kZnPlatformPlayerTilt:
      case kZnPlatformPlayerZoom: *static_cast<double*>(value) = 0; break;
      default: break;
    }
  }
  void CountTracks(uint16_t* r_count) override { *r_count = 0; }
  bool FindTrackWithId(uint32_t, uint16_t*) override { return false; }
  void SetTrackProperty(uint16_t, uint32_t, uint32_t, const void*) override {}
  void GetTrackProperty(uint16_t, uint32_t, uint32_t, void*) override {}

 private:
  bool failed_ = false;
  bool offscreen_ = false;
  uint16_t volume_ = 100;
};

}  // namespace

// Null when memory runs out, which ZnPlatformPlayerCreate turns into false.
ZnPlatformPlayer* ZnNullPlatformPlayerCreate() { return new (std::nothrow) NullPlatformPlayer; }

namespace {

ZnPlatformPlayerFactory g_factory = nullptr;

}  // namespace

void ZnPlatformPlayerSetFactory(ZnPlatformPlayerFactory factory) { g_factory = factory; }

bool ZnPlatformPlayerCreate(bool dont_use_qt, ZnPlatformPlayer** r_player) {
  // An installed factory has the last word: when it returns false, the null player is not tried
  // instead.
  if (g_factory != nullptr) return g_factory(dont_use_qt, r_player);
  *r_player = ZnNullPlatformPlayerCreate();
  return *r_player != nullptr;
}
