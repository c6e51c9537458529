// The credentials dialog over a GTK dialog: the message, the realm and the
// note on how the password travels, a user-name and a password entry with
// their labels, and the accept and cancel buttons.
#include <string>

#include "dialogs/gtk_library.h"

namespace {

constexpr gint kEntryLimit = 255;

// The widgets are named by their control ids: 1000 the message, 1001 the
// realm, 1002 the security note, 1003 and 1004 the two entries.
GtkWidget* Label(const std::string& text, const char* name) {
  GtkWidget* label = Zngtk.gtk_label_new(text.c_str());
  Zngtk.gtk_label_set_xalign(reinterpret_cast<GtkLabel*>(label), 0.0f);
  Zngtk.gtk_widget_set_name(label, name);
  return label;
}

GtkWidget* Entry(bool visible, const char* name) {
  GtkWidget* entry = Zngtk.gtk_entry_new();
  auto* as_entry = reinterpret_cast<GtkEntry*>(entry);
  Zngtk.gtk_entry_set_visibility(as_entry, visible ? TRUE : FALSE);
  Zngtk.gtk_entry_set_max_length(as_entry, kEntryLimit);
  // Return in either entry accepts the dialog.
  Zngtk.gtk_entry_set_activates_default(as_entry, TRUE);
  Zngtk.gtk_widget_set_name(entry, name);
  return entry;
}

// An entry's text, at most 255 UTF-16 units of it (the entry counts
// characters, and one above U+FFFF takes two units), cut at a character's
// end.
std::string EntryText(GtkWidget* entry) {
  const gchar* text = Zngtk.gtk_entry_get_text(reinterpret_cast<GtkEntry*>(entry));
  std::string result;
  if (text == nullptr) return result;
  size_t units = 0;
  size_t at = 0;
  while (text[at] != '\0') {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const size_t needed = length == 4 ? 2 : 1;
    if (units + needed > static_cast<size_t>(kEntryLimit)) break;
    size_t end = at + 1;
    while (end < at + length && text[end] != '\0') end += 1;
    result.append(text + at, end - at);
    units += needed;
    at = end;
  }
  return result;
}

// Places the dialog at the centre of the owner's window.
void CentreOnOwner(GtkWidget* dialog, HWND owner) {
  RECT parent = {};
  if (owner == nullptr || !GetWindowRect(owner, &parent)) return;
  // Realised, the dialog knows the size it takes with its buttons.
  Zngtk.gtk_widget_realize(dialog);
  GtkRequisition natural = {0, 0};
  Zngtk.gtk_widget_get_preferred_size(dialog, nullptr, &natural);
  const int left = (parent.left + parent.right) / 2 - natural.width / 2;
  const int top = (parent.top + parent.bottom) / 2 - natural.height / 2;
  Zngtk.gtk_window_move(reinterpret_cast<GtkWindow*>(dialog), left, top);
}

}  // namespace

bool ZnShowCredentialsDialog(const ZnCredentialsDialogRequest& request, std::string* r_user,
                             std::string* r_password) {
  r_user->clear();
  r_password->clear();
  if (!ZnCommonDialogsLoad(nullptr)) return false;
  GtkWidget* dialog = Zngtk.gtk_dialog_new_with_buttons(
      request.caption.c_str(), nullptr, GTK_DIALOG_MODAL, request.ok_label.c_str(), GTK_RESPONSE_OK,
      request.cancel_label.c_str(), GTK_RESPONSE_CANCEL, static_cast<const char*>(nullptr));
  if (dialog == nullptr) return false;
  Zngtk.gtk_dialog_set_default_response(reinterpret_cast<GtkDialog*>(dialog), GTK_RESPONSE_OK);
  GtkWidget* grid = Zngtk.gtk_grid_new();
  auto* as_grid = reinterpret_cast<GtkGrid*>(grid);
  Zngtk.gtk_grid_set_row_spacing(as_grid, 6);
  Zngtk.gtk_grid_set_column_spacing(as_grid, 8);
  Zngtk.gtk_container_set_border_width(reinterpret_cast<GtkContainer*>(grid), 10);
  GtkWidget* user = Entry(true, "1003");
  GtkWidget* password = Entry(false, "1004");
  Zngtk.gtk_grid_attach(as_grid, Label(request.message, "1000"), 0, 0, 2, 1);
  Zngtk.gtk_grid_attach(as_grid, Label(request.realm, "1001"), 0, 1, 2, 1);
  Zngtk.gtk_grid_attach(as_grid, Label(request.user_label, "user-label"), 0, 2, 1, 1);
  Zngtk.gtk_grid_attach(as_grid, user, 1, 2, 1, 1);
  Zngtk.gtk_grid_attach(as_grid, Label(request.password_label, "password-label"), 0, 3, 1, 1);
  Zngtk.gtk_grid_attach(as_grid, password, 1, 3, 1, 1);
  Zngtk.gtk_grid_attach(as_grid, Label(request.security, "1002"), 0, 4, 2, 1);
  GtkWidget* content = Zngtk.gtk_dialog_get_content_area(reinterpret_cast<GtkDialog*>(dialog));
  Zngtk.gtk_box_pack_start(reinterpret_cast<GtkBox*>(content), grid, TRUE, TRUE, 0);
  Zngtk.gtk_widget_show_all(grid);
  CentreOnOwner(dialog, request.owner);
  bool accepted = false;
  ZnGtkRunDialog(dialog, request.owner, [&](gint response) {
    if (response == GTK_RESPONSE_OK) {
      *r_user = EntryText(user);
      *r_password = EntryText(password);
      accepted = true;
    }
    // The entry's buffer wipes the text it lets go of.
    Zngtk.gtk_entry_set_text(reinterpret_cast<GtkEntry*>(password), "");
  });
  return accepted;
}
