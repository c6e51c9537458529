// The engine's globals: the process state of the fibers, the switches, the
// global properties with their defaults, the global objects made at start-up
// and the lock state of the main loop.
//
// Every one of them is set to its default by ZnEngineClearGlobals before
// anything else of the engine runs (and again whenever start-up runs anew,
// which tests do). The global objects are null until ZnEngineOpenGlobals
// makes them and null again after ZnEngineShutdown.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/cstring_utilities.h"
#include "engine/geometry.h"
#include "engine/list_node.h"
#include "engine/object_handle.h"
#include "foundation/api.h"
#include "foundation/locale.h"

// ---- Process and fibers -------------------------------------------------

// The smallest stack a main-loop fiber gets and the step in which a request
// the system cannot grant is lowered.
constexpr uint32_t kZnMinimumStackSize = 65536;
constexpr uint32_t kZnStackSizeStep = 1048576;
constexpr uint32_t kZnDefaultStackSize = 1048576;
constexpr uint32_t kZnDefaultRecursionLimit = 400000;
// The recursion limit never falls below this, however small the fiber: a
// limit of 0 would fail every handler call.
constexpr uint32_t kZnMinimumRecursionLimit = 16384;

extern void* Zninstance;
extern ZnStringRef Zncommandline;
extern void* Znmainfiber;
// Stack reserve of the running engine fiber and the one asked for next
// ("stacklimit"); static, not reset by ZnEngineClearGlobals.
extern uint32_t Znstacksize;
extern uint32_t Znpendingstacksize;
extern uint32_t Znrecursionlimit;
// Near the base of the stack that runs engine code: stack depth is measured
// from here.
extern uintptr_t Znstackbottom;
extern int* Znerrno;
extern uint32_t Znquit;
// What the quit command stored; the process exit code.
extern int32_t Znexitcode;
// Script problems written to standard error without a user interface since
// start-up; an engine that ends by itself exits with 1 when there was one.
extern uint32_t Znreportedscripterrors;

// ---- Switches and start-up ----------------------------------------------

extern bool Znnoui;
extern bool Znsecuremode;
extern uint32_t Znsecurityflags;
constexpr uint32_t kZnSecurityFlagsAll = 1023;
extern bool Znnopixmaps;
extern bool Znmmapfiles;
extern ZnStringRef Znenginepath;
extern ZnStringRef Zndisplayname;
extern int32_t Znvisualid;
extern uint16_t Znargcount;
extern ZnStringRef* Znstartstacks;
extern int16_t Znstartstackcount;
extern ZnLocaleRef Znenglishlocale;
extern ZnLocaleRef Znsystemlocale;
extern ZnCStringRef Zntrue;
extern ZnCStringRef Znfalse;

// ---- Global properties (non-zero defaults in ZnEngineClearGlobals) ------

struct ZnEngineColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

extern uint32_t Znidlerate;
extern uint32_t Znextendkey;
extern double Znscreengamma;
extern bool Znpointerfocus, Znraisemenus, Znraisepalettes, Znactivatepalettes, Zndontuseqt,
    Zndontuseqteffects, Znproportionalthumbs, Znunderlinelinks;
extern bool Znallowinterrupts, Znblindtyping, Znpowerkeys, Znnavigationarrows, Zntextarrows,
    Znusermodify, Znallowinlineinput;
extern bool Znsystemfileselector, Znsystemcolorselector, Znsystemprintselector;
// "relayergroupedcontrols": setting a control's layer may move it into or
// out of a group.
extern bool Znrelayergroupedcontrols;
extern uint32_t Znpenpattern, Znbrushpattern;
extern ZnEngineColor Znhilitecolor, Znlinkcolor, Znlinkhilitecolor, Znlinkvisitedcolor;
extern double Znrecordrate;
extern uint16_t Znrecordchannels, Znrecordsamplesize, Znrecordformat;
extern char Znrecordcompression[5];
extern char Znrecordinput[5];
extern double Znsockettimeout;  // seconds
extern uint16_t Znjpegquality, Znselectionmode, Znpaintcompression;
extern uint16_t Zndragdelta, Zndoubleclickdelta;
extern uint32_t Znrepeatrate, Znblinkrate, Zndoubleclickinterval, Znrepeatdelay, Znsyncrate, Zntypingrate,
    Zneffectrate, Znmovespeed, Zntooltipdelay;
extern uint32_t Znstackfileversion;
extern uint16_t Znlookandfeel;
extern uint16_t Znroundradius, Znroundheight;
extern uint32_t Zntool, Znoldtool;
extern uint32_t Znbrush, Znspray, Zneraser;
extern uint16_t Znarcangle, Znmultispace, Znpolysides, Znslices, Znuserlevel;
extern uint32_t Znqtidlerate;
extern ZnStringRef Znserialcontrolstring, Znfiletype, Znstackfiletype, Znvideoclipplayer, Znhttpproxy,
    Znhttpheaders, Znshellcommand, Znscripttextfont;
extern double Znwaitdeadline;  // one main-loop step waits at most this long (seconds)
// "hideconsolewindows": started processes and shell commands show no
// console window (there are none on this platform).
extern bool Znhideconsolewindows;

// ---- Global objects -----------------------------------------------------
//
// Those of libraries that are not built yet (the colour table, templates,
// clipboards, the undo and selection lists, the theme and the widget event
// manager) stay null: nothing makes them.

class ZnPrinter;
class ZnUndoList;
class ZnSelectionList;
class ZnClipboard;

extern ZnObjectBase* Zncolortable;
extern ZnArrayRef Znenvironment;
extern ZnStringRef Zncommandname;
extern ZnArrayRef Zncommandarguments;

// The templates, in the order they are made.
enum : uint32_t {
  kZnTemplateStack,
  kZnTemplateAudioClip,
  kZnTemplateVideoClip,
  kZnTemplateGroup,
  kZnTemplateCard,
  kZnTemplateButton,
  kZnTemplateGraphic,
  kZnTemplateScrollbar,
  kZnTemplatePlayer,
  kZnTemplateImage,
  kZnTemplateField,
  kZnTemplateEps,
  kZnTemplateCount,
};
extern ZnObjectBase* Zntemplates[kZnTemplateCount];
extern ZnObjectRef Zntooltip;
// The three clipboards (clipboard.h), which engine start-up makes; the
// undo and selection lists belong to the object model, which sets their
// globals while they live.
extern ZnClipboard* Znclipboard;
extern ZnClipboard* Zndragboard;
extern ZnClipboard* Znselectionclipboard;
extern ZnUndoList* Znundolist;
extern ZnSelectionList* Znselected;
extern ZnObjectBase* Zndispatcher;
extern ZnObjectBase* Zntheme;
// The printer the screen made, under both names.
extern ZnPrinter* Znprinter;
extern ZnPrinter* Znsystemprinter;
extern ZnObjectBase* Znwidgeteventmanager;

// ---- Main loop and lock state -------------------------------------------

enum : uint32_t {
  kZnDeferredStackUpdates = 1u << 0,
  kZnDeferredDrainPool = 1u << 2,
};
extern uint32_t Zndeferredwork;
extern uint16_t Zniconifiedstacks;
extern ZnObjectRef Zntracetarget;
extern ZnObjectRef Zndefaultstack;
extern ZnObjectRef Znstaticdefaultstack;
extern ZnObjectRef Znmousestack;
// The stack whose window holds the keyboard focus.
extern ZnObjectRef Znfocusedstack;
extern ZnObjectRef Znerrorobject;
extern ZnObjectRef Znerrordialogtarget;
extern ZnObjectRef Zndynamiccard;
// The dynamic path: while set, a stack that receives a passed message hands
// it to the dynamic-path card instead.
extern bool Zndynamicpath;
// The object that first received the current message ("the target") and
// its part.
extern ZnObjectPartRef Zntarget;
// "messagemessages": handlers that start, and messages that nobody handles,
// are reported to the message watcher.
extern bool Znmessagemessages;
// Set when a watched object's property changes, and when a behavior
// reference changes.
extern bool Znpropertieschanged;
extern bool Znbehaviorschanged;
extern ZnObjectRef Zneditingobject;
extern bool Znabort;
extern bool Zninterrupt;
extern bool Znbusycursor;
extern uint32_t Znscriptcursor;
extern bool Znlockcursor;
extern bool Znlockmessages;
extern bool Znlockerrordialogs;
extern bool Znlockrecent;
extern bool Znlockmenus;
extern bool Znlockmoves;
extern uint16_t Znlockscreen;
extern uint16_t Zndragspeed;
extern uint32_t Znerrorsuppressdepth;
extern bool Znexittotop;
extern bool Znfrontscriptsbusy;
extern uint32_t Znclipboardlocks;
extern bool Znselectiondirty;
// The modifier keys held, as the desktop layer keeps them and the event
// queue takes them from each event (shift 1, command 2, option 4).
extern uint16_t Znmodifiers;
// The mouse as the event queue keeps it: the stack the last click went to,
// the mouse and click locations in the mouse stack's coordinates, the
// buttons held (bit n for button n, 0-based), the time of the last event
// and of the last release (milliseconds), the clicks counted towards a
// double click and the double-click flag.
extern ZnObjectRef Znclickstack;
extern ZnPoint Znmouseloc;
extern ZnPoint Znclickloc;
extern uint32_t Znbuttonstate;
extern uint32_t Zneventtime;
extern uint32_t Znlastreleasetime;
extern uint32_t Znclickcount;
extern bool Zndoubleclick;
// The paint colours, the hilite of the selection and the colour of its
// handles, as the screen resets them.
extern ZnColor Znpencolor;
extern ZnColor Znbrushcolor;
extern ZnColor Znaccentcolor;
extern ZnColor Znselectioncolor;
// The menu bar in use, and the default one that takes over when it goes.
extern ZnObjectRef Znmenubar;
extern ZnObjectRef Zndefaultmenubar;
// "emacskeybindings": command with C, V, X or Z is not turned into editing
// messages.
extern bool Znemacskeybindings;
// The application is active: one of its windows has the keyboard focus
// (the window layer keeps it from its own focus changes).
extern bool Znapplicationactive;
// "windowboundingrect": where top-level, modeless and palette windows are
// kept (the first display's working area when the screen opens).
extern ZnRectangle Znwindowboundingrect;
// "hidepalettes", "raisewindows" and "hidebackdrop".
extern bool Znhidepalettes, Znraisewindows, Znhidebackdrop;
// The stack that the debugger holds while a trace message is delivered:
// messages to its objects reach the front scripts only, and its window
// takes no input. Empty otherwise.
extern ZnObjectRef Zntraceheldstack;
// Nested screen waits in progress.
extern uint32_t Znwaitdepth;
// The two signal counters that the screen turns into "signal" messages.
extern uint16_t Znsignalcounts[2];
// An entry of the front or back script list: the object whose script is
// inserted, held by its handle. An entry whose object goes is marked
// disabled: the message path skips it and the main loop deletes it at the
// end of its step.
class ZnScriptListEntry : public ZnListNode {
 public:
  ZnObjectRef object;
  bool disabled = false;
};
// The front and back script lists: circular lists of ZnScriptListEntry, null
// when empty.
extern ZnListNode* Znfrontscripts;
extern ZnListNode* Znbackscripts;
// The library stacks ("start using"), in the order they were started (the
// newest last): a circular list of ZnScriptListEntry, null when empty. The
// dispatcher offers messages to them newest first.
extern ZnListNode* Znlibrarystacks;
constexpr uint32_t kZnCursorCount = 29;
extern void* Zncursors[kZnCursorCount];

// Sets every global above to its default (releasing what they hold), empties
// the regular-expression cache, the cursor table, the deferred work and the
// extension hooks. Global objects must have been shut down before.
void ZnEngineClearGlobals();
