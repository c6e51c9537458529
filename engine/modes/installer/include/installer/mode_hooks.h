// The questions that the engine's shared code asks the running mode, and the
// few things the mode does its own way, as the installer answers them.
//
// Each is a plain function with one implementation: this build is always an
// installer. Most answers are constants and most notices do nothing; the
// stream factories and the raw byte hooks carry the stack-file layer.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "foundation/api.h"

class ZnButton;
class ZnExecContext;
class ZnFunction;
class ZnObjectBase;
class ZnObjectInputStream;
class ZnObjectOutputStream;
class ZnStack;

// ---- Start-up and shutdown ------------------------------------------------

// Called first of all by the process entry: a child process here already
// writes to its parent's terminal, so there is no console to attach.
void ZnModeAttachConsole();
// Called right after the process entry set its error mode: nothing.
void ZnModePreInitialize();
bool ZnModeShouldParseSwitches();
// Keep the command-line arguments for scripts.
bool ZnModeShouldKeepArguments();
// Turn the environment into script globals.
bool ZnModeShouldExposeEnvironment();
// The installer opens its own project, never stacks named on the command
// line.
bool ZnModeShouldOpenCommandLineStacks();
// Engine shutdown, before the dispatcher goes: nothing.
void ZnModeFinalize();

// ---- Windows and the user interface ---------------------------------------

bool ZnModeHasUserInterface();
// Opening a stack as a modal dialog or a sheet runs the event loop until it
// closes.
bool ZnModeRunsModalLoop();
void ZnModeAfterModalLoop();
void ZnModeOnEventWait();
bool ZnModeAllowsDpiAwareness();
// Whether the home stack stands in the message path of the other main stacks
// and passes its own changes on to them.
bool ZnModeHomeStackInMessagePath();
// Text editing's composition: with the flag the composition window would
// move to the point (nothing: the field shows the composition itself);
// without it the composition in the stack's window is cancelled.
void ZnModeUpdateTextComposition(ZnObjectBase* stack, bool flag, int32_t x, int32_t y);

// Notices of the stack, menu, tooltip and dialog code: nothing here.
void ZnModeNoteStackRecordRead(ZnStack* stack);
void ZnModeNoteStackWindowTakenOver(ZnStack* stack, ZnStack* previous_owner);
void ZnModeNoteStackWindowRectUpdated(ZnStack* stack);
void ZnModeNoteStackRectChanged(ZnStack* stack);
void ZnModeNoteMenuOpened(ZnButton* button);
void ZnModeNoteMenuClosed(ZnButton* button);
void ZnModeNoteTooltipShown(int32_t x, int32_t y, ZnStringRef font, ZnStringRef text);
void ZnModeNoteTooltipClosedWithoutInterface();
void ZnModeNoteFileDialog(ZnStringRef title, ZnStringRef prompt, ZnStringRef initial);
// The folder dialog's starting folder: none from the installer.
bool ZnModeGetFolderDialogStart(ZnStringRef* r_folder);
// After the print and page-setup dialogs: the settings stay as they are.
void ZnModeNotePrintSettings(ZnDataRef* x_settings);

// ---- Objects and stack files ----------------------------------------------

// An object input stream over the next byte_count bytes of the handle for a
// record of the file version; false when memory runs out.
bool ZnModeCreateObjectInputStream(ZnIOHandle* handle, uint32_t byte_count, uint32_t file_version,
                                   ZnObjectInputStream** r_stream);
bool ZnModeCreateObjectOutputStream(ZnIOHandle* handle, ZnObjectOutputStream** r_stream);
// The raw bytes of strings and data in stack files, unchanged.
int32_t ZnModeWriteStackFileBytes(const void* bytes, uint32_t count, ZnIOHandle* handle);
int32_t ZnModeReadStackFileBytes(void* buffer, uint32_t count, ZnIOHandle* handle);
// The hooks around the array records of stack files.
bool ZnModeShouldSaveArrayRecords();
void ZnModeNoteArrayRecordsLoading();
void ZnModeNoteArrayRecordsLoaded();
// Whether a prologue of kind 1 has its two further texts read.
bool ZnModeShouldReadPrologueTexts();

// ---- The script language ----------------------------------------------------

// No built-in function of the mode's own.
ZnFunction* ZnModeNewFunction(uint32_t keyword_id);
// The value of the environment function: "installer" (retained).
bool ZnModeGetEnvironment(ZnNameRef* r_name);
// No host escapes the security checks of the network commands.
bool ZnModeIsHostTrusted(ZnStringRef host);
// The engine's own debugger handles traces and breakpoints.
bool ZnModeHandlesDebugging();
// The dispatcher's handling of a message named "internal": nothing.
void ZnModeHandleInternalMessage();
// The "do" form that runs text in a browser: execution error 702.
bool ZnModeDoInBrowser(ZnExecContext& context);
// Window events are not fed to the random generator of the TLS library.
bool ZnModeFeedsRandomFromEvents();
// Binary output of "put" has no destination (the caller raises error 467).
bool ZnModePutBinaryOutput(ZnExecContext& context, ZnDataRef data);
// The default actions for URL messages that no script handled: nothing.
void ZnModeHandleUrlMessage(ZnNameRef message);

// ---- The server-only properties --------------------------------------------

// Getters answer fixed values with their texts; setters change nothing.
uint32_t ZnModeGetErrorMode();
const char* ZnModeGetErrorModeText();
void ZnModeSetErrorMode(uint32_t mode);
uint32_t ZnModeGetOutputTextEncoding();
const char* ZnModeGetOutputTextEncodingText();
void ZnModeSetOutputTextEncoding(uint32_t encoding);
uint32_t ZnModeGetOutputLineEndings();
const char* ZnModeGetOutputLineEndingsText();
void ZnModeSetOutputLineEndings(uint32_t line_endings);
const char* ZnModeGetSessionSavePath();
void ZnModeSetSessionSavePath(ZnStringRef path);
const char* ZnModeGetSessionCookieName();
void ZnModeSetSessionCookieName(ZnStringRef name);
const char* ZnModeGetSessionId();
void ZnModeSetSessionId(ZnStringRef id);
uint32_t ZnModeGetSessionLifetime();
void ZnModeSetSessionLifetime(uint32_t seconds);
