/*
 * Turns a folder on disk into the checked, sorted list of files that the archive is written from.
 * ListPayloadFolder resolves the root, lets FolderWalk collect the regular files below it, then
 * sorts them, checks count and sizes, and converts each path to its member name. The last check
 * compares the names without regard to case, with the manifest's name placed first. The first
 * problem ends the work with a one-line message, and the caller's list is replaced only when
 * everything passed.
 */
#include "payload/payload_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <utility>

#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/value.h"
#include "payload/member_names.h"

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to this file, and the ZIP writer uses it too.
const char kManifestName[] = "manifest.txt";

namespace {

// ZIP without ZIP64: 16-bit member counts and 32-bit sizes, whose largest
// values mean "see the ZIP64 record".
constexpr size_t kMostMembers = 0xFFFE;
constexpr uint64_t kLargestFile = 0xFFFFFFFEull;

// A file as the walk found it: `relative` is still the file system's spelling, converted and
// checked later, and `path` is what gets opened.
struct FoundFile {
  std::string relative;
  std::string path;
  uint64_t size;
  time_t modified;
};

// Gives an empty string when the path cannot be resolved, for instance for a link whose target is
// gone. realpath allocates the result here, hence the free.
std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result = real;
  std::free(real);
  return result;
}

// Walks one tree depth first. A walk that fails leaves its folders in open_folders_, so an object
// serves a single walk.
class FolderWalk {
 public:
  explicit FolderWalk(std::string root_real) : root_real_(std::move(root_real)) {}

  bool Walk(const std::string& path, const std::string& relative, std::vector<FoundFile>* r_files,
            std::string* r_error);

 private:
  // The root itself counts as inside: a link to it is a loop, caught as one.
  bool InsideRoot(const std::string& real) const {
    // The character after the prefix must be a "/": with the root /data/pay, the path
    // /data/payload begins with the same text but lies outside.
    return real.compare(0, root_real_.size(), root_real_) == 0 &&
           (real.size() == root_real_.size() || real[root_real_.size()] == '/');
  }
  bool Fail(const std::string& relative, const std::string& reason, std::string* r_error) {
    *r_error = PrintableName(relative) + ": " + reason;
    return false;
  }

  // Must be a resolved path, because it is compared with the results of RealPath.
  std::string root_real_;
  // The folders being walked, from the root down, to catch link loops.
  std::set<std::pair<dev_t, ino_t>> open_folders_;
};

// Appends to r_files as it goes, so after a failure the list holds part of the tree. `relative` is
// empty for the root, and messages then show `path` instead.
bool FolderWalk::Walk(const std::string& path, const std::string& relative, std::vector<FoundFile>* r_files,
                      std::string* r_error) {
  struct stat folder_status;
  if (stat(path.c_str(), &folder_status) != 0) return Fail(relative.empty() ? path : relative, "cannot read", r_error);
  // Device and inode identify a folder by whichever path it was reached, so a link back to a
  // folder still being walked fails to insert. Without this the recursion would follow the loop
  // again and again.
  const std::pair<dev_t, ino_t> key{folder_status.st_dev, folder_status.st_ino};
  if (!open_folders_.insert(key).second)
    return Fail(relative, "symbolic link loops back to a folder above it", r_error);
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) return Fail(relative.empty() ? path : relative, "cannot read the folder", r_error);
  // The names are read in full and the folder is closed before descending, so a deep tree does not
  // hold a descriptor open for each level.
  std::vector<std::string> names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string child = path + "/" + name;
    const std::string child_relative = relative.empty() ? name : relative + "/" + name;
    struct stat status;
    // lstat describes the link itself, which is what lets the next test see it; stat would already
    // have followed it.
    if (lstat(child.c_str(), &status) != 0) return Fail(child_relative, "cannot read", r_error);
    if (S_ISLNK(status.st_mode)) {
      const std::string real = RealPath(child);
      if (real.empty()) return Fail(child_relative, "symbolic link to nothing", r_error);
      if (!InsideRoot(real)) return Fail(child_relative, "symbolic link leaves the payload folder", r_error);
      // Replaces the link's own status with its target's, so that the type tests and the size
      // below apply to the target. The entry keeps the link's name.
      if (stat(child.c_str(), &status) != 0) return Fail(child_relative, "cannot read", r_error);
    }
    if (S_ISDIR(status.st_mode)) {
      if (!Walk(child, child_relative, r_files, r_error)) return false;
    } else if (S_ISREG(status.st_mode)) {
      r_files->push_back({child_relative, child, static_cast<uint64_t>(status.st_size), status.st_mtime});
    }
    // Devices, pipes and sockets are not files to install.
  }
  // Only folders above the current one may stay in the set. Two sibling links to the same folder
  // are not a loop: each is walked, and the files are listed under both names.
  open_folders_.erase(key);
  return true;
}

std::string Quoted(const std::string& native) {
  return std::string("\"").append(MemberNameToUtf8(native)).append("\"");
}

// Two names the reader's caseless lookup could not tell apart. Buckets by
// the caseless hash, then compares as the reader does. The first name is
// the manifest's: a file that the reader would take for it has a message
// of its own.
bool FindCaseOnlyDuplicate(const std::vector<std::string>& names, std::string* r_error) {
  std::vector<ZnStringRef> strings;
  // Also set when a string cannot be created, so a true result means that r_error holds a message,
  // not necessarily that two names clash.
  bool found = false;
  std::unordered_map<uint32_t, std::vector<size_t>> buckets;
  for (const std::string& name : names) {
    ZnStringRef string;
    if (!ZnStringCreateWithNativeChars(name.data(), static_cast<uint32_t>(name.size()), &string)) {
      *r_error = "out of memory";
      // Leaves the loop instead of returning, so that the strings created so far are released
      // below.
      found = true;
      break;
    }
    strings.push_back(string);
    // Different names can share a hash, so the bucket just narrows the search and the comparison
    // decides.
    std::vector<size_t>& bucket = buckets[ZnStringHash(string, kZnStringOptionCaseless)];
    for (size_t other : bucket) {
      if (ZnStringIsEqualTo(strings[other], string, kZnStringOptionCaseless)) {
        *r_error = other == 0 ? MemberNameToUtf8(name) + ": the packer writes " + kManifestName +
                                    " itself (the list of the payload's files, its first member); rename or "
                                    "remove this file"
                              : Quoted(names[other]) + " and " + Quoted(name) + " differ only in case";
        found = true;
        break;
      }
    }
    if (found) break;
    // Each name adds one string, so this index is valid in both `strings` and `names`.
    bucket.push_back(strings.size() - 1);
  }
  for (ZnStringRef string : strings) ZnValueRelease(string);
  return found;
}

}  // namespace

bool ListPayloadFolder(const std::string& folder, std::vector<PayloadFile>* r_files, std::string* r_error) {
  const std::string root_real = RealPath(folder);
  struct stat status;
  if (root_real.empty() || stat(root_real.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    *r_error = folder + ": not a folder";
    return false;
  }
  std::vector<FoundFile> found;
  FolderWalk walk(root_real);
  if (!walk.Walk(root_real, "", &found, r_error)) return false;
  // Sorting whole paths gives another order than the walk: the walk visits folder "a" before
  // "a.txt", but "a.txt" sorts before "a/b" because "." comes before "/".
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.relative < b.relative; });
  // One place is kept for the manifest: 65,533 files pass and make 65,534 members, while 65,534
  // files are refused.
  if (found.size() > kMostMembers - 1) {
    *r_error = std::to_string(found.size()) + " files: a payload without ZIP64 holds at most " +
               std::to_string(kMostMembers - 1) + " besides its manifest";
    return false;
  }
  // The manifest's name must stay at index 0, which FindCaseOnlyDuplicate uses to choose its
  // message.
  std::vector<std::string> names{kManifestName};
  std::vector<PayloadFile> files;
  for (const FoundFile& file : found) {
    std::string native, reason;
    if (!MemberNameFromPath(file.relative, &native, &reason)) {
      *r_error = PrintableName(file.relative) + ": " + reason;
      return false;
    }
    // The message can show the path unescaped, since the name check above has already refused
    // control characters.
    if (file.size > kLargestFile) {
      *r_error = file.relative + ": a file of 4 GiB or more needs ZIP64";
      return false;
    }
    names.push_back(native);
    files.push_back({native, file.path, file.size, file.modified});
  }
  if (FindCaseOnlyDuplicate(names, r_error)) return false;
  *r_files = std::move(files);
  return true;
}
