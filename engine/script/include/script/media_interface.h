// What the play statement's operations ask of the engine's media objects:
// audio clips, video clips, players and the last video played. The object
// model installs its side at its start-up (ZnScriptSetMediaInterface);
// without one nothing plays and every play is a no-op.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"

class ZnObjectBase;

// How a clip or player is named: by id or by name.
enum : uint32_t {
  kZnMediaSelectorId = 27,
  kZnMediaSelectorName = 28,
};

// Operations on media that is already playing.
enum : uint32_t {
  kZnMediaOperationNone = 0,
  kZnMediaOperationStepBack = 2,
  kZnMediaOperationStepForward = 3,
  kZnMediaOperationPause = 6,
  kZnMediaOperationResume = 8,
  kZnMediaOperationStop = 10,
};

class ZnMediaInterface {
 public:
  virtual ~ZnMediaInterface() = default;

  // The stack is the clip's stack, or null for the default stack. A failure
  // that is not the script's sets the result to a short text.
  virtual void PlayAudioClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                             bool looping) = 0;
  // Polls the playing audio clip: its name while it still plays, else null.
  virtual ZnNameRef PollSound() = 0;
  // Ends the playing audio clip and every player's playback.
  virtual void StopPlaying(ZnExecContext& context) = 0;
  // Plays (or, with prepare, only loads) a video clip or a video file in a
  // transient player; location may be null.
  virtual void PlayVideoClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                             bool looping, const ZnPoint* location, ZnStringRef options, bool prepare) = 0;
  // Applies the operation to the video of that clip, or to the last video.
  virtual void PlayVideoOperation(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                                  uint32_t operation) = 0;
  virtual void PlayLastVideoOperation(ZnExecContext& context, uint32_t operation) = 0;
  // Applies the operation (0 starts) to the player of that name or id on
  // the stack's current card; kind 45 background, 46 card.
  virtual void PlayPlayerOperation(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                                   uint32_t kind, uint32_t operation) = 0;
  // "start player": the player opens its file when needed and plays.
  virtual void StartPlayer(ZnExecContext& context, ZnObjectBase* player) = 0;
  // "stop playing" an object: a player made for a video clip is stopped
  // (and so deleted), any other player paused; any other object stops the
  // playing audio clip.
  virtual void StopPlayingObject(ZnExecContext& context, ZnObjectBase* object) = 0;
  // The names of the players made for video clips, newest first, one a
  // line (empty when none).
  virtual bool ListMovies(ZnStringRef* r_list) = 0;
  // The play loudness (0 to 100): the wave output's volume, or the
  // template audio clip's loudness where no wave output opens; setting it
  // reaches the playing video players, the wave output and the template
  // audio clip.
  virtual uint16_t GetPlayLoudness() = 0;
  virtual void SetPlayLoudness(uint16_t loudness) = 0;
  // Where sound plays (0 external, 1 internal): a flag of the template
  // audio clip.
  virtual uint32_t GetPlayDestination() = 0;
  virtual void SetPlayDestination(uint32_t destination) = 0;
  // The media layer's version text.
  virtual const char* GetMediaVersion() = 0;
};

void ZnScriptSetMediaInterface(ZnMediaInterface* media);
ZnMediaInterface* ZnScriptGetMediaInterface();
