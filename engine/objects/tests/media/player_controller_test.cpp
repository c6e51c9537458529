// The player's controller bar and popups offscreen, over a platform player
// whose duration and time the tests set: the parts' rectangles at 320, 150
// and 77 pixels wide, the hit test where the knob meets a marker, clicks on
// play, the well, the knob, the markers and the step buttons, the keys, the
// volume and rate popups (Escape, the knob positions, "playRateChanged"),
// buffering, and the pixels of the bar and the movie area.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/pending_messages.h"
#include "media/player_popups.h"
#include "media/settable_platform_player.h"
#include "objects/object_flags.h"
#include "objects/player.h"
#include "objects_test_support.h"
#include "render/drawing_context.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// A screen whose modifier keys the test holds.
class KeyScreen : public ZnScreen {
 public:
  uint16_t GetModifierState() override { return modifiers; }
  uint16_t modifiers = 0;
};

constexpr uint16_t kShift = 0x01;
constexpr uint16_t kControl = 0x02;
constexpr uint16_t kAlt = 0x04;
constexpr uint32_t kEscape = 0xFF1B;

struct Rect {
  int x, y, width, height;
};

Rect Of(const ZnRectangle& r) { return {r.x, r.y, r.width, r.height}; }

bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), pixels_(width * height, 0xFFFFFFFFu), context_(width, height, width * 4, pixels_.data(), true) {}
  ZnDrawingContext& context() { return context_; }
  uint32_t At(int x, int y) const { return pixels_[y * width_ + x]; }

 private:
  int width_;
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

// Each component within the tolerance of the expected colour.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
  for (int shift : {0, 8, 16, 24}) {
    const int a = (actual >> shift) & 0xFF;
    const int e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > tolerance) {
      char text[64];
      snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

constexpr uint32_t kBarGrey = 0xFF222222u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kHilite = 0xFF000080u;
constexpr uint32_t kBlack = 0xFF000000u;

class PlayerControllerTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    auto screen = std::make_unique<KeyScreen>();
    keys_ = screen.get();
    screen_ = std::move(screen);
    Znscreen = screen_.get();
    player_ = new ZnPlayer;
    fixture::Place(path().card, player_);
    std::string script;
    for (const char* message : {"playStarted", "playPaused", "playStopped", "selectionChanged", "playRateChanged",
                                "mouseDown", "mouseUp"})
      script += std::string("on ") + message + "\n  put \"" + message + ";\" after gLog\nend " + message + "\n";
    fixture::SetScript(player_, Logged(script));
    ASSERT_TRUE(player_->ParseScript(false, true));
    player_->SetFlagBits(false, kZnObjectFlagShowBorder);
    player_->SetFlagBits(true, kZnPlayerFlagShowController | kZnPlayerFlagLockLocation);
    SetWidth(320);
  }
  void TearDown() override {
    ZnPlayerPopupsDelete();
    ZnPlatformPlayerSetFactory(nullptr);
    ObjectsTest::TearDown();
  }
  void SetWidth(int width) { player_->SetRectRaw(ZnRectangle{0, 0, static_cast<uint16_t>(width), 266}); }
  // A prepared movie of 6000 units over the settable platform player.
  SettablePlatformPlayer* Prepare() {
    ZnPlatformPlayerSetFactory(SettablePlatformPlayer::Make);
    player_->Open();
    Held name(MakeString("/dev/null"));
    player_->SetFileName(static_cast<ZnStringRef>(name.get()));
    EXPECT_TRUE(player_->IsPrepared());
    ClearLog();
    return SettablePlatformPlayer::last;
  }
  Rect Part(uint32_t part) const { return Of(player_->GetControllerPartRect(part)); }
  // A press and its release at the point, under the browse tool.
  void Click(int x, int y) {
    Press(x, y);
    Release();
  }
  void Press(int x, int y) {
    player_->SetMousePosition(x, y);
    ASSERT_TRUE(player_->MouseDown(1));
  }
  void Release() { player_->MouseUp(1, 0); }
  static void DeliverInternal(ZnPlayer* player) { player->DeliverPendingMessage(ZnNAME("internal"), nullptr); }

  // The "internal" messages queued for the player.
  uint32_t PendingInternal() const {
    uint32_t count = 0;
    ZnPendingMessages& queue = Znscreen->PendingMessages();
    for (uint32_t i = 0; i < queue.Count(); ++i) {
      ZnPendingMessageInfo info = {};
      if (queue.GetInfo(i, &info) && info.target == player_ && ZnNameIsEqualToCaseless(info.name, ZnNAME("internal")))
        ++count;
    }
    return count;
  }

  KeyScreen* keys_ = nullptr;
  ZnPlayer* player_ = nullptr;
};

// ---- Geometry ----------------------------------------------------------------------------------

TEST_F(PlayerControllerTest, PartsAtThreeWidths) {
  SettablePlatformPlayer* platform = Prepare();
  ASSERT_NE(platform, nullptr);
  struct Row {
    int width;
    Rect volume, play, back, forward, well;
  };
  const Row rows[] = {
      {320, {0, 240, 26, 26}, {26, 240, 26, 26}, {268, 240, 26, 26}, {294, 240, 26, 26}, {52, 240, 216, 26}},
      // No step buttons below 156, and the well takes their room.
      {155, {0, 240, 26, 26}, {26, 240, 26, 26}, {0, 0, 0, 0}, {0, 0, 0, 0}, {52, 240, 103, 26}},
      {150, {0, 240, 26, 26}, {26, 240, 26, 26}, {0, 0, 0, 0}, {0, 0, 0, 0}, {52, 240, 98, 26}},
      {78, {0, 240, 26, 26}, {26, 240, 26, 26}, {0, 0, 0, 0}, {0, 0, 0, 0}, {52, 240, 26, 26}},
      // No well below 78, and so no knob or markers.
      {77, {0, 240, 26, 26}, {26, 240, 26, 26}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.width);
    SetWidth(row.width);
    EXPECT_EQ(Part(kZnPlayerPartVolumeButton), row.volume);
    EXPECT_EQ(Part(kZnPlayerPartPlay), row.play);
    EXPECT_EQ(Part(kZnPlayerPartStepBackward), row.back);
    EXPECT_EQ(Part(kZnPlayerPartStepForward), row.forward);
    EXPECT_EQ(Part(kZnPlayerPartWell), row.well);
  }
  EXPECT_EQ(Part(kZnPlayerPartKnob), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(player_->HitTestController(60, 250), kZnPlayerPartNone);
  EXPECT_EQ(player_->HitTestController(30, 250), kZnPlayerPartPlay);
}

TEST_F(PlayerControllerTest, TheBorderInsetsTheBarAndTheMovie) {
  player_->SetFlagBits(true, kZnObjectFlagShowBorder);
  player_->SetBorderWidthRaw(2);
  EXPECT_EQ(Of(player_->GetControllerRect()), (Rect{2, 238, 316, 26}));
  EXPECT_EQ(Of(player_->GetMovieRect()), (Rect{2, 2, 316, 236}));
  player_->SetFlagBits(false, kZnPlayerFlagShowController);
  EXPECT_EQ(Of(player_->GetMovieRect()), (Rect{2, 2, 316, 262}));
  EXPECT_EQ(player_->HitTestController(30, 250), kZnPlayerPartNone);
}

TEST_F(PlayerControllerTest, KnobMarkersAndBarsFollowTheTimes) {
  SettablePlatformPlayer* platform = Prepare();
  platform->time = 3000;
  platform->loaded = 1500;
  // The knob travels 216 - 13 = 203 pixels: half of it at half the movie.
  EXPECT_EQ(Part(kZnPlayerPartKnob), (Rect{52 + 101 + 2, 240, 13, 26}));
  player_->SetSelectionTimes(1200, 4800);
  EXPECT_EQ(Part(kZnPlayerPartSelectionStart), (Rect{52 + 40, 240, 13, 26}));
  EXPECT_EQ(Part(kZnPlayerPartSelectionEnd), (Rect{52 + 162, 240, 13, 26}));
  EXPECT_EQ(Part(kZnPlayerPartSelectionBar), (Rect{52 + 6 + 40, 240, 122, 26}));
  EXPECT_EQ(Part(kZnPlayerPartLoadedBar), (Rect{58, 240, 50, 26}));
  // Without showselection the played bar runs from 0; with it, from the
  // start of the selection.
  EXPECT_EQ(Part(kZnPlayerPartPlayedBar), (Rect{58, 240, 101, 26}));
  player_->SetFlagBits(true, kZnPlayerFlagShowSelection);
  EXPECT_EQ(Part(kZnPlayerPartPlayedBar), (Rect{58 + 40, 240, 101 - 40, 26}));
  // A time past the duration keeps the knob at the end.
  platform->time = 9000;
  EXPECT_EQ(Part(kZnPlayerPartKnob), (Rect{52 + 203 + 2, 240, 13, 26}));
  // With no duration everything sits at the start, the end marker at the end.
  platform->duration = 0;
  EXPECT_EQ(Part(kZnPlayerPartKnob), (Rect{54, 240, 13, 26}));
  EXPECT_EQ(Part(kZnPlayerPartSelectionStart), (Rect{52, 240, 13, 26}));
  EXPECT_EQ(Part(kZnPlayerPartSelectionEnd), (Rect{52 + 203, 240, 13, 26}));
  EXPECT_EQ(Part(kZnPlayerPartLoadedBar), (Rect{58, 240, 0, 26}));
}

TEST_F(PlayerControllerTest, TheVolumeSliderOfTheBar) {
  Prepare();
  EXPECT_EQ(Part(kZnPlayerPartVolumeArea), (Rect{0, 162, 26, 78}));
  EXPECT_EQ(Part(kZnPlayerPartVolumeTrack), (Rect{10, 172, 6, 58}));
  EXPECT_EQ(Part(kZnPlayerPartVolumeKnob), (Rect{6, 172, 13, 13}));
  player_->SetLoudnessValue(0);
  EXPECT_EQ(Part(kZnPlayerPartVolumeKnob), (Rect{6, 172 + 45, 13, 13}));
  EXPECT_EQ(Part(kZnPlayerPartVolumeLevel), (Rect{10, 219, 6, 13}));
}

TEST_F(PlayerControllerTest, WhereTheKnobMeetsAMarkerOnlyItsGripPicksIt) {
  SettablePlatformPlayer* platform = Prepare();
  player_->SetFlagBits(true, kZnPlayerFlagShowSelection);
  platform->time = 3000;
  player_->SetSelectionTimes(3000, 6000);
  const Rect knob = Part(kZnPlayerPartKnob);
  const Rect start = Part(kZnPlayerPartSelectionStart);
  ASSERT_EQ(knob.x, start.x + 2);
  // The grip is (knob.x, knob.y + 7, 8, 11).
  EXPECT_EQ(player_->HitTestController(knob.x, knob.y + 7), kZnPlayerPartKnob);
  EXPECT_EQ(player_->HitTestController(knob.x + 7, knob.y + 17), kZnPlayerPartKnob);
  EXPECT_EQ(player_->HitTestController(knob.x + 8, knob.y + 12), kZnPlayerPartSelectionStart);
  EXPECT_EQ(player_->HitTestController(knob.x, knob.y + 3), kZnPlayerPartSelectionStart);
  // Past the marker the knob is the knob everywhere.
  EXPECT_EQ(player_->HitTestController(knob.x + 12, knob.y + 2), kZnPlayerPartKnob);
  // The same with the end marker under the knob.
  player_->SetSelectionTimes(0, 3000);
  EXPECT_EQ(player_->HitTestController(knob.x + 2, knob.y + 10), kZnPlayerPartKnob);
  EXPECT_EQ(player_->HitTestController(knob.x + 10, knob.y + 10), kZnPlayerPartSelectionEnd);
}

// ---- Clicks ------------------------------------------------------------------------------------

TEST_F(PlayerControllerTest, ThePlayButtonToggles) {
  SettablePlatformPlayer* platform = Prepare();
  Click(38, 253);
  EXPECT_TRUE(platform->playing);
  EXPECT_EQ(player_->GetPlayRate(), 1.0);
  EXPECT_EQ(Log(), "playStarted;mouseDown;mouseUp;");
  ClearLog();
  Click(38, 253);
  EXPECT_FALSE(platform->playing);
  EXPECT_EQ(Log(), "playPaused;mouseDown;mouseUp;");
  // An unprepared player prepares and plays.
  player_->Stop();
  ASSERT_FALSE(player_->IsPrepared());
  ClearLog();
  Click(38, 253);
  EXPECT_TRUE(player_->IsPrepared());
  EXPECT_TRUE(platform->playing);
  EXPECT_EQ(Log(), "playStarted;mouseDown;mouseUp;");
}

TEST_F(PlayerControllerTest, TheNullPlayerStillHasAPlayButton) {
  player_->Open();
  Click(38, 253);
  EXPECT_FALSE(player_->IsPrepared());
  EXPECT_EQ(Log(), "mouseDown;mouseUp;");
  // The knob is there (the null platform player exists) at the start.
  EXPECT_EQ(Part(kZnPlayerPartKnob), (Rect{54, 240, 13, 26}));
  // No movie is drawn; the bar is.
  Canvas canvas(320, 266);
  player_->DrawClipped(canvas.context(), {0, 0, 320, 266});
  EXPECT_TRUE(Near(canvas.At(160, 100), kWhite));
  EXPECT_TRUE(Near(canvas.At(60, 242), kBarGrey));
  EXPECT_TRUE(Near(canvas.At(38, 253), kWhite));
}

TEST_F(PlayerControllerTest, APressWithThePointerToolPausesAPlayingMovie) {
  SettablePlatformPlayer* platform = Prepare();
  ASSERT_TRUE(player_->SetPaused(false));
  Zntool = 16;
  path().stack->Open();
  path().stack->SetMode(1);
  ClearLog();
  Press(160, 100);
  EXPECT_FALSE(platform->playing);
  // The bar takes no press under the pointer: the script hears it.
  EXPECT_EQ(Log(), "mouseDown;playPaused;");
  Release();
  Zntool = 1;
  path().stack->Close();
}

TEST_F(PlayerControllerTest, AClickInTheWellMovesTheTimeAndCollapsesTheSelection) {
  SettablePlatformPlayer* platform = Prepare();
  player_->SetSelectionTimes(1000, 2000);
  Click(52 + 108, 253);
  EXPECT_EQ(platform->time, 3000u);
  EXPECT_EQ(player_->GetEndTime(), 1000u);
  EXPECT_EQ(platform->start, 1000u);
  EXPECT_EQ(platform->finish, 1000u);
  EXPECT_EQ(Log(), "selectionChanged;mouseDown;mouseUp;");
  // Playing the selection, a click before its start goes to the start.
  player_->SetFlagBits(true, kZnPlayerFlagPlaySelection);
  ASSERT_TRUE(player_->SetPaused(false));
  Click(52 + 10, 253);
  EXPECT_EQ(platform->time, 1000u);
}

TEST_F(PlayerControllerTest, DraggingTheKnobSetsTheTime) {
  SettablePlatformPlayer* platform = Prepare();
  const Rect knob = Part(kZnPlayerPartKnob);
  Press(knob.x + 3, 253);
  EXPECT_EQ(player_->GetPressedPart(), kZnPlayerPartKnob);
  player_->MouseMove(52 + 54, 253);
  EXPECT_EQ(platform->time, 1500u);
  // Past the well's end the time stops at the duration.
  player_->MouseMove(400, 253);
  EXPECT_EQ(platform->time, 6000u);
  player_->MouseMove(0, 253);
  EXPECT_EQ(platform->time, 0u);
  Release();
  EXPECT_EQ(player_->GetPressedPart(), kZnPlayerPartNone);
  player_->MouseMove(52 + 108, 253);
  EXPECT_EQ(platform->time, 0u);
}

TEST_F(PlayerControllerTest, ShiftDragsTheSelection) {
  SettablePlatformPlayer* platform = Prepare();
  player_->SetFlagBits(true, kZnPlayerFlagShowSelection);
  platform->time = 3000;
  // With no selection both ends start at the current time; left of the
  // middle the start follows.
  keys_->modifiers = kShift;
  Press(52 + 54, 253);
  EXPECT_EQ(player_->GetPressedPart(), kZnPlayerPartSelectionStart);
  EXPECT_EQ(player_->GetStartTime(), 1500u);
  EXPECT_EQ(player_->GetEndTime(), 3000u);
  EXPECT_EQ(platform->start, 1500u);
  EXPECT_EQ(platform->finish, 3000u);
  // Dragged past the end marker the start stops at the end time.
  player_->MouseMove(52 + 200, 253);
  EXPECT_EQ(player_->GetStartTime(), 3000u);
  player_->MouseMove(52 + 27, 253);
  EXPECT_EQ(player_->GetStartTime(), 750u);
  Release();
  keys_->modifiers = 0;
  EXPECT_EQ(player_->GetPressedPart(), kZnPlayerPartNone);
  // The end marker dragged before the start stops at the start.
  const Rect end = Part(kZnPlayerPartSelectionEnd);
  Press(end.x + 11, 245);
  ASSERT_EQ(player_->GetPressedPart(), kZnPlayerPartSelectionEnd);
  player_->MouseMove(52, 253);
  EXPECT_EQ(player_->GetEndTime(), 750u);
  player_->MouseMove(52 + 216, 253);
  EXPECT_EQ(player_->GetEndTime(), 6000u);
  Release();
  // Right of the middle a Shift-click moves the end.
  keys_->modifiers = kShift;
  Click(52 + 180, 253);
  EXPECT_EQ(player_->GetEndTime(), 5000u);
  EXPECT_EQ(player_->GetStartTime(), 750u);
  // Without showselection a Shift-click is a click.
  player_->SetFlagBits(false, kZnPlayerFlagShowSelection);
  Click(52 + 54, 253);
  EXPECT_EQ(platform->time, 1500u);
  EXPECT_EQ(player_->GetEndTime(), 750u);
}

TEST_F(PlayerControllerTest, HoldingStepForwardOnAPausedMovieScansAndLeavesItPaused) {
  SettablePlatformPlayer* platform = Prepare();
  Press(300, 253);
  EXPECT_EQ(platform->steps, std::vector<int32_t>{1});
  EXPECT_EQ(player_->GetPressedPart(), kZnPlayerPartStepForward);
  EXPECT_NE(player_->GetPlayerFlags() & kZnPlayerStepForwardHeld, 0);
  EXPECT_EQ(PendingInternal(), 1u);
  // Each delivery queues the next one.
  Znscreen->PendingMessages().CancelMessagesForObject(player_, ZnNAME("internal"), nullptr);
  DeliverInternal(player_);
  EXPECT_EQ(platform->rate_property, 2.0);
  EXPECT_EQ(PendingInternal(), 1u);
  // Off the button the scan stops; back on it, it goes on.
  player_->MouseMove(200, 253);
  DeliverInternal(player_);
  EXPECT_EQ(platform->rate_property, 0.0);
  player_->MouseMove(300, 253);
  DeliverInternal(player_);
  EXPECT_EQ(platform->rate_property, 2.0);
  Release();
  EXPECT_FALSE(platform->playing);
  EXPECT_EQ(player_->GetPlayerFlags() & kZnPlayerStepForwardHeld, 0);
  EXPECT_EQ(PendingInternal(), 0u);
  // The playrate property never changed.
  EXPECT_EQ(player_->GetPlayRate(), 0.0);
}

TEST_F(PlayerControllerTest, StepBackwardOnAPlayingMoviePausesAndResumesOnRelease) {
  SettablePlatformPlayer* platform = Prepare();
  ASSERT_TRUE(player_->SetPaused(false));
  ClearLog();
  Press(275, 253);
  EXPECT_EQ(platform->steps, std::vector<int32_t>{-1});
  EXPECT_FALSE(platform->playing);
  DeliverInternal(player_);
  EXPECT_EQ(platform->rate_property, -2.0);
  Release();
  EXPECT_TRUE(platform->playing);
  EXPECT_EQ(platform->rate, 1.0);
  // "mouseUp" comes first, then the bar's release.
  EXPECT_EQ(Log(), "playPaused;mouseDown;mouseUp;playStarted;");
}

TEST_F(PlayerControllerTest, ControlAndAltWithTheStepButtons) {
  SettablePlatformPlayer* platform = Prepare();
  platform->time = 3000;
  keys_->modifiers = kControl;
  Click(275, 253);
  EXPECT_EQ(platform->rate_property, -1.0);
  EXPECT_TRUE(platform->steps.empty());
  EXPECT_NE(player_->GetPlayRate(), -1.0);
  Click(300, 253);
  EXPECT_EQ(platform->rate_property, 1.0);
  keys_->modifiers = kAlt;
  Click(275, 253);
  EXPECT_EQ(platform->time, 0u);
  Click(300, 253);
  EXPECT_EQ(platform->time, 6000u);
  EXPECT_TRUE(platform->steps.empty());
}

// ---- Keys --------------------------------------------------------------------------------------

TEST_F(PlayerControllerTest, KeysPauseStepAndRecord) {
  SettablePlatformPlayer* platform = Prepare();
  EXPECT_TRUE(player_->KeyDown(nullptr, 0x20));
  EXPECT_TRUE(platform->playing);
  EXPECT_TRUE(player_->KeyDown(nullptr, 0xFF0D));
  EXPECT_FALSE(platform->playing);
  EXPECT_TRUE(player_->KeyDown(nullptr, 0xFF53));
  EXPECT_TRUE(player_->KeyDown(nullptr, 0xFF51));
  EXPECT_EQ(platform->steps, (std::vector<int32_t>{1, -1}));
  EXPECT_FALSE(platform->playing);
  // Shift with space records the selection from the current time.
  platform->time = 600;
  keys_->modifiers = kShift;
  EXPECT_TRUE(player_->KeyDown(nullptr, 0x20));
  EXPECT_TRUE(player_->IsRecordingSelection());
  EXPECT_TRUE(platform->playing);
  EXPECT_EQ(player_->GetStartTime(), 600u);
  EXPECT_EQ(player_->GetEndTime(), 600u);
  // Other Shift keys do nothing but are taken.
  EXPECT_TRUE(player_->KeyDown(nullptr, 0xFF53));
  EXPECT_EQ(platform->steps.size(), 2u);
}

// ---- Popups ------------------------------------------------------------------------------------

TEST_F(PlayerControllerTest, TheVolumeButtonOpensThePopupAndEscapeClosesIt) {
  Prepare();
  Click(13, 253);
  ZnPlayerVolumePopup* popup = ZnPlayerVolumePopup::Get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->GetOwner(), player_);
  EXPECT_NE(player_->GetPlayerFlags() & kZnPlayerVolumePopupShown, 0);
  EXPECT_EQ(Of(popup->GetContentRect()), (Rect{0, 0, 26, 80}));
  // Over the volume button: 107 above the bar's bottom.
  EXPECT_EQ(popup->GetRect().x, 0);
  EXPECT_EQ(popup->GetRect().y, 266 - 107);
  EXPECT_FALSE(popup->KeyDown(nullptr, 'a'));
  EXPECT_TRUE(popup->IsShown());
  EXPECT_TRUE(popup->KeyDown(nullptr, kEscape));
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(player_->GetPlayerFlags() & kZnPlayerVolumePopupShown, 0);
  // Made once: opening again shows the same popup.
  Click(13, 253);
  EXPECT_EQ(ZnPlayerVolumePopup::Get(), popup);
  EXPECT_TRUE(popup->IsShown());
  // Closing the player closes it.
  player_->Close();
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(PlayerControllerTest, TheVolumePopupSetsTheLoudness) {
  SettablePlatformPlayer* platform = Prepare();
  Click(13, 253);
  ZnPlayerVolumePopup* popup = ZnPlayerVolumePopup::Get();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Of(popup->GetTrackRect()), (Rect{10, 10, 5, 60}));
  EXPECT_EQ(Of(popup->GetKnobRect()), (Rect{6, 10, 13, 13}));
  // On the track, and beside it inside the popup, a click sets the level.
  popup->MouseMove(12, 40);
  popup->MouseDown(1);
  popup->MouseUp(1, 0);
  EXPECT_EQ(player_->GetLoudness(), 50);
  EXPECT_EQ(platform->volume, 50);
  popup->MouseMove(2, 64);
  popup->MouseDown(1);
  popup->MouseUp(1, 0);
  EXPECT_EQ(player_->GetLoudness(), 10);
  // The knob drags; the level stays in 0..100.
  const Rect knob = Of(popup->GetKnobRect());
  EXPECT_EQ(knob.y, 10 + 47 - 4);
  popup->MouseMove(knob.x + 6, knob.y + 6);
  popup->MouseDown(1);
  EXPECT_EQ(popup->GetDragMode(), 4);
  popup->MouseMove(12, -40);
  EXPECT_EQ(player_->GetLoudness(), 100);
  popup->MouseMove(12, 200);
  EXPECT_EQ(player_->GetLoudness(), 0);
  popup->MouseUp(1, 0);
  EXPECT_EQ(popup->GetDragMode(), 0);
  EXPECT_TRUE(popup->IsShown());
  // A click outside the popup closes it.
  popup->MouseMove(40, 40);
  popup->MouseDown(1);
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(PlayerControllerTest, ShiftOnAStepButtonOpensTheRatePopup) {
  Prepare();
  keys_->modifiers = kShift;
  Press(300, 253);
  keys_->modifiers = 0;
  ZnPlayerRatePopup* popup = ZnPlayerRatePopup::Get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->GetRect().x, 320 - 52);
  EXPECT_EQ(popup->GetRect().y, 266 - 26);
  EXPECT_EQ(Of(popup->GetContentRect()), (Rect{0, 0, 52, 26}));
  // The release of the opening click reaches the popup and tells nothing;
  // the press on the player ends with it.
  popup->MouseUp(1, 0);
  EXPECT_EQ(Log(), "mouseDown;mouseUp;");
  EXPECT_EQ(player_->GetState() & kZnObjectStateMousePressed, 0u);
  // The knob at rates -3, 0 and 3.
  for (const auto& [rate, x] : {std::pair{-3.0, 2}, {0.0, 20}, {3.0, 38}, {-7.0, 2}}) {
    player_->SetPlayRate(rate);
    EXPECT_EQ(Of(popup->GetKnobRect()), (Rect{x, 6, 13, 13})) << rate;
  }
  // A click on the track sets the rate; every later release sends
  // "playRateChanged", whether the rate changed or not.
  ClearLog();
  popup->MouseMove(47, 13);
  popup->MouseDown(1);
  EXPECT_EQ(player_->GetPlayRate(), 3.0);
  popup->MouseUp(1, 0);
  EXPECT_EQ(Log(), "playStarted;playRateChanged;");
  popup->MouseMove(26, 3);
  popup->MouseDown(1);
  EXPECT_EQ(player_->GetPlayRate(), 0.0);
  popup->MouseUp(1, 0);
  // The knob drags; a click outside the popup does nothing.
  popup->MouseMove(25, 12);
  popup->MouseDown(1);
  EXPECT_EQ(popup->GetDragMode(), 7);
  popup->MouseMove(5, 12);
  EXPECT_EQ(player_->GetPlayRate(), -3.0);
  popup->MouseUp(1, 0);
  popup->MouseMove(100, 100);
  popup->MouseDown(1);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(Log(), "playStarted;playRateChanged;playPaused;playRateChanged;playStarted;playRateChanged;");
  EXPECT_TRUE(popup->KeyDown(nullptr, kEscape));
  EXPECT_FALSE(popup->IsShown());
}

// ---- Buffering and drawing ---------------------------------------------------------------------

TEST_F(PlayerControllerTest, ASelectedPlayerRendersOffscreen) {
  SettablePlatformPlayer* platform = Prepare();
  Znnoui = false;
  player_->SyncBuffering(nullptr);
  EXPECT_FALSE(platform->offscreen);
  player_->Select();
  EXPECT_TRUE(platform->offscreen);
  player_->Deselect();
  EXPECT_FALSE(platform->offscreen);
  player_->SetFlagBits(true, kZnPlayerFlagAlwaysBuffer);
  player_->SyncBuffering(nullptr);
  EXPECT_TRUE(platform->offscreen);
  player_->SetFlagBits(false, kZnPlayerFlagAlwaysBuffer);
  // Snapshots and printing draw the frames themselves.
  ZnGContextRef pixels = nullptr;
  ASSERT_TRUE(ZnGContextCreate(8, 8, true, &pixels));
  ZnSnapshotGraphicsContext snapshot(pixels);
  ZnGContextRelease(pixels);
  player_->SyncBuffering(&snapshot);
  EXPECT_TRUE(platform->offscreen);
  Znnoui = true;
  player_->SyncBuffering(nullptr);
  EXPECT_TRUE(platform->offscreen);
}

TEST_F(PlayerControllerTest, TheBarsPixels) {
  SettablePlatformPlayer* platform = Prepare();
  platform->time = 3000;
  platform->loaded = 6000;
  Canvas paused(320, 266);
  player_->DrawClipped(paused.context(), {0, 0, 320, 266});
  EXPECT_TRUE(Near(paused.At(60, 242), kBarGrey));
  EXPECT_TRUE(Near(paused.At(38, 253), kWhite));  // the play triangle
  EXPECT_TRUE(Near(paused.At(10, 253), kWhite));  // the speaker
  EXPECT_TRUE(Near(paused.At(20, 253), kWhite, 60));  // the loudest wave
  EXPECT_TRUE(Near(paused.At(100, 252), kHilite));   // played
  EXPECT_TRUE(Near(paused.At(200, 252), 0xFF3D3D3D));  // loaded
  EXPECT_TRUE(Near(paused.At(159, 252), kWhite, 12));  // the knob's middle
  EXPECT_TRUE(Near(paused.At(303, 252), kWhite));      // step forward's bar
  EXPECT_TRUE(Near(paused.At(282, 252), kWhite));      // step backward's bar
  EXPECT_TRUE(Near(paused.At(160, 100), kWhite));      // not buffered: the movie area is left alone
  // Playing: two bars with a gap; quiet: no waves.
  ASSERT_TRUE(player_->SetPaused(false));
  player_->SetLoudnessValue(20);
  Canvas playing(320, 266);
  player_->DrawClipped(playing.context(), {0, 0, 320, 266});
  EXPECT_TRUE(Near(playing.At(35, 250), kWhite));
  EXPECT_TRUE(Near(playing.At(39, 250), kBarGrey));
  EXPECT_TRUE(Near(playing.At(20, 253), kBarGrey));
  // A selection shows in the fore colour with white notches on its markers.
  player_->SetFlagBits(true, kZnPlayerFlagShowSelection);
  player_->SetSelectionTimes(4000, 5000);
  platform->time = 0;
  Canvas selected(320, 266);
  player_->DrawClipped(selected.context(), {0, 0, 320, 266});
  EXPECT_TRUE(Near(selected.At(210, 252), kBlack));
  EXPECT_TRUE(Near(selected.At(193, 242), kWhite, 40));
}

TEST_F(PlayerControllerTest, ABufferedMovieShowsItsFramesOrBlack) {
  SettablePlatformPlayer* platform = Prepare();
  player_->SyncBuffering(nullptr);
  ASSERT_TRUE(platform->offscreen);
  Canvas black(320, 266);
  player_->DrawClipped(black.context(), {0, 0, 320, 266});
  EXPECT_TRUE(Near(black.At(0, 0), kBlack));
  EXPECT_TRUE(Near(black.At(319, 238), kBlack));
  // The bar paints one row above itself.
  EXPECT_TRUE(Near(black.At(319, 239), kBarGrey));
  EXPECT_TRUE(Near(black.At(60, 242), kBarGrey));
  platform->frame_colour = 0xFF00C000u;
  Canvas frame(320, 266);
  player_->DrawClipped(frame.context(), {0, 0, 320, 266});
  EXPECT_EQ(platform->asked_width, 320);
  EXPECT_EQ(platform->asked_height, 240);
  EXPECT_TRUE(Near(frame.At(160, 120), 0xFF00C000u));
  EXPECT_TRUE(Near(frame.At(60, 242), kBarGrey));
  // Without a controller the movie takes the whole player.
  player_->SetFlagBits(false, kZnPlayerFlagShowController);
  Canvas whole(320, 266);
  player_->DrawClipped(whole.context(), {0, 0, 320, 266});
  EXPECT_TRUE(Near(whole.At(60, 260), 0xFF00C000u));
  EXPECT_EQ(platform->asked_height, 266);
}

TEST_F(PlayerControllerTest, TheRatePopupsPixels) {
  Prepare();
  keys_->modifiers = kShift;
  Press(300, 253);
  keys_->modifiers = 0;
  Release();
  ZnPlayerRatePopup* popup = ZnPlayerRatePopup::Get();
  ASSERT_NE(popup, nullptr);
  player_->SetPlayRate(0);
  Canvas canvas(52, 26);
  ZnGraphicsContext* context = static_cast<ZnGraphicsContext*>(&canvas.context());
  popup->DrawContent(context->GetGContext());
  EXPECT_TRUE(Near(canvas.At(1, 1), kHilite));
  // The knob's middle is near white, the groove beside it dark.
  EXPECT_TRUE(Near(canvas.At(26, 13), kWhite, 16));
  EXPECT_LT(canvas.At(44, 12) & 0xFF, 0x40u);
}

}  // namespace
