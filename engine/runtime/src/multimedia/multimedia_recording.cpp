// Recording, media control strings and the media queries of the
// Multimedia module. Nothing records sound on this system: the recording
// operations answer "not supported" or do nothing.
#include "engine/screen.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "runtime/multimedia_ops.h"
#include "script/exec_context_ops.h"
#include "script/media_interface.h"
#include "script/secure_mode.h"

namespace {

constexpr const char* kNotSupported = "not supported";

void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

void DeliverText(ZnExecContext& context, const char* text, ZnStringRef* r_value) {
  if (!ZnStringCreateWithCString(text, r_value)) Failed(context);
}

}  // namespace

void ZnMultimediaExecRecord(ZnExecContext& context, ZnStringRef path) {
  if (!ZnSecureCheckPrivacy(context.line, context.column)) {
    context.status = kZnExecStatusError;
    return;
  }
  ZnStringRef resolved = nullptr;
  if (!ZnSPathResolve(path, &resolved)) {
    Failed(context);
    return;
  }
  ZnValueRelease(resolved);
  ZnResultSetToCString(kNotSupported);
}

void ZnMultimediaExecPauseRecording(ZnExecContext&) {}
void ZnMultimediaExecResumeRecording(ZnExecContext&) {}
void ZnMultimediaExecStopRecording(ZnExecContext&) {}
void ZnMultimediaExecPause(ZnExecContext&) {}
void ZnMultimediaExecResume(ZnExecContext&) {}

void ZnMultimediaExecAnswerRecord(ZnExecContext& context) {
  ZnResultClear();
  ZnExecContextSetItToEmpty(context);
}

void ZnMultimediaExecAnswerEffect(ZnExecContext&) { ZnResultClear(); }

void ZnMultimediaEvalRecordCompressionTypes(ZnExecContext& context, ZnStringRef* r_types) {
  ZnResultSetToCString(kNotSupported);
  DeliverText(context, "", r_types);
}

void ZnMultimediaEvalRecordLoudness(ZnExecContext&, int32_t* r_loudness) {
  ZnResultSetToCString(kNotSupported);
  *r_loudness = 0;
}

void ZnMultimediaEvalMCISendString(ZnExecContext& context, ZnStringRef command, ZnStringRef* r_reply) {
  ZnStringRef reply = nullptr;
  bool error = false;
  if (!ZnSMciSendString(command, &reply, &error)) {
    Failed(context);
    return;
  }
  if (error) {
    // The error's text is the result; the value is empty.
    char* text = nullptr;
    const bool converted = reply != nullptr && ZnStringConvertToCString(reply, &text);
    if (reply != nullptr && !converted) ZnExecDropPendingError();
    ZnResultSetToCString(converted ? text : "");
    if (converted) ZnMemoryDeallocate(text);
    ZnValueRelease(reply);
    DeliverText(context, "", r_reply);
    return;
  }
  ZnResultClear();
  if (reply == nullptr) {
    DeliverText(context, "", r_reply);
    return;
  }
  *r_reply = reply;
}

void ZnMultimediaEvalQTVersion(ZnExecContext& context, ZnStringRef* r_version) {
  ZnMediaInterface* media = ZnScriptGetMediaInterface();
  DeliverText(context, media != nullptr ? media->GetMediaVersion() : "", r_version);
}

void ZnMultimediaEvalQTEffects(ZnExecContext& context, ZnStringRef* r_effects) { DeliverText(context, "", r_effects); }

// The screen first delivers what is pending (a clip that has ended leaves
// the list) in a zero-length wait that dispatches nothing: no script runs
// in the middle of the expression, and script messages stay queued.
void ZnMultimediaEvalMovie(ZnExecContext& context, ZnStringRef* r_movies) {
  if (Znscreen != nullptr) Znscreen->Wait(0.0, false, false);
  ZnMediaInterface* media = ZnScriptGetMediaInterface();
  ZnStringRef list = nullptr;
  if (media != nullptr && !media->ListMovies(&list)) {
    Failed(context);
    return;
  }
  if (list == nullptr || ZnStringIsEmpty(list)) {
    ZnValueRelease(list);
    DeliverText(context, "done", r_movies);
    return;
  }
  *r_movies = list;
}

void ZnMultimediaExecStartPlayer(ZnExecContext& context, ZnObjectBase* player) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->StartPlayer(context, player);
}

void ZnMultimediaExecStopPlayingObject(ZnExecContext& context, ZnObjectBase* object) {
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->StopPlayingObject(context, object);
}
