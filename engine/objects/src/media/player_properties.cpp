// The player's property table: 35 rows over the control table, each
// forwarding to the player; most values are read from the platform player
// on every get.
#include <cmath>
#include <string>

#include "foundation/foundation.h"
#include "objects/player.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"

namespace {

using namespace zn_property_rows;

// Answers and changes a player's properties for scripts through a table of rows, each pairing a
// getter with a setter or marking the property read-only. The functions turn the target back into
// a ZnPlayer with this cast and use the result untested, so a row may be applied to a player only.
// Setters store the value on the player first and then, where needed, pass it to the platform
// player or sync the selection. Getters that ask the platform player start from zero or empty,
// which is the answer when there is none. GetPropertyTable hands the table out, linked to that of
// the control.
ZnPlayer* Of(const ZnPropertyTarget& target) { return ZnPlayer::From(target.object); }

// The pending error is dropped and only the status tells of the failure, so the caller learns that
// the get failed but not why.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

void PutText(ZnExecContext& context, const char* text, ZnStringRef* r_text) {
  if (!ZnStringCreateWithCString(text, r_text)) Fail(context);
}

// A movie time from a script's number: truncated, negative numbers wrapping
// as unsigned times do.
uint64_t TimeOf(double value) {
  const double whole = std::trunc(value);
  // Written as a negated range so that NaN, which fails every comparison, gives 0 too. Outside
  // these limits the casts below would be undefined. Within them 5.9 gives 5, and -1.5 gives -1,
  // which wraps to 18446744073709551615.
  if (!(whole >= -9223372036854775808.0 && whole < 18446744073709551616.0)) return 0;
  return whole >= 0 ? static_cast<uint64_t>(whole) : static_cast<uint64_t>(static_cast<int64_t>(whole));
}

void RedrawIfShown(ZnPlayer*) {}

// ---- Flags ----------------------------------------------------------------------------------

template <uint32_t Bit>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetFlags() & Bit) != 0;
}
// One setter serves several flags. The bit is fixed at compile time, so each row gets its own
// function and the comparisons with Bit below are settled in advance.
template <uint32_t Bit>
void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnPlayer* player = Of(target);
  // Nothing more happens when ChangeFlags answers false. That matters for the controller flag: its
  // height is added or taken as a fixed step, so running it again for the same value would move
  // the bottom edge twice.
  if (!player->ChangeFlags(on, Bit)) return;
  ZnPlatformPlayer* platform = player->GetPlatformPlayer();
  if (Bit == kZnPlayerFlagShowController) {
    // The controller takes its height below the movie, or gives it back.
    if (platform == nullptr) return;
    ZnRectangle rect = player->GetRect();
    const bool shown = on && (player->GetFlags() & kZnObjectFlagVisible) != 0;
    const int32_t height = rect.height + (shown ? kZnPlayerControllerHeight : -kZnPlayerControllerHeight);
    // A rectangle lower than the controller ends at height 0; without the test the negative number
    // would wrap to a very tall one in the unsigned cast.
    rect.height = static_cast<uint16_t>(height < 0 ? 0 : height);
    player->SetRectRaw(rect);
    return;
  }
  // Without a platform player or with an empty file name only the player's own flag changes, and
  // the platform is not told.
  const bool movie = platform != nullptr && player->GetFileName() != nullptr &&
                     ZnStringGetLength(player->GetFileName()) > 0;
  if (!movie) return;
  // Maps the flag to the platform player's property. Flags with no counterpart there, such as the
  // ones for dontrefresh and alwaysbuffer, come out as UINT32_MAX and are kept on the player
  // alone.
  const uint32_t id = Bit == kZnPlayerFlagLooping         ? kZnPlatformPlayerLooping
                      : Bit == kZnPlayerFlagPlaySelection ? kZnPlatformPlayerPlaySelection
                      : Bit == kZnPlayerFlagShowSelection ? kZnPlatformPlayerShowSelection
                      : Bit == kZnPlayerFlagMirrored      ? kZnPlatformPlayerMirrored
                                                          : UINT32_MAX;
  if (id != UINT32_MAX) platform->SetProperty(id, kZnPlatformPlayerTypeBool, &on);
  RedrawIfShown(player);
}

void SetShowBadge(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnPlayer* player = Of(target);
  // While the always-buffer flag is on, setting the badge does nothing and raises no error; the
  // flag keeps its old value.
  if ((player->GetFlags() & kZnPlayerFlagAlwaysBuffer) != 0) return;
  player->ChangeFlags(on, kZnPlayerFlagShowBadge);
}

// ---- File, times and rate -----------------------------------------------------------------

void GetFileName(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_name) {
  // The name is retained for the caller, who gets a reference of its own. A player without a name
  // answers empty text, so a script never meets a null.
  ZnStringRef name = Of(target)->GetFileName();
  if (name != nullptr)
    *r_name = static_cast<ZnStringRef>(ZnValueRetain(name));
  else
    PutText(context, "", r_name);
}
void SetFileName(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef name) { Of(target)->SetFileName(name); }

template <uint64_t (ZnPlayer::*Get)() const>
void GetTime(ZnExecContext&, const ZnPropertyTarget& target, double* r_time) {
  *r_time = static_cast<double>((Of(target)->*Get)());
}
// The script's number goes through TimeOf, so a fraction is cut off: 1200.7 seeks to 1200.
void SetCurrentTime(ZnExecContext&, const ZnPropertyTarget& target, double time) {
  Of(target)->SetCurrentTime(TimeOf(time), false);
}

void GetPaused(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) { *r_on = Of(target)->IsPaused(); }
void SetPaused(ZnExecContext&, const ZnPropertyTarget& target, bool on) { Of(target)->SetPaused(on); }

void GetPlayRate(ZnExecContext&, const ZnPropertyTarget& target, double* r_rate) {
  *r_rate = Of(target)->GetPlayRate();
}
// Storing and applying are two steps, and both are needed, as in the rate popup. Unlike there, the
// rate is passed on without a clamp to 3 either way, and no rate change is reported from here.
void SetPlayRate(ZnExecContext&, const ZnPropertyTarget& target, double rate) {
  Of(target)->SetPlayRate(rate);
  Of(target)->ApplyPlayRate();
}

// x_time comes in pointing at storage for a number. Setting the pointer itself to null says there
// is no value, which lets a script tell an unset start from a start at 0.
void GetStartTime(ZnExecContext&, const ZnPropertyTarget& target, double** x_time) {
  const uint64_t start = Of(target)->GetStartTime();
  if (start == kZnPlayerNoTime)
    *x_time = nullptr;
  else
    **x_time = static_cast<double>(start);
}
// Works like GetStartTime: null for no selection end, otherwise the number is written through the
// pointer.
void GetEndTime(ZnExecContext&, const ZnPropertyTarget& target, double** x_time) {
  const uint64_t end = Of(target)->GetEndTime();
  if (end == kZnPlayerNoTime)
    *x_time = nullptr;
  else
    **x_time = static_cast<double>(end);
}
void SetStartTime(ZnExecContext&, const ZnPropertyTarget& target, const double* time) {
  ZnPlayer* player = Of(target);
  // Start and end are set or cleared together: emptying one empties both, so half a selection is
  // never left behind.
  if (time == nullptr) {
    player->SetSelectionTimes(kZnPlayerNoTime, kZnPlayerNoTime);
  } else {
    const uint64_t start = TimeOf(*time);
    // The selection is kept in order by moving the end. With no end yet it reaches to the
    // duration; with an end at 500, a new start of 800 gives 800 to 800, an empty selection, and
    // not a reversed one.
    uint64_t end = player->GetEndTime();
    if (end == kZnPlayerNoTime)
      end = player->GetDuration();
    else if (end < start)
      end = start;
    player->SetSelectionTimes(start, end);
  }
  // Runs after clearing as well as after setting, so the sync covers both cases.
  player->SyncSelection(false);
}
void SetEndTime(ZnExecContext&, const ZnPropertyTarget& target, const double* time) {
  ZnPlayer* player = Of(target);
  if (time == nullptr) {
    player->SetSelectionTimes(kZnPlayerNoTime, kZnPlayerNoTime);
  } else {
    const uint64_t duration = player->GetDuration();
    uint64_t end = TimeOf(*time);
    // The limit also takes in negative numbers, which TimeOf wraps to huge ones: with a duration
    // of 1000, both 5000 and -1 give 1000.
    if (end >= duration) end = duration;
    uint64_t start = player->GetStartTime();
    // With no start yet the selection begins at 0. Otherwise the end just set wins: a start at 600
    // with a new end of 400 becomes 400 to 400.
    if (start == kZnPlayerNoTime)
      start = 0;
    else if (start > end)
      start = end;
    player->SetSelectionTimes(start, end);
  }
  player->SyncSelection(false);
}

void GetCallbacks(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  // Follows the same rule as the file name: retained when there is one, empty text when there is
  // none.
  ZnStringRef text = Of(target)->GetCallbacks();
  if (text != nullptr)
    *r_text = static_cast<ZnStringRef>(ZnValueRetain(text));
  else
    PutText(context, "", r_text);
}
void SetCallbacks(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef text) { Of(target)->SetCallbacks(text); }

// The moviecontrollerid row reads 0, and its setter takes a number and drops it, so a script that
// sets the property gets no error but reads 0 again.
void GetZero(ZnExecContext&, const ZnPropertyTarget&, int32_t* r_value) { *r_value = 0; }
void IgnoreInteger(ZnExecContext&, const ZnPropertyTarget&, int32_t) {}

// ---- What the platform player answers ------------------------------------------------------

void GetMediaTypes(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  // The order of the names is the order of the bits, so bit 0 is video and bit 5 flash. The loop's
  // limit of 6 has to match this list.
  static constexpr const char* kNames[] = {"video", "audio", "text", "qtvr", "sprite", "flash"};
  uint32_t bits = 0;
  ZnPlatformPlayer* platform = Of(target)->GetPlatformPlayer();
  if (platform != nullptr) platform->GetProperty(kZnPlatformPlayerMediaTypes, kZnPlatformPlayerTypeMediaTypes, &bits);
  std::string text;
  for (uint32_t bit = 0; bit < 6; ++bit) {
    // Builds a comma list without a leading comma: bits 5, which is 1 and 4, gives "video,text",
    // and no bits give empty text. Bits above the sixth are ignored.
    if ((bits & (1u << bit)) == 0) continue;
    if (!text.empty()) text += ",";
    text += kNames[bit];
  }
  PutText(context, text.c_str(), r_text);
}

void GetCurrentNode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_node) {
  // The platform player is asked for a 16-bit value, so it needs a 16-bit variable to write to.
  // Handing it the 32-bit result directly would leave part of that unset.
  uint16_t node = 0;
  ZnPlatformPlayer* platform = Of(target)->GetPlatformPlayer();
  if (platform != nullptr) platform->GetProperty(kZnPlatformPlayerCurrentNode, kZnPlatformPlayerTypeUInt16, &node);
  *r_node = node;
}
void SetCurrentNode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t node) {
  ZnPlatformPlayer* platform = Of(target)->GetPlatformPlayer();
  // Only the low 16 bits go on, so 65537 would arrive as 1. The variable also gives the platform
  // player an address of the type it is told to expect.
  const uint16_t value = static_cast<uint16_t>(node);
  if (platform != nullptr) platform->SetProperty(kZnPlatformPlayerCurrentNode, kZnPlatformPlayerTypeUInt16, &value);
}

// Serves pan, tilt and zoom, which differ only in the property asked for.
template <uint32_t Id>
void GetView(ZnExecContext&, const ZnPropertyTarget& target, double* r_value) {
  double value = 0;
  ZnPlatformPlayer* platform = Of(target)->GetPlatformPlayer();
  if (platform != nullptr) platform->GetProperty(Id, kZnPlatformPlayerTypeDouble, &value);
  *r_value = value;
}
// Nothing is stored on the player: without a platform player the value is lost, and the next get
// answers 0.
template <uint32_t Id>
void SetView(ZnExecContext&, const ZnPropertyTarget& target, double value) {
  ZnPlatformPlayer* platform = Of(target)->GetPlatformPlayer();
  if (platform != nullptr) platform->SetProperty(Id, kZnPlatformPlayerTypeDouble, &value);
}

// Tracks are not supported: none are counted or listed.
void GetEmpty(ZnExecContext& context, const ZnPropertyTarget&, ZnStringRef* r_text) { PutText(context, "", r_text); }
void IgnoreText(ZnExecContext&, const ZnPropertyTarget&, ZnStringRef) {}
// The count is asked of the platform player, while the lists of tracks answer empty text without
// asking. With no platform player it is 0.
void GetTrackCount(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_count) {
  uint16_t count = 0;
  ZnPlatformPlayer* platform = Of(target)->GetPlatformPlayer();
  if (platform != nullptr) platform->CountTracks(&count);
  *r_count = count;
}

// A platform player that leaves the constraints unanswered gives zeros.
void GetConstraints(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  // Filled with zeros beforehand, so the six numbers are defined even when nobody answers.
  ZnPlatformPlayerConstraintsValue value = {};
  ZnPlatformPlayer* platform = Of(target)->GetPlatformPlayer();
  if (platform != nullptr)
    platform->GetProperty(kZnPlatformPlayerConstraints, kZnPlatformPlayerTypeConstraints, &value);
  // Three lines of two numbers each, a comma between the two; a script can take them apart by line
  // and item.
  if (!ZnStringFormat(r_text, "%f,%f\n%f,%f\n%f,%f", value.values[0], value.values[1], value.values[2],
                      value.values[3], value.values[4], value.values[5]))
    Fail(context);
}

void GetLoudness(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_loudness) {
  *r_loudness = Of(target)->GetLoudness();
}
void SetLoudness(ZnExecContext&, const ZnPropertyTarget& target, uint32_t loudness) {
  // Capped before the cast to 16 bits: 250 becomes 100, and 65537 does too, where casting first
  // would have made it 1.
  Of(target)->SetLoudnessValue(static_cast<uint16_t>(loudness > 100 ? 100 : loudness));
  Of(target)->ApplyLoudness();
}

// Height picks the side at compile time, so both rows share one function and ask for the same
// formatted rectangle.
template <bool Height>
void GetFormatted(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) {
  const ZnPlatformPlayerRect rect = Of(target)->GetFormattedRect();
  *r_value = Height ? rect.height : rect.width;
}

// A single value shared by all players: setting dontuseqt on one changes what every other one
// answers.
bool g_dont_use_qt_default = false;
void GetDontUseQT(ZnExecContext&, const ZnPropertyTarget&, bool* r_on) { *r_on = g_dont_use_qt_default; }
void SetDontUseQT(ZnExecContext&, const ZnPropertyTarget&, bool on) { g_dont_use_qt_default = on; }

constexpr ZnExecEnumEntry kStatusEntries[] = {
    {"", 0, false}, {"loading", 1, false}, {"playing", 2, false}, {"paused", 3, false}};
// The count has to match the entries above, and the numbers GetStatus gives have to match their
// values.
const ZnExecEnumTypeInfo kStatusType = {"Interface.PlayerStatus", 4, kStatusEntries};

void GetStatus(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_status) {
  // Any status other than "loading" and "playing" reads as paused, an empty one included, so the
  // getter never gives the empty entry 0.
  const std::string status = Of(target)->GetStatus();
  *r_status = status == "loading" ? 1 : status == "playing" ? 2 : 3;
}

constexpr uint32_t kReal = kZnPropertyKindReal;
constexpr uint32_t kOptReal = kZnPropertyKindOptionalReal;

// Each row holds the property's number, its kind, the enum type if it has one, getter, setter or
// kReadOnly, and the name in lower case. The kind has to fit the functions: kReal rows work with a
// double, kOptReal rows with a pointer that may be null, and the kUInt16 and kEnum rows here with
// a uint32_t. The text given to Op names the operation, getters and setters apart.
const ZnObjectPropertyInfo kPlayerRows[] = {
    Both(309, kString, nullptr, Op<&GetFileName>("Player.FileName"), Op<&SetFileName>("Player.SetFileName"),
         "filename"),
    Both(408, kBool, nullptr, Op<&GetFlag<kZnPlayerFlagDontRefresh>>("Player.DontRefresh"),
         Op<&SetFlag<kZnPlayerFlagDontRefresh>>("Player.SetDontRefresh"), "dontrefresh"),
    Both(411, kReal, nullptr, Op<&GetTime<&ZnPlayer::GetCurrentTime>>("Player.CurrentTime"),
         Op<&SetCurrentTime>("Player.SetCurrentTime"), "currenttime"),
    Both(428, kReal, nullptr, Op<&GetTime<&ZnPlayer::GetLoadedTime>>("Player.LoadedTime"), kReadOnly, "loadedtime"),
    Both(412, kReal, nullptr, Op<&GetTime<&ZnPlayer::GetDuration>>("Player.Duration"), kReadOnly, "duration"),
    Both(413, kBool, nullptr, Op<&GetFlag<kZnPlayerFlagLooping>>("Player.Looping"),
         Op<&SetFlag<kZnPlayerFlagLooping>>("Player.SetLooping"), "looping"),
    Both(425, kBool, nullptr, Op<&GetPaused>("Player.Paused"), Op<&SetPaused>("Player.SetPaused"), "paused"),
    Both(343, kBool, nullptr, Op<&GetFlag<kZnPlayerFlagAlwaysBuffer>>("Player.AlwaysBuffer"),
         Op<&SetFlag<kZnPlayerFlagAlwaysBuffer>>("Player.SetAlwaysBuffer"), "alwaysbuffer"),
    Both(415, kReal, nullptr, Op<&GetPlayRate>("Player.PlayRate"), Op<&SetPlayRate>("Player.SetPlayRate"), "playrate"),
    Both(420, kOptReal, nullptr, Op<&GetStartTime>("Player.StartTime"), Op<&SetStartTime>("Player.SetStartTime"),
         "starttime"),
    Both(421, kOptReal, nullptr, Op<&GetEndTime>("Player.EndTime"), Op<&SetEndTime>("Player.SetEndTime"), "endtime"),
    Both(416, kBool, nullptr, Op<&GetFlag<kZnPlayerFlagShowBadge>>("Player.ShowBadge"),
         Op<&SetShowBadge>("Player.SetShowBadge"), "showbadge"),
    Both(417, kBool, nullptr, Op<&GetFlag<kZnPlayerFlagShowController>>("Player.ShowController"),
         Op<&SetFlag<kZnPlayerFlagShowController>>("Player.SetShowController"), "showcontroller"),
    Both(423, kBool, nullptr, Op<&GetFlag<kZnPlayerFlagPlaySelection>>("Player.PlaySelection"),
         Op<&SetFlag<kZnPlayerFlagPlaySelection>>("Player.SetPlaySelection"), "playselection"),
    Both(424, kBool, nullptr, Op<&GetFlag<kZnPlayerFlagShowSelection>>("Player.ShowSelection"),
         Op<&SetFlag<kZnPlayerFlagShowSelection>>("Player.SetShowSelection"), "showselection"),
    Both(410, kString, nullptr, Op<&GetCallbacks>("Player.Callbacks"), Op<&SetCallbacks>("Player.SetCallbacks"),
         "callbacks"),
    Both(427, kInt32, nullptr, Op<&GetZero>("Player.MovieControllerId"),
         Op<&IgnoreInteger>("Player.SetMovieControllerId"), "moviecontrollerid"),
    Both(432, kString, nullptr, Op<&GetMediaTypes>("Player.MediaTypes"), kReadOnly, "mediatypes"),
    Both(433, kUInt16, nullptr, Op<&GetCurrentNode>("Player.CurrentNode"), Op<&SetCurrentNode>("Player.SetCurrentNode"),
         "currentnode"),
    Both(437, kReal, nullptr, Op<&GetView<kZnPlatformPlayerPan>>("Player.Pan"),
         Op<&SetView<kZnPlatformPlayerPan>>("Player.SetPan"), "pan"),
    Both(436, kReal, nullptr, Op<&GetView<kZnPlatformPlayerTilt>>("Player.Tilt"),
         Op<&SetView<kZnPlatformPlayerTilt>>("Player.SetTilt"), "tilt"),
    Both(435, kReal, nullptr, Op<&GetView<kZnPlatformPlayerZoom>>("Player.Zoom"),
         Op<&SetView<kZnPlatformPlayerZoom>>("Player.SetZoom"), "zoom"),
    Both(430, kString, nullptr, Op<&GetEmpty>("Player.Tracks"), kReadOnly, "tracks"),
    Both(429, kUInt32, nullptr, Op<&GetTrackCount>("Player.TrackCount"), kReadOnly, "trackcount"),
    Both(434, kString, nullptr, Op<&GetEmpty>("Player.Nodes"), kReadOnly, "nodes"),
    Both(439, kString, nullptr, Op<&GetEmpty>("Player.HotSpots"), kReadOnly, "hotspots"),
    Both(438, kString, nullptr, Op<&GetConstraints>("Player.Constraints"), kReadOnly, "constraints"),
    Both(431, kString, nullptr, Op<&GetEmpty>("Player.EnabledTracks"), Op<&IgnoreText>("Player.SetEnabledTracks"),
         "enabledtracks"),
    Both(41, kUInt16, nullptr, Op<&GetLoudness>("Player.PlayLoudness"), Op<&SetLoudness>("Player.SetPlayLoudness"),
         "playloudness"),
    Both(422, kReal, nullptr, Op<&GetTime<&ZnPlayer::GetTimeScale>>("Player.TimeScale"), kReadOnly, "timescale"),
    Both(558, kInt32, nullptr, Op<&GetFormatted<true>>("Player.FormattedHeight"), kReadOnly, "formattedheight"),
    Both(557, kInt32, nullptr, Op<&GetFormatted<false>>("Player.FormattedWidth"), kReadOnly, "formattedwidth"),
    Both(57, kBool, nullptr, Op<&GetDontUseQT>("Player.DontUseQT"), Op<&SetDontUseQT>("Player.SetDontUseQT"),
         "dontuseqt"),
    Both(426, kEnum, &kStatusType, Op<&GetStatus>("Player.Status"), kReadOnly, "status"),
    Both(414, kBool, nullptr, Op<&GetFlag<kZnPlayerFlagMirrored>>("Player.Mirrored"),
         Op<&SetFlag<kZnPlayerFlagMirrored>>("Player.SetMirrored"), "mirrored"),
};
// Stops the build when a row is added or lost without changing the number here, so a slip in
// editing the long table does not pass unseen.
static_assert(sizeof kPlayerRows / sizeof kPlayerRows[0] == 35);

// The first member links to the control's table, which gives a player the control's properties
// besides these rows. The count is computed from the array and so follows it.
const ZnPropertyTable kPlayerPropertyTable = {&kZnControlPropertyTable, sizeof kPlayerRows / sizeof kPlayerRows[0],
                                              kPlayerRows};

}  // namespace

// All players share this one constant table; the values differ only through the target passed to
// the functions.
const ZnPropertyTable* ZnPlayer::GetPropertyTable() const { return &kPlayerPropertyTable; }
