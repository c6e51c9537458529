// The engine clipboards on the X11 desktop of an X server of the test's own
// (DISPLAY, from run_with_xvfb.sh): what the engine copies, another program
// (xclip) reads back target by target; what that program puts on the
// selection, the engine pastes; large transfers go in pieces both ways; the
// selection clipboard is PRIMARY; the engine's own contents outlive the
// selection's loss while it reads them, and go to a clipboard manager (a
// test client on a connection of its own) at shutdown. While xclip runs,
// the test pumps the desktop's events as the engine's wait does. A field's
// styled selection copied by the engine reads back target by target (RTF,
// HTML, the styled-text type, text) from CLIPBOARD and PRIMARY, and what
// xclip puts there as RTF, HTML or styled text pastes into a field with
// its bold, italic, colour and size; an image copied by the engine reads
// back as its PNG, and another program's PNG pastes as a new image.
#include <fcntl.h>
#include <png.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "foundation/string_convert.h"
#include "objects/card.h"
#include "objects/field.h"
#include "winapi/selections.h"
#include "winapi/user.h"

#include "x11_input_support.h"

// Last: its macros name words the headers above use.
#include <X11/Xlib.h>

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
    which_ = selection == "primary" ? ZnDesktopSelection::kPrimary : ZnDesktopSelection::kClipboard;
    for (int waited = 0; pid_ != 0 && waited < 5000; waited += 20) {
      PumpFor(20);
      if (!ZnDesktopOwnsSelection(which_) && ZnDesktopSelectionHasOwner(which_)) break;
    }
  }
  ~XclipOwner() {
    if (pid_ == 0) return;
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The server lets the selection go only when it notices the exit: until
    // then the next owner's wait would take the dead one for it.
    for (int waited = 0; waited < 5000 && ZnDesktopSelectionHasOwner(which_) && !ZnDesktopOwnsSelection(which_);
         waited += 20)
      PumpFor(20);
  }
  bool started() const { return pid_ != 0; }
  void Pause(bool paused) {
    if (pid_ != 0) kill(pid_, paused ? SIGSTOP : SIGCONT);
  }

 private:
  pid_t pid_ = 0;
  ZnDesktopSelection which_ = ZnDesktopSelection::kClipboard;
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

void AppendPngBytes(png_structp png, png_bytep bytes, png_size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), count);
}

// A real PNG of pixels that hardly compress: about width × height × 3 bytes.
std::string NoisyPng(uint32_t width, uint32_t height) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(png, &bytes, AppendPngBytes, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 3);
  uint32_t state = 12345;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint8_t& byte : row) {
      state = state * 1103515245u + 12345u;
      byte = static_cast<uint8_t>(state >> 16);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// A clipboard manager on a connection of its own: it owns
// CLIPBOARD_MANAGER and, asked for SAVE_TARGETS, reads each target named in
// the request's property from CLIPBOARD before it answers.
class ClipboardManager {
 public:
  ClipboardManager() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    manager_ = XInternAtom(display_, "CLIPBOARD_MANAGER", False);
    XSetSelectionOwner(display_, manager_, window_, CurrentTime);
    XSync(display_, False);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ClipboardManager() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool started() const { return display_ != nullptr; }
  // What it kept, once it answered.
  bool answered() const { return answered_; }
  const std::map<std::string, std::string>& kept() const { return kept_; }

 private:
  bool NextEvent(XEvent* event, int milliseconds) {
    for (int waited = 0; waited < milliseconds && !stop_; waited += 2) {
      if (XPending(display_) > 0) {
        XNextEvent(display_, event);
        return true;
      }
      timespec pause = {0, 2 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    return false;
  }

  std::string Property(Window window, Atom property, Atom* r_type, int* r_format) {
    unsigned char* data = nullptr;
    unsigned long count = 0, after = 0;
    XGetWindowProperty(display_, window, property, 0, 1 << 24, False, AnyPropertyType, r_type, r_format, &count,
                       &after, &data);
    std::string bytes;
    if (data != nullptr) {
      const size_t unit = *r_format == 32 ? sizeof(long) : size_t(*r_format / 8);
      bytes.assign(reinterpret_cast<const char*>(data), count * unit);
      XFree(data);
    }
    return bytes;
  }

  void Serve() {
    XEvent event;
    while (!stop_) {
      if (!NextEvent(&event, 100) || event.type != SelectionRequest) continue;
      const XSelectionRequestEvent request = event.xselectionrequest;
      if (request.target != XInternAtom(display_, "SAVE_TARGETS", False)) continue;
      Atom type = None;
      int format = 0;
      const std::string list = Property(request.requestor, request.property, &type, &format);
      const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
      const Atom into = XInternAtom(display_, "KEPT", False);
      for (size_t at = 0; format == 32 && at + sizeof(long) <= list.size(); at += sizeof(long)) {
        Atom target = 0;
        std::memcpy(&target, list.data() + at, sizeof(long));
        XConvertSelection(display_, clipboard, target, into, window_, CurrentTime);
        XEvent answer;
        while (NextEvent(&answer, 2000) && answer.type != SelectionNotify) {
        }
        if (answer.type != SelectionNotify || answer.xselection.property == None) continue;
        Atom kept_type = None;
        int kept_format = 0;
        char* name = XGetAtomName(display_, target);
        kept_[name] = Property(window_, into, &kept_type, &kept_format);
        XFree(name);
      }
      // Marked before the answer goes: the engine may return, and the test
      // look, before this thread runs again.
      answered_ = true;
      XEvent reply = {};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request.requestor;
      reply.xselection.selection = request.selection;
      reply.xselection.target = request.target;
      reply.xselection.property = request.property;
      reply.xselection.time = request.time;
      XSendEvent(display_, request.requestor, False, 0, &reply);
      XFlush(display_);
    }
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Atom manager_ = None;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> answered_{false};
  std::map<std::string, std::string> kept_;
};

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
  const std::string png = NoisyPng(4, 4);
  ASSERT_TRUE(Znclipboard->AddImage(Data(png)));
  EXPECT_EQ(Read("clipboard", "image/png"), png);
  // A picture far larger than one piece goes as INCR.
  const std::string large = NoisyPng(1024, 1100);
  ASSERT_GT(large.size(), size_t{3} << 20);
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
    // A terminating zero is no part of the text.
    XclipOwner owner("clipboard", "UTF8_STRING", std::string("ended\0", 6));
    ZnStringRef text = nullptr;
    ASSERT_TRUE(Znclipboard->CopyAsText(&text));
    EXPECT_EQ(Utf8(text), "ended");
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

TEST_F(ClipboardX11Test, A4MegabyteTextFromAnotherProgramArrivesInPieces) {
  std::string large;
  for (size_t i = 0; large.size() < (size_t{4} << 20); ++i) large += "line " + std::to_string(i) + " \xC3\xA9\n";
  XclipOwner owner("clipboard", "UTF8_STRING", large);
  ASSERT_TRUE(owner.started()) << "xclip (from scripts/install-deps) did not start";
  ZnStringRef text = nullptr;
  ASSERT_TRUE(Znclipboard->CopyAsText(&text));
  const std::string back = Utf8(text);
  EXPECT_EQ(back.size(), large.size());
  EXPECT_TRUE(back == large);
}

TEST_F(ClipboardX11Test, TheEnginesDataOutlivesTheSelectionWhileItReadsIt) {
  ASSERT_TRUE(Znclipboard->AddHtmlAsStyledText(Text("<p>kept <b>here</b></p>")));
  ASSERT_TRUE(Znclipboard->Lock(true));
  ZnRawClipboardItem* item = Znclipboard->GetRawClipboard()->GetItemAtIndex(0);
  ASSERT_NE(item, nullptr);
  {
    // Another program takes the selection while the engine holds its item.
    XclipOwner owner("clipboard", "UTF8_STRING", "theirs now");
    ASSERT_TRUE(owner.started());
    PumpFor(100);
    EXPECT_FALSE(ZnDesktopOwnsSelection(ZnDesktopSelection::kClipboard));
    ZnStringRef text = nullptr;
    ASSERT_TRUE(Znclipboard->CopyAsText(&text));
    EXPECT_EQ(Utf8(text), "kept here");
    ZnStringRef html = nullptr;
    ASSERT_TRUE(Znclipboard->CopyHtmlText(&html));
    EXPECT_NE(Utf8(html).find("<b>here</b>"), std::string::npos);
    for (uint32_t i = 0; i < item->GetRepresentationCount(); ++i) EXPECT_NE(item->GetDataAtIndex(i), nullptr);
    Znclipboard->Unlock();
    // The next first lock reads the new owner's.
    ASSERT_TRUE(Znclipboard->CopyAsText(&text));
    EXPECT_EQ(Utf8(text), "theirs now");
  }
  // The item the engine kept is still whole.
  EXPECT_FALSE(item->IsExternal());
  EXPECT_GT(item->GetRepresentationCount(), 0u);
  item->Release();
}

TEST_F(ClipboardX11Test, AtShutdownTheClipboardGoesToAClipboardManagerWhenOneRuns) {
  // None runs: nothing is saved, and nothing waits.
  ASSERT_TRUE(Znclipboard->AddText(Text("lost")));
  EXPECT_FALSE(ZnDesktopSaveSelection(ZnDesktopSelection::kClipboard));
  ClipboardManager manager;
  ASSERT_TRUE(manager.started());
  ASSERT_TRUE(Znclipboard->AddText(Text("kept \xE2\x82\xAC")));
  ZnEngineEmptyClipboards();
  ASSERT_TRUE(manager.answered());
  ASSERT_EQ(manager.kept().count("UTF8_STRING"), 1u);
  EXPECT_EQ(manager.kept().at("UTF8_STRING"), "kept \xE2\x82\xAC");
  EXPECT_EQ(manager.kept().at("STRING"), "kept \x80");
  EXPECT_FALSE(ZnDesktopOwnsSelection(ZnDesktopSelection::kClipboard));
}

// ---- Styled text of fields ------------------------------------------------------------------

// A stack whose "Source" field holds plain, bold, italic and red 20-point
// words; its handlers copy a range of it, paste the clipboard into
// "Target" and report the target's HTML in "Report". The fields' lines are
// 17 pixels high (DejaVu Sans 12) below the margin of 8.
const char kFieldStack[] = R"(script "ClipboardFields"
on preOpenStack
  set the rect of this stack to 100,100,420,300
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
  create field "Source"
  set the rect of it to 20,20,300,60
  set the textFont of it to "DejaVu Sans"
  set the textSize of it to 12
  set the htmlText of it to "<p>plain <b>bold</b> <i>italic</i> <font size=" & quote & "20" & quote & " color=" & quote & "#FF0000" & quote & ">red</font></p>"
  create field "Target"
  set the rect of it to 20,80,300,140
  set the textFont of it to "DejaVu Sans"
  set the textSize of it to 12
  create field "Report"
  set the rect of it to 20,160,300,200
end preOpenStack
on copySource
  select char 7 to 21 of field "Source"
  copy
end copySource
on pasteTarget
  put "x" into field "Target"
  select char 1 of field "Target"
  paste
  put the htmlText of field "Target" into field "Report"
end pasteTarget
on copyPicture
  set the paintCompression to "png"
  create image "Picture"
  set the rect of it to 20,210,22,211
  set the imageData of it to binaryEncode("H*", "00ff0000" & "000000ff")
  copy image "Picture"
end copyPicture
on setRaw
  lock clipboard
  try
    set the rawClipboardData["text/x-test"] to "x"
    put "set" into field "Report"
  catch tError
    put item 1 of line 1 of tError into field "Report"
  end try
  unlock clipboard
end setRaw
on pastePicture
  put the number of images into tCount
  choose pointer tool
  paste
  put the number of images - tCount && the width of image (the number of images) \
      && the height of image (the number of images) into field "Report"
  choose browse tool
end pastePicture
)";

std::string g_fields_folder;
ZnStack* g_fields_stack = nullptr;

int32_t OpenFieldStack() {
  return DesktopTestOpenStack(g_fields_folder + "/ClipboardFields.kscript", &g_fields_stack);
}

class ClipboardFieldsX11Test : public ClipboardX11Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestrova-clipboard-fields-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_fields_folder = pattern;
    std::ofstream(g_fields_folder + "/ClipboardFields.kscript") << kFieldStack;
    project_.start_project = OpenFieldStack;
    ClipboardX11Test::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(g_fields_stack, nullptr);
    card_ = ZnCard::From(g_fields_stack->GetCurrentCard());
    ASSERT_NE(card_, nullptr);
    source_ = Field("Source");
    target_ = Field("Target");
    ASSERT_NE(source_, nullptr);
    ASSERT_NE(target_, nullptr);
    DesktopTestSettleX11();
  }
  void TearDown() override {
    ClipboardX11Test::TearDown();
    g_fields_stack = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(g_fields_folder, ignored);
  }

  ZnField* Field(const char* name) {
    return ZnField::From(card_->FindControlByName(kZnObjectTypeField, ZnNAME(name), 0));
  }
  static std::string Text(ZnField* field) {
    ZnStringRef text = nullptr;
    if (field == nullptr || !field->ExportPlainText(0, 0, kZnTextNone, &text)) return "<none>";
    return Utf8(text);
  }
  // The target's HTML after the stack pasted the clipboard into it.
  std::string PasteIntoTarget() {
    card_->SendMessage(ZnNAME("pasteTarget"));
    return Text(Field("Report"));
  }

  ZnCard* card_ = nullptr;
  ZnField* source_ = nullptr;
  ZnField* target_ = nullptr;
};

// What each target of a copy of "bold italic red" holds: text that starts
// the bytes, and texts found in them.
struct StyledTarget {
  const char* target;
  const char* starts;
  std::vector<const char*> holds;
};

const StyledTarget kStyledTargets[] = {
    {"text/rtf", "{\\rtf1", {"\\b ", "bold\\b0", "\\i ", "italic\\i0", "\\red255\\green0\\blue0", "\\fs30", "red"}},
    {"text/html",
     "<html><body><!--StartFragment -->",
     {"<b>bold</b>", "<i>italic</i>", "size=\"20\"", "color=\"#FF0000\">red</font>"}},
    {"com.vantor.quorvane.text/styled/1", "QUOR8100", {}},
    {"UTF8_STRING", "bold italic red", {}},
    {"STRING", "bold italic red", {}},
};

TEST_F(ClipboardFieldsX11Test, AFieldsStyledSelectionReadsBackTargetByTargetFromBothSelections) {
  card_->SendMessage(ZnNAME("copySource"));
  ASSERT_TRUE(ZnDesktopOwnsSelection(ZnDesktopSelection::kClipboard));
  // The selection clipboard carries the same styled text when it is given it.
  ZnDataRef styled = nullptr;
  ASSERT_TRUE(Znclipboard->CopyAsStyledText(&styled));
  g_held.push_back(styled);
  ASSERT_TRUE(Znselectionclipboard->Lock());
  ASSERT_TRUE(Znselectionclipboard->Clear());
  ASSERT_TRUE(Znselectionclipboard->AddStyledText(styled));
  ASSERT_TRUE(Znselectionclipboard->Unlock());
  ASSERT_TRUE(ZnDesktopOwnsSelection(ZnDesktopSelection::kPrimary));
  for (const char* selection : {"clipboard", "primary"}) {
    const std::string targets = Read(selection, "TARGETS");
    for (const StyledTarget& row : kStyledTargets) {
      EXPECT_NE(targets.find(row.target), std::string::npos) << selection << " lists no " << row.target;
      const std::string bytes = Read(selection, row.target);
      EXPECT_EQ(bytes.rfind(row.starts, 0), 0u) << selection << " " << row.target << ": " << bytes;
      for (const char* held : row.holds)
        EXPECT_NE(bytes.find(held), std::string::npos) << selection << " " << row.target << " lacks " << held << ": "
                                                       << bytes;
    }
  }
}

// What another program puts there, and the HTML the target shows after
// the paste: bold, italic, colour and size kept.
struct PastedForm {
  const char* target;
  std::string bytes;
  std::vector<const char*> shows;
};

TEST_F(ClipboardFieldsX11Test, ACopiedImageReadsBackAsItsPngAndAnotherProgramsPngPastesAsAnImage) {
  card_->SendMessage(ZnNAME("copyPicture"));
  ASSERT_TRUE(ZnDesktopOwnsSelection(ZnDesktopSelection::kClipboard));
  ZnDataRef stored = nullptr;
  ASSERT_TRUE(Znclipboard->CopyPng(&stored));
  const std::string png = BytesOf(stored);
  ASSERT_EQ(png.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
  EXPECT_TRUE(Read("clipboard", "image/png") == png);
  EXPECT_EQ(Read("clipboard", "image/bmp").rfind("BM", 0), 0u);
  {
    XclipOwner owner("clipboard", "image/png", NoisyPng(3, 2));
    ASSERT_TRUE(owner.started()) << "xclip (from scripts/install-deps) did not start";
    card_->SendMessage(ZnNAME("pastePicture"));
    EXPECT_EQ(Text(Field("Report")), "1 3 2");
  }
}

TEST_F(ClipboardFieldsX11Test, TheRawViewRefusesWritesWhileAnotherProgramsContentShows) {
  {
    XclipOwner owner("clipboard", "UTF8_STRING", "theirs");
    ASSERT_TRUE(owner.started()) << "xclip (from scripts/install-deps) did not start";
    card_->SendMessage(ZnNAME("setRaw"));
    EXPECT_EQ(Text(Field("Report")), "878");
  }
  // The engine's own content takes the write.
  ZnStringRef mine = DesktopTestString("mine");
  ASSERT_TRUE(Znclipboard->AddText(mine));
  ZnValueRelease(mine);
  card_->SendMessage(ZnNAME("setRaw"));
  EXPECT_EQ(Text(Field("Report")), "set");
}

TEST_F(ClipboardFieldsX11Test, RtfHtmlAndStyledTextFromAnotherProgramPasteWithTheirStyles) {
  // The engine's own styled text, as another engine would offer it.
  card_->SendMessage(ZnNAME("copySource"));
  const std::string own = Read("clipboard", "com.vantor.quorvane.text/styled/1");
  ASSERT_EQ(own.rfind("QUOR8100", 0), 0u);
  const PastedForm forms[] = {
      {"text/rtf",
       "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}\\b bold\\b0  \\i italic\\i0  \\cf1\\fs30 blue\\cf0\\fs24}",
       {"<b>bold</b>", "<i>italic</i>", "color=\"#0000FF\"", "size=\"20\""}},
      {"text/html",
       "<p><b>bold</b> <i>italic</i> <font color=\"#00FF00\" size=\"5\">green</font></p>",
       {"<b>bold</b>", "<i>italic</i>", "color=\"#00FF00\"", "size="}},
      {"com.vantor.quorvane.text/styled/1", own,
       {"<b>bold</b>", "<i>italic</i>", "color=\"#FF0000\"", "size=\"20\""}},
  };
  for (const PastedForm& form : forms) {
    XclipOwner owner("clipboard", form.target, form.bytes);
    ASSERT_TRUE(owner.started()) << "xclip (from scripts/install-deps) did not start";
    const std::string html = PasteIntoTarget();
    for (const char* shown : form.shows) EXPECT_NE(html.find(shown), std::string::npos) << form.target << ": " << html;
  }
  // PRIMARY's RTF and HTML read as styled text as well (the fields of
  // this screen leave the selection clipboard to scripts and the engine).
  for (const PastedForm& form : {forms[0], forms[1]}) {
    XclipOwner owner("primary", form.target, form.bytes);
    ASSERT_TRUE(owner.started()) << "xclip (from scripts/install-deps) did not start";
    ZnStringRef html = nullptr;
    ASSERT_TRUE(Znselectionclipboard->CopyAsHtmlText(&html)) << form.target;
    const std::string primary = Utf8(html);
    for (const char* shown : form.shows) EXPECT_NE(primary.find(shown), std::string::npos) << form.target << ": " << primary;
  }
}

}  // namespace
