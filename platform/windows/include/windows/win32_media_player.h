// The platform's media player: a movie in a GStreamer playbin with the
// rules the player control relies on. Times are in units of 100 ns (time
// scale 10,000,000). Stop pauses and keeps the position; the stopped state
// (before the first play and after the end) makes the next play start from
// the selection's start when play selection is on, else from 0.
//
// While it plays, a tick every 100 ms reports the newest marker passed
// since the last report and then the time; the end of the movie plays it
// again when looping, else reports that it finished. The tick's thread and
// GStreamer's bus reach the player only through the notify queue: every
// report is made on the main thread.
//
// Video goes to an X11 child window of the stack's window through the
// playbin's video overlay; without a stack window (or on the offscreen
// desktop) there is no video window and nothing is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "winapi/user.h"

class ZnMediaPlaybin;

class ZnWin32MediaPlayerReports {
 public:
  virtual ~ZnWin32MediaPlayerReports() = default;
  virtual void MarkerReached(uint64_t time) = 0;
  virtual void TimeChanged() = 0;
  virtual void Finished() = 0;
};

class ZnWin32MediaPlayer {
 public:
  static constexpr uint64_t kTimeScale = 10000000;
  // Media type bits.
  static constexpr uint32_t kVideo = 1;
  static constexpr uint32_t kAudio = 2;

  // A player with nothing loaded; null when memory runs out. GStreamer and
  // the playbin are made for the first movie: where they are missing no
  // movie loads, and the player answers as an empty one.
  static ZnWin32MediaPlayer* Create(ZnWin32MediaPlayerReports* reports);
  ~ZnWin32MediaPlayer();
  ZnWin32MediaPlayer(const ZnWin32MediaPlayer&) = delete;
  ZnWin32MediaPlayer& operator=(const ZnWin32MediaPlayer&) = delete;

  // The video window, once attached to a stack window.
  bool GetVideoWindow(HWND* r_window) const;
  // Makes the video window in the stack's window once (none without a
  // stack window); true when it exists or none is needed.
  bool Attach(HWND stack_window);

  // Loads a URL (http, https, ftp or file) or an absolute path; any other
  // name fails. A failed load leaves nothing loaded.
  bool LoadUrl(const std::string& url);
  bool LoadPath(const std::string& path);
  bool LoadFailed() const { return !loaded_; }

  bool IsPlaying() const { return state_ == State::kRunning; }
  void Start(double rate);
  void Stop();
  void Step(int32_t frames);

  void GetMovieSize(uint16_t* r_width, uint16_t* r_height) const;
  uint32_t GetMediaTypes() const { return media_types_; }
  uint64_t GetDuration() const;
  uint64_t GetCurrentTime() const;
  void SetCurrentTime(uint64_t time);
  uint64_t GetSelectionStart() const { return selection_start_; }
  uint64_t GetSelectionEnd() const { return selection_end_; }
  void SetSelectionStart(uint64_t time);
  void SetSelectionEnd(uint64_t time);
  bool GetPlaySelection() const { return play_selection_; }
  void SetPlaySelection(bool on);
  double GetRate() const { return rate_; }
  // Rate 0 pauses.
  void SetRate(double rate);
  // 0 to 100, kept as an attenuation of -7000 to 0 hundredths of a decibel.
  uint16_t GetVolume() const;
  void SetVolume(uint16_t volume);
  void SetMarkers(const uint64_t* times, uint32_t count);
  bool GetLooping() const { return looping_; }
  void SetLooping(bool on) { looping_ = on; }
  // The latest position that can be played.
  uint64_t GetLoadedTime() const { return GetDuration(); }

  // On the main thread, from the notify queue.
  void Tick();
  void ReadBus();

  struct Link;

 private:
  enum class State { kStopped, kPaused, kRunning };

  explicit ZnWin32MediaPlayer(ZnWin32MediaPlayerReports* reports);
  bool MakePlaybin();
  bool Load(const std::string& uri);
  void Play();
  // The stop position of the selection rules, in nanoseconds (-1: the end),
  // and where playing goes on from.
  int64_t StopPosition() const;
  void ApplyPositions();
  bool SeekTo(int64_t position);
  void StartTicks();
  void StopTicks();

  ZnWin32MediaPlayerReports* reports_;
  ZnMediaPlaybin* playbin_ = nullptr;
  unsigned long x_window_ = 0;
  Link* link_ = nullptr;
  HWND video_window_ = nullptr;
  State state_ = State::kStopped;
  bool loaded_ = false;
  uint32_t media_types_ = 0;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  uint64_t frame_duration_ = 0;
  double rate_ = 1.0;
  int32_t attenuation_ = 0;
  bool play_selection_ = false;
  uint64_t selection_start_ = 0;
  uint64_t selection_end_ = 0;
  std::vector<uint64_t> markers_;
  int32_t last_marker_ = -1;
  bool looping_ = false;
};
