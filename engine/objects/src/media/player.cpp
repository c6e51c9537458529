// The player: its data, the global player list, preparing, playing,
// stopping, the selection, the callbacks and the messages.
#include "objects/player.h"

#include <cmath>
#include <new>

#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "media/player_callbacks.h"
#include "media/player_popups.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "script/secure_mode.h"

namespace {

// Head of a singly linked list threaded through next_player_. New players go in front, so a walk
// meets the youngest first.
ZnObjectRef g_first_player;

// The slot takes its own reference and the caller keeps its own. The new value is retained before
// the old one is released, so storing the value a slot already holds does not destroy it. Null
// empties the slot.
void Replace(ZnStringRef* x_slot, ZnStringRef value) {
  if (value != nullptr) ZnValueRetain(value);
  if (*x_slot != nullptr) ZnValueRelease(*x_slot);
  *x_slot = value;
}

bool IsEmpty(ZnStringRef text) { return text == nullptr || ZnStringGetLength(text) == 0; }

bool BeginsWith(ZnStringRef text, const char* prefix) {
  return text != nullptr && ZnStringBeginsWithCString(text, prefix, kZnStringOptionCaseless);
}

constexpr const char* kNoMovie = "could not create movie reference";

}  // namespace

// ---- The list ---------------------------------------------------------------------------

ZnPlayer* ZnPlayerListFirst() { return ZnPlayer::From(g_first_player.Get()); }

ZnPlayer* ZnPlayerListNext(ZnPlayer* player) { return ZnPlayer::From(player->next_player_.Get()); }

void ZnPlayerListLink(ZnPlayer* player) {
  player->next_player_.Set(g_first_player.Get());
  g_first_player.Set(player);
}

// A player that is not in the list is left with a null link and nothing else changes. That matters
// because RemoveReferences unlinks and the destructor then unlinks again.
void ZnPlayerListUnlink(ZnPlayer* player) {
  if (g_first_player.Get() == player) {
    g_first_player.Set(player->next_player_.Get());
  } else {
    for (ZnPlayer* node = ZnPlayerListFirst(); node != nullptr; node = ZnPlayerListNext(node)) {
      if (node->next_player_.Get() == player) {
        node->next_player_.Set(player->next_player_.Get());
        break;
      }
    }
  }
  player->next_player_.Set(nullptr);
}

ZnPlayer* ZnPlayerListFindByPlatformPlayer(ZnPlatformPlayer* platform) {
  for (ZnPlayer* node = ZnPlayerListFirst(); node != nullptr; node = ZnPlayerListNext(node))
    if (node->GetPlatformPlayer() == platform) return node;
  return nullptr;
}

ZnPlayer* ZnPlayerListFindByName(ZnNameRef name) {
  for (ZnPlayer* node = ZnPlayerListFirst(); node != nullptr; node = ZnPlayerListNext(node))
    if (node->HasName(name)) return node;
  return nullptr;
}

namespace {

// Runs the step on every player of the stack; each step may delete its
// player, so the next one is held first.
template <typename Step>
void EachOfStack(ZnObject* stack, Step step) {
  ZnObjectRef next;
  for (ZnPlayer* node = ZnPlayerListFirst(); node != nullptr; node = ZnPlayer::From(next.Get())) {
    // This must be read before the step: stopping a transient player unlinks it, which clears its
    // next_player_ and would end the walk early.
    next.Set(ZnPlayerListNext(node));
    // A null stack stands for all stacks.
    if (stack == nullptr || node->GetStackObject() == stack) step(node);
  }
}

}  // namespace

void ZnPlayerListStopAll(ZnObject* stack) {
  EachOfStack(stack, [](ZnPlayer* player) { player->Stop(); });
}

void ZnPlayerListCloseAll(ZnObject* stack) {
  EachOfStack(stack, [](ZnPlayer* player) { player->Close(); });
}

// ---- The object ---------------------------------------------------------------------------

ZnPlayer::ZnPlayer() {
  SetFlagBits(true, kZnObjectFlagTraversalOn);
  ZnRectangle rect = GetRect();
  rect.width = 128;
  rect.height = 128;
  SetRectRaw(rect);
  ZnPlayerListLink(this);
}

// The copy gets its own references to the three strings and its own place in the list. The
// platform player and the parsed callback table are not taken over; Prepare makes them for the
// copy from dont_use_qt_ and callbacks_.
ZnPlayer::ZnPlayer(const ZnPlayer& source)
    : ZnControl(source),
      play_rate_(source.play_rate_),
      start_time_(source.start_time_),
      end_time_(source.end_time_),
      loudness_(source.loudness_),
      current_time_(source.current_time_),
      dont_use_qt_(source.dont_use_qt_) {
  Replace(&file_name_, source.file_name_);
  Replace(&resolved_name_, source.resolved_name_);
  Replace(&callbacks_, source.callbacks_);
  ZnPlayerListLink(this);
}

ZnPlayer::~ZnPlayer() {
  ZnPlayerListUnlink(this);
  ReleasePlatformPlayer();
  // Each table entry owns a reference to both of its names, and the vector would not release them
  // by itself.
  for (Callback& entry : callbacks_table_) {
    ZnValueRelease(entry.message);
    ZnValueRelease(entry.parameter);
  }
  Replace(&file_name_, nullptr);
  Replace(&resolved_name_, nullptr);
  Replace(&callbacks_, nullptr);
}

// Null and objects of other types both give null, which is what lets the list walks end on an
// empty reference.
ZnPlayer* ZnPlayer::From(ZnObjectBase* object) {
  return object != nullptr && object->GetType() == kZnObjectTypePlayer ? static_cast<ZnPlayer*>(object) : nullptr;
}

bool ZnPlayer::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnPlayer(this); }

// Returns null when memory runs out. Even a copy that is not attached is already in the player
// list, because the copy constructor links it.
ZnControl* ZnPlayer::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnPlayer(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

void ZnPlayer::ReleasePlatformPlayer() {
  if (platform_ == nullptr) return;
  platform_->Release();
  platform_ = nullptr;
}

// The base class opens first because Prepare refuses a player that is not open. The view comes
// last because it is asked of the platform player that Prepare creates. A movie that fails to load
// does not keep the player from opening.
void ZnPlayer::Open() {
  ZnControl::Open();
  Prepare();
  AttachNativeView();
}

void ZnPlayer::AttachNativeView() {
  // A player drawn through a buffer gets no native view, and a layer that is already set is kept.
  if (platform_ == nullptr || (GetFlags() & kZnPlayerFlagAlwaysBuffer) != 0 || GetNativeLayer() != nullptr) return;
  void* view = nullptr;
  if (platform_->GetNativeView(&view) && view != nullptr)
    SetNativeLayer(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(view)));
}

void ZnPlayer::Close() {
  // A transient player deletes itself when it stops: the reference tells
  // whether it is still there.
  ZnObjectRef self;
  self.Set(this);
  ZnControl::Close();
  // Playback stops only when the player is no longer open. Stop has to run before the platform
  // player is released below, since it halts the movie through platform_.
  if (!IsOpen()) {
    Stop();
    if (self.Get() == nullptr) return;
  }
  ZnPlayerVolumePopup::CloseFor(nullptr);
  if (GetNativeLayer() != nullptr) SetNativeLayer(0);
  ReleasePlatformPlayer();
}

// Stop calls this for a transient player, and this calls Stop again. The recursion ends there
// because the outer Stop has already cleared the prepared bit, so the inner one returns at once.
void ZnPlayer::RemoveReferences() {
  while (IsOpen()) Close();
  Stop();
  // Out of the list while its handle still names it: a walk stops at the
  // first player that is gone.
  ZnPlayerListUnlink(this);
  ZnControl::RemoveReferences();
}

// This does not ask whether the player is prepared, so the time getters can query the platform
// player as soon as there is one and a file name is set.
bool ZnPlayer::HasMovie() const { return platform_ != nullptr && !IsEmpty(file_name_); }

void ZnPlayer::SetBoolProperty(uint32_t id, bool on) {
  if (platform_ != nullptr) platform_->SetProperty(id, kZnPlatformPlayerTypeBool, &on);
}

// Delivers at once through the player's own handler, so the state changes made there have happened
// when this returns. Queue leaves delivery for later.
void ZnPlayer::Send(const char* message) { ZnPlayer::DeliverPendingMessage(ZnNAME(message), nullptr); }

// The caller keeps its reference to the parameter. The parameter list belongs to the pending
// messages once AddMessageAt accepts it and is freed here only when it does not. Without a screen
// the message is dropped.
void ZnPlayer::Queue(const char* message, ZnValueRef parameter) {
  if (Znscreen == nullptr) return;
  ZnMessageParameter* parameters = nullptr;
  if (parameter != nullptr && !ZnMessageParameterAppend(&parameters, parameter)) {
    ZnExecDropPendingError();
    return;
  }
  if (!Znscreen->PendingMessages().AddMessageAt(this, ZnNAME(message), 0, parameters, nullptr)) {
    ZnMessageParametersFree(parameters);
    ZnExecDropPendingError();
  }
  Znscreen->PingWait();
}

// ---- Preparing ----------------------------------------------------------------------------

bool ZnPlayer::ResolveFileName(ZnStringRef name, ZnStringRef* r_resolved) {
  *r_resolved = nullptr;
  if (name == nullptr) return false;
  // Absolute means a leading slash or a colon in second place, as in "/a.mov" or "c:/a.mov". Such
  // names and URLs are returned without looking whether they exist, so a missing one shows up only
  // when the platform player loads it.
  const bool absolute = (ZnStringGetLength(name) > 0 && ZnStringGetCharAtIndex(name, 0) == '/') ||
                        (ZnStringGetLength(name) > 1 && ZnStringGetCharAtIndex(name, 1) == ':');
  if (absolute || BeginsWith(name, "http://") || BeginsWith(name, "https://") || BeginsWith(name, "ftp://") ||
      BeginsWith(name, "file://")) {
    *r_resolved = static_cast<ZnStringRef>(ZnValueRetain(name));
    return true;
  }
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnStringRef path = nullptr;
  // The stack's folder is tried before the current folder, and a candidate counts only if it
  // exists. On success the caller owns the path; a rejected one is released here.
  if (stack != nullptr && stack->ResolveRelativePath(name, &path)) {
    if (ZnSPathExists(path, true)) {
      *r_resolved = path;
      return true;
    }
    ZnValueRelease(path);
  }
  path = nullptr;
  if (ZnStack::ResolveAgainstCurrentFolder(name, &path)) {
    if (ZnSPathExists(path, true)) {
      *r_resolved = path;
      return true;
    }
    ZnValueRelease(path);
  }
  // The failed attempts may have left an error pending. The false result is the whole report, so
  // the error must not reach the script.
  ZnExecDropPendingError();
  return false;
}

// Creates the platform player if needed, hands it the resolved name, checks that the movie loaded
// and then passes on the player's settings. A failure after creation keeps platform_, and the next
// call uses it again.
bool ZnPlayer::Prepare() {
  if (IsPrepared()) return true;
  if (!IsOpen()) return false;
  if (platform_ == nullptr && !ZnPlatformPlayerCreate(dont_use_qt_, &platform_)) {
    platform_ = nullptr;
    return false;
  }
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (!platform_->Attach(stack != nullptr ? stack->GetWindow() : nullptr)) return false;
  ZnStringRef resolved = nullptr;
  const bool found = ResolveFileName(file_name_, &resolved);
  // The platform player still has to be told a name, so that it does not keep an earlier movie. An
  // empty string does this and keeps the pointer behind the property valid.
  if (!found) ZnStringCreateWithCString("", &resolved);
  Replace(&resolved_name_, resolved);
  if (resolved != nullptr) ZnValueRelease(resolved);
  // Only the schemes a media library may fetch from are URLs.
  const bool url = BeginsWith(resolved_name_, "https:") || BeginsWith(resolved_name_, "http:") ||
                   BeginsWith(resolved_name_, "ftp:") || BeginsWith(resolved_name_, "file:");
  // A movie from the network only where the secure mode allows the network.
  if (url && !BeginsWith(resolved_name_, "file:") && !ZnSecureModeAllowsNetwork()) {
    ZnResultSetToCString(kNoMovie);
    return false;
  }
  platform_->SetProperty(url ? kZnPlatformPlayerUrl : kZnPlatformPlayerFilePath, kZnPlatformPlayerTypeFileName,
                         &resolved_name_);
  // No movie is a success, but the prepared bit stays clear. Callers that need a movie must test
  // the file name as well, as PlayMovie does.
  if (IsEmpty(file_name_)) return true;
  ZnPlatformPlayerRect movie = {0, 0, 0, 0};
  platform_->GetProperty(kZnPlatformPlayerMovieRect, kZnPlatformPlayerTypeRect, &movie);
  bool failed = false;
  platform_->GetProperty(kZnPlatformPlayerLoadFailed, kZnPlatformPlayerTypeBool, &failed);
  // Both tests are needed: for a file that was not found the platform player was given an empty
  // name and may report no failure.
  if (failed || !found) {
    ZnResultSetToCString(kNoMovie);
    return false;
  }
  FitToMovie(movie);
  platform_->SetProperty(kZnPlatformPlayerCurrentTime, kZnPlatformPlayerTypeTime, &current_time_);
  SetBoolProperty(kZnPlatformPlayerLooping, (GetFlags() & kZnPlayerFlagLooping) != 0);
  SetBoolProperty(kZnPlatformPlayerShowSelection, (GetFlags() & kZnPlayerFlagShowSelection) != 0);
  SetBoolProperty(kZnPlatformPlayerMirrored, (GetFlags() & kZnPlayerFlagMirrored) != 0);
  play_rate_ = 0;
  // Preparing applies the selection silently, without a selectionChanged message.
  SyncSelection(false);
  SetBoolProperty(kZnPlatformPlayerPlaySelection, (GetFlags() & kZnPlayerFlagPlaySelection) != 0);
  // A callback text set while there was no platform player was only stored, so it is parsed here.
  ParseCallbacks();
  SetBoolProperty(kZnPlatformPlayerOffscreen, (GetFlags() & kZnPlayerFlagAlwaysBuffer) != 0);
  ApplyLoudness();
  ZnResultClear();
  // Set only after every failing exit, so a player that could not load is tried again in full by
  // the next Prepare.
  SetStateBits(true, kZnPlayerStatePrepared | kZnPlayerStatePaused);
  return true;
}

// The natural size is recorded even when the location is locked; just the rectangle is then left
// alone. A movie of height 0 keeps the old width and shrinks to the controller's height. Otherwise
// 320 by 240 with a border of 2 and no controller becomes 324 by 244.
void ZnPlayer::FitToMovie(const ZnPlatformPlayerRect& movie) {
  natural_width_ = movie.width;
  natural_height_ = movie.height;
  if ((GetFlags() & kZnPlayerFlagLockLocation) != 0) return;
  ZnRectangle rect = GetRect();
  if (movie.height == 0) {
    rect.height = kZnPlayerControllerHeight;
  } else {
    int32_t width = movie.width;
    int32_t height = movie.height + ((GetFlags() & kZnPlayerFlagShowController) != 0 ? kZnPlayerControllerHeight : 0);
    if ((GetFlags() & kZnObjectFlagShowBorder) != 0) {
      width += 2 * GetBorderWidth();
      height += 2 * GetBorderWidth();
    }
    ZnRectangle fitted = {0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    rect = ZnRectangleCenterIn(rect, fitted);
  }
  SetRectRaw(rect);
}

bool ZnPlayer::PlayMovie() {
  // Prepare returns true for an empty file name, hence the second test.
  if (!Prepare() || IsEmpty(file_name_)) return false;
  SetPaused(false);
  return true;
}

// A player without a movie counts as paused.
bool ZnPlayer::IsPaused() const { return !HasMovie() || !platform_->IsPlaying(); }

bool ZnPlayer::SetPaused(bool pause) {
  if (!IsPrepared()) return false;
  if (pause) recording_selection_ = false;
  if (platform_ == nullptr) return false;
  if (!pause) {
    // While a selection is being recorded the movie must be able to run past the present
    // selection, so playing is not limited to it.
    SetBoolProperty(kZnPlatformPlayerPlaySelection,
                    (GetFlags() & kZnPlayerFlagPlaySelection) != 0 && !recording_selection_);
    play_rate_ = 1.0;
    platform_->Start(1.0);
  } else {
    platform_->Stop();
    play_rate_ = 0;
  }
  // Read before Send, because the message handler itself changes this bit. Starting a movie that
  // already plays restarts the platform player but sends no second playStarted.
  const bool was_paused = (GetState() & kZnPlayerStatePaused) != 0;
  if (was_paused && !pause) Send("playStarted");
  if (!was_paused && pause) Send("playPaused");
  SetStateBits(pause, kZnPlayerStatePaused);
  return true;
}

// Any rate but 0 starts the movie. The paused bit and the messages follow the rate even without a
// movie, unlike in SetPaused, and a message goes out only when the bit changes.
void ZnPlayer::ApplyPlayRate() {
  if (HasMovie()) {
    platform_->SetProperty(kZnPlatformPlayerPlayRate, kZnPlatformPlayerTypeDouble, &play_rate_);
    if (play_rate_ != 0) platform_->Start(play_rate_);
  }
  if (play_rate_ == 0) {
    if ((GetState() & kZnPlayerStatePaused) == 0) Send("playPaused");
    SetStateBits(true, kZnPlayerStatePaused);
  } else {
    if ((GetState() & kZnPlayerStatePaused) != 0) Send("playStarted");
    SetStateBits(false, kZnPlayerStatePaused);
  }
}

void ZnPlayer::StepForward() {
  if (IsPrepared() && platform_ != nullptr) platform_->Step(1);
}

void ZnPlayer::StepBackward() {
  if (IsPrepared() && platform_ != nullptr) platform_->Step(-1);
}

void ZnPlayer::DeleteTransientFile() {
  if (!delete_file_ || file_name_ == nullptr) return;
  ZnSFileDeleteAtPath(file_name_);
  ZnStringRef empty = nullptr;
  ZnStringCreateWithCString("", &empty);
  // With the name emptied, HasMovie is false from here on and the deleted file is not looked for
  // again.
  Replace(&file_name_, empty);
  if (empty != nullptr) ZnValueRelease(empty);
}

// Returns false when there was nothing prepared to stop, though the natural size is cleared even
// then. After stopping a transient player, callers must treat it as gone and touch no member.
bool ZnPlayer::Stop() {
  natural_width_ = 0;
  natural_height_ = 0;
  if (!IsPrepared()) return false;
  recording_selection_ = false;
  // Cleared before the rest so that a nested Stop, reached through RemoveReferences, does nothing.
  SetStateBits(false, kZnPlayerStatePrepared | kZnPlayerStatePaused);
  current_time_ = 0;
  // The platform player stops before a transient file is deleted under it.
  if (platform_ != nullptr) platform_->Stop();
  DeleteTransientFile();
  // A transient player ends with its playback.
  if (transient_) {
    // Queued messages are cancelled first, so that none is delivered to a player being removed.
    if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, nullptr, nullptr);
    RemoveReferences();
    DeferDelete(false);
  }
  return true;
}

void ZnPlayer::SetFileName(ZnStringRef name) {
  if (IsEmpty(name)) name = nullptr;
  ZnStringRef resolved = nullptr;
  const bool found = ResolveFileName(name, &resolved);
  if (resolved != nullptr) ZnValueRelease(resolved);
  // Setting the same name again while it still cannot be found only reports the error. The current
  // position and selection stay as they are.
  if (!IsEmpty(file_name_) && name != nullptr && !found && ZnStringIsEqualTo(file_name_, name, 0)) {
    ZnResultSetToCString(kNoMovie);
    return;
  }
  Replace(&file_name_, nullptr);
  Stop();
  // The selection belongs to the old movie and must be gone before Prepare passes it to the new
  // one.
  start_time_ = kZnPlayerNoTime;
  end_time_ = kZnPlayerNoTime;
  Replace(&file_name_, name);
  // On a player that is not open this does nothing; Open prepares the new name later.
  Prepare();
}

// A null file is stored as an empty name. Nothing is loaded here, and the file is deleted only
// when a prepared player stops.
void ZnPlayer::SetupTransient(ZnStringRef file, bool delete_file) {
  ZnStringRef empty = nullptr;
  if (file == nullptr && ZnStringCreateWithCString("", &empty)) file = empty;
  Replace(&file_name_, file);
  if (empty != nullptr) ZnValueRelease(empty);
  delete_file_ = delete_file;
  transient_ = true;
}

// ---- Times and loudness -------------------------------------------------------------------

namespace {

uint64_t TimeProperty(ZnPlatformPlayer* platform, uint32_t id) {
  // Stays the answer when the platform player does not know the property.
  uint64_t time = 0;
  platform->GetProperty(id, kZnPlatformPlayerTypeTime, &time);
  return time;
}

}  // namespace

uint64_t ZnPlayer::GetDuration() const { return HasMovie() ? TimeProperty(platform_, kZnPlatformPlayerDuration) : 0; }
uint64_t ZnPlayer::GetTimeScale() const {
  return HasMovie() ? TimeProperty(platform_, kZnPlatformPlayerTimeScale) : 0;
}
uint64_t ZnPlayer::GetCurrentTime() const {
  return HasMovie() ? TimeProperty(platform_, kZnPlatformPlayerCurrentTime) : 0;
}
uint64_t ZnPlayer::GetLoadedTime() const {
  return HasMovie() ? TimeProperty(platform_, kZnPlatformPlayerLoadedTime) : 0;
}

void ZnPlayer::SetCurrentTime(uint64_t time, bool notify) {
  const uint64_t duration = GetDuration();
  // A time past the end is held to the duration: 900 in a movie of 600 becomes 600.
  current_time_ = time > duration ? duration : time;
  if (!HasMovie()) return;
  platform_->SetProperty(kZnPlatformPlayerCurrentTime, kZnPlatformPlayerTypeTime, &current_time_);
  if (notify) HandleTimeChanged();
}

// A prepared player asks the platform player and stores its answer, so a volume changed there is
// picked up.
uint16_t ZnPlayer::GetLoudness() {
  if (IsPrepared() && platform_ != nullptr)
    platform_->GetProperty(kZnPlatformPlayerVolume, kZnPlatformPlayerTypeUInt16, &loudness_);
  return loudness_;
}

void ZnPlayer::ApplyLoudness() {
  if (IsPrepared() && platform_ != nullptr)
    platform_->SetProperty(kZnPlatformPlayerVolume, kZnPlatformPlayerTypeUInt16, &loudness_);
}

bool ZnPlayer::IsBuffered() const {
  bool offscreen = false;
  if (HasMovie()) platform_->GetProperty(kZnPlatformPlayerOffscreen, kZnPlatformPlayerTypeBool, &offscreen);
  return offscreen;
}

const char* ZnPlayer::GetStatus() const {
  const uint64_t loaded = GetLoadedTime();
  // A loaded time of 0 is not taken as loading. With a duration of 600, 300 loaded gives "loading"
  // even while the movie runs; 0 or 600 gives the playing state.
  if (loaded != 0 && loaded < GetDuration()) return "loading";
  return IsPaused() ? "paused" : "playing";
}

ZnPlatformPlayerRect ZnPlayer::GetFormattedRect() const {
  // Unprepared, the answer is the bare natural size, which Stop has set to 0, without controller
  // or border.
  if (!IsPrepared() || platform_ == nullptr) return {0, 0, natural_width_, natural_height_};
  ZnPlatformPlayerRect movie = {0, 0, 0, 0};
  platform_->GetProperty(kZnPlatformPlayerMovieRect, kZnPlatformPlayerTypeRect, &movie);
  if ((GetFlags() & kZnPlayerFlagShowController) != 0) movie.height += kZnPlayerControllerHeight;
  // The border grows the rectangle on all sides: 320 by 240 at 0,0 with a border of 2 becomes 324
  // by 244 at -2,-2.
  if ((GetFlags() & kZnObjectFlagShowBorder) != 0) {
    const uint8_t border = GetBorderWidth();
    movie.x = static_cast<int16_t>(movie.x - border);
    movie.y = static_cast<int16_t>(movie.y - border);
    movie.width = static_cast<uint16_t>(movie.width + 2 * border);
    movie.height = static_cast<uint16_t>(movie.height + 2 * border);
  }
  return movie;
}

// ---- Selection and callbacks ------------------------------------------------------------

void ZnPlayer::SyncSelection(bool notify) {
  if (!HasMovie()) return;
  uint64_t start = 0;
  uint64_t finish = 0;
  platform_->GetProperty(kZnPlatformPlayerStartTime, kZnPlatformPlayerTypeTime, &start);
  platform_->GetProperty(kZnPlatformPlayerFinishTime, kZnPlatformPlayerTypeTime, &finish);
  // A selection needs both ends; if either is missing, both go to the platform player as 0.
  const bool none = start_time_ == kZnPlayerNoTime || end_time_ == kZnPlayerNoTime;
  uint64_t want_start = none ? 0 : start_time_;
  uint64_t want_end = none ? 0 : end_time_;
  // An unchanged selection is not set again and so sends no selectionChanged.
  if (start != want_start || finish != want_end) {
    platform_->SetProperty(kZnPlatformPlayerFinishTime, kZnPlatformPlayerTypeTime, &want_end);
    platform_->SetProperty(kZnPlatformPlayerStartTime, kZnPlatformPlayerTypeTime, &want_start);
    if (notify) Send("selectionChanged");
  }
  if (!recording_selection_)
    SetBoolProperty(kZnPlatformPlayerPlaySelection, (GetFlags() & kZnPlayerFlagPlaySelection) != 0);
}

void ZnPlayer::SetCallbacks(ZnStringRef text) {
  Replace(&callbacks_, text);
  ParseCallbacks();
}

void ZnPlayer::ParseCallbacks() {
  if (platform_ == nullptr) return;
  for (Callback& entry : callbacks_table_) {
    ZnValueRelease(entry.message);
    ZnValueRelease(entry.parameter);
  }
  callbacks_table_.clear();
  markers_.clear();
  uint32_t length = 0;
  // A null text gives no characters and length 0, which parses to an empty table and an empty
  // marker list, removing the markers set before.
  const ZnNativeChar* chars = callbacks_ != nullptr ? ZnStringGetNativeCharPtrAndLength(callbacks_, &length) : nullptr;
  ZnNativeChar* converted = nullptr;
  if (callbacks_ != nullptr && chars == nullptr) {
    if (!ZnStringConvertToNative(callbacks_, &converted, &length)) {
      ZnExecDropPendingError();
      return;
    }
    chars = converted;
  }
  std::vector<ZnPlayerCallback> entries;
  const bool whole = ZnPlayerParseCallbacks(reinterpret_cast<const char*>(chars), length, &entries);
  // The converted characters can go now because the entries hold copies in their own strings.
  ZnMemoryDeallocate(converted);
  for (const ZnPlayerCallback& entry : entries) {
    Callback made = {nullptr, nullptr, entry.time};
    if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(entry.message.data()),
                                     static_cast<uint32_t>(entry.message.size()), &made.message) ||
        !ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(entry.parameter.data()),
                                     static_cast<uint32_t>(entry.parameter.size()), &made.parameter)) {
      if (made.message != nullptr) ZnValueRelease(made.message);
      ZnExecDropPendingError();
      // One entry that cannot be made is left out and the others still count.
      continue;
    }
    callbacks_table_.push_back(made);
  }
  // When the text ends in a part without a comma, the entries read so far stay in the table, but
  // no markers are set.
  if (!whole || IsEmpty(file_name_)) return;
  for (const Callback& entry : callbacks_table_) markers_.push_back(entry.time);
  // The list points into markers_, a member, so the times stay in place after this call until the
  // next parse.
  ZnPlatformPlayerMarkers list = {markers_.data(), static_cast<uint32_t>(markers_.size())};
  platform_->SetProperty(kZnPlatformPlayerMarkers, kZnPlatformPlayerTypeMarkers, &list);
}

// Only entries with exactly this time match, and several with the same time are queued in the
// order of the text. Queueing instead of sending keeps handlers from changing the table during the
// loop.
void ZnPlayer::FireCallbacks(uint64_t time) {
  for (const Callback& entry : callbacks_table_) {
    if (entry.time != time) continue;
    if (Znscreen == nullptr) return;
    ZnMessageParameter* parameters = nullptr;
    if (!ZnMessageParameterAppend(&parameters, entry.parameter) ||
        !Znscreen->PendingMessages().AddMessageAt(this, entry.message, 0, parameters, nullptr)) {
      ZnMessageParametersFree(parameters);
      ZnExecDropPendingError();
    }
  }
  if (Znscreen != nullptr) Znscreen->PingWait();
}

// ---- Reports and messages ---------------------------------------------------------------

void ZnPlayer::HandleTimeChanged() {
  if (recording_selection_) {
    // SetPaused(true) also ends the recording, but this call still carries the selection to its
    // last time below.
    if (Znscreen == nullptr || (Znscreen->GetModifierState() & 1) == 0) SetPaused(true);
    const uint64_t t = GetCurrentTime();
    // With a selection from 100 to 200, a time of 250 moves the end to 250 and a time of 150 moves
    // the start to 150.
    if (t > end_time_)
      end_time_ = t;
    else if (t > start_time_ && t < end_time_)
      start_time_ = t;
    SyncSelection(true);
  }
  // Further changes fold into the message already waiting. Its delivery clears the bit and fills
  // in the time as it is by then.
  if ((GetState() & kZnPlayerStateTimeChangedQueued) != 0) return;
  SetStateBits(true, kZnPlayerStateTimeChangedQueued);
  ZnNumberRef time = nullptr;
  if (!ZnNumberCreateWithReal(static_cast<double>(GetCurrentTime()), &time)) {
    ZnExecDropPendingError();
    return;
  }
  Queue("currentTimeChanged", time);
  ZnValueRelease(time);
}

// The paused bit, and for a transient player the removal, wait until the queued message is
// delivered, so the player still exists when this returns.
void ZnPlayer::HandleMovieEnd() {
  RedrawAll();
  play_rate_ = 0;
  Queue("playStopped", nullptr);
}

// The player's own state is brought up to date first, and the message then goes on to ZnControl.
// "internal" is used up here.
void ZnPlayer::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  if (ZnNameIsEqualToCaseless(name, ZnNAME("internal"))) {
    // A step button held down scans until its release.
    ContinueStep();
    if ((GetState() & kZnObjectStateMousePressed) != 0 &&
        (GetPressedPart() == kZnPlayerPartStepBackward || GetPressedPart() == kZnPlayerPartStepForward))
      QueueInternal();
    return;
  }
  if (ZnNameIsEqualToCaseless(name, ZnNAME("playStarted"))) {
    SetStateBits(false, kZnPlayerStatePaused);
    RedrawController();
  } else if (ZnNameIsEqualToCaseless(name, ZnNAME("playStopped"))) {
    SetStateBits(true, kZnPlayerStatePaused);
    RedrawController();
    recording_selection_ = false;
    if (transient_) {
      Stop();
      // Stop has removed the transient player, so the message is not passed on.
      return;
    }
  } else if (ZnNameIsEqualToCaseless(name, ZnNAME("playPaused"))) {
    SetStateBits(true, kZnPlayerStatePaused);
    RedrawController();
    recording_selection_ = false;
  } else if (ZnNameIsEqualToCaseless(name, ZnNAME("currentTimeChanged"))) {
    if (parameters != nullptr) {
      SetStateBits(false, kZnPlayerStateTimeChangedQueued);
      ZnNumberRef time = nullptr;
      if (ZnNumberCreateWithReal(static_cast<double>(GetCurrentTime()), &time)) {
        // The number made when the message was queued may be out of date. If a new one cannot be
        // made, the old one is delivered.
        ZnValueRelease(parameters->value);
        parameters->value = time;
      } else {
        ZnExecDropPendingError();
      }
    }
  }
  ZnControl::DeliverPendingMessage(name, parameters);
}
