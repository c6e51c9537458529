// A file written in full before it takes a target's place: the bytes go to
// a new temporary file in the target's folder, which is renamed over the
// target only when the writer commits. A writer that fails or is dropped
// deletes its temporary file, so a damaged result never looks complete and
// an old file at the target stays as it was. While it exists the temporary
// file is known to the signal handler (installer/signal_cleanup.h), which
// removes it when the process is told to stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ZnReplacementFile {
 public:
  ZnReplacementFile() = default;
  ZnReplacementFile(const ZnReplacementFile&) = delete;
  ZnReplacementFile& operator=(const ZnReplacementFile&) = delete;
  ~ZnReplacementFile() { Discard(); }

  // Creates the temporary file beside `native_path`; false when it cannot.
  bool Open(const char* native_path);
  bool Write(const void* bytes, size_t count);
  // Closes the temporary file and renames it over the target.
  bool Commit();
  // Closes and deletes the temporary file (nothing when none is open).
  void Discard();
  // The temporary file, for a program that writes it by path.
  const std::string& temporary_path() const { return temporary_; }

 private:
  // Withdraws the temporary name from the signal handler and drops it.
  void Forget();

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool registered_ = false;
};
