// The dispatcher: the root of the object tree, named "dispatch". It owns
// the loaded main stacks (a ring whose first stack is the home stack), keeps
// the stacks that buttons use as menus and the stacks the engine makes for
// itself, finds stacks and objects among them, ends the message path
// (library stacks, back scripts, externals), answers the inherited text and
// colour defaults at the top of the inheritance chain, takes the window
// events to their stacks, loads stacks from files, memory and streams, and
// saves them.
//
// There is one dispatcher at a time; stacks reach it through
// ZnDispatch::Get. (One made while another is the dispatcher stands in for
// it until it goes.) Loading and saving report failures through the result
// ("Znresult") and answer 0 on success and 2 on failure.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "objects/object.h"

class ZnSystemFileHandle;
using ZnIOHandle = ZnSystemFileHandle;
class ZnStack;
struct ZnPlatformFont;
struct ZnPropertyTable;
class ZnStackNode;
struct ZnWindowRecord;
struct ZnEngineExternalList;
using ZnWindow = ZnWindowRecord*;

// Set whenever a stack enters or leaves the loaded stacks.
extern bool Znstacklistchanged;

// Loading and saving answers.
enum : int32_t {
  kZnDispatchOk = 0,
  kZnDispatchFailed = 2,
};

// The messages of loading and saving.
extern const char kZnDispatchMessageCouldNotCreate[];
extern const char kZnDispatchMessageScriptOnlyUnreadable[];
extern const char kZnDispatchMessageNotAStack[];
extern const char kZnDispatchMessageInstallerStack[];
extern const char kZnDispatchMessageNoFileName[];
extern const char kZnDispatchMessageNoPermission[];
extern const char kZnDispatchMessageNoBackup[];
extern const char kZnDispatchMessageCannotOpen[];
extern const char kZnDispatchMessageWriteFailed[];
extern const char kZnDispatchMessageScriptBadPath[];
extern const char kZnDispatchMessageScriptNoPermission[];
extern const char kZnDispatchMessageScriptCannotOpen[];
extern const char kZnDispatchMessageScriptWriteFailed[];

// What one walk of ForEachStack does with each stack; false stops.
using ZnStackVisit = bool (*)(ZnStack* stack, void* argument);

class ZnDispatch : public ZnObject {
 public:
  // Named "dispatch"; becomes the dispatcher.
  ZnDispatch();
  // Deletes every loaded stack from the head on; the dispatcher before it is
  // the dispatcher again.
  ~ZnDispatch() override;
  ZnDispatch(const ZnDispatch&) = delete;
  ZnDispatch& operator=(const ZnDispatch&) = delete;

  // The dispatcher, or null when there is none.
  static ZnDispatch* Get() { return current_; }

  // The font table (fonts/platform_font_table.cpp): the platform font for a
  // request, an equal request giving the font made before (null when the
  // platform makes none; the size becomes the one made); and the deletion
  // of the table with every platform font in it.
  static ZnPlatformFont* CreatePlatformFont(ZnNameRef name, uint16_t* x_size, uint16_t style, bool printer_metrics);
  static void DeleteFontTable();

  // ---- Operations of the object classes ---------------------------------------

  const char* GetTypeName() const override { return "dispatcher"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // "internal" goes to the mode, which does nothing with it; any other as
  // for every object.
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  // The end of the message path (dispatch_messages.cpp).
  int32_t HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject* passing_from) override;
  bool MayActOnMessage(uint8_t kind, ZnNameRef name, ZnObject** r_next) override;

  // ---- The loaded stacks ---------------------------------------------------------

  // The home stack (the first loaded stack), or null.
  ZnStack* GetStacks() const { return stacks_; }
  // Appends a main stack (in no ring) at the end: an empty list takes it as
  // its head. Takes a loaded stack out (the next one becomes the head when
  // it was the head). Both set the stack-list-changed flag.
  void AddStack(ZnStack* stack);
  void RemoveStack(ZnStack* stack);
  // Makes a stack that is in no list the head (the home stack).
  void SetHomeStack(ZnStack* stack);
  bool IsStack(const ZnObject* object) const;
  // The stack is going: every list of the dispatcher lets go of it.
  void ForgetStack(ZnStack* stack);
  // Deletes a stack that a load made but could not finish, with messages
  // locked; the default and static default stacks move off it first.
  static void DestroyStack(ZnStack* stack);

  // ---- Menu stacks, internal stacks and the library stacks ---------------------------

  bool AddMenuStack(ZnStack* stack);
  void RemoveMenuStack(ZnStack* stack);
  bool IsMenuStack(const ZnStack* stack) const;
  bool AddInternalStack(ZnStack* stack);
  void RemoveInternalStack(ZnStack* stack);
  bool IsInternalStack(const ZnStack* stack) const;
  // The stack shown as a menu: its current card takes keyboard and mouse
  // events while it is up (SetMenuStack answers it and clears its mouse
  // focus flag).
  ZnStack* GetMenuStack() const;
  ZnObject* SetMenuStack(ZnStack* stack);
  void ClearMenuStack();
  // Ends the menu of the stack shown as one and forgets it.
  void CloseMenuStack();
  // The library stacks ("start using", the engine's list of them), oldest
  // first; a stack is in the list once. Those in use whose stack exists are
  // counted.
  bool AddLibraryStack(ZnStack* stack);
  void RemoveLibraryStack(ZnStack* stack);
  static uint32_t GetLibraryStackCount();

  // ---- Lookups ---------------------------------------------------------------------------

  // The stack whose window it is: the loaded stacks and their substacks,
  // then the menu stacks, then the internal stacks. None for no window.
  ZnStack* FindStackByWindow(ZnWindow window) const;
  // The first loaded stack that is, or has a substack, with that id (or
  // alternate id); none for 0.
  ZnStack* FindStackById(uint32_t id) const;
  // The first loaded stack that has an object of that type and id, or name.
  ZnObject* FindObjectById(uint32_t type, uint32_t id) const;
  ZnObject* FindObjectByName(uint32_t type, ZnNameRef name) const;
  // The short names of the loaded main stacks, one per line.
  bool GetStackNames(ZnStringRef* r_names) const;
  // Every loaded stack and each of its substacks, from the head on, until
  // a visit answers false: true for no stacks, else the last answer.
  bool ForEachStack(ZnStackVisit visit, void* argument) const;
  // Before the screen makes its cursor table again: the default cursor,
  // when it is an entry of the table, is no longer set, and every loaded
  // or open stack forgets a stored cursor of the table.
  void ForgetStockCursors() const;
  // The text stored under the name by SetSetting ("name:value", divided at
  // the first colon); false when missing or empty.
  bool GetSetting(ZnNameRef name, ZnStringRef* r_text) const;
  bool SetSetting(ZnStringRef entry);

  // ---- Defaults at the top of the inheritance chain (dispatch_defaults.cpp) ---------

  // The 29 read-only rows of the inherited text, colour and pattern
  // properties (textFont, textSize, the pixels, the colours, the patterns),
  // before the root table.
  const ZnPropertyTable* GetPropertyTable() const override;
  // The value (retained) of one of those properties; false for any other.
  static bool GetDefaultProperty(uint32_t property, ZnValueRef* r_value);
  // Where the colour lookup of the chain ends: "black", "white" or empty
  // for the colour properties 238 to 245, and that colour.
  static const char* GetDefaultColorName(uint32_t property);
  static bool GetDefaultColor(uint32_t property, ZnColor* r_color);
  // The screen's colour of a pixel property (230 to 237) as a pixel value.
  static uint32_t GetDefaultPixel(uint32_t property);

  // ---- Finding and loading stacks (stack_loading.cpp) ---------------------------------

  // A loaded stack (or substack) of that name or number; else one of a
  // loaded stack's stack files; else one loaded from a file found for the
  // name (as given, then as a file name made from it with ".zn" and then
  // ".quo"). None otherwise.
  ZnStack* FindStackByName(ZnNameRef name);
  // Looks for a file along the search path (the path as given; its leaf
  // from the current folder, the library folders, each folder of ZnPATH and
  // of PATH; HOME, HOME/stacks and HOME/components) and loads the first that
  // opens.
  int32_t LoadStackFromPath(ZnStringRef path, ZnStack** r_stack);
  // Loads the file behind the handle, recognising its kind: a binary stack
  // file, a script-only stack, plain script text (only as the first file of
  // all) or a stack of the older importers. 0 with the stack (none for
  // plain script text), 2 with the message in the result.
  int32_t LoadStackFromHandle(ZnStringRef file_name, ZnStringRef path, ZnIOHandle* handle, ZnStack** r_stack);
  // LoadStackFromHandle with empty texts for those not given.
  int32_t ReadStackFromStream(ZnStringRef name, ZnStringRef path, ZnIOHandle* handle, ZnStack** r_stack);
  // A binary stack file's body: 0 with a stack, 0 with none when the data
  // has no stack header, 2 with the error text (a constant).
  int32_t ReadStackBody(ZnStringRef file_name, ZnStringRef path, ZnIOHandle* handle, ZnObject* parent,
                        ZnStack** r_stack, const char** r_error);
  // byte_count bytes of script-only stack text (-1: up to the end of the
  // data): 0 with a stack (hidden), 0 with none when the text is no
  // script-only stack, 2 when the bytes cannot be read.
  int32_t LoadScriptOnlyStack(ZnStringRef file_name, ZnIOHandle* handle, int64_t byte_count, ZnObject* parent,
                              ZnStack** r_stack);
  // Adds a stack just read to the loaded stacks; when a loaded stack has
  // its name the new one is destroyed and the answer is the loaded one (from
  // the same path), or, after "reloadStack", whatever stack has the name.
  void AddLoadedStack(ZnStringRef path, ZnStack** x_stack);
  // The home stack read from memory (the installer's main stack): a binary
  // stack file or script-only text, made the head of the loaded stacks.
  int32_t LoadHomeStack(ZnIOHandle* handle, ZnStack** r_stack);
  int32_t LoadHomeScriptOnlyStack(ZnIOHandle* handle, uint32_t byte_count, ZnStack** r_stack);

  // ---- Saving stacks (stack_saving.cpp) --------------------------------------------------

  // Saves the stack at the path (empty: its file name) and version (-1: the
  // least the stack needs, 7000 or 8100). A script-only stack is saved as
  // its text.
  int32_t SaveStack(ZnStack* stack, ZnStringRef path, int32_t version);
  // Writes the binary file through a "~" backup, which comes back when the
  // write fails and is deleted when it succeeds.
  int32_t SaveStackFile(ZnStack* stack, ZnStringRef path, uint32_t version);
  int32_t SaveScriptOnlyStack(ZnStack* stack, ZnStringRef path);
  // Closes the handle, deletes the file at the path and moves the backup
  // back to it.
  static void RestoreBackup(ZnIOHandle* handle, ZnStringRef path, ZnStringRef backup_path);

  // ---- Start-up (dispatch_messages.cpp) ---------------------------------------------------

  // With the single-instance check: when the default stack handles
  // "relaunch" and another running engine takes this one's command line, the
  // process ends with status 0. Then "startUp" goes to the current card of
  // the default stack. The default stack.
  ZnStack* StartUp(bool check_single_instance);
  // A later start of this application handed over its command line:
  // "relaunch" goes to the home stack with its words. 0 when nobody took
  // it (passed, not handled or an error); 1 when a handler did and the
  // default stack stays behind (the result is "background", or the stack
  // has no window); 2 when one did, with the default stack's window.
  uint32_t OnRelaunch(ZnMessageParameter* words, ZnWindow* r_window);
  // The installer's start-up (defined by the installer mode): reads the
  // project embedded in the engine, loads its stacks, runs its start-up
  // scripts, sends "startUp" and opens the main stack unless a quit was
  // asked. 0, or 2 with the failure text in the result.
  int32_t StartInstaller();
  // The current folder when the engine started and the folder of the engine
  // (native texts; none when empty), kept by start-up.
  const char* GetStartFolder() const { return start_folder_; }
  const char* GetEngineFolder() const { return engine_folder_; }
  // Takes the texts (allocated with ZnMemoryAllocate, or none).
  void SetStartFolders(char* start_folder, char* engine_folder);

  // ---- Window events (dispatch_events.cpp) ----------------------------------------------

  // Each finds the window's stack and does nothing without one.
  void OnCloseRequest(ZnWindow window);
  void OnFocusIn(ZnWindow window);
  void OnFocusOut(ZnWindow window);
  void OnMouseMove(ZnWindow window, int32_t x, int32_t y);
  void OnMouseDown(ZnWindow window, uint32_t button);
  void OnMouseUp(ZnWindow window, uint32_t button);
  void OnMouseDoubleDown(ZnWindow window, uint32_t button);
  void OnMouseDoubleUp(ZnWindow window, uint32_t button);
  // A key went down: the menu stack shown takes it, else the window's stack;
  // a key that stack leaves while the option key is down may be a menu
  // shortcut of an open stack. Whether a stack or a shortcut took it.
  bool OnKeyDown(ZnWindow window, ZnStringRef text, uint32_t key);
  void OnKeyUp(ZnWindow window, ZnStringRef text, uint32_t key);
  // The window moved or changed size: the screen lock is let go, and a
  // stack update that is due runs at once.
  void OnWindowMoved(ZnWindow window);
  // The option key was down at the last key event.
  bool IsOptionDown() const { return option_down_; }
  // A drag is over one of the engine's windows.
  bool IsDragOver() const { return drag_over_; }
  // Drag enter, move (whether a drag action is in force) and leave, on the
  // target side.
  void OnDragEnter(ZnWindow window);
  bool OnDragMove(ZnWindow window, int32_t x, int32_t y);
  void OnDragLeave(ZnWindow window);
  // The drag was dropped on the window: with an action in force the object
  // under the mouse gets "dragDrop" (a field in its drop state takes the
  // text when nobody handles it) and the source "dragEnd"; the drag board
  // is emptied. The action performed (0 when none was in force).
  uint32_t OnDragDrop(ZnWindow window);
  // A drag of the engine's own runs (the engine is its source).
  bool IsDragging() const { return dragging_; }
  // A mouse move with the button down began a drag in the window: its
  // stack hears of it ("dragStart" to the object under the mouse) and,
  // when that left data on the drag board, the platform drags it out with
  // the allowable actions and the drag image; the platform's answer is the
  // drag action, and the source hears "dragEnd". Nothing while a drag of
  // the engine's own runs.
  void StartDrag(ZnWindow window);
  // Ends a drag: for a drop the destination's "dragDrop" and what it
  // leaves to the engine, then the source's "dragEnd" (once per drag).
  void FinishDrag(bool drop);

  // The dispatcher's own plug-ins, offered the messages that the library
  // stacks and back scripts leave: the list is made by the first load (a
  // relative path that holds "/" is looked for in the current folder).
  // False when the library gives no external.
  bool LoadExternal(ZnStringRef path);
  // Null until a load made it.
  ZnEngineExternalList* GetExternals() const { return externals_; }

 private:
  // Sets up a stack just made by a reader: its parent (the given one, else
  // the home stack, else the dispatcher) and its file name.
  void AdoptReadStack(ZnStack* stack, ZnObject* parent, ZnStringRef file_name);
  // Plain script text as the first file of all: the home stack "quoScript".
  int32_t RunScriptText(ZnIOHandle* handle);
  // The window's stack when its window is this one (the stack or one of
  // its substacks).
  static ZnStack* FamilyStackWithWindow(ZnStack* stack, ZnWindow window);
  // The menu stack when a menu is shown, else the window's stack.
  ZnStack* EventTarget(ZnStack* stack) const;

  static ZnDispatch* current_;
  ZnDispatch* previous_;

  ZnStack* stacks_ = nullptr;
  ZnStackNode* menu_stacks_ = nullptr;
  ZnStackNode* internal_stacks_ = nullptr;
  ZnObjectRef shown_menu_;
  // The name-to-text array, made with its first entry.
  ZnArrayRef settings_ = nullptr;
  bool drag_over_ = false;
  bool dragging_ = false;
  // The source heard "dragEnd" for this drag already.
  bool drop_handled_ = false;
  bool option_down_ = false;
  char* start_folder_ = nullptr;
  char* engine_folder_ = nullptr;
  ZnObjectRef drag_target_;
  int32_t drag_x_ = 0;
  int32_t drag_y_ = 0;
  uint16_t drag_modifiers_ = 0;
  ZnEngineExternalList* externals_ = nullptr;
};

// Makes a stack the way the mode makes every stack; false when memory runs
// out.
bool ZnModeCreateStack(ZnStack** r_stack);
// The mode's save check: the installer refuses its own main stack (the
// home stack) with "can't save into installer" in the result.
bool ZnModeCanSaveStack(ZnStack* stack, ZnStringRef path);

// The stack of script-only text in the encoding: a first line
// 'script "<name>"', optionally followed by 'with behavior "<stack>"'
// ("parentScript" may stand for "behavior"), then the stack's script. None
// when the text has no such first line.
ZnStack* ZnScriptOnlyStackParse(uint32_t encoding, uint32_t byte_count, const uint8_t* bytes);
// The text a script-only stack saves: the byte-order mark EF BB BF, the
// first line and the script with line feeds, as UTF-8.
bool ZnScriptOnlyStackText(ZnStack* stack, uint8_t** r_bytes, uint32_t* r_count);
