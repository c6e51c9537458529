// A platform player whose movie the test describes: its size, duration,
// loaded time and current time are fields, and it records what the player
// asked of it (the rate, steps, the selection, offscreen, the callback
// times) so that tests can see what the player did. Optionally it hands out frames
// of one colour.
#pragma once

#include <cstdint>
#include <vector>

#include "images/bitmap.h"
#include "objects/platform_player.h"

// Answers the platform player interface from plain public fields. A test writes the movie's state
// into them and the getters report it to the player under test, while Start, Stop and SetProperty
// store what that player asks for. No clock runs, so the time moves only when a test or a property
// set assigns it. Make is the factory a test installs, and last then leads it to the instance
// created inside the player.
class SettablePlatformPlayer : public ZnPlatformPlayer {
 public:
  // The newest instance, not owned; null once that one is destroyed, even if an older one still
  // lives.
  static SettablePlatformPlayer* last;
  SettablePlatformPlayer() { last = this; }
  ~SettablePlatformPlayer() override {
    // An older instance may be destroyed after a newer one has taken its place, and must not clear
    // the pointer then.
    if (last == this) last = nullptr;
  }

  static bool Make(bool, ZnPlatformPlayer** r_player) {
    *r_player = new SettablePlatformPlayer;
    return true;
  }

  bool GetNativeView(void** r_view) override {
    *r_view = nullptr;
    return false;
  }
  bool Attach(void*) override { return true; }
  bool IsPlaying() override { return playing; }
  void Start(double value) override {
    playing = true;
    rate = value;
  }
  void Stop() override { playing = false; }
  void Step(int32_t frames) override { steps.push_back(frames); }
  bool LockBitmap(uint16_t width, uint16_t height, void** r_bitmap) override {
    // Refuses before r_bitmap is written, so the caller gets no bitmap to unlock.
    if (frame_colour == 0) return false;
    ZnImageBitmap* bitmap = nullptr;
    if (!ZnImageBitmapCreate(width, height, &bitmap)) return false;
    // Widening first matters: two uint16_t values multiply as int, and 65535 * 65535 would
    // overflow it but fits in uint32_t.
    for (uint32_t i = 0; i < uint32_t{width} * height; ++i) bitmap->pixels[i] = frame_colour;
    asked_width = width;
    asked_height = height;
    *r_bitmap = bitmap;
    return true;
  }
  // Each successful LockBitmap creates a new bitmap, which is destroyed here.
  void UnlockBitmap(void* bitmap) override { ZnImageBitmapDestroy(static_cast<ZnImageBitmap*>(bitmap)); }
  // The id alone decides the type behind value, so a caller must pass a pointer to exactly the
  // type cast to here.
  void SetProperty(uint32_t id, uint32_t, const void* value) override {
    switch (id) {
      case kZnPlatformPlayerCurrentTime: time = *static_cast<const uint64_t*>(value); break;
      case kZnPlatformPlayerStartTime: start = *static_cast<const uint64_t*>(value); break;
      case kZnPlatformPlayerFinishTime: finish = *static_cast<const uint64_t*>(value); break;
      // Kept apart from rate, which Start sets, so a test can tell the two routes apart.
      case kZnPlatformPlayerPlayRate: rate_property = *static_cast<const double*>(value); break;
      case kZnPlatformPlayerVolume: volume = *static_cast<const uint16_t*>(value); break;
      case kZnPlatformPlayerOffscreen: offscreen = *static_cast<const bool*>(value); break;
      case kZnPlatformPlayerMarkers: {
        const auto* list = static_cast<const ZnPlatformPlayerMarkers*>(value);
        // Copies and replaces the whole list, keeping order and duplicates: 600, 600, 1200 stays
        // three entries.
        markers.assign(list->times, list->times + list->count);
        break;
      }
      default: break;
    }
  }
  void GetProperty(uint32_t id, uint32_t, void* value) override {
    switch (id) {
      case kZnPlatformPlayerLoadFailed: *static_cast<bool*>(value) = false; break;
      case kZnPlatformPlayerMovieRect: *static_cast<ZnPlatformPlayerRect*>(value) = {0, 0, width, height}; break;
      case kZnPlatformPlayerDuration: *static_cast<uint64_t*>(value) = duration; break;
      case kZnPlatformPlayerTimeScale: *static_cast<uint64_t*>(value) = 600; break;
      case kZnPlatformPlayerCurrentTime: *static_cast<uint64_t*>(value) = time; break;
      case kZnPlatformPlayerLoadedTime: *static_cast<uint64_t*>(value) = loaded; break;
      case kZnPlatformPlayerStartTime: *static_cast<uint64_t*>(value) = start; break;
      case kZnPlatformPlayerFinishTime: *static_cast<uint64_t*>(value) = finish; break;
      case kZnPlatformPlayerVolume: *static_cast<uint16_t*>(value) = volume; break;
      case kZnPlatformPlayerOffscreen: *static_cast<bool*>(value) = offscreen; break;
      // An unhandled id leaves the caller's variable as it was.
      default: break;
    }
  }
  void CountTracks(uint16_t* r_count) override { *r_count = 0; }
  bool FindTrackWithId(uint32_t, uint16_t*) override { return false; }
  void SetTrackProperty(uint16_t, uint32_t, uint32_t, const void*) override {}
  void GetTrackProperty(uint16_t, uint32_t, uint32_t, void*) override {}

  uint16_t width = 320;
  uint16_t height = 240;
  uint64_t duration = 6000;
  uint64_t time = 0;
  uint64_t loaded = 0;
  uint64_t start = 0;
  uint64_t finish = 0;
  uint16_t volume = 100;
  bool playing = false;
  bool offscreen = false;
  // The value last given to Start; Stop does not reset it.
  double rate = 0;
  double rate_property = 0;
  std::vector<int32_t> steps;
  // The callback times the player handed over.
  std::vector<uint64_t> markers;
  // 0xAARRGGBB of every frame pixel; 0 gives no frames.
  uint32_t frame_colour = 0;
  uint16_t asked_width = 0;
  uint16_t asked_height = 0;
};

// Being inline, the definition can sit in a header that several test files include.
inline SettablePlatformPlayer* SettablePlatformPlayer::last = nullptr;
