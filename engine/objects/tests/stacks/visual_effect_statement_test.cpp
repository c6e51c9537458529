// The visual effect command as scripts write it, down to the record it
// queues: the effect's name, its kind, direction, speed and image words
// (those inside the effect's text over the statement's own), its sound and
// its named arguments, in every form of the statement; and the parse errors
// of a second direction, a bad argument and a missing effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards_test_support.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "stacks/visual_effect_queue.h"

namespace {

std::string LastNames() {
  ZnStringRef text = nullptr;
  if (!ZnVisualEffectQueueLastPlayed(&text)) return "?";
  std::string names = objects_test::ValueText(text);
  ZnValueRelease(text);
  return names;
}

class VisualEffectStatementTest : public cards_test::CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    ZnVisualEffectQueueDiscard();
  }
  void TearDown() override {
    ZnVisualEffectQueueDiscard();
    CardsTest::TearDown();
  }
  // Runs the lines as the handler "t" of the stack; false when the script
  // does not parse.
  bool Run(const std::string& lines) {
    fixture::SetScript(path().stack, "on t\n" + lines + "\nend t\n");
    if (!path().stack->ParseScript(false, true)) return false;
    Send(path().stack, "t");
    return true;
  }
};

TEST_F(VisualEffectStatementTest, EveryFormQueuesItsWords) {
  struct Case {
    const char* lines;
    uint32_t kind, direction, speed, image;
    const char* sound;
    const char* name;
  };
  const Case cases[] = {
      {"visual effect dissolve", 17, 0, 32, 38, "", "dissolve"},
      {"visual dissolve", 17, 0, 32, 38, "", "dissolve"},
      {"visual effect wipe left", 27, 8, 32, 38, "", "wipe"},
      {"visual effect \"wipe left\" slowly", 27, 8, 31, 38, "", "wipe left"},
      {"visual effect barn door open very fast", 14, 4, 34, 38, "", "barn"},
      {"visual effect venetian blinds very slowly", 25, 0, 30, 38, "", "venetian"},
      {"visual effect iris close to black", 18, 3, 32, 37, "", "iris"},
      {"visual effect zoom in fast to grey", 28, 5, 33, 39, "", "zoom"},
      {"visual effect push up normal to gray", 20, 10, 32, 39, "", "push"},
      // A "very" with no speed word after it is kept as it is.
      {"visual effect reveal down very to inverse", 21, 7, 29, 40, "", "reveal"},
      {"visual effect scroll right slow to white", 22, 9, 31, 41, "", "scroll"},
      {"visual effect shrink to bottom", 23, 11, 32, 38, "", "shrink"},
      {"visual effect stretch from center very normal", 24, 12, 30, 38, "", "stretch"},
      {"visual effect checkerboard to card", 16, 0, 32, 38, "", "checkerboard"},
      {"visual effect curl", 47, 0, 32, 38, "", "curl"},
      {"visual effect flip up", 48, 10, 32, 38, "", "flip"},
      {"visual effect plain with sound \"beep\"", 19, 0, 32, 38, "beep", "plain"},
      {"visual effect plain with sound \"be\" & \"ep\"", 19, 0, 32, 38, "beep", "plain"},
      {"put \"chime\" into tSound\n  visual effect wipe right fast to black with sound tSound", 27, 9, 33, 37,
       "chime", "wipe"},
      // The words inside the effect's text count over the statement's own;
      // the statement's count where the text has none.
      {"put \"shrink to top slowly\" into tEffect\n  visual effect tEffect fast from bottom", 23, 13, 31, 38, "",
       "shrink to top slowly"},
      {"put \"stretch\" into tEffect\n  visual effect tEffect from top very fast", 24, 13, 34, 38, "", "stretch"},
      {"visual effect \"iris\" open to black", 18, 4, 32, 37, "", "iris"},
      // An effect of no kind is queued as written.
      {"visual effect \"sparkle\"", 0, 0, 32, 38, "", "sparkle"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.lines)) << c.lines << "\n" << objects_test::ErrorText(Znparseerrors);
    EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "") << c.lines;
    ASSERT_EQ(ZnVisualEffectQueueCount(), 1u) << c.lines;
    std::vector<ZnVisualEffect> taken = ZnVisualEffectQueueTake();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, c.kind) << c.lines;
    EXPECT_EQ(taken[0].direction, c.direction) << c.lines;
    EXPECT_EQ(taken[0].speed, c.speed) << c.lines;
    EXPECT_EQ(taken[0].image, c.image) << c.lines;
    EXPECT_EQ(taken[0].sound, c.sound) << c.lines;
    EXPECT_EQ(LastNames(), c.name) << c.lines;
    Znexecerrors->Clear();
  }
}

TEST_F(VisualEffectStatementTest, NamedArgumentsAreKeptInReverseOrderWithTheSound) {
  ASSERT_TRUE(Run("visual effect dissolve slowly with sound \"x\" and level 3 and target id 1 + 1"))
      << objects_test::ErrorText(Znparseerrors);
  ASSERT_EQ(ZnVisualEffectQueueCount(), 1u);
  EXPECT_EQ(ZnVisualEffectQueueArguments(0), (std::vector<std::string>{"target id=2", "level=3"}));
  std::vector<ZnVisualEffect> taken = ZnVisualEffectQueueTake();
  EXPECT_EQ(taken[0].sound, "x");
  EXPECT_EQ(taken[0].speed, 31u);

  // Arguments without a sound, and the sound after them.
  ASSERT_TRUE(Run("visual effect \"wipe up\" with cutoff 7 and sound \"y\""));
  EXPECT_EQ(ZnVisualEffectQueueArguments(0), (std::vector<std::string>{"cutoff=7"}));
  taken = ZnVisualEffectQueueTake();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].sound, "y");
  EXPECT_EQ(taken[0].direction, 10u);
}

TEST_F(VisualEffectStatementTest, EffectsQueueInTheOrderTheyCome) {
  ASSERT_TRUE(Run("visual effect dissolve\n  visual effect wipe left with sound \"s\"\n  visual effect plain"));
  std::vector<ZnVisualEffect> taken = ZnVisualEffectQueueTake();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].kind, 17u);
  EXPECT_EQ(taken[1].kind, 27u);
  EXPECT_EQ(taken[1].sound, "s");
  EXPECT_EQ(taken[2].kind, 19u);
  EXPECT_EQ(LastNames(), "dissolve\nwipe\nplain");
  EXPECT_EQ(ZnVisualEffectQueueCount(), 0u);
}

TEST_F(VisualEffectStatementTest, ParseErrors) {
  struct Case {
    const char* lines;
    int error;
  };
  const Case cases[] = {
      {"visual effect wipe left right", 444},
      {"visual effect dissolve with 3", 471},
      {"visual effect dissolve with level", 471},
      {"visual effect", 448},
  };
  for (const Case& c : cases) {
    Znparseerrors->Clear();
    EXPECT_FALSE(Run(c.lines)) << c.lines;
    const std::string errors = objects_test::ErrorText(Znparseerrors);
    EXPECT_EQ(errors.substr(0, errors.find(',')), std::to_string(c.error)) << c.lines << "\n" << errors;
  }
  Znparseerrors->Clear();
}

}  // namespace
