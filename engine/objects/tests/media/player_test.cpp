// Players: the callbacks parser with its traps; a player over the null
// platform player (an empty file name prepares and stays paused, a movie
// fails with "could not create movie reference", the getters answer an
// empty movie); and over a test platform player, the messages of pausing,
// playing and rate changes, one coalesced "currentTimeChanged" with the time
// at delivery, callbacks at equal times, and a transient player that
// deletes itself when "playStopped" comes.
#include <memory>
#include <string>
#include <vector>

#include "engine/exec_context.h"
#include "engine/pending_messages.h"
#include "media/player_callbacks.h"
#include "objects/player.h"
#include "objects_test_support.h"
#include "settable_platform_player.h"
#include "script/exec_value.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;
using objects_test::ValueText;

std::vector<ZnPlayerCallback> Parse(const std::string& text, bool expect_whole) {
  std::vector<ZnPlayerCallback> entries;
  EXPECT_EQ(ZnPlayerParseCallbacks(text.data(), text.size(), &entries), expect_whole) << text;
  return entries;
}

TEST(PlayerCallbacks, LinesGiveTimesMessagesAndParameters) {
  auto entries = Parse("100,first\n250.9,second  two words\n", true);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].time, 100u);
  EXPECT_EQ(entries[0].message, "first");
  // Without a parameter the time text stands in.
  EXPECT_EQ(entries[0].parameter, "100");
  EXPECT_EQ(entries[1].time, 250u);
  EXPECT_EQ(entries[1].message, "second");
  EXPECT_EQ(entries[1].parameter, "  two words");
  // A time that is no number is 0; the blank after the comma is skipped.
  entries = Parse("soon, late", true);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].time, 0u);
  EXPECT_EQ(entries[0].message, "late");
  EXPECT_EQ(entries[0].parameter, "soon");
}

TEST(PlayerCallbacks, ALineWithoutACommaEndsTheParse) {
  auto entries = Parse("10,a\nno comma here", false);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].message, "a");
  // An empty last line stops it too.
  entries = Parse("10,a\n20,b\n\n", false);
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_TRUE(Parse("", true).empty());
}

TEST(PlayerCallbacks, TheSearchForTheCommaCrossesLines) {
  // The empty line takes the comma of the next line: its time text runs
  // from the empty line, and the line after is read with it.
  auto entries = Parse("10,a\n\n30,c\n40,d", true);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].time, 30u);
  EXPECT_EQ(entries[1].message, "c");
  EXPECT_EQ(entries[1].parameter, "\n30");
  EXPECT_EQ(entries[2].message, "d");
}


class PlayerTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MakeScreen();
    player_ = new ZnPlayer;
    fixture::Place(path().card, player_);
    std::string script;
    for (const char* message : {"playStarted", "playPaused", "playStopped", "selectionChanged", "cueA", "cueB"})
      script += std::string("on ") + message + " p\n  put \"" + message + " \" & p & \";\" after gLog\nend " +
                message + "\n";
    script += "on currentTimeChanged t\n  put \"time \" & t & \";\" after gLog\nend currentTimeChanged\n";
    fixture::SetScript(player_, Logged(script));
    ASSERT_TRUE(player_->ParseScript(false, true));
  }
  void TearDown() override {
    ZnPlatformPlayerSetFactory(nullptr);
    ObjectsTest::TearDown();
  }
  // Delivers every message that is due.
  static void DeliverAll() {
    double now = ZnScreenGetCurrentTime();
    while (Znscreen->PendingMessages().DeliverDueMessage(&now, true)) {
    }
  }
  // A player over the test platform player with a movie prepared.
  void PrepareMovie(const char* callbacks = "") {
    ZnPlatformPlayerSetFactory(SettablePlatformPlayer::Make);
    Held text(MakeString(callbacks));
    player_->SetCallbacks(static_cast<ZnStringRef>(text.get()));
    player_->Open();
    Held name(MakeString("/dev/null"));
    player_->SetFileName(static_cast<ZnStringRef>(name.get()));
    ASSERT_TRUE(player_->IsPrepared());
    ASSERT_NE(SettablePlatformPlayer::last, nullptr);
  }

  ZnPlayer* player_ = nullptr;
};

TEST_F(PlayerTest, OverTheNullPlayerAnEmptyNamePreparesAndStaysPaused) {
  player_->Open();
  EXPECT_TRUE(player_->Prepare());
  EXPECT_FALSE(player_->IsPrepared());
  EXPECT_NE(player_->GetPlatformPlayer(), nullptr);
  EXPECT_TRUE(player_->IsPaused());
  EXPECT_EQ(player_->GetDuration(), 0u);
  EXPECT_EQ(player_->GetCurrentTime(), 0u);
  EXPECT_EQ(player_->GetTimeScale(), 0u);
  EXPECT_EQ(player_->GetLoadedTime(), 0u);
  EXPECT_STREQ(player_->GetStatus(), "paused");
  EXPECT_STREQ(ZnPlayer::GetVersion(), "0.0");
  EXPECT_FALSE(player_->SetPaused(false));
  const ZnPlatformPlayerRect rect = player_->GetFormattedRect();
  EXPECT_EQ(rect.width, 0);
  EXPECT_EQ(rect.height, 0);
  EXPECT_EQ(player_->GetRect().width, 128);

  // The null player loads no movie; naming it again changes nothing more.
  Held name(MakeString("/dev/null"));
  player_->SetFileName(static_cast<ZnStringRef>(name.get()));
  EXPECT_EQ(ValueText(ZnResultGetValue()), "could not create movie reference");
  EXPECT_FALSE(player_->IsPrepared());
  Held missing(MakeString("no-such-movie.ogg"));
  player_->SetFileName(static_cast<ZnStringRef>(missing.get()));
  ZnResultClear();
  player_->SetFileName(static_cast<ZnStringRef>(missing.get()));
  EXPECT_EQ(ValueText(ZnResultGetValue()), "could not create movie reference");
  EXPECT_EQ(ValueText(player_->GetFileName()), "no-such-movie.ogg");
}

TEST_F(PlayerTest, PausingPlayingAndRatesSendTheirMessages) {
  PrepareMovie();
  EXPECT_EQ(player_->GetRect().width, 320 + 2 * player_->GetBorderWidth());
  EXPECT_TRUE(player_->IsPaused());
  ASSERT_TRUE(player_->SetPaused(false));
  EXPECT_TRUE(SettablePlatformPlayer::last->playing);
  EXPECT_EQ(Log(), "playStarted ;");
  ClearLog();
  player_->SetPlayRate(0);
  player_->ApplyPlayRate();
  player_->ApplyPlayRate();
  EXPECT_EQ(Log(), "playPaused ;");
  ClearLog();
  player_->SetPlayRate(2);
  player_->ApplyPlayRate();
  EXPECT_EQ(Log(), "playStarted ;");
  EXPECT_EQ(SettablePlatformPlayer::last->rate, 2);
  // Stop pauses the platform player and keeps it; the player is unprepared.
  ZnPlatformPlayer* platform = player_->GetPlatformPlayer();
  ASSERT_TRUE(player_->Stop());
  EXPECT_EQ(player_->GetPlatformPlayer(), platform);
  EXPECT_FALSE(SettablePlatformPlayer::last->playing);
  EXPECT_FALSE(player_->IsPrepared());
}

TEST_F(PlayerTest, TimeReportsCoalesceIntoOneMessageWithTheTimeAtDelivery) {
  PrepareMovie();
  for (uint64_t time : {100, 200, 300}) {
    SettablePlatformPlayer::last->time = time;
    player_->HandleTimeChanged();
  }
  SettablePlatformPlayer::last->time = 450;
  DeliverAll();
  EXPECT_EQ(Log(), "time 450;");
  ClearLog();
  player_->HandleTimeChanged();
  DeliverAll();
  EXPECT_EQ(Log(), "time 450;");
}

TEST_F(PlayerTest, CallbacksAtOneTimeBothFire) {
  PrepareMovie("600,cueA\n600,cueB now\n1200,cueA");
  EXPECT_EQ(player_->CountCallbacks(), 3u);
  EXPECT_EQ(SettablePlatformPlayer::last->markers, (std::vector<uint64_t>{600, 600, 1200}));
  player_->FireCallbacks(600);
  DeliverAll();
  EXPECT_EQ(Log(), "cueA 600;cueB  now;");
  // An empty last line passes no markers.
  SettablePlatformPlayer::last->markers.clear();
  Held text(MakeString("600,cueA\n\n"));
  player_->SetCallbacks(static_cast<ZnStringRef>(text.get()));
  EXPECT_EQ(player_->CountCallbacks(), 1u);
  EXPECT_TRUE(SettablePlatformPlayer::last->markers.empty());
}

TEST_F(PlayerTest, SelectionTimesKeepTheirInvariant) {
  PrepareMovie();
  player_->SetSelectionTimes(500, 6000);
  player_->SyncSelection(true);
  EXPECT_EQ(Log(), "selectionChanged ;");
}

TEST_F(PlayerTest, ATransientPlayerDeletesItselfWhenPlaybackStops) {
  ZnPlatformPlayerSetFactory(SettablePlatformPlayer::Make);
  auto* transient = new ZnPlayer;
  fixture::SetScript(transient, Logged("on playStopped\n  put \"heard\" after gLog\nend playStopped\n"));
  ASSERT_TRUE(transient->ParseScript(false, true));
  Held name(MakeString("/dev/null"));
  transient->SetupTransient(static_cast<ZnStringRef>(name.get()), false);
  transient->Open();
  ASSERT_TRUE(transient->PlayMovie());
  ZnObjectRef held;
  held.Set(transient);
  transient->HandleMovieEnd();
  DeliverAll();
  EXPECT_EQ(held.Get(), nullptr);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(ZnPlayerListFindByName(ZnNAME("anything")), nullptr);
}

}  // namespace

namespace {

class PlayerPropertiesTest : public ObjectsTest {
 protected:
  // The property as text, or "<failed>".
  static std::string Read(ZnObject* object, uint32_t property) {
    ZnExecContext context(object, nullptr, nullptr);
    ZnExecValue value = ZnExecValueMakeNone();
    if (!object->GetProperty(context, 0, property, nullptr, false, value)) return "<failed>";
    ZnExecValue text = ZnExecValueMakeNone();
    ZnExecValueCopyAsType(context, value, kZnExecTypeStringRef, text);
    std::string result = text.type == kZnExecTypeStringRef ? ValueText(text.stringref) : "<no text>";
    ZnExecValueRelease(text);
    ZnExecValueRelease(value);
    return result;
  }
  static bool Write(ZnObject* object, uint32_t property, const char* text) {
    ZnExecContext context(object, nullptr, nullptr);
    Held string(MakeString(text));
    ZnExecValue value = ZnExecValueMakeNone();
    // A script's empty is a value; other texts are strings.
    if (*text == '\0') {
      value.valueref = static_cast<ZnValueRef>(string.get());
      value.type = kZnExecTypeValueRef;
    } else {
      value.stringref = static_cast<ZnStringRef>(string.get());
      value.type = kZnExecTypeStringRef;
    }
    return object->SetProperty(context, 0, property, nullptr, false, value);
  }
};

TEST_F(PlayerPropertiesTest, AnUnpreparedPlayerReadsAsAnEmptyMovie) {
  MakeScreen();
  auto* player = new ZnPlayer;
  fixture::Place(path().card, player);
  player->Open();
  // status, duration, timescale, moviecontrollerid, paused, trackcount,
  // currenttime, loadedtime, mediatypes, callbacks.
  const std::pair<uint32_t, const char*> reads[] = {{426, "paused"}, {412, "0"}, {422, "0"}, {427, "0"},
                                                    {425, "true"},   {429, "0"}, {411, "0"}, {428, "0"},
                                                    {432, ""},       {410, ""}};
  for (const auto& [property, expected] : reads) EXPECT_EQ(Read(player, property), expected) << property;
  ASSERT_TRUE(Write(player, 41, "150"));
  EXPECT_EQ(Read(player, 41), "100");
  ASSERT_TRUE(Write(player, 427, "7"));
  EXPECT_EQ(Read(player, 427), "0");
  EXPECT_EQ(Read(player, 420), "");
  // Without a movie the duration is 0: the selection ends at it.
  ASSERT_TRUE(Write(player, 420, "500"));
  EXPECT_EQ(Read(player, 420) + "-" + Read(player, 421), "500-0");
  ASSERT_TRUE(Write(player, 421, "200"));
  EXPECT_EQ(Read(player, 420) + "-" + Read(player, 421), "0-0");
  ASSERT_TRUE(Write(player, 420, ""));
  EXPECT_EQ(Read(player, 420) + "-" + Read(player, 421), "-");
}

}  // namespace

namespace {

class PlayerListTest : public ObjectsTest {};

TEST_F(PlayerListTest, TheListWalksPastAPlayerThatWent) {
  std::vector<std::unique_ptr<ZnPlayer>> players;
  for (const char* name : {"oldest", "middle", "newest"}) {
    players.push_back(std::make_unique<ZnPlayer>());
    players.back()->SetNameFromCString(name);
  }
  EXPECT_EQ(ZnPlayerListFirst(), players[2].get());
  players[1]->RemoveReferences();
  EXPECT_EQ(ZnPlayerListNext(players[2].get()), players[0].get());
  EXPECT_EQ(ZnPlayerListFindByName(ZnNAME("OLDEST")), players[0].get());
  players[1].reset();
  players[2].reset();
  EXPECT_EQ(ZnPlayerListFirst(), players[0].get());
  EXPECT_EQ(ZnPlayerListFindByPlatformPlayer(nullptr), players[0].get());
}

}  // namespace
