// The players that playing and preparing video clips make, over the
// settable platform player: a prepared clip leaves a hidden, one-pixel
// player named after the clip, which a later play by that name starts
// instead of making a second one; stopping a clip's player deletes it while
// a card's player is only paused, and starting a player plays it; the movie function lists the clips'
// players; and a player that is not there sets "videoClip is not playing".
#include <string>

#include "objects/deletion_pool.h"
#include "objects/platform_player.h"
#include "objects/player.h"
#include "objects/stack.h"
#include "objects/video_clip.h"
#include "objects_test_support.h"
#include "runtime/multimedia_ops.h"
#include "script/exec_context_ops.h"
#include "script/media_interface.h"
#include "settable_platform_player.h"

namespace {

using objects_test::ObjectsTest;
using objects_test::ValueText;

class VideoClipPlayersTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MakeScreen();
    ZnPlatformPlayerSetFactory(SettablePlatformPlayer::Make);
    Zndefaultstack.Set(path().stack);
    clip_ = new ZnVideoClip;
    const uint8_t bytes[] = {'m', 'o', 'v', 'i', 'e'};
    ASSERT_TRUE(clip_->SetData(bytes, sizeof bytes));
    ASSERT_TRUE(clip_->SetNameFromCString("intro"));
    clip_->SetId(path().stack->NewObjectId());
    path().stack->AppendVideoClip(clip_);
  }
  void TearDown() override {
    for (ZnPlayer* player = ZnPlayerListFirst(); player != nullptr;) {
      ZnPlayer* next = ZnPlayerListNext(player);
      if (player->IsTransient()) player->Stop();
      player = next;
    }
    // The stopped players go before the fixture's objects do.
    ZnDeletionPoolDrain();
    ZnPlatformPlayerSetFactory(nullptr);
    Zndefaultstack.Set(nullptr);
    ObjectsTest::TearDown();
  }

  static uint32_t CountNamed(const char* name) {
    uint32_t count = 0;
    for (ZnPlayer* player = ZnPlayerListFirst(); player != nullptr; player = ZnPlayerListNext(player))
      if (ValueText(player->GetName()) == name) ++count;
    return count;
  }

  static std::string Movies() {
    ZnExecContext context;
    ZnStringRef list = nullptr;
    ZnMultimediaEvalMovie(context, &list);
    std::string text = ValueText(list);
    ZnValueRelease(list);
    return text;
  }

  ZnVideoClip* clip_ = nullptr;
};

TEST_F(VideoClipPlayersTest, APreparedClipIsFoundByNameWhenPlayed) {
  ZnExecContext context(path().stack, nullptr, nullptr);
  Held name(MakeString("intro"));
  ZnPoint at{30, 40};
  ZnMultimediaExecPrepareVideoClip(context, nullptr, kZnMediaSelectorName, static_cast<ZnStringRef>(name.get()),
                                   false, &at, nullptr);
  ASSERT_FALSE(context.IsFailedStatus());
  ZnPlayer* prepared = ZnPlayerListFirst();
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(ValueText(prepared->GetName()), "intro");
  EXPECT_TRUE(prepared->IsTransient());
  EXPECT_TRUE(prepared->IsPrepared());
  EXPECT_EQ(prepared->GetFlags() & kZnObjectFlagVisible, 0u);
  EXPECT_EQ(prepared->GetFlags() & kZnObjectFlagShowBorder, 0u);
  EXPECT_EQ(prepared->GetRect().x, 30);
  EXPECT_EQ(prepared->GetRect().y, 40);
  EXPECT_EQ(prepared->GetRect().width, 1u);
  EXPECT_EQ(prepared->GetRect().height, 1u);
  ASSERT_NE(SettablePlatformPlayer::last, nullptr);
  EXPECT_FALSE(SettablePlatformPlayer::last->playing);
  EXPECT_EQ(Movies(), "intro");

  // Played by its name (in any case) the prepared player starts; no second
  // player is made.
  Held other_case(MakeString("INTRO"));
  ZnMultimediaExecPlayVideoClip(context, nullptr, kZnMediaSelectorName, static_cast<ZnStringRef>(other_case.get()),
                                false, nullptr, nullptr);
  EXPECT_EQ(CountNamed("intro"), 1u);
  EXPECT_EQ(ZnPlayerListFirst(), prepared);
  EXPECT_TRUE(SettablePlatformPlayer::last->playing);

  // Preparing again always makes another player.
  ZnMultimediaExecPrepareVideoClip(context, nullptr, kZnMediaSelectorName, static_cast<ZnStringRef>(name.get()),
                                   true, nullptr, nullptr);
  EXPECT_EQ(CountNamed("intro"), 2u);
  EXPECT_EQ(Movies(), "intro\nintro");
}

TEST_F(VideoClipPlayersTest, WithoutALocationThePlayerStandsInTheCardsMiddle) {
  ZnExecContext context(path().stack, nullptr, nullptr);
  Held id(MakeString(std::to_string(clip_->GetId())));
  ZnMultimediaExecPlayVideoClip(context, path().stack, kZnMediaSelectorId, static_cast<ZnStringRef>(id.get()), true,
                                nullptr, nullptr);
  ZnPlayer* player = ZnPlayerListFirst();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(ValueText(player->GetName()), "intro");
  ZnObject* card = path().stack->GetCurrentCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(player->GetRect().x, card->GetRect().width / 2);
  EXPECT_EQ(player->GetRect().y, card->GetRect().height / 2);
  EXPECT_NE(player->GetFlags() & kZnObjectFlagVisible, 0u);
  EXPECT_NE(player->GetFlags() & kZnPlayerFlagLooping, 0u);
  EXPECT_TRUE(SettablePlatformPlayer::last->playing);
}

TEST_F(VideoClipPlayersTest, StopDeletesAClipsPlayerAndPausesACardsPlayer) {
  ZnExecContext context(path().stack, nullptr, nullptr);
  Held name(MakeString("intro"));
  ZnMultimediaExecPlayVideoClip(context, nullptr, kZnMediaSelectorName, static_cast<ZnStringRef>(name.get()), false,
                                nullptr, nullptr);
  ZnObjectRef made;
  made.Set(ZnPlayerListFirst());
  ASSERT_NE(made.Get(), nullptr);
  ZnMultimediaExecPlayVideoOperation(context, nullptr, kZnMediaSelectorName, static_cast<ZnStringRef>(name.get()),
                                     kZnMediaOperationStop);
  ZnDeletionPoolDrain();
  EXPECT_EQ(made.Get(), nullptr);
  EXPECT_EQ(Movies(), "done");

  // A player of the card, stopped as an object, pauses and stays.
  auto* card_player = new ZnPlayer;
  fixture::Place(path().card, card_player);
  Held file(MakeString("/dev/null"));
  card_player->SetFileName(static_cast<ZnStringRef>(file.get()));
  card_player->Open();
  ASSERT_TRUE(card_player->PlayMovie());
  ZnMultimediaExecStopPlayingObject(context, card_player);
  EXPECT_TRUE(card_player->IsPrepared());
  EXPECT_NE(card_player->GetState() & kZnPlayerStatePaused, 0u);
  EXPECT_EQ(Movies(), "done");
  // Started again it plays from where it was.
  ZnMultimediaExecStartPlayer(context, card_player);
  EXPECT_EQ(card_player->GetState() & kZnPlayerStatePaused, 0u);
  EXPECT_TRUE(SettablePlatformPlayer::last->playing);
  // A player that was never prepared loads its movie when started.
  auto* second = new ZnPlayer;
  fixture::Place(path().card, second);
  second->Open();
  Held other(MakeString("/dev/zero"));
  second->SetFileName(static_cast<ZnStringRef>(other.get()));
  second->Stop();
  ASSERT_FALSE(second->IsPrepared());
  ZnMultimediaExecStartPlayer(context, second);
  EXPECT_TRUE(second->IsPrepared());
  EXPECT_TRUE(SettablePlatformPlayer::last->playing);
}

TEST_F(VideoClipPlayersTest, APlayerThatIsNotThereSetsTheResult) {
  ZnExecContext context(path().stack, nullptr, nullptr);
  Held name(MakeString("nobody"));
  ZnMultimediaExecPlayVideoOperation(context, nullptr, kZnMediaSelectorName, static_cast<ZnStringRef>(name.get()),
                                     kZnMediaOperationPause);
  EXPECT_EQ(ValueText(ZnResultGetValue()), "videoClip is not playing");
  ZnResultClear();
  ZnMultimediaExecPlayLastVideoOperation(context, kZnMediaOperationStepForward);
  EXPECT_EQ(ValueText(ZnResultGetValue()), "videoClip is not playing");
}

}  // namespace
