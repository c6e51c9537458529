// The system's common dialogs: the file dialog (open, save, pick a folder)
// in the manner of the shell's item dialog, and the colour dialog in the
// manner of ChooseColorW. They are GTK 3's file and colour choosers, with
// libgtk-3.so.0 loaded by soname (never linked) and GTK initialised when
// the first dialog is shown, never before, and only once. GTK talks to the
// X server of the X11 desktop over a display connection of its own; while
// a dialog is up, the desktop's windows show what the server exposes of
// them from their own pixels, and every other message stays queued.
//
// Dialogs run on the thread that opened the desktop (the main thread):
// GTK is initialised there and nowhere else. Paths and texts are UTF-8;
// paths are the system's own (absolute, "/" separators).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "winapi/data_transfer.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

// The result of a dialog the user cancelled (HRESULT_FROM_WIN32 of
// ERROR_CANCELLED), and of one that could not be shown at all.
constexpr HRESULT kZnDialogCancelled = static_cast<HRESULT>(0x800704C7);
constexpr HRESULT kZnDialogFailed = static_cast<HRESULT>(0x80004005);

// Whether dialogs can be shown, without loading anything: false when the
// open desktop is not the X11 one, or GTK was tried and could not load or
// initialise; otherwise whether the library is on the system (once it is
// loaded and initialised, true).
bool ZnCommonDialogsAvailable();
// Loads GTK and initialises it on the desktop's display, the first time
// it is asked on the desktop's thread; later calls answer what the first
// found. *r_failure (may be null) says why it failed: the library
// loader's reason, "no X11 desktop", "not the desktop's thread" or
// "cannot open display NAME".
bool ZnCommonDialogsLoad(std::string* r_failure);
// For tests: the soname the dialogs load (null puts libgtk-3.so.0 back).
// Only before the first load.
void ZnCommonDialogsUseLibrary(const char* soname);

// ---- The file dialog ----------------------------------------------------------------------

// Options, as the item dialog's FOS_ flags.
enum : DWORD {
  FOS_OVERWRITEPROMPT = 0x00000002,
  FOS_NOCHANGEDIR = 0x00000008,
  FOS_PICKFOLDERS = 0x00000020,
  FOS_FORCEFILESYSTEM = 0x00000040,
  FOS_ALLOWMULTISELECT = 0x00000200,
  FOS_PATHMUSTEXIST = 0x00000800,
  FOS_FILEMUSTEXIST = 0x00001000,
};

// One file type: its name and its patterns, several joined with ";"
// ("*.png;*.jpg"). Patterns match names without regard to case, and "*.*"
// matches every name, as on Windows.
struct ZnFileType {
  std::string name;
  std::string patterns;
};

struct ZnFileDialogRequest {
  // A save dialog (else an open dialog).
  bool save = false;
  DWORD options = 0;
  // The dialog's title.
  std::string title;
  // The folder it starts in (empty: GTK's choice) and, for a save dialog,
  // the file name filled in (empty: none).
  std::string folder;
  std::string file_name;
  // The types the user chooses among, none for a folder; the index (1 the
  // first) of the one chosen at the start.
  std::vector<ZnFileType> types;
  UINT type_index = 1;
  // The window the dialog belongs to (null: none); it stays above it.
  HWND owner = nullptr;
};

// Shows the dialog modally. S_OK with the chosen paths in order (one for a
// save dialog or a single choice) and the index of the type chosen (1 the
// first; 0 without types); kZnDialogCancelled when the user cancelled;
// kZnDialogFailed when GTK is not there or the dialog could not be made.
HRESULT ZnShowFileDialog(const ZnFileDialogRequest& request, std::vector<std::string>* r_paths, UINT* r_type_index);

// ---- The colour dialog --------------------------------------------------------------------

enum : DWORD {
  CC_RGBINIT = 0x00000001,
};

struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  // The colour to start at (with CC_RGBINIT) and the colour chosen.
  COLORREF rgbResult;
  // The 16 custom colours, shown in the dialog as a palette of their own.
  COLORREF* lpCustColors;
  DWORD Flags;
};

// True when the user chose a colour (rgbResult holds it); false when the
// user cancelled or the dialog could not be shown (rgbResult unchanged).
bool ChooseColorW(CHOOSECOLORW* x_choose);

// ---- The credentials dialog ---------------------------------------------------------------

// The texts of a dialog that asks for a user name and a password, and the
// window it belongs to (null: none), over which it is centred.
struct ZnCredentialsDialogRequest {
  std::string caption;
  std::string message;
  std::string realm;
  std::string security;
  std::string user_label;
  std::string password_label;
  std::string ok_label;
  std::string cancel_label;
  HWND owner = nullptr;
};

// Shows the dialog modally. True when the user accepted it, with the two
// entries (each at most 255 characters; an empty one gives empty text);
// false when the user cancelled (both outputs empty) or the dialog could
// not be shown. The password entry shows no characters, and its text is
// cleared from the entry before the dialog goes.
bool ZnShowCredentialsDialog(const ZnCredentialsDialogRequest& request, std::string* r_user,
                             std::string* r_password);
