// The play, prepare and record statements: each form reaches the media
// operation of its kind with the words' operation code. A clip that is
// named takes pause over stepping; the last video takes stepping over
// pause. A recording fake stands in for the media objects.
#include <gtest/gtest.h>

#include <string>

#include "script/media_interface.h"
#include "script_test_support.h"

namespace {

using script_test::ErrorText;
using script_test::ScriptTest;

// A null string becomes "-", so the log tells it from an empty one: null options would show as
// "[-]", empty options show as "[]".
std::string Text(ZnStringRef text) { return text != nullptr ? Utf8Text(text) : "-"; }

// Writes one line per call: the operation and what it was given.
class RecordingMedia : public ZnMediaInterface {
 public:
  void PlayAudioClip(ZnExecContext&, ZnObjectBase* stack, uint32_t selector, ZnStringRef clip,
                     bool looping) override {
    // " stack" is added when a stack was passed. The expected lines for plain audio clips lack it,
    // so they also check that the stack is null.
    log += "audio " + Text(clip) + " " + std::to_string(selector) + (looping ? " looping" : "") +
           (stack != nullptr ? " stack" : "") + "\n";
  }
  ZnNameRef PollSound() override { return nullptr; }
  void StopPlaying(ZnExecContext&) override { log += "stop all\n"; }
  void PlayVideoClip(ZnExecContext&, ZnObjectBase*, uint32_t selector, ZnStringRef clip, bool looping,
                     const ZnPoint* location, ZnStringRef options, bool prepare) override {
    // The first part is made a std::string so that the additions after it join text instead of
    // working on pointers. The location is read when it is not null: looping at 3,4 with options
    // "o" gives "video v 28 looping at 3,4 [o]".
    log += std::string(prepare ? "prepare " : "video ") + Text(clip) + " " + std::to_string(selector) +
           (looping ? " looping" : "") +
           (location != nullptr ? " at " + std::to_string(location->x) + "," + std::to_string(location->y) : "") +
           " [" + Text(options) + "]\n";
  }
  void PlayVideoOperation(ZnExecContext&, ZnObjectBase*, uint32_t selector, ZnStringRef clip,
                          uint32_t operation) override {
    log += "video op " + Text(clip) + " " + std::to_string(selector) + " " + std::to_string(operation) + "\n";
  }
  void PlayLastVideoOperation(ZnExecContext&, uint32_t operation) override {
    log += "last video op " + std::to_string(operation) + "\n";
  }
  void PlayPlayerOperation(ZnExecContext&, ZnObjectBase*, uint32_t selector, ZnStringRef clip, uint32_t kind,
                           uint32_t operation) override {
    log += "player op " + Text(clip) + " " + std::to_string(selector) + " " + std::to_string(kind) + " " +
           std::to_string(operation) + "\n";
  }
  // From here on the operations leave no line in the log, so a call to one of them would not
  // change what the tests compare.
  void StartPlayer(ZnExecContext&, ZnObjectBase*) override {}
  void StopPlayingObject(ZnExecContext&, ZnObjectBase*) override {}
  bool ListMovies(ZnStringRef* r_list) override { return ZnStringCreateWithCString("", r_list); }
  uint16_t GetPlayLoudness() override { return 100; }
  void SetPlayLoudness(uint16_t) override {}
  uint32_t GetPlayDestination() override { return 1; }
  void SetPlayDestination(uint32_t) override {}
  const char* GetMediaVersion() override { return "test"; }

  // Grows with each logged call until Calls clears it, so several calls from one statement would
  // show as several lines in order.
  std::string log;
};

class StatementPlayTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The script side is given the address of a member of this fixture, so TearDown has to
    // withdraw it before the fixture goes away.
    ZnScriptSetMediaInterface(&media_);
  }
  void TearDown() override {
    ZnScriptSetMediaInterface(nullptr);
    ScriptTest::TearDown();
  }
  // The calls that the one statement makes.
  std::string Calls(const std::string& statement) {
    // The log is emptied first because one test passes many statements through the same fake. The
    // statement is then wrapped in a handler t, loaded and run. The checks do not stop the test,
    // so a statement that fails to load still returns its log to be compared.
    media_.log.clear();
    EXPECT_TRUE(Load("on t\n  " + statement + "\nend t\n")) << statement;
    EXPECT_EQ(Run("t"), kZnExecStatusNormal) << statement;
    return media_.log;
  }

  RecordingMedia media_;
};

TEST_F(StatementPlayTest, EachFormReachesItsOperation) {
  struct Case {
    const char* statement;
    const char* calls;
  };
  // A clip given by name arrives with selector 28, one given by id with 27. A player without a
  // layer word gets the same 46 as a card player, a bg player gets 45. Tempo and its notes parse
  // but do not appear in the call. A step without a direction before a named video clip is
  // dropped, and the clip starts as with a plain play.
  const Case cases[] = {
      {"play \"a\"", "audio a 28\n"},
      {"play audioClip \"a\" looping", "audio a 28 looping\n"},
      {"play ac id 3", "audio 3 27\n"},
      {"play \"a\" tempo 120", "audio a 28\n"},
      {"play \"a\" tempo 120 \"c4 d4\"", "audio a 28\n"},
      {"play url \"a\"", "audio a 28\n"},
      {"play stop", "stop all\n"},
      {"play videoClip \"v\"", "video v 28 []\n"},
      {"play vc \"v\" looping at 3,4 options \"o\"", "video v 28 looping at 3,4 [o]\n"},
      {"prepare videoClip \"v\" at 5,6", "prepare v 28 at 5,6 []\n"},
      {"play video \"f.mov\"", "video f.mov 28 []\n"},
      {"prepare video \"f.mov\"", "prepare f.mov 28 []\n"},
      {"play player \"p\"", "player op p 28 46 0\n"},
      {"play resume bg player id 7", "player op 7 27 45 8\n"},
      {"play step back card player \"p\"", "player op p 28 46 2\n"},
      {"play step forward", "last video op 3\n"},
      {"play step back", "last video op 2\n"},
      {"play step stop", "last video op 10\n"},
      {"play resume videoClip \"v\"", "video op v 28 8\n"},
      {"play step videoClip \"v\"", "video v 28 []\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Calls(c.statement), c.calls) << c.statement;
}

// A step needs its direction when no clip follows.
TEST_F(StatementPlayTest, AStepWithoutADirectionOrAClipDoesNotParse) {
  EXPECT_FALSE(Load("on t\n  play step\nend t\n"));
  // rfind with position 0 can match at the very start alone, so this requires the error text to
  // begin with "274,2,".
  EXPECT_EQ(ErrorText(Znparseerrors).rfind("274,2,", 0), 0u) << ErrorText(Znparseerrors);
}

// With several of the words in one statement the two orders differ.
TEST_F(StatementPlayTest, ANamedClipTakesPauseOverSteppingTheLastVideoTheOtherWay) {
  // Forward alone gives operation 3 and pause gives 6. With a named clip the 6 wins here; the same
  // words without a clip give 3 below.
  EXPECT_EQ(Calls("play step forward pause videoClip \"v\""), "video op v 28 6\n");
  EXPECT_EQ(Calls("play step back pause player \"p\""), "player op p 28 46 6\n");
  EXPECT_EQ(Calls("play step forward pause"), "last video op 3\n");
  EXPECT_EQ(Calls("play step back pause resume"), "last video op 2\n");
  // Stop comes before resume in both orders.
  EXPECT_EQ(Calls("play step stop"), "last video op 10\n");
  // Resume is written before stop, yet the result is stop's 10 and not resume's 8, so the order of
  // the words in the script does not decide.
  EXPECT_EQ(Calls("play step resume stop videoClip \"v\""), "video op v 28 10\n");
}

}  // namespace
