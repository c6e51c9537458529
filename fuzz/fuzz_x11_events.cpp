// The X11 desktop's event translator over arbitrary event records: each
// record is an X event (up to its 192 bytes, the rest zero) followed by
// the key lookup the backend would have made (the two keysyms, a count and
// up to eight UTF-16 units, each count checked against what remains).
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "user/x11_event_translator.h"

namespace {

// Plays a queue of X events into the translator, whose results arrive at a sink that checks their
// ranges. ReadRecord cuts records off the front of the input, moving data and size along as it
// goes. The loop stays one record ahead, since the translator may look at the following event and
// report that it used it up. Translator and sink are made anew for each input.
constexpr Atom kProtocols = 1;
constexpr Atom kDelete = 2;

class CheckingSink : public ZnX11InputSink {
 public:
  void MouseMove(unsigned long, POINT) override {}
  void Button(unsigned long, POINT, int button, bool, unsigned long) override {
    FuzzCheck(button >= 1 && button <= 3, "a button is 1, 2 or 3");
  }
  void Wheel(POINT, int delta, bool) override {
    FuzzCheck(delta == WHEEL_DELTA || delta == -WHEEL_DELTA, "the wheel turns one notch a press");
  }
  void Key(UINT message, int, LPARAM, const char16_t* text, size_t length, bool) override {
    FuzzCheck(message >= WM_KEYDOWN && message <= WM_SYSKEYUP, "a key message");
    FuzzCheck(length <= 8 && (length == 0 || text != nullptr), "a key types at most eight units");
    // Reads every unit, so that a length reaching past the text becomes a read a sanitizer can
    // see.
    for (size_t i = 0; i < length; ++i) checksum_ += text[i];
  }
  void Configure(unsigned long, int, int, int, int, bool) override {}
  void Close(unsigned long) override {}
  void Exposed(unsigned long, const RECT& rect) override {
    FuzzCheck(rect.right > rect.left && rect.bottom > rect.top, "an exposed area is not empty");
  }
  void Focus(unsigned long, bool) override {}
  void Mapped(unsigned long, bool) override {}

  uint32_t checksum_ = 0;
};

// Reads one record; false when nothing is left.
bool ReadRecord(const uint8_t*& data, size_t& size, XEvent* r_event, ZnX11KeyLookup* r_lookup) {
  if (size == 0) return false;
  // Cleared first, because a short last record overwrites only the front of the event.
  std::memset(r_event, 0, sizeof *r_event);
  *r_lookup = ZnX11KeyLookup{};
  size_t event_bytes = size < sizeof(XEvent) ? size : sizeof(XEvent);
  std::memcpy(r_event, data, event_bytes);
  data += event_bytes;
  size -= event_bytes;
  uint32_t keysyms[2] = {0, 0};
  size_t keysym_bytes = size < sizeof keysyms ? size : sizeof keysyms;
  std::memcpy(keysyms, data, keysym_bytes);
  data += keysym_bytes;
  size -= keysym_bytes;
  r_lookup->keysym = keysyms[0];
  r_lookup->base_keysym = keysyms[1];
  if (size == 0) return true;
  // One byte gives both the count and the dead flag: 0x83 is 131, so 131 % 9 = 5 units, with dead
  // set.
  size_t count = data[0] % 9;
  r_lookup->dead = (data[0] & 0x80) != 0;
  data += 1;
  size -= 1;
  // With 5 units asked for and 7 bytes left, 3 units are taken and the odd byte starts the next
  // record.
  if (count * 2 > size) count = size / 2;
  for (size_t i = 0; i < count; ++i) r_lookup->text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  r_lookup->length = count;
  data += count * 2;
  size -= count * 2;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZnX11EventTranslator translator(kProtocols, kDelete);
  CheckingSink sink;
  XEvent event;
  ZnX11KeyLookup lookup;
  if (!ReadRecord(data, size, &event, &lookup)) return 0;
  for (;;) {
    XEvent next;
    ZnX11KeyLookup next_lookup;
    bool have_next = ReadRecord(data, size, &next, &next_lookup);
    bool used = false;
    translator.Translate(event, &lookup, have_next ? &next : nullptr, have_next ? &next_lookup : nullptr, sink, &used);
    if (!have_next) break;
    // A used next event must not be translated again, so a fresh record is read. Otherwise next
    // becomes the current event, as its bytes are already consumed.
    if (used) {
      if (!ReadRecord(data, size, &event, &lookup)) break;
    } else {
      event = next;
      lookup = next_lookup;
    }
  }
  return 0;
}
