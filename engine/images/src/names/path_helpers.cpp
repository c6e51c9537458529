// Small path helpers of image file names.
#include "engine/extension_hooks.h"
#include "foundation/string.h"
#include "images/file_names.h"
#include "names/unit_text.h"

namespace {

bool BeginsCaseless(const std::u16string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != 0; ++i) {
    if (i >= text.size()) return false;
    char16_t c = text[i];
    if (c >= 'A' && c <= 'Z') c = char16_t(c - 'A' + 'a');
    if (c != char16_t(prefix[i])) return false;
  }
  return true;
}

}  // namespace

bool ZnPathIsURL(ZnStringRef path) {
  std::u16string text = ZnImageUnitsOf(path);
  return BeginsCaseless(text, "http://") || BeginsCaseless(text, "https://") || BeginsCaseless(text, "ftp://");
}

bool ZnPathIsAbsolute(ZnStringRef path) {
  std::u16string text = ZnImageUnitsOf(path);
  // A colon as the second unit counts whatever stands before it, so "C:a" is absolute as well as
  // "/a".
  return (!text.empty() && text[0] == '/') || (text.size() >= 2 && text[1] == ':');
}

bool ZnPathEndsWithSeparator(ZnStringRef path) {
  std::u16string text = ZnImageUnitsOf(path);
  // The two units "C:" alone count as ending in a separator, so ZnPathJoin puts no slash after
  // them.
  return (!text.empty() && text.back() == '/') || (text.size() == 2 && text[1] == ':');
}

bool ZnPathJoin(ZnStringRef folder, ZnStringRef name, ZnStringRef* r_path) {
  std::u16string left = ZnImageUnitsOf(folder), right = ZnImageUnitsOf(name);
  if (right.empty()) return ZnImageStringOf(left, r_path);
  if (left.empty()) return ZnImageStringOf(right, r_path);
  // Leading slashes of the name are dropped so that one separator joins the parts: "a/" and "//b"
  // give "a/b". An empty folder has returned the name by now, slashes included.
  size_t start = 0;
  while (start < right.size() && right[start] == '/') ++start;
  std::u16string joined = left;
  if (!ZnPathEndsWithSeparator(folder)) joined += u'/';
  joined.append(right, start, std::u16string::npos);
  return ZnImageStringOf(joined, r_path);
}

bool ZnImageResolveResourcePath(ZnStringRef name, ZnStringRef* r_path) {
  ZnStringRef folder = ZnEngineExtensionRunningResourceFolder();
  if (folder == nullptr) return false;
  return ZnPathJoin(folder, name, r_path);
}
