// The media object behind every player: reference counted, driven by
// property ids and value types. Without a media library (or a window to
// show movies in) the null platform player serves: it loads nothing, so a
// movie named to it fails to load, and it answers every question with an
// empty movie.
#pragma once

#include <cstdint>

// Value types of the properties.
enum : uint32_t {
  kZnPlatformPlayerTypeBool = 1,
  kZnPlatformPlayerTypeUInt16 = 2,
  kZnPlatformPlayerTypeUInt32 = 4,
  kZnPlatformPlayerTypeTime = 6,
  kZnPlatformPlayerTypeDouble = 8,
  kZnPlatformPlayerTypeRect = 9,
  kZnPlatformPlayerTypeTrackName = 11,
  kZnPlatformPlayerTypeFileName = 12,
  kZnPlatformPlayerTypeMediaTypes = 20,
  kZnPlatformPlayerTypeConstraints = 21,
  kZnPlatformPlayerTypeMarkers = 24,
};

// Property ids.
enum : uint32_t {
  kZnPlatformPlayerUrl = 0,
  kZnPlatformPlayerFilePath = 1,
  kZnPlatformPlayerLoadFailed = 2,
  kZnPlatformPlayerOffscreen = 3,
  kZnPlatformPlayerMovieRect = 5,
  kZnPlatformPlayerMediaTypes = 7,
  kZnPlatformPlayerDuration = 8,
  kZnPlatformPlayerTimeScale = 9,
  kZnPlatformPlayerCurrentTime = 10,
  kZnPlatformPlayerStartTime = 11,
  kZnPlatformPlayerFinishTime = 12,
  kZnPlatformPlayerPlayRate = 13,
  kZnPlatformPlayerVolume = 14,
  kZnPlatformPlayerMarkers = 15,
  kZnPlatformPlayerLoadedTime = 16,
  kZnPlatformPlayerShowSelection = 17,
  kZnPlatformPlayerPlaySelection = 18,
  kZnPlatformPlayerLooping = 19,
  kZnPlatformPlayerMirrored = 20,
  kZnPlatformPlayerCurrentNode = 22,
  kZnPlatformPlayerPan = 23,
  kZnPlatformPlayerTilt = 24,
  kZnPlatformPlayerZoom = 25,
  kZnPlatformPlayerConstraints = 26,
};

// Type 9: the movie rectangle.
struct ZnPlatformPlayerRect {
  int16_t x;
  int16_t y;
  uint16_t width;
  uint16_t height;
};

// Type 24: the callback times.
struct ZnPlatformPlayerMarkers {
  const uint64_t* times;
  uint32_t count;
};

// Type 21: six floats.
struct ZnPlatformPlayerConstraintsValue {
  float values[6];
};

class ZnPlatformPlayer {
 public:
  ZnPlatformPlayer() = default;
  ZnPlatformPlayer(const ZnPlatformPlayer&) = delete;
  ZnPlatformPlayer& operator=(const ZnPlatformPlayer&) = delete;

  void Retain() { ++references_; }
  // Deletes the player with the last reference.
  void Release() {
    if (--references_ == 0) delete this;
  }

  virtual bool GetNativeView(void** r_view) = 0;
  // Joins the stack's window; true again once joined.
  virtual bool Attach(void* window) = 0;
  virtual bool IsPlaying() = 0;
  virtual void Start(double rate) = 0;
  // Pauses; the position stays.
  virtual void Stop() = 0;
  virtual void Step(int32_t frames) = 0;
  virtual bool LockBitmap(uint16_t width, uint16_t height, void** r_bitmap) = 0;
  virtual void UnlockBitmap(void* bitmap) = 0;
  virtual void SetProperty(uint32_t id, uint32_t type, const void* value) = 0;
  // Leaves the value as it was for ids it does not know.
  virtual void GetProperty(uint32_t id, uint32_t type, void* value) = 0;
  virtual void CountTracks(uint16_t* r_count) = 0;
  virtual bool FindTrackWithId(uint32_t id, uint16_t* r_index) = 0;
  virtual void SetTrackProperty(uint16_t index, uint32_t property, uint32_t type, const void* value) = 0;
  virtual void GetTrackProperty(uint16_t index, uint32_t property, uint32_t type, void* value) = 0;

 protected:
  virtual ~ZnPlatformPlayer() = default;

 private:
  uint32_t references_ = 1;
};

// A new platform player (one reference, the caller's) from the factory the
// platform installed; false when none can be made. The flag asks for
// another media library; none is used.
bool ZnPlatformPlayerCreate(bool dont_use_qt, ZnPlatformPlayer** r_player);
// The platform's factory; null puts the null platform player back.
typedef bool (*ZnPlatformPlayerFactory)(bool dont_use_qt, ZnPlatformPlayer** r_player);
void ZnPlatformPlayerSetFactory(ZnPlatformPlayerFactory factory);
// The null platform player, which the factory gives when no media library
// serves.
ZnPlatformPlayer* ZnNullPlatformPlayerCreate();

// The platform player's reports, on the main thread. Each finds the player
// whose platform player it is and does nothing when there is none. A marker
// report posts the callbacks of that time; a time report updates the
// selection being recorded and queues one "currentTimeChanged"; the end
// wakes the event wait, redraws the player and queues "playStopped".
void ZnPlayerHandlePlatformMarker(ZnPlatformPlayer* platform, uint64_t time);
void ZnPlayerHandlePlatformTimeChanged(ZnPlatformPlayer* platform);
void ZnPlayerHandlePlatformFinished(ZnPlatformPlayer* platform);
