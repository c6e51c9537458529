// bench-images: kestrova-image decoding and encoding generated 4096 × 4096
// pictures beside the library-backed peers (djpeg and cjpeg, pngtopam and
// pnmtopng, giftopnm and pamtogif, bmptopnm, xpmtoppm), scaling beside
// pamscale and quantising beside pnmcolormap with pnmremap, every job with
// its output to /dev/null, measured side by side by hyperfine with both
// pinned to one processor. Prints the best of several rounds of each and
// the ratio of ours to the peer's; nothing is asserted.
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSide = 4096;
// An XPM row of more than 2047 characters cannot be read: the XPM picture
// is 1022 pixels wide (two characters a pixel, the quotes and the comma).
constexpr uint32_t kXPMWidth = 1022;

// A picture with smooth gradients, edges and a little noise, so that the
// encoders meet what photographs and drawings give them.
bool WritePicture(const std::string& path, bool few_colours, uint32_t width = kSide) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << kSide << "\n255\n";
  std::vector<unsigned char> row(width * 3);
  uint64_t noise = 88172645463325252ull;
  for (uint32_t y = 0; y < kSide; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      noise ^= noise << 13, noise ^= noise >> 7, noise ^= noise << 17;
      int r = int(x * 255 / kSide), g = int(y * 255 / kSide), b = ((x / 256 + y / 256) % 2) * 160 + 40;
      int n = int(noise % 9) - 4;
      if (few_colours) {
        r &= 0xE0, g &= 0xE0, b &= 0xC0;
      } else {
        r = std::clamp(r + n, 0, 255), g = std::clamp(g + n, 0, 255), b = std::clamp(b + n, 0, 255);
      }
      row[3 * x] = (unsigned char)r, row[3 * x + 1] = (unsigned char)g, row[3 * x + 2] = (unsigned char)b;
    }
    out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
  }
  return bool(out);
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

struct Pair {
  std::string what;
  std::string ours;
  std::string peer;
};

// The processor both commands are pinned to: KESTROVA_BENCH_CPU, else the
// last one this process may run on.
std::string PinnedProcessor() {
  if (const char* chosen = std::getenv("KESTROVA_BENCH_CPU")) return chosen;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "0";
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
    if (CPU_ISSET(cpu, &set)) return std::to_string(cpu);
  }
  return "0";
}

// The seconds of each result in hyperfine's JSON for one field ("mean",
// "user", "system").
std::vector<double> Field(const std::string& body, const std::string& name) {
  const std::regex pattern("\"" + name + "\":\\s*([0-9.eE+-]+)");
  std::vector<double> values;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), pattern); it != std::sregex_iterator(); ++it) {
    values.push_back(std::stod((*it)[1]));
  }
  return values;
}

struct Times {
  double wall = 1e300;
  double user = 1e300;
  double system = 1e300;
};

// Both commands pinned to one processor, run one after the other in each
// of several rounds (so that a busy moment of the machine falls on both),
// under hyperfine; the best wall, user and system seconds of each over the
// rounds.
bool Measure(const Pair& pair, const std::string& folder, const std::string& cpu, int rounds, Times* r_ours,
             Times* r_peer) {
  const std::string json = folder + "/hyperfine.json";
  const std::string pin = "taskset -c " + cpu + " sh -c ";
  for (int round = 0; round <= rounds; ++round) {
    // Round 0 warms the caches and is not counted.
    const std::string command = "hyperfine --style none --runs 1 --export-json " + json + " \"" + pin + "'" +
                                pair.ours + "'\" \"" + pin + "'" + pair.peer + "'\" > /dev/null";
    if (!Shell(command)) return false;
    std::ifstream in(json);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    const std::vector<double> wall = Field(body, "mean"), user = Field(body, "user"), system = Field(body, "system");
    if (wall.size() < 2 || user.size() < 2 || system.size() < 2) return false;
    if (round == 0) continue;
    r_ours->wall = std::min(r_ours->wall, wall[0]);
    r_peer->wall = std::min(r_peer->wall, wall[1]);
    r_ours->user = std::min(r_ours->user, user[0]);
    r_peer->user = std::min(r_peer->user, user[1]);
    r_ours->system = std::min(r_ours->system, system[0]);
    r_peer->system = std::min(r_peer->system, system[1]);
  }
  return true;
}

}  // namespace

int main() {
  const std::string tool = KESTROVA_IMAGE_TOOL;
  const std::string folder = std::filesystem::temp_directory_path() / "kestrova-bench-images";
  std::filesystem::create_directories(folder);
  const std::string full = folder + "/full.ppm", few = folder + "/few.ppm", narrow = folder + "/narrow.ppm";
  std::printf("making the %u x %u pictures in %s\n", kSide, kSide, folder.c_str());
  bool made = WritePicture(full, false) && WritePicture(few, true) && WritePicture(narrow, true, kXPMWidth) &&
              Shell("pnmtopng " + full + " > " + folder + "/in.png") &&
              Shell("cjpeg -quality 75 " + full + " > " + folder + "/in.jpg") &&
              Shell("pamtogif -quiet " + few + " > " + folder + "/in.gif") &&
              Shell("ppmtobmp -quiet " + full + " > " + folder + "/in.bmp") &&
              Shell("ppmtoxpm " + narrow + " > " + folder + "/in.xpm 2>/dev/null");
  if (!made) {
    std::fprintf(stderr, "bench-images: cannot make the pictures (netpbm and libjpeg-turbo-progs are needed)\n");
    return 1;
  }
  const std::string to_ppm = " /dev/null --format ppm";
  const std::vector<Pair> pairs = {
      {"decode PNG", tool + " convert " + folder + "/in.png" + to_ppm, "pngtopam " + folder + "/in.png > /dev/null"},
      {"decode JPEG", tool + " convert " + folder + "/in.jpg" + to_ppm, "djpeg " + folder + "/in.jpg > /dev/null"},
      {"decode GIF", tool + " convert " + folder + "/in.gif" + to_ppm, "giftopnm " + folder + "/in.gif > /dev/null"},
      {"decode BMP", tool + " convert " + folder + "/in.bmp" + to_ppm,
       "bmptopnm -quiet " + folder + "/in.bmp > /dev/null"},
      {"decode XPM (1022 x 4096)", tool + " convert " + folder + "/in.xpm" + to_ppm,
       "xpmtoppm " + folder + "/in.xpm > /dev/null 2>&1"},
      {"encode PNG", tool + " convert " + full + " /dev/null --format png", "pnmtopng " + full + " > /dev/null"},
      {"encode JPEG", tool + " convert " + full + " /dev/null --format jpeg --quality 75",
       "cjpeg -quality 75 " + full + " > /dev/null"},
      {"encode GIF (256 colours)", tool + " convert " + few + " /dev/null --format gif",
       "pamtogif -quiet " + few + " > /dev/null"},
      {"scale to 2048 x 2048 (spline / pamscale)",
       tool + " scale " + full + " /dev/null 2048 2048 --quality best --format ppm",
       "pamscale -width 2048 -height 2048 " + full + " > /dev/null"},
      {"scale to 2048 x 2048 (nearest / pamscale -nomix)",
       tool + " scale " + full + " /dev/null 2048 2048 --quality normal --format ppm",
       "pamscale -nomix -width 2048 -height 2048 " + full + " > /dev/null"},
      {"quantise to 256 colours", tool + " quantise " + full + " /dev/null --colours 256 --format ppm",
       "pnmcolormap 256 " + full + " > " + folder + "/map.ppm 2>/dev/null && pnmremap -map=" + folder +
           "/map.ppm " + full + " > /dev/null 2>&1"},
  };
  const std::string cpu = PinnedProcessor();
  const char* rounds_text = std::getenv("KESTROVA_BENCH_ROUNDS");
  const int rounds = std::max(1, rounds_text != nullptr ? std::atoi(rounds_text) : 5);
  std::printf("pinned to processor %s, best of %d rounds\n", cpu.c_str(), rounds);
  // User time is the work of the program itself; system time is mostly the
  // kernel handing out fresh memory, which a whole decoded picture needs
  // and a peer streaming rows does not.
  std::printf("%-48s %9s %9s %7s %9s %9s %7s %9s %9s\n", "job", "ours (s)", "peer (s)", "ratio", "ours usr", "peer usr",
              "ratio", "ours sys", "peer sys");
  int status = 0;
  for (const Pair& pair : pairs) {
    Times ours, peer;
    if (!Measure(pair, folder, cpu, rounds, &ours, &peer)) {
      std::printf("%-48s failed (are hyperfine and taskset installed?)\n", pair.what.c_str());
      status = 1;
      continue;
    }
    std::printf("%-48s %9.3f %9.3f %7.2f %9.3f %9.3f %7.2f %9.3f %9.3f\n", pair.what.c_str(), ours.wall, peer.wall,
                ours.wall / peer.wall, ours.user, peer.user, ours.user / peer.user, ours.system, peer.system);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(folder);
  return status;
}
