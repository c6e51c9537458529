// The engine's globals and their defaults.
#include "engine/call_extras.h"
#include "engine/clipboard.h"
#include "engine/default_cursor.h"
#include "engine/drag_state.h"
#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "engine/screen_lock.h"

#include "engine/date_time.h"
#include "engine/extension_hooks.h"
#include "engine/geometry.h"
#include "engine/objects_hooks.h"
#include "engine/random_math.h"
#include "engine/regex.h"
#include "engine/screen.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "stack_lists.h"

// Process and fibers.
void* Zninstance = nullptr;
ZnStringRef Zncommandline = nullptr;
void* Znmainfiber = nullptr;
uint32_t Znstacksize = kZnDefaultStackSize;
uint32_t Znpendingstacksize = kZnDefaultStackSize;
uint32_t Znrecursionlimit = kZnDefaultRecursionLimit;
// ZnEngineInitialize stores the address of one of its own local variables here.
uintptr_t Znstackbottom = 0;
// ZnEngineInitialize points this at errno of the thread it runs on, unless it is already set.
int* Znerrno = nullptr;
uint32_t Znquit = 0;
int32_t Znexitcode = 0;
uint32_t Znreportedscripterrors = 0;

// Switches and start-up.
bool Znnoui = false;
bool Znsecuremode = false;
uint32_t Znsecurityflags = 0;
bool Znnopixmaps = false;
bool Znmmapfiles = true;
ZnStringRef Znenginepath = nullptr;
ZnStringRef Zndisplayname = nullptr;
int32_t Znvisualid = 0;
// Counts the arguments that became dollar globals, not the switches. If argument 0 is added too,
// "prog -u a" gives $0 = prog and $1 = a, and the count is 2.
uint16_t Znargcount = 0;
// An owned array of Znstartstackcount retained strings; pointer and count must change together.
ZnStringRef* Znstartstacks = nullptr;
int16_t Znstartstackcount = 0;
ZnLocaleRef Znenglishlocale = nullptr;
ZnLocaleRef Znsystemlocale = nullptr;
// Zntrue and Znfalse are empty until ZnEngineInitialize sets their texts, which it does after
// ZnEngineClearGlobals has emptied them.
ZnCStringRef Zntrue = {nullptr, 0};
ZnCStringRef Znfalse = {nullptr, 0};

// Global properties.
uint32_t Znidlerate;
uint32_t Znextendkey;
double Znscreengamma;
bool Znpointerfocus, Znraisemenus, Znraisepalettes, Znactivatepalettes, Zndontuseqt, Zndontuseqteffects,
    Znproportionalthumbs, Znunderlinelinks;
bool Znallowinterrupts, Znblindtyping, Znpowerkeys, Znnavigationarrows, Zntextarrows, Znusermodify,
    Znallowinlineinput;
bool Znsystemfileselector, Znsystemcolorselector, Znsystemprintselector;
bool Znrelayergroupedcontrols;
uint32_t Znpenpattern, Znbrushpattern;
ZnEngineColor Znhilitecolor, Znlinkcolor, Znlinkhilitecolor, Znlinkvisitedcolor;
double Znrecordrate;
uint16_t Znrecordchannels, Znrecordsamplesize, Znrecordformat;
// Four characters and the terminating zero.
char Znrecordcompression[5];
char Znrecordinput[5];
double Znsockettimeout;
uint16_t Znjpegquality, Znselectionmode, Znpaintcompression;
uint16_t Zndragdelta, Zndoubleclickdelta;
uint32_t Znrepeatrate, Znblinkrate, Zndoubleclickinterval, Znrepeatdelay, Znsyncrate, Zntypingrate, Zneffectrate,
    Znmovespeed, Zntooltipdelay;
uint32_t Znstackfileversion;
uint16_t Znlookandfeel;
uint16_t Znroundradius, Znroundheight;
uint32_t Zntool, Znoldtool;
uint32_t Znbrush, Znspray, Zneraser;
uint16_t Znarcangle, Znmultispace, Znpolysides, Znslices, Znuserlevel;
uint32_t Znqtidlerate;
ZnStringRef Znserialcontrolstring = nullptr, Znfiletype = nullptr, Znstackfiletype = nullptr,
            Znvideoclipplayer = nullptr, Znhttpproxy = nullptr, Znhttpheaders = nullptr, Znshellcommand = nullptr,
            Znscripttextfont = nullptr;
double Znwaitdeadline;
bool Znhideconsolewindows = false;

// Global objects.
ZnObjectBase* Zncolortable = nullptr;
ZnArrayRef Znenvironment = nullptr;
ZnStringRef Zncommandname = nullptr;
ZnArrayRef Zncommandarguments = nullptr;
ZnObjectBase* Zntemplates[kZnTemplateCount] = {};
ZnObjectRef Zntooltip;
ZnClipboard* Znclipboard = nullptr;
ZnClipboard* Zndragboard = nullptr;
uint32_t Zndragaction = kZnDragActionNone;
uint32_t Znallowabledragactions = kZnDragActionCopy;
uint32_t Zndragimage = 0;
ZnPoint Zndragimageoffset = {0, 0};
ZnClipboard* Znselectionclipboard = nullptr;
ZnUndoList* Znundolist = nullptr;
ZnSelectionList* Znselected = nullptr;
ZnObjectBase* Zndispatcher = nullptr;
ZnScreen* Znscreen = nullptr;
ZnObjectBase* Zntheme = nullptr;
ZnPrinter* Znprinter = nullptr;
ZnPrinter* Znsystemprinter = nullptr;
ZnObjectBase* Znwidgeteventmanager = nullptr;

// Main loop and lock state.
uint32_t Zndeferredwork = 0;
uint16_t Zniconifiedstacks = 0;
ZnObjectRef Zntracetarget;
ZnObjectRef Zndefaultstack;
ZnObjectRef Znstaticdefaultstack;
ZnObjectRef Znmousestack;
ZnObjectRef Znfocusedstack;
ZnObjectRef Znerrorobject;
ZnObjectRef Znerrordialogtarget;
ZnObjectRef Zndynamiccard;
bool Zndynamicpath = false;
ZnObjectPartRef Zntarget;
bool Znmessagemessages = false;
uint8_t Zncallextras = 0;
bool Znpropertieschanged = false;
bool Znbehaviorschanged = false;
ZnObjectRef Zneditingobject;
bool Znabort = false;
bool Zninterrupt = false;
bool Znbusycursor = false;
uint32_t Znscriptcursor = 0;
bool Znlockcursor = false;
void* Zndefaultcursor = nullptr;
bool Znlockmessages = false;
bool Znlockerrordialogs = false;
bool Znlockrecent = false;
bool Znlockmenus = false;
bool Znlockmoves = false;
// A nesting count, unlike the bool locks around it: the screen is locked while it is not zero, so
// two locks need two unlocks.
uint16_t Znlockscreen = 0;
uint16_t Zndragspeed = 0;
uint32_t Znerrorsuppressdepth = 0;
bool Znexittotop = false;
bool Znfrontscriptsbusy = false;
uint32_t Znclipboardlocks = 0;
bool Znselectiondirty = false;
ZnListNode* Znfrontscripts = nullptr;
ZnListNode* Znbackscripts = nullptr;
ZnListNode* Znlibrarystacks = nullptr;
uint32_t Znwaitdepth = 0;
bool Znapplicationactive = false;
ZnRectangle Znwindowboundingrect = {0, 0, 0, 0};
bool Znhidepalettes = false;
bool Znraisewindows = false;
bool Znhidebackdrop = false;
ZnObjectRef Zntraceheldstack;
uint16_t Znmodifiers = 0;
ZnObjectRef Znclickstack;
ZnPoint Znmouseloc = {0, 0};
ZnPoint Znclickloc = {0, 0};
uint32_t Znbuttonstate = 0;
uint32_t Zneventtime = 0;
uint32_t Znlastreleasetime = 0;
uint32_t Znclickcount = 0;
bool Zndoubleclick = false;
ZnColor Znpencolor = {0, 0, 0, 0};
ZnColor Znbrushcolor = {0, 0, 0, 0};
ZnColor Znaccentcolor = {0, 0, 0, 0};
ZnColor Znselectioncolor = {0, 0, 0, 0};
ZnObjectRef Znmenubar;
ZnObjectRef Zndefaultmenubar;
bool Znemacskeybindings = false;
uint16_t Znsignalcounts[2] = {0, 0};
void* Zncursors[kZnCursorCount] = {};

namespace {

// Taking the slot by reference lets it be nulled, so a second release of the same slot does
// nothing.
void ReleaseValue(ZnValueRef& slot) {
  if (slot != nullptr) ZnValueRelease(slot);
  slot = nullptr;
}

template <typename T>
void ReleaseRef(T& slot) {
  // A slot of a more specific type cannot bind to ZnValueRef&, so a copy is released. ReleaseValue
  // nulls only that copy, which is why the slot is nulled separately below.
  ZnValueRef value = slot;
  ReleaseValue(value);
  slot = nullptr;
}

// Empty string globals hold the empty string.
void ResetString(ZnStringRef& slot) {
  ReleaseRef(slot);
  // Each slot takes a reference of its own, so it can later be released like any other string.
  slot = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}

template <typename T>
void DeleteObject(T*& slot) {
  // delete accepts null, so an empty slot needs no test. The slot still holds the old pointer
  // while the destructor runs.
  delete slot;
  slot = nullptr;
}

void FreeScriptList(ZnListNode*& list) {
  while (list != nullptr) {
    ZnListNode* entry = list;
    // The node is unlinked before it is deleted. The loop relies on RemoveFrom moving list on to
    // the next node, and ends when list is null.
    entry->RemoveFrom(list);
    delete entry;
  }
}

// Whatever a run before left behind (a failed start-up leaves its objects in
// place) goes first, so that start-up can run again.
void ReleaseEverything() {
  // Both the clearing at start-up and the shutdown begin with this function, so the slots it
  // releases are set to null and it can run again. A command line stored before
  // ZnEngineClearGlobals is dropped here as well.
  ReleaseRef(Zncommandline);
  ReleaseRef(Znenginepath);
  ReleaseRef(Zndisplayname);
  // The strings are released before the array that holds them. A count of 0 skips the loop, so the
  // count has to return to 0 along with the pointer, or the next run would index a null array.
  for (int16_t i = 0; i < Znstartstackcount; ++i) ReleaseRef(Znstartstacks[i]);
  ZnMemoryDeleteArray(Znstartstacks);
  Znstartstacks = nullptr;
  Znstartstackcount = 0;
  if (Znenglishlocale != nullptr) ZnLocaleRelease(Znenglishlocale);
  if (Znsystemlocale != nullptr) ZnLocaleRelease(Znsystemlocale);
  Znenglishlocale = nullptr;
  Znsystemlocale = nullptr;
  ReleaseRef(Znenvironment);
  ReleaseRef(Zncommandname);
  ReleaseRef(Zncommandarguments);

  ZnObjectBase* tooltip = Zntooltip.Get();
  // The handle is emptied before the object is deleted, so it does not refer to a tooltip that is
  // being destroyed.
  Zntooltip.Set(nullptr);
  delete tooltip;
  // The loop variable is a reference, so the entries of Zntemplates themselves become null.
  for (ZnObjectBase*& object : Zntemplates) DeleteObject(object);
  DeleteObject(Zncolortable);
  ZnEngineDeleteClipboards();
  ZnEngineObjectsDeleteEditingGlobals();
  ZnEngineObjectsDeleteDispatcher(Zndispatcher);
  // The dispatcher is deleted by the object model's function and not by DeleteObject, so its slot
  // is cleared by hand.
  Zndispatcher = nullptr;
  ZnEngineDeleteStackLists();
  // The screen is deleted before ZnSSystemFinalize runs; keep that order when adding objects that
  // use the system layer.
  DeleteObject(Znscreen);
  ZnSSystemFinalize();
  DeleteObject(Zntheme);
  // The printer is the screen's: one object under two names.
  if (Znsystemprinter == Znprinter) Znsystemprinter = nullptr;
  // With the shared case cleared above, a printer under both names is deleted once, while two
  // different printers are both deleted.
  DeleteObject(Znprinter);
  DeleteObject(Znsystemprinter);
  DeleteObject(Znwidgeteventmanager);
  FreeScriptList(Znfrontscripts);
  FreeScriptList(Znbackscripts);
  FreeScriptList(Znlibrarystacks);
}

}  // namespace

void ZnEngineClearGlobals() {
  ReleaseEverything();

  // The entry's own globals (instance, main fiber, stack sizes, stack
  // bottom) were set before this runs and stay.
  Znrecursionlimit = kZnDefaultRecursionLimit;
  Znquit = 0;
  Znexitcode = 0;
  Znreportedscripterrors = 0;

  Znnoui = false;
  Znsecuremode = false;
  Znsecurityflags = 0;
  Znnopixmaps = false;
  Znmmapfiles = true;
  // ReleaseEverything left this slot null. It now holds a reference to the empty string, which
  // ZnEngineInitialize releases when it stores the real path.
  ResetString(Znenginepath);
  ResetString(Zndisplayname);
  Znvisualid = 0;
  // ZnEngineAddArgument takes its next number from this count, so a second start must begin at 0
  // again for its first argument to become $0.
  Znargcount = 0;
  Zntrue = {nullptr, 0};
  Znfalse = {nullptr, 0};
  // Only a starting value: ZnEngineInitialize sets it to true after this function returns.
  Znbyteswap = false;
  Znrandomseed = 0;

  Znidlerate = 200;
  Znextendkey = 5;
  Znscreengamma = 2.2;
  Znpointerfocus = Znraisemenus = Znraisepalettes = Znactivatepalettes = true;
  Zndontuseqt = Zndontuseqteffects = Znproportionalthumbs = Znunderlinelinks = true;
  Znallowinterrupts = Zntwelvehourtime = Zngrid = Znblindtyping = Znpowerkeys = true;
  Znnavigationarrows = Zntextarrows = Znusermodify = Znallowinlineinput = true;
  Znsystemfileselector = Znsystemcolorselector = Znsystemprintselector = true;
  Znrelayergroupedcontrols = false;
  Znpenpattern = Znbrushpattern = 136;
  Znhilitecolor = {0, 0, 0x8080};
  Znlinkcolor = {0, 0, 0xEFBE};
  Znlinkhilitecolor = {0xFFFF, 0, 0};
  Znlinkvisitedcolor = {0x5144, 0x1861, 0x8038};
  Znrecordrate = 22.05;
  Znrecordchannels = 1;
  Znrecordsamplesize = 8;
  Znrecordformat = 13;
  // "raw " is four characters plus the terminating zero, five bytes in all. The check stops the
  // build if the array and the text no longer match, as the copy below would then overrun the
  // array or leave part of it unset.
  static_assert(sizeof Znrecordcompression == sizeof "raw ");
  __builtin_memcpy(Znrecordcompression, "raw ", sizeof "raw ");
  __builtin_memcpy(Znrecordinput, "dflt", sizeof "dflt");
  Znsockettimeout = 10.0;
  Znjpegquality = 100;
  Znselectionmode = 1;
  Znpaintcompression = 6;
  Zndragdelta = 4;
  Zndoubleclickdelta = 4;
  Znrepeatrate = 50;
  Znblinkrate = 600;
  Zndoubleclickinterval = 250;
  Znrepeatdelay = 250;
  Znsyncrate = 20;
  Zntypingrate = 100;
  Zneffectrate = 2000;
  Znmovespeed = 200;
  Zntooltipdelay = 500;
  Znstackfileversion = 8100;
  Znlookandfeel = 2;
  Zngridsize = 4;
  Znroundradius = Znroundheight = 15;
  Zntool = 1;
  Znoldtool = 0;
  Znbrush = 108;
  Znspray = 134;
  Zneraser = 102;
  Znarcangle = 360;
  Znmultispace = 1;
  Znpolysides = 4;
  Znslices = 16;
  Znuserlevel = 8;
  Znqtidlerate = 50;
  // ReleaseEverything does not touch these eight strings. ResetString releases the old value here,
  // and shutdown releases them on its own, so a new string property needs a line in both places.
  ResetString(Znserialcontrolstring);
  ResetString(Znfiletype);
  ResetString(Znstackfiletype);
  ResetString(Znvideoclipplayer);
  ResetString(Znhttpproxy);
  ResetString(Znhttpheaders);
  ResetString(Znshellcommand);
  ResetString(Znscripttextfont);
  Znwaitdeadline = 60.0;
  Znhideconsolewindows = false;

  // Drops work still waiting from an earlier run, including a stack update that the screen lock
  // code had passed on.
  Zndeferredwork = 0;
  Zniconifiedstacks = 0;
  // ReleaseEverything leaves these handles alone, so they are emptied both here and at shutdown; a
  // new global handle belongs in both lists.
  Zntracetarget.Set(nullptr);
  Zndefaultstack.Set(nullptr);
  Znstaticdefaultstack.Set(nullptr);
  Znmousestack.Set(nullptr);
  Znfocusedstack.Set(nullptr);
  Znerrorobject.Set(nullptr);
  Znerrordialogtarget.Set(nullptr);
  ZnSetDynamicCard(nullptr);
  ZnSetDynamicPath(false);
  Zntarget.Clear();
  ZnSetMessageMessages(false);
  Znpropertieschanged = Znbehaviorschanged = false;
  Zneditingobject.Set(nullptr);
  Znabort = Zninterrupt = Znbusycursor = false;
  Znscriptcursor = 0;
  Zndefaultcursor = nullptr;
  Znlockcursor = Znlockmessages = Znlockerrordialogs = Znlockrecent = Znlockmenus = Znlockmoves = false;
  // Written directly and not through ZnScreenSetLockCount(0): with a redraw still pending, that
  // call would set the stack-update bit in Zndeferredwork, which was zeroed above.
  Znlockscreen = 0;
  // Cleared along with the count, otherwise the first unlock of the new run would pass on a
  // request from the old one.
  Znredrawpending = false;
  Zndragspeed = 0;
  Znerrorsuppressdepth = 0;
  Znexittotop = false;
  Znfrontscriptsbusy = false;
  Znclipboardlocks = 0;
  Znselectiondirty = false;
  Znwaitdepth = 0;
  Znapplicationactive = false;
  Znwindowboundingrect = ZnRectangle{0, 0, 0, 0};
  Znhidepalettes = Znraisewindows = Znhidebackdrop = false;
  Zntraceheldstack.Set(nullptr);
  Znmodifiers = 0;
  Zndragaction = kZnDragActionNone;
  Znallowabledragactions = kZnDragActionCopy;
  Zndragimage = 0;
  Zndragimageoffset = ZnPoint{0, 0};
  Znclickstack.Set(nullptr);
  Znmouseloc = Znclickloc = ZnPoint{0, 0};
  Znbuttonstate = Zneventtime = Znlastreleasetime = Znclickcount = 0;
  Zndoubleclick = false;
  Znpencolor = Znbrushcolor = Znaccentcolor = Znselectioncolor = ZnColor{0, 0, 0, 0};
  Znmenubar.Set(nullptr);
  Zndefaultmenubar.Set(nullptr);
  Znemacskeybindings = false;
  Znsignalcounts[0] = Znsignalcounts[1] = 0;
  for (void*& cursor : Zncursors) cursor = nullptr;

  ZnRegexClearCache();
  // The head is read afresh on each pass because unregistering changes the list. The loop ends
  // only if each call takes an entry off.
  while (Znextensionhooks != nullptr) {
    ZnEngineUnregisterExtensionHook(Znextensionhooks->kind, Znextensionhooks->callbacks);
  }
}

// Shutdown's last step: every string and object global back to null.
void ZnEngineReleaseGlobalsForShutdown() {
  ReleaseEverything();
  // Unlike ZnEngineClearGlobals, this leaves the strings null and not empty, so they cannot be
  // used as strings until the globals are cleared again. Plain numbers and switches keep their
  // last values.
  ReleaseRef(Znserialcontrolstring);
  ReleaseRef(Znfiletype);
  ReleaseRef(Znstackfiletype);
  ReleaseRef(Znvideoclipplayer);
  ReleaseRef(Znhttpproxy);
  ReleaseRef(Znhttpheaders);
  ReleaseRef(Znshellcommand);
  ReleaseRef(Znscripttextfont);
  Zntracetarget.Set(nullptr);
  Zndefaultstack.Set(nullptr);
  Znstaticdefaultstack.Set(nullptr);
  Znmousestack.Set(nullptr);
  Znfocusedstack.Set(nullptr);
  Znerrorobject.Set(nullptr);
  Znerrordialogtarget.Set(nullptr);
  ZnSetDynamicCard(nullptr);
  Zntarget.Clear();
  Zneditingobject.Set(nullptr);
  Znclickstack.Set(nullptr);
  Znmenubar.Set(nullptr);
  Zndefaultmenubar.Set(nullptr);
  Zntraceheldstack.Set(nullptr);
}
