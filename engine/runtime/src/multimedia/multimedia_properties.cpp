// The recording and playing properties of the Multimedia module: the
// recording settings, each snapped to what a recorder takes, the play
// loudness of the media objects, and the media layer's stored flags.
#include <cstring>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "runtime/multimedia_ops.h"
#include "script/exec_context_ops.h"
#include "script/media_interface.h"

namespace {

// Holds the recording settings in engine globals and the play loudness and destination in two
// local variables, each behind a getter and a setter. Several setters adjust a value instead of
// refusing it: rates, sample sizes and channels snap, loudness and idle rate are bounded, and text
// is cut to four bytes. The play setters store locally and also tell the media interface; their
// getters ask that interface and fall back to the local copy only without one.
constexpr ZnExecEnumEntry kRecordFormatEntries[] = {
    {"aiff", 13, false}, {"wave", 14, false}, {"ulaw", 15, false}, {"movie", 16, false}};

// The standard rates (kHz) and the highest rate that snaps to each.
struct RateStep {
  // Inclusive: a rate equal to the bound still snaps to this step.
  double up_to;
  double rate;
};
// The rows must ascend by up_to, because the search stops at the first bound that fits.
constexpr RateStep kRateSteps[] = {{9.5125, 8},  {11.076, 11.025}, {16.5885, 12}, {22.1525, 22.05},
                                   {27.1275, 24}, {38.05, 32},      {46.05, 44.1}};
constexpr double kHighestRate = 48;

constexpr ZnExecEnumEntry kPlayDestinationEntries[] = {{"external", 0, false}, {"internal", 1, false}};

// Without media objects the loudness and the destination are kept here.
uint16_t g_play_loudness = 100;
// The value 1 is "internal" in the table above, so that is the answer until a script sets another.
uint32_t g_play_destination = 1;

// The first four bytes of the text into the four-character setting.
void StoreFourCharacters(ZnExecContext& context, ZnStringRef text, char (&r_setting)[5]) {
  char* bytes = nullptr;
  // On failure the old setting stays as it was, and the pending error is replaced by the error
  // status.
  if (!ZnStringConvertToCString(text, &bytes)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return;
  }
  // The copy pads a short text with zeros but adds no terminator to one of four bytes or more, so
  // the fifth byte is set separately. "abcdef" is stored as "abcd".
  std::strncpy(r_setting, bytes, 4);
  r_setting[4] = '\0';
  ZnMemoryDeallocate(bytes);
}

void DeliverText(ZnExecContext& context, const char* text, ZnStringRef* r_value) {
  if (!ZnStringCreateWithCString(text, r_value)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

}  // namespace

// The 4 here and the 2 below are written by hand and must match the number of entries in each
// table.
const ZnExecEnumTypeInfo kZnMultimediaRecordFormatType = {"Multimedia.RecordFormat", 4, kRecordFormatEntries};
const ZnExecEnumTypeInfo kZnInterfacePlayDestinationType = {"Interface.PlayDestination", 2, kPlayDestinationEntries};

// A rate of 10 is above 9.5125 but within 11.076, so it becomes 11.025. Zero and negative rates
// give 8, and anything above 46.05 gives 48.
double ZnMultimediaSnapRecordRate(double rate) {
  for (const RateStep& step : kRateSteps)
    if (rate <= step.up_to) return step.rate;
  return kHighestRate;
}

void ZnMultimediaGetRecordFormat(ZnExecContext&, uint32_t* r_format) { *r_format = Znrecordformat; }
// The global is 16 bits wide; the table's values, 13 to 16, fit.
void ZnMultimediaSetRecordFormat(ZnExecContext&, uint32_t format) { Znrecordformat = static_cast<uint16_t>(format); }

void ZnMultimediaGetRecordCompression(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverText(context, Znrecordcompression, r_value);
}
void ZnMultimediaSetRecordCompression(ZnExecContext& context, ZnStringRef value) {
  StoreFourCharacters(context, value, Znrecordcompression);
}

void ZnMultimediaGetRecordInput(ZnExecContext& context, ZnStringRef* r_value) {
  DeliverText(context, Znrecordinput, r_value);
}
void ZnMultimediaSetRecordInput(ZnExecContext& context, ZnStringRef value) {
  StoreFourCharacters(context, value, Znrecordinput);
}

void ZnMultimediaGetRecordSampleSize(ZnExecContext&, uint32_t* r_size) { *r_size = Znrecordsamplesize; }
// Only 8 or 16 is stored: 12 becomes 16, and so does 24.
void ZnMultimediaSetRecordSampleSize(ZnExecContext&, uint32_t size) { Znrecordsamplesize = size <= 8 ? 8 : 16; }

void ZnMultimediaGetRecordChannels(ZnExecContext&, uint32_t* r_channels) { *r_channels = Znrecordchannels; }
// Zero counts as one channel, and anything above two as two.
void ZnMultimediaSetRecordChannels(ZnExecContext&, uint32_t channels) { Znrecordchannels = channels > 1 ? 2 : 1; }

void ZnMultimediaGetRecordRate(ZnExecContext&, double* r_rate) { *r_rate = Znrecordrate; }
void ZnMultimediaSetRecordRate(ZnExecContext&, double rate) { Znrecordrate = ZnMultimediaSnapRecordRate(rate); }

// Nothing records on this system.
void ZnMultimediaGetRecording(ZnExecContext&, bool* r_recording) { *r_recording = false; }
void ZnMultimediaSetRecording(ZnExecContext&, bool) {}

void ZnMultimediaGetPlayLoudness(ZnExecContext&, uint32_t* r_loudness) {
  ZnMediaInterface* media = ZnScriptGetMediaInterface();
  *r_loudness = media != nullptr ? media->GetPlayLoudness() : g_play_loudness;
}
void ZnMultimediaSetPlayLoudness(ZnExecContext&, uint32_t loudness) {
  // The bound is applied before narrowing; otherwise 65546 would wrap to 10 instead of becoming
  // 100.
  const uint16_t clamped = static_cast<uint16_t>(loudness > 100 ? 100 : loudness);
  // Stored even when a media interface exists, so the getter has the latest value if there is none
  // later.
  g_play_loudness = clamped;
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->SetPlayLoudness(clamped);
}

void ZnMultimediaGetPlayDestination(ZnExecContext&, uint32_t* r_destination) {
  ZnMediaInterface* media = ZnScriptGetMediaInterface();
  *r_destination = media != nullptr ? media->GetPlayDestination() : g_play_destination;
}
void ZnMultimediaSetPlayDestination(ZnExecContext&, uint32_t destination) {
  // Kept as given, with no range check, and passed on in the same form.
  g_play_destination = destination;
  if (ZnMediaInterface* media = ZnScriptGetMediaInterface()) media->SetPlayDestination(destination);
}

void ZnMultimediaGetQtIdleRate(ZnExecContext&, uint32_t* r_rate) { *r_rate = Znqtidlerate; }
// Both 0 and 1 are stored as 1, so this setter never leaves a rate of zero.
void ZnMultimediaSetQtIdleRate(ZnExecContext&, uint32_t rate) { Znqtidlerate = rate < 2 ? 1 : rate; }

void ZnMultimediaGetDontUseQt(ZnExecContext&, bool* r_value) { *r_value = Zndontuseqt; }
void ZnMultimediaSetDontUseQt(ZnExecContext&, bool value) { Zndontuseqt = value; }
void ZnMultimediaGetDontUseQtEffects(ZnExecContext&, bool* r_value) { *r_value = Zndontuseqteffects; }
void ZnMultimediaSetDontUseQtEffects(ZnExecContext&, bool value) { Zndontuseqteffects = value; }
