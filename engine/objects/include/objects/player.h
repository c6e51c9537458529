// The player control (type 53): shows and plays a movie or sound file
// through its platform player, keeps the settings scripts see (file name,
// selection, rate, loudness, callbacks), and turns the platform player's
// reports into the messages "playStarted", "playPaused", "playStopped",
// "currentTimeChanged", "selectionChanged" and the callbacks'.
//
// Every live player is in one global list, newest first. A transient player
// (made by the play statement for a video clip) is never saved and deletes
// itself when its playback stops; its "playStopped" reaches no script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/control.h"
#include "objects/platform_player.h"

// The flag word bits of players.
enum : uint32_t {
  kZnPlayerFlagAlwaysBuffer = 0x8000,
  kZnPlayerFlagDontRefresh = 0x10000,
  kZnPlayerFlagShowController = 0x20000,
  kZnPlayerFlagShowBadge = 0x40000,
  kZnPlayerFlagLooping = 0x80000,
  kZnPlayerFlagPlaySelection = 0x100000,
  kZnPlayerFlagShowSelection = 0x200000,
  kZnPlayerFlagMirrored = 0x800000,
  kZnPlayerFlagLockLocation = 0x8000000,
};

// The state word bits of players.
enum : uint32_t {
  kZnPlayerStatePrepared = 0x2000,
  kZnPlayerStatePaused = 0x8000,
  kZnPlayerStateTimeChangedQueued = 0x40000,
};

// The player flags: what a press on the controller remembers.
enum : uint8_t {
  kZnPlayerPausedAtStep = 0x01,
  kZnPlayerStepUnderMouse = 0x02,
  kZnPlayerVolumePopupShown = 0x04,
  kZnPlayerStepBackwardHeld = 0x08,
  kZnPlayerStepForwardHeld = 0x10,
};

// The parts of the controller bar.
enum : uint32_t {
  kZnPlayerPartNone = 0,
  kZnPlayerPartVolumeButton = 1,
  kZnPlayerPartVolumeArea = 2,
  kZnPlayerPartVolumeTrack = 3,
  kZnPlayerPartVolumeKnob = 4,
  kZnPlayerPartPlay = 8,
  kZnPlayerPartStepBackward = 9,
  kZnPlayerPartStepForward = 10,
  kZnPlayerPartKnob = 11,
  kZnPlayerPartWell = 12,
  kZnPlayerPartSelectionStart = 13,
  kZnPlayerPartSelectionEnd = 14,
  kZnPlayerPartSelectionBar = 15,
  kZnPlayerPartVolumeLevel = 16,
  kZnPlayerPartPlayedBar = 17,
  kZnPlayerPartLoadedBar = 18,
};

// A movie time that is not set.
constexpr uint64_t kZnPlayerNoTime = 0xFFFFFFFFu;
constexpr int16_t kZnPlayerControllerHeight = 26;

class ZnPlayer : public ZnControl {
 public:
  ZnPlayer();
  // The settings, without a platform player; linked into the list.
  ZnPlayer(const ZnPlayer& source);
  ~ZnPlayer() override;

  static ZnPlayer* From(ZnObjectBase* object);

  uint32_t GetType() const override { return kZnObjectTypePlayer; }
  const char* GetTypeName() const override { return "player"; }
  const ZnPropertyTable* GetPropertyTable() const override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  // Opening prepares the movie; the last close stops it, and every close
  // lets the platform player go.
  void Open() override;
  void Close() override;
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  void RemoveReferences() override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
  // Selecting or deselecting changes where the movie is drawn.
  void Select() override;
  void Deselect() override;

  // ---- Input (player_input.cpp) -------------------------------------------------------------

  // The arrows step, space and Return toggle pause; with Shift, space
  // records the selection. Always handled.
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool KeyUp(ZnStringRef text, uint32_t code) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  void MouseRelease() override;

  // ---- Drawing (player_drawing.cpp) ---------------------------------------------------------

  // The movie frames when offscreen, the controller and the border.
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;
  // Offscreen rendering when selected, always buffering, printing or
  // snapshotting, without a user interface or under a tool other than
  // browse; else the platform player shows the movie in its own view.
  void SyncBuffering(const ZnDrawingContext* context);
  // The rectangle inside the border when it is shown.
  ZnRectangle GetInsetRect() const;
  // The bottom 26 pixels of the inset rectangle.
  ZnRectangle GetControllerRect() const;
  // The inset rectangle less the controller when it is shown.
  ZnRectangle GetMovieRect() const;
  void RedrawController();

  // ---- The controller bar (player_controller.cpp) ----------------------------------------------

  // The rectangle of a part; empty when the part is absent.
  ZnRectangle GetControllerPartRect(uint32_t part) const;
  // The part under the point, 0 for none.
  uint32_t HitTestController(int32_t x, int32_t y) const;
  // A press (with Shift: the Shift variant) at the last mouse position.
  void ControllerClick();
  void ControllerShiftClick();
  void ControllerDrag(int32_t x, int32_t y);
  void ControllerMouseUp();
  // Shift with the play button or the space key: the selection follows
  // the movie while it plays.
  void StartSelectionRecording();
  bool IsRecordingSelection() const { return recording_selection_; }
  // A held step button scans at twice the speed while the mouse is on it.
  void ContinueStep();
  void DrawController(ZnDrawingContext& context);
  uint32_t GetPressedPart() const { return pressed_part_; }
  uint8_t GetPlayerFlags() const { return player_flags_; }
  void SetPlayerFlag(uint8_t flag, bool on) {
    player_flags_ = static_cast<uint8_t>(on ? player_flags_ | flag : player_flags_ & ~flag);
  }
  // The rate popup's change, sent at once.
  void SendPlayRateChanged() { Send("playRateChanged"); }

  // ---- Media ------------------------------------------------------------------------------

  // Opens the movie in the platform player: true when prepared, and true
  // for an empty file name (which leaves the player unprepared).
  bool Prepare();
  // Prepares and plays; false without a movie.
  bool PlayMovie();
  bool SetPaused(bool pause);
  bool IsPaused() const;
  // Ends playback: unprepared, position 0; a transient player is deleted.
  bool Stop();
  void StepForward();
  void StepBackward();
  void ApplyPlayRate();
  // The file name rules of the "filename" property (null or empty: none).
  void SetFileName(ZnStringRef name);
  ZnStringRef GetFileName() const { return file_name_; }
  // A path as it is, else relative to the stack's folder or the current
  // folder when a file is there; false when no file is found.
  bool ResolveFileName(ZnStringRef name, ZnStringRef* r_resolved);
  void SetCurrentTime(uint64_t time, bool notify);
  uint64_t GetCurrentTime() const;
  uint64_t GetDuration() const;
  uint64_t GetTimeScale() const;
  uint64_t GetLoadedTime() const;
  uint16_t GetLoudness();
  void ApplyLoudness();
  // Stores the loudness without a range check (the volume popup's road).
  virtual void SetLoudnessValue(uint16_t loudness) { loudness_ = loudness; }
  double GetPlayRate() const { return play_rate_; }
  void SetPlayRate(double rate) { play_rate_ = rate; }
  uint64_t GetStartTime() const { return start_time_; }
  uint64_t GetEndTime() const { return end_time_; }
  void SetSelectionTimes(uint64_t start, uint64_t end) {
    start_time_ = start;
    end_time_ = end;
  }
  void SyncSelection(bool notify);
  // Stores and parses the callbacks text.
  void SetCallbacks(ZnStringRef text);
  ZnStringRef GetCallbacks() const { return callbacks_; }
  // The entries, as parsed.
  uint32_t CountCallbacks() const { return static_cast<uint32_t>(callbacks_table_.size()); }
  // The callback times as the platform player got them; none when the parse
  // stopped early or there is no movie.
  const std::vector<uint64_t>& GetMarkers() const { return markers_; }
  // The reports of the platform player.
  void HandleTimeChanged();
  void FireCallbacks(uint64_t time);
  void HandleMovieEnd();
  // "0.0".
  static const char* GetVersion() { return "0.0"; }
  // "", "loading", "playing" or "paused".
  const char* GetStatus() const;
  ZnPlatformPlayerRect GetFormattedRect() const;
  bool IsBuffered() const;
  void SetupTransient(ZnStringRef file, bool delete_file);
  bool IsTransient() const { return transient_; }
  ZnPlatformPlayer* GetPlatformPlayer() const { return platform_; }
  bool IsPrepared() const { return (GetState() & kZnPlayerStatePrepared) != 0; }
  double GetScale() const { return scale_; }
  void SetScale(double scale) { scale_ = scale; }

 private:
  bool HasMovie() const;
  // The selection as the controller shows it: s and e of the markers in
  // pixels along the well, and the time under an x of the well.
  void SelectionOffsets(const ZnRectangle& well, int64_t* r_start, int64_t* r_end) const;
  uint64_t TimeAtWellX(int32_t x) const;
  void StepPress(uint32_t part);
  // The play button: plays at rate 1 when unprepared, else toggles pause.
  void PressPlay();
  // Queues "internal" after the blink rate (the hold of a step button).
  void QueueInternal();
  void Send(const char* message);
  void Queue(const char* message, ZnValueRef parameter);
  void ParseCallbacks();
  void FitToMovie(const ZnPlatformPlayerRect& movie);
  void DeleteTransientFile();
  void ReleasePlatformPlayer();
  // The platform player's view becomes the native layer (not while the
  // player always buffers, nor when it has a layer).
  void AttachNativeView();
  void SetBoolProperty(uint32_t id, bool on);

  ZnStringRef file_name_ = nullptr;
  ZnStringRef resolved_name_ = nullptr;
  double scale_ = 1.0;
  double play_rate_ = 1.0;
  uint64_t start_time_ = kZnPlayerNoTime;
  uint64_t end_time_ = kZnPlayerNoTime;
  ZnStringRef callbacks_ = nullptr;
  uint16_t natural_width_ = 0;
  uint16_t natural_height_ = 0;
  uint16_t loudness_ = 100;
  uint64_t current_time_ = 0;
  bool dont_use_qt_ = false;
  bool transient_ = false;
  bool delete_file_ = false;
  bool recording_selection_ = false;
  ZnObjectRef next_player_;
  ZnPlatformPlayer* platform_ = nullptr;
  struct Callback {
    ZnNameRef message;
    ZnNameRef parameter;
    uint64_t time;
  };
  std::vector<Callback> callbacks_table_;
  std::vector<uint64_t> markers_;
  uint32_t pressed_part_ = kZnPlayerPartNone;
  uint8_t player_flags_ = kZnPlayerPausedAtStep;

  friend void ZnPlayerListLink(ZnPlayer* player);
  friend void ZnPlayerListUnlink(ZnPlayer* player);
  friend ZnPlayer* ZnPlayerListNext(ZnPlayer* player);
};

// The global player list, newest first.
ZnPlayer* ZnPlayerListFirst();
ZnPlayer* ZnPlayerListNext(ZnPlayer* player);
void ZnPlayerListLink(ZnPlayer* player);
void ZnPlayerListUnlink(ZnPlayer* player);
ZnPlayer* ZnPlayerListFindByPlatformPlayer(ZnPlatformPlayer* platform);
ZnPlayer* ZnPlayerListFindByName(ZnNameRef name);
// Every player of the stack (all players without one) chooses again where
// its movie is drawn, for drawing into the context when one is given.
void ZnPlayerListSyncWithStack(ZnObject* stack, const ZnDrawingContext* context);
// Stops, or closes, every player of the stack.
void ZnPlayerListStopAll(ZnObject* stack);
void ZnPlayerListCloseAll(ZnObject* stack);
