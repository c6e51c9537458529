// The common dialogs that the file, folder and colour commands use when the
// engine's native-dialog settings say so: the file dialog (open and save),
// the folder dialog and the colour dialog with its table of custom
// colours, over the system's dialogs of platform/winapi (GTK 3). Each entry
// point runs its dialog modally on the main thread and returns an error
// code (0 on success); the chosen path (several joined with line feeds,
// "/" separators, engine form) goes to *r_value, and *r_result receives
// "Cancel" when the user cancels or the dialog fails (the path left
// untouched), or, for dialogs with a type list, the chosen type's
// description. The strings handed out belong to the caller. After every
// dialog the input tidy-up runs: the click that closed it never reaches a
// stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/color.h"
#include "foundation/api.h"

// The worker's flags.
enum : uint32_t {
  kZnDialogFlagSheet = 0x1,  // ignored here
  kZnDialogFlagMultiple = 0x2,
  kZnDialogFlagTypes = 0x4,
  kZnDialogFlagSave = 0x8,
  kZnDialogFlagFolder = 0x10,
};

// The code when the initial path cannot be put into engine form.
constexpr uint32_t kZnDialogBadPath = 14;

// The prompt is the dialog's title; the title text is not shown.
uint32_t ZnWin32AnswerFile(ZnStringRef title, ZnStringRef prompt, ZnStringRef filter, ZnStringRef initial,
                           uint32_t flags, ZnStringRef* r_value, ZnStringRef* r_result);
// Each type a description, a "|" and a comma-separated list of extensions
// without dots.
uint32_t ZnWin32AnswerFileWithTypes(ZnStringRef title, ZnStringRef prompt, const ZnStringRef* types,
                                    uint32_t type_count, ZnStringRef initial, uint32_t flags, ZnStringRef* r_value,
                                    ZnStringRef* r_result);
uint32_t ZnWin32AskFile(ZnStringRef title, ZnStringRef prompt, ZnStringRef filter, ZnStringRef initial,
                        uint32_t flags, ZnStringRef* r_value, ZnStringRef* r_result);
uint32_t ZnWin32AskFileWithTypes(ZnStringRef title, ZnStringRef prompt, const ZnStringRef* types, uint32_t type_count,
                                 ZnStringRef initial, uint32_t flags, ZnStringRef* r_value, ZnStringRef* r_result);
uint32_t ZnWin32AnswerFolder(ZnStringRef title, ZnStringRef prompt, ZnStringRef initial, uint32_t flags,
                             ZnStringRef* r_value, ZnStringRef* r_result);
// Starts at the initial colour (16-bit channels, their high bytes used);
// returns true. On OK *r_chosen is true and *r_color the chosen colour
// (each 8-bit channel × 257); on cancel *r_chosen is false and *r_color
// unchanged. The custom colours are given to the dialog.
bool ZnWin32AnswerColor(ZnStringRef title, const ZnColor& initial, uint32_t flags, bool* r_chosen, ZnColor* r_color);
// The 16 custom colours, kept for the whole run: read as 16-bit fields
// holding the table's 8-bit values; written from engine colours, each
// channel's high byte going into the table.
void ZnWin32GetCustomColors(ZnColor r_colors[16]);
void ZnWin32SetCustomColors(const ZnColor colors[16]);

// ---- The filters, as the dialogs build and read them ----------------------------------------

// From a filter text: "All Files (*.*)", NUL, "*.*", NUL for an empty
// text; else the text, and the text again after a NUL when it has neither
// a line feed nor a comma, then a NUL, with every line feed and comma
// turned into a NUL.
std::u16string ZnWin32FilterFromText(const std::u16string& text);
// From type texts ("Pictures|png,jpg" gives "Pictures", NUL,
// "*.png;*.jpg"), ending in one more NUL; no type at all gives "All
// Files", NUL, "*.*", NUL, NUL.
std::u16string ZnWin32FilterFromTypes(const std::vector<std::u16string>& types);
// The filter's strings up to its double NUL as name and pattern pairs (a
// dangling last name gets an empty pattern).
std::vector<std::pair<std::u16string, std::u16string>> ZnWin32FilterPairs(const std::u16string& filter);
// The description of the chosen type (index 1 the first): the string after
// 2 × index − 2 strings of the filter; empty past the end.
std::u16string ZnWin32FilterTypeDescription(const std::u16string& filter, uint32_t index);

// Where a file dialog starts: the folder (engine form, empty for none) and
// the file name filled in (empty for none), from the initial path (engine
// form, "\" already turned into "/", normalised), by what exists.
void ZnWin32SplitInitialPath(const std::u16string& path, bool save, std::u16string* r_folder,
                             std::u16string* r_file_name);
