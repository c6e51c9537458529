// The media player over a playbin: states, selection, markers, rate and
// volume, and the tick and bus reports brought to the main thread.
#include "windows/win32_media_player.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "engine/notify_queue.h"
#include "winapi/desktop.h"
#include "winapi/media_playbin.h"

namespace {

// Nanoseconds per time unit.
constexpr int64_t kUnit = 100;
// How long a load may wait for the first frame (a network movie starts
// slower than a file).
constexpr uint32_t kLoadTimeoutMs = 15000;
constexpr char16_t kVideoClassName[] = u"KTVIDEOWINDOW";

bool StartsWithCaseless(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

LRESULT VideoWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// Registered with each desktop (a new desktop has no classes); a class
// already there answers 0 and serves.
void RegisterVideoClass() {
  WNDCLASSEXW window_class = {};
  window_class.lpfnWndProc = &VideoWindowProcedure;
  window_class.lpszClassName = kVideoClassName;
  RegisterClassExW(&window_class);
}

}  // namespace

// What the tick's thread and the bus announcement share with the main
// thread. The player pointer is the main thread's alone: it is cleared when
// the player goes, and notifications still queued then find it null. Each
// queued notification holds a reference.
struct ZnWin32MediaPlayer::Link {
  // The count starts at one for the player's own reference, which its destructor gives back.
  std::atomic<int> references{1};
  ZnWin32MediaPlayer* player = nullptr;
  std::atomic<bool> tick_queued{false};
  std::atomic<bool> bus_queued{false};
  std::mutex mutex;
  std::condition_variable wake;
  // Read and written under the mutex. It tells the ticker to go on, and it is also how StartTicks
  // and StopTicks know whether there is a thread to join.
  bool ticking = false;
  std::thread ticker;

  void Retain() { references.fetch_add(1); }
  void Release() {
    if (references.fetch_sub(1) == 1) delete this;
  }
};

namespace {

using Link = ZnWin32MediaPlayer::Link;

void RunTick(void* context, bool cancelled) {
  auto* link = static_cast<Link*>(context);
  // Cleared before the work, so that a tick falling due while Tick runs can queue the next one.
  link->tick_queued = false;
  if (!cancelled && link->player != nullptr) link->player->Tick();
  // Given back even when cancelled, because Queue took a reference for this notification. It comes
  // last: if the player went in the meantime, this may free the link.
  link->Release();
}

void RunBus(void* context, bool cancelled) {
  auto* link = static_cast<Link*>(context);
  link->bus_queued = false;
  if (!cancelled && link->player != nullptr) link->player->ReadBus();
  link->Release();
}

// Queues the callback unless one of its kind waits already.
void Queue(Link* link, std::atomic<bool>* queued, void (*callback)(void*, bool)) {
  // The exchange tests and sets in one step, so two threads cannot both queue. A slow main thread
  // thus finds one waiting tick, not a pile of them.
  if (queued->exchange(true)) return;
  // Taken before the push, since the callback may run and release its reference before the push
  // returns.
  link->Retain();
  if (!ZnNotifyPush(callback, link, false, false)) {
    *queued = false;
    link->Release();
  }
}

void AnnounceBus(void* context) {
  auto* link = static_cast<Link*>(context);
  Queue(link, &link->bus_queued, &RunBus);
}

// Runs on the ticker thread, which touches the link but never the player. The wait lets go of the
// mutex while it sleeps, so StopTicks can clear the flag and wake it early; otherwise a tick is
// queued about every 100 ms.
void TickLoop(Link* link) {
  std::unique_lock<std::mutex> lock(link->mutex);
  while (link->ticking) {
    if (link->wake.wait_for(lock, std::chrono::milliseconds(100), [link] { return !link->ticking; })) break;
    Queue(link, &link->tick_queued, &RunTick);
  }
}

}  // namespace

ZnWin32MediaPlayer* ZnWin32MediaPlayer::Create(ZnWin32MediaPlayerReports* reports) {
  auto* player = new (std::nothrow) ZnWin32MediaPlayer(reports);
  // Without a link there can be no ticks or bus reports, so a player that failed to get one is not
  // handed out. The destructor copes with the null link.
  if (player != nullptr && player->link_ == nullptr) {
    delete player;
    return nullptr;
  }
  return player;
}

ZnWin32MediaPlayer::ZnWin32MediaPlayer(ZnWin32MediaPlayerReports* reports) : reports_(reports) {
  link_ = new (std::nothrow) Link;
  if (link_ != nullptr) link_->player = this;
}

bool ZnWin32MediaPlayer::MakePlaybin() {
  if (playbin_ != nullptr) return true;
  std::string failure;
  playbin_ = ZnMediaPlaybin::Create(&failure);
  if (playbin_ == nullptr) return false;
  // The playbin gets the bare link with no reference of its own, so it must be deleted before the
  // player releases the link.
  playbin_->SetAnnouncement(&AnnounceBus, link_);
  if (x_window_ != 0) playbin_->SetWindow(x_window_);
  return true;
}

ZnWin32MediaPlayer::~ZnWin32MediaPlayer() {
  // The ticker uses the link without holding a reference, so it must be joined before the link is
  // released.
  StopTicks();
  // The playbin's end silences its announcement before the link goes.
  delete playbin_;
  if (link_ != nullptr) {
    link_->player = nullptr;
    link_->Release();
  }
  if (video_window_ != nullptr) DestroyWindow(video_window_);
}

bool ZnWin32MediaPlayer::GetVideoWindow(HWND* r_window) const {
  *r_window = video_window_;
  return video_window_ != nullptr;
}

bool ZnWin32MediaPlayer::Attach(HWND stack_window) {
  // Already having a window, or having no stack window yet, counts as success and changes nothing.
  if (video_window_ != nullptr || stack_window == nullptr) return true;
  RegisterVideoClass();
  video_window_ = CreateWindowExW(0, kVideoClassName, u"VideoWindow", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                  0, 1, 1, stack_window, nullptr, nullptr, nullptr);
  if (video_window_ == nullptr) return false;
  if (ZnDesktopGetKind() == ZnDesktopKind::kX11) {
    x_window_ = ZnDesktopX11Window(video_window_);
    // The window and the playbin may come in either order: whichever is made second, here or in
    // MakePlaybin, passes the window on.
    if (playbin_ != nullptr) playbin_->SetWindow(x_window_);
  }
  return true;
}

// ---- Loading ------------------------------------------------------------------------------

bool ZnWin32MediaPlayer::LoadUrl(const std::string& url) {
  // A URL of another scheme becomes an empty one, which Load refuses, but only after it has
  // unloaded the movie before.
  const bool allowed = StartsWithCaseless(url, "http://") || StartsWithCaseless(url, "https://") ||
                       StartsWithCaseless(url, "ftp://") || StartsWithCaseless(url, "file://");
  return Load(allowed ? url : std::string());
}

bool ZnWin32MediaPlayer::LoadPath(const std::string& path) {
  std::string uri;
  if (!ZnMediaPlaybin::PathToUri(path, &uri)) uri.clear();
  return Load(uri);
}

bool ZnWin32MediaPlayer::Load(const std::string& uri) {
  // The old movie and all that was read from it go first, so a failed load leaves an empty,
  // stopped player rather than a mix of two movies.
  StopTicks();
  if (playbin_ != nullptr) playbin_->Unload();
  state_ = State::kStopped;
  loaded_ = false;
  media_types_ = 0;
  width_ = 0;
  height_ = 0;
  frame_duration_ = 0;
  last_marker_ = -1;
  // GStreamer is loaded for the first movie; without it nothing loads.
  if (uri.empty() || !MakePlaybin() || !playbin_->Load(uri, kLoadTimeoutMs)) return false;
  loaded_ = true;
  if (playbin_->HasVideo()) media_types_ |= kVideo;
  if (playbin_->HasAudio()) media_types_ |= kAudio;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rate_numerator = 0;
  int32_t rate_denominator = 0;
  if (playbin_->GetVideoFormat(&width, &height, &rate_numerator, &rate_denominator)) {
    width_ = static_cast<uint16_t>(width < 0 ? 0 : width > 65535 ? 65535 : width);
    height_ = static_cast<uint16_t>(height < 0 ? 0 : height > 65535 ? 65535 : height);
    // Without a usable frame rate the duration stays 0, and Step then seeks to where the movie
    // already is.
    if (rate_numerator > 0 && rate_denominator > 0)
      frame_duration_ = static_cast<uint64_t>(kTimeScale) * static_cast<uint64_t>(rate_denominator) /
                        static_cast<uint64_t>(rate_numerator);
  }
  // A volume set before there was a playbin was only stored, so it is applied now. The round trip
  // loses nothing: 50 is stored as -3500, and (-3500 + 7000) * 100 / 7000 is 50 again.
  SetVolume(GetVolume());
  return true;
}

void ZnWin32MediaPlayer::GetMovieSize(uint16_t* r_width, uint16_t* r_height) const {
  *r_width = width_;
  *r_height = height_;
}

// ---- Times --------------------------------------------------------------------------------

uint64_t ZnWin32MediaPlayer::GetDuration() const {
  int64_t duration = 0;
  // loaded_ is tested first because it implies a playbin; before the first load the pointer may be
  // null.
  return loaded_ && playbin_->GetDuration(&duration) ? static_cast<uint64_t>(duration / kUnit) : 0;
}

uint64_t ZnWin32MediaPlayer::GetCurrentTime() const {
  int64_t position = 0;
  return loaded_ && playbin_->GetPosition(&position) ? static_cast<uint64_t>(position / kUnit) : 0;
}

bool ZnWin32MediaPlayer::SeekTo(int64_t position) {
  // Rate 0 is this player's mark for holding still; a seek then uses normal speed, as the playbin
  // cannot take 0.
  const double rate = rate_ == 0 ? 1.0 : rate_;
  // Backwards, the segment runs from the start to the position.
  if (rate < 0) return playbin_->Seek(rate, 0, position);
  return playbin_->Seek(rate, position, StopPosition());
}

void ZnWin32MediaPlayer::SetCurrentTime(uint64_t time) {
  if (!loaded_) return;
  if (!SeekTo(static_cast<int64_t>(time) * kUnit)) return;
  // A seek while stopped shows the frame there and leaves the player paused.
  if (state_ == State::kStopped) {
    playbin_->Pause();
    StopTicks();
    state_ = State::kPaused;
  }
}

// Where forward play ends, in nanoseconds, or -1 for no limit. A selection of 500 to 2000 in a
// movie of 1500 units is cut to end at 1500, giving 150000. An empty selection, or an unknown
// duration (0), gives -1.
int64_t ZnWin32MediaPlayer::StopPosition() const {
  if (!play_selection_) return -1;
  const uint64_t duration = GetDuration();
  const uint64_t end = selection_end_ < duration ? selection_end_ : duration;
  const uint64_t start = selection_start_ < end ? selection_start_ : end;
  if (end == start) return -1;
  return static_cast<int64_t>(end) * kUnit;
}

// Seeks even if the position stays the same, because the stop position and rate reach the playbin
// only with a seek. A position before the selection moves to its start; one after its end is left
// alone.
void ZnWin32MediaPlayer::ApplyPositions() {
  if (!loaded_) return;
  int64_t position = static_cast<int64_t>(GetCurrentTime());
  if (play_selection_) {
    const uint64_t duration = GetDuration();
    const uint64_t end = selection_end_ < duration ? selection_end_ : duration;
    const uint64_t start = selection_start_ < end ? selection_start_ : end;
    if (end != start && static_cast<uint64_t>(position) < start) position = static_cast<int64_t>(start);
  }
  SeekTo(position * kUnit);
}

void ZnWin32MediaPlayer::SetSelectionStart(uint64_t time) {
  selection_start_ = time;
  ApplyPositions();
}

void ZnWin32MediaPlayer::SetSelectionEnd(uint64_t time) {
  selection_end_ = time;
  ApplyPositions();
}

void ZnWin32MediaPlayer::SetPlaySelection(bool on) {
  play_selection_ = on;
  ApplyPositions();
}

void ZnWin32MediaPlayer::SetMarkers(const uint64_t* times, uint32_t count) {
  // The times must ascend: Tick counts those passed and uses that count as an index.
  markers_.assign(times, times + count);
  last_marker_ = -1;
}

// ---- Rate and volume ----------------------------------------------------------------------

void ZnWin32MediaPlayer::SetRate(double rate) {
  if (rate == 0) {
    // A playbin cannot run at rate 0: the movie holds still, paused.
    Stop();
    rate_ = 0;
    return;
  }
  rate_ = rate;
  // With no movie loaded the rate is just kept; the seek in Play brings it to the playbin.
  if (loaded_) SeekTo(static_cast<int64_t>(GetCurrentTime()) * kUnit);
}

uint16_t ZnWin32MediaPlayer::GetVolume() const {
  const int32_t volume = (attenuation_ + 7000) * 100 / 7000;
  return static_cast<uint16_t>(volume < 0 ? 0 : volume > 100 ? 100 : volume);
}

void ZnWin32MediaPlayer::SetVolume(uint16_t volume) {
  // Maps 0 to 100 onto -7000 to 0 hundredths of a decibel, 70 for each step; anything above 100
  // counts as 100.
  attenuation_ = volume < 100 ? volume * 70 - 7000 : 0;
  // Hundredths of a decibel as an amplitude.
  if (playbin_ != nullptr) playbin_->SetVolume(std::pow(10.0, attenuation_ / 2000.0));
}

// ---- Playing ------------------------------------------------------------------------------

void ZnWin32MediaPlayer::Start(double rate) {
  if (rate == 0) {
    SetRate(0);
    return;
  }
  // Set directly rather than through SetRate, since Play seeks with the new rate anyway and one
  // seek is enough.
  rate_ = rate;
  Play();
}

void ZnWin32MediaPlayer::Play() {
  if (!loaded_) return;
  int64_t position = static_cast<int64_t>(GetCurrentTime());
  // A stopped player begins at the selection's start, or at 0 without one; a paused or running one
  // goes on from where it is.
  if (state_ == State::kStopped) {
    position = play_selection_ && selection_start_ < selection_end_ ? static_cast<int64_t>(selection_start_) : 0;
  }
  SeekTo(position * kUnit);
  if (!playbin_->Play()) return;
  state_ = State::kRunning;
  StartTicks();
}

void ZnWin32MediaPlayer::Stop() {
  // If the playbin will not pause, the state and the ticks stay as they were.
  if (!loaded_ || !playbin_->Pause()) return;
  StopTicks();
  state_ = State::kPaused;
}

void ZnWin32MediaPlayer::Step(int32_t frames) {
  if (!loaded_) return;
  // Negative frames step back, and the result is held at 0: at 1000000 with frames of 400000, a
  // step of -3 gives -200000 and so seeks to 0.
  const int64_t moved = static_cast<int64_t>(GetCurrentTime()) + frames * static_cast<int64_t>(frame_duration_);
  SeekTo((moved < 0 ? 0 : moved) * kUnit);
}

void ZnWin32MediaPlayer::StartTicks() {
  if (link_ == nullptr) return;
  std::lock_guard<std::mutex> lock(link_->mutex);
  // A second Play while running keeps the ticker; assigning over a thread not yet joined would end
  // the process.
  if (link_->ticking) return;
  link_->ticking = true;
  link_->ticker = std::thread(&TickLoop, link_);
}

void ZnWin32MediaPlayer::StopTicks() {
  if (link_ == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(link_->mutex);
    if (!link_->ticking) return;
    link_->ticking = false;
  }
  link_->wake.notify_all();
  // Joined outside the block above: the ticker needs the mutex to leave its wait, so joining with
  // it held would deadlock.
  link_->ticker.join();
}

// ---- Reports ------------------------------------------------------------------------------

void ZnWin32MediaPlayer::Tick() {
  // A tick queued before a pause or stop may still arrive after it, and is dropped here.
  if (state_ != State::kRunning) return;
  int64_t position_ns = 0;
  if (!playbin_->GetPosition(&position_ns)) return;
  const uint64_t position = static_cast<uint64_t>(position_ns / kUnit);
  if (!markers_.empty()) {
    // After a backward seek the markers after the position count again.
    while (last_marker_ >= 0 && markers_[static_cast<size_t>(last_marker_)] > position) --last_marker_;
    int32_t passed = 0;
    for (uint64_t marker : markers_)
      if (marker <= position) ++passed;
    // Several markers passed since the last tick give one report, for the latest. With markers
    // 100, 200 and 300, none reported and the position at 250, passed is 2, last_marker_ becomes 1
    // and 200 is reported.
    if (last_marker_ < passed - 1) {
      last_marker_ = passed - 1;
      // The report may change the player; the time report follows anyway.
      reports_->MarkerReached(markers_[static_cast<size_t>(last_marker_)]);
    }
  }
  reports_->TimeChanged();
}

void ZnWin32MediaPlayer::ReadBus() {
  if (playbin_ == nullptr) return;
  for (;;) {
    const ZnMediaPlaybin::Event event = playbin_->NextEvent();
    if (event == ZnMediaPlaybin::Event::kNone) return;
    // Every event but kNone is taken as the end of the movie. The state must be stopped before
    // Play is called, or a looping movie would go on from its end instead of starting over.
    state_ = State::kStopped;
    if (looping_) {
      Play();
      continue;
    }
    StopTicks();
    playbin_->Pause();
    // Reported last, with the player already at rest, so the receiver may start it again or load
    // another movie.
    reports_->Finished();
    return;
  }
}
