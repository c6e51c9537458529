// The Windows shell's services over the host desktop: special folders by
// folder number, opening documents and URLs with the program the desktop
// associates with them, and shortcuts.
#pragma once

#include "winapi/kernel.h"

// Folder numbers of SHGetFolderPathA.
enum : int {
  CSIDL_DESKTOP = 0,
  CSIDL_PERSONAL = 5,  // the user's documents
  CSIDL_STARTMENU = 11,
  CSIDL_FONTS = 20,
  CSIDL_APPDATA = 26,
  CSIDL_WINDOWS = 36,
  CSIDL_PROFILE = 40,
};

// The path of the folder (at most 4096 bytes, zero-terminated, without a
// trailing "/"). The folders of the host: desktop and documents are the
// user's XDG folders ($XDG_DESKTOP_DIR, $XDG_DOCUMENTS_DIR, else ~/Desktop
// and ~/Documents), the start menu is the applications folder of
// $XDG_DATA_HOME (~/.local/share), fonts its fonts folder, the
// application data $XDG_DATA_HOME itself, the system folder "/usr", the
// profile $HOME. False for an unknown number, and for a folder that does
// not exist.
bool SHGetFolderPathA(int folder, char* r_path);

// Answers of ShellExecuteA: above 32 on success, else one of these.
enum : int {
  SE_ERR_OUT_OF_MEMORY = 0,
  SE_ERR_FILE_NOT_FOUND = 2,
  SE_ERR_ACCESS_DENIED = 5,
  SE_ERR_DDEFAIL = 29,
  SE_ERR_NOASSOC = 31,
  SE_SUCCESS = 42,
};
// Opens the document, folder or URL with the desktop's associated program:
// xdg-open, started by argv (no shell), with a few seconds to report. A
// missing xdg-open answers SE_ERR_NOASSOC; xdg-open's failures map to
// SE_ERR_FILE_NOT_FOUND (no such file), SE_ERR_NOASSOC (no program for it)
// and SE_ERR_DDEFAIL (the program failed). An xdg-open still running after
// the wait counts as success and is reaped when it ends.
int ShellExecuteOpenA(const char* file);

// Shortcuts are symbolic links here. Makes a link at the shortcut path to
// the target; fails when something is there already.
bool ShellLinkCreateA(const char* target, const char* shortcut);
// The target of the link (at most 4096 bytes): absolute, a relative target
// taken from the link's folder. False when the path is no link.
bool ShellLinkResolveA(const char* shortcut, char* r_target);
