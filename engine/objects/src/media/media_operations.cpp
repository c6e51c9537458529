// The play statement's work on the media objects: the audio clip played
// from a stack or a file, video clips and files in transient players, the
// last video played and the players of a card.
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
#include "script/exec_context_ops.h"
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

// A disposable clip read from the file at the path, or null after setting
// the result.
ZnAudioClip* ImportAudioFile(ZnStringRef path) {
  ZnDataRef data = nullptr;
  const char* failure = nullptr;
  if (!ZnSFileReadAllData(path, &data, &failure)) {
    ZnExecDropPendingError();
    ZnResultSetToCString("error reading audioClip");
    return nullptr;
  }
  auto* clip = new (std::nothrow) ZnAudioClip;
  const bool imported = clip != nullptr && clip->Import(path, ZnDataGetBytePtr(data), ZnDataGetLength(data));
  ZnValueRelease(data);
  if (!imported) {
    delete clip;
    ZnExecDropPendingError();
    ZnResultSetToCString("error reading audioClip");
    return nullptr;
  }
  clip->SetDisposable();
  return clip;
}

void ApplyToPlayer(ZnPlayer& player, uint32_t operation) {
  switch (operation) {
    case kZnMediaOperationPause: player.SetPaused(true); break;
    case kZnMediaOperationResume: player.SetPaused(false); break;
    case kZnMediaOperationStepForward: player.StepForward(); break;
    case kZnMediaOperationStepBack: player.StepBackward(); break;
    case kZnMediaOperationStop: player.Stop(); break;
    default: player.PlayMovie(); break;
  }
}

// A new transient player for the file, opened and prepared or playing; null
// (the player gone) when that fails.
ZnPlayer* StartTransientPlayer(ZnStringRef file, bool delete_file, ZnNameRef name, double scale, bool prepare) {
  ZnPlayer* model = ZnPlayer::From(Zntemplates[kZnTemplatePlayer]);
  ZnPlayer* player = model != nullptr ? new (std::nothrow) ZnPlayer(*model) : new (std::nothrow) ZnPlayer;
  if (player == nullptr) return nullptr;
  if (name != nullptr) player->SetName(name);
  player->SetScale(scale);
  player->SetupTransient(file, delete_file);
  player->Open();
  const bool started = prepare ? player->Prepare() : player->PlayMovie();
  if (!started) {
    if (delete_file) ZnSFileDeleteAtPath(file);
    ZnExecDropPendingError();
    player->RemoveReferences();
    player->DeferDelete(false);
    return nullptr;
  }
  return player;
}

class ZnObjectsMedia : public ZnMediaInterface {
 public:
  void PlayAudioClip(ZnExecContext&, ZnObjectBase* stack, uint32_t selector, ZnStringRef name,
                     bool looping) override {
    ZnEngineStopAudioClip();
    if (!ZnAudioClipIsSoundAvailable()) return;
    ZnAudioClip* clip = ZnAudioClip::From(FindClip(stack, kZnObjectTypeAudioClip, selector, name));
    if (clip == nullptr) clip = ImportAudioFile(name);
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

  void PlayVideoClip(ZnExecContext&, ZnObjectBase* stack, uint32_t selector, ZnStringRef name, bool,
                     const ZnPoint*, ZnStringRef, bool prepare) override {
    ZnVideoClip* clip = ZnVideoClip::From(FindClip(stack, kZnObjectTypeVideoClip, selector, name));
    ZnStringRef file = nullptr;
    bool delete_file = false;
    if (clip != nullptr) {
      std::string path;
      if (!clip->WriteTemporaryFile(&path)) {
        ZnResultSetToCString("error writing videoClip");
        return;
      }
      if (!ZnStringCreateWithCString(path.c_str(), &file)) {
        ZnExecDropPendingError();
        ZnStringRef doomed = nullptr;
        if (ZnStringCreateWithCString(path.c_str(), &doomed)) ZnSFileDeleteAtPath(doomed);
        ZnValueRelease(doomed);
        return;
      }
      delete_file = true;
    } else if (ZnSPathExists(name, true)) {
      file = static_cast<ZnStringRef>(ZnValueRetain(name));
    } else {
      ZnResultSetToCString("no data in videoClip");
      return;
    }
    ZnPlayer* player = StartTransientPlayer(file, delete_file, clip != nullptr ? clip->GetName() : nullptr,
                                            clip != nullptr ? clip->GetScale() : 1.0, prepare);
    ZnValueRelease(file);
    g_last_video.Set(player);
  }

  void PlayVideoOperation(ZnExecContext& context, ZnObjectBase*, uint32_t, ZnStringRef, uint32_t operation) override {
    // Each video plays in a transient player of its own: the one a clip
    // names is the last one started.
    PlayLastVideoOperation(context, operation);
  }

  void PlayLastVideoOperation(ZnExecContext&, uint32_t operation) override {
    ZnPlayer* player = ZnPlayer::From(g_last_video.Get());
    if (player != nullptr) ApplyToPlayer(*player, operation);
  }

  void PlayPlayerOperation(ZnExecContext&, ZnObjectBase* stack_object, uint32_t selector, ZnStringRef name, uint32_t,
                           uint32_t operation) override {
    ZnStack* stack = ZnStack::From(stack_object != nullptr ? stack_object : Zndefaultstack.Get());
    if (stack == nullptr) return;
    ZnObject* found = nullptr;
    if (selector == kZnMediaSelectorId) {
      found = stack->FindControlById(kZnObjectTypePlayer, IdOf(name), true);
    } else {
      ZnNameRef player_name = nullptr;
      if (!ZnNameCreate(name, &player_name)) {
        ZnExecDropPendingError();
        return;
      }
      found = stack->FindControlByName(kZnObjectTypePlayer, player_name);
      ZnValueRelease(player_name);
    }
    if (ZnPlayer* player = ZnPlayer::From(found)) ApplyToPlayer(*player, operation);
  }
};

ZnObjectsMedia g_media;

}  // namespace

void ZnMediaOperationsInstall() { ZnScriptSetMediaInterface(&g_media); }

void ZnMediaOperationsRemove() {
  g_last_video.Set(nullptr);
  ZnScriptSetMediaInterface(nullptr);
}
