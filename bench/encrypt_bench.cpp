// Encrypting and decrypting 50 MB with aes-256-cbc and a password: the
// engine's encrypt and decrypt statements (a script under run-handler)
// beside `openssl enc -aes-256-cbc -md md5`, which derives its key the same
// way. The engine's time is given twice: the two statements alone (timed
// by the script) and its whole process with reading and writing the files,
// as openssl's time is. Each side checks that the other decrypts its
// output. The best of a few rounds counts; the ratios are engine / peer in
// MB/s (above 1: the engine is faster). No time is asserted.
//
//   bench-encrypt [--mb=N] [--rounds=N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int kDeadlineSeconds = 300;

std::string Quote(const std::string& text) { return "'" + text + "'"; }

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Reads the plaintext, encrypts and decrypts it with the statements and
// writes the cipher text; one line: the milliseconds of each and whether
// the round trip gave the plaintext back.
const char kScript[] = R"(on main
  put url "binfile:plain.bin" into tPlain
  put the long milliseconds into tStart
  encrypt tPlain using "aes-256-cbc" with password "bench password"
  put the long milliseconds - tStart into tEncrypt
  put it into tSealed
  put the result into tFailure
  put the long milliseconds into tStart
  decrypt tSealed using "aes-256-cbc" with password "bench password"
  put the long milliseconds - tStart into tDecrypt
  put tSealed into url "binfile:ours.bin"
  put tEncrypt && tDecrypt && (it is tPlain) && "[" & tFailure & the result & "]"
end main
)";

// Runs the command line and answers its first line of output.
std::string FirstLine(const std::string& command) {
  std::string line;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return line;
  char buffer[512];
  if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) line = buffer;
  pclose(pipe);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

double Rate(double megabytes, double seconds) { return seconds > 0 ? megabytes / seconds : 0; }
double Ratio(double engine, double peer) { return peer > 0 ? engine / peer : 0; }

}  // namespace

int main(int argc, char** argv) {
  long megabytes = 50;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--mb=", 5) == 0) megabytes = std::atol(argv[i] + 5);
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
  }
  const std::string runner = KESTROVA_BENCH_RUN_HANDLER;
  const char* temporary = std::getenv("TMPDIR");
  const std::string work = std::string(temporary != nullptr ? temporary : "/tmp") + "/bench-encrypt";
  const std::string in_work = "cd " + Quote(work) + " && timeout " + std::to_string(kDeadlineSeconds) + " ";
  if (!Run("rm -rf " + Quote(work) + " && mkdir -p " + Quote(work) + " && head -c " +
           std::to_string(megabytes * 1000 * 1000) + " /dev/urandom > " + Quote(work + "/plain.bin"))) {
    std::fprintf(stderr, "bench-encrypt: cannot make the plaintext in %s\n", work.c_str());
    return 1;
  }
  WriteFile(work + "/encrypt.kscript", kScript);
  const std::string openssl = "openssl enc -aes-256-cbc -md md5 -pass 'pass:bench password' ";

  double best_encrypt = 0, best_decrypt = 0, best_process = 0;
  double best_peer_encrypt = 0, best_peer_decrypt = 0;
  bool agreed = true;
  for (int round = 0; round < rounds; ++round) {
    double start = Now();
    std::string line = FirstLine(in_work + Quote(runner) + " encrypt.kscript 2>&1");
    double process = Now() - start;
    double encrypt_ms = 0, decrypt_ms = 0;
    char same[16] = {};
    if (std::sscanf(line.c_str(), "%lf %lf %15s", &encrypt_ms, &decrypt_ms, same) != 3 ||
        std::strcmp(same, "true") != 0) {
      std::fprintf(stderr, "bench-encrypt: the engine's run failed: %s\n", line.c_str());
      return 1;
    }
    start = Now();
    bool sealed = Run(in_work + openssl + "-in plain.bin -out theirs.bin 2>/dev/null");
    double peer_encrypt = Now() - start;
    start = Now();
    bool opened = Run(in_work + openssl + "-d -in theirs.bin -out theirs-back.bin 2>/dev/null");
    double peer_decrypt = Now() - start;
    // Each side's output opens with the other's tool.
    agreed = agreed && sealed && opened && Run(in_work + "cmp -s plain.bin theirs-back.bin") &&
             Run(in_work + openssl + "-d -in ours.bin -out ours-back.bin 2>/dev/null") &&
             Run(in_work + "cmp -s plain.bin ours-back.bin");
    auto keep = [&](double* best, double seconds) {
      if (*best == 0 || seconds < *best) *best = seconds;
    };
    keep(&best_encrypt, encrypt_ms / 1000);
    keep(&best_decrypt, decrypt_ms / 1000);
    keep(&best_process, process);
    keep(&best_peer_encrypt, peer_encrypt);
    keep(&best_peer_decrypt, peer_decrypt);
  }
  const double mb = static_cast<double>(megabytes);
  const double engine_encrypt = Rate(mb, best_encrypt), engine_decrypt = Rate(mb, best_decrypt);
  const double peer_encrypt = Rate(mb, best_peer_encrypt), peer_decrypt = Rate(mb, best_peer_decrypt);
  // The whole process did both directions and its file work.
  const double engine_whole = Rate(2 * mb, best_process);
  const double peer_whole = Rate(2 * mb, best_peer_encrypt + best_peer_decrypt);
  std::printf("aes-256-cbc with a password, %ld MB, best of %d rounds\n", megabytes, rounds);
  std::printf("encrypt: engine %.1f MB/s, openssl enc %.1f MB/s, ratio %.2f\n", engine_encrypt, peer_encrypt,
              Ratio(engine_encrypt, peer_encrypt));
  std::printf("decrypt: engine %.1f MB/s, openssl enc -d %.1f MB/s, ratio %.2f\n", engine_decrypt, peer_decrypt,
              Ratio(engine_decrypt, peer_decrypt));
  std::printf("whole runs with the files (engine process against both openssl runs): engine %.1f MB/s, "
              "openssl %.1f MB/s, ratio %.2f\n",
              engine_whole, peer_whole, Ratio(engine_whole, peer_whole));
  std::printf("outputs decrypt with the other side: %s\n", agreed ? "yes" : "NO");
  Run("rm -rf " + Quote(work));
  return agreed ? 0 : 1;
}
