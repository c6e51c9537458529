// The interface module's settings: plain engine globals that the event
// loop, key handling and the windows read (stored, some held to a range),
// the idle rate in milliseconds and ticks, the tools and the paint
// settings; and the module's value types and enumerations.
#include "runtime/interface_settings.h"

#include <cstdio>
#include <cstring>

#include "engine/color.h"
#include "engine/default_cursor.h"
#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "engine/number_parse.h"
#include "engine/objects_hooks.h"
#include "engine/screen.h"
#include "engine/tool_selection.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/object_interface.h"

namespace {

// Codes handed to ZnExecContextThrow when a script's value is refused. Out-of-memory and
// formatting failures do not use them; those go through Fail, which sets the status alone.
constexpr uint16_t kErrorColor = 415;
constexpr uint16_t kErrorStackFileVersion = 632;
constexpr uint16_t kErrorDashTooLong = 233;
constexpr uint16_t kErrorBrushImage = 445;
constexpr uint16_t kErrorBrushPattern = 447;
constexpr uint16_t kErrorPenPattern = 459;
constexpr uint16_t kErrorUnknownCursor = 451;

// Pattern numbers 1 to 164 are the built-in pattern images 137 to 300; 136
// is no pattern.
constexpr uint32_t kNoPattern = 136;
// 300 - 136 = 164, the highest pattern number that is shifted onto a built-in image.
constexpr uint32_t kLastBuiltInPattern = 300;
// Brush numbers 1 to 36 are the built-in shape images 101 to 136.
constexpr uint32_t kBrushBase = 100;
// The same value as kNoPattern, without a clash: brush ids and pattern ids live in separate
// globals and are tested against separate ranges.
constexpr uint32_t kLastBuiltInBrush = 136;

// Marks the call as failed without an error code of its own. The pending error is dropped first,
// so the status is all that is left to report the failure.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// Adds a reference that the receiver of r_value must release. It returns true so that a formatter
// can end with it in a single return statement.
bool Retained(ZnStringRef text, ZnValueRef* r_value) {
  *r_value = ZnValueRetain(text);
  return true;
}

// ---- Settings this module keeps -------------------------------------------------------------

struct Settings {
  // These values have no engine global behind them. Code elsewhere gets the paint ones through
  // ZnInterfaceGetPaintSettings, the rest through their getters.
  bool buffer_hidden_images = false;
  bool show_invisibles = false;
  bool dont_use_ns = false;
  bool screen_shared_memory = false;
  bool filled = false;
  bool round_ends = false;
  bool centered = false;
  uint16_t line_size = 0;
  uint16_t start_angle = 0;
  // The number as the script gave it, not the cursor in effect, which is in Znscriptcursor. The
  // two differ for the busy cursor and for an image whose cursor could not be made.
  uint32_t cursor = 0;
  // Tells "no cursor set" apart from cursor 0, since setting no cursor also stores 0 in the field
  // above.
  bool has_cursor = false;
  // Counts how often the busy cursor was set; its remainder by 8 picks the frame. Wrapping from
  // 65535 to 0 keeps the sequence even, because 65536 is a multiple of 8.
  uint16_t busy_frame = 0;
  uint32_t default_cursor = 0;
  // Holds as many entries as dash_count can express, so a count that fits the 16-bit field also
  // fits the array. Entries from dash_count on are leftovers and carry no meaning.
  uint8_t dashes[UINT16_MAX];
  uint16_t dash_count = 0;
  // The kind decides which member counts: 0 is no backdrop, 1 uses the colour, 2 uses the pattern
  // id. The colour's name is an owned reference only for kind 1.
  ZnInterfaceBackdrop backdrop = {0, {nullptr, 0, 0, 0}, 0};
  // In each of these colours a name that is not null is a reference owned by this struct. The
  // initial colours have no name, so they read back as text formatted from their components.
  ZnInterfaceNamedColor brush_color = {nullptr, 0, 0, 0};
  ZnInterfaceNamedColor pen_color = {nullptr, 0, 0, 0};
  ZnInterfaceNamedColor accent_color = {nullptr, 0, 0, 0};
  ZnInterfaceNamedColor hilite_color = {nullptr, 0, 0, 0x8080};
  ZnInterfaceNamedColor selection_handle_color = {nullptr, 0, 0, 0};
  ZnInterfaceNamedColor link_color = {nullptr, 0, 0, 0xEFBE};
  ZnInterfaceNamedColor link_hilite_color = {nullptr, 0xFFFF, 0, 0};
  ZnInterfaceNamedColor link_visited_color = {nullptr, 0x5144, 0x1861, 0x8038};
};

// One instance for the whole process, built on the first call. Getters and setters share it, so a
// reference obtained here sees later changes.
Settings& TheSettings() {
  static Settings settings;
  return settings;
}

// ---- Named colours ----------------------------------------------------------------------------

void ReleaseName(ZnInterfaceNamedColor& color) {
  // The name is cleared after the release, so a second call on the same record does nothing.
  if (color.name != nullptr) ZnValueRelease(color.name);
  color.name = nullptr;
}

// Gives the target its own reference to the name; the source keeps its own. The two must be
// separate records, because clearing the target's name would otherwise clear the source's before
// the copy.
void AssignColor(ZnInterfaceNamedColor& to, const ZnInterfaceNamedColor& from) {
  // Retained before the old name is released: both records may hold the same string, and releasing
  // first could free it while it is still needed.
  if (from.name != nullptr) ZnValueRetain(from.name);
  ReleaseName(to);
  to = from;
}

// Turns text into a record whose name reference belongs to whoever holds the record, to be given
// back through FreeNamedColor. The record is written only on success, so after a failure there is
// nothing in it to free.
bool ParseNamedColor(ZnExecContext& context, ZnStringRef text, void* r_record) {
  ZnInterfaceNamedColor color = {nullptr, 0, 0, 0};
  if (ZnStringIsEmpty(text)) {
    // Empty text is a valid value: an empty name with zero components. Since the name is not null,
    // it formats back to empty text rather than to black.
    color.name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    std::memcpy(r_record, &color, sizeof color);
    return true;
  }
  ZnColor parsed = {0, 0, 0, 0};
  ZnStringRef name = nullptr;
  if (!ZnColorParse(text, &parsed, &name)) {
    // The parser's own error is discarded so that the script sees the colour error thrown next
    // instead.
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kErrorColor, nullptr);
    return false;
  }
  color = {name, parsed.red, parsed.green, parsed.blue};
  std::memcpy(r_record, &color, sizeof color);
  return true;
}

// A name takes precedence over the components, so a colour reads back as it was written. Without a
// name the text is built from red, green and blue.
bool FormatNamedColor(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  ZnInterfaceNamedColor color;
  std::memcpy(&color, record, sizeof color);
  if (color.name != nullptr) return Retained(color.name, r_value);
  ZnStringRef text = nullptr;
  if (!ZnColorFormat({color.red, color.green, color.blue, 0}, &text)) {
    Fail(context);
    return false;
  }
  *r_value = text;
  return true;
}

// Works on a copy of the record, so the name pointer in the record itself stays as it was and must
// not be used afterwards.
void FreeNamedColor(ZnExecContext&, void* record) {
  ZnInterfaceNamedColor color;
  std::memcpy(&color, record, sizeof color);
  ReleaseName(color);
}

// ---- Backdrops ----------------------------------------------------------------------------------

uint32_t PatternId(uint32_t number) { return number >= 1 && number <= kLastBuiltInPattern - kNoPattern ? number + kNoPattern : number; }
// Ids 136 to 300 become 0 to 164, so 141 reads as 5 and the "no pattern" id 136 as 0. Ids outside
// that range are returned unchanged.
uint32_t PatternNumber(uint32_t id) { return id >= kNoPattern && id <= kLastBuiltInPattern ? id - kNoPattern : id; }

// Tries the forms in a fixed order: empty or "none", then a number, then a colour. Text that reads
// as a number is therefore a pattern and never reaches the colour parser.
bool ParseBackdrop(ZnExecContext& context, ZnStringRef text, void* r_record) {
  ZnInterfaceBackdrop backdrop = {0, {nullptr, 0, 0, 0}, 0};
  uint32_t number = 0;
  if (ZnStringIsEmpty(text) || ZnStringIsEqualToCString(text, "none", kZnStringOptionCaseless)) {
    // No backdrop.
  } else if (ZnUtilStringToUInt32(text, &number)) {
    // Number 0 leaves the record at kind 0, the same as "none". Number 5 gives kind 2 with pattern
    // id 5 + 136 = 141. Whether an image with that id exists is not checked here.
    if (number != 0) backdrop = {2, {nullptr, 0, 0, 0}, PatternId(number)};
  } else {
    // The colour parser has already thrown its error on failure; returning now leaves r_record
    // unwritten.
    if (!ParseNamedColor(context, text, &backdrop.color)) return false;
    backdrop.kind = 1;
  }
  std::memcpy(r_record, &backdrop, sizeof backdrop);
  return true;
}

// Kind 1 is formatted as a colour, kind 0 as "none", and otherwise the pattern id is turned back
// into its number, so 141 gives "5".
bool FormatBackdrop(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  ZnInterfaceBackdrop backdrop;
  std::memcpy(&backdrop, record, sizeof backdrop);
  if (backdrop.kind == 1) return FormatNamedColor(context, &backdrop.color, r_value);
  ZnStringRef text = nullptr;
  const bool made = backdrop.kind == 0 ? ZnStringCopy(ZnSTR("none"), &text)
                                       : ZnStringFormat(&text, "%u", PatternNumber(backdrop.pattern));
  if (!made) {
    Fail(context);
    return false;
  }
  *r_value = text;
  return true;
}

void FreeBackdrop(ZnExecContext&, void* record) {
  ZnInterfaceBackdrop backdrop;
  std::memcpy(&backdrop, record, sizeof backdrop);
  // The other kinds own no reference, so there is nothing to give back for them.
  if (backdrop.kind == 1) ReleaseName(backdrop.color);
}

// For types whose records are plain numbers and hold no references.
void NoFree(ZnExecContext&, void*) {}

// Each name is paired with the number that is stored for it. The numbers are neither consecutive
// nor the entry's position in the table, so reordering entries is harmless but renumbering changes
// what stored values mean.
constexpr ZnExecEnumEntry kLookAndFeelEntries[] = {
    {"Appearance Manager", 1, false}, {"Motif", 2, false}, {"Macintosh", 4, false}, {"Windows 95", 5, false}};
constexpr ZnExecEnumEntry kPaintCompressionEntries[] = {
    {"png", 7, false}, {"jpeg", 5, false}, {"gif", 4, false}, {"rle", 6, false}};
constexpr ZnExecEnumEntry kProcessTypeEntries[] = {{"background", 0, false}, {"foreground", 1, false}};
constexpr ZnExecEnumEntry kSelectionModeEntries[] = {{"surround", 0, false}, {"intersect", 1, false}};

// ---- Values held to a range ------------------------------------------------------------------

// Rates below 2 become 1 (a rate of 0 would never wait).
uint32_t AtLeastOne(uint32_t value) { return value < 2 ? 1 : value; }

}  // namespace

// Size, parser, formatter and release function of one record type. The functions receive the
// record as untyped memory and copy it with memcpy, so the size given here must be that of the
// struct they copy.
const ZnExecCustomTypeInfo kZnInterfaceNamedColorType = {"Interface.NamedColor", sizeof(ZnInterfaceNamedColor),
                                                         ParseNamedColor, FormatNamedColor, FreeNamedColor};
const ZnExecCustomTypeInfo kZnInterfaceBackdropType = {"Interface.Backdrop", sizeof(ZnInterfaceBackdrop),
                                                       ParseBackdrop, FormatBackdrop, FreeBackdrop};
const ZnExecCustomTypeInfo kZnInterfaceStackFileVersionType = {"Interface.StackFileVersion", sizeof(uint32_t),
                                                               ZnInterfaceStackFileVersionParse,
                                                               ZnInterfaceStackFileVersionFormat, NoFree};
// The entry count is written by hand in each of these four types and must be changed together with
// its table.
const ZnExecEnumTypeInfo kZnInterfaceLookAndFeelType = {"Interface.LookAndFeel", 4, kLookAndFeelEntries};
const ZnExecEnumTypeInfo kZnInterfacePaintCompressionType = {"Interface.PaintCompression", 4, kPaintCompressionEntries};
const ZnExecEnumTypeInfo kZnInterfaceProcessTypeType = {"Interface.ProcessType", 2, kProcessTypeEntries};
const ZnExecEnumTypeInfo kZnInterfaceSelectionModeType = {"Interface.SelectionMode", 2, kSelectionModeEntries};

// Two named colours are equal when their names match without regard to case, whatever their
// components. A named and an unnamed colour are never equal, even with the same components; two
// unnamed ones compare red, green and blue.
bool ZnInterfaceNamedColorIsEqual(const ZnInterfaceNamedColor& a, const ZnInterfaceNamedColor& b) {
  if (a.name != nullptr && b.name != nullptr) return ZnStringIsEqualTo(a.name, b.name, kZnStringOptionCaseless);
  return a.name == nullptr && b.name == nullptr && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Only the member that the kind selects is compared: the pattern for kind 2, the colour for kind
// 1. Two backdrops of kind 0 are equal whatever else they hold.
bool ZnInterfaceBackdropIsEqual(const ZnInterfaceBackdrop& a, const ZnInterfaceBackdrop& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == 2) return a.pattern == b.pattern;
  return a.kind == 0 || ZnInterfaceNamedColorIsEqual(a.color, b.color);
}

// Packs the version into one number: major times 1000, minor times 100, revision times 10. "5.5.1"
// gives 5000 + 500 + 10 = 5510, and "7.0" gives 7000. The revision may be left out, major and
// minor may not.
bool ZnInterfaceStackFileVersionParse(ZnExecContext& context, ZnStringRef text, void* r_version) {
  char* chars = nullptr;
  if (!ZnStringConvertToCString(text, &chars)) {
    Fail(context);
    return false;
  }
  int major = 0, minor = 0, revision = 0;
  const int matched = std::sscanf(chars, "%d.%d.%d", &major, &minor, &revision);
  ZnMemoryDeallocate(chars);
  // Summed in 64 bits, so large parts cannot overflow before the range test below turns them away.
  const int64_t version = static_cast<int64_t>(major) * 1000 + static_cast<int64_t>(minor) * 100 +
                          static_cast<int64_t>(matched >= 3 ? revision : 0) * 10;
  // The accepted range is 2.4 to 8.1, both included. This is the only range test;
  // ZnInterfaceSetStackFileVersion stores what it is handed.
  if (matched < 2 || version < 2400 || version > 8100) {
    ZnExecContextThrow(context, kErrorStackFileVersion, nullptr);
    return false;
  }
  const uint32_t value = static_cast<uint32_t>(version);
  std::memcpy(r_version, &value, sizeof value);
  return true;
}

// Unpacks the number again and shows the revision only when it is not zero: 5510 gives "5.5.1",
// while 5500 gives "5.5".
bool ZnInterfaceStackFileVersionFormat(ZnExecContext& context, const void* record, ZnValueRef* r_text) {
  uint32_t version = 0;
  std::memcpy(&version, record, sizeof version);
  const int32_t major = static_cast<int32_t>(version / 1000);
  const int32_t minor = static_cast<int32_t>((version % 1000) / 100);
  ZnStringRef text = nullptr;
  const bool made = version % 100 == 0
                        ? ZnStringFormat(&text, "%d.%d", major, minor)
                        : ZnStringFormat(&text, "%d.%d.%d", major, minor, static_cast<int32_t>((version % 100) / 10));
  if (!made) {
    Fail(context);
    return false;
  }
  *r_text = text;
  return true;
}


// ---- Plain stored settings ----------------------------------------------------------------------

#define ZN_STORED(Name, Type, Global)                                                      \
  void ZnInterfaceGet##Name(ZnExecContext&, Type* r_value) { *r_value = Global; }          \
  void ZnInterfaceSet##Name(ZnExecContext&, Type value) { Global = value; }
// A 16-bit setting: larger values keep their low 16 bits.
#define ZN_STORED_U16(Name, Global)                                                                  \
  void ZnInterfaceGet##Name(ZnExecContext&, uint32_t* r_value) { *r_value = Global; }                \
  void ZnInterfaceSet##Name(ZnExecContext&, uint32_t value) { Global = static_cast<uint16_t>(value); }
// Rates held to at least 1 within 16 bits.
#define ZN_RATE_U16(Name, Global)                                                                        \
  void ZnInterfaceGet##Name(ZnExecContext&, uint32_t* r_value) { *r_value = Global; }                    \
  void ZnInterfaceSet##Name(ZnExecContext&, uint32_t value) { Global = AtLeastOne(static_cast<uint16_t>(value)); }

// Each line defines a getter and a setter. The last argument is pasted in as an assignable
// expression, so an engine global and a field of TheSettings() work alike. For the rates, the
// value is cut to 16 bits before the lower bound applies: 65536 becomes 0 and is then stored as 1.
ZN_STORED(BufferImages, bool, TheSettings().buffer_hidden_images)
ZN_STORED(SystemFileSelector, bool, Znsystemfileselector)
ZN_STORED(SystemColorSelector, bool, Znsystemcolorselector)
ZN_STORED(SystemPrintSelector, bool, Znsystemprintselector)
ZN_STORED(AllowInlineInput, bool, Znallowinlineinput)
ZN_STORED_U16(DragDelta, Zndragdelta)
ZN_STORED(SelectGroupedControls, bool, Znselectgroupedcontrols)
ZN_STORED(RelayerGroupedControls, bool, Znrelayergroupedcontrols)
ZN_STORED(ShowInvisibles, bool, TheSettings().show_invisibles)
ZN_RATE_U16(BlinkRate, Znblinkrate)
ZN_RATE_U16(RepeatRate, Znrepeatrate)
ZN_STORED_U16(RepeatDelay, Znrepeatdelay)
ZN_STORED_U16(TypingRate, Zntypingrate)
ZN_RATE_U16(SyncRate, Znsyncrate)
ZN_STORED_U16(EffectRate, Zneffectrate)
ZN_STORED_U16(DoubleClickDelta, Zndoubleclickdelta)
ZN_STORED_U16(DoubleClickInterval, Zndoubleclickinterval)
ZN_STORED_U16(TooltipDelay, Zntooltipdelay)
ZN_STORED_U16(MoveSpeed, Znmovespeed)
ZN_STORED_U16(DragSpeed, Zndragspeed)
ZN_STORED_U16(ExtendKey, Znextendkey)
ZN_STORED(PointerFocus, bool, Znpointerfocus)
ZN_STORED(EmacsKeyBindings, bool, Znemacskeybindings)
ZN_STORED(RaiseMenus, bool, Znraisemenus)
ZN_STORED(RaisePalettes, bool, Znraisepalettes)
ZN_STORED(ActivatePalettes, bool, Znactivatepalettes)
ZN_STORED(HidePalettes, bool, Znhidepalettes)
ZN_STORED(HideBackdrop, bool, Znhidebackdrop)
ZN_STORED(DontUseNS, bool, TheSettings().dont_use_ns)
ZN_STORED(SharedMemory, bool, TheSettings().screen_shared_memory)
ZN_STORED(RaiseWindows, bool, Znraisewindows)
ZN_STORED(ProportionalThumbs, bool, Znproportionalthumbs)
ZN_STORED(ScreenGamma, double, Znscreengamma)
ZN_STORED(WindowBoundingRect, ZnRectangle, Znwindowboundingrect)
ZN_STORED(Filled, bool, TheSettings().filled)
ZN_STORED(RoundEnds, bool, TheSettings().round_ends)
ZN_STORED(Centered, bool, TheSettings().centered)
ZN_STORED(Grid, bool, Zngrid)
ZN_STORED_U16(RoundRadius, Znroundheight)

void ZnInterfaceGetSelectionMode(ZnExecContext&, uint32_t* r_mode) { *r_mode = static_cast<uint8_t>(Znselectionmode); }
// Keeps the low 8 bits; the enumeration's values, 0 and 1, fit.
void ZnInterfaceSetSelectionMode(ZnExecContext&, uint32_t mode) { Znselectionmode = static_cast<uint8_t>(mode); }
void ZnInterfaceGetPaintCompression(ZnExecContext&, uint32_t* r_value) { *r_value = Znpaintcompression; }
void ZnInterfaceSetPaintCompression(ZnExecContext&, uint32_t value) {
  Znpaintcompression = static_cast<uint16_t>(value);
}
// No native theme is loaded on this platform, so the stored value is the
// answer.
void ZnInterfaceGetLookAndFeel(ZnExecContext&, uint32_t* r_value) { *r_value = Znlookandfeel; }
void ZnInterfaceSetLookAndFeel(ZnExecContext&, uint32_t value) { Znlookandfeel = static_cast<uint16_t>(value); }

// Hands out a copy that the caller owns. A type that was never set reads as empty text.
void ZnInterfaceGetStackFileType(ZnExecContext& context, ZnStringRef* r_type) {
  if (!ZnStringCopy(Znstackfiletype != nullptr ? Znstackfiletype : kZnEmptyString, r_type)) Fail(context);
}
void ZnInterfaceSetStackFileType(ZnExecContext&, ZnStringRef type) {
  // The new string is retained before the old one is released, because the setting may be given
  // the very string it already holds. Null is stored as the empty string.
  ZnStringRef kept = static_cast<ZnStringRef>(ZnValueRetain(type != nullptr ? type : kZnEmptyString));
  if (Znstackfiletype != nullptr) ZnValueRelease(Znstackfiletype);
  Znstackfiletype = kept;
}

// Copies as many bytes as the global has, so the global must stay as wide as the uint32_t that the
// type record declares and the parser writes.
void ZnInterfaceGetStackFileVersion(ZnExecContext&, void* r_version) {
  std::memcpy(r_version, &Znstackfileversion, sizeof Znstackfileversion);
}
void ZnInterfaceSetStackFileVersion(ZnExecContext&, const void* version) {
  std::memcpy(&Znstackfileversion, version, sizeof Znstackfileversion);
}

// ---- Idle rate, polygons, angles, grid ---------------------------------------------------------------

void ZnInterfaceGetIdleRate(ZnExecContext&, uint32_t* r_rate) { *r_rate = Znidlerate; }
// Unlike the 16-bit rates, this one keeps the full 32 bits.
void ZnInterfaceSetIdleRate(ZnExecContext&, uint32_t rate) { Znidlerate = AtLeastOne(rate); }
// A tick is a sixtieth of a second: 50 milliseconds give 50 * 60 / 1000 = 3 ticks. The product is
// taken in 64 bits so that a large rate does not wrap, and the division rounds down.
void ZnInterfaceGetIdleTicks(ZnExecContext&, uint32_t* r_ticks) {
  *r_ticks = static_cast<uint32_t>(static_cast<uint64_t>(Znidlerate) * 60 / 1000);
}
// The idle rate is kept only in milliseconds: 3 ticks store 50, and 1 tick stores 16 after
// rounding down. Zero ticks are raised to 1 millisecond.
void ZnInterfaceSetIdleTicks(ZnExecContext&, uint32_t ticks) {
  Znidlerate = AtLeastOne(static_cast<uint32_t>(static_cast<uint64_t>(ticks) * 1000 / 60));
}

void ZnInterfaceGetJpegQuality(ZnExecContext&, uint32_t* r_quality) { *r_quality = Znjpegquality; }
void ZnInterfaceSetJpegQuality(ZnExecContext&, uint32_t quality) {
  const uint16_t stored = static_cast<uint16_t>(quality);
  // The limit is applied after the cut to 16 bits: 150 is stored as 100, but 65586 has already
  // become 50 and stays so.
  Znjpegquality = stored > 100 ? 100 : stored;
}

// At most the screen's point limit, at least a triangle.
void ZnInterfaceGetPolySides(ZnExecContext&, uint32_t* r_sides) { *r_sides = Znpolysides; }
void ZnInterfaceSetPolySides(ZnExecContext&, uint32_t sides) {
  uint16_t stored = static_cast<uint16_t>(sides);
  // Without a screen the limit is 0, and the lower bound below then makes every setting a
  // triangle.
  const uint16_t limit = Znscreen != nullptr ? Znscreen->GetMaxPoints() : 0;
  if (stored > limit) stored = limit;
  // The lower bound comes last, so it wins over a point limit smaller than 3.
  Znpolysides = stored < 3 ? 3 : stored;
}

void ZnInterfaceGetLineSize(ZnExecContext&, uint32_t* r_size) { *r_size = TheSettings().line_size; }
void ZnInterfaceSetLineSize(ZnExecContext&, uint32_t size) { TheSettings().line_size = static_cast<uint16_t>(size); }
void ZnInterfaceGetStartAngle(ZnExecContext&, uint32_t* r_angle) { *r_angle = TheSettings().start_angle; }
void ZnInterfaceSetStartAngle(ZnExecContext&, uint32_t angle) {
  // Stores 0 to 359, so 360 becomes 0 and 370 becomes 10. The cut to 16 bits comes before the
  // remainder.
  TheSettings().start_angle = static_cast<uint16_t>(static_cast<uint16_t>(angle) % 360);
}
void ZnInterfaceGetArcAngle(ZnExecContext&, uint32_t* r_angle) { *r_angle = Znarcangle; }
void ZnInterfaceSetArcAngle(ZnExecContext&, uint32_t angle) {
  // The remainder is by 361, not 360, so that a full circle of 360 can be stored and does not
  // collapse to 0; 361 becomes 0.
  Znarcangle = static_cast<uint16_t>(static_cast<uint16_t>(angle) % 361);
}
void ZnInterfaceGetGridSize(ZnExecContext&, uint32_t* r_size) { *r_size = Zngridsize; }
// A grid size of 0 is stored as 1, so a division by the size cannot be a division by zero.
void ZnInterfaceSetGridSize(ZnExecContext&, uint32_t size) { Zngridsize = AtLeastOne(static_cast<uint16_t>(size)); }
void ZnInterfaceGetSlices(ZnExecContext&, uint32_t* r_slices) { *r_slices = Znslices; }
void ZnInterfaceSetSlices(ZnExecContext&, uint32_t slices) {
  const uint16_t stored = static_cast<uint16_t>(slices);
  // Fewer than 2 slices are raised to 2, after the cut to 16 bits.
  Znslices = stored < 2 ? 2 : stored;
}

// A snapshot of the values, except for the dashes, which refer to the settings' own array. A later
// ZnInterfaceSetDashes changes those bytes while the count in the snapshot stays, so fetch the
// settings again after a change and do not free the dashes.
ZnInterfacePaintSettings ZnInterfaceGetPaintSettings() {
  const Settings& settings = TheSettings();
  return {settings.filled,     settings.round_ends, settings.centered,  settings.line_size,
          settings.start_angle, settings.dashes,     settings.dash_count};
}

// ---- Dashes ---------------------------------------------------------------------------------------------

void ZnInterfaceGetDashes(ZnExecContext& context, uint32_t* r_count, int32_t** r_items) {
  // With no dashes, or when memory runs out, the caller gets a count of 0 and a null pointer.
  // Otherwise it receives a newly allocated block, which it must release.
  Settings& settings = TheSettings();
  *r_count = 0;
  *r_items = nullptr;
  if (settings.dash_count == 0) return;
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(int32_t) * settings.dash_count, &block)) {
    Fail(context);
    return;
  }
  int32_t* items = static_cast<int32_t*>(block);
  for (uint16_t i = 0; i < settings.dash_count; ++i) items[i] = settings.dashes[i];
  *r_items = items;
  *r_count = settings.dash_count;
}

// A length above 255 (or below 0) is refused and nothing changes; lengths
// that are all 0 store no dashes.
void ZnInterfaceSetDashes(ZnExecContext& context, uint32_t count, const int32_t* items) {
  // Entries beyond 65535 are ignored: they are neither checked nor stored.
  if (count > UINT16_MAX) count = UINT16_MAX;
  bool any = false;
  // The whole list is checked before anything is written, which is what keeps the old dashes
  // intact when an entry is refused.
  for (uint32_t i = 0; i < count; ++i) {
    if (items[i] < 0 || items[i] > 255) {
      ZnExecContextThrow(context, kErrorDashTooLong, nullptr);
      return;
    }
    any = any || items[i] != 0;
  }
  Settings& settings = TheSettings();
  // Lengths 4, 0, 2 store a count of 3, zeros included, while 0, 0 store a count of 0. The loop
  // below runs to the stored count, so in the second case the array is not touched.
  settings.dash_count = any ? static_cast<uint16_t>(count) : 0;
  for (uint32_t i = 0; i < settings.dash_count; ++i) settings.dashes[i] = static_cast<uint8_t>(items[i]);
}

// ---- Brush shapes and patterns ------------------------------------------------------------------------

namespace {

// Whether an image with that id is seen from the running handler's object.
// The built-in shape and pattern images are the engine's own and always
// there.
bool ImageExists(ZnExecContext& context, uint32_t id, bool built_in) {
  // Answered before the lookup, so built-in images work even without an object interface or a
  // running object.
  if (built_in) return true;
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  return objects != nullptr && context.object != nullptr && objects->FindImageById(context.object, id) != nullptr;
}

// Numbers 0 to 36 are moved up by 100, so 8 becomes image 108; larger numbers are image ids
// already. Number 0 gives 100, which is outside the built-in range and so must be found as an
// ordinary image. On failure the global keeps its value.
bool SetShape(ZnExecContext& context, uint32_t number, uint32_t* x_global) {
  const uint32_t id = number <= kLastBuiltInBrush - kBrushBase ? number + kBrushBase : number;
  if (!ImageExists(context, id, id > kBrushBase && id <= kLastBuiltInBrush)) {
    ZnExecContextThrow(context, kErrorBrushImage, nullptr);
    return false;
  }
  *x_global = id;
  return true;
}

// Built-in ids read back as 1 to 36, so 108 gives 8; other ids read back as they are.
uint32_t ShapeNumber(uint32_t id) { return id > kBrushBase && id <= kLastBuiltInBrush ? id - kBrushBase : id; }

// Shared by brush and pen, which differ only in the error thrown and the global written. Null and
// 0 both mean no pattern and skip the image test; an unknown image leaves the global unchanged.
bool SetPattern(ZnExecContext& context, const uint32_t* number, uint16_t error, uint32_t* x_global) {
  if (number == nullptr || *number == 0) {
    *x_global = kNoPattern;
    return true;
  }
  const uint32_t id = PatternId(*number);
  if (!ImageExists(context, id, id > kNoPattern && id <= kLastBuiltInPattern)) {
    ZnExecContextThrow(context, error, nullptr);
    return false;
  }
  *x_global = id;
  return true;
}

// An optional result: the caller passes a pointer that already points at its own storage. The
// number is written through it, or the pointer is set to null to say there is no pattern. An id of
// 0 counts as none, like 136.
void GetPattern(uint32_t id, uint32_t** x_number) {
  if (id == kNoPattern || id == 0) {
    *x_number = nullptr;
    return;
  }
  **x_number = PatternNumber(id);
}

}  // namespace

// Brush, eraser and spray share one range of shapes. The globals hold image ids, and the
// conversion to and from script numbers happens only in these accessors.
void ZnInterfaceGetBrush(ZnExecContext&, uint32_t* r_brush) { *r_brush = ShapeNumber(Znbrush); }
void ZnInterfaceSetBrush(ZnExecContext& context, uint32_t brush) { SetShape(context, brush, &Znbrush); }
void ZnInterfaceGetEraser(ZnExecContext&, uint32_t* r_eraser) { *r_eraser = ShapeNumber(Zneraser); }
void ZnInterfaceSetEraser(ZnExecContext& context, uint32_t eraser) { SetShape(context, eraser, &Zneraser); }
void ZnInterfaceGetSpray(ZnExecContext&, uint32_t* r_spray) { *r_spray = ShapeNumber(Znspray); }
void ZnInterfaceSetSpray(ZnExecContext& context, uint32_t spray) { SetShape(context, spray, &Znspray); }

void ZnInterfaceGetBrushPattern(ZnExecContext&, uint32_t** x_pattern) { GetPattern(Znbrushpattern, x_pattern); }
void ZnInterfaceSetBrushPattern(ZnExecContext& context, const uint32_t* pattern) {
  SetPattern(context, pattern, kErrorBrushPattern, &Znbrushpattern);
}
void ZnInterfaceGetPenPattern(ZnExecContext&, uint32_t** x_pattern) { GetPattern(Znpenpattern, x_pattern); }
void ZnInterfaceSetPenPattern(ZnExecContext& context, const uint32_t* pattern) {
  SetPattern(context, pattern, kErrorPenPattern, &Znpenpattern);
}

// The back colours of brush and pen have no value.
void ZnInterfaceGetBrushBackColor(ZnExecContext&, ZnValueRef* r_value) {
  *r_value = ZnValueRetain(kZnEmptyString);
}
// Accepts a value and ignores it, so the getter stays empty.
void ZnInterfaceSetBrushBackColor(ZnExecContext&, ZnValueRef) {}

// ---- Colours ----------------------------------------------------------------------------------------------

namespace {

// The record handed out carries its own reference to the name, which the receiver releases, so it
// stays valid when the setting changes later.
void GetColor(const ZnInterfaceNamedColor& color, void* r_record) {
  ZnInterfaceNamedColor copy = color;
  if (copy.name != nullptr) ZnValueRetain(copy.name);
  std::memcpy(r_record, &copy, sizeof copy);
}

// The record is only read; its name reference remains the caller's, and AssignColor takes another
// one for the setting.
void SetColor(ZnInterfaceNamedColor& color, const void* record) {
  ZnInterfaceNamedColor given;
  std::memcpy(&given, record, sizeof given);
  AssignColor(color, given);
}

// A paint tool's colour, which the dropper sets as well: the colour in
// effect, with the name last given while it still names that colour.
void GetPaintColor(const ZnInterfaceNamedColor& set, const ZnColor& in_effect, void* r_color) {
  // Names are not looked at here. If the colour in effect moves away, the record without a name is
  // returned; if it later returns to the same components, the stored name shows again.
  if (set.red == in_effect.red && set.green == in_effect.green && set.blue == in_effect.blue) {
    GetColor(set, r_color);
    return;
  }
  GetColor(ZnInterfaceNamedColor{nullptr, in_effect.red, in_effect.green, in_effect.blue}, r_color);
}

}  // namespace

// For colours kept only in the settings. Brush and pen are written out below instead, since they
// must also update a global.
#define ZN_COLOR(Name, Field)                                                                              \
  void ZnInterfaceGet##Name(ZnExecContext&, void* r_color) { GetColor(TheSettings().Field, r_color); }     \
  void ZnInterfaceSet##Name(ZnExecContext&, const void* color) { SetColor(TheSettings().Field, color); }

// The brush and pen colours are the paint tools' too.
void ZnInterfaceGetBrushColor(ZnExecContext&, void* r_color) {
  GetPaintColor(TheSettings().brush_color, Znbrushcolor, r_color);
}
void ZnInterfaceSetBrushColor(ZnExecContext&, const void* color) {
  // The setting is stored first and the global is then derived from it, so both agree and the
  // getter can return the name. An empty colour has zero components and makes the tools paint in
  // black.
  SetColor(TheSettings().brush_color, color);
  const ZnInterfaceNamedColor& set = TheSettings().brush_color;
  Znbrushcolor = ZnColor{set.red, set.green, set.blue, 0};
}
void ZnInterfaceGetPenColor(ZnExecContext&, void* r_color) {
  GetPaintColor(TheSettings().pen_color, Znpencolor, r_color);
}
void ZnInterfaceSetPenColor(ZnExecContext&, const void* color) {
  SetColor(TheSettings().pen_color, color);
  const ZnInterfaceNamedColor& set = TheSettings().pen_color;
  Znpencolor = ZnColor{set.red, set.green, set.blue, 0};
}
ZN_COLOR(AccentColor, accent_color)
ZN_COLOR(HiliteColor, hilite_color)
ZN_COLOR(SelectionHandleColor, selection_handle_color)
ZN_COLOR(LinkColor, link_color)
ZN_COLOR(LinkHiliteColor, link_hilite_color)
ZN_COLOR(LinkVisitedColor, link_visited_color)

// Headless nothing shows a backdrop; an equal value changes nothing.
void ZnInterfaceGetBackdrop(ZnExecContext&, void* r_backdrop) {
  ZnInterfaceBackdrop copy = TheSettings().backdrop;
  // The same condition as in FreeBackdrop, so each reference added here is matched by one release
  // when the record is freed.
  if (copy.kind == 1 && copy.color.name != nullptr) ZnValueRetain(copy.color.name);
  std::memcpy(r_backdrop, &copy, sizeof copy);
}
void ZnInterfaceSetBackdrop(ZnExecContext&, const void* record) {
  ZnInterfaceBackdrop given;
  std::memcpy(&given, record, sizeof given);
  ZnInterfaceBackdrop& backdrop = TheSettings().backdrop;
  // The comparison ignores the case of colour names, so setting "Red" over "red" keeps the old
  // spelling and leaves the screen alone.
  if (ZnInterfaceBackdropIsEqual(backdrop, given)) return;
  // Retained before the old name goes, since both may be the same string. The record's own
  // reference stays with the caller.
  if (given.kind == 1 && given.color.name != nullptr) ZnValueRetain(given.color.name);
  ReleaseName(backdrop.color);
  backdrop = given;
  // The screen shows the colour or pattern behind the stacks; "none" hides
  // it and puts white back.
  if (Znscreen == nullptr) return;
  const ZnColor white = {65535, 65535, 65535, 0};
  if (given.kind == 0) {
    // Hidden before it is turned white, so the white is not seen while the backdrop is still up.
    Znscreen->HideBackdrop(0);
    Znscreen->ConfigureBackdrop(&white, 0, nullptr);
    return;
  }
  // A pattern is configured with white as its colour; a plain colour is configured with pattern 0.
  const ZnColor color = given.kind == 1 ? ZnColor{given.color.red, given.color.green, given.color.blue, 0} : white;
  Znscreen->ConfigureBackdrop(&color, given.kind == 2 ? given.pattern : 0, nullptr);
  // Shown after it is configured, so it appears with the new colour or pattern rather than the
  // previous one.
  Znscreen->ShowBackdrop(0);
}

// ---- Tools and cursors ----------------------------------------------------------------------------------

void ZnInterfaceGetTool(ZnExecContext& context, ZnStringRef* r_tool) {
  // A tool number outside the name table falls back to the first entry instead of reading past its
  // end.
  const char* name = kZnToolNames[Zntool < kZnToolCount ? Zntool : 0];
  if (!ZnStringFormat(r_tool, "%s tool", name)) Fail(context);
}
// Chooses by name alone, passing 0 as the tool number, where ZnInterfaceExecChooseTool passes on
// the number it was given. A null name becomes the empty string in both.
void ZnInterfaceSetTool(ZnExecContext& context, ZnStringRef tool) {
  ZnEngineChooseTool(context, tool != nullptr ? tool : kZnEmptyString, 0);
}
void ZnInterfaceExecChooseTool(ZnExecContext& context, ZnStringRef name, uint32_t tool) {
  ZnEngineChooseTool(context, name != nullptr ? name : kZnEmptyString, tool);
}

// Cursor numbers below 29 are the built-in cursors; from 29 up a number
// names an image by id seen from the running handler's object (no such
// image: 29 stands for the arrow, any other number is unknown). An image
// cursor is locked by its number; headless nothing shows it.
namespace {

constexpr uint32_t kArrowCursor = 1;

// Checks a cursor number and yields the built-in cursor to fall back on: the number itself, or the
// arrow for an image. On an unknown number it throws and leaves r_builtin as it was.
bool ResolveCursor(ZnExecContext& context, uint32_t number, uint32_t* r_builtin) {
  if (number < kZnCursorCount) {
    *r_builtin = number;
    return true;
  }
  // Looked up before the special case of 29 below, though both give the arrow; what the order
  // decides is only that larger numbers must name an image to be accepted.
  if (ImageExists(context, number, false)) {
    *r_builtin = kArrowCursor;
    return true;
  }
  if (number == kZnCursorCount) {
    *r_builtin = kArrowCursor;
    return true;
  }
  ZnExecContextThrow(context, kErrorUnknownCursor, nullptr);
  return false;
}

}  // namespace

// The busy cursor (6) steps through its eight frames (16 to 23) each time
// it is set; the cursor reads back as the number given.
void ZnInterfaceGetCursor(ZnExecContext&, uint32_t** x_cursor) {
  // Uses the same optional result as GetPattern: a null pointer says that no cursor is set,
  // otherwise the number goes into the caller's storage.
  const Settings& settings = TheSettings();
  if (!settings.has_cursor) {
    *x_cursor = nullptr;
    return;
  }
  **x_cursor = settings.cursor;
}
void ZnInterfaceSetCursor(ZnExecContext& context, const uint32_t* cursor) {
  Settings& settings = TheSettings();
  // No cursor is treated as number 0 from here on; only has_cursor remembers the difference.
  const uint32_t number = cursor != nullptr ? *cursor : 0;
  uint32_t builtin = 0;
  // Resolved before any state changes, so an unknown number leaves the cursor, the lock and the
  // busy frame as they were.
  if (!ResolveCursor(context, number, &builtin)) return;
  if (number == 6) {
    // The first setting shows frame 16, the eighth 23 and the ninth 16 again.
    Znscriptcursor = 16 + settings.busy_frame % 8;
    settings.busy_frame = static_cast<uint16_t>(settings.busy_frame + 1);
  } else if (number > kZnCursorCount) {
    // An image's own cursor, made now; the stack shows it while locked.
    ZnObjectInterface* objects = ZnScriptGetObjectInterface();
    const bool made = objects != nullptr && context.object != nullptr && objects->MakeImageCursor(context.object, number, true);
    // When the image's cursor cannot be made, builtin is the arrow, which is used instead.
    Znscriptcursor = made ? number : builtin;
  } else {
    Znscriptcursor = builtin;
  }
  settings.cursor = number;
  settings.has_cursor = cursor != nullptr;
  // Setting a cursor also locks it, and this holds for "no cursor" too. The lock and
  // Znscriptcursor are in place before the reset below, which is to show them.
  Znlockcursor = true;
  // The stack under the mouse is preferred, with the default stack as the fallback.
  ZnObjectBase* shown = Znmousestack.Get() != nullptr ? Znmousestack.Get() : Zndefaultstack.Get();
  ZnEngineObjectsResetCursor(shown, true);
}
void ZnInterfaceGetDefaultCursor(ZnExecContext&, uint32_t* r_cursor) { *r_cursor = TheSettings().default_cursor; }
void ZnInterfaceSetDefaultCursor(ZnExecContext& context, uint32_t cursor) {
  uint32_t builtin = 0;
  if (!ResolveCursor(context, cursor, &builtin)) return;
  // Keeps the number for reading back; the cursor itself is in Zndefaultcursor.
  TheSettings().default_cursor = cursor;
  // An image's own cursor is made now and becomes the default cursor;
  // otherwise the table's entry is.
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  // The conditions are tested left to right, so the image's cursor is attempted only for numbers
  // above 29 and with both an interface and a running object at hand. Number 29 takes the arrow
  // from the table.
  const bool made = cursor > kZnCursorCount && objects != nullptr && context.object != nullptr &&
                    objects->MakeImageCursor(context.object, cursor, false);
  if (!made) Zndefaultcursor = Zncursors[builtin];
  ZnObjectBase* shown = Znmousestack.Get() != nullptr ? Znmousestack.Get() : Zndefaultstack.Get();
  ZnEngineObjectsResetCursor(shown, true);
}
