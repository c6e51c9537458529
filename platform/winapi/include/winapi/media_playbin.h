// A movie in a GStreamer playbin: what the players' media layer asks of it
// (load a URI, play, pause, seek with a rate, read times, sizes and the
// streams present, volume, the X window the video goes to), with GStreamer
// loaded by soname when the first playbin is made.
//
// Every call belongs to one thread (the engine's main thread), except that
// the bus announcement runs on GStreamer's own threads: it only tells that
// messages wait, and the owner reads them with NextEvent on its thread.
//
// The environment variables KESTROVA_PLAYER_AUDIO_SINK and
// KESTROVA_PLAYER_VIDEO_SINK, when set, name the sinks (a one-element
// description such as "fakesink sync=true"): machines without a sound
// device or a display, such as the tests', name their own.
#pragma once

#include <cstdint>
#include <string>

// Times in nanoseconds.
class ZnMediaPlaybin {
 public:
  enum class Event { kNone, kEnd, kError };

  // Loads GStreamer and makes a playbin; null, with the reason in
  // *r_failure, when the library or the element is missing.
  static ZnMediaPlaybin* Create(std::string* r_failure);
  // Stops the pipeline and lets it go; the announcement is not called after
  // this returns.
  ~ZnMediaPlaybin();
  ZnMediaPlaybin(const ZnMediaPlaybin&) = delete;
  ZnMediaPlaybin& operator=(const ZnMediaPlaybin&) = delete;

  // Called on any thread when bus messages wait.
  void SetAnnouncement(void (*announce)(void* context), void* context);

  // Opens the URI and waits (up to the timeout) until the first frame is
  // ready, paused; false when it cannot be played. Unload drops it.
  bool Load(const std::string& uri, uint32_t timeout_ms);
  void Unload();
  bool IsLoaded() const { return loaded_; }

  bool Play();
  bool Pause();
  // Seeks to start at the rate; stop is the end position (-1 for the end).
  bool Seek(double rate, int64_t start, int64_t stop);
  bool GetPosition(int64_t* r_time) const;
  bool GetDuration(int64_t* r_time) const;
  bool HasVideo() const;
  bool HasAudio() const;
  // The first video stream's size and frame rate (0/0 when it gives none);
  // false when there is no video stream.
  bool GetVideoFormat(int32_t* r_width, int32_t* r_height, int32_t* r_rate_numerator,
                      int32_t* r_rate_denominator) const;
  // Linear gain, 0 to 1.
  void SetVolume(double gain);
  // The X window the video is drawn in (0: a window of its own, none for
  // the fake sinks).
  void SetWindow(unsigned long x_window);
  // The next end or error on the bus; kNone when none waits.
  Event NextEvent();

  // A path as an absolute file URI; false when it is not absolute.
  static bool PathToUri(const std::string& path, std::string* r_uri);

 private:
  explicit ZnMediaPlaybin(void* element) : element_(element) {}
  // Keeps why a load failed (with the bus's first error), unloads, false.
  bool Fail(const std::string& what);

  void* element_;
  void* announcement_ = nullptr;
  bool loaded_ = false;
  unsigned long window_ = 0;
};

// Tests: the soname GStreamer is loaded by, before the first playbin.
void ZnMediaPlaybinSetLibrarySoname(const char* soname);
// Tests: why the last load of any playbin that failed did, with
// GStreamer's error and its debug text when the bus gave one (empty while
// none failed). Main thread only.
const std::string& ZnMediaPlaybinLastLoadFailure();
