// The engine clipboards on the X11 desktop of an X server of the test's own
// (DISPLAY, from run_with_xvfb.sh): what the engine copies, another program
// (xclip) reads back target by target; what that program puts on the
// selection, the engine pastes; large transfers go in pieces both ways; the
// selection clipboard is PRIMARY. While xclip runs, the test pumps the
// desktop's events as the engine's wait does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "foundation/string_convert.h"
#include "winapi/selections.h"
#include "winapi/user.h"

extern char** environ;

namespace {

int32_t NoProject() { return 0; }

// Reads and dispatches the desktop's messages for a moment.
void PumpFor(int milliseconds) {
  timespec pause = {0, 5 * 1000 * 1000};
  for (int waited = 0; waited < milliseconds; waited += 5) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    nanosleep(&pause, nullptr);
  }
}

// Runs xclip with the arguments; its output. The desktop's events are
// pumped while it runs (it is given 10 seconds).
std::string RunXclip(const std::vector<std::string>& arguments, bool* r_ok) {
  *r_ok = false;
  int out[2];
  if (pipe(out) != 0) return std::string();
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  std::vector<std::string> all = {"xclip"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "xclip", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    ADD_FAILURE() << "xclip (from scripts/install-deps) did not start";
    return std::string();
  }
  std::string output;
  int status = 0;
  bool ended = false;
  for (int waited = 0; waited < 10000 && !ended; waited += 5) {
    PumpFor(5);
    char buffer[65536];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
    ended = waitpid(child, &status, WNOHANG) == child;
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  char buffer[65536];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  *r_ok = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return output;
}

// An xclip that holds the selection with the bytes as one target until it
// is stopped.
class XclipOwner {
 public:
  XclipOwner(const std::string& selection, const std::string& target, const std::string& bytes) {
    int in[2];
    if (pipe(in) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::vector<std::string> all = {"xclip", "-i", "-quiet", "-selection", selection, "-t", target};
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "xclip", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    size_t written = 0;
    while (pid_ != 0 && written < bytes.size()) {
      ssize_t n = write(in[1], bytes.data() + written, bytes.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    close(in[1]);
    // It takes the selection once it has read its input.
    const ZnDesktopSelection which =
        selection == "primary" ? ZnDesktopSelection::kPrimary : ZnDesktopSelection::kClipboard;
    for (int waited = 0; pid_ != 0 && waited < 5000; waited += 20) {
      PumpFor(20);
      if (!ZnDesktopOwnsSelection(which) && ZnDesktopSelectionHasOwner(which)) break;
    }
  }
  ~XclipOwner() {
    if (pid_ == 0) return;
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool started() const { return pid_ != 0; }
  void Pause(bool paused) {
    if (pid_ != 0) kill(pid_, paused ? SIGSTOP : SIGCONT);
  }

 private:
  pid_t pid_ = 0;
};

std::string Utf8(ZnStringRef text) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnStringEncode(text, kZnStringEncodingUTF8, false, &data));
  std::string bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
  ZnValueRelease(data);
  ZnValueRelease(text);
  return bytes;
}

std::string BytesOf(ZnDataRef data) {
  std::string bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
  ZnValueRelease(data);
  return bytes;
}

// Values the test hands over, released when it ends.
std::vector<ZnValueRef> g_held;

ZnStringRef Text(const std::string& utf8) {
  ZnStringRef text = nullptr;
  EXPECT_TRUE(ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(utf8.data()),
                                      static_cast<uint32_t>(utf8.size()), kZnStringEncodingUTF8, false, &text));
  g_held.push_back(text);
  return text;
}

ZnDataRef Data(const std::string& bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  g_held.push_back(data);
  return data;
}

// A picture's bytes after the PNG signature, larger than one piece of a
// transfer when asked.
std::string PngLike(size_t size) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  for (size_t i = 0; bytes.size() < size; ++i) bytes += static_cast<char>((i * 7919) >> 3);
  return bytes;
}

class ClipboardX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_TRUE(ZnDesktopHasSelections());
    ASSERT_NE(Znclipboard, nullptr);
    ASSERT_NE(Znselectionclipboard, nullptr);
  }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    for (ZnValueRef value : g_held) ZnValueRelease(value);
    g_held.clear();
  }

  std::string Read(const std::string& selection, const std::string& target) {
    bool ok = false;
    std::string bytes = RunXclip({"-o", "-selection", selection, "-t", target}, &ok);
    EXPECT_TRUE(ok) << "xclip -o -t " << target;
    return bytes;
  }

  ZnEngineModeHooks project_ = {.start_project = NoProject};
  bool started_ = false;
};

TEST_F(ClipboardX11Test, TextCopiedByTheEngineReadsBackAsUtf8AndAsWindows1252) {
  ASSERT_TRUE(Znclipboard->AddText(Text("h\xC3\xA9llo \xE2\x82\xAC")));
  EXPECT_TRUE(ZnDesktopOwnsSelection(ZnDesktopSelection::kClipboard));
  const std::string targets = Read("clipboard", "TARGETS");
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  EXPECT_NE(targets.find("STRING"), std::string::npos) << targets;
  EXPECT_EQ(Read("clipboard", "UTF8_STRING"), "h\xC3\xA9llo \xE2\x82\xAC");
  EXPECT_EQ(Read("clipboard", "STRING"), "h\xE9llo \x80");
}

TEST_F(ClipboardX11Test, StyledTextCopiedByTheEngineReadsBackAsHtmlRtfItsOwnTypeAndText) {
  ASSERT_TRUE(Znclipboard->AddHtmlAsStyledText(Text("<p><b>bold</b> words</p>")));
  const std::string document = Read("clipboard", "text/html");
  EXPECT_EQ(document.rfind("<html><body><!--StartFragment -->", 0), 0u) << document;
  EXPECT_NE(document.find("<b>bold</b>"), std::string::npos) << document;
  EXPECT_EQ(document.find("Version:"), std::string::npos) << document;
  EXPECT_EQ(Read("clipboard", "text/rtf").rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(Read("clipboard", "com.vantor.quorvane.text/styled/1").rfind("QUOR8100", 0), 0u);
  EXPECT_EQ(Read("clipboard", "UTF8_STRING"), "bold words");
}

TEST_F(ClipboardX11Test, PicturesAndFileListsCopiedByTheEngineReadBackWholeAndLargeOnesInPieces) {
  const std::string png = PngLike(64);
  ASSERT_TRUE(Znclipboard->AddImage(Data(png)));
  EXPECT_EQ(Read("clipboard", "image/png"), png);
  // A picture far larger than one piece goes as INCR.
  const std::string large = PngLike(3 << 20);
  ASSERT_TRUE(Znclipboard->AddImage(Data(large)));
  const std::string back = Read("clipboard", "image/png");
  EXPECT_EQ(back.size(), large.size());
  EXPECT_TRUE(back == large);
  // A BMP file with a version 5 header travels as image/bmp.
  std::string bmp = std::string("BM\0\0\0\0\0\0\0\0\x8a\0\0\0", 14);
  bmp += std::string("\x7c\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x20\0", 16) + std::string(108, '\0') + "\x10\x20\x30\xFF";
  bmp[2] = static_cast<char>(bmp.size());
  Znclipboard->Clear();
  ASSERT_TRUE(Znclipboard->AddImage(Data(bmp)));
  EXPECT_EQ(Read("clipboard", "image/bmp"), bmp);
  ASSERT_TRUE(Znclipboard->AddFileList(Text("/tmp/a b\n/tmp/\xC3\xA9")));
  EXPECT_EQ(Read("clipboard", "text/uri-list"), "file:///tmp/a%20b\r\nfile:///tmp/%C3%A9\r\n");
}

TEST_F(ClipboardX11Test, WhatAnotherProgramPutsOnTheClipboardPastesIntoTheEngine) {
  {
    XclipOwner owner("clipboard", "UTF8_STRING", "pasted \xC3\xBC\r\nline");
    ASSERT_TRUE(owner.started()) << "xclip (from scripts/install-deps) did not start";
    ZnStringRef text = nullptr;
    ASSERT_TRUE(Znclipboard->CopyAsText(&text));
    EXPECT_EQ(Utf8(text), "pasted \xC3\xBC\nline");
    EXPECT_FALSE(ZnDesktopOwnsSelection(ZnDesktopSelection::kClipboard));
  }
  {
    XclipOwner owner("clipboard", "text/html", "<p>from <i>outside</i></p>");
    ZnStringRef html = nullptr;
    ASSERT_TRUE(Znclipboard->CopyHtmlText(&html));
    EXPECT_NE(Utf8(html).find("<p>from <i>outside</i></p>"), std::string::npos);
    // The engine reads it as styled text too.
    EXPECT_TRUE(Znclipboard->HasStyledText());
  }
  {
    XclipOwner owner("clipboard", "text/rtf", "{\\rtf1 rich}");
    ZnDataRef rtf = nullptr;
    ASSERT_TRUE(Znclipboard->CopyRtfText(&rtf));
    EXPECT_EQ(BytesOf(rtf), "{\\rtf1 rich}");
  }
  {
    XclipOwner owner("clipboard", "text/uri-list", "# a comment\r\nfile:///tmp/x%20y\r\nfile://localhost/srv/z\r\n");
    ZnStringRef files = nullptr;
    ASSERT_TRUE(Znclipboard->CopyAsFileList(&files));
    EXPECT_EQ(Utf8(files), "/tmp/x y\n/srv/z");
  }
  {
    const std::string large = PngLike(2 << 20);
    XclipOwner owner("clipboard", "image/png", large);
    ZnDataRef image = nullptr;
    ASSERT_TRUE(Znclipboard->CopyAsImage(&image));
    const std::string back = BytesOf(image);
    EXPECT_EQ(back.size(), large.size());
    EXPECT_TRUE(back == large);
  }
}

TEST_F(ClipboardX11Test, TheSelectionClipboardIsPrimary) {
  ASSERT_TRUE(Znselectionclipboard->AddText(Text("selected")));
  EXPECT_TRUE(ZnDesktopOwnsSelection(ZnDesktopSelection::kPrimary));
  EXPECT_EQ(Read("primary", "UTF8_STRING"), "selected");
  XclipOwner owner("primary", "UTF8_STRING", "theirs");
  ZnStringRef text = nullptr;
  ASSERT_TRUE(Znselectionclipboard->CopyAsText(&text));
  EXPECT_EQ(Utf8(text), "theirs");
}

TEST_F(ClipboardX11Test, AnOwnerThatNeverAnswersCostsAReadItsTimeOutAndNoMore) {
  XclipOwner owner("clipboard", "UTF8_STRING", "never sent");
  ASSERT_TRUE(owner.started());
  owner.Pause(true);
  ZnDesktopSetSelectionTimeout(300);
  timespec before = {};
  clock_gettime(CLOCK_MONOTONIC, &before);
  ZnStringRef text = nullptr;
  EXPECT_FALSE(Znclipboard->CopyAsText(&text));
  timespec after = {};
  clock_gettime(CLOCK_MONOTONIC, &after);
  const double seconds = double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
  EXPECT_GE(seconds, 0.25);
  EXPECT_LT(seconds, 3.0);
  ZnDesktopSetSelectionTimeout(2000);
  owner.Pause(false);
  // Once it answers again, the next first lock reads it.
  ASSERT_TRUE(Znclipboard->CopyAsText(&text));
  EXPECT_EQ(Utf8(text), "never sent");
}

TEST_F(ClipboardX11Test, AnEmptyClipboardPastesNothingAndAClearGivesTheSelectionUp) {
  ASSERT_TRUE(Znclipboard->AddText(Text("mine")));
  EXPECT_TRUE(ZnDesktopOwnsSelection(ZnDesktopSelection::kClipboard));
  ASSERT_TRUE(Znclipboard->Clear());
  EXPECT_FALSE(ZnDesktopOwnsSelection(ZnDesktopSelection::kClipboard));
  EXPECT_FALSE(ZnDesktopSelectionHasOwner(ZnDesktopSelection::kClipboard));
  ZnStringRef text = nullptr;
  EXPECT_FALSE(Znclipboard->CopyAsText(&text));
}

}  // namespace
