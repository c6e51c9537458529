// The playbin wrapper. The bus's sync handler takes every message as it is
// posted: ends and errors go into a queue of the wrapper's own before they
// are announced (so that the owner, reading on its thread, finds every
// event it was told of), and nothing piles up on the bus unread.
#include "winapi/media_playbin.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "multimedia/gstreamer_library.h"

namespace {

// What the sync handler reaches: cleared under its lock before the playbin
// goes, so that a handler still running on a streaming thread calls nothing.
struct Announcement {
  std::mutex mutex;
  void (*announce)(void*) = nullptr;
  void* context = nullptr;
  std::deque<ZnMediaPlaybin::Event> events;
  // The first error's text since the events were last emptied.
  std::string error;
};

// Why the last load of any playbin that failed did; main thread only.
std::string g_last_load_failure;

// How long a seek may take to show its frame.
constexpr GstClockTime kSeekSettleMs = 2000;
// The playbin flag of progressive download buffering.
constexpr guint kPlayFlagDownload = 0x80;

GstElement* Element(void* element) { return static_cast<GstElement*>(element); }

// An error message as "element: message (debug text)".
std::string ErrorText(GstMessage* message) {
  const ZnGStreamerFunctions& gst = ZnGStreamer();
  GError* error = nullptr;
  gchar* debug = nullptr;
  gst.message_parse_error(message, &error, &debug);
  std::string text;
  GstObject* source = GST_MESSAGE_SRC(message);
  if (source != nullptr && GST_OBJECT_NAME(source) != nullptr) text = std::string(GST_OBJECT_NAME(source)) + ": ";
  text += error != nullptr && error->message != nullptr ? error->message : "an error";
  if (debug != nullptr) text += std::string(" (") + debug + ")";
  if (error != nullptr) gst.error_free(error);
  gst.free(debug);
  return text;
}

GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
  const GstMessageType type = GST_MESSAGE_TYPE(message);
  if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR) return GST_BUS_DROP;
  auto* announcement = static_cast<Announcement*>(data);
  std::string text = type == GST_MESSAGE_ERROR ? ErrorText(message) : std::string();
  std::lock_guard<std::mutex> lock(announcement->mutex);
  if (announcement->error.empty()) announcement->error = std::move(text);
  announcement->events.push_back(type == GST_MESSAGE_EOS ? ZnMediaPlaybin::Event::kEnd
                                                         : ZnMediaPlaybin::Event::kError);
  if (announcement->announce != nullptr) announcement->announce(announcement->context);
  return GST_BUS_DROP;
}

// A sink from the environment's description, else the named element; null
// when neither can be made.
GstElement* MakeSink(const char* variable, const char* fallback) {
  const ZnGStreamerFunctions& gst = ZnGStreamer();
  const char* description = getenv(variable);
  GstElement* sink = nullptr;
  if (description != nullptr && *description != '\0') {
    GError* error = nullptr;
    sink = gst.parse_launch(description, &error);
    if (error != nullptr) gst.error_free(error);
  } else if (fallback != nullptr) {
    sink = gst.element_factory_make(fallback, nullptr);
    if (sink != nullptr) gst.object_set(sink, "sync", TRUE, nullptr);
  }
  return sink;
}

}  // namespace

ZnMediaPlaybin* ZnMediaPlaybin::Create(std::string* r_failure) {
  if (!ZnGStreamerLoad(&g_last_load_failure)) {
    if (r_failure != nullptr) *r_failure = g_last_load_failure;
    return nullptr;
  }
  const ZnGStreamerFunctions& gst = ZnGStreamer();
  GstElement* element = gst.element_factory_make("playbin", nullptr);
  if (element == nullptr) {
    g_last_load_failure = "the GStreamer element playbin is missing";
    if (r_failure != nullptr) *r_failure = g_last_load_failure;
    return nullptr;
  }
  gst.object_ref_sink(element);
  // A movie from the network goes through a download buffer, which the
  // demuxer reads like a file. Read as a stream, the Ogg demuxer finds the
  // duration by seeking to the end and back, and the flush of the seek back
  // can fail a decoder that is still setting up its format, and with it the
  // preroll.
  guint flags = 0;
  gst.object_get(element, "flags", &flags, nullptr);
  gst.object_set(element, "flags", flags | kPlayFlagDownload, nullptr);
  auto* playbin = new (std::nothrow) ZnMediaPlaybin(element);
  if (playbin == nullptr) {
    gst.object_unref(element);
    return nullptr;
  }
  auto* announcement = new (std::nothrow) Announcement;
  if (announcement == nullptr) {
    delete playbin;
    return nullptr;
  }
  playbin->announcement_ = announcement;
  GstBus* bus = gst.element_get_bus(element);
  gst.bus_set_sync_handler(bus, &OnBusMessage, announcement, nullptr);
  gst.object_unref(bus);
  return playbin;
}

ZnMediaPlaybin::~ZnMediaPlaybin() {
  const ZnGStreamerFunctions& gst = ZnGStreamer();
  auto* announcement = static_cast<Announcement*>(announcement_);
  if (announcement != nullptr) {
    std::lock_guard<std::mutex> lock(announcement->mutex);
    announcement->announce = nullptr;
  }
  // The null state joins the streaming threads: no handler runs after it.
  gst.element_set_state(Element(element_), GST_STATE_NULL);
  GstBus* bus = gst.element_get_bus(Element(element_));
  gst.bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst.object_unref(bus);
  gst.object_unref(element_);
  delete announcement;
}

void ZnMediaPlaybin::SetAnnouncement(void (*announce)(void* context), void* context) {
  auto* announcement = static_cast<Announcement*>(announcement_);
  std::lock_guard<std::mutex> lock(announcement->mutex);
  announcement->announce = announce;
  announcement->context = context;
}

bool ZnMediaPlaybin::Load(const std::string& uri, uint32_t timeout_ms) {
  Unload();
  const ZnGStreamerFunctions& gst = ZnGStreamer();
  GstElement* element = Element(element_);
  gst.object_set(element, "uri", uri.c_str(), nullptr);
  // Without a window of ours the video goes nowhere; never a window of the
  // sink's own.
  GstElement* video = MakeSink("KESTROVA_PLAYER_VIDEO_SINK", window_ != 0 ? "ximagesink" : nullptr);
  if (video == nullptr) video = gst.element_factory_make("fakesink", nullptr);
  if (video != nullptr) gst.object_set(element, "video-sink", video, nullptr);
  GstElement* audio = MakeSink("KESTROVA_PLAYER_AUDIO_SINK", nullptr);
  if (audio != nullptr) gst.object_set(element, "audio-sink", audio, nullptr);
  if (window_ != 0) gst.video_overlay_set_window_handle(reinterpret_cast<GstVideoOverlay*>(element), window_);
  if (gst.element_set_state(element, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
    return Fail("the pipeline did not start");
  GstState state = GST_STATE_VOID_PENDING;
  const GstStateChangeReturn result =
      gst.element_get_state(element, &state, nullptr, static_cast<GstClockTime>(timeout_ms) * GST_MSECOND);
  if (result == GST_STATE_CHANGE_FAILURE) return Fail("the movie did not preroll");
  if (result == GST_STATE_CHANGE_ASYNC)
    return Fail("the movie did not preroll within " + std::to_string(timeout_ms) + " ms");
  // An error while prerolling leaves nothing to play.
  if (NextEvent() != Event::kNone) return Fail("the movie ended or failed while prerolling");
  loaded_ = true;
  return true;
}

bool ZnMediaPlaybin::Fail(const std::string& what) {
  auto* announcement = static_cast<Announcement*>(announcement_);
  {
    std::lock_guard<std::mutex> lock(announcement->mutex);
    g_last_load_failure = what;
    if (!announcement->error.empty()) g_last_load_failure += ": " + announcement->error;
  }
  Unload();
  return false;
}

void ZnMediaPlaybin::Unload() {
  const ZnGStreamerFunctions& gst = ZnGStreamer();
  gst.element_set_state(Element(element_), GST_STATE_NULL);
  // What the old movie left on the bus is not the next one's.
  while (NextEvent() != Event::kNone) {
  }
  loaded_ = false;
}

bool ZnMediaPlaybin::Play() {
  return loaded_ && ZnGStreamer().element_set_state(Element(element_), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool ZnMediaPlaybin::Pause() {
  return loaded_ && ZnGStreamer().element_set_state(Element(element_), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
}

bool ZnMediaPlaybin::Seek(double rate, int64_t start, int64_t stop) {
  if (!loaded_ || rate == 0) return false;
  const ZnGStreamerFunctions& gst = ZnGStreamer();
  const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  if (!gst.element_seek(Element(element_), rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, start, GST_SEEK_TYPE_SET,
                        stop < 0 ? static_cast<int64_t>(GST_CLOCK_TIME_NONE) : stop))
    return false;
  // A flushing seek prerolls again: once it has, the position is the new
  // one (a step after a step starts from where the first one went).
  gst.element_get_state(Element(element_), nullptr, nullptr, kSeekSettleMs * GST_MSECOND);
  return true;
}

bool ZnMediaPlaybin::GetPosition(int64_t* r_time) const {
  return loaded_ && ZnGStreamer().element_query_position(Element(element_), GST_FORMAT_TIME, r_time) && *r_time >= 0;
}

bool ZnMediaPlaybin::GetDuration(int64_t* r_time) const {
  return loaded_ && ZnGStreamer().element_query_duration(Element(element_), GST_FORMAT_TIME, r_time) && *r_time >= 0;
}

bool ZnMediaPlaybin::HasVideo() const {
  gint count = 0;
  if (loaded_) ZnGStreamer().object_get(element_, "n-video", &count, nullptr);
  return count > 0;
}

bool ZnMediaPlaybin::HasAudio() const {
  gint count = 0;
  if (loaded_) ZnGStreamer().object_get(element_, "n-audio", &count, nullptr);
  return count > 0;
}

bool ZnMediaPlaybin::GetVideoFormat(int32_t* r_width, int32_t* r_height, int32_t* r_rate_numerator,
                                    int32_t* r_rate_denominator) const {
  if (!HasVideo()) return false;
  const ZnGStreamerFunctions& gst = ZnGStreamer();
  GstPad* pad = nullptr;
  gst.signal_emit_by_name(element_, "get-video-pad", 0, &pad);
  if (pad == nullptr) return false;
  GstCaps* caps = gst.pad_get_current_caps(pad);
  gst.object_unref(pad);
  if (caps == nullptr) return false;
  gint width = 0;
  gint height = 0;
  const GstStructure* structure = gst.caps_get_structure(caps, 0);
  const bool found = structure != nullptr && gst.structure_get_int(structure, "width", &width) &&
                     gst.structure_get_int(structure, "height", &height);
  gint numerator = 0;
  gint denominator = 0;
  if (found && !gst.structure_get_fraction(structure, "framerate", &numerator, &denominator)) {
    numerator = 0;
    denominator = 0;
  }
  gst.mini_object_unref(GST_MINI_OBJECT_CAST(caps));
  if (!found) return false;
  *r_width = width;
  *r_height = height;
  *r_rate_numerator = numerator;
  *r_rate_denominator = denominator;
  return true;
}

void ZnMediaPlaybin::SetVolume(double gain) {
  ZnGStreamer().object_set(element_, "volume", gain < 0 ? 0.0 : gain > 1 ? 1.0 : gain, nullptr);
}

void ZnMediaPlaybin::SetWindow(unsigned long x_window) {
  window_ = x_window;
  if (loaded_ && window_ != 0)
    ZnGStreamer().video_overlay_set_window_handle(reinterpret_cast<GstVideoOverlay*>(element_), window_);
}

ZnMediaPlaybin::Event ZnMediaPlaybin::NextEvent() {
  auto* announcement = static_cast<Announcement*>(announcement_);
  std::lock_guard<std::mutex> lock(announcement->mutex);
  if (announcement->events.empty()) {
    announcement->error.clear();
    return Event::kNone;
  }
  const Event event = announcement->events.front();
  announcement->events.pop_front();
  return event;
}

bool ZnMediaPlaybin::PathToUri(const std::string& path, std::string* r_uri) {
  if (path.empty() || path[0] != '/') return false;
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  *r_uri = uri;
  return true;
}

const std::string& ZnMediaPlaybinLastLoadFailure() { return g_last_load_failure; }
