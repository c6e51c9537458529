// Suffix arrays by induced sorting (SA-IS): linear time, and no memory
// beyond the array itself except a bit per position and the buckets.
#pragma once

#include <cstdint>

// Fills `r_array` (n entries) with the start of every suffix of the bytes
// in sorted order; a suffix that is a prefix of another sorts first.
// n must be below 2^31.
void BuildSuffixArray(const uint8_t* bytes, int32_t n, int32_t* r_array);
