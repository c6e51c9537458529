// Capacities and load limits of the open-addressing tables (the uniquing
// table and arrays).
#include <array>

#include "value_private.h"

// The capacities, written once for both tables below.
#define ZN_HASH_TABLE_CAPACITIES \
   0,        3,        7,         13,        23,        41,        71,        127,       191,       251, \
   383,      631,      1087,      1723,      2803,      4523,      7351,      11959,     19447,     31231, \
   50683,    81919,    132607,    214519,    346607,    561109,    907759,    1468927,   2376191,   3845119, \
   6221311,  10066421, 16287743,  26354171,  42641881,  68996069,  111638519, 180634607, 292272623, 472907251

// Supplies the size steps of the hash tables as three parallel arrays of 40 entries: capacity,
// reciprocal and load limit. One small index selects the matching entry in each, so a change to
// one array must be made in the others too. Index 0 stands for a table without slots.
const uint32_t kZnHashTableCapacities[40] = {ZN_HASH_TABLE_CAPACITIES};

namespace {

// 2^64 / capacity rounded up, the multiplier of ZnHashTableSlotOf.
constexpr std::array<uint64_t, 40> MakeReciprocals() {
  constexpr uint32_t kCapacities[40] = {ZN_HASH_TABLE_CAPACITIES};
  std::array<uint64_t, 40> reciprocals{};
  // Capacity 0 must be caught here, since a division by zero would stop the constant evaluation.
  // Capacity 3 yields 6148914691236517206.
  for (size_t i = 0; i < reciprocals.size(); ++i)
    reciprocals[i] = kCapacities[i] == 0 ? 0 : ~uint64_t{0} / kCapacities[i] + 1;
  return reciprocals;
}

}  // namespace

#undef ZN_HASH_TABLE_CAPACITIES

const std::array<uint64_t, 40> kZnHashTableReciprocals = MakeReciprocals();

// The limit is the largest count a capacity accepts. It equals the capacity at 3, so that table
// can be full, and falls to about 62 percent for the large ones.
const uint32_t kZnHashTableLoadLimits[40] = {
    0,        3,        6,         11,        19,        32,        52,        85,        118,       155,
    237,      390,      672,       1065,      1732,      2795,      4543,      7391,      12019,     19302,
    31324,    50629,    81956,     132580,    214215,    346784,    561026,    907847,    1468567,   2376414,
    3844982,  6221390,  10066379,  16287773,  26354132,  42641916,  68996399,  111638327, 180634415, 292272755};

// Picks the first step whose limit holds count: 7 exceeds the limits 3 and 6 but not 11, giving
// index 3 and capacity 13. A count above the last limit still returns 39, so the caller cannot
// take the result as proof that the count fits.
uint8_t ZnHashTableCapacityIndexFor(uint32_t count) {
  if (count == 0) return 0;
  uint8_t index = 1;
  while (index < 39 && kZnHashTableLoadLimits[index] < count) ++index;
  return index;
}
