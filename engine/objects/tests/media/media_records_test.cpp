// The records of the media classes (tags 16, 17, 19, 20, 21 and 23) come
// back from every file version, with the field rules of each: the player's
// rate as a fraction of ±10 and its times as their low 32 bits, the video
// clip's scale times 65535 and its optional fields, the audio clip's
// loudness only when it is not 100.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/audio_clip.h"
#include "objects/color_palette.h"
#include "objects/eps.h"
#include "objects/magnifier.h"
#include "objects/player.h"
#include "objects/video_clip.h"
#include "objects_test_support.h"
#include "stack_file_test_support.h"

namespace {

using objects_test::ObjectsTest;
using objects_test::ValueText;

class MediaRecordsTest : public ObjectsTest {
 protected:
  // Saves the object, checks its tag, and loads the rest into a new one of
  // the same class, which must read exactly the record.
  template <typename Class>
  std::unique_ptr<Class> RoundTrip(Class& object, uint8_t tag, uint32_t version, Bytes* r_bytes = nullptr) {
    WriteHandle out;
    EXPECT_EQ(object.Save(out.get(), false, false, version), kZnIOStatusOk);
    Bytes bytes = out.Take();
    EXPECT_FALSE(bytes.empty());
    if (bytes.empty()) return nullptr;
    EXPECT_EQ(bytes[0], tag);
    if (r_bytes != nullptr) *r_bytes = bytes;
    ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("ee")}));
    auto back = std::make_unique<Class>();
    EXPECT_EQ(back->Load(in.get(), version), kZnIOStatusOk) << version;
    EXPECT_EQ(ZnIOGetRemaining(in.get()), 1u) << version;
    return back;
  }
  static ZnStringRef Text(const char* text) {
    ZnStringRef string = nullptr;
    EXPECT_TRUE(ZnStringCreateWithCString(text, &string));
    return string;
  }
};

// Where a big-endian 32-bit value occurs in the bytes.
bool HasWord(const Bytes& bytes, uint32_t word) {
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    const uint32_t value = (uint32_t{bytes[i]} << 24) | (uint32_t{bytes[i + 1]} << 16) |
                           (uint32_t{bytes[i + 2]} << 8) | bytes[i + 3];
    if (value == word) return true;
  }
  return false;
}

constexpr uint32_t kVersions[] = {2400, 5500, 7000, 8100};

TEST_F(MediaRecordsTest, EveryClassComesBackFromEveryVersion) {
  for (uint32_t version : kVersions) {
    SCOPED_TRACE(version);

    ZnPlayer player;
    Held name(MakeString("movie.ogg"));
    Held callbacks(MakeString("10,first\n20,second two"));
    player.SetFileName(static_cast<ZnStringRef>(name.get()));
    player.SetCallbacks(static_cast<ZnStringRef>(callbacks.get()));
    player.SetSelectionTimes(0x100000005ull, 0x200000007ull);
    player.SetPlayRate(1.0);
    Bytes bytes;
    auto back_player = RoundTrip(player, 23, version, &bytes);
    ASSERT_NE(back_player, nullptr);
    EXPECT_TRUE(HasWord(bytes, 214748364u));
    EXPECT_NEAR(back_player->GetPlayRate(), 0.999999996740371, 1e-15);
    EXPECT_EQ(back_player->GetStartTime(), 5u);
    EXPECT_EQ(back_player->GetEndTime(), 7u);
    EXPECT_EQ(ValueText(back_player->GetFileName()), "movie.ogg");
    EXPECT_EQ(ValueText(back_player->GetCallbacks()), "10,first\n20,second two");
    player.SetPlayRate(12.5);
    back_player = RoundTrip(player, 23, version, &bytes);
    EXPECT_TRUE(HasWord(bytes, 0x80000000u));
    EXPECT_NEAR(back_player->GetPlayRate(), -10.0, 1e-8);

    ZnVideoClip fresh;
    Bytes fresh_bytes;
    auto back_fresh = RoundTrip(fresh, 21, version, &fresh_bytes);
    uint16_t rate = 0;
    EXPECT_FALSE(back_fresh->GetFrameRate(&rate));
    EXPECT_EQ(back_fresh->GetScale(), 1.0);
    ZnVideoClip video;
    const uint8_t movie[] = {'O', 'g', 'g', 'S', 0, 1, 2};
    ASSERT_TRUE(video.SetData(movie, sizeof movie));
    video.SetScale(0.5);
    const uint16_t frames = 25;
    video.SetFrameRate(&frames);
    auto back_video = RoundTrip(video, 21, version, &bytes);
    EXPECT_TRUE(HasWord(bytes, 32767u));
    EXPECT_EQ(bytes.size(), fresh_bytes.size() + sizeof movie + 2 + 4);
    EXPECT_DOUBLE_EQ(back_video->GetScale(), 32767 / 65535.0);
    ASSERT_TRUE(back_video->GetFrameRate(&rate));
    EXPECT_EQ(rate, 25);
    EXPECT_EQ(Bytes(back_video->GetData(), back_video->GetData() + back_video->GetSize()),
              Bytes(movie, movie + sizeof movie));
    video.SetFrameRate(nullptr);
    RoundTrip(video, 21, version, &bytes);
    EXPECT_EQ(bytes.size(), fresh_bytes.size() + sizeof movie + 4);

    ZnAudioClip audio;
    const uint8_t samples[] = {1, 2, 3, 4, 5, 6};
    Held clip_name(MakeString("bell.raw"));
    ASSERT_TRUE(audio.Import(static_cast<ZnStringRef>(clip_name.get()), samples, sizeof samples));
    Bytes loud;
    auto back_audio = RoundTrip(audio, 20, version, &loud);
    EXPECT_EQ(back_audio->GetSize(), sizeof samples);
    EXPECT_EQ(back_audio->GetFormat().rate, 11000);
    EXPECT_EQ(back_audio->GetLoudness(), 100);
    audio.SetLoudness(40);
    back_audio = RoundTrip(audio, 20, version, &bytes);
    EXPECT_EQ(bytes.size(), loud.size() + 2);
    EXPECT_EQ(back_audio->GetLoudness(), 40);

    ZnEps eps;
    const char document[] = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 20 110 220\n%%Page: 1 1\nshowpage\n";
    Held eps_name(MakeString("/tmp/logo.eps"));
    ASSERT_TRUE(eps.Import(static_cast<ZnStringRef>(eps_name.get()), reinterpret_cast<const uint8_t*>(document),
                           sizeof document - 1));
    auto back_eps = RoundTrip(eps, 19, version);
    EXPECT_EQ(back_eps->GetPostScript().size(), sizeof document - 1);
    EXPECT_EQ(back_eps->GetBoxX(), 10);
    EXPECT_EQ(back_eps->GetBoxWidth(), 100);
    EXPECT_EQ(back_eps->GetBoxHeight(), 200);
    EXPECT_DOUBLE_EQ(back_eps->GetXScale(), 32767 / 65535.0);
    EXPECT_EQ(back_eps->GetPageOffsets(), eps.GetPageOffsets());

    ZnColorPalette palette;
    RoundTrip(palette, 17, version);
    ZnMagnifier magnifier;
    RoundTrip(magnifier, 16, version);
  }
}

// A stored scale n reads as n / 65535, whose product with 65535 may come
// out just below n: saving takes it as n, not n - 1, so that every save of
// a file keeps its scales (the video clip's and the EPS's alike). A scale
// that was never stored is still taken toward zero.
TEST_F(MediaRecordsTest, AStoredScaleIsWrittenBackAsItWasStored) {
  const std::vector<int32_t> stored = {116, 1, 3, 65535, 196612, 2147483647, -116, -2147483647, 0};
  for (uint32_t version : kVersions) {
    for (int32_t number : stored) {
      SCOPED_TRACE(std::to_string(version) + " " + std::to_string(number));
      ZnVideoClip video;
      video.SetScale(number / 65535.0);
      Bytes bytes;
      auto back_video = RoundTrip(video, 21, version, &bytes);
      EXPECT_TRUE(HasWord(bytes, static_cast<uint32_t>(number)));
      Bytes again;
      RoundTrip(*back_video, 21, version, &again);
      EXPECT_EQ(again, bytes);
    }
  }
  // Taken toward zero: 0.5 and -0.5 are 32767.5 and -32767.5 units.
  ZnVideoClip half;
  half.SetScale(-0.5);
  Bytes bytes;
  EXPECT_DOUBLE_EQ(RoundTrip(half, 21, 8100, &bytes)->GetScale(), -32767 / 65535.0);
  EXPECT_TRUE(HasWord(bytes, static_cast<uint32_t>(-32767)));
}

TEST_F(MediaRecordsTest, SizesThatOutrunTheRecordAreRefused) {
  ZnVideoClip video;
  WriteHandle out;
  ASSERT_EQ(video.Save(out.get(), false, false, 8100), kZnIOStatusOk);
  Bytes bytes = out.Take();
  // The size word follows the common record: make it claim far more than
  // the record holds.
  ZnVideoClip probe;
  const uint8_t one[] = {9};
  ASSERT_TRUE(probe.SetData(one, 1));
  WriteHandle probe_out;
  ASSERT_EQ(probe.Save(probe_out.get(), false, false, 8100), kZnIOStatusOk);
  Bytes probe_bytes = probe_out.Take();
  size_t at = 0;
  for (size_t i = 0; i + 5 <= probe_bytes.size(); ++i)
    if (probe_bytes[i] == 0 && probe_bytes[i + 1] == 0 && probe_bytes[i + 2] == 0 && probe_bytes[i + 3] == 1 &&
        probe_bytes[i + 4] == 9)
      at = i;
  ASSERT_GT(at, 0u);
  probe_bytes[at] = 0x7f;
  ReadHandle in(Bytes(probe_bytes.begin() + 1, probe_bytes.end()));
  ZnVideoClip back;
  EXPECT_NE(back.Load(in.get(), 8100), kZnIOStatusOk);
}

}  // namespace
