// kestrova-pack mkpatch: a patch that turns OLD into NEW.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "commands/commands.h"
#include "diff/binary_diff.h"
#include "installer/replacement_file.h"

namespace {

bool ReadWhole(const std::string& path, std::vector<uint8_t>* r_bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  r_bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int RunMakePatch(const Arguments& arguments) {
  if (arguments.size() != 3) return Fail("mkpatch: needs OLD NEW PATCH (try --help)");
  std::vector<uint8_t> old_bytes, new_bytes, patch;
  for (size_t i = 0; i < 2; ++i) {
    if (!ReadWhole(arguments[i], i == 0 ? &old_bytes : &new_bytes))
      return Fail("mkpatch: " + arguments[i] + ": cannot read it");
  }
  std::string error;
  if (!MakeBinaryPatch(old_bytes.data(), old_bytes.size(), new_bytes.data(), new_bytes.size(), &patch, &error))
    return Fail("mkpatch: " + error);
  ZnReplacementFile file;
  if (!file.Open(arguments[2].c_str()) || !file.Write(patch.data(), patch.size()) || !file.Commit())
    return Fail("mkpatch: " + arguments[2] + ": cannot write it");
  return 0;
}
