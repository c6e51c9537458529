// The Multimedia module's operations and method table: each hands its work
// to the media objects when the engine has them.
#include "runtime/multimedia_ops.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "runtime/runtime_frame.h"
#include "script/media_interface.h"

void ZnMultimediaExecPlayAudioClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                                   bool looping) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->PlayAudioClip(context, stack, selector, clip, looping);
}

void ZnMultimediaEvalSound(ZnExecContext& context, ZnStringRef* r_value) {
  ZnMediaInterface* media = ZnScriptGetMediaInterface();
  ZnNameRef name = media != nullptr ? media->PollSound() : nullptr;
  ZnStringRef text = nullptr;
  const bool made = name != nullptr ? ZnStringCopy(ZnNameGetString(name), &text)
                                    : ZnStringCreateWithCString("done", &text);
  if (!made) {
    context.status = kZnExecStatusError;
    return;
  }
  *r_value = text;
}

void ZnMultimediaExecStopPlaying(ZnExecContext& context) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->StopPlaying(context);
}

void ZnMultimediaExecPlayVideoClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                                   bool looping, ZnPoint* location, ZnStringRef options) {
  // Finished processes leave the open-process table first.
  ZnProcessTablePurgeFinished();
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface())
    media->PlayVideoClip(context, stack, selector, clip, looping, location, options, false);
}

void ZnMultimediaExecPrepareVideoClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                      ZnStringRef clip, bool looping, ZnPoint* location, ZnStringRef options) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface())
    media->PlayVideoClip(context, stack, selector, clip, looping, location, options, true);
}

void ZnMultimediaExecPlayVideoOperation(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                        ZnStringRef clip, uint32_t code) {
  ZnProcessTablePurgeFinished();
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface())
    media->PlayVideoOperation(context, stack, selector, clip, code);
}

void ZnMultimediaExecPlayLastVideoOperation(ZnExecContext& context, uint32_t code) {
  ZnProcessTablePurgeFinished();
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->PlayLastVideoOperation(context, code);
}

void ZnMultimediaExecPlayPlayerOperation(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                         ZnStringRef clip, uint32_t kind, uint32_t code) {
  ZnProcessTablePurgeFinished();
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface())
    media->PlayPlayerOperation(context, stack, selector, clip, kind, code);
}

namespace {

constexpr ZnMethod kMultimediaMethods[] = {
    ZnMethodRow<ZnMultimediaExecAnswerEffect>("Multimedia.AnswerEffect"),
    ZnMethodRow<ZnMultimediaExecAnswerRecord>("Multimedia.AnswerRecord"),
    ZnMethodRow<ZnMultimediaGetDontUseQt>("Multimedia.DontUseQt"),
    ZnMethodRow<ZnMultimediaSetDontUseQt>("Multimedia.DontUseQt"),
    ZnMethodRow<ZnMultimediaGetDontUseQtEffects>("Multimedia.DontUseQtEffects"),
    ZnMethodRow<ZnMultimediaSetDontUseQtEffects>("Multimedia.DontUseQtEffects"),
    ZnMethodRow<ZnMultimediaEvalMCISendString>("Multimedia.MCISendString"),
    ZnMethodRow<ZnMultimediaEvalMovie>("Multimedia.Movie"),
    ZnMethodRow<ZnMultimediaExecPause>("Multimedia.Pause"),
    ZnMethodRow<ZnMultimediaExecPauseRecording>("Multimedia.PauseRecording"),
    ZnMethodRow<ZnMultimediaExecPlayAudioClip>("Multimedia.PlayAudioClip"),
    ZnMethodRow<ZnMultimediaGetPlayDestination>("Multimedia.PlayDestination"),
    ZnMethodRow<ZnMultimediaSetPlayDestination>("Multimedia.PlayDestination"),
    ZnMethodRow<ZnMultimediaExecPlayLastVideoOperation>("Multimedia.PlayLastVideoOperation"),
    ZnMethodRow<ZnMultimediaGetPlayLoudness>("Multimedia.PlayLoudness"),
    ZnMethodRow<ZnMultimediaSetPlayLoudness>("Multimedia.PlayLoudness"),
    ZnMethodRow<ZnMultimediaExecPlayPlayerOperation>("Multimedia.PlayPlayerOperation"),
    ZnMethodRow<ZnMultimediaExecPlayVideoClip>("Multimedia.PlayVideoClip"),
    ZnMethodRow<ZnMultimediaExecPlayVideoOperation>("Multimedia.PlayVideoOperation"),
    ZnMethodRow<ZnMultimediaExecPrepareVideoClip>("Multimedia.PrepareVideoClip"),
    ZnMethodRow<ZnMultimediaEvalQTEffects>("Multimedia.QTEffects"),
    ZnMethodRow<ZnMultimediaEvalQTVersion>("Multimedia.QTVersion"),
    ZnMethodRow<ZnMultimediaGetQtIdleRate>("Multimedia.QtIdleRate"),
    ZnMethodRow<ZnMultimediaSetQtIdleRate>("Multimedia.QtIdleRate"),
    ZnMethodRow<ZnMultimediaExecRecord>("Multimedia.Record"),
    ZnMethodRow<ZnMultimediaGetRecordChannels>("Multimedia.RecordChannels"),
    ZnMethodRow<ZnMultimediaSetRecordChannels>("Multimedia.RecordChannels"),
    ZnMethodRow<ZnMultimediaGetRecordCompression>("Multimedia.RecordCompression"),
    ZnMethodRow<ZnMultimediaSetRecordCompression>("Multimedia.RecordCompression"),
    ZnMethodRow<ZnMultimediaEvalRecordCompressionTypes>("Multimedia.RecordCompressionTypes"),
    ZnMethodRow<ZnMultimediaGetRecordFormat>("Multimedia.RecordFormat"),
    ZnMethodRow<ZnMultimediaSetRecordFormat>("Multimedia.RecordFormat"),
    ZnMethodRow<ZnMultimediaGetRecordInput>("Multimedia.RecordInput"),
    ZnMethodRow<ZnMultimediaSetRecordInput>("Multimedia.RecordInput"),
    ZnMethodRow<ZnMultimediaEvalRecordLoudness>("Multimedia.RecordLoudness"),
    ZnMethodRow<ZnMultimediaGetRecordRate>("Multimedia.RecordRate"),
    ZnMethodRow<ZnMultimediaSetRecordRate>("Multimedia.RecordRate"),
    ZnMethodRow<ZnMultimediaGetRecordSampleSize>("Multimedia.RecordSampleSize"),
    ZnMethodRow<ZnMultimediaSetRecordSampleSize>("Multimedia.RecordSampleSize"),
    ZnMethodRow<ZnMultimediaGetRecording>("Multimedia.Recording"),
    ZnMethodRow<ZnMultimediaSetRecording>("Multimedia.Recording"),
    ZnMethodRow<ZnMultimediaExecResume>("Multimedia.Resume"),
    ZnMethodRow<ZnMultimediaExecResumeRecording>("Multimedia.ResumeRecording"),
    ZnMethodRow<ZnMultimediaEvalSound>("Multimedia.Sound"),
    ZnMethodRow<ZnMultimediaExecStartPlayer>("Multimedia.StartPlayer"),
    ZnMethodRow<ZnMultimediaExecStopPlaying>("Multimedia.StopPlaying"),
    ZnMethodRow<ZnMultimediaExecStopPlayingObject>("Multimedia.StopPlayingObject"),
    ZnMethodRow<ZnMultimediaExecStopRecording>("Multimedia.StopRecording"),
};

const ZnExecEnumTypeInfo* const kMultimediaEnumerations[] = {&kZnMultimediaRecordFormatType};

}  // namespace

const ZnRuntimeModule kZnMultimediaModule = {
    "Multimedia", kMultimediaMethods, sizeof kMultimediaMethods / sizeof kMultimediaMethods[0], kMultimediaEnumerations,
    1, nullptr, 0, nullptr, 0,
};
