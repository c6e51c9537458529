// Drags from another program over a stack window, on an X server of the
// test's own: a test client on a connection of its own plays the source of
// an XDND drag (XdndEnter, XdndPosition, XdndLeave, XdndDrop, serving
// XdndSelection) over a button of the stack; the button's scripts hear
// "dragEnter", "dragMove" and "dragLeave" and read the dragged text from
// the drag data, and the client sees the engine's answers. The engine drags
// its drag board out too (xdotool holding the button and moving the
// pointer): onto a test client playing an XDND target, which takes the
// data and finishes with its action, and onto its own stack window.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/process_entry.h"
#include "engine/main_loop.h"
#include "desktop_stack_support.h"
#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/drop_target.h"
#include "windows/win32_screen.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

std::string g_folder;
ZnStack* g_stack = nullptr;

std::string StackScript() {
  const std::string log = "URL \"file:" + g_folder + "/log.txt\"";
  return "script \"Dropped\"\n"
         "on preOpenStack\n"
         "  set the rect of this stack to 50,60,250,240\n"
         "  set the visible of this stack to true\n"
         "  create button \"Target\"\n"
         "  set the rect of button \"Target\" to 10,10,190,110\n"
         "  create field \"Into\"\n"
         "  set the rect of field \"Into\" to 10,120,190,170\n"
         "  set the text of field \"Into\" to \"ab\"\n"
         "end preOpenStack\n"
         // A field's own drop handling hears of the drag when nobody takes it.
         "on dragEnter\n"
         "  put \"enter \" & the short name of the target & \":\" & the dragData[\"text\"] & return after " + log + "\n"
         "  if word 1 of the name of the target is \"field\" then pass dragEnter\n"
         "  if the dragData[\"text\"] begins with \"accept\" then set the acceptDrop to true\n"
         "end dragEnter\n"
         "on dragMove\n"
         "  put \"move \" & the short name of the target & \" \" & the dragAction & return after " + log + "\n"
         "end dragMove\n"
         "on dragLeave\n"
         "  put \"leave \" & the short name of the target & return after " + log + "\n"
         "end dragLeave\n"
         "on dragDrop\n"
         "  put \"drop \" & the short name of the target & \":\" & the dragData[\"text\"] & \" \" & the dragAction & return after " + log + "\n"
         "  if word 1 of the name of the target is \"field\" then\n"
         "    send \"logField\" to me in 10 milliseconds\n"
         "    pass dragDrop\n"
         "  end if\n"
         "end dragDrop\n"
         "on logField\n"
         "  put \"field \" & the text of field \"Into\" & return after " + log + "\n"
         "end logField\n";
}

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Dropped.kscript", &g_stack); }

// What the source heard back.
struct Answers {
  std::vector<long> status_flags;
  std::vector<Atom> status_actions;
  bool finished = false;
  long finished_flags = -1;
};

// The source: it owns XdndSelection with a text and drags over the window
// at the points, then drops or leaves.
class XdndSource {
 public:
  XdndSource(Window target, std::vector<std::pair<int, int>> points, bool drop, const std::string& text)
      : target_(target), points_(std::move(points)), drop_(drop), text_(text) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    thread_ = std::thread([this] { Run(); });
  }
  ~XdndSource() {
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool started() const { return display_ != nullptr; }
  bool done() const { return done_; }
  const Answers& answers() const { return answers_; }

 private:
  Atom A(const char* name) { return XInternAtom(display_, name, False); }

  void Message(const char* type, long l1, long l2, long l3, long l4) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target_;
    event.xclient.message_type = A(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(window_);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, target_, False, NoEventMask, &event);
    XFlush(display_);
  }

  // Serves XdndSelection until a message of the type comes (true) or the
  // time runs out.
  bool WaitFor(const char* type, XEvent* r_event, int milliseconds = 5000) {
    const Atom wanted = A(type);
    for (int waited = 0; waited < milliseconds; waited += 2) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && event.xclient.message_type == wanted) {
          *r_event = event;
          return true;
        }
        if (event.type == SelectionRequest) Serve(event.xselectionrequest);
      }
      timespec pause = {0, 2 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    return false;
  }

  void Serve(const XSelectionRequestEvent& request) {
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == A("TARGETS")) {
      const Atom targets[] = {A("TARGETS"), A("UTF8_STRING")};
      XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets), 2);
      reply.xselection.property = request.property;
    } else if (request.target == A("UTF8_STRING")) {
      XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
      reply.xselection.property = request.property;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }

  void Run() {
    XSetSelectionOwner(display_, A("XdndSelection"), window_, CurrentTime);
    Message("XdndEnter", 5L << 24, static_cast<long>(A("UTF8_STRING")), static_cast<long>(A("text/plain")), 0);
    for (const auto& [x, y] : points_) {
      Message("XdndPosition", 0, static_cast<long>(x) << 16 | y, CurrentTime, static_cast<long>(A("XdndActionCopy")));
      XEvent status;
      if (!WaitFor("XdndStatus", &status)) break;
      answers_.status_flags.push_back(status.xclient.data.l[1]);
      answers_.status_actions.push_back(static_cast<Atom>(status.xclient.data.l[4]));
    }
    if (drop_) {
      Message("XdndDrop", 0, CurrentTime, 0, 0);
      XEvent finished;
      if (WaitFor("XdndFinished", &finished)) {
        answers_.finished = true;
        answers_.finished_flags = finished.xclient.data.l[1];
      }
    } else {
      Message("XdndLeave", 0, 0, 0, 0);
    }
    // Give the engine time to read what it still wants.
    XEvent ignored;
    WaitFor("KestrovaNothing", &ignored, 300);
    done_ = true;
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Window target_;
  std::vector<std::pair<int, int>> points_;
  bool drop_;
  std::string text_;
  std::thread thread_;
  std::atomic<bool> done_{false};
  Answers answers_;
};

// Starts xdotool with the arguments (from scripts/install-deps); its pid,
// 0 when it did not start.
pid_t StartXdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"xdotool"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

// Waits for it, at most 10 seconds; whether it ended with 0.
bool EndXdotool(pid_t pid) {
  int status = 0;
  for (int waited = 0; waited < 10000; waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

bool RunXdotool(const std::vector<std::string>& arguments) {
  const pid_t pid = StartXdotool(arguments);
  EXPECT_NE(pid, 0) << "xdotool (from scripts/install-deps) did not start";
  return pid != 0 && EndXdotool(pid);
}

// A target on a connection of its own: an XdndAware window at 400,300 of
// 100 by 100 that accepts with its action, takes the text on a drop and
// finishes with the action.
class XdndTarget {
 public:
  explicit XdndTarget(const char* action) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    action_ = XInternAtom(display_, action, False);
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 400, 300, 100, 100, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect, &attributes);
    const long version = 5;
    XChangeProperty(display_, window_, A("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XMapRaised(display_, window_);
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
  }
  ~XdndTarget() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool started() const { return display_ != nullptr; }
  bool entered() const { return entered_; }
  bool left() const { return left_; }
  int positions() const { return positions_; }
  const std::string& dropped() const { return dropped_; }
  bool dropped_done() const { return dropped_done_; }

 private:
  Atom A(const char* name) { return XInternAtom(display_, name, False); }

  void Reply(Window source, const char* type, long l1, long l2, long l3, long l4) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = source;
    event.xclient.message_type = A(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(window_);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, source, False, NoEventMask, &event);
    XFlush(display_);
  }

  void Run() {
    while (!stop_) {
      if (XPending(display_) == 0) {
        timespec pause = {0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionNotify && event.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, window_, event.xselection.property, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (data != nullptr) {
          dropped_.assign(reinterpret_cast<const char*>(data), count);
          XFree(data);
        }
        Reply(source_, "XdndFinished", 1, static_cast<long>(action_), 0, 0);
        dropped_done_ = true;
        continue;
      }
      if (event.type != ClientMessage) continue;
      const Atom type = event.xclient.message_type;
      source_ = static_cast<Window>(event.xclient.data.l[0]);
      if (type == A("XdndEnter")) {
        entered_ = true;
      } else if (type == A("XdndPosition")) {
        positions_ += 1;
        Reply(source_, "XdndStatus", 1 | 2, 0, 0, static_cast<long>(action_));
      } else if (type == A("XdndLeave")) {
        left_ = true;
      } else if (type == A("XdndDrop")) {
        XConvertSelection(display_, A("XdndSelection"), A("UTF8_STRING"), A("DROPPED"), window_, CurrentTime);
        XFlush(display_);
      }
    }
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Window source_ = 0;
  Atom action_ = None;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> entered_{false};
  std::atomic<bool> left_{false};
  std::atomic<int> positions_{0};
  std::atomic<bool> dropped_done_{false};
  std::string dropped_;
};

class DragDropX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-dropped-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Dropped.kscript") << StackScript();
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    Pump(300);
  }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  // The engine's wait, as its main loop runs it, for a while or until the
  // source is done.
  void Pump(int milliseconds, const XdndSource* source = nullptr) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
      if (source != nullptr && source->done()) break;
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      Znscreen->Wait(0.02, true, true);
      Znscreen->ProcessPaintEvents();
    }
    ZnDesktopX11Sync();
  }

  Window StackWindow() {
    if (g_stack == nullptr || g_stack->GetWindow() == nullptr) return 0;
    return ZnDesktopX11Window(g_stack->GetWindow()->Window());
  }

  std::string Log() {
    std::ifstream in(g_folder + "/log.txt");
    std::stringstream text;
    text << in.rdbuf();
    // Lines as the log file ends them, taken as line feeds.
    std::string lines;
    for (char c : text.str())
      if (c != '\r') lines += c;
    return lines;
  }

  ZnEngineModeHooks project_ = {.start_project = OpenStack};
  bool started_ = false;
};

TEST_F(DragDropX11Test, AnOutsideDragOverAButtonReachesItsScriptsWithTheDraggedText) {
  const Window window = StackWindow();
  ASSERT_NE(window, 0u);
  // The button lies at 10,10 to 190,110 of the card, the window at 50,60.
  XdndSource source(window, {{120, 100}, {140, 110}}, false, "dropped words");
  ASSERT_TRUE(source.started());
  Pump(8000, &source);
  ASSERT_TRUE(source.done());
  const std::string log = Log();
  EXPECT_NE(log.find("enter Target:dropped words\n"), std::string::npos) << log;
  EXPECT_NE(log.find("move Target none\n"), std::string::npos) << log;
  EXPECT_NE(log.find("leave Target\n"), std::string::npos) << log;
  // No drag action is in force: each status refuses, and names no action.
  ASSERT_EQ(source.answers().status_flags.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(source.answers().status_flags[i] & 1, 0) << i;
    EXPECT_EQ(source.answers().status_actions[i], static_cast<Atom>(None)) << i;
  }
  // The outside contents went with the drag.
  ZnStringRef text = nullptr;
  EXPECT_FALSE(Zndragboard->CopyAsText(&text));
}

TEST_F(DragDropX11Test, ADropTheEngineDoesNotTakeFinishesRefused) {
  const Window window = StackWindow();
  ASSERT_NE(window, 0u);
  XdndSource source(window, {{120, 100}}, true, "words");
  ASSERT_TRUE(source.started());
  Pump(8000, &source);
  ASSERT_TRUE(source.done());
  ASSERT_TRUE(source.answers().finished);
  EXPECT_EQ(source.answers().finished_flags & 1, 0);
  EXPECT_NE(Log().find("enter Target:words\n"), std::string::npos) << Log();
}

TEST_F(DragDropX11Test, AButtonThatAcceptsTheDropHearsDragDropWithTheDroppedText) {
  const Window window = StackWindow();
  ASSERT_NE(window, 0u);
  XdndSource source(window, {{120, 100}, {140, 110}}, true, "accepted words");
  ASSERT_TRUE(source.started());
  Pump(8000, &source);
  ASSERT_TRUE(source.done());
  const std::string log = Log();
  EXPECT_NE(log.find("enter Target:accepted words\n"), std::string::npos) << log;
  EXPECT_NE(log.find("move Target copy\n"), std::string::npos) << log;
  EXPECT_NE(log.find("drop Target:accepted words copy\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("leave Target"), std::string::npos) << log;
  // Each status accepts the copy; the drop finishes accepted.
  ASSERT_EQ(source.answers().status_flags.size(), 2u);
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(source.answers().status_flags[i] & 1, 1) << i;
    EXPECT_EQ(source.answers().status_actions[i], XInternAtom(display, "XdndActionCopy", False)) << i;
  }
  ASSERT_TRUE(source.answers().finished);
  EXPECT_EQ(source.answers().finished_flags & 1, 1);
  // The drag board is empty again.
  ZnStringRef text = nullptr;
  EXPECT_FALSE(Zndragboard->CopyAsText(&text));
}

TEST_F(DragDropX11Test, AnUnlockedFieldTakesDroppedTextAtItsDropCaret) {
  const Window window = StackWindow();
  ASSERT_NE(window, 0u);
  // The field lies at 10,120 to 190,170 of the card: its first character
  // near its left edge.
  XdndSource source(window, {{90, 200}, {65, 196}}, true, "in ");
  ASSERT_TRUE(source.started());
  Pump(8000, &source);
  ASSERT_TRUE(source.done());
  Pump(300);
  const std::string log = Log();
  EXPECT_NE(log.find("enter Into:in \n"), std::string::npos) << log;
  EXPECT_NE(log.find("move Into copy\n"), std::string::npos) << log;
  EXPECT_NE(log.find("drop Into:in  copy\n"), std::string::npos) << log;
  EXPECT_NE(log.find("field in ab\n"), std::string::npos) << log;
  ASSERT_TRUE(source.answers().finished);
  EXPECT_EQ(source.answers().finished_flags & 1, 1);
}

TEST_F(DragDropX11Test, TheWindowsOfStacksAreXdndAwareInVersion5) {
  const Window window = StackWindow();
  ASSERT_NE(window, 0u);
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, window, XInternAtom(display, "XdndAware", False), 0, 1, False, XA_ATOM, &type,
                               &format, &count, &after, &data),
            Success);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(*reinterpret_cast<long*>(data), 5);
  XFree(data);
}

// The engine drags its drag board's text from 100,100 with the button held;
// xdotool then moves the pointer along the points and ends with the keys.
int32_t EngineDrag(const std::string& text, uint32_t allowed, const std::vector<std::pair<int, int>>& points,
                   const std::vector<std::string>& ending) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text.c_str(), &string));
  Zndragboard->Clear();
  EXPECT_TRUE(Zndragboard->AddText(string));
  ZnValueRelease(string);
  EXPECT_TRUE(RunXdotool({"mousemove", "300", "250", "mousedown", "1"}));
  std::vector<std::string> moves;
  for (const auto& [x, y] : points) {
    for (const char* word : {"sleep", "0.2", "mousemove"}) moves.push_back(word);
    moves.push_back(std::to_string(x));
    moves.push_back(std::to_string(y));
  }
  moves.push_back("sleep");
  moves.push_back("0.3");
  moves.insert(moves.end(), ending.begin(), ending.end());
  const pid_t driver = StartXdotool(moves);
  EXPECT_NE(driver, 0) << "xdotool (from scripts/install-deps) did not start";
  const int32_t action = Znscreen->DoDragDrop(nullptr, allowed, nullptr, nullptr);
  EXPECT_TRUE(driver != 0 && EndXdotool(driver));
  RunXdotool({"mouseup", "1"});
  return action;
}

TEST_F(DragDropX11Test, AnEngineDragThatTheTargetCompletesAsAMoveAnswersMove) {
  XdndTarget target("XdndActionMove");
  ASSERT_TRUE(target.started());
  EXPECT_EQ(EngineDrag("dragged out", 1 | 2, {{420, 320}, {440, 340}}, {"mouseup", "1"}), 1);
  EXPECT_TRUE(target.entered());
  EXPECT_GE(target.positions(), 1);
  ASSERT_TRUE(target.dropped_done());
  EXPECT_EQ(target.dropped(), "dragged out");
}

TEST_F(DragDropX11Test, AnEngineDragCompletedAsACopyAnswersCopy) {
  XdndTarget target("XdndActionCopy");
  ASSERT_TRUE(target.started());
  EXPECT_EQ(EngineDrag("copied", 2, {{420, 320}, {430, 330}}, {"mouseup", "1"}), 2);
  EXPECT_EQ(target.dropped(), "copied");
}

TEST_F(DragDropX11Test, EscapeCancelsAnEngineDrag) {
  XdndTarget target("XdndActionCopy");
  ASSERT_TRUE(target.started());
  EXPECT_EQ(
      EngineDrag("not dropped", 2, {{420, 320}, {430, 330}}, {"keydown", "Escape", "sleep", "0.3", "keyup", "Escape"}),
      0);
  EXPECT_TRUE(target.entered());
  EXPECT_TRUE(target.left());
  EXPECT_FALSE(target.dropped_done());
}

TEST_F(DragDropX11Test, AnEngineDragOverItsOwnWindowReachesTheButtonWithTheText) {
  // The window at 50,60, the button at 10,10 to 190,110 of its card.
  EXPECT_EQ(EngineDrag("to myself", 2, {{120, 100}, {140, 110}}, {"mouseup", "1"}), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("enter Target:to myself\n"), std::string::npos) << log;
  EXPECT_NE(log.find("move Target none\n"), std::string::npos) << log;
}

TEST(DropSourceEffects, AllowedActionsAndTheDropsEffectMapMemberByMember) {
  EXPECT_EQ(ZnWin32DropEffectsOfActions(1), DROPEFFECT_MOVE);
  EXPECT_EQ(ZnWin32DropEffectsOfActions(2), DROPEFFECT_COPY);
  EXPECT_EQ(ZnWin32DropEffectsOfActions(1 | 2 | 4), DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK);
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_DROP, DROPEFFECT_MOVE | DROPEFFECT_COPY), 1u);
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_DROP, DROPEFFECT_COPY), 2u);
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_DROP, DROPEFFECT_LINK), 4u);
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_DROP, DROPEFFECT_NONE), 0u);
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_CANCEL, DROPEFFECT_MOVE), 0u);
}

}  // namespace
