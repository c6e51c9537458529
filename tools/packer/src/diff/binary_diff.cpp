#include "diff/binary_diff.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "diff/suffix_array.h"

namespace {

constexpr uint64_t kLargest = 0x7FFFFFFF;
// A match found by the search must beat the current alignment by this
// many bytes before the differ changes alignment.
constexpr int64_t kBetterBy = 8;
// When the current alignment covers a found match of this length nearly
// as well as the match itself, the scan moves on past most of it instead
// of searching again one byte further: one byte at a time, runs of equal
// bytes would make the scan quadratic.
constexpr int64_t kSkipLength = 256;

struct Triple {
  int64_t add, extra, seek;
};

class Differ {
 public:
  Differ(const uint8_t* old_bytes, int64_t old_size, const uint8_t* new_bytes, int64_t new_size)
      : old_(old_bytes), old_size_(old_size), new_(new_bytes), new_size_(new_size) {}

  void Run();

  std::vector<Triple> control;
  std::vector<uint8_t> diff;
  std::vector<uint8_t> extra;

 private:
  int64_t MatchLength(int64_t old_at, int64_t new_at) const;
  // The longest match of the new bytes from `new_at` among the old file's
  // suffixes, and where it starts.
  int64_t Search(int64_t new_at, int64_t* r_position) const;
  void Emit(int64_t scan, int64_t position);
  bool Agrees(int64_t new_at, int64_t offset) const {
    return new_at + offset >= 0 && new_at + offset < old_size_ && old_[new_at + offset] == new_[new_at];
  }

  const uint8_t* old_;
  int64_t old_size_;
  const uint8_t* new_;
  int64_t new_size_;
  std::unique_ptr<int32_t[]> suffixes_;
  int64_t last_scan_ = 0;
  int64_t last_position_ = 0;
  int64_t last_offset_ = 0;
};

int64_t Differ::MatchLength(int64_t old_at, int64_t new_at) const {
  const int64_t limit = std::min(old_size_ - old_at, new_size_ - new_at);
  int64_t length = 0;
  while (length + 8 <= limit) {
    uint64_t a, b;
    std::memcpy(&a, old_ + old_at + length, 8);
    std::memcpy(&b, new_ + new_at + length, 8);
    if (a != b) break;
    length += 8;
  }
  while (length < limit && old_[old_at + length] == new_[new_at + length]) ++length;
  return length;
}

int64_t Differ::Search(int64_t new_at, int64_t* r_position) const {
  int64_t low = 0;
  int64_t high = old_size_ - 1;
  const uint8_t* target = new_ + new_at;
  const int64_t target_length = new_size_ - new_at;
  while (high - low >= 2) {
    const int64_t middle = low + (high - low) / 2;
    const int64_t at = suffixes_[middle];
    const int64_t suffix_length = old_size_ - at;
    // Compared up to the first difference (memcmp over the whole common
    // length costs that length under the sanitizers' checks). A suffix that
    // is a proper prefix of the target sorts before it: in runs of equal
    // bytes, going the other way would find only the shortest suffixes.
    const int64_t common = MatchLength(at, new_at);
    const bool before = common == std::min(suffix_length, target_length) ? suffix_length < target_length
                                                                          : old_[at + common] < target[common];
    if (before) {
      low = middle;
    } else {
      high = middle;
    }
  }
  const int64_t low_length = MatchLength(suffixes_[low], new_at);
  const int64_t high_length = MatchLength(suffixes_[high], new_at);
  if (low_length > high_length) {
    *r_position = suffixes_[low];
    return low_length;
  }
  *r_position = suffixes_[high];
  return high_length;
}

// Closes the stretch since the last match: extends the last match forward
// and the new one backward as far as they keep agreeing on at least half
// of their bytes, then writes the triple.
void Differ::Emit(int64_t scan, int64_t position) {
  int64_t forward = 0;
  {
    int64_t same = 0, best = 0;
    for (int64_t i = 0; last_scan_ + i < scan && last_position_ + i < old_size_;) {
      if (old_[last_position_ + i] == new_[last_scan_ + i]) ++same;
      ++i;
      if (same * 2 - i > best * 2 - forward) {
        best = same;
        forward = i;
      }
    }
  }
  int64_t backward = 0;
  if (scan < new_size_) {
    int64_t same = 0, best = 0;
    for (int64_t i = 1; scan >= last_scan_ + i && position >= i; ++i) {
      if (old_[position - i] == new_[scan - i]) ++same;
      if (same * 2 - i > best * 2 - backward) {
        best = same;
        backward = i;
      }
    }
  }
  // Where the two extensions overlap, split them where the most bytes agree.
  if (last_scan_ + forward > scan - backward) {
    const int64_t overlap = (last_scan_ + forward) - (scan - backward);
    int64_t same = 0, best = 0, split = 0;
    for (int64_t i = 0; i < overlap; ++i) {
      if (new_[last_scan_ + forward - overlap + i] == old_[last_position_ + forward - overlap + i]) ++same;
      if (new_[scan - backward + i] == old_[position - backward + i]) --same;
      if (same > best) {
        best = same;
        split = i + 1;
      }
    }
    forward += split - overlap;
    backward -= split;
  }
  for (int64_t i = 0; i < forward; ++i)
    diff.push_back(static_cast<uint8_t>(new_[last_scan_ + i] - old_[last_position_ + i]));
  const int64_t extra_length = (scan - backward) - (last_scan_ + forward);
  extra.insert(extra.end(), new_ + last_scan_ + forward, new_ + last_scan_ + forward + extra_length);
  control.push_back({forward, extra_length, (position - backward) - (last_position_ + forward)});
  last_scan_ = scan - backward;
  last_position_ = position - backward;
  last_offset_ = position - scan;
}

void Differ::Run() {
  if (old_size_ == 0) {
    // Nothing to match: the whole new file is extra.
    if (new_size_ > 0) {
      extra.assign(new_, new_ + new_size_);
      control.push_back({0, new_size_, 0});
    }
    return;
  }
  suffixes_.reset(new int32_t[static_cast<size_t>(old_size_)]);
  BuildSuffixArray(old_, static_cast<int32_t>(old_size_), suffixes_.get());
  int64_t scan = 0, length = 0, position = 0;
  while (scan < new_size_) {
    // Matches of the current alignment within [scan, covered).
    int64_t old_score = 0;
    int64_t covered = scan += length;
    for (; scan < new_size_; ++scan) {
      length = Search(scan, &position);
      for (; covered < scan + length; ++covered) {
        if (Agrees(covered, last_offset_)) ++old_score;
      }
      if ((length == old_score && length != 0) || length > old_score + kBetterBy) break;
      if (length >= kSkipLength) {
        for (const int64_t stop = scan + length - kBetterBy; scan < stop; ++scan) {
          if (Agrees(scan, last_offset_)) --old_score;
        }
      }
      if (Agrees(scan, last_offset_)) --old_score;
    }
    if (length != old_score || scan == new_size_) Emit(scan, position);
  }
}

void AppendWord(std::vector<uint8_t>* out, int64_t value) {
  const uint32_t word = static_cast<uint32_t>(static_cast<int32_t>(value));
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(word >> shift));
}

}  // namespace

bool MakeBinaryPatch(const uint8_t* old_bytes, size_t old_size, const uint8_t* new_bytes, size_t new_size,
                     std::vector<uint8_t>* r_patch, std::string* r_error) {
  if (old_size > kLargest || new_size > kLargest) {
    *r_error = "files of 2 GiB or more cannot be patched";
    return false;
  }
  Differ differ(old_bytes, static_cast<int64_t>(old_size), new_bytes, static_cast<int64_t>(new_size));
  differ.Run();
  const uint64_t control_length = differ.control.size() * 12;
  if (control_length > kLargest) {
    *r_error = "the patch would be too large for its length fields";
    return false;
  }
  std::vector<uint8_t>& patch = *r_patch;
  patch.clear();
  patch.reserve(16 + control_length + differ.diff.size() + differ.extra.size());
  AppendWord(&patch, static_cast<int64_t>(control_length));
  AppendWord(&patch, static_cast<int64_t>(differ.diff.size()));
  AppendWord(&patch, static_cast<int64_t>(differ.extra.size()));
  AppendWord(&patch, static_cast<int64_t>(new_size));
  for (const Triple& triple : differ.control) {
    AppendWord(&patch, triple.add);
    AppendWord(&patch, triple.extra);
    AppendWord(&patch, triple.seek);
  }
  patch.insert(patch.end(), differ.diff.begin(), differ.diff.end());
  patch.insert(patch.end(), differ.extra.begin(), differ.extra.end());
  return true;
}
