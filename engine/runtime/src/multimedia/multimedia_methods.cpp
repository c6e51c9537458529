// The Multimedia module's operations and method table: each hands its work
// to the media objects when the engine has them.
#include "runtime/multimedia_ops.h"
#include "foundation/foundation.h"
#include "runtime/dialog_ops.h"
#include "runtime/runtime_frame.h"
#include "script/media_interface.h"

// Passes play, prepare and stop requests on to the media interface, which is looked up again on
// every call; without one a request does nothing. The sound query is the exception, since it must
// return text even then. The method table at the end binds script names to these functions and to
// the two Answer operations of multimedia_recording.cpp, and kZnMultimediaModule publishes that
// table.
void ZnMultimediaExecPlayAudioClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                                   bool looping) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->PlayAudioClip(context, stack, selector, clip, looping);
}

// Answers the name PollSound gives, or "done" when it gives none or there is no media interface.
void ZnMultimediaEvalSound(ZnExecContext& context, ZnStringRef* r_value) {
  ZnMediaInterface* media = ZnScriptGetMediaInterface();
  ZnNameRef name = media != nullptr ? media->PollSound() : nullptr;
  ZnStringRef text = nullptr;
  // Either branch leaves a reference in text that passes to the caller, so nothing is released
  // here.
  const bool made = name != nullptr ? ZnStringCopy(ZnNameGetString(name), &text)
                                    : ZnStringCreateWithCString("done", &text);
  // The function returns nothing, so the status is the sign of failure; r_value is not written in
  // that case.
  if (!made) {
    context.status = kZnExecStatusError;
    return;
  }
  *r_value = text;
}

void ZnMultimediaExecStopPlaying(ZnExecContext& context) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->StopPlaying(context);
}

// Makes the same media call as ZnMultimediaExecPrepareVideoClip; the final false is what marks
// this one as playing. Location and options go through unexamined.
void ZnMultimediaExecPlayVideoClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                                   bool looping, ZnPoint* location, ZnStringRef options) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface())
    media->PlayVideoClip(context, stack, selector, clip, looping, location, options, false);
}

// The final true asks PlayVideoClip to prepare the clip instead of playing it.
void ZnMultimediaExecPrepareVideoClip(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                      ZnStringRef clip, bool looping, ZnPoint* location, ZnStringRef options) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface())
    media->PlayVideoClip(context, stack, selector, clip, looping, location, options, true);
}

// The code is not checked or interpreted here; its meaning belongs to the media interface.
void ZnMultimediaExecPlayVideoOperation(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                        ZnStringRef clip, uint32_t code) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface())
    media->PlayVideoOperation(context, stack, selector, clip, code);
}

// No stack or clip is named, so the media interface itself has to know which video was last.
void ZnMultimediaExecPlayLastVideoOperation(ZnExecContext& context, uint32_t code) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->PlayLastVideoOperation(context, code);
}

void ZnMultimediaExecPlayPlayerOperation(ZnExecContext& context, ZnObjectBase* stack, uint32_t selector,
                                         ZnStringRef clip, uint32_t kind, uint32_t code) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface())
    media->PlayPlayerOperation(context, stack, selector, clip, kind, code);
}

namespace {

// The function is a template argument of its row and the table is constexpr, so a row naming an
// undeclared function does not compile. Rows stand in alphabetical order.
constexpr ZnMethod kMultimediaMethods[] = {
    ZnMethodRow<ZnMultimediaExecAnswerEffect>("Multimedia.AnswerEffect"),
    ZnMethodRow<ZnMultimediaExecAnswerRecord>("Multimedia.AnswerRecord"),
    ZnMethodRow<ZnMultimediaExecPlayAudioClip>("Multimedia.PlayAudioClip"),
    ZnMethodRow<ZnMultimediaExecPlayLastVideoOperation>("Multimedia.PlayLastVideoOperation"),
    ZnMethodRow<ZnMultimediaExecPlayPlayerOperation>("Multimedia.PlayPlayerOperation"),
    ZnMethodRow<ZnMultimediaExecPlayVideoClip>("Multimedia.PlayVideoClip"),
    ZnMethodRow<ZnMultimediaExecPlayVideoOperation>("Multimedia.PlayVideoOperation"),
    ZnMethodRow<ZnMultimediaExecPrepareVideoClip>("Multimedia.PrepareVideoClip"),
    ZnMethodRow<ZnMultimediaEvalSound>("Multimedia.Sound"),
    ZnMethodRow<ZnMultimediaExecStopPlaying>("Multimedia.StopPlaying"),
};

}  // namespace

// The row count is computed from the array, so a new row needs no change here. The three null and
// 0 pairs are the parts this module leaves empty.
const ZnRuntimeModule kZnMultimediaModule = {
    "Multimedia", kMultimediaMethods, sizeof kMultimediaMethods / sizeof kMultimediaMethods[0], nullptr, 0, nullptr, 0,
    nullptr, 0,
};
