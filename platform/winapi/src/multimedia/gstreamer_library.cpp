// GStreamer loaded through the library loader, GLib's object and memory
// calls with it (GStreamer's objects are GObjects).
#include "multimedia/gstreamer_library.h"

#include <mutex>

#include "winapi/library_loader.h"
#include "winapi/media_playbin.h"

namespace {

// Fills one table of function pointers from four libraries on the first ZnGStreamerLoad, then
// initialises GStreamer through it. The outcome, good or bad, is kept under g_mutex, so later
// calls repeat the same answer and failure text without another attempt. ZnGStreamer hands the
// table out without a lock, so callers need a successful load first; after a failed one the
// entries are null again.
ZnGStreamerFunctions g_gst = {};
std::string g_gstreamer_soname = "libgstreamer-1.0.so.0";

// Pairs a symbol's name with the address of its field, seen as a void* slot because that is what
// dlsym's result is stored through.
#define ZN_SYMBOL(field, name) {name, reinterpret_cast<void**>(&g_gst.field)}
const ZnLibrarySymbol kCoreSymbols[] = {
    ZN_SYMBOL(init_check, "gst_init_check"),
    ZN_SYMBOL(element_factory_make, "gst_element_factory_make"),
    ZN_SYMBOL(parse_launch, "gst_parse_launch"),
    ZN_SYMBOL(element_set_state, "gst_element_set_state"),
    ZN_SYMBOL(element_get_state, "gst_element_get_state"),
    ZN_SYMBOL(element_get_bus, "gst_element_get_bus"),
    ZN_SYMBOL(element_query_position, "gst_element_query_position"),
    ZN_SYMBOL(element_query_duration, "gst_element_query_duration"),
    ZN_SYMBOL(element_seek, "gst_element_seek"),
    ZN_SYMBOL(bus_set_sync_handler, "gst_bus_set_sync_handler"),
    ZN_SYMBOL(mini_object_unref, "gst_mini_object_unref"),
    ZN_SYMBOL(object_unref, "gst_object_unref"),
    ZN_SYMBOL(object_ref_sink, "gst_object_ref_sink"),
    ZN_SYMBOL(pad_get_current_caps, "gst_pad_get_current_caps"),
    ZN_SYMBOL(caps_get_structure, "gst_caps_get_structure"),
    ZN_SYMBOL(structure_get_int, "gst_structure_get_int"),
    ZN_SYMBOL(structure_get_fraction, "gst_structure_get_fraction"),
    ZN_SYMBOL(message_parse_error, "gst_message_parse_error"),
};
const ZnLibrarySymbol kVideoSymbols[] = {
    ZN_SYMBOL(video_overlay_set_window_handle, "gst_video_overlay_set_window_handle"),
};
const ZnLibrarySymbol kObjectSymbols[] = {
    ZN_SYMBOL(object_set, "g_object_set"),
    ZN_SYMBOL(object_get, "g_object_get"),
    ZN_SYMBOL(signal_emit_by_name, "g_signal_emit_by_name"),
};
const ZnLibrarySymbol kGLibSymbols[] = {
    ZN_SYMBOL(error_free, "g_error_free"),
    ZN_SYMBOL(free, "g_free"),
};
#undef ZN_SYMBOL

// The soname stays null here until LoadAll fills it in, as it can be changed before the first
// load.
ZnLibraryImports g_core = {nullptr, kCoreSymbols, sizeof kCoreSymbols / sizeof kCoreSymbols[0], nullptr};
ZnLibraryImports g_video = {"libgstvideo-1.0.so.0", kVideoSymbols, sizeof kVideoSymbols / sizeof kVideoSymbols[0],
                            nullptr};
ZnLibraryImports g_object = {"libgobject-2.0.so.0", kObjectSymbols, sizeof kObjectSymbols / sizeof kObjectSymbols[0],
                             nullptr};
ZnLibraryImports g_glib = {"libglib-2.0.so.0", kGLibSymbols, sizeof kGLibSymbols / sizeof kGLibSymbols[0], nullptr};

std::mutex g_mutex;
bool g_tried = false;
bool g_loaded = false;
std::string g_failure;

bool LoadAll() {
  // Points into the string itself; this stays valid because the setter leaves the string alone
  // once g_tried is set.
  g_core.soname = g_gstreamer_soname.c_str();
  // Goes from GLib up to the libraries built on it and stops at the first failure, leaving those
  // already loaded for ZnGStreamerLoad to release.
  for (ZnLibraryImports* imports : {&g_glib, &g_object, &g_core, &g_video}) {
    if (!ZnLibraryImportsLoad(imports, &g_failure)) return false;
  }
  GError* error = nullptr;
  // Unlike gst_init, this form reports a failure instead of ending the program.
  if (!g_gst.init_check(nullptr, nullptr, &error)) {
    g_failure = "GStreamer did not start";
    if (error != nullptr) {
      g_failure += std::string(": ") + error->message;
      // Freed only after its message has been copied.
      g_gst.error_free(error);
    }
    return false;
  }
  return true;
}

}  // namespace

bool ZnGStreamerLoad(std::string* r_failure) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_tried) {
    g_tried = true;
    g_loaded = LoadAll();
    if (!g_loaded) {
      // Runs in the reverse of the loading order; for a table that never loaded, this only clears
      // its slots.
      for (ZnLibraryImports* imports : {&g_video, &g_core, &g_object, &g_glib}) ZnLibraryImportsUnload(imports);
    }
  }
  if (!g_loaded && r_failure != nullptr) *r_failure = g_failure;
  return g_loaded;
}

const ZnGStreamerFunctions& ZnGStreamer() { return g_gst; }

void ZnMediaPlaybinSetLibrarySoname(const char* soname) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // After the first attempt, even a failed one, a new name is silently ignored.
  if (!g_tried) g_gstreamer_soname = soname;
}
