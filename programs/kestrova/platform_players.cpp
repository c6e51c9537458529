// The object model's platform players over the Windows screen's media
// player: the property ids and value types of the player control turned
// into the media player's calls, and its reports into the player control's.
// Without a user interface the factory gives the null platform player;
// where GStreamer or its playbin is missing, the media player loads no movie
// and answers as the null player does.
#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "kestrova/program_libraries.h"
#include "objects/platform_player.h"
#include "script/exec_context_ops.h"
#include "windows/win32_media_player.h"
#include "windows/win32_screen.h"

namespace {

// Turns a property value, which points to a ZnStringRef, into UTF-8 bytes of its own. A null
// string and a failed conversion both come back as an empty string, so the setters that use it
// still make their load call, with empty text.
std::string Utf8(const void* value) {
  ZnStringRef name = *static_cast<const ZnStringRef*>(value);
  char* bytes = nullptr;
  if (name == nullptr || !ZnStringConvertToUTF8String(name, &bytes)) {
    // The failure is answered with the empty string, so an error left pending by the conversion is
    // dropped here and doesn't surface later in the running script.
    ZnExecDropPendingError();
    return std::string();
  }
  std::string text(bytes);
  // The conversion's buffer belongs to this function and can go back only after text has copied
  // it.
  ZnMemoryDeallocate(bytes);
  return text;
}

// One object with two roles: the player control calls it as its platform player, and the media
// player it owns calls it back with reports. Apart from Open and the destructor, the methods use
// media_ unchecked, so Open must have succeeded before the object is handed out; MakePlayer sees
// to that.
class MediaPlatformPlayer : public ZnPlatformPlayer, public ZnWin32MediaPlayerReports {
 public:
  bool Open() {
    media_ = ZnWin32MediaPlayer::Create(this);
    return media_ != nullptr;
  }

  bool GetNativeView(void** r_view) override {
    HWND window = nullptr;
    const bool found = media_->GetVideoWindow(&window);
    *r_view = window;
    return found;
  }
  bool Attach(void* window) override {
    // The untyped pointer must be a ZnWindow, since the cast can't check it. Null is passed on as
    // a null window handle.
    auto* stack_window = static_cast<ZnWindow>(window);
    return media_->Attach(stack_window != nullptr ? stack_window->Window() : nullptr);
  }
  bool IsPlaying() override { return media_->IsPlaying(); }
  void Start(double rate) override { media_->Start(rate); }
  void Stop() override { media_->Stop(); }
  void Step(int32_t frames) override { media_->Step(frames); }
  // Frames are shown in the video window, never handed out.
  bool LockBitmap(uint16_t, uint16_t, void** r_bitmap) override {
    *r_bitmap = nullptr;
    return false;
  }
  void UnlockBitmap(void*) override {}

  // The value's type argument is ignored: the id alone decides how value is read, so the caller
  // must point to exactly the type cast to in that case, such as 64 bits for a time but 16 for the
  // volume.
  void SetProperty(uint32_t id, uint32_t, const void* value) override {
    switch (id) {
      case kZnPlatformPlayerUrl: media_->LoadUrl(Utf8(value)); break;
      case kZnPlatformPlayerFilePath: media_->LoadPath(Utf8(value)); break;
      case kZnPlatformPlayerCurrentTime: media_->SetCurrentTime(*static_cast<const uint64_t*>(value)); break;
      case kZnPlatformPlayerStartTime: media_->SetSelectionStart(*static_cast<const uint64_t*>(value)); break;
      case kZnPlatformPlayerFinishTime: media_->SetSelectionEnd(*static_cast<const uint64_t*>(value)); break;
      case kZnPlatformPlayerPlayRate: media_->SetRate(*static_cast<const double*>(value)); break;
      case kZnPlatformPlayerVolume: media_->SetVolume(*static_cast<const uint16_t*>(value)); break;
      case kZnPlatformPlayerMarkers: {
        const auto* markers = static_cast<const ZnPlatformPlayerMarkers*>(value);
        media_->SetMarkers(markers->times, markers->count);
        break;
      }
      case kZnPlatformPlayerPlaySelection: media_->SetPlaySelection(*static_cast<const bool*>(value)); break;
      case kZnPlatformPlayerLooping: media_->SetLooping(*static_cast<const bool*>(value)); break;
      // Offscreen frames and mirroring have no renderer here: ignored.
      default: break;
    }
  }

  // The counterpart of SetProperty, with the same rule for value's type. The URL, file path and
  // markers can be set but not read; for them, as for an unknown id, value is left untouched.
  void GetProperty(uint32_t id, uint32_t, void* value) override {
    switch (id) {
      case kZnPlatformPlayerLoadFailed: *static_cast<bool*>(value) = media_->LoadFailed(); break;
      case kZnPlatformPlayerOffscreen: *static_cast<bool*>(value) = false; break;
      case kZnPlatformPlayerMovieRect: {
        // Both start at zero, and the rectangle's origin is fixed at 0,0: a movie of 320 by 240
        // gives {0, 0, 320, 240}.
        uint16_t width = 0;
        uint16_t height = 0;
        media_->GetMovieSize(&width, &height);
        *static_cast<ZnPlatformPlayerRect*>(value) = {0, 0, width, height};
        break;
      }
      case kZnPlatformPlayerMediaTypes: *static_cast<uint32_t*>(value) = media_->GetMediaTypes(); break;
      case kZnPlatformPlayerDuration: *static_cast<uint64_t*>(value) = media_->GetDuration(); break;
      case kZnPlatformPlayerTimeScale: *static_cast<uint64_t*>(value) = ZnWin32MediaPlayer::kTimeScale; break;
      case kZnPlatformPlayerCurrentTime: *static_cast<uint64_t*>(value) = media_->GetCurrentTime(); break;
      case kZnPlatformPlayerStartTime: *static_cast<uint64_t*>(value) = media_->GetSelectionStart(); break;
      case kZnPlatformPlayerFinishTime: *static_cast<uint64_t*>(value) = media_->GetSelectionEnd(); break;
      case kZnPlatformPlayerPlayRate: *static_cast<double*>(value) = media_->GetRate(); break;
      case kZnPlatformPlayerVolume: *static_cast<uint16_t*>(value) = media_->GetVolume(); break;
      case kZnPlatformPlayerLoadedTime: *static_cast<uint64_t*>(value) = media_->GetLoadedTime(); break;
      case kZnPlatformPlayerPlaySelection: *static_cast<bool*>(value) = media_->GetPlaySelection(); break;
      case kZnPlatformPlayerLooping: *static_cast<bool*>(value) = media_->GetLooping(); break;
      case kZnPlatformPlayerMirrored: *static_cast<bool*>(value) = false; break;
      default: break;
    }
  }

  // Tracks are not offered.
  void CountTracks(uint16_t* r_count) override { *r_count = 0; }
  bool FindTrackWithId(uint32_t, uint16_t*) override { return false; }
  void SetTrackProperty(uint16_t, uint32_t, uint32_t, const void*) override {}
  void GetTrackProperty(uint16_t, uint32_t, uint32_t, void*) override {}

  // The reports reach the player control with one reference held, since a
  // report may let the player go.
  void MarkerReached(uint64_t time) override {
    Retain();
    ZnPlayerHandlePlatformMarker(this, time);
    // This may drop the last reference and run the destructor, so no member may be used after it.
    Release();
  }
  void TimeChanged() override {
    Retain();
    ZnPlayerHandlePlatformTimeChanged(this);
    Release();
  }
  void Finished() override {
    Retain();
    ZnPlayerHandlePlatformFinished(this);
    Release();
  }

 protected:
  // Protected, so outside code ends the player through Release and not with delete. After a failed
  // Open media_ is null, and deleting null does nothing.
  ~MediaPlatformPlayer() override { delete media_; }

 private:
  ZnWin32MediaPlayer* media_ = nullptr;
};

// The reference made by new passes to the caller on success, without a further Retain.
bool MakePlayer(bool, ZnPlatformPlayer** r_player) {
  if (!Znnoui) {
    auto* player = new (std::nothrow) MediaPlatformPlayer;
    if (player != nullptr && player->Open()) {
      *r_player = player;
      return true;
    }
    // Reached with a player only when its Open failed; it is let go before the null player takes
    // its place.
    if (player != nullptr) player->Release();
  }
  *r_player = ZnNullPlatformPlayerCreate();
  // A failed Open alone is no failure here: false means that not even the null player could be
  // made.
  return *r_player != nullptr;
}

}  // namespace

// The factory is set after ZnObjectsInitialize and cleared before ZnObjectsFinalize, as
// ZnProgramInstallLibraries and ZnProgramRemoveLibraries order their calls.
void ZnProgramInstallPlatformPlayers() { ZnPlatformPlayerSetFactory(&MakePlayer); }

void ZnProgramRemovePlatformPlayers() { ZnPlatformPlayerSetFactory(nullptr); }
