// What the common dialogs call of GTK 3 (and, through it, of GDK, GLib and
// GObject), loaded by soname through the library loader: the program is
// never linked with them; their headers give only the types.
#pragma once

#include <functional>

#include "winapi/common_dialogs.h"

// Last: the X headers' macros name words the headers above use.
#include <gtk/gtk.h>
#include <gdk/gdkx.h>

struct ZnGtkFunctions {
  void (*gtk_disable_setlocale)(void);
  void (*gdk_set_allowed_backends)(const gchar*);
  gboolean (*gtk_init_check)(int*, char***);
  gboolean (*gtk_events_pending)(void);
  gboolean (*gtk_main_iteration_do)(gboolean);
  gint (*gtk_dialog_run)(GtkDialog*);
  void (*gtk_dialog_set_default_response)(GtkDialog*, gint);
  void (*gtk_widget_destroy)(GtkWidget*);
  void (*gtk_widget_realize)(GtkWidget*);
  GdkWindow* (*gtk_widget_get_window)(GtkWidget*);
  void (*gtk_window_set_modal)(GtkWindow*, gboolean);
  void (*gtk_window_set_keep_above)(GtkWindow*, gboolean);
  GtkWidget* (*gtk_file_chooser_dialog_new)(const gchar*, GtkWindow*, GtkFileChooserAction, const gchar*, ...);
  void (*gtk_file_chooser_set_select_multiple)(GtkFileChooser*, gboolean);
  void (*gtk_file_chooser_set_local_only)(GtkFileChooser*, gboolean);
  void (*gtk_file_chooser_set_do_overwrite_confirmation)(GtkFileChooser*, gboolean);
  gboolean (*gtk_file_chooser_set_current_folder)(GtkFileChooser*, const gchar*);
  void (*gtk_file_chooser_set_current_name)(GtkFileChooser*, const gchar*);
  void (*gtk_file_chooser_add_filter)(GtkFileChooser*, GtkFileFilter*);
  void (*gtk_file_chooser_set_filter)(GtkFileChooser*, GtkFileFilter*);
  GtkFileFilter* (*gtk_file_chooser_get_filter)(GtkFileChooser*);
  GSList* (*gtk_file_chooser_get_filenames)(GtkFileChooser*);
  GtkFileFilter* (*gtk_file_filter_new)(void);
  void (*gtk_file_filter_set_name)(GtkFileFilter*, const gchar*);
  void (*gtk_file_filter_add_pattern)(GtkFileFilter*, const gchar*);
  GtkWidget* (*gtk_color_chooser_dialog_new)(const gchar*, GtkWindow*);
  void (*gtk_color_chooser_set_use_alpha)(GtkColorChooser*, gboolean);
  void (*gtk_color_chooser_set_rgba)(GtkColorChooser*, const GdkRGBA*);
  void (*gtk_color_chooser_get_rgba)(GtkColorChooser*, GdkRGBA*);
  void (*gtk_color_chooser_add_palette)(GtkColorChooser*, GtkOrientation, gint, gint, GdkRGBA*);
  GtkWidget* (*gtk_dialog_new_with_buttons)(const gchar*, GtkWindow*, GtkDialogFlags, const gchar*, ...);
  GtkWidget* (*gtk_dialog_get_content_area)(GtkDialog*);
  GtkWidget* (*gtk_grid_new)(void);
  void (*gtk_grid_attach)(GtkGrid*, GtkWidget*, gint, gint, gint, gint);
  void (*gtk_grid_set_row_spacing)(GtkGrid*, guint);
  void (*gtk_grid_set_column_spacing)(GtkGrid*, guint);
  GtkWidget* (*gtk_label_new)(const gchar*);
  void (*gtk_label_set_xalign)(GtkLabel*, gfloat);
  GtkWidget* (*gtk_entry_new)(void);
  void (*gtk_entry_set_visibility)(GtkEntry*, gboolean);
  void (*gtk_entry_set_max_length)(GtkEntry*, gint);
  void (*gtk_entry_set_activates_default)(GtkEntry*, gboolean);
  const gchar* (*gtk_entry_get_text)(GtkEntry*);
  void (*gtk_entry_set_text)(GtkEntry*, const gchar*);
  void (*gtk_box_pack_start)(GtkBox*, GtkWidget*, gboolean, gboolean, guint);
  void (*gtk_container_set_border_width)(GtkContainer*, guint);
  void (*gtk_widget_set_name)(GtkWidget*, const gchar*);
  void (*gtk_widget_show_all)(GtkWidget*);
  void (*gtk_widget_get_preferred_size)(GtkWidget*, GtkRequisition*, GtkRequisition*);
  void (*gtk_window_move)(GtkWindow*, gint, gint);
  GdkDisplay* (*gdk_display_get_default)(void);
  Display* (*gdk_x11_display_get_xdisplay)(GdkDisplay*);
  GdkWindow* (*gdk_x11_window_foreign_new_for_display)(GdkDisplay*, Window);
  void (*gdk_window_set_transient_for)(GdkWindow*, GdkWindow*);
  void (*gdk_display_flush)(GdkDisplay*);
  guint (*g_timeout_add)(guint, GSourceFunc, gpointer);
  gboolean (*g_source_remove)(guint);
  void (*g_free)(gpointer);
  void (*g_slist_free)(GSList*);
  gpointer (*g_object_ref_sink)(gpointer);
  void (*g_object_unref)(gpointer);
};
extern ZnGtkFunctions Zngtk;

// True once GTK is loaded and initialised (ZnCommonDialogsLoad succeeded).
bool ZnGtkReady();

// Runs the dialog modally over the owner (null for none): it stays above
// the owner's X window, and the desktop's windows are shown again from
// their pixels wherever the server exposes them while it is up. When it
// ends, the reader is given the response (and may read the dialog's
// answers); then the dialog is destroyed and gone from the screen. The
// response (GTK_RESPONSE_NONE when there was no dialog).
gint ZnGtkRunDialog(GtkWidget* dialog, HWND owner, const std::function<void(gint response)>& reader);
