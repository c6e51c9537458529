// Whole files for the module tools.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline bool ZnKmodReadFile(const std::string& path, std::string* r_text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  *r_text = text.str();
  return true;
}

inline bool ZnKmodWriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}
