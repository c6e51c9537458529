// Audio clips: sounds that sox makes at test time are imported with their
// formats, play on ALSA's null device until the poll ends them, and without
// a device end with "playStopped" after their duration on the engine clock;
// played clips save as the record rules say; short and lying files fail.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/pending_messages.h"
#include "media/audio_import.h"
#include "objects/audio_clip.h"
#include "objects/stack.h"
#include "objects_test_support.h"
#include "runtime/multimedia_ops.h"
#include "script/media_interface.h"
#include "stack_file_test_support.h"
#include "winapi/wave_out.h"

namespace {

using objects_test::ObjectsTest;
using objects_test::ValueText;

// A folder of the test's own, removed at the end.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/kestrova-audio-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs sox with the arguments; the test fails when sox is missing or fails.
void Sox(const std::vector<std::string>& arguments) {
  std::string command = "timeout 20 sox";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "sox failed or is missing: " << command;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An ALSA configuration of the test's own; read when the device first opens.
void UseAlsaConfiguration(const Scratch& scratch, const std::string& text) {
  const std::string path = scratch / "asoundrc";
  std::ofstream(path) << text;
  setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
}

class AudioClipTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MakeScreen();
    ZnScreenSetClock([](void* now) { return *static_cast<double*>(now); }, &now_);
    Zndefaultstack.Set(path().stack);
  }
  void TearDown() override {
    ZnEngineStopAudioClip();
    ZnScreenSetClock(nullptr, nullptr);
    Zndefaultstack.Set(nullptr);
    ObjectsTest::TearDown();
  }
  // A clip imported from a file that sox makes from a tenth of a second of
  // a tone.
  void Import(ZnAudioClip& clip, const std::string& file, const std::vector<std::string>& format) {
    std::vector<std::string> arguments = {"-n"};
    arguments.insert(arguments.end(), format.begin(), format.end());
    arguments.push_back(scratch_ / file);
    for (const char* word : {"synth", "0.1", "sine", "440"}) arguments.push_back(word);
    Sox(arguments);
    const Bytes bytes = ReadFile(scratch_ / file);
    ASSERT_FALSE(bytes.empty());
    Held name(MakeString(scratch_ / file));
    ASSERT_TRUE(clip.Import(static_cast<ZnStringRef>(name.get()), bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(ValueText(clip.GetName()), file);
  }
  Bytes Saved(ZnAudioClip& clip) {
    WriteHandle out;
    EXPECT_EQ(clip.Save(out.get(), false, false, 8100), kZnIOStatusOk);
    return out.Take();
  }

  Scratch scratch_;
  double now_ = 1000;
};

struct Case {
  const char* file;
  std::vector<std::string> format;
  uint16_t expected_format;
  uint16_t sample_size;
  uint16_t rate;
  uint32_t frames;
};

TEST_F(AudioClipTest, SoxSoundsImportWithTheirFormats) {
  const Case cases[] = {
      {"mulaw.au", {"-r", "8000", "-c", "1", "-e", "u-law"}, kZnAudioFormatMuLaw, 1, 8000, 800},
      {"linear.au", {"-r", "8000", "-c", "1", "-e", "signed-integer", "-b", "16"}, kZnAudioFormatLinear, 2, 8000, 800},
      {"eight.aiff", {"-r", "22050", "-c", "1", "-b", "8"}, kZnAudioFormatLinear, 1, 22050, 2205},
      {"sixteen.aiff", {"-r", "22050", "-c", "2", "-b", "16"}, kZnAudioFormatLinear, 2, 22050, 2205},
      {"eight.wav", {"-r", "44100", "-c", "1", "-b", "8"}, kZnAudioFormatOutput, 1, 44100, 4410},
      {"sixteen.wav", {"-r", "44100", "-c", "2", "-b", "16"}, kZnAudioFormatOutput, 2, 44100, 4410},
      {"wide.wav", {"-r", "44100", "-c", "1", "-b", "24"}, kZnAudioFormatOutput, 3, 44100, 4410},
      {"fast.wav", {"-r", "96000", "-c", "1", "-b", "16"}, kZnAudioFormatOutput, 2, 30464, 9600},
      {"fast24.wav", {"-r", "96000", "-c", "1", "-b", "24"}, kZnAudioFormatOutput, 3, 30464, 9600},
      {"plain.raw", {"-r", "8000", "-c", "1", "-e", "signed-integer", "-b", "8"}, kZnAudioFormatLinear, 1, 11000, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ZnAudioClip clip;
    Import(clip, c.file, c.format);
    const uint16_t channels = std::string(c.file).rfind("sixteen", 0) == 0 ? 2 : 1;
    EXPECT_EQ(clip.GetFormat().format, c.expected_format);
    EXPECT_EQ(clip.GetFormat().sample_size, c.sample_size);
    EXPECT_EQ(clip.GetFormat().rate, c.rate);
    EXPECT_EQ(clip.GetFormat().channels, channels);
    EXPECT_EQ(clip.GetSize(), c.frames * c.sample_size * channels);
  }
}

TEST_F(AudioClipTest, ShortAndLyingFilesFail) {
  ZnAudioClip clip;
  Import(clip, "good.wav", {"-r", "8000", "-c", "1", "-b", "16"});
  Bytes good = ReadFile(scratch_ / "good.wav");
  Held name(MakeString("x"));
  auto refused = [&](Bytes bytes) {
    ZnAudioImport import;
    return !ZnAudioImportDecode(bytes.data(), static_cast<uint32_t>(bytes.size()), &import);
  };
  // Cut inside the samples: the data chunk claims more than is there.
  EXPECT_TRUE(refused(Bytes(good.begin(), good.end() - 10)));
  // A "fmt " chunk too short for its fields.
  EXPECT_TRUE(refused(Concat({Hex("'RIFF' 14 00 00 00 'WAVE' 'fmt ' 04 00 00 00 01 00 01 00")})));
  // A ".snd" header that names more header than the file holds.
  EXPECT_TRUE(refused(Concat({Hex("'.snd' 00 00 ff ff 00 00 00 08 00 00 00 01 00 00 1f 40 00 00 00 01")})));
  EXPECT_TRUE(refused(Hex("'.snd' 00 00 00 18")));
  // AIFF without "SSND", and one whose "SSND" is too short for its fields.
  EXPECT_TRUE(refused(Hex("'FORM' 00 00 00 04 'AIFF'")));
  EXPECT_TRUE(refused(Hex("'FORM' 00 00 00 10 'AIFF' 'SSND' 00 00 00 04 00 00 00 00")));
  EXPECT_TRUE(refused(Bytes()));
  // An unknown file is raw samples at 11000.
  EXPECT_FALSE(refused(Hex("01 02 03")));
  EXPECT_FALSE(clip.Import(static_cast<ZnStringRef>(name.get()), nullptr, 0));
}

TEST_F(AudioClipTest, PlayedClipsSaveAsTheRecordRulesSay) {
  UseAlsaConfiguration(scratch_, "pcm.!default { type hw card 99 }\n");
  ZnAudioClip mulaw;
  Import(mulaw, "tone.au", {"-r", "8000", "-c", "1", "-e", "u-law"});
  const Bytes before = Saved(mulaw);
  EXPECT_FALSE(mulaw.Play());
  EXPECT_EQ(mulaw.GetFormat().format, kZnAudioFormatOutput);
  EXPECT_EQ(Saved(mulaw), before);
  EXPECT_EQ(mulaw.GetFormat().format, kZnAudioFormatMuLaw);

  ZnAudioClip aiff;
  Import(aiff, "tone.aiff", {"-r", "8000", "-c", "1", "-b", "16"});
  const Bytes raw(aiff.GetData(), aiff.GetData() + aiff.GetSize());
  EXPECT_FALSE(aiff.Play());
  ASSERT_EQ(aiff.GetSize(), raw.size());
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    ASSERT_EQ(aiff.GetData()[i], raw[i + 1]);
    ASSERT_EQ(aiff.GetData()[i + 1], raw[i]);
  }
  EXPECT_EQ(aiff.GetFormat().format, kZnAudioFormatOutput);
  const Bytes swapped(aiff.GetData(), aiff.GetData() + aiff.GetSize());
  EXPECT_FALSE(aiff.Play());
  EXPECT_EQ(Bytes(aiff.GetData(), aiff.GetData() + aiff.GetSize()), swapped);

  // Wider samples keep their bytes.
  ZnAudioClip wide;
  Import(wide, "wide.wav", {"-r", "8000", "-c", "1", "-b", "24"});
  const Bytes stored(wide.GetData(), wide.GetData() + wide.GetSize());
  EXPECT_FALSE(wide.Play());
  EXPECT_EQ(Bytes(wide.GetData(), wide.GetData() + wide.GetSize()), stored);
}

TEST_F(AudioClipTest, LoudnessIsHeldToItsRange) {
  ZnAudioClip clip;
  clip.SetLoudness(150);
  EXPECT_EQ(clip.GetLoudness(), 100);
  EXPECT_EQ(clip.GetFlags() & kZnAudioClipFlagLoudnessSaved, 0u);
  clip.SetLoudness(-5);
  EXPECT_EQ(clip.GetLoudness(), 0);
  EXPECT_NE(clip.GetFlags() & kZnAudioClipFlagLoudnessSaved, 0u);
  clip.SetLoudness(100);
  EXPECT_EQ(clip.GetFlags() & kZnAudioClipFlagLoudnessSaved, 0u);
}

TEST_F(AudioClipTest, WithoutADevicePlayStoppedComesAfterTheDuration) {
  UseAlsaConfiguration(scratch_, "pcm.!default { type hw card 99 }\n");
  auto* clip = new ZnAudioClip;
  Import(*clip, "tone.wav", {"-r", "8000", "-c", "1", "-b", "16"});
  clip->SetDisposable();
  ZnAudioClipSetPlaying(clip);
  ZnEngineCheckAudioClip();
  EXPECT_EQ(ZnAudioClipGetPlaying(), nullptr);
  ZnPendingMessages& pending = Znscreen->PendingMessages();
  ZnPendingMessageInfo info = {};
  bool found = false;
  for (uint32_t i = 0; i < pending.Count(); ++i) {
    ASSERT_TRUE(pending.GetInfo(i, &info));
    if (ValueText(info.name) == "playStopped") {
      found = true;
      break;
    }
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(info.target, path().stack->GetCurrentCard());
  EXPECT_DOUBLE_EQ(info.time, now_ + 0.1);
  EXPECT_EQ(info.parameter_count, 1u);
}

TEST_F(AudioClipTest, AClipWithoutARateEndsAtOnce) {
  UseAlsaConfiguration(scratch_, "pcm.!default { type hw card 99 }\n");
  ZnAudioClip clip;
  Import(clip, "tone.au", {"-r", "8000", "-c", "1", "-e", "u-law"});
  // A ".snd" header with rate 0.
  const Bytes header = Hex("'.snd' 00 00 00 18 00 00 00 04 00 00 00 01 00 00 00 00 00 00 00 01 80 81 82 83");
  Held name(MakeString("zero.au"));
  ASSERT_TRUE(clip.Import(static_cast<ZnStringRef>(name.get()), header.data(), static_cast<uint32_t>(header.size())));
  EXPECT_FALSE(clip.Poll());
  ZnPendingMessageInfo info = {};
  ASSERT_GT(Znscreen->PendingMessages().Count(), 0u);
  ASSERT_TRUE(Znscreen->PendingMessages().GetInfo(Znscreen->PendingMessages().Count() - 1, &info));
  EXPECT_EQ(ValueText(info.name), "playStopped");
  EXPECT_DOUBLE_EQ(info.time, now_);
}

TEST_F(AudioClipTest, OnTheNullDeviceThePollEndsTheClip) {
  UseAlsaConfiguration(scratch_, "pcm.!default { type null }\n");
  ZnAudioClip clip;
  Import(clip, "tone.wav", {"-r", "8000", "-c", "1", "-b", "16"});
  ASSERT_TRUE(clip.Play()) << ZnWaveOutLastFailure();
  // The null device takes the samples as fast as they come; the poll sees
  // them played, within a few polls at the most.
  bool playing = true;
  for (int poll = 0; poll < 40 && playing; ++poll) {
    playing = clip.Poll();
    if (playing) usleep(50 * 1000);
  }
  EXPECT_FALSE(playing);
  EXPECT_EQ(ZnAudioClipGetSystemVolume(), 100);
}

}  // namespace

namespace {

// The play statement's operation finds the clip in the stack by name or by
// id; the clip is no disposable one and stays in its stack after playing.
TEST_F(AudioClipTest, PlayFindsTheStacksClipByNameAndById) {
  UseAlsaConfiguration(scratch_, "pcm.!default { type hw card 99 }\n");
  ZnAudioClipInitSoundSupport(nullptr);
  auto* clip = new ZnAudioClip;
  Import(*clip, "tone.wav", {"-r", "8000", "-c", "1", "-b", "16"});
  clip->SetId(path().stack->NewObjectId());
  path().stack->AppendAudioClip(clip);
  ZnObjectRef held;
  held.Set(clip);
  ZnExecContext context(path().stack, nullptr, nullptr);
  const auto stopped_messages = [] {
    uint32_t count = 0;
    ZnPendingMessageInfo info = {};
    for (uint32_t i = 0; i < Znscreen->PendingMessages().Count(); ++i)
      if (Znscreen->PendingMessages().GetInfo(i, &info) && ValueText(info.name) == "playStopped") ++count;
    return count;
  };
  Held by_name(MakeString("tone.wav"));
  ZnMultimediaExecPlayAudioClip(context, nullptr, kZnMediaSelectorName, static_cast<ZnStringRef>(by_name.get()),
                                false);
  EXPECT_EQ(stopped_messages(), 1u);
  Held by_id(MakeString(std::to_string(clip->GetId())));
  ZnMultimediaExecPlayAudioClip(context, path().stack, kZnMediaSelectorId, static_cast<ZnStringRef>(by_id.get()),
                                true);
  EXPECT_EQ(stopped_messages(), 2u);
  EXPECT_EQ(held.Get(), clip);
  EXPECT_EQ(ZnAudioClipGetPlaying(), nullptr);
  EXPECT_EQ(ValueText(ZnResultGetValue()), "");
}

}  // namespace

namespace {

// The time of the last pending message of that name for the target, or -1.
double PendingAt(const char* name, ZnObjectBase* target) {
  double time = -1;
  ZnPendingMessageInfo info = {};
  for (uint32_t i = 0; i < Znscreen->PendingMessages().Count(); ++i)
    if (Znscreen->PendingMessages().GetInfo(i, &info) && ValueText(info.name) == name && info.target == target)
      time = info.time;
  return time;
}

// Every format sox makes plays by name through the play statement's
// operation; with no device "playStopped" is due when the sound would have
// ended: its bytes over rate × sample size × channels as the clip holds
// them (a tenth of a second, save that 96 kHz is kept as 30464).
TEST_F(AudioClipTest, EveryFormatPlaysByNameAndStopsAfterItsDuration) {
  UseAlsaConfiguration(scratch_, "pcm.!default { type hw card 99 }\n");
  ZnAudioClipInitSoundSupport(nullptr);
  struct Played {
    const char* file;
    std::vector<std::string> format;
    double seconds;
  };
  const double fast = 0.1 * 96000 / 30464;
  const Played cases[] = {
      {"mulaw.au", {"-r", "8000", "-c", "1", "-e", "u-law"}, 0.1},
      {"linear.au", {"-r", "8000", "-c", "1", "-e", "signed-integer", "-b", "16"}, 0.1},
      {"eight.aiff", {"-r", "22050", "-c", "1", "-b", "8"}, 0.1},
      {"sixteen.aiff", {"-r", "22050", "-c", "2", "-b", "16"}, 0.1},
      {"eight.wav", {"-r", "44100", "-c", "1", "-b", "8"}, 0.1},
      {"sixteen.wav", {"-r", "44100", "-c", "2", "-b", "16"}, 0.1},
      {"wide.wav", {"-r", "44100", "-c", "1", "-b", "24"}, 0.1},
      {"fast8.wav", {"-r", "96000", "-c", "1", "-b", "8"}, fast},
      {"fast.wav", {"-r", "96000", "-c", "1", "-b", "16"}, fast},
      {"fast24.wav", {"-r", "96000", "-c", "1", "-b", "24"}, fast},
      // Not a sound file: 8-bit mono samples at 11000.
      {"plain.raw", {"-r", "11000", "-c", "1", "-e", "signed-integer", "-b", "8"}, 0.1},
  };
  ZnExecContext context(path().stack, nullptr, nullptr);
  for (const Played& c : cases) {
    SCOPED_TRACE(c.file);
    auto* clip = new ZnAudioClip;
    Import(*clip, c.file, c.format);
    clip->SetId(path().stack->NewObjectId());
    path().stack->AppendAudioClip(clip);
    Held name(MakeString(c.file));
    ZnMultimediaExecPlayAudioClip(context, nullptr, kZnMediaSelectorName, static_cast<ZnStringRef>(name.get()), false);
    EXPECT_EQ(ZnAudioClipGetPlaying(), nullptr);
    const double at = PendingAt("playStopped", path().stack->GetCurrentCard());
    EXPECT_NEAR(at - now_, c.seconds, 1e-9);
    Znscreen->PendingMessages().CancelMessagesForObject(path().stack->GetCurrentCard(), nullptr, nullptr);
  }
}

// The bytes of a saved clip end with its samples and the four words of its
// format (format, channels, sample size, rate) before the property sets: a
// played µ-law clip saves its µ-law bytes with format 1, a played 16-bit
// AIFF its swapped samples with format 2.
TEST_F(AudioClipTest, PlayedClipsSaveTheirFormatWords) {
  UseAlsaConfiguration(scratch_, "pcm.!default { type hw card 99 }\n");
  const auto holds = [](const Bytes& saved, const Bytes& samples, const Bytes& words) {
    const Bytes wanted = Concat({samples, words});
    return std::search(saved.begin(), saved.end(), wanted.begin(), wanted.end()) != saved.end();
  };
  ZnAudioClip mulaw;
  Import(mulaw, "tone.au", {"-r", "8000", "-c", "1", "-e", "u-law"});
  const Bytes law(mulaw.GetData(), mulaw.GetData() + mulaw.GetSize());
  EXPECT_FALSE(mulaw.Play());
  EXPECT_TRUE(holds(Saved(mulaw), law, Hex("00 01 00 01 00 01 1f 40")));

  ZnAudioClip aiff;
  Import(aiff, "tone.aiff", {"-r", "8000", "-c", "1", "-b", "16"});
  EXPECT_FALSE(aiff.Play());
  const Bytes swapped(aiff.GetData(), aiff.GetData() + aiff.GetSize());
  EXPECT_TRUE(holds(Saved(aiff), swapped, Hex("00 02 00 01 00 02 1f 40")));
}

}  // namespace
