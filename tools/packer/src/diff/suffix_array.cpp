// Induced sorting after Nong, Zhang and Chan, with a virtual sentinel
// after the last position (smaller than every character) instead of one
// stored in the text, so that the bytes need no copy.
#include "diff/suffix_array.h"

#include <algorithm>
#include <vector>

namespace {

class TypeBits {
 public:
  explicit TypeBits(int32_t n) : words_((static_cast<size_t>(n) + 63) / 64, 0) {}
  bool IsS(int32_t i) const { return (words_[static_cast<size_t>(i) >> 6] >> (i & 63)) & 1; }
  void SetS(int32_t i) { words_[static_cast<size_t>(i) >> 6] |= uint64_t{1} << (i & 63); }
  void Prefetch(int32_t i) const { __builtin_prefetch(&words_[static_cast<size_t>(i) >> 6]); }

 private:
  std::vector<uint64_t> words_;
};

template <typename Char>
void FindBuckets(const Char* s, int32_t n, int32_t k, bool ends, std::vector<int32_t>* r_bucket) {
  std::vector<int32_t>& bucket = *r_bucket;
  std::fill(bucket.begin(), bucket.end(), 0);
  for (int32_t i = 0; i < n; ++i) ++bucket[static_cast<size_t>(s[i])];
  int32_t sum = 0;
  for (int32_t c = 0; c < k; ++c) {
    sum += bucket[c];
    bucket[c] = ends ? sum : sum - bucket[c];
  }
}

// L-type suffixes from the left, starting with the last position (which
// follows the sentinel), then S-type suffixes from the right.
template <typename Char>
void Induce(const Char* s, int32_t* sa, int32_t n, int32_t k, const TypeBits& types, std::vector<int32_t>* bucket) {
  // The scans read the text and the type bits at scattered places: fetch
  // them some entries ahead (an entry not yet filled costs a wasted fetch).
  constexpr int32_t kAhead = 32;
  const auto prefetch = [&](int32_t i) {
    if (i >= 0 && i < n && sa[i] > 0) {
      __builtin_prefetch(&s[sa[i] - 1]);
      types.Prefetch(sa[i] - 1);
    }
  };
  FindBuckets(s, n, k, false, bucket);
  sa[(*bucket)[static_cast<size_t>(s[n - 1])]++] = n - 1;
  for (int32_t i = 0; i < n; ++i) {
    prefetch(i + kAhead);
    const int32_t j = sa[i] - 1;
    if (sa[i] > 0 && !types.IsS(j)) sa[(*bucket)[static_cast<size_t>(s[j])]++] = j;
  }
  FindBuckets(s, n, k, true, bucket);
  for (int32_t i = n - 1; i >= 0; --i) {
    prefetch(i - kAhead);
    const int32_t j = sa[i] - 1;
    if (sa[i] > 0 && types.IsS(j)) sa[--(*bucket)[static_cast<size_t>(s[j])]] = j;
  }
}

template <typename Char>
void Sais(const Char* s, int32_t* sa, int32_t n, int32_t k) {
  if (n == 0) return;
  if (n == 1) {
    sa[0] = 0;
    return;
  }
  // The last position is L-type: it is larger than the sentinel after it.
  TypeBits types(n);
  for (int32_t i = n - 2; i >= 0; --i) {
    if (s[i] < s[i + 1] || (s[i] == s[i + 1] && types.IsS(i + 1))) types.SetS(i);
  }
  const auto is_lms = [&types](int32_t i) { return i > 0 && types.IsS(i) && !types.IsS(i - 1); };
  std::vector<int32_t> bucket(static_cast<size_t>(k));

  // Sort the LMS substrings: LMS positions at their buckets' ends, then induce.
  FindBuckets(s, n, k, true, &bucket);
  std::fill(sa, sa + n, -1);
  for (int32_t i = n - 1; i >= 1; --i) {
    if (is_lms(i)) sa[--bucket[static_cast<size_t>(s[i])]] = i;
  }
  Induce(s, sa, n, k, types, &bucket);

  // Gather the sorted LMS positions at the front and name their substrings.
  int32_t lms_count = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i + 64 < n && sa[i + 64] > 0) types.Prefetch(sa[i + 64] - 1);
    if (is_lms(sa[i])) sa[lms_count++] = sa[i];
  }
  std::fill(sa + lms_count, sa + n, -1);
  int32_t names = 0;
  int32_t previous = -1;
  for (int32_t i = 0; i < lms_count; ++i) {
    const int32_t position = sa[i];
    bool differs = previous < 0;
    for (int32_t d = 0; !differs; ++d) {
      // A substring that reaches the sentinel equals no other.
      if (position + d == n || previous + d == n || s[position + d] != s[previous + d] ||
          types.IsS(position + d) != types.IsS(previous + d)) {
        differs = true;
      } else if (d > 0 && (is_lms(position + d) || is_lms(previous + d))) {
        differs = !(is_lms(position + d) && is_lms(previous + d));
        break;
      }
    }
    if (differs) {
      ++names;
      previous = position;
    }
    // LMS positions are at least two apart, so halves do not collide.
    sa[lms_count + position / 2] = names - 1;
  }
  int32_t* reduced = sa + n - lms_count;
  for (int32_t i = n - 1, j = n - 1; i >= lms_count; --i) {
    if (sa[i] >= 0) sa[j--] = sa[i];
  }

  // Order the LMS suffixes: recursively when names repeat.
  if (names < lms_count) {
    Sais<int32_t>(reduced, sa, lms_count, names);
  } else {
    for (int32_t i = 0; i < lms_count; ++i) sa[reduced[i]] = i;
  }
  for (int32_t i = 1, j = 0; i < n; ++i) {
    if (is_lms(i)) reduced[j++] = i;
  }
  for (int32_t i = 0; i < lms_count; ++i) sa[i] = reduced[sa[i]];

  // Sorted LMS suffixes at their buckets' ends, then induce the rest.
  std::fill(sa + lms_count, sa + n, -1);
  FindBuckets(s, n, k, true, &bucket);
  for (int32_t i = lms_count - 1; i >= 0; --i) {
    const int32_t j = sa[i];
    sa[i] = -1;
    sa[--bucket[static_cast<size_t>(s[j])]] = j;
  }
  Induce(s, sa, n, k, types, &bucket);
}

}  // namespace

void BuildSuffixArray(const uint8_t* bytes, int32_t n, int32_t* r_array) { Sais<uint8_t>(bytes, r_array, n, 256); }
