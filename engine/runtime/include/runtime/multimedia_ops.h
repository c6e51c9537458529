// The Multimedia module: the operations of the play and prepare statements
// on audio clips, video clips and players. They hand the work to the media
// objects (script/media_interface.h); without them nothing plays.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"

class ZnObjectBase;

// Stops the audio clip that is playing and plays the named one.
void ZnMultimediaExecPlayAudioClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                                   bool looping);
// The sound function: after polling the playing clip, its name, or "done"
// when no clip plays.
void ZnMultimediaEvalSound(ZnExecContext& context, ZnStringRef* r_value);
// Stops all playback.
void ZnMultimediaExecStopPlaying(ZnExecContext& context);
// Plays, or only loads, a video clip or video file.
void ZnMultimediaExecPlayVideoClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                                   bool looping, ZnPoint* location, ZnStringRef options);
void ZnMultimediaExecPrepareVideoClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                      ZnStringRef clip, bool looping, ZnPoint* location, ZnStringRef options);
// Operation codes: 0 none (start), 2 step back, 3 step forward, 6 pause,
// 8 resume, 10 stop.
void ZnMultimediaExecPlayVideoOperation(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                        ZnStringRef clip, uint32_t code);
void ZnMultimediaExecPlayLastVideoOperation(ZnExecContext& context, uint32_t code);
void ZnMultimediaExecPlayPlayerOperation(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                         ZnStringRef clip, uint32_t kind, uint32_t code);
