// The play statement's work on the media objects: the audio clip played
// from a stack, a file or a URL; video clips, files and video data in
// players made for them (found again by name); the newest player and the
// players of a card; starting and stopping players; the play loudness and
// destination.
#include <cstdio>
#include <new>
#include <string>

#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "objects/audio_clip.h"
#include "objects/media_operations.h"
#include "objects/player.h"
#include "objects/stack.h"
#include "objects/video_clip.h"
#include "runtime/files_ops.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/media_interface.h"

namespace {

constexpr uint32_t kPollMilliseconds = 250;

// The transient player of the last video the play statement started.
ZnObjectRef g_last_video;

// The id the text spells, or 0.
uint32_t IdOf(ZnStringRef text) {
  const uint32_t length = ZnStringGetLength(text);
  if (length == 0 || length > 9) return 0;
  uint32_t id = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const ZnChar c = ZnStringGetCharAtIndex(text, i);
    if (c < '0' || c > '9') return 0;
    id = id * 10 + static_cast<uint32_t>(c - '0');
  }
  return id;
}

// The clip of that type named by id or name in the stack (the default
// stack when none), its family, then every loaded stack.
ZnObject* FindClip(ZnObjectBase* stack_object, uint32_t type, uint32_t selector, ZnStringRef clip) {
  ZnStack* stack = ZnStack::From(stack_object != nullptr ? stack_object : Zndefaultstack.Get());
  if (stack == nullptr) return nullptr;
  if (selector == kZnMediaSelectorId) return stack->FindObjectById(type, IdOf(clip));
  ZnNameRef name = nullptr;
  if (!ZnNameCreate(clip, &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnObject* found = stack->FindObjectByName(type, name);
  ZnValueRelease(name);
  return found;
}

// The bytes a name stands for that is no clip: an existing file's, else
// what the name gives as a URL. Null when nothing could be read.
ZnDataRef ReadSource(ZnExecContext& context, ZnStringRef name) {
  ZnDataRef data = nullptr;
  if (ZnSPathExists(name, true)) {
    const char* failure = nullptr;
    if (!ZnSFileReadAllData(name, &data, &failure)) ZnExecDropPendingError();
    return data;
  }
  ZnValueRef value = nullptr;
  ZnEngineFetchUrl(context, name, &value);
  if (value != nullptr && !ZnExecConvertToData(context, value, &data)) {
    ZnExecDropPendingError();
    data = nullptr;
  }
  ZnValueRelease(value);
  return data;
}

// A disposable clip made from the bytes the name stands for, or null after
// setting the result (an import that fails is an error of the statement).
ZnAudioClip* ImportAudioSource(ZnExecContext& context, ZnStringRef name) {
  ZnDataRef data = ReadSource(context, name);
  if (context.IsFailedStatus()) {
    ZnValueRelease(data);
    return nullptr;
  }
  if (data == nullptr || ZnDataGetLength(data) == 0) {
    ZnValueRelease(data);
    ZnResultSetToCString("no data in audioClip");
    return nullptr;
  }
  auto* clip = new (std::nothrow) ZnAudioClip;
  const bool imported = clip != nullptr && clip->Import(name, ZnDataGetBytePtr(data), ZnDataGetLength(data));
  ZnValueRelease(data);
  if (!imported) {
    delete clip;
    ZnExecDropPendingError();
    ZnResultSetToCString("error reading audioClip");
    context.status = kZnExecStatusError;
    return nullptr;
  }
  clip->SetDisposable();
  return clip;
}

constexpr const char* kNotPlaying = "videoClip is not playing";
// A longer reference is video data, never a file name.
constexpr uint32_t kLongestFileReference = 4095;

// The play operations on a player: play and resume clear the pause (a
// player that refuses, being closed, is stopped instead); stop ends a
// player made for a clip (which deletes it) and pauses any other.
void ApplyToPlayer(ZnPlayer& player, uint32_t operation) {
  switch (operation) {
    case kZnMediaOperationNone:
    case kZnMediaOperationResume:
      // A player not yet loaded loads its movie first.
      if (!(player.IsPrepared() ? player.SetPaused(false) : player.PlayMovie())) player.Stop();
      break;
    case kZnMediaOperationPause: player.SetPaused(true); break;
    case kZnMediaOperationStepForward: player.StepForward(); break;
    case kZnMediaOperationStepBack: player.StepBackward(); break;
    case kZnMediaOperationStop:
      if (player.IsTransient()) {
        player.Stop();
      } else {
        player.SetPaused(true);
      }
      break;
    default: break;
  }
}

// The players of the engine's list, newest first, without the template
// player that new players are made from.
ZnPlayer* NextListed(ZnPlayer* player) {
  while (player != nullptr && player == Zntemplates[kZnTemplatePlayer]) player = ZnPlayerListNext(player);
  return player;
}
ZnPlayer* FirstListed() { return NextListed(ZnPlayerListFirst()); }

// The player of the engine's list with that name, or with that id when the
// text is a whole number.
ZnPlayer* FindListedPlayer(ZnStringRef text) {
  const uint32_t id = IdOf(text);
  ZnNameRef name = nullptr;
  if (!ZnNameCreate(text, &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnPlayer* found = nullptr;
  for (ZnPlayer* player = FirstListed(); player != nullptr && found == nullptr;
       player = NextListed(ZnPlayerListNext(player))) {
    if ((id != 0 && player->GetId() == id) || ZnNameIsEqualToCaseless(player->GetName(), name)) found = player;
  }
  ZnValueRelease(name);
  return found;
}

struct VideoPlacement {
  ZnStack* stack;
  bool looping;
  const ZnPoint* location;
  bool prepare;
};

// A new player made for a clip, from the template player: hidden when
// prepared, one pixel at the location (or the card's middle), then
// prepared or started. Null (the player gone) when it refuses.
ZnPlayer* StartClipPlayer(const VideoPlacement& placement, ZnStringRef file, bool delete_file, ZnNameRef name,
                          double scale, bool dont_refresh) {
  ZnPlayer* model = ZnPlayer::From(Zntemplates[kZnTemplatePlayer]);
  ZnPlayer* player = model != nullptr ? new (std::nothrow) ZnPlayer(*model) : new (std::nothrow) ZnPlayer;
  if (player == nullptr) return nullptr;
  player->ChangeFlags(false, kZnObjectFlagShowBorder);
  if (name != nullptr) player->SetName(name);
  player->SetupTransient(file, delete_file);
  player->Open();
  if (placement.prepare) player->ChangeFlags(false, kZnObjectFlagVisible);
  ZnPoint at{0, 0};
  if (placement.location != nullptr) {
    at = *placement.location;
  } else if (ZnObject* card = placement.stack != nullptr ? placement.stack->GetCurrentCard() : nullptr) {
    at = {static_cast<int16_t>(card->GetRect().width / 2), static_cast<int16_t>(card->GetRect().height / 2)};
  }
  player->SetRect({at.x, at.y, 1, 1});
  player->SetScale(scale);
  player->ChangeFlags(dont_refresh, kZnPlayerFlagDontRefresh);
  player->ChangeFlags(placement.looping, kZnPlayerFlagLooping);
  const bool started = placement.prepare ? player->Prepare() : player->PlayMovie();
  if (!started) {
    if (delete_file) ZnSFileDeleteAtPath(file);
    ZnExecDropPendingError();
    player->RemoveReferences();
    player->DeferDelete(false);
    return nullptr;
  }
  return player;
}

// Video data: the reference itself when it is too long to name a file,
// else what it gives as a URL; the bytes go to a temporary file that the
// player plays and deletes when it closes.
void PlayVideoData(ZnExecContext& context, const VideoPlacement& placement, ZnStringRef reference) {
  ZnDataRef data = nullptr;
  if (ZnStringGetLength(reference) > kLongestFileReference) {
    if (!ZnExecConvertToData(context, reference, &data)) {
      ZnExecDropPendingError();
      return;
    }
  } else {
    ZnValueRef value = nullptr;
    ZnEngineFetchUrl(context, reference, &value);
    if (value != nullptr && !ZnExecConvertToData(context, value, &data)) ZnExecDropPendingError();
    ZnValueRelease(value);
  }
  if (data == nullptr || ZnDataGetLength(data) == 0) {
    ZnValueRelease(data);
    ZnResultSetToCString("no data in videoClip");
    return;
  }
  ZnStringRef file = nullptr;
  if (!ZnSFileGetTemporaryName(&file) || file == nullptr) {
    ZnExecDropPendingError();
    ZnValueRelease(data);
    ZnResultSetToCString("error opening temp file");
    return;
  }
  const char* failure = nullptr;
  const bool written = ZnSFileWriteAllData(file, data, &failure);
  ZnValueRelease(data);
  if (!written) {
    ZnExecDropPendingError();
    ZnSFileDeleteAtPath(file);
    ZnValueRelease(file);
    ZnResultSetToCString("error writing videoClip");
    return;
  }
  ZnVideoClip* model = ZnVideoClip::From(Zntemplates[kZnTemplateVideoClip]);
  ZnPlayer* player = StartClipPlayer(placement, file, true, nullptr, model != nullptr ? model->GetScale() : 1.0,
                                     model != nullptr && (model->GetFlags() & kZnVideoClipFlagDontRefresh) != 0);
  ZnValueRelease(file);
  g_last_video.Set(player);
}

// Opens a player for the clip of the stack, the file the reference names,
// or the video data it stands for.
void OpenClipPlayer(ZnExecContext& context, const VideoPlacement& placement, uint32_t selector,
                    ZnStringRef reference) {
  ZnVideoClip* clip = ZnVideoClip::From(FindClip(placement.stack, kZnObjectTypeVideoClip, selector, reference));
  if (clip == nullptr && selector == kZnMediaSelectorId)
    clip = ZnVideoClip::From(FindClip(placement.stack, kZnObjectTypeVideoClip, kZnMediaSelectorName, reference));
  if (clip != nullptr) {
    std::string path;
    if (!clip->WriteTemporaryFile(&path)) {
      ZnResultSetToCString("error writing videoClip");
      return;
    }
    ZnStringRef file = nullptr;
    if (!ZnStringCreateWithCString(path.c_str(), &file)) {
      ZnExecDropPendingError();
      std::remove(path.c_str());
      return;
    }
    ZnPlayer* player = StartClipPlayer(placement, file, true, clip->GetName(), clip->GetScale(),
                                       (clip->GetFlags() & kZnVideoClipFlagDontRefresh) != 0);
    ZnValueRelease(file);
    g_last_video.Set(player);
    return;
  }
  if (ZnStringGetLength(reference) <= kLongestFileReference && ZnSPathExists(reference, true)) {
    ZnVideoClip* model = ZnVideoClip::From(Zntemplates[kZnTemplateVideoClip]);
    ZnNameRef name = nullptr;
    if (!ZnNameCreate(reference, &name)) {
      ZnExecDropPendingError();
      return;
    }
    ZnPlayer* player = StartClipPlayer(placement, reference, false, name, model != nullptr ? model->GetScale() : 1.0,
                                       model != nullptr && (model->GetFlags() & kZnVideoClipFlagDontRefresh) != 0);
    ZnValueRelease(name);
    g_last_video.Set(player);
    return;
  }
  PlayVideoData(context, placement, reference);
}

void AppendLine(std::string& list, ZnNameRef name) {
  char* text = nullptr;
  if (!ZnStringConvertToCString(ZnNameGetString(name), &text)) {
    ZnExecDropPendingError();
    return;
  }
  if (!list.empty()) list += '\n';
  list += text;
  ZnMemoryDeallocate(text);
}

class ZnObjectsMedia : public ZnMediaInterface {
 public:
  void PlayAudioClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef name,
                     bool looping) override {
    ZnEngineStopAudioClip();
    if (!ZnAudioClipIsSoundAvailable()) return;
    ZnAudioClip* clip = ZnAudioClip::From(FindClip(stack, kZnObjectTypeAudioClip, selector, name));
    if (clip == nullptr) clip = ImportAudioSource(context, name);
    if (clip == nullptr) return;
    ZnAudioClipSetPlaying(clip);
    ZnAudioClipSetLooping(looping);
    // The first poll starts playback; while the clip still plays it is
    // polled again every 250 ms.
    ZnEngineCheckAudioClip();
    if (ZnAudioClipGetPlaying() == clip && Znscreen != nullptr &&
        !Znscreen->PendingMessages().DelayMessage(clip, ZnNAME("internal"), kPollMilliseconds))
      ZnExecDropPendingError();
  }

  ZnNameRef PollSound() override {
    ZnEngineCheckAudioClip();
    ZnAudioClip* clip = ZnAudioClipGetPlaying();
    return clip != nullptr ? clip->GetName() : nullptr;
  }

  void StopPlaying(ZnExecContext&) override {
    ZnEngineStopAudioClip();
    ZnPlayerListStopAll(nullptr);
  }

  void PlayVideoClip(ZnExecContext& context, ZnObjectBase* stack_object, uint32_t selector, ZnStringRef name, bool looping,
                     const ZnPoint* location, ZnStringRef, bool prepare) override {
    // A player already made for that name plays again; a prepare always
    // makes a new one. The players take no options text.
    if (!prepare) {
      if (ZnPlayer* player = FindListedPlayer(name)) {
        ApplyToPlayer(*player, kZnMediaOperationNone);
        return;
      }
    }
    ZnStack* stack = ZnStack::From(stack_object != nullptr ? stack_object : Zndefaultstack.Get());
    OpenClipPlayer(context, {stack, looping, location, prepare}, selector, name);
  }

  void PlayVideoOperation(ZnExecContext&, ZnObjectBase*, uint32_t, ZnStringRef name, uint32_t operation) override {
    Operate(FindListedPlayer(name), operation);
  }

  void PlayLastVideoOperation(ZnExecContext&, uint32_t operation) override { Operate(FirstListed(), operation); }

  void PlayPlayerOperation(ZnExecContext&, ZnObjectBase* stack_object, uint32_t selector, ZnStringRef name, uint32_t,
                           uint32_t operation) override {
    ZnStack* stack = ZnStack::From(stack_object != nullptr ? stack_object : Zndefaultstack.Get());
    ZnObject* found = nullptr;
    if (stack != nullptr && selector == kZnMediaSelectorId) {
      found = stack->FindControlById(kZnObjectTypePlayer, IdOf(name), true);
    } else if (stack != nullptr) {
      ZnNameRef player_name = nullptr;
      if (!ZnNameCreate(name, &player_name)) {
        ZnExecDropPendingError();
        return;
      }
      found = stack->FindControlByName(kZnObjectTypePlayer, player_name);
      ZnValueRelease(player_name);
    }
    Operate(ZnPlayer::From(found), operation);
  }

  void StartPlayer(ZnExecContext&, ZnObjectBase* object) override {
    ZnPlayer* player = ZnPlayer::From(object);
    if (player != nullptr) player->PlayMovie();
  }

  void StopPlayingObject(ZnExecContext&, ZnObjectBase* object) override {
    ZnPlayer* player = ZnPlayer::From(object);
    if (player == nullptr) {
      ZnEngineStopAudioClip();
    } else if (player->IsTransient()) {
      player->Stop();
    } else {
      player->SetPaused(true);
    }
  }

  bool ListMovies(ZnStringRef* r_list) override {
    std::string list;
    for (ZnPlayer* player = ZnPlayerListFirst(); player != nullptr; player = ZnPlayerListNext(player))
      if (player->IsTransient()) AppendLine(list, player->GetName());
    return ZnStringCreateWithNativeChars(list.data(), static_cast<uint32_t>(list.size()), r_list);
  }

  uint16_t GetPlayLoudness() override {
    uint16_t volume = 0;
    if (ZnAudioClipReadSystemVolume(&volume)) return volume;
    ZnAudioClip* model = ZnAudioClip::From(Zntemplates[kZnTemplateAudioClip]);
    return model != nullptr ? model->GetLoudness() : 100;
  }

  void SetPlayLoudness(uint16_t loudness) override {
    if (loudness > 100) loudness = 100;
    for (ZnPlayer* player = ZnPlayerListFirst(); player != nullptr; player = ZnPlayerListNext(player)) {
      if (!player->IsTransient() || !player->IsPrepared()) continue;
      player->SetLoudnessValue(loudness);
      player->ApplyLoudness();
    }
    ZnAudioClipSetSystemVolume(loudness);
    if (ZnAudioClip* model = ZnAudioClip::From(Zntemplates[kZnTemplateAudioClip])) model->SetLoudness(loudness);
  }

  uint32_t GetPlayDestination() override {
    ZnAudioClip* model = ZnAudioClip::From(Zntemplates[kZnTemplateAudioClip]);
    return model != nullptr && (model->GetFlags() & kZnAudioClipFlagExternal) != 0 ? 0 : 1;
  }

  void SetPlayDestination(uint32_t destination) override {
    if (ZnAudioClip* model = ZnAudioClip::From(Zntemplates[kZnTemplateAudioClip]))
      model->ChangeFlags(destination == 0, kZnAudioClipFlagExternal);
  }

  const char* GetMediaVersion() override { return ZnPlayer::GetVersion(); }

 private:
  static void Operate(ZnPlayer* player, uint32_t operation) {
    if (player == nullptr) {
      ZnResultSetToCString(kNotPlaying);
      return;
    }
    ApplyToPlayer(*player, operation);
  }
};

ZnObjectsMedia g_media;

}  // namespace

void ZnMediaOperationsInstall() { ZnScriptSetMediaInterface(&g_media); }

void ZnMediaOperationsRemove() {
  g_last_video.Set(nullptr);
  ZnScriptSetMediaInterface(nullptr);
}
