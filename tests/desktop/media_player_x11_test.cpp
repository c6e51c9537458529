// Players in a stack window on an X server of the test's own, playing
// movies that gst-launch-1.0 makes at test time (Theora and Vorbis in Ogg,
// and a sound-only Ogg Vorbis) through GStreamer into fake sinks (no sound
// device is needed). The stack's script writes every message it hears into
// a field, which the test reads while it runs the engine's wait; every wait
// has a deadline.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "kestrova/program_libraries.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/player.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "winapi/media_playbin.h"

extern char** environ;

namespace {

// Every message of the players goes into the field "Log", one per line.
const char kStack[] = R"(script "Movies"
on preOpenStack
  set the rect of this stack to 100,100,500,420
  set the visible of this stack to true
  create field "Log"
  set the rect of it to 0,330,400,420
  create player "P"
  set the rect of it to 10,10,330,290
end preOpenStack

on note what
  put what & return after field "Log"
end note

on playStarted
  note "playStarted"
end playStarted
on playPaused
  note "playPaused"
end playPaused
on playStopped
  note "playStopped"
end playStopped
on currentTimeChanged
  note "time"
end currentTimeChanged
on cb what
  note "cb" & what
end cb

@SCRIPT@
)";

std::string g_folder;
std::string g_media;
std::string g_script;
ZnStack* g_stack = nullptr;

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Movies.kscript", &g_stack); }

std::string Replace(std::string text, const std::string& key, const std::string& value) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

bool RunCommand(const std::string& command) { return system(command.c_str()) == 0; }

class MediaPlayerX11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/kestrova-movies-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_media = pattern;
    // Two seconds of video at 20 frames a second with sound, and two
    // seconds of sound alone.
    ASSERT_TRUE(RunCommand("gst-launch-1.0 -q videotestsrc num-buffers=40 ! video/x-raw,width=160,height=120,framerate=20/1 "
                    "! theoraenc ! queue ! oggmux name=mux ! filesink location=" + g_media + "/movie.ogg "
                    "audiotestsrc num-buffers=86 ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! vorbisenc "
                    "! queue ! mux."));
    ASSERT_TRUE(RunCommand("gst-launch-1.0 -q audiotestsrc num-buffers=86 ! audio/x-raw,rate=44100,channels=1 ! audioconvert "
                    "! vorbisenc ! oggmux ! filesink location=" + g_media + "/sound.ogg"));
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(g_media, ignored);
  }

  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    setenv("KESTROVA_PLAYER_AUDIO_SINK", "fakesink sync=true", 1);
    setenv("KESTROVA_PLAYER_VIDEO_SINK", "fakesink sync=true", 1);
    char pattern[] = "/tmp/kestrova-movie-stack-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
  }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  // Opens the stack with the handlers of SCRIPT (@MEDIA@ names the folder
  // of the movies).
  void Open(const std::string& script) {
    std::ofstream(g_folder + "/Movies.kscript") << Replace(Replace(kStack, "@SCRIPT@", script), "@MEDIA@", g_media);
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ASSERT_NE(g_stack, nullptr);
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ASSERT_NE(card, nullptr);
    log_ = ZnField::From(card->FindControlByName(kZnObjectTypeField, ZnNAME("Log"), 0));
    ASSERT_NE(log_, nullptr);
  }

  void Send(const char* message) { g_stack->GetCurrentCard()->SendMessage(ZnNAME(message)); }

  std::vector<std::string> Lines() {
    ZnStringRef text = nullptr;
    std::vector<std::string> lines;
    if (!log_->ExportPlainText(0, 0, kZnTextNone, &text)) return lines;
    std::string all;
    for (uint32_t i = 0; i < ZnStringGetLength(text); ++i) all += char(ZnStringGetCharAtIndex(text, i) & 0x7F);
    ZnValueRelease(text);
    std::istringstream stream(all);
    for (std::string line; std::getline(stream, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }

  bool Has(const std::string& line) {
    for (const std::string& each : Lines())
      if (each == line) return true;
    return false;
  }

  // Runs the engine's wait until the log has the line; false at the
  // deadline.
  bool RunUntil(const std::string& line, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Has(line)) return true;
      Znscreen->Wait(0.02, true, true);
    }
    return Has(line);
  }

  // Runs the engine's wait for the time.
  void RunFor(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) Znscreen->Wait(0.02, true, true);
  }

  int Count(const std::string& line) {
    int count = 0;
    for (const std::string& each : Lines()) count += each == line;
    return count;
  }

  // The first line that starts with the prefix, without it.
  std::string After(const std::string& prefix) {
    for (const std::string& each : Lines())
      if (each.rfind(prefix, 0) == 0) return each.substr(prefix.size());
    return "<none>";
  }

  ZnEngineModeHooks project_ = {.start_project = OpenStack};
  bool started_ = false;
  ZnField* log_ = nullptr;
};

TEST_F(MediaPlayerX11Test, AMoviePreparesWithItsSizeDurationAndStreams) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  note "result" && the result
  note "duration" && the duration of player "P"
  note "timescale" && the timeScale of player "P"
  note "size" && the width of player "P" & "x" & the height of player "P"
  note "status" && the status of player "P"
  note "paused" && the paused of player "P"
  note "mediatypes" && the mediaTypes of player "P"
  set the playLoudness of player "P" to 50
  note "loudness" && the playLoudness of player "P"
  note "tracks" && the trackCount of player "P"
end runTest
)");
  Send("runTest");
  EXPECT_EQ(After("result "), "") << ZnMediaPlaybinLastLoadFailure();
  EXPECT_EQ(After("timescale "), "10000000");
  const double duration = std::stod(After("duration "));
  EXPECT_NEAR(duration, 20000000, 1000000);
  // The movie's natural size in a border of 2 on every side; no controller.
  EXPECT_EQ(After("size "), "164x124");
  EXPECT_EQ(After("status "), "paused");
  EXPECT_EQ(After("paused "), "true");
  EXPECT_EQ(After("mediatypes "), "video,audio");
  // Through an attenuation of -35 dB and back.
  EXPECT_EQ(After("loudness "), "50");
  EXPECT_EQ(After("tracks "), "0");
  // The video window is the player's native layer in the stack's window.
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  ZnPlayer* player = ZnPlayer::From(card->FindControlByName(kZnObjectTypePlayer, ZnNAME("P"), 0));
  ASSERT_NE(player, nullptr);
  void* view = nullptr;
  ASSERT_NE(player->GetPlatformPlayer(), nullptr);
  EXPECT_TRUE(player->GetPlatformPlayer()->GetNativeView(&view));
  EXPECT_NE(view, nullptr);
  EXPECT_NE(player->GetNativeLayer(), nullptr);
}

TEST_F(MediaPlayerX11Test, PlayingReportsStartTimeCallbacksAndStop) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  set the callbacks of player "P" to "5000000,cb A" & return & "5000000,cb B" & return & "15000000,cb C"
  play player "P"
end runTest
)");
  Send("runTest");
  ASSERT_TRUE(RunUntil("playStopped"));
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "playStarted");
  EXPECT_EQ(lines.back(), "playStopped");
  // Both callbacks of one time fire, each once, before the later one.
  EXPECT_EQ(Count("cb A"), 1);
  EXPECT_EQ(Count("cb B"), 1);
  EXPECT_EQ(Count("cb C"), 1);
  std::vector<std::string> callbacks;
  for (const std::string& line : lines)
    if (line.rfind("cb ", 0) == 0) callbacks.push_back(line);
  ASSERT_EQ(callbacks.size(), 3u);
  EXPECT_EQ(callbacks[2], "cb C");
  EXPECT_GE(Count("time"), 1);
  EXPECT_EQ(Count("playPaused"), 0);
}

TEST_F(MediaPlayerX11Test, ABackwardSeekLetsAPassedCallbackFireAgain) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  set the callbacks of player "P" to "5000000,cb A"
  play player "P"
end runTest
on back
  set the currentTime of player "P" to 0
end back
)");
  Send("runTest");
  ASSERT_TRUE(RunUntil("cb A"));
  Send("back");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Count("cb A") < 2 && std::chrono::steady_clock::now() < deadline) Znscreen->Wait(0.02, true, true);
  EXPECT_EQ(Count("cb A"), 2);
}

TEST_F(MediaPlayerX11Test, AStepMovesByOneFrame) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  play step forward player "P"
  play step forward player "P"
end runTest
)");
  Send("runTest");
  RunFor(0.2);
  ZnPlayer* player = ZnPlayerListFirst();
  ASSERT_NE(player, nullptr);
  // Two frames of a 20-frame second.
  EXPECT_NEAR(static_cast<double>(player->GetCurrentTime()), 1000000, 10000);
}

TEST_F(MediaPlayerX11Test, TimeReportsWhileNoMessageIsDeliveredComeAsOne) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  play player "P"
end runTest
)");
  Send("runTest");
  ASSERT_TRUE(RunUntil("playStarted"));
  RunFor(0.3);
  // Reports run from the notify queue while no message is delivered: many
  // ticks, at most one queued message, delivered once the player holds
  // still.
  const int before = Count("time");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < deadline) Znscreen->Wait(0.05, false, false);
  ZnPlayer* player = ZnPlayerListFirst();
  ASSERT_NE(player, nullptr);
  player->SetPaused(true);
  RunFor(0.3);
  EXPECT_EQ(Count("time") - before, 1);
}

TEST_F(MediaPlayerX11Test, PausingAndRatesSendTheirMessages) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  play player "P"
end runTest
on rateZero
  set the playRate of player "P" to 0
  note "rate" && the playRate of player "P"
end rateZero
on rateTwo
  set the playRate of player "P" to 2
end rateTwo
)");
  Send("runTest");
  ASSERT_TRUE(RunUntil("playStarted"));
  Send("rateZero");
  ASSERT_TRUE(RunUntil("playPaused", 5));
  EXPECT_EQ(Count("playPaused"), 1);
  EXPECT_EQ(After("rate "), "0");
  Send("rateTwo");
  RunFor(0.2);
  EXPECT_EQ(Count("playStarted"), 2);
  // At twice the speed the rest of the movie ends within its duration.
  ASSERT_TRUE(RunUntil("playStopped", 10));
}

TEST_F(MediaPlayerX11Test, ASoundOnlyMovieShrinksThePlayerToTheController) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/sound.ogg"
  note "result" && the result
  note "height" && the height of player "P"
  play player "P"
end runTest
)");
  Send("runTest");
  EXPECT_EQ(After("result "), "") << ZnMediaPlaybinLastLoadFailure();
  EXPECT_EQ(After("height "), "26");
  ASSERT_TRUE(RunUntil("playStopped"));
}

TEST_F(MediaPlayerX11Test, OnlyPathsAndTheFourSchemesAreOpened) {
  Open(R"(on runTest
  set the filename of player "P" to "rtsp://127.0.0.1/movie.ogg"
  note "rtsp" && the result
  set the filename of player "P" to "@MEDIA@/no such movie.ogg"
  note "missing" && the result
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  note "path" && the result
end runTest
)");
  Send("runTest");
  EXPECT_EQ(After("rtsp "), "could not create movie reference");
  EXPECT_EQ(After("missing "), "could not create movie reference");
  EXPECT_EQ(After("path "), "");
}

TEST_F(MediaPlayerX11Test, ALoopingMoviePlaysOnPastItsEnd) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  set the looping of player "P" to true
  play player "P"
end runTest
)");
  Send("runTest");
  ASSERT_TRUE(RunUntil("playStarted"));
  // Past the two seconds of the movie, it still plays from the start again.
  RunFor(3);
  EXPECT_EQ(Count("playStopped"), 0);
  ZnPlayer* player = ZnPlayerListFirst();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->IsPaused());
  EXPECT_LT(player->GetCurrentTime(), 20000000u);
}

TEST_F(MediaPlayerX11Test, PlayingTheSelectionStopsAtItsEnd) {
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  set the startTime of player "P" to 5000000
  set the endTime of player "P" to 10000000
  set the playSelection of player "P" to true
  play player "P"
end runTest
)");
  Send("runTest");
  ASSERT_TRUE(RunUntil("playStopped"));
  ZnPlayer* player = ZnPlayerListFirst();
  ASSERT_NE(player, nullptr);
  // The end of the selection, give or take a frame.
  EXPECT_NEAR(static_cast<double>(player->GetCurrentTime()), 10000000, 600000);
}

// A server of the test's own on 127.0.0.1 serves the movie's folder, with
// byte ranges; its port is the one it prints.
class HttpServer {
 public:
  bool Start(const std::string& folder) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const char* argv[] = {"/usr/bin/python3", KESTROVA_RANGE_HTTP_SERVER, nullptr};
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    if (spawned != 0) {
      close(pipe_ends[0]);
      return false;
    }
    // "port N": the first line, within ten seconds.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(pipe_ends[0], &set);
      timeval wait = {0, 100000};
      if (select(pipe_ends[0] + 1, &set, nullptr, nullptr, &wait) <= 0) continue;
      char c = 0;
      if (read(pipe_ends[0], &c, 1) != 1) break;
      line += c;
    }
    close(pipe_ends[0]);
    if (line.rfind("port ", 0) != 0) return false;
    port_ = atoi(line.c_str() + 5);
    return port_ > 0;
  }
  ~HttpServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

TEST_F(MediaPlayerX11Test, AMovieFromAnHttpServerPlays) {
  HttpServer server;
  ASSERT_TRUE(server.Start(g_media));
  Open(Replace(R"(on runTest
  set the filename of player "P" to "http://127.0.0.1:@PORT@/movie.ogg"
  note "result" && the result
  note "size" && the width of player "P" & "x" & the height of player "P"
  play player "P"
end runTest
)", "@PORT@", std::to_string(server.port())));
  Send("runTest");
  EXPECT_EQ(After("result "), "") << ZnMediaPlaybinLastLoadFailure();
  EXPECT_EQ(After("size "), "164x124");
  ASSERT_TRUE(RunUntil("playStopped"));
  EXPECT_EQ(Count("playStarted"), 1);
}

TEST_F(MediaPlayerX11Test, ATransientPlayerOfAVideoGoesAfterItStops) {
  Open(R"(on runTest
  delete player "P"
  play videoClip "@MEDIA@/movie.ogg"
  note "result" && the result
  note "players" && the number of players
end runTest
)");
  Send("runTest");
  EXPECT_EQ(After("result "), "") << ZnMediaPlaybinLastLoadFailure();
  // The newest player of the list is the transient one, playing.
  ZnPlayer* transient = ZnPlayerListFirst();
  ASSERT_NE(transient, nullptr);
  ASSERT_TRUE(transient->IsTransient());
  EXPECT_FALSE(transient->IsPaused());
  // Gone from the list once it stopped (its memory goes with the pool).
  const auto listed = [transient] {
    for (ZnPlayer* each = ZnPlayerListFirst(); each != nullptr; each = ZnPlayerListNext(each))
      if (each == transient) return true;
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (listed() && std::chrono::steady_clock::now() < deadline) Znscreen->Wait(0.02, true, true);
  EXPECT_FALSE(listed());
  // Its "playStopped" reached no script.
  RunFor(0.2);
  EXPECT_EQ(Count("playStopped"), 0);
}

// Run on its own (giving the network up holds for the rest of the process).
TEST_F(MediaPlayerX11Test, ANetworkMovieIsRefusedWhileTheNetworkIsForbidden) {
  HttpServer server;
  ASSERT_TRUE(server.Start(g_media));
  Open(Replace(R"(on runTest
  set the securityPermissions to "disk"
  set the filename of player "P" to "http://127.0.0.1:@PORT@/movie.ogg"
  note "result" && the result
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  note "file" && the result
end runTest
)", "@PORT@", std::to_string(server.port())));
  Send("runTest");
  EXPECT_EQ(After("result "), "could not create movie reference");
  EXPECT_EQ(After("file "), "");
}

// Run on its own (GStreamer loads once per process): a soname that no
// library carries: no movie opens, and the player answers as the null one.
TEST_F(MediaPlayerX11Test, WithoutGStreamerNoMovieOpens) {
  ZnMediaPlaybinSetLibrarySoname("libgstreamer-kestrova-missing.so.0");
  Open(R"(on runTest
  set the filename of player "P" to "@MEDIA@/movie.ogg"
  note "result" && the result
  note "duration" && the duration of player "P"
  note "status" && the status of player "P"
end runTest
)");
  Send("runTest");
  EXPECT_EQ(After("result "), "could not create movie reference");
  EXPECT_EQ(After("duration "), "0");
  EXPECT_EQ(After("status "), "paused");
}

}  // namespace
