/*
 * Fills a ZnHCStack with the icons, cursors and sounds of a resource fork. ZnHCParseResourceFork
 * walks the map's type list and, in step with it, the reference lists, finds the name and data of
 * each resource and handles it by type; sound data goes on to ZnHCParseSound. An icon, cursor or
 * sound that is too short or cannot be converted is left out and the walk goes on. A header or map
 * entry that cannot be read ends it with false, and what was added before stays in the stack.
 */
#include "hypercard/hc_resources.h"

#include <cmath>

#include "hypercard/hc_status.h"

namespace {

constexpr int32_t kGridWidth = 512;

// Places images left to right, a new row after x reaches the grid's width.
struct Grid {
  int32_t step;
  int32_t x = 0, y = 0;
  // A step of 32 fits 16 images in a row: the last sits at x 480 and the next one at x 0, y 32.
  void Place(int32_t& r_x, int32_t& r_y) {
    r_x = x;
    r_y = y;
    x += step;
    if (x >= kGridWidth) {
      x = 0;
      y += step;
    }
  }
};

std::vector<uint8_t> Bytes(ZnHCBytes data, size_t offset, size_t count) {
  ZnHCBytes slice = data.Slice(offset, count);
  return std::vector<uint8_t>(slice.data, slice.data + slice.size);
}

}  // namespace

bool ZnHCParseSound(ZnHCBytes data, ZnHCSoundResource& r_sound) {
  uint16_t format;
  if (!data.U16(0, format)) return false;
  size_t header, samples;
  if (format == 1) {
    uint32_t offset;
    if (!data.U32(16, offset)) return false;
    header = 20;
    samples = size_t(offset) + 22;
  } else if (format == 2) {
    uint32_t offset;
    if (!data.U32(10, offset)) return false;
    header = offset;
    samples = size_t(offset) + 22;
  } else {
    return false;
  }
  uint32_t count;
  uint16_t rate;
  uint8_t encoding, base_note;
  if (!data.U32(header + 4, count) || !data.U16(header + 8, rate) || !data.U8(header + 20, encoding) ||
      !data.U8(header + 21, base_note) || encoding != 0 || !data.Has(samples, count))
    return false;
  // Each semitone above note 60 divides the rate by the twelfth root of 2: 22254 at note 72
  // becomes 11127.
  double divisor = std::pow(1.05946309434, double(int8_t(base_note)) - 60.0);
  r_sound.rate = uint32_t(double(rate) / divisor);
  r_sound.samples.resize(count);
  // Unsigned samples centred on 128 become signed: 0 gives -128, 128 gives 0 and 255 gives 127.
  for (uint32_t i = 0; i < count; ++i) r_sound.samples[i] = int8_t(int(data.data[samples + i]) - 128);
  return true;
}

bool ZnHCParseResourceFork(ZnHCBytes fork, ZnHCStack& r_stack) {
  uint32_t data_offset, map_offset, data_length;
  if (!fork.U32(0, data_offset) || !fork.U32(4, map_offset) || !fork.U32(8, data_length)) return false;
  size_t map_at = size_t(data_offset) + data_length;
  uint16_t names_offset, last_type;
  if (!fork.U16(map_at + 26, names_offset) || !fork.U16(map_at + 28, last_type)) return false;
  size_t type_count = size_t(last_type) + 1;
  size_t types_at = map_at + 30;
  size_t reference_at = types_at + type_count * 8;  // the reference lists follow the type list in order
  Grid icons{32}, cursors{16};
  for (size_t t = 0; t < type_count; ++t) {
    uint16_t last_reference;
    if (!fork.Has(types_at + t * 8, 8) || !fork.U16(types_at + t * 8 + 4, last_reference)) return false;
    const uint8_t* type = fork.data + types_at + t * 8;
    // The map stores one less than the number of references, hence the <=. reference_at moves in
    // the loop header so that a continue advances it too, and it runs on from one type to the
    // next.
    for (size_t r = 0; r <= last_reference; ++r, reference_at += 12) {
      uint16_t id, name_offset;
      uint32_t attributes;
      if (!fork.U16(reference_at, id) || !fork.U16(reference_at + 2, name_offset) ||
          !fork.U32(reference_at + 4, attributes))
        return false;
      std::string name;
      uint8_t name_length;
      size_t name_at = map_at + names_offset + name_offset;
      if (name_offset != 0xFFFF && fork.U8(name_at, name_length) && fork.Has(name_at + 1, name_length))
        name.assign(reinterpret_cast<const char*>(fork.data + name_at + 1), name_length);
      // The low 24 bits are the offset into the data area: 0x20000100 gives 0x100.
      size_t at = size_t(data_offset) + (attributes & 0xFFFFFF);
      uint32_t length = 0;
      fork.U32(at, length);
      ZnHCBytes data = fork.Slice(at + 4, length);
      // Data cut short by the end of the fork counts as empty, so icons, cursors and sounds are
      // skipped rather than half read.
      if (data.size != length) data = {};
      if (fork.TypeIs(types_at + t * 8, "ICON")) {
        if (data.size < 128) continue;
        ZnHCIconResource icon;
        icon.id = id;
        icon.name = name;
        icon.bits = Bytes(data, 0, 128);
        icons.Place(icon.x, icon.y);
        r_stack.icons.push_back(std::move(icon));
      } else if (fork.TypeIs(types_at + t * 8, "CURS")) {
        ZnHCCursorResource cursor;
        // The hot spot ends at byte 68, so reading it also proves that the 64 bytes of image and
        // mask are there.
        if (!data.U16(64, cursor.hot_spot[0]) || !data.U16(66, cursor.hot_spot[1])) continue;
        cursor.id = id;
        cursor.name = name;
        cursor.bits = Bytes(data, 0, 32);
        cursor.mask = Bytes(data, 32, 32);
        cursors.Place(cursor.x, cursor.y);
        r_stack.cursors.push_back(std::move(cursor));
      } else if (fork.TypeIs(types_at + t * 8, "snd ")) {
        if (id > r_stack.highest_id) r_stack.highest_id = id;
        ZnHCSoundResource sound;
        sound.id = id;
        sound.name = name;
        if (ZnHCParseSound(data, sound)) r_stack.sounds.push_back(std::move(sound));
      } else {
        // The type is four bytes without a terminating zero, so the precision has to limit the
        // read.
        ZnHCImportReport("Not converting %4.4s id %5d \"%s\"", reinterpret_cast<const char*>(type), int(id),
                         name.c_str());
      }
    }
  }
  return true;
}
