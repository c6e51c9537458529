/*
 * Keeps one status text for the whole process, to which each report adds a line until a reset
 * empties it.
 */
#include "hypercard/hc_status.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

std::string& StatusText() {
  static std::string text;
  return text;
}

}  // namespace

void ZnHCImportReport(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // Measuring uses up a va_list, so it runs on a copy and leaves the original for the second pass.
  va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line;
  if (length > 0) {
    std::vector<char> buffer(size_t(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    line.assign(buffer.data(), size_t(length));
  }
  va_end(arguments);
  std::string& text = StatusText();
  if (!text.empty()) text += '\n';
  text += line;
}

const std::string& ZnHCImportStatusText() { return StatusText(); }

void ZnHCImportStatusReset() { StatusText().clear(); }
