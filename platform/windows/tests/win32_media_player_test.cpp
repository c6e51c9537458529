// The media player's rules that need no movie: names it refuses before
// GStreamer is ever loaded, the volume as an attenuation and back, and an
// empty player's answers.
#include <gtest/gtest.h>

#include "windows/win32_media_player.h"

namespace {

// One counter takes all three kinds of report, so a single check can show that none of them came.
class NoReports : public ZnWin32MediaPlayerReports {
 public:
  void MarkerReached(uint64_t) override { ++reports; }
  void TimeChanged() override { ++reports; }
  void Finished() override { ++reports; }
  int reports = 0;
};

class Win32MediaPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player_ = ZnWin32MediaPlayer::Create(&reports_);
    ASSERT_NE(player_, nullptr);
  }
  // The player goes before reports_, which is a member of the fixture, so the receiver it was
  // given outlives it.
  void TearDown() override { delete player_; }

  NoReports reports_;
  ZnWin32MediaPlayer* player_ = nullptr;
};

TEST_F(Win32MediaPlayerTest, OnlyTheFourSchemesAndAbsolutePathsAreNames) {
  // The list has an unsupported scheme, a data URL, a bare file name and the empty string. Each is
  // refused at once, and LoadFailed already says so without a call of Tick or ReadBus.
  for (const char* url : {"rtsp://127.0.0.1/movie.ogg", "mms://host/movie", "data:,x", "movie.ogg", ""}) {
    EXPECT_FALSE(player_->LoadUrl(url)) << url;
    EXPECT_TRUE(player_->LoadFailed()) << url;
  }
  // A path must start at the root; a URL is not accepted here, even one whose scheme LoadUrl might
  // take.
  for (const char* path : {"movie.ogg", "./movie.ogg", "http://host/movie.ogg", ""}) {
    EXPECT_FALSE(player_->LoadPath(path)) << path;
    EXPECT_TRUE(player_->LoadFailed()) << path;
  }
}

TEST_F(Win32MediaPlayerTest, TheVolumeGoesThroughItsAttenuation) {
  const struct {
    uint16_t set;
    uint16_t reads;
  } cases[] = {{0, 0}, {1, 1}, {49, 49}, {50, 50}, {99, 99}, {100, 100}, {150, 100}};
  // The volume is stored as an attenuation, so the values next to the ends and the middle show
  // that the way there and back loses no step to rounding. Above 100 it is held at 100.
  for (const auto& each : cases) {
    player_->SetVolume(each.set);
    EXPECT_EQ(player_->GetVolume(), each.reads) << each.set;
  }
}

TEST_F(Win32MediaPlayerTest, AnEmptyPlayerAnswersAsAnEmptyMovie) {
  // A player that was never given a movie already counts as failed, so LoadFailed does not prove
  // that a load was tried.
  EXPECT_TRUE(player_->LoadFailed());
  EXPECT_FALSE(player_->IsPlaying());
  player_->Start(1.0);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_EQ(player_->GetDuration(), 0u);
  EXPECT_EQ(player_->GetCurrentTime(), 0u);
  EXPECT_EQ(player_->GetMediaTypes(), 0u);
  // Both start at 1, so the zeros below show that the call wrote them.
  uint16_t width = 1;
  uint16_t height = 1;
  player_->GetMovieSize(&width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  // The selection is kept without a movie.
  player_->SetSelectionStart(5);
  player_->SetSelectionEnd(9);
  EXPECT_EQ(player_->GetSelectionStart(), 5u);
  EXPECT_EQ(player_->GetSelectionEnd(), 9u);
  HWND window = nullptr;
  EXPECT_FALSE(player_->GetVideoWindow(&window));
  // Without a stack window none is needed.
  EXPECT_TRUE(player_->Attach(nullptr));
  player_->Tick();
  player_->ReadBus();
  EXPECT_EQ(reports_.reports, 0);
}

}  // namespace
