// GStreamer, its video overlay and the GLib object calls the players make,
// loaded by soname at the first prepare and kept for the rest of the run.
// The headers give only the types and constants.
#pragma once

#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <string>

struct ZnGStreamerFunctions {
  // libgstreamer-1.0.so.0
  gboolean (*init_check)(int*, char***, GError**);
  GstElement* (*element_factory_make)(const gchar*, const gchar*);
  GstElement* (*parse_launch)(const gchar*, GError**);
  GstStateChangeReturn (*element_set_state)(GstElement*, GstState);
  GstStateChangeReturn (*element_get_state)(GstElement*, GstState*, GstState*, GstClockTime);
  GstBus* (*element_get_bus)(GstElement*);
  gboolean (*element_query_position)(GstElement*, GstFormat, gint64*);
  gboolean (*element_query_duration)(GstElement*, GstFormat, gint64*);
  gboolean (*element_seek)(GstElement*, gdouble, GstFormat, GstSeekFlags, GstSeekType, gint64, GstSeekType, gint64);
  void (*bus_set_sync_handler)(GstBus*, GstBusSyncHandler, gpointer, GDestroyNotify);
  void (*mini_object_unref)(GstMiniObject*);
  void (*object_unref)(gpointer);
  gpointer (*object_ref_sink)(gpointer);
  GstCaps* (*pad_get_current_caps)(GstPad*);
  GstStructure* (*caps_get_structure)(const GstCaps*, guint);
  gboolean (*structure_get_int)(const GstStructure*, const gchar*, gint*);
  gboolean (*structure_get_fraction)(const GstStructure*, const gchar*, gint*, gint*);
  void (*message_parse_error)(GstMessage*, GError**, gchar**);
  // libgstvideo-1.0.so.0
  void (*video_overlay_set_window_handle)(GstVideoOverlay*, guintptr);
  // libgobject-2.0.so.0
  void (*object_set)(gpointer, const gchar*, ...);
  void (*object_get)(gpointer, const gchar*, ...);
  void (*signal_emit_by_name)(gpointer, const gchar*, ...);
  // libglib-2.0.so.0
  void (*error_free)(GError*);
  void (*free)(gpointer);
};

// Loads the four libraries and starts GStreamer once; false (with the
// missing library or symbol in *r_failure) when any is missing or GStreamer
// does not start. Any thread; later calls answer the first outcome.
bool ZnGStreamerLoad(std::string* r_failure);
// The table; filled only after ZnGStreamerLoad answered true.
const ZnGStreamerFunctions& ZnGStreamer();
