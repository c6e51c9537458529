// Slash-path normalisation.
#include "engine/path_utilities.h"

#include <cstring>

#include "foundation/string.h"
#include "foundation/value.h"

namespace {

// The path's units, edited in place.
struct PathBuffer {
  ZnChar* units;
  uint32_t length;

  bool Matches(uint32_t position, const char16_t* pattern, uint32_t count) const {
    if (count > length || position > length - count) return false;
    return std::memcmp(units + position, pattern, count * sizeof(ZnChar)) == 0;
  }
  void Remove(uint32_t position, uint32_t count) {
    std::memmove(units + position, units + position + count, (length - position - count) * sizeof(ZnChar));
    length -= count;
  }
  bool IsDotDot(uint32_t start, uint32_t end) const {
    return end - start == 2 && units[start] == u'.' && units[start + 1] == u'.';
  }
};

void Normalize(PathBuffer& path) {
  uint32_t index = 0;
  while (index < path.length) {
    if (path.Matches(index, u"/./", 3)) {
      path.Remove(index, 2);
      continue;
    }
    // A leading "//" names a network path and stays.
    if (index > 0 && path.Matches(index, u"//", 2)) {
      path.Remove(index, 1);
      continue;
    }
    if (path.Matches(index, u"/../", 4)) {
      if (index == 0) {
        path.Remove(0, 3);
        continue;
      }
      uint32_t start = index;
      while (start > 0 && path.units[start - 1] != u'/') start -= 1;
      if (path.IsDotDot(start, index)) {
        // Nothing to fold into: move on to the "/" that ends the "/../".
        index += 3;
        continue;
      }
      // The segment and its "/../" go; the "/" before the segment stays.
      // Scanning resumes at that "/", which may now begin another "/../".
      path.Remove(start, index + 4 - start);
      index = start > 0 ? start - 1 : 0;
      continue;
    }
    index += 1;
  }
}

}  // namespace

bool ZnUtilNormalizePath(ZnStringRef path, ZnStringRef* r_result) {
  uint32_t length = ZnStringGetLength(path);
  void* block = nullptr;
  if (!ZnMemoryAllocate((size_t{length} + 1) * sizeof(ZnChar), &block)) return false;
  PathBuffer buffer{static_cast<ZnChar*>(block), length};
  ZnStringGetChars(path, 0, length, buffer.units);
  Normalize(buffer);
  bool ok = ZnStringCreateWithChars(buffer.units, buffer.length, r_result);
  ZnMemoryDeallocate(block);
  return ok;
}
