// Loading and initialising GTK for the common dialogs, and running one of
// its dialogs modally beside the desktop's windows.
#include "dialogs/gtk_library.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "user/desktop_internal.h"
#include "user/x11_library.h"
#include "winapi/library_loader.h"

ZnGtkFunctions Zngtk;

namespace {

#define ZN_GTK_SYMBOL(name) {#name, reinterpret_cast<void**>(&Zngtk.name)}
const ZnLibrarySymbol kGtkSymbols[] = {
    ZN_GTK_SYMBOL(gtk_disable_setlocale),
    ZN_GTK_SYMBOL(gdk_set_allowed_backends),
    ZN_GTK_SYMBOL(gtk_init_check),
    ZN_GTK_SYMBOL(gtk_events_pending),
    ZN_GTK_SYMBOL(gtk_main_iteration_do),
    ZN_GTK_SYMBOL(gtk_dialog_run),
    ZN_GTK_SYMBOL(gtk_dialog_set_default_response),
    ZN_GTK_SYMBOL(gtk_widget_destroy),
    ZN_GTK_SYMBOL(gtk_widget_realize),
    ZN_GTK_SYMBOL(gtk_widget_get_window),
    ZN_GTK_SYMBOL(gtk_window_set_modal),
    ZN_GTK_SYMBOL(gtk_window_set_keep_above),
    ZN_GTK_SYMBOL(gtk_file_chooser_dialog_new),
    ZN_GTK_SYMBOL(gtk_file_chooser_set_select_multiple),
    ZN_GTK_SYMBOL(gtk_file_chooser_set_local_only),
    ZN_GTK_SYMBOL(gtk_file_chooser_set_do_overwrite_confirmation),
    ZN_GTK_SYMBOL(gtk_file_chooser_set_current_folder),
    ZN_GTK_SYMBOL(gtk_file_chooser_set_current_name),
    ZN_GTK_SYMBOL(gtk_file_chooser_add_filter),
    ZN_GTK_SYMBOL(gtk_file_chooser_set_filter),
    ZN_GTK_SYMBOL(gtk_file_chooser_get_filter),
    ZN_GTK_SYMBOL(gtk_file_chooser_get_filenames),
    ZN_GTK_SYMBOL(gtk_file_filter_new),
    ZN_GTK_SYMBOL(gtk_file_filter_set_name),
    ZN_GTK_SYMBOL(gtk_file_filter_add_pattern),
    ZN_GTK_SYMBOL(gtk_color_chooser_dialog_new),
    ZN_GTK_SYMBOL(gtk_color_chooser_set_use_alpha),
    ZN_GTK_SYMBOL(gtk_color_chooser_set_rgba),
    ZN_GTK_SYMBOL(gtk_color_chooser_get_rgba),
    ZN_GTK_SYMBOL(gtk_color_chooser_add_palette),
    ZN_GTK_SYMBOL(gtk_dialog_new_with_buttons),
    ZN_GTK_SYMBOL(gtk_dialog_get_content_area),
    ZN_GTK_SYMBOL(gtk_grid_new),
    ZN_GTK_SYMBOL(gtk_grid_attach),
    ZN_GTK_SYMBOL(gtk_grid_set_row_spacing),
    ZN_GTK_SYMBOL(gtk_grid_set_column_spacing),
    ZN_GTK_SYMBOL(gtk_label_new),
    ZN_GTK_SYMBOL(gtk_label_set_xalign),
    ZN_GTK_SYMBOL(gtk_entry_new),
    ZN_GTK_SYMBOL(gtk_entry_set_visibility),
    ZN_GTK_SYMBOL(gtk_entry_set_max_length),
    ZN_GTK_SYMBOL(gtk_entry_set_activates_default),
    ZN_GTK_SYMBOL(gtk_entry_get_text),
    ZN_GTK_SYMBOL(gtk_entry_set_text),
    ZN_GTK_SYMBOL(gtk_box_pack_start),
    ZN_GTK_SYMBOL(gtk_container_set_border_width),
    ZN_GTK_SYMBOL(gtk_widget_set_name),
    ZN_GTK_SYMBOL(gtk_widget_show_all),
    ZN_GTK_SYMBOL(gtk_widget_get_preferred_size),
    ZN_GTK_SYMBOL(gtk_window_move),
    ZN_GTK_SYMBOL(gdk_display_get_default),
    ZN_GTK_SYMBOL(gdk_x11_display_get_xdisplay),
    ZN_GTK_SYMBOL(gdk_x11_window_foreign_new_for_display),
    ZN_GTK_SYMBOL(gdk_window_set_transient_for),
    ZN_GTK_SYMBOL(gdk_display_flush),
    ZN_GTK_SYMBOL(g_timeout_add),
    ZN_GTK_SYMBOL(g_source_remove),
    ZN_GTK_SYMBOL(g_free),
    ZN_GTK_SYMBOL(g_slist_free),
    ZN_GTK_SYMBOL(g_object_ref_sink),
    ZN_GTK_SYMBOL(g_object_unref),
};
#undef ZN_GTK_SYMBOL

constexpr const char* kGtkSoname = "libgtk-3.so.0";

// The soname the dialogs load (tests may name another), the outcome of the
// one attempt to load and initialise (0 not tried, 1 ready, 2 failed), its
// reason and the thread it was made on.
std::string g_soname = kGtkSoname;
int g_state = 0;
std::string g_failure;
pthread_t g_thread;
ZnLibraryImports g_imports = {nullptr, kGtkSymbols, sizeof kGtkSymbols / sizeof kGtkSymbols[0], nullptr};
std::mutex g_state_lock;

// The X error handlers: the desktop's own for its connection, GDK's for
// the connection GDK opened. Both connections share one libX11, whose
// handler is process-wide, so after GDK installs its own the errors of the
// desktop's connection are handed back to the desktop's handler.
XErrorHandler g_desktop_errors = nullptr;
XErrorHandler g_gdk_errors = nullptr;
Display* g_desktop_display = nullptr;

int RouteError(Display* display, XErrorEvent* error) {
  if (display == g_desktop_display) return g_desktop_errors != nullptr ? g_desktop_errors(display, error) : 0;
  return g_gdk_errors != nullptr ? g_gdk_errors(display, error) : 0;
}

// Whether a file of the soname is in one of the folders the dynamic loader
// looks in ($LD_LIBRARY_PATH's, then the system's), without loading it.
bool LibraryOnSystem(const std::string& soname) {
  if (soname.find('/') != std::string::npos) return access(soname.c_str(), R_OK) == 0;
  std::string folders;
  if (const char* path = std::getenv("LD_LIBRARY_PATH")) folders = std::string(path) + ":";
  folders += "/lib/x86_64-linux-gnu:/usr/lib/x86_64-linux-gnu:/lib64:/usr/lib64:/lib:/usr/lib:/usr/local/lib";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (end > start) {
      const std::string file = folders.substr(start, end - start) + "/" + soname;
      if (access(file.c_str(), R_OK) == 0) return true;
    }
    start = end + 1;
  }
  return false;
}

bool Fail(std::string reason) {
  g_state = 2;
  g_failure = std::move(reason);
  return false;
}

// Errors of the desktop's connection go to the desktop's handler again
// after the desktop (re)opened and installed its own.
void RouteErrors(Display* display) {
  g_desktop_display = display;
  XErrorHandler previous = Znx11.XSetErrorHandler(&RouteError);
  if (previous != &RouteError) g_desktop_errors = previous;
}

// The one attempt: the library, then GTK on the X11 desktop's display.
bool LoadAndInitialise(Display* display) {
  g_thread = pthread_self();
  g_imports.soname = g_soname.c_str();
  std::string failure;
  if (!ZnLibraryImportsLoad(&g_imports, &failure)) return Fail(failure);
  // The C locale stays: GTK would otherwise take the user's.
  Zngtk.gtk_disable_setlocale();
  // The desktop's windows are X windows: GTK draws on the same server.
  Zngtk.gdk_set_allowed_backends("x11");
  std::string name = DisplayString(display) != nullptr ? DisplayString(display) : "";
  char program[] = "kestrova";
  char option[] = "--display";
  char* arguments[] = {program, option, name.data(), nullptr};
  int count = 3;
  char** argv = arguments;
  RouteErrors(display);
  const bool opened = Zngtk.gtk_init_check(&count, &argv) && Zngtk.gdk_display_get_default() != nullptr;
  XErrorHandler installed = Znx11.XSetErrorHandler(&RouteError);
  if (installed != &RouteError) g_gdk_errors = installed;
  if (!opened) return Fail("cannot open display " + name);
  g_state = 1;
  return true;
}

// While a dialog is up: what the server exposed of the desktop's windows
// is shown again from their pixels.
gboolean PresentExposures(gpointer) {
  ZnDesktopPresentExposures();
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool ZnGtkReady() {
  std::lock_guard<std::mutex> hold(g_state_lock);
  return g_state == 1;
}

bool ZnCommonDialogsAvailable() {
  if (ZnDesktopGetKind() != ZnDesktopKind::kX11) return false;
  std::lock_guard<std::mutex> hold(g_state_lock);
  if (g_state != 0) return g_state == 1;
  return LibraryOnSystem(g_soname);
}

bool ZnCommonDialogsLoad(std::string* r_failure) {
  auto set_failure = [r_failure](const std::string& reason) {
    if (r_failure != nullptr) *r_failure = reason;
    return false;
  };
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  if (ZnDesktopGetKind() != ZnDesktopKind::kX11 || display == nullptr) return set_failure("no X11 desktop");
  std::lock_guard<std::mutex> hold(g_state_lock);
  if (g_state == 0) return LoadAndInitialise(display) || set_failure(g_failure);
  if (g_state != 1) return set_failure(g_failure);
  if (!pthread_equal(g_thread, pthread_self())) return set_failure("not the desktop's thread");
  RouteErrors(display);
  return true;
}

void ZnCommonDialogsUseLibrary(const char* soname) {
  std::lock_guard<std::mutex> hold(g_state_lock);
  if (g_state != 0) return;
  g_soname = soname != nullptr ? soname : kGtkSoname;
}

gint ZnGtkRunDialog(GtkWidget* dialog, HWND owner, const std::function<void(gint response)>& reader) {
  if (dialog == nullptr) return GTK_RESPONSE_NONE;
  Zngtk.gtk_window_set_modal(reinterpret_cast<GtkWindow*>(dialog), TRUE);
  Zngtk.gtk_widget_realize(dialog);
  GdkWindow* foreign = nullptr;
  const unsigned long owner_window = owner != nullptr ? ZnDesktopX11Window(owner) : 0;
  GdkWindow* own = Zngtk.gtk_widget_get_window(dialog);
  if (owner_window != 0 && own != nullptr) {
    foreign = Zngtk.gdk_x11_window_foreign_new_for_display(Zngtk.gdk_display_get_default(), owner_window);
    if (foreign != nullptr) Zngtk.gdk_window_set_transient_for(own, foreign);
  }
  const guint presenter = Zngtk.g_timeout_add(20, &PresentExposures, nullptr);
  const gint response = Zngtk.gtk_dialog_run(reinterpret_cast<GtkDialog*>(dialog));
  Zngtk.g_source_remove(presenter);
  if (reader != nullptr) reader(response);
  Zngtk.gtk_widget_destroy(dialog);
  // The dialog's window leaves the server before the engine goes on.
  while (Zngtk.gtk_events_pending()) Zngtk.gtk_main_iteration_do(FALSE);
  Zngtk.gdk_display_flush(Zngtk.gdk_display_get_default());
  if (foreign != nullptr) Zngtk.g_object_unref(foreign);
  ZnDesktopPresentExposures();
  return response;
}
