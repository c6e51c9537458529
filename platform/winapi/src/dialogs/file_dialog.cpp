// The file dialog over GTK's file chooser: open (one file or several),
// save, or pick a folder, with the types as the chooser's filters.
#include <cctype>
#include <string>
#include <vector>

#include "dialogs/gtk_library.h"

namespace {

// A pattern as GTK matches it: letters match either case, as Windows
// matches names, and "*.*" (every name on Windows, extension or not)
// becomes "*".
std::string ChooserPattern(const std::string& pattern) {
  if (pattern == "*.*") return "*";
  std::string result;
  for (char c : pattern) {
    const unsigned char unit = static_cast<unsigned char>(c);
    if (std::isalpha(unit)) {
      result += '[';
      result += static_cast<char>(std::tolower(unit));
      result += static_cast<char>(std::toupper(unit));
      result += ']';
    } else if (c == '[' || c == ']') {
      // A bracket stands for itself in a Windows pattern.
      result += '[';
      result += c;
      result += ']';
    } else {
      result += c;
    }
  }
  return result;
}

// The filters of the types, in order, each holding its ";"-separated
// patterns; the chooser owns them once added.
std::vector<GtkFileFilter*> AddFilters(GtkFileChooser* chooser, const std::vector<ZnFileType>& types) {
  std::vector<GtkFileFilter*> filters;
  for (const ZnFileType& type : types) {
    GtkFileFilter* filter = Zngtk.gtk_file_filter_new();
    if (filter == nullptr) break;
    Zngtk.gtk_file_filter_set_name(filter, type.name.c_str());
    size_t start = 0;
    while (start <= type.patterns.size()) {
      size_t end = type.patterns.find(';', start);
      if (end == std::string::npos) end = type.patterns.size();
      const std::string pattern = type.patterns.substr(start, end - start);
      if (!pattern.empty()) Zngtk.gtk_file_filter_add_pattern(filter, ChooserPattern(pattern).c_str());
      start = end + 1;
    }
    Zngtk.gtk_file_chooser_add_filter(chooser, filter);
    filters.push_back(filter);
  }
  return filters;
}

}  // namespace

HRESULT ZnShowFileDialog(const ZnFileDialogRequest& request, std::vector<std::string>* r_paths, UINT* r_type_index) {
  r_paths->clear();
  *r_type_index = 0;
  if (!ZnCommonDialogsLoad(nullptr)) return kZnDialogFailed;
  const bool folder = (request.options & FOS_PICKFOLDERS) != 0;
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* accept = "_Open";
  if (folder) {
    action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    accept = "_Select";
  } else if (request.save) {
    action = GTK_FILE_CHOOSER_ACTION_SAVE;
    accept = "_Save";
  }
  GtkWidget* dialog = Zngtk.gtk_file_chooser_dialog_new(request.title.c_str(), nullptr, action, "_Cancel",
                                                        GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
  if (dialog == nullptr) return kZnDialogFailed;
  auto* chooser = reinterpret_cast<GtkFileChooser*>(dialog);
  Zngtk.gtk_dialog_set_default_response(reinterpret_cast<GtkDialog*>(dialog), GTK_RESPONSE_ACCEPT);
  Zngtk.gtk_file_chooser_set_local_only(chooser, TRUE);
  Zngtk.gtk_file_chooser_set_select_multiple(chooser, (request.options & FOS_ALLOWMULTISELECT) != 0 && !request.save);
  if (request.save)
    Zngtk.gtk_file_chooser_set_do_overwrite_confirmation(chooser, (request.options & FOS_OVERWRITEPROMPT) != 0);
  if (!request.folder.empty()) Zngtk.gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
  if (request.save && !request.file_name.empty())
    Zngtk.gtk_file_chooser_set_current_name(chooser, request.file_name.c_str());
  std::vector<GtkFileFilter*> filters;
  if (!folder) filters = AddFilters(chooser, request.types);
  if (!filters.empty()) {
    const UINT index = request.type_index >= 1 && request.type_index <= filters.size() ? request.type_index : 1;
    Zngtk.gtk_file_chooser_set_filter(chooser, filters[index - 1]);
  }
  // The answers are read before the dialog goes.
  const gint response = ZnGtkRunDialog(dialog, request.owner, [&](gint answer) {
    if (answer != GTK_RESPONSE_ACCEPT) return;
    GSList* names = Zngtk.gtk_file_chooser_get_filenames(chooser);
    for (GSList* at = names; at != nullptr; at = at->next) {
      auto* name = static_cast<char*>(at->data);
      if (name != nullptr) r_paths->push_back(name);
      Zngtk.g_free(name);
    }
    Zngtk.g_slist_free(names);
    GtkFileFilter* chosen = Zngtk.gtk_file_chooser_get_filter(chooser);
    for (size_t i = 0; i < filters.size(); ++i)
      if (filters[i] == chosen) *r_type_index = static_cast<UINT>(i + 1);
    if (!filters.empty() && *r_type_index == 0) *r_type_index = 1;
  });
  if (response != GTK_RESPONSE_ACCEPT || r_paths->empty()) {
    r_paths->clear();
    *r_type_index = 0;
    return kZnDialogCancelled;
  }
  return S_OK;
}
