// The peers of the image tests: netpbm, libjpeg-turbo's, giflib's and
// exiftool's programs, run with a time-out in a folder of the test's own;
// their netpbm output is read back into 0xAARRGGBB pixels. A peer that is
// missing makes its test fail.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "images/loader.h"

// Brings the decode of an outside image program and that of our own loaders to one form,
// 0xAARRGGBB pixels row by row, so that a test can compare them. A test writes its input into a
// ScratchFolder, lets RunPeer or PeerOutput convert it, gives the peer's netpbm output to
// ParseNetpbm and the encoded file to DecodeWithLoaders, and ends in SamePixels. Both picture
// types carry an ok flag that has to be checked before their pixels are used. The peers inherit
// this process's environment.
extern char** environ;

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A folder made for one test and removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/kestrova-images-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable array
    // and not a pointer to a literal.
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made != nullptr ? made : "/tmp";
  }
  // One object owns the folder: with a copy, the first destructor to run would delete the files
  // the other still uses.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    // With an error_code a failed removal is ignored rather than thrown; an exception leaving a
    // destructor would end the test program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline bool WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  // After a failed open the stream is already in its failed state, so the write does nothing and
  // the result is false.
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

inline Bytes ReadFileBytes(const std::string& path) {
  // A file that cannot be opened reads as empty bytes, with no error of its own.
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the shell command (a peer, or a pipeline of peers) with a time-out
// of two minutes; its standard output goes to *r_output when given. The
// exit status (124 on time-out, 127 when a program is missing).
inline int RunPeer(const std::string& command, Bytes* r_output = nullptr) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these out in the order added: the pipe must become its standard output
  // before the two original descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string shell = "sh";
  std::string flag = "-c";
  std::string timeout = "timeout";
  std::string seconds = "120";
  // The shell receives the command as a single argument, so redirections and pipes work; for a
  // pipeline it reports the status of the last program.
  std::vector<char*> argv = {timeout.data(), seconds.data(), shell.data(), flag.data(),
                             const_cast<char*>(command.c_str()), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or the read loop below would wait for an end of file
  // that cannot come.
  close(out[1]);
  Bytes output;
  uint8_t buffer[65536];
  // The output is drained before waitpid: a peer that fills the pipe blocks until somebody reads,
  // and waiting first would hang both sides.
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) output.insert(output.end(), buffer, buffer + got);
  close(out[0]);
  // Checked after both pipe ends are closed, so a failed start leaks no descriptor; *r_output then
  // keeps its old value.
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (r_output != nullptr) *r_output = std::move(output);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A peer that must succeed; its output.
inline Bytes PeerOutput(const std::string& command) {
  Bytes output;
  int status = RunPeer(command, &output);
  // EXPECT and not ASSERT, which gtest allows only in functions returning void; after a failure
  // the caller still gets whatever was written.
  EXPECT_EQ(status, 0) << "the peer failed: " << command;
  return output;
}

// A picture read back from netpbm output: P1 to P7 with maxval up to
// 65535 (samples scaled to 8 bits by rounding), as straight 0xAARRGGBB.
struct PeerPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t maxval = 0;
  std::vector<uint32_t> pixels;
  bool ok = false;
};

inline PeerPicture ParseNetpbm(const Bytes& bytes) {
  PeerPicture picture;
  size_t at = 0;
  auto skip_space = [&] {
    while (at < bytes.size()) {
      if (bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else if (std::isspace(bytes[at])) {
        ++at;
      } else {
        break;
      }
    }
  };
  // Stops on the white space after the word without consuming it, which the raw formats rely on.
  // At the end of the bytes the word is empty.
  auto token = [&] {
    skip_space();
    std::string word;
    while (at < bytes.size() && !std::isspace(bytes[at])) word += char(bytes[at++]);
    return word;
  };
  if (bytes.size() < 2 || bytes[0] != 'P') return picture;
  char kind = char(bytes[1]);
  at = 2;
  uint32_t depth = 1;
  std::string tuple;
  if (kind == '7') {
    for (std::string word = token(); word != "ENDHDR" && !word.empty(); word = token()) {
      if (word == "WIDTH") picture.width = uint32_t(std::stoul(token()));
      if (word == "HEIGHT") picture.height = uint32_t(std::stoul(token()));
      if (word == "DEPTH") depth = uint32_t(std::stoul(token()));
      if (word == "MAXVAL") picture.maxval = uint32_t(std::stoul(token()));
      if (word == "TUPLTYPE") tuple = token();
    }
    // A single byte ends the header. skip_space would also swallow pixel bytes that happen to
    // equal a space, a newline or '#'.
    ++at;
  } else {
    picture.width = uint32_t(std::stoul(token()));
    picture.height = uint32_t(std::stoul(token()));
    picture.maxval = (kind == '1' || kind == '4') ? 1 : uint32_t(std::stoul(token()));
    depth = (kind == '3' || kind == '6') ? 3 : 1;
    if (kind >= '4') ++at;
  }
  bool plain = kind >= '1' && kind <= '3';
  bool bits = kind == '1' || kind == '4';
  uint32_t sample_bytes = picture.maxval > 255 ? 2 : 1;
  // Raw bitmap rows are padded to whole bytes: a width of 13 takes (13 + 7) / 8 = 2 bytes.
  size_t row_bytes = bits ? (picture.width + 7) / 8 : size_t(picture.width) * depth * sample_bytes;
  // Adding half the maxval rounds to nearest: with maxval 7 a sample of 4 gives (1020 + 3) / 7 =
  // 146, where plain division gives 145.
  auto scale = [&](uint32_t v) { return (v * 255 + picture.maxval / 2) / picture.maxval; };
  for (uint32_t y = 0; y < picture.height; ++y) {
    size_t row = at;
    for (uint32_t x = 0; x < picture.width; ++x) {
      uint32_t samples[4] = {0, 0, 0, 255};
      for (uint32_t c = 0; c < depth; ++c) {
        uint32_t v = 0;
        if (plain) {
          if (kind == '1') {
            // Plain bitmap digits may stand together without spaces, so they are read one
            // character at a time; token() would take a run of them as one number.
            skip_space();
            v = bytes.at(at++) == '1';
          } else {
            v = uint32_t(std::stoul(token()));
          }
        } else if (bits) {
          // The leftmost pixel is the highest bit, and at() throws when the raster is cut short.
          v = (bytes.at(row + x / 8) >> (7 - x % 8)) & 1;
        } else if (sample_bytes == 2) {
          size_t p = row + (size_t(x) * depth + c) * 2;
          v = uint32_t(bytes.at(p)) << 8 | bytes.at(p + 1);
        } else {
          v = bytes.at(row + size_t(x) * depth + c);
        }
        // In bitmaps a 1 is black, the reverse of the other kinds, hence the inversion.
        samples[c] = bits ? (v ? 0 : 255) : scale(v);
      }
      uint32_t r = samples[0], g = samples[1], b = samples[2], a = 255;
      if (depth == 1 || depth == 2) {
        r = g = b = samples[0];
        if (depth == 2) a = samples[1];
      } else if (depth == 4) {
        a = samples[3];
      }
      picture.pixels.push_back(a << 24 | r << 16 | g << 8 | b);
    }
    if (!plain) at = row + row_bytes;
  }
  picture.ok = plain || at <= bytes.size();
  return picture;
}

// The frames our loaders decode from the bytes (through a memory stream).
struct OurPicture {
  bool ok = false;
  uint32_t format = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  ZnImageMetadata metadata = {0, 0};
  // This vector and the three below run in parallel: index i is the same frame in all of them.
  std::vector<std::vector<uint32_t>> frames;
  std::vector<uint32_t> durations;
  std::vector<bool> has_transparency;
  std::vector<bool> has_alpha;
};

inline OurPicture DecodeWithLoaders(const Bytes& bytes) {
  OurPicture picture;
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForData(bytes.data(), uint32_t(bytes.size()), &stream)) return picture;
  ZnImageLoader* loader = nullptr;
  if (ZnImageLoaderSniff(stream, &picture.format) && ZnImageLoaderCreate(stream, picture.format, &loader)) {
    ZnImageFrame* frames = nullptr;
    uint32_t count = 0;
    // Geometry and metadata are asked for before the frames are taken; ok is set when all three
    // calls succeed.
    if (loader->GetGeometry(&picture.width, &picture.height) && loader->GetMetadata(&picture.metadata) &&
        loader->TakeFrames(&frames, &count)) {
      picture.ok = true;
      for (uint32_t i = 0; i < count; ++i) {
        const ZnImageBitmap* bitmap = frames[i].bitmap;
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < bitmap->height; ++y) {
          const uint32_t* row = ZnImageBitmapRow(bitmap, y);
          pixels.insert(pixels.end(), row, row + bitmap->width);
        }
        picture.frames.push_back(std::move(pixels));
        picture.durations.push_back(frames[i].duration);
        picture.has_transparency.push_back(bitmap->has_transparency);
        picture.has_alpha.push_back(bitmap->has_alpha);
      }
      // The pixels were copied above, so the frames can go here, then the loader, and last the
      // stream it was created on.
      ZnImageBitmapArrayFree(frames, count);
    }
    delete loader;
  }
  ZnSHandleClose(stream);
  return picture;
}

// Pixels compared with fully transparent ones counted equal whatever their
// colour; the first difference is reported.
inline ::testing::AssertionResult SamePixels(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& theirs,
                                             uint32_t tolerance = 0) {
  if (ours.size() != theirs.size()) {
    return ::testing::AssertionFailure() << "sizes differ: " << ours.size() << " and " << theirs.size();
  }
  for (size_t i = 0; i < ours.size(); ++i) {
    uint32_t a = ours[i], b = theirs[i];
    // Skipped when both are transparent; a hole on one side alone is still compared and differs in
    // its alpha.
    if ((a >> 24) == 0 && (b >> 24) == 0) continue;
    for (int shift = 0; shift < 32; shift += 8) {
      int da = int((a >> shift) & 0xFF), db = int((b >> shift) & 0xFF);
      // The tolerance holds for each channel by itself, alpha included: with 1, ff800000 matches
      // ff810101.
      if (uint32_t(std::abs(da - db)) > tolerance) {
        char text[64];
        std::snprintf(text, sizeof text, "pixel %zu: %08x against %08x", i, a, b);
        return ::testing::AssertionFailure() << text;
      }
    }
  }
  return ::testing::AssertionSuccess();
}
