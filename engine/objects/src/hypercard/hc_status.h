// The status text of a HyperCard import: the lines reported while a file is
// read and built. It outlives the import so that it can be shown afterwards.
#pragma once

#include <string>

// Formats a line (printf style) and appends it, after a line feed when the
// text is not empty.
void ZnHCImportReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The status text of the last import.
const std::string& ZnHCImportStatusText();
// Empties the status text at the start of an import.
void ZnHCImportStatusReset();
