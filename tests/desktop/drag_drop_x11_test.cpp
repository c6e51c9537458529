// Drags from another program over a stack window, on an X server of the
// test's own: a test client on a connection of its own plays the source of
// an XDND drag (XdndEnter, XdndPosition, XdndLeave, XdndDrop, serving
// XdndSelection) over a button of the stack; the button's scripts hear
// "dragEnter", "dragMove" and "dragLeave" and read the dragged text from
// the drag data, and the client sees the engine's answers. The engine drags
// its drag board out too (xdotool holding the button and moving the
// pointer): onto a test client playing an XDND target, which takes the
// data and finishes with its action, and onto its own stack window. Drags
// that the user begins (xdotool pressing on a button or on a field's
// selection and moving) go from the "dragStart" of the engine's source to
// another stack window's scripts or to the test client, and the source
// hears "dragEnd" with the action taken.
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
#include "engine/drag_state.h"
#include "engine/screen.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/drop_target.h"
#include "windows/win32_screen.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// POSIX leaves this declaration to the program. StartXdotool passes it to posix_spawnp so that
// xdotool runs with the test's own environment, DISPLAY included.
extern char** environ;

namespace {

// The temporary folder of the running test. The script builders write this path into the scripts'
// log URL, so a fixture has to set it before it calls them.
std::string g_folder;
// Filled by the start-up hook while the engine starts. TearDown sets it back to null after the
// engine stops, so StackWindow answers 0 instead of following a pointer from the test before.
ZnStack* g_stack = nullptr;

// The first word of the dragged text picks the button's answer: "accept..." sets acceptDrop,
// "move..." and "link..." set the dragAction, and other text leaves the drag refused. Over the
// field the handlers log and then pass the message on, so the field's own handling decides. The
// field's text is logged by a message sent 10 milliseconds later, because the drop has not yet
// changed the text when dragDrop is heard.
std::string StackScript() {
  const std::string log = "URL \"file:" + g_folder + "/log.txt\"";
  // The window's corner at 50,60 is added to card points to get screen points: the button's 10,10
  // to 190,110 becomes 60,70 to 240,170, and the field's 10,120 to 190,170 becomes 60,180 to
  // 240,230. Changing this rect means changing the points in the tests.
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
         "  if the dragData[\"text\"] begins with \"move\" then set the dragAction to \"move\"\n"
         "  if the dragData[\"text\"] begins with \"link\" then set the dragAction to \"link\"\n"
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

// Run by the engine's start-up through the start_project hook, so SetUp must have written this
// file first.
int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Dropped.kscript", &g_stack); }

// What the source heard back.
struct Answers {
  // One entry for each position that was answered, in the order of the points. Bit 0 set means
  // that the target would take a drop there. The actions below run parallel to it.
  std::vector<long> status_flags;
  std::vector<Atom> status_actions;
  bool finished = false;
  // Stays -1 when no XdndFinished comes. As -1 has bit 0 set it would read as an accepted drop, so
  // check finished before looking at the flags.
  long finished_flags = -1;
  Atom finished_action = None;
};

// The source: it owns XdndSelection with a text and drags over the window
// at the points, then drops or leaves.
class XdndSource {
 public:
  // The source proposes the action (an XdndAction atom's name) at each
  // position.
  XdndSource(Window target, std::vector<std::pair<int, int>> points, bool drop, const std::string& text,
             const char* action = "XdndActionCopy")
      : target_(target), points_(std::move(points)), drop_(drop), text_(text), action_(action) {
    // A connection of its own keeps Xlib calls of the two threads apart: after the constructor the
    // worker thread alone uses it, until the destructor has joined that thread. When the display
    // can't be opened no thread starts, and started() tells the test.
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    // Not mapped, so it can't be seen or get in the pointer's way. It gives the source its
    // identity: it owns the selection and is the window that the engine's answers are sent to.
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    // Started in the constructor's body, when the members declared after thread_ (done_ and
    // answers_) exist too. The thread waits for answers that the engine gives while it runs its
    // wait, so the test must call Pump after making a source.
    thread_ = std::thread([this] { Run(); });
  }
  ~XdndSource() {
    // The join has to come before the connection closes, since Run uses it to the end. With an
    // engine that answers nothing, a drop makes this wait about 5 seconds for the status, 5 for
    // the finish and 0.3 for the last pause.
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool started() const { return display_ != nullptr; }
  bool done() const { return done_; }
  // Read this after done() has turned true: Run stores done_ last, so the answers are then
  // complete and the worker no longer writes to them.
  const Answers& answers() const { return answers_; }

 private:
  Atom A(const char* name) { return XInternAtom(display_, name, False); }

  // XDND messages carry the sender's window in the first of the five longs; the meaning of the
  // other four depends on the type. With NoEventMask the server delivers the event to the client
  // that created the target window, whatever events that client selected.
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
    // The loop serves selection requests while it waits, because the engine may fetch the dragged
    // text before it answers a position. Without that, source and engine would each wait for the
    // other.
    const Atom wanted = A(type);
    // Counts the pauses and not the time spent on events, so the real limit is a little longer.
    // 5000 milliseconds make 2500 pauses of 2.
    for (int waited = 0; waited < milliseconds; waited += 2) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // Client messages of other types are read and dropped, so a status that arrives while
        // XdndFinished is awaited is not recorded. Events behind the match stay queued for the
        // next call.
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
    // None is the ICCCM's way to refuse a conversion. It stands for targets other than the two
    // below, which replace it once their data is written.
    reply.xselection.property = None;
    if (request.target == A("TARGETS")) {
      // Data of format 32 is handed to Xlib as an array of longs, also where a long has 64 bits.
      // Atom is an unsigned long, so the array fits as it is, and the count is 2 elements, not
      // bytes.
      const Atom targets[] = {A("TARGETS"), A("UTF8_STRING")};
      XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets), 2);
      reply.xselection.property = request.property;
    } else if (request.target == A("UTF8_STRING")) {
      // Format 8 counts bytes, so the size is the text's length without a closing zero.
      XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
      reply.xselection.property = request.property;
    }
    // Sent after the property is written: the requestor reads the property as soon as it gets this
    // event.
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }

  void Run() {
    // The selection needs its owner before XdndEnter goes out, since the engine may ask for the
    // text from that message on.
    XSetSelectionOwner(display_, A("XdndSelection"), window_, CurrentTime);
    // The top byte of the first value is the protocol version, 5. Its bit 0 is clear, which says
    // that the types are no more than three and stand in the message itself; the unused third
    // place is 0.
    Message("XdndEnter", 5L << 24, static_cast<long>(A("UTF8_STRING")), static_cast<long>(A("text/plain")), 0);
    for (const auto& [x, y] : points_) {
      // The pointer's place is in root coordinates, x in the upper 16 bits and y in the lower:
      // 120,100 goes as 120 * 65536 + 100 = 7864420.
      Message("XdndPosition", 0, static_cast<long>(x) << 16 | y, CurrentTime, static_cast<long>(A(action_)));
      XEvent status;
      // The next position waits for the answer to the last one, as XDND asks. A missing answer
      // ends the moves but not the drag: the drop or leave below is still sent, and the short list
      // of flags shows the gap.
      if (!WaitFor("XdndStatus", &status)) break;
      answers_.status_flags.push_back(status.xclient.data.l[1]);
      answers_.status_actions.push_back(static_cast<Atom>(status.xclient.data.l[4]));
    }
    if (drop_) {
      // Sent even if the last status refused, which lets a test see how the engine finishes a drop
      // that it doesn't take.
      Message("XdndDrop", 0, CurrentTime, 0, 0);
      XEvent finished;
      if (WaitFor("XdndFinished", &finished)) {
        answers_.finished = true;
        // In XdndFinished, bit 0 of the second long says whether the drop was taken, and the third
        // long names the action done.
        answers_.finished_flags = finished.xclient.data.l[1];
        answers_.finished_action = static_cast<Atom>(finished.xclient.data.l[2]);
      }
    } else {
      Message("XdndLeave", 0, 0, 0, 0);
    }
    // Give the engine time to read what it still wants.
    XEvent ignored;
    // No code here sends a message of this name, so the call runs its full 300 milliseconds and
    // serves late requests for the text all that time.
    WaitFor("KestrovaNothing", &ignored, 300);
    // Must stay the last step: it ends the test's Pump and hands answers_ over to the test's
    // thread.
    done_ = true;
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Window target_;
  std::vector<std::pair<int, int>> points_;
  bool drop_;
  std::string text_;
  // The pointer is kept and not the characters, so the name must outlive the source. The tests
  // pass string literals.
  const char* action_;
  std::thread thread_;
  std::atomic<bool> done_{false};
  Answers answers_;
};

// Starts xdotool with the arguments (from scripts/install-deps); its pid,
// 0 when it did not start.
pid_t StartXdotool(const std::vector<std::string>& arguments) {
  // The first argument is the program's own name by convention, so the caller gives just the words
  // after it.
  std::vector<std::string> all = {"xdotool"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of "all", so that vector must be complete before this loop
  // and stay unchanged until the spawn has returned.
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns an error number and not -1. Some systems report a missing program later,
  // as a child that exits with 127, and EndXdotool then answers false.
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

// Waits for it, at most 10 seconds; whether it ended with 0.
bool EndXdotool(pid_t pid) {
  int status = 0;
  for (int waited = 0; waited < 10000; waited += 10) {
    // WNOHANG lets the loop keep its own time limit: 1000 looks, 10 milliseconds apart. The engine
    // does not run meanwhile, so use this for input that needs no reaction from it before xdotool
    // ends; Drive is the one for the rest.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  // Waits without a limit, which SIGKILL makes short, so that no dead child is left unreaped.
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
    // As in XdndSource, the connection belongs to the worker thread once that has started. The
    // window is made, marked and synced before, so a drag begun right after the constructor finds
    // it on the server.
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    action_ = XInternAtom(display_, action, False);
    XSetWindowAttributes attributes = {};
    // Keeps a window manager from moving or framing the window. The tests aim at fixed screen
    // points inside 400,300 to 500,400, such as 420,320.
    attributes.override_redirect = True;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 400, 300, 100, 100, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect, &attributes);
    // A long and not an int, because Xlib reads property data of format 32 as longs.
    const long version = 5;
    XChangeProperty(display_, window_, A("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XMapRaised(display_, window_);
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
  }
  ~XdndTarget() {
    // Run looks at this flag once a round and sleeps 2 milliseconds when idle, so the join below
    // is short.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool started() const { return display_ != nullptr; }
  bool entered() const { return entered_; }
  bool left() const { return left_; }
  int positions() const { return positions_; }
  // A plain string that the worker writes before it sets dropped_done_. Once dropped_done() is
  // true the text is complete.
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
      // Asks first instead of blocking in XNextEvent, which would not return without an event and
      // so would miss stop_.
      if (XPending(display_) == 0) {
        timespec pause = {0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      // The answer to the XConvertSelection that the drop asked for. A property of None means that
      // the source gave no data; such an event is skipped by the test for client messages further
      // down, and no XdndFinished is sent.
      if (event.type == SelectionNotify && event.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts units of 4 bytes, so 1 << 20 allows 4 MiB of text. True deletes the
        // property once it has been read to its end. For text of format 8 the count that comes
        // back is in bytes.
        XGetWindowProperty(display_, window_, event.xselection.property, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (data != nullptr) {
          dropped_.assign(reinterpret_cast<const char*>(data), count);
          XFree(data);
        }
        // The first value accepts the drop and the second names the action, from which the
        // engine's drag takes its result. A selection event does not name the drag's source, so
        // source_ comes from the last client message.
        Reply(source_, "XdndFinished", 1, static_cast<long>(action_), 0, 0);
        dropped_done_ = true;
        continue;
      }
      if (event.type != ClientMessage) continue;
      const Atom type = event.xclient.message_type;
      // The first long of an XDND message is the window of the drag's source. It is kept for the
      // finish, which is sent rounds later.
      source_ = static_cast<Window>(event.xclient.data.l[0]);
      if (type == A("XdndEnter")) {
        entered_ = true;
      } else if (type == A("XdndPosition")) {
        positions_ += 1;
        // 1 accepts the drop and 2 asks for further positions while the pointer moves inside the
        // window. The two zeros leave the rectangle empty.
        Reply(source_, "XdndStatus", 1 | 2, 0, 0, static_cast<long>(action_));
      } else if (type == A("XdndLeave")) {
        left_ = true;
      } else if (type == A("XdndDrop")) {
        // This only asks for the text. The source writes it to the DROPPED property of this
        // window, and the SelectionNotify branch above picks it up in a later round.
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
    // mkdtemp writes the folder's name over the X's, so the pattern has to be an array that can be
    // changed and not a pointer to a literal.
    char pattern[] = "/tmp/kestrova-dropped-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    // The temporary stream closes at the end of the statement, so the script is wholly on disk
    // before the engine's start-up loads it.
    std::ofstream(g_folder + "/Dropped.kscript") << StackScript();
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    // StackWindow and the XDND sources need real X windows, which the offscreen desktop does not
    // have.
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    Pump(300);
  }
  void TearDown() override {
    // googletest runs TearDown after a failed SetUp too. started_ is still false then, and the
    // engine's shutdown is skipped while its libraries are removed all the same.
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    // With an error code remove_all reports a failure instead of throwing, so a leftover folder
    // doesn't fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  // The engine's wait, as its main loop runs it, for a while or until the
  // source is done.
  void Pump(int milliseconds, const XdndSource* source = nullptr) {
    // Rounds of 20 milliseconds, matching the 0.02 seconds of the wait: Pump(300) makes 15. Stack
    // updates that are due run before the wait, and paint events after it.
    for (int waited = 0; waited < milliseconds; waited += 20) {
      if (source != nullptr && source->done()) break;
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      Znscreen->Wait(0.02, true, true);
      Znscreen->ProcessPaintEvents();
    }
    // Makes sure that the server has handled the engine's requests before the test looks at
    // windows or sends input.
    ZnDesktopX11Sync();
  }

  Window StackWindow() {
    // 0 stands for "no window", which tests check before they drag: the engine may have started
    // without the stack or its window coming up.
    if (g_stack == nullptr || g_stack->GetWindow() == nullptr) return 0;
    return ZnDesktopX11Window(g_stack->GetWindow()->Window());
  }

  std::string Log() {
    // When no script has logged yet the file is missing and the result is empty, so searches fail
    // as they would for a missing line.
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

// The text begins with none of the words that the script acts on, so the handlers hear the drag
// but the action stays "none". On the card the first point is 120 - 50, 100 - 60 = 70,40, inside
// the button.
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

// "accepted words" begins with "accept", so dragEnter sets acceptDrop and the action becomes copy.
// The drop ends the drag in place of a leave, which is why the log must hold no "leave Target".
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
  // Atoms are numbered by the server and not by the connection, so one looked up on the engine's
  // connection can be compared with those that the source received.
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

TEST_F(DragDropX11Test, AMoveOverASourceThatOffersOnlyCopyIsAnsweredAsACopyAndDropsAsAMove) {
  const Window window = StackWindow();
  ASSERT_NE(window, 0u);
  XdndSource source(window, {{120, 100}, {140, 110}}, true, "move it");
  ASSERT_TRUE(source.started());
  Pump(8000, &source);
  ASSERT_TRUE(source.done());
  // The script set the action to move while the source proposed a copy. The status answers stay
  // within what was proposed, but dragDrop and the finish carry the script's own action.
  EXPECT_NE(Log().find("drop Target:move it move\n"), std::string::npos) << Log();
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  ASSERT_EQ(source.answers().status_actions.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(source.answers().status_actions[i], XInternAtom(display, "XdndActionCopy", False)) << i;
  // The drop takes the action in force, allowed or not.
  ASSERT_TRUE(source.answers().finished);
  EXPECT_EQ(source.answers().finished_flags & 1, 1);
  EXPECT_EQ(source.answers().finished_action, XInternAtom(display, "XdndActionMove", False));
}

TEST_F(DragDropX11Test, ALinkIsAnsweredAsALinkWhereTheSourceOffersOneAndAsACopyElsewhere) {
  const Window window = StackWindow();
  ASSERT_NE(window, 0u);
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  struct Case {
    const char* proposed;
    const char* answered;
  };
  // The source is destroyed at the end of each round, so its thread and connection are gone before
  // the second drag begins over the same window.
  for (const Case& c : {Case{"XdndActionLink", "XdndActionLink"}, Case{"XdndActionCopy", "XdndActionCopy"}}) {
    SCOPED_TRACE(c.proposed);
    XdndSource source(window, {{120, 100}}, false, "link it", c.proposed);
    ASSERT_TRUE(source.started());
    Pump(8000, &source);
    ASSERT_TRUE(source.done());
    ASSERT_EQ(source.answers().status_actions.size(), 1u);
    EXPECT_EQ(source.answers().status_flags[0] & 1, 1);
    EXPECT_EQ(source.answers().status_actions[0], XInternAtom(display, c.answered, False));
  }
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
  // The field's text is logged by a message sent 10 milliseconds after the drop, and the source
  // may be done before that, so the engine runs on a little.
  Pump(300);
  const std::string log = Log();
  EXPECT_NE(log.find("enter Into:in \n"), std::string::npos) << log;
  EXPECT_NE(log.find("move Into copy\n"), std::string::npos) << log;
  // Two spaces: one ends the dropped text "in " and the script adds the other before the action.
  EXPECT_NE(log.find("drop Into:in  copy\n"), std::string::npos) << log;
  // The last point, 65,196, is 15,136 on the card and so 5 pixels inside the field's left edge.
  // The caret stands before the "a", and "in " plus "ab" makes "in ab".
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
  // Xlib returns data of format 32 as longs, so it has to be read through a long pointer.
  EXPECT_EQ(*reinterpret_cast<long*>(data), 5);
  XFree(data);
}

// The engine drags its drag board's text from 100,100 with the button held;
// xdotool then moves the pointer along the points and ends with the keys.
int32_t EngineDrag(const std::string& text, uint32_t allowed, const std::vector<std::pair<int, int>>& points,
                   const std::vector<std::string>& ending) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text.c_str(), &string));
  // Leaves the drag board with this text alone, whatever an earlier drag put there.
  Zndragboard->Clear();
  EXPECT_TRUE(Zndragboard->AddText(string));
  ZnValueRelease(string);
  // 300,250 lies outside the stack window (50,60 to 250,240) and outside the test target at
  // 400,300, so the press itself starts nothing in either. The drag is begun by the DoDragDrop
  // call below.
  EXPECT_TRUE(RunXdotool({"mousemove", "300", "250", "mousedown", "1"}));
  std::vector<std::string> moves;
  for (const auto& [x, y] : points) {
    // The pauses spread the moves out, so the drag sees them one by one. The point 420,320 becomes
    // the words "sleep 0.2 mousemove 420 320".
    for (const char* word : {"sleep", "0.2", "mousemove"}) moves.push_back(word);
    moves.push_back(std::to_string(x));
    moves.push_back(std::to_string(y));
  }
  moves.push_back("sleep");
  moves.push_back("0.3");
  moves.insert(moves.end(), ending.begin(), ending.end());
  // Started before the drag and left running beside it, because DoDragDrop returns when the drag
  // is over. The first pause gives the drag time to begin.
  const pid_t driver = StartXdotool(moves);
  EXPECT_NE(driver, 0) << "xdotool (from scripts/install-deps) did not start";
  // The result is an action bit: 1 for move, 2 for copy, 4 for link and 0 when nothing was taken.
  const int32_t action = Znscreen->DoDragDrop(nullptr, allowed, nullptr, nullptr);
  EXPECT_TRUE(driver != 0 && EndXdotool(driver));
  // An ending with Escape leaves the button held. Letting go here keeps that from carrying over
  // into the next input; after a normal drop it changes nothing.
  RunXdotool({"mouseup", "1"});
  return action;
}

TEST_F(DragDropX11Test, AnEngineDragThatTheTargetCompletesAsAMoveAnswersMove) {
  XdndTarget target("XdndActionMove");
  ASSERT_TRUE(target.started());
  // Both move and copy are allowed, so the 1 that comes back is the target's choice, sent with its
  // XdndFinished.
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
  // The button stays down while Escape is pressed, so the drag ends through the key. The target
  // then hears a leave and no drop, and the result is 0.
  EXPECT_EQ(
      EngineDrag("not dropped", 2, {{420, 320}, {430, 330}}, {"keydown", "Escape", "sleep", "0.3", "keyup", "Escape"}),
      0);
  EXPECT_TRUE(target.entered());
  EXPECT_TRUE(target.left());
  EXPECT_FALSE(target.dropped_done());
}

// "to myself" begins with none of the words that make the script accept, so the button hears the
// drag and its text, yet the drop is refused and the result is 0.
TEST_F(DragDropX11Test, AnEngineDragOverItsOwnWindowReachesTheButtonWithTheText) {
  // The window at 50,60, the button at 10,10 to 190,110 of its card.
  EXPECT_EQ(EngineDrag("to myself", 2, {{120, 100}, {140, 110}}, {"mouseup", "1"}), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("enter Target:to myself\n"), std::string::npos) << log;
  EXPECT_NE(log.find("move Target none\n"), std::string::npos) << log;
}

// Two stacks of the engine side by side: "Giving" at 50,60 with a field of
// text and a button that drags a text of its own, "Taking" at 300,60 with a
// button that accepts drops and an unlocked field. Every script logs with
// its stack's letter.
std::string GivingScript() {
  // openStack selects "hello", so that a press on it can begin a drag of the selection. For the
  // field dragStart is passed on and the engine supplies the data; the button sets its own text
  // and allows copy and move. The source's text is logged 10 milliseconds after dragEnd, once a
  // move has taken the dragged characters out.
  const std::string log = "URL \"file:" + g_folder + "/log.txt\"";
  return "script \"Giving\"\n"
         "on preOpenStack\n"
         "  set the rect of this stack to 50,60,250,240\n"
         "  set the visible of this stack to true\n"
         "  create field \"Source\"\n"
         "  set the rect of field \"Source\" to 10,10,190,60\n"
         "  set the text of field \"Source\" to \"hello world\"\n"
         "  create button \"Handle\"\n"
         "  set the rect of button \"Handle\" to 10,80,190,130\n"
         "end preOpenStack\n"
         "on openStack\n"
         "  select char 1 to 5 of field \"Source\"\n"
         "end openStack\n"
         "on dragStart\n"
         "  put \"A start \" & the short name of the target & return after " + log + "\n"
         "  if word 1 of the name of the target is \"field\" then pass dragStart\n"
         "  set the dragData[\"text\"] to \"from the button\"\n"
         "  set the allowableDragActions to \"copy,move\"\n"
         "end dragStart\n"
         "on dragEnd\n"
         "  put \"A end \" & the short name of the target & \" \" & the dragAction & return after " + log + "\n"
         "  if word 1 of the name of the target is \"field\" then\n"
         "    send \"logSource\" to me in 10 milliseconds\n"
         "    pass dragEnd\n"
         "  end if\n"
         "end dragEnd\n"
         "on logSource\n"
         "  put \"A source \" & the text of field \"Source\" & return after " + log + "\n"
         "end logSource\n"
         "on mouseDown\n"
         "  put \"A press \" & the allowableDragActions & return after " + log + "\n"
         "end mouseDown\n";
}

// The log's name can be chosen so that a second engine process writes a file of its own. With the
// window at 300,60, the card point 10,10 is 310,70 on the screen.
std::string TakingScript(const std::string& log_name = "log.txt") {
  const std::string log = "URL \"file:" + g_folder + "/" + log_name + "\"";
  return "script \"Taking\"\n"
         "on preOpenStack\n"
         "  set the rect of this stack to 300,60,500,240\n"
         "  set the visible of this stack to true\n"
         "  create button \"Catch\"\n"
         "  set the rect of button \"Catch\" to 10,10,190,60\n"
         "  create field \"Into\"\n"
         "  set the rect of field \"Into\" to 10,80,190,130\n"
         "  set the text of field \"Into\" to \"ab\"\n"
         "end preOpenStack\n"
         "on dragEnter\n"
         "  put \"B enter \" & the short name of the target & \":\" & the dragData[\"text\"] & return after " + log + "\n"
         "  if word 1 of the name of the target is \"field\" then pass dragEnter\n"
         "  set the acceptDrop to true\n"
         "end dragEnter\n"
         "on dragMove\n"
         "  put \"B move \" & the short name of the target & \" \" & the dragAction & return after " + log + "\n"
         "end dragMove\n"
         "on dragDrop\n"
         "  put \"B drop \" & the short name of the target & \":\" & the dragData[\"text\"] & \" \" & the dragAction & return after " + log + "\n"
         "  if word 1 of the name of the target is \"field\" then\n"
         "    send \"logInto\" to me in 10 milliseconds\n"
         "    pass dragDrop\n"
         "  end if\n"
         "end dragDrop\n"
         "on logInto\n"
         "  put \"B into \" & the text of field \"Into\" & return after " + log + "\n"
         "end logInto\n";
}

// The second stack, opened beside g_stack and not made the default stack.
ZnStack* g_taking = nullptr;

int32_t OpenTwoStacks() {
  const int32_t status = DesktopTestOpenStack(g_folder + "/Giving.kscript", &g_stack);
  if (status != kZnDispatchOk) return status;
  ZnStringRef name = DesktopTestString(g_folder + "/Taking.kscript");
  // Loaded directly and not through DesktopTestOpenStack, which would make "Taking" the default
  // stack in place of "Giving".
  const int32_t loaded = ZnDispatch::Get()->LoadStackFromPath(name, &g_taking);
  ZnValueRelease(name);
  if (loaded != kZnDispatchOk || g_taking == nullptr) return kZnDispatchFailed;
  g_taking->Open();
  return kZnDispatchOk;
}

// Drags begun by the user in the engine's windows: xdotool presses, moves
// and lets go while the engine runs its wait, and the drag runs from the
// "dragStart" that the press and move begin.
class EngineDragX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-dragging-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    // Both scripts must be written before the engine starts, as its start-up hook loads the two
    // stacks one after the other.
    std::ofstream(g_folder + "/Giving.kscript") << GivingScript();
    std::ofstream(g_folder + "/Taking.kscript") << TakingScript();
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    Pump(400);
  }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    g_stack = g_taking = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  // One round of the engine's wait. Drive and the second engine process call it by itself, so that
  // they can look at their own end condition between rounds.
  void PumpOnce() {
    if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
    Znscreen->Wait(0.02, true, true);
    Znscreen->ProcessPaintEvents();
  }
  void Pump(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) PumpOnce();
    ZnDesktopX11Sync();
  }

  // Runs xdotool with the words while the engine waits; whether it ended
  // with 0.
  bool Drive(const std::vector<std::string>& words) {
    // Unlike RunXdotool this keeps the engine running while xdotool works. The press, the moves
    // and the release reach the scripts through these rounds, so a blocking wait would hold the
    // drag back until the input was over.
    const pid_t pid = StartXdotool(words);
    EXPECT_NE(pid, 0) << "xdotool (from scripts/install-deps) did not start";
    if (pid == 0) return false;
    int status = 0;
    for (int waited = 0; waited < 15000; waited += 20) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        Pump(400);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      PumpOnce();
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }

  // Presses at the first point, moves through the others (a pause before
  // each) and ends with the words.
  bool DragAlong(const std::vector<std::pair<int, int>>& points, const std::vector<std::string>& ending) {
    // The list must hold at least the point of the press. {150,165}, {158,170} gives "mousemove
    // 150 165 sleep 0.3 mousedown 1 sleep 0.25 mousemove 158 170". That short first move stays
    // inside the button and begins the drag there, before the pointer leaves for the target.
    std::vector<std::string> words = {"mousemove", std::to_string(points[0].first),
                                      std::to_string(points[0].second), "sleep", "0.3", "mousedown", "1"};
    for (size_t i = 1; i < points.size(); ++i) {
      for (const char* word : {"sleep", "0.25", "mousemove"}) words.push_back(word);
      words.push_back(std::to_string(points[i].first));
      words.push_back(std::to_string(points[i].second));
    }
    words.push_back("sleep");
    words.push_back("0.4");
    words.insert(words.end(), ending.begin(), ending.end());
    return Drive(words);
  }

  std::string Log(const std::string& name = "log.txt") {
    std::ifstream in(g_folder + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::string lines;
    for (char c : text.str())
      if (c != '\r') lines += c;
    return lines;
  }

  ZnEngineModeHooks project_ = {.start_project = OpenTwoStacks};
  bool started_ = false;
};

// The button lies at 60..240, 140..190 of the screen; "Catch" at 310..490,
// 70..120; "Into" at 310..490, 140..190.
TEST_F(EngineDragX11Test, ADragFromOneWindowToAnotherReachesTheTargetsScriptsWithTheData) {
  ASSERT_TRUE(DragAlong({{150, 165}, {158, 170}, {380, 90}, {400, 95}}, {"mouseup", "1"}));
  const std::string log = Log();
  EXPECT_NE(log.find("A start Handle\n"), std::string::npos) << log;
  EXPECT_NE(log.find("B enter Catch:from the button\n"), std::string::npos) << log;
  EXPECT_NE(log.find("B move Catch copy\n"), std::string::npos) << log;
  EXPECT_NE(log.find("B drop Catch:from the button copy\n"), std::string::npos) << log;
  // The source hears the end once, after the drop.
  const size_t end = log.find("A end Handle copy\n");
  ASSERT_NE(end, std::string::npos) << log;
  // A missing drop line gives npos, the largest size_t, so this fails then as well as when the two
  // come in the wrong order.
  EXPECT_GT(end, log.find("B drop Catch"));
  EXPECT_EQ(log.find("A end Handle", end + 1), std::string::npos) << log;
  // The drag is over: no drag runs, and the drag board is empty.
  EXPECT_FALSE(ZnDispatch::Get()->IsDragging());
  ZnStringRef text = nullptr;
  EXPECT_FALSE(Zndragboard->CopyAsText(&text));
}

TEST_F(EngineDragX11Test, SelectedTextDraggedIntoAFieldOfTheOtherWindowMovesThere) {
  // "hello" is selected at the start of "Source" (60..240, 70..120).
  ASSERT_TRUE(DragAlong({{74, 80}, {82, 84}, {420, 158}, {485, 158}}, {"mouseup", "1"}));
  Pump(300);
  const std::string log = Log();
  EXPECT_NE(log.find("A start Source\n"), std::string::npos) << log;
  EXPECT_NE(log.find("B enter Into:hello\n"), std::string::npos) << log;
  EXPECT_NE(log.find("B move Into move\n"), std::string::npos) << log;
  EXPECT_NE(log.find("B drop Into:hello move\n"), std::string::npos) << log;
  // The drop at 485,158 is 185 on the card, near the right edge of "Into" and past its short text,
  // so "hello" lands after "ab".
  EXPECT_NE(log.find("B into abhello\n"), std::string::npos) << log;
  EXPECT_NE(log.find("A end Source move\n"), std::string::npos) << log;
  // The move took "hello" out of "hello world". What is left starts with its space, and with the
  // script's own that makes two.
  EXPECT_NE(log.find("A source  world\n"), std::string::npos) << log;
}

TEST_F(EngineDragX11Test, ADragOntoAnotherProgramGivesItTheDataAndTheSourceHearsItsAction) {
  XdndTarget target("XdndActionMove");
  ASSERT_TRUE(target.started());
  Pump(200);
  ASSERT_TRUE(DragAlong({{150, 165}, {158, 170}, {420, 320}, {440, 340}}, {"mouseup", "1"}));
  ASSERT_TRUE(target.dropped_done());
  EXPECT_EQ(target.dropped(), "from the button");
  // A completed move answers move.
  EXPECT_NE(Log().find("A end Handle move\n"), std::string::npos) << Log();
}

TEST_F(EngineDragX11Test, EscapeCancelsTheDragAndTheSourceHearsNone) {
  XdndTarget target("XdndActionCopy");
  ASSERT_TRUE(target.started());
  Pump(200);
  // The mouseup comes after the key, to let go of a button that no longer drags anything. It must
  // not turn into a drop, which dropped_done() checks.
  ASSERT_TRUE(DragAlong({{150, 165}, {158, 170}, {420, 320}, {440, 340}},
                        {"keydown", "Escape", "sleep", "0.3", "keyup", "Escape", "mouseup", "1"}));
  EXPECT_TRUE(target.entered());
  EXPECT_FALSE(target.dropped_done());
  EXPECT_NE(Log().find("A end Handle none\n"), std::string::npos) << Log();
}

TEST_F(EngineDragX11Test, APressOutsideADragOffersCopyAgainAndEmptiesTheDragBoard) {
  // The button's drag offered copy and move; the next press resets both.
  ASSERT_TRUE(DragAlong({{150, 165}, {158, 170}, {380, 90}, {400, 95}}, {"mouseup", "1"}));
  ZnStringRef text = DesktopTestString("left over");
  ASSERT_TRUE(Zndragboard->AddText(text));
  ZnValueRelease(text);
  // Set by hand along with the board's text, so that the next press has something to reset
  // whatever the drag left behind.
  Znallowabledragactions = 1 | 2;
  // 200,220 is 150,160 on the card of "Giving", below the button's lower edge at 130. The press
  // meets the bare card and begins no drag.
  ASSERT_TRUE(Drive({"mousemove", "200", "220", "click", "1"}));
  EXPECT_NE(Log().find("A press copy\n"), std::string::npos) << Log();
  ZnStringRef copied = nullptr;
  EXPECT_FALSE(Zndragboard->CopyAsText(&copied));
}

// With two processes each start-up opens one stack, which is the default stack of its own engine.
int32_t OpenGiving() { return DesktopTestOpenStack(g_folder + "/Giving.kscript", &g_stack); }
int32_t OpenTaking() { return DesktopTestOpenStack(g_folder + "/Taking.kscript", &g_taking); }

// "Taking" runs in a second engine process on the same display (a child of
// the test, started before this process starts its own engine), logging to
// taken.txt; it stops when the file "stop" appears.
class EngineDragBetweenProcessesTest : public EngineDragX11Test {
 protected:
  // Does not call the base's SetUp, which would start an engine in this process before the fork.
  // The child would then inherit a copy of a running engine and share its connection to the X
  // server.
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-processes-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Giving.kscript") << GivingScript();
    std::ofstream(g_folder + "/Taking.kscript") << TakingScript("taken.txt");
    child_ = fork();
    ASSERT_GE(child_, 0);
    // The child does not come back from this call, so it can't go on to run the test or report
    // results of its own.
    if (child_ == 0) RunTakingEngine();
    // The other engine's window is up once it says so.
    for (int waited = 0; waited < 10000 && !std::filesystem::exists(g_folder + "/ready"); waited += 20) {
      timespec pause = {0, 20 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    // Tells a ready child from a wait that ran out after 10 seconds. A child whose engine did not
    // start exits without writing the file and ends up here too.
    ASSERT_TRUE(std::filesystem::exists(g_folder + "/ready"));
    // Replaces the base's hook, which would open both stacks here, and has to happen before the
    // engine starts.
    project_ = {.start_project = OpenGiving};
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    Pump(400);
  }
  void TearDown() override {
    // Written and waited for before the base's TearDown, which removes the folder that the child
    // is watching.
    std::ofstream(g_folder + "/stop") << "stop\n";
    // Still -1 when SetUp failed before the fork, and then there is nothing to wait for.
    if (child_ > 0) {
      int status = 0;
      for (int waited = 0; waited < 10000 && waitpid(child_, &status, WNOHANG) != child_; waited += 20) {
        timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        // Marks the child as still running. When waitpid reaps it, the real status is written and
        // the loop ends before this line, so -1 after the loop means that the time ran out.
        status = -1;
      }
      if (status == -1) {
        kill(child_, SIGKILL);
        waitpid(child_, &status, 0);
      }
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EngineDragX11Test::TearDown();
  }

  // The child: an engine of its own with "Taking", until told to stop.
  [[noreturn]] void RunTakingEngine() {
    // A local is enough, since this function doesn't return and the engine is stopped before the
    // process exits.
    ZnEngineModeHooks hooks = {.start_project = OpenTaking};
    const bool started = DesktopTestStartEngine(&hooks);
    if (started) {
      Pump(400);
      // Comes after 400 milliseconds of rounds, so that the window has had time to appear before
      // the parent begins to drag.
      std::ofstream(g_folder + "/ready") << "ready\n";
      // The limit of 30 seconds ends the child even when the parent dies without writing the file.
      for (int waited = 0; waited < 30000 && !std::filesystem::exists(g_folder + "/stop"); waited += 20) PumpOnce();
    }
    DesktopTestStopEngine(started);
    // _exit skips the exit handlers and static destructors that the child copied from the test
    // program. Code 3 makes the parent's TearDown fail when the engine did not start.
    _exit(started ? 0 : 3);
  }

  pid_t child_ = -1;
};

TEST_F(EngineDragBetweenProcessesTest, ADragFromOneEngineToAnotherReachesItsScriptsWithTheData) {
  ASSERT_TRUE(DragAlong({{150, 165}, {158, 170}, {380, 90}, {400, 95}}, {"mouseup", "1"}));
  // The target's lines are in the child's file and the source's in log.txt, so the order between
  // the two engines can't be checked here.
  const std::string taken = Log("taken.txt");
  EXPECT_NE(taken.find("B enter Catch:from the button\n"), std::string::npos) << taken;
  EXPECT_NE(taken.find("B move Catch copy\n"), std::string::npos) << taken;
  EXPECT_NE(taken.find("B drop Catch:from the button copy\n"), std::string::npos) << taken;
  EXPECT_NE(Log().find("A end Handle copy\n"), std::string::npos) << Log();
}

TEST_F(EngineDragBetweenProcessesTest, SelectedTextDroppedIntoTheOtherEnginesFieldIsCopied) {
  ASSERT_TRUE(DragAlong({{74, 80}, {82, 84}, {420, 158}, {485, 158}}, {"mouseup", "1"}));
  Pump(300);
  const std::string taken = Log("taken.txt");
  EXPECT_NE(taken.find("B enter Into:hello\n"), std::string::npos) << taken;
  // A drag from another program copies unless the option key asks to move.
  EXPECT_NE(taken.find("B move Into copy\n"), std::string::npos) << taken;
  EXPECT_NE(taken.find("B drop Into:hello copy\n"), std::string::npos) << taken;
  EXPECT_NE(taken.find("B into abhello\n"), std::string::npos) << taken;
  // The source keeps its text.
  EXPECT_NE(Log().find("A end Source copy\n"), std::string::npos) << Log();
  // The full text is still there because the drag ended as a copy. The same drag between two
  // windows of one engine is a move and leaves " world".
  EXPECT_NE(Log().find("A source hello world\n"), std::string::npos) << Log();
}

TEST(DropSourceEffects, AllowedActionsAndTheDropsEffectMapMemberByMember) {
  // The engine counts move as 1 and copy as 2, Windows the other way round, so handing the bits
  // through unchanged would swap the two. Link is 4 in both.
  EXPECT_EQ(ZnWin32DropEffectsOfActions(1), DROPEFFECT_MOVE);
  EXPECT_EQ(ZnWin32DropEffectsOfActions(2), DROPEFFECT_COPY);
  EXPECT_EQ(ZnWin32DropEffectsOfActions(1 | 2 | 4), DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK);
  // With several effects reported, move wins over copy, and the result is a single action.
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_DROP, DROPEFFECT_MOVE | DROPEFFECT_COPY), 1u);
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_DROP, DROPEFFECT_COPY), 2u);
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_DROP, DROPEFFECT_LINK), 4u);
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_DROP, DROPEFFECT_NONE), 0u);
  // A cancelled drag answers 0 whatever effect was left behind, so both values have to be looked
  // at.
  EXPECT_EQ(ZnWin32ActionOfDrop(DRAGDROP_S_CANCEL, DROPEFFECT_MOVE), 0u);
}

}  // namespace
