// The Multimedia module: the operations of the play and prepare statements
// on audio clips, video clips and players. They hand the work to the media
// objects (script/media_interface.h); without them nothing plays.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"
#include "script/property_descriptors.h"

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
// "start player" and "stop playing" of an object (a player, else the
// playing audio clip).
void ZnMultimediaExecStartPlayer(ZnExecContext& context, ZnObjectBase* player);
void ZnMultimediaExecStopPlayingObject(ZnExecContext& context, ZnObjectBase* object);
// The names of the players made for video clips, one a line, newest
// first; "done" when there is none.
void ZnMultimediaEvalMovie(ZnExecContext& context, ZnStringRef* r_movies);
void ZnMultimediaEvalQTVersion(ZnExecContext& context, ZnStringRef* r_version);
void ZnMultimediaEvalQTEffects(ZnExecContext& context, ZnStringRef* r_effects);

// ---- Recording and media control strings (multimedia_recording.cpp) --------------------------

// Error 685 when the secure mode forbids recording; otherwise the path is
// resolved and the result becomes "not supported".
void ZnMultimediaExecRecord(ZnExecContext& context, ZnStringRef path);
// These do nothing on this system.
void ZnMultimediaExecPauseRecording(ZnExecContext& context);
void ZnMultimediaExecResumeRecording(ZnExecContext& context);
void ZnMultimediaExecStopRecording(ZnExecContext& context);
void ZnMultimediaExecPause(ZnExecContext& context);
void ZnMultimediaExecResume(ZnExecContext& context);
// The result cleared, and "it" empty for the record dialog.
void ZnMultimediaExecAnswerRecord(ZnExecContext& context);
void ZnMultimediaExecAnswerEffect(ZnExecContext& context);
// Result "not supported": empty and 0.
void ZnMultimediaEvalRecordCompressionTypes(ZnExecContext& context, ZnStringRef* r_types);
void ZnMultimediaEvalRecordLoudness(ZnExecContext& context, int32_t* r_loudness);
// The reply of the system's media control service, the result cleared; on
// its error the value is empty and the result the error's text.
void ZnMultimediaEvalMCISendString(ZnExecContext& context, ZnStringRef command, ZnStringRef* r_reply);

// ---- The recording and playing properties (multimedia_properties.cpp) ------------------------

// "aiff" 13, "wave" 14, "ulaw" 15, "movie" 16.
extern const ZnExecEnumTypeInfo kZnMultimediaRecordFormatType;
// The standard rate (kHz) that a rate snaps to: 8, 11.025, 12, 22.05, 24,
// 32, 44.1 or 48.
double ZnMultimediaSnapRecordRate(double rate);
void ZnMultimediaGetRecordFormat(ZnExecContext& context, uint32_t* r_format);
void ZnMultimediaSetRecordFormat(ZnExecContext& context, uint32_t format);
// Four characters: a set keeps the first four bytes of the text.
void ZnMultimediaGetRecordCompression(ZnExecContext& context, ZnStringRef* r_value);
void ZnMultimediaSetRecordCompression(ZnExecContext& context, ZnStringRef value);
void ZnMultimediaGetRecordInput(ZnExecContext& context, ZnStringRef* r_value);
void ZnMultimediaSetRecordInput(ZnExecContext& context, ZnStringRef value);
// 8 for sizes up to 8, else 16.
void ZnMultimediaGetRecordSampleSize(ZnExecContext& context, uint32_t* r_size);
void ZnMultimediaSetRecordSampleSize(ZnExecContext& context, uint32_t size);
// 2 above 1, else 1.
void ZnMultimediaGetRecordChannels(ZnExecContext& context, uint32_t* r_channels);
void ZnMultimediaSetRecordChannels(ZnExecContext& context, uint32_t channels);
void ZnMultimediaGetRecordRate(ZnExecContext& context, double* r_rate);
void ZnMultimediaSetRecordRate(ZnExecContext& context, double rate);
// Always false; a set does nothing.
void ZnMultimediaGetRecording(ZnExecContext& context, bool* r_recording);
void ZnMultimediaSetRecording(ZnExecContext& context, bool recording);
// 0 to 100; a set is clamped to 100.
void ZnMultimediaGetPlayLoudness(ZnExecContext& context, uint32_t* r_loudness);
void ZnMultimediaSetPlayLoudness(ZnExecContext& context, uint32_t loudness);
// "external" 0 or "internal" 1, a flag of the template audio clip; its
// type belongs to the Interface module.
extern const ZnExecEnumTypeInfo kZnInterfacePlayDestinationType;
void ZnMultimediaGetPlayDestination(ZnExecContext& context, uint32_t* r_destination);
void ZnMultimediaSetPlayDestination(ZnExecContext& context, uint32_t destination);
// Rates below 2 become 1.
void ZnMultimediaGetQtIdleRate(ZnExecContext& context, uint32_t* r_rate);
void ZnMultimediaSetQtIdleRate(ZnExecContext& context, uint32_t rate);
void ZnMultimediaGetDontUseQt(ZnExecContext& context, bool* r_value);
void ZnMultimediaSetDontUseQt(ZnExecContext& context, bool value);
void ZnMultimediaGetDontUseQtEffects(ZnExecContext& context, bool* r_value);
void ZnMultimediaSetDontUseQtEffects(ZnExecContext& context, bool value);
