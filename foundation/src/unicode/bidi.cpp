// Embedding levels of one paragraph: the explicit rules with the directional
// status stack, then the weak, neutral and implicit rules over each run of
// equal level. BN units (original ones and the embedding controls that the
// explicit rules turn into BN) keep the level they were given and are
// skipped by every later rule.
#include "foundation/bidi.h"

#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/unicode.h"
#include "foundation/value.h"
#include "string/string_private.h"

namespace {

// Override status of a stack entry.
constexpr uint32_t kOverrideNeutral = 0;
constexpr uint32_t kOverrideLeftToRight = 1;
constexpr uint32_t kOverrideRightToLeft = 2;

// The deepest explicit level, and the room the stack is allocated with.
constexpr uint32_t kMaxDepth = 125;
constexpr uint32_t kStackCapacity = 256;

struct StatusEntry {
  uint8_t level;
  uint32_t override_status;
  bool isolate;
};

uint8_t LeastOddAbove(uint8_t level) { return static_cast<uint8_t>(level + (level & 1) + 1); }
uint8_t LeastEvenAbove(uint8_t level) { return static_cast<uint8_t>(level + 2 - (level & 1)); }

bool IsIsolateControl(uint8_t cls) { return cls >= kZnBidiClassFSI && cls <= kZnBidiClassPDI; }

bool IsNeutralOrIsolate(uint8_t cls) {
  switch (cls) {
    case kZnBidiClassB:
    case kZnBidiClassS:
    case kZnBidiClassWS:
    case kZnBidiClassON:
    case kZnBidiClassFSI:
    case kZnBidiClassLRI:
    case kZnBidiClassRLI:
    case kZnBidiClassPDI:
      return true;
    default:
      return false;
  }
}

// The direction a neighbour gives a run of neutrals: numbers count as
// right-to-left.
uint8_t NeutralContext(uint8_t cls) {
  return (cls == kZnBidiClassR || cls == kZnBidiClassEN || cls == kZnBidiClassAN) ? kZnBidiClassR : kZnBidiClassL;
}

// The weak, neutral and implicit rules over one sequence: the non-BN units
// of one level run, given by their indices.
void ResolveSequence(const uint32_t* units, uint32_t count, uint8_t level, uint8_t sos, uint8_t eos,
                     uint8_t* classes, uint8_t* levels) {
  // W1: non-spacing marks take the class before them.
  uint8_t previous = sos;
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t& cls = classes[units[k]];
    if (cls == kZnBidiClassNSM) cls = IsIsolateControl(previous) ? kZnBidiClassON : previous;
    previous = cls;
  }
  // W2: European digits after Arabic letters are Arabic numbers.
  uint8_t strong = sos;
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t& cls = classes[units[k]];
    if (cls == kZnBidiClassL || cls == kZnBidiClassR || cls == kZnBidiClassAL)
      strong = cls;
    else if (cls == kZnBidiClassEN && strong == kZnBidiClassAL)
      cls = kZnBidiClassAN;
  }
  // W3.
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t& cls = classes[units[k]];
    if (cls == kZnBidiClassAL) cls = kZnBidiClassR;
  }
  // W4: single separators between two numbers of one kind. The previous
  // unit is judged by the class it had before this rule.
  previous = sos;
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t& cls = classes[units[k]];
    uint8_t original = cls;
    if ((cls == kZnBidiClassES || cls == kZnBidiClassCS) && k + 1 < count) {
      uint8_t next = classes[units[k + 1]];
      if (cls == kZnBidiClassES) {
        if (previous == kZnBidiClassEN && next == kZnBidiClassEN) cls = kZnBidiClassEN;
      } else if (previous == next && (next == kZnBidiClassEN || next == kZnBidiClassAN)) {
        cls = next;
      }
    }
    previous = original;
  }
  // W5: terminators next to European digits join them.
  for (uint32_t k = 0; k < count;) {
    if (classes[units[k]] != kZnBidiClassET) {
      ++k;
      continue;
    }
    uint32_t end = k;
    while (end < count && classes[units[end]] == kZnBidiClassET) ++end;
    bool joins = (k > 0 && classes[units[k - 1]] == kZnBidiClassEN) ||
                 (end < count && classes[units[end]] == kZnBidiClassEN);
    if (joins)
      for (uint32_t j = k; j < end; ++j) classes[units[j]] = kZnBidiClassEN;
    k = end;
  }
  // W6: the separators and terminators left over are neutral.
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t& cls = classes[units[k]];
    if (cls == kZnBidiClassES || cls == kZnBidiClassET || cls == kZnBidiClassCS) cls = kZnBidiClassON;
  }
  // W7: European digits in left-to-right context are L.
  strong = sos;
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t& cls = classes[units[k]];
    if (cls == kZnBidiClassL || cls == kZnBidiClassR)
      strong = cls;
    else if (cls == kZnBidiClassEN && strong == kZnBidiClassL)
      cls = kZnBidiClassL;
  }
  // N1 and N2: runs of neutrals take the direction around them when both
  // sides agree, else the embedding direction.
  uint8_t embedding = (level & 1) ? kZnBidiClassR : kZnBidiClassL;
  for (uint32_t k = 0; k < count;) {
    if (!IsNeutralOrIsolate(classes[units[k]])) {
      ++k;
      continue;
    }
    uint32_t end = k;
    while (end < count && IsNeutralOrIsolate(classes[units[end]])) ++end;
    uint8_t before = k > 0 ? NeutralContext(classes[units[k - 1]]) : sos;
    uint8_t after = end < count ? NeutralContext(classes[units[end]]) : eos;
    uint8_t resolved = before == after ? before : embedding;
    for (uint32_t j = k; j < end; ++j) classes[units[j]] = resolved;
    k = end;
  }
  // I1 and I2.
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t i = units[k];
    uint8_t cls = classes[i];
    if ((level & 1) == 0) {
      if (cls == kZnBidiClassR)
        levels[i] = static_cast<uint8_t>(levels[i] + 1);
      else if (cls == kZnBidiClassEN || cls == kZnBidiClassAN)
        levels[i] = static_cast<uint8_t>(levels[i] + 2);
    } else if (cls == kZnBidiClassL || cls == kZnBidiClassEN || cls == kZnBidiClassAN) {
      levels[i] = static_cast<uint8_t>(levels[i] + 1);
    }
  }
}

// The explicit rules: levels of every unit, embedding controls turned to BN
// and overrides applied.
void ResolveExplicit(ZnStringRef string, uint8_t paragraph, StatusEntry* stack, uint8_t* classes, uint8_t* levels,
                     uint32_t length) {
  uint32_t top = 0;
  stack[0] = {paragraph, kOverrideNeutral, false};
  uint32_t overflow_isolates = 0;
  uint32_t overflow_embeddings = 0;
  uint32_t valid_isolates = 0;
  // The stack allows 125 entries above the base one, and no level may pass
  // the deepest level either (a right-to-left paragraph's levels start at 1,
  // and same-parity pushes climb by two).
  auto can_push = [&](uint8_t level) {
    return top < kMaxDepth && level <= kMaxDepth && overflow_isolates == 0 && overflow_embeddings == 0;
  };
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t cls = classes[i];
    uint8_t current = stack[top].level;
    switch (cls) {
      case kZnBidiClassRLE:
      case kZnBidiClassLRE:
      case kZnBidiClassRLO:
      case kZnBidiClassLRO: {
        bool odd = cls == kZnBidiClassRLE || cls == kZnBidiClassRLO;
        uint8_t level = odd ? LeastOddAbove(current) : LeastEvenAbove(current);
        if (can_push(level)) {
          uint32_t override_status = cls == kZnBidiClassRLO   ? kOverrideRightToLeft
                                     : cls == kZnBidiClassLRO ? kOverrideLeftToRight
                                                              : kOverrideNeutral;
          stack[++top] = {level, override_status, false};
        } else if (overflow_isolates == 0) {
          ++overflow_embeddings;
        }
        classes[i] = kZnBidiClassBN;
        levels[i] = stack[top].level;
        break;
      }
      case kZnBidiClassRLI:
      case kZnBidiClassLRI:
      case kZnBidiClassFSI: {
        levels[i] = current;
        bool odd = cls == kZnBidiClassRLI || (cls == kZnBidiClassFSI && ZnStringIsFirstStrongRightToLeft(string, i));
        uint8_t level = odd ? LeastOddAbove(current) : LeastEvenAbove(current);
        if (can_push(level)) {
          ++valid_isolates;
          stack[++top] = {level, kOverrideNeutral, true};
        } else {
          ++overflow_isolates;
        }
        break;
      }
      case kZnBidiClassPDI:
        if (overflow_isolates > 0) {
          --overflow_isolates;
        } else if (valid_isolates > 0) {
          overflow_embeddings = 0;
          // An isolate entry is open, so this stops above the base entry.
          while (!stack[top].isolate) --top;
          --top;
          --valid_isolates;
        }
        levels[i] = stack[top].level;
        break;
      case kZnBidiClassPDF:
        if (overflow_isolates > 0) {
        } else if (overflow_embeddings > 0) {
          --overflow_embeddings;
        } else if (!stack[top].isolate && top > 0) {
          --top;
        }
        classes[i] = kZnBidiClassBN;
        levels[i] = stack[top].level;
        break;
      case kZnBidiClassB:
        break;
      case kZnBidiClassBN:
        levels[i] = current;
        break;
      default:
        levels[i] = current;
        if (stack[top].override_status == kOverrideLeftToRight)
          classes[i] = kZnBidiClassL;
        else if (stack[top].override_status == kOverrideRightToLeft)
          classes[i] = kZnBidiClassR;
        break;
    }
  }
}

// Splits the units into runs of equal level and resolves each run as one
// sequence. scratch has room for one index per unit.
void ResolveRuns(uint8_t paragraph, uint8_t* classes, uint8_t* levels, uint32_t length, uint32_t* scratch) {
  // The level of the last non-BN unit before the current run.
  uint8_t before = paragraph;
  // The first non-BN unit at or after the end of the previous run (length
  // when none): reused while the runs end before it.
  uint32_t next_real = 0;
  uint32_t start = 0;
  while (start < length) {
    uint8_t level = levels[start];
    uint32_t end = start + 1;
    while (end < length && levels[end] == level) ++end;
    if (next_real < end) {
      next_real = end;
      while (next_real < length && classes[next_real] == kZnBidiClassBN) ++next_real;
    }
    uint8_t after = next_real < length ? levels[next_real] : paragraph;
    uint32_t count = 0;
    for (uint32_t i = start; i < end; ++i)
      if (classes[i] != kZnBidiClassBN) scratch[count++] = i;
    uint8_t sos = ((level > before ? level : before) & 1) ? kZnBidiClassR : kZnBidiClassL;
    uint8_t eos = ((level > after ? level : after) & 1) ? kZnBidiClassR : kZnBidiClassL;
    if (count > 0) {
      ResolveSequence(scratch, count, level, sos, eos, classes, levels);
      // The neighbour of the next run is judged by its explicit level.
      before = level;
    }
    start = end;
  }
}

}  // namespace

bool ZnStringIsFirstStrongRightToLeft(ZnStringRef string, uint32_t start) {
  uint32_t length = ZnStringGetLength(string);
  uint32_t depth = 0;
  for (uint32_t i = start; i < length;) {
    ZnCodepoint cp = ZnStringGetCodepointAtIndex(string, i);
    i += cp > 0xFFFF ? 2 : 1;
    int32_t cls = ZnUnicodeGetIntegerProperty(cp, kZnUnicodePropertyBidiClass);
    if (cls == kZnBidiClassLRI || cls == kZnBidiClassRLI) {
      ++depth;
    } else if (cls == kZnBidiClassPDI) {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      if (cls == kZnBidiClassL) return false;
      if (cls == kZnBidiClassR || cls == kZnBidiClassAL) return true;
    }
  }
  return false;
}

bool ZnStringComputeBidiLevels(ZnStringRef string, int32_t base_level, uint8_t** r_levels, uint32_t* r_count) {
  uint8_t paragraph;
  if (base_level == 0 || base_level == 1)
    paragraph = static_cast<uint8_t>(base_level);
  else
    paragraph = ZnStringIsFirstStrongRightToLeft(string, 0) ? 1 : 0;

  uint32_t length = ZnStringGetLength(string);
  ZnStringCell* cell = ZnStringResolved(string);

  // Native text is converted into a scratch buffer rather than widened in
  // place, since other holders of the string rely on its native buffer.
  void* native_units = nullptr;
  const ZnChar* units;
  if (ZnStringCellIsNative(cell)) {
    if (!ZnMemoryAllocate(sizeof(ZnChar) * static_cast<size_t>(length), &native_units)) return false;
    ZnStringGetChars(string, 0, length, static_cast<ZnChar*>(native_units));
    units = static_cast<const ZnChar*>(native_units);
  } else {
    units = cell->chars;
  }

  void* classes_block = nullptr;
  void* levels_block = nullptr;
  void* stack_block = nullptr;
  void* scratch_block = nullptr;
  bool allocated = ZnMemoryAllocate(length, &classes_block) && ZnMemoryAllocate(length, &levels_block) &&
                   ZnMemoryAllocate(sizeof(StatusEntry) * kStackCapacity, &stack_block) &&
                   ZnMemoryAllocate(sizeof(uint32_t) * static_cast<size_t>(length), &scratch_block);
  if (!allocated) {
    ZnMemoryDeallocate(native_units);
    ZnMemoryDeallocate(classes_block);
    ZnMemoryDeallocate(levels_block);
    ZnMemoryDeallocate(stack_block);
    return false;
  }
  uint8_t* classes = static_cast<uint8_t*>(classes_block);
  uint8_t* levels = static_cast<uint8_t*>(levels_block);
  // Every class fits in a byte, so this cannot fail.
  ZnUnicodeGetProperties(units, length, kZnUnicodePropertyBidiClass, kZnUnicodePropertyKindUInt8, classes);
  ZnMemoryDeallocate(native_units);
  for (uint32_t i = 0; i < length; ++i) levels[i] = 0;

  ResolveExplicit(string, paragraph, static_cast<StatusEntry*>(stack_block), classes, levels, length);
  ResolveRuns(paragraph, classes, levels, length, static_cast<uint32_t*>(scratch_block));

  ZnMemoryDeallocate(classes_block);
  ZnMemoryDeallocate(stack_block);
  ZnMemoryDeallocate(scratch_block);
  *r_levels = levels;
  *r_count = length;
  return true;
}
