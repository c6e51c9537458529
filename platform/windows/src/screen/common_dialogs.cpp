// The common dialogs: the filters built from filter texts and type lists,
// where a file dialog starts, the file, folder and colour dialogs over the
// system's dialogs, the custom colours and the input tidy-up after each
// dialog.
#include "windows/common_dialogs.h"

#include <algorithm>
#include <cstring>

#include "engine/notify_queue.h"
#include "engine/path_utilities.h"
#include "engine/system_services.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "screen/screen_private.h"
#include "winapi/common_dialogs.h"
#include "winapi/user.h"

namespace {

constexpr char16_t kNul = u'\0';

// The 16 custom colours of every colour dialog, for the whole run.
COLORREF g_custom_colors[16] = {};

// A string the function owns, let go when it ends.
class OwnedString {
 public:
  OwnedString() = default;
  OwnedString(const OwnedString&) = delete;
  OwnedString& operator=(const OwnedString&) = delete;
  ~OwnedString() { ZnValueRelease(string_); }
  ZnStringRef* Out() {
    ZnValueRelease(string_);
    string_ = nullptr;
    return &string_;
  }
  ZnStringRef Get() const { return string_; }
  ZnStringRef Take() {
    ZnStringRef taken = string_;
    string_ = nullptr;
    return taken;
  }

 private:
  ZnStringRef string_ = nullptr;
};

std::u16string CharsOf(ZnStringRef string) {
  if (string == nullptr) return {};
  std::u16string chars(ZnStringGetLength(string), kNul);
  if (!chars.empty()) ZnStringGetChars(string, 0, static_cast<uint32_t>(chars.size()), chars.data());
  return chars;
}

bool StringOf(const std::u16string& chars, ZnStringRef* r_string) {
  return ZnStringCreateWithChars(chars.data(), static_cast<uint32_t>(chars.size()), r_string);
}

// UTF-8 for the system's dialogs.
std::string Utf8Of(const std::u16string& chars) {
  OwnedString string;
  if (!StringOf(chars, string.Out())) return {};
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(string.Get(), &bytes, &count)) return {};
  std::string result(bytes, count);
  ZnMemoryDeallocate(bytes);
  return result;
}

bool PathExists(const std::u16string& path) {
  OwnedString string;
  return StringOf(path, string.Out()) && ZnSPathExists(string.Get(), false);
}

// The folder resolved and in native form, as the system's dialog takes it.
std::string NativeFolder(const std::u16string& folder) {
  OwnedString path;
  OwnedString resolved;
  OwnedString native;
  if (!StringOf(folder, path.Out()) || !ZnSPathResolve(path.Get(), resolved.Out()) ||
      !ZnSPathToNative(resolved.Get(), native.Out()))
    return {};
  return Utf8Of(CharsOf(native.Get()));
}

// A path the system's dialog answered, in engine form.
std::u16string EnginePath(const std::string& native) {
  OwnedString string;
  OwnedString path;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(native.data()), static_cast<uint32_t>(native.size()),
                               kZnStringEncodingUTF8, false, string.Out()) ||
      !ZnSPathFromNative(string.Get(), path.Out()))
    return {};
  std::u16string chars = CharsOf(path.Get());
  std::replace(chars.begin(), chars.end(), u'\\', u'/');
  return chars;
}

void SetCancel(ZnStringRef* r_result) {
  ZnStringRef cancel = nullptr;
  if (ZnStringCreateWithCString("Cancel", &cancel)) *r_result = cancel;
}

// After a dialog: while the primary button is still down its mouse
// messages are dropped until it is released, then every queued mouse
// message goes, and the modifier state is read again, so that the click
// that closed the dialog reaches no stack.
void TidyInput() {
  const int primary = GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
  MSG message;
  while ((GetAsyncKeyState(primary) & 0x8000) != 0) {
    while (PeekMessageW(&message, nullptr, WM_MOUSEMOVE, WM_XBUTTONDBLCLK, PM_REMOVE)) {
    }
    MsgWaitForMultipleObjects(0, nullptr, false, 10, 0);
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEMOVE, WM_XBUTTONDBLCLK, PM_REMOVE)) {
  }
  if (ZnWin32Screen* screen = ZnWin32ScreenGet()) Znmodifiers = screen->GetModifierState();
}

// The file dialog (the item dialog's way): open, save or pick a folder.
uint32_t RunFileDialog(ZnStringRef prompt, const std::u16string& filter, ZnStringRef initial, uint32_t flags,
                       ZnStringRef* r_value, ZnStringRef* r_result) {
  const bool save = (flags & kZnDialogFlagSave) != 0;
  const bool folder_pick = (flags & kZnDialogFlagFolder) != 0;
  std::u16string folder;
  std::u16string file_name;
  std::u16string path = CharsOf(initial);
  if (!path.empty()) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    OwnedString text;
    OwnedString normal;
    if (!StringOf(path, text.Out()) || !ZnUtilNormalizePath(text.Get(), normal.Out())) {
      SetCancel(r_result);
      return kZnDialogBadPath;
    }
    ZnWin32SplitInitialPath(CharsOf(normal.Get()), save, &folder, &file_name);
  }

  ZnFileDialogRequest request;
  request.save = save;
  request.options = FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR | FOS_FORCEFILESYSTEM;
  if ((flags & kZnDialogFlagMultiple) != 0) request.options |= FOS_ALLOWMULTISELECT;
  if (save) request.options |= FOS_OVERWRITEPROMPT;
  request.options |= folder_pick ? FOS_PICKFOLDERS : FOS_FILEMUSTEXIST;
  if (!folder.empty()) request.folder = NativeFolder(folder);
  request.file_name = Utf8Of(file_name);
  if (!filter.empty() && !folder_pick) {
    for (const auto& [name, pattern] : ZnWin32FilterPairs(filter)) request.types.push_back({Utf8Of(name), Utf8Of(pattern)});
    request.type_index = 1;
  }
  request.title = Utf8Of(CharsOf(prompt));

  std::vector<std::string> paths;
  UINT type_index = 0;
  const HRESULT shown =
      ZnNotifyIsMainThread() ? ZnShowFileDialog(request, &paths, &type_index) : kZnDialogFailed;
  TidyInput();
  if (shown != S_OK) {
    SetCancel(r_result);
    return static_cast<uint32_t>(shown);
  }
  std::u16string joined;
  for (const std::string& chosen : paths) {
    if (!joined.empty()) joined += u'\n';
    joined += EnginePath(chosen);
  }
  ZnStringRef value = nullptr;
  if (StringOf(joined, &value)) *r_value = value;
  if ((flags & kZnDialogFlagTypes) != 0 && !folder_pick) {
    ZnStringRef type = nullptr;
    if (StringOf(ZnWin32FilterTypeDescription(filter, type_index), &type)) *r_result = type;
  }
  return 0;
}

std::vector<std::u16string> TypeTexts(const ZnStringRef* types, uint32_t count) {
  std::vector<std::u16string> texts;
  for (uint32_t i = 0; types != nullptr && i < count; ++i) texts.push_back(CharsOf(types[i]));
  return texts;
}

// Splits at every separator.
std::vector<std::u16string> Split(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::u16string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::u16string ZnWin32FilterFromText(const std::u16string& text) {
  if (text.empty()) return std::u16string(u"All Files (*.*)\0*.*\0", 20);
  std::u16string filter = text;
  if (text.find(u'\n') == std::u16string::npos && text.find(u',') == std::u16string::npos) {
    filter += kNul;
    filter += text;
  }
  filter += kNul;
  for (char16_t& unit : filter)
    if (unit == u'\n' || unit == u',') unit = kNul;
  return filter;
}

std::u16string ZnWin32FilterFromTypes(const std::vector<std::u16string>& types) {
  std::u16string filter;
  bool first = true;
  for (const std::u16string& type : types) {
    const std::vector<std::u16string> parts = Split(type, u'|');
    if (parts.size() == 1 && parts[0].empty()) continue;
    if (!first) filter += kNul;
    first = false;
    filter += parts[0];
    if (parts.size() < 2) {
      filter += kNul;
      filter += u"*.*";
      continue;
    }
    const std::vector<std::u16string> extensions = Split(parts[1], u',');
    if (extensions.size() == 1 && extensions[0].empty()) {
      filter += kNul;
      filter += u"*.*";
      continue;
    }
    bool first_extension = true;
    for (const std::u16string& extension : extensions) {
      filter += first_extension ? kNul : u';';
      first_extension = false;
      filter += u"*.";
      filter += extension;
    }
  }
  if (first) return std::u16string(u"All Files\0*.*\0\0", 15);
  filter += kNul;
  return filter;
}

std::vector<std::pair<std::u16string, std::u16string>> ZnWin32FilterPairs(const std::u16string& filter) {
  std::vector<std::u16string> strings;
  size_t start = 0;
  while (start < filter.size() && filter[start] != kNul) {
    size_t end = filter.find(kNul, start);
    if (end == std::u16string::npos) end = filter.size();
    strings.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (size_t i = 0; i < strings.size(); i += 2)
    pairs.emplace_back(strings[i], i + 1 < strings.size() ? strings[i + 1] : std::u16string());
  return pairs;
}

std::u16string ZnWin32FilterTypeDescription(const std::u16string& filter, uint32_t index) {
  if (index == 0) return {};
  size_t at = 0;
  for (uint64_t skip = 2ull * index - 2; skip > 0; --skip) {
    const size_t end = filter.find(kNul, at);
    if (end == std::u16string::npos) return {};
    at = end + 1;
  }
  if (at >= filter.size()) return {};
  const size_t end = filter.find(kNul, at);
  return filter.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
}

void ZnWin32SplitInitialPath(const std::u16string& path, bool save, std::u16string* r_folder,
                             std::u16string* r_file_name) {
  r_folder->clear();
  r_file_name->clear();
  if (path.empty()) return;
  if (PathExists(path)) {
    *r_folder = path;
    return;
  }
  const size_t slash = path.rfind(u'/');
  if (slash == std::u16string::npos) {
    if (save) *r_file_name = path;
    return;
  }
  if (save && slash + 1 < path.size()) *r_file_name = path.substr(slash + 1);
  // A file at the top of the tree is in the root folder.
  const std::u16string before = slash == 0 ? std::u16string(u"/") : path.substr(0, slash);
  if (PathExists(before)) *r_folder = before;
}

uint32_t ZnWin32AnswerFile(ZnStringRef, ZnStringRef prompt, ZnStringRef filter, ZnStringRef initial, uint32_t flags,
                           ZnStringRef* r_value, ZnStringRef* r_result) {
  return RunFileDialog(prompt, ZnWin32FilterFromText(CharsOf(filter)), initial, flags, r_value, r_result);
}

uint32_t ZnWin32AnswerFileWithTypes(ZnStringRef, ZnStringRef prompt, const ZnStringRef* types, uint32_t type_count,
                                    ZnStringRef initial, uint32_t flags, ZnStringRef* r_value, ZnStringRef* r_result) {
  return RunFileDialog(prompt, ZnWin32FilterFromTypes(TypeTexts(types, type_count)), initial,
                       flags | kZnDialogFlagTypes, r_value, r_result);
}

uint32_t ZnWin32AskFile(ZnStringRef, ZnStringRef prompt, ZnStringRef filter, ZnStringRef initial, uint32_t flags,
                        ZnStringRef* r_value, ZnStringRef* r_result) {
  return RunFileDialog(prompt, ZnWin32FilterFromText(CharsOf(filter)), initial, flags | kZnDialogFlagSave, r_value,
                       r_result);
}

uint32_t ZnWin32AskFileWithTypes(ZnStringRef, ZnStringRef prompt, const ZnStringRef* types, uint32_t type_count,
                                 ZnStringRef initial, uint32_t flags, ZnStringRef* r_value, ZnStringRef* r_result) {
  return RunFileDialog(prompt, ZnWin32FilterFromTypes(TypeTexts(types, type_count)), initial,
                       flags | kZnDialogFlagTypes | kZnDialogFlagSave, r_value, r_result);
}

uint32_t ZnWin32AnswerFolder(ZnStringRef, ZnStringRef prompt, ZnStringRef initial, uint32_t flags,
                             ZnStringRef* r_value, ZnStringRef* r_result) {
  // The item dialog picks folders on every version this screen answers for.
  static_assert(kZnWin32OSVersion >= 0x0600, "the folder browser is not built");
  return RunFileDialog(prompt, std::u16string(), initial, (flags & ~kZnDialogFlagTypes) | kZnDialogFlagFolder,
                       r_value, r_result);
}

bool ZnWin32AnswerColor(ZnStringRef, const ZnColor& initial, uint32_t, bool* r_chosen, ZnColor* r_color) {
  CHOOSECOLORW choose = {};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = nullptr;
  choose.rgbResult = RGB(static_cast<BYTE>(initial.red >> 8), static_cast<BYTE>(initial.green >> 8),
                         static_cast<BYTE>(initial.blue >> 8));
  choose.lpCustColors = g_custom_colors;
  choose.Flags = CC_RGBINIT;
  const bool chosen = ZnNotifyIsMainThread() && ChooseColorW(&choose);
  TidyInput();
  *r_chosen = chosen;
  if (chosen) {
    r_color->red = static_cast<uint16_t>((choose.rgbResult & 0xFF) * 257);
    r_color->green = static_cast<uint16_t>(((choose.rgbResult >> 8) & 0xFF) * 257);
    r_color->blue = static_cast<uint16_t>(((choose.rgbResult >> 16) & 0xFF) * 257);
  }
  return true;
}

void ZnWin32GetCustomColors(ZnColor r_colors[16]) {
  for (int i = 0; i < 16; ++i) {
    const COLORREF color = g_custom_colors[i];
    r_colors[i] = ZnColor{static_cast<uint16_t>(color & 0xFF), static_cast<uint16_t>((color >> 8) & 0xFF),
                          static_cast<uint16_t>((color >> 16) & 0xFF), 0};
  }
}

void ZnWin32SetCustomColors(const ZnColor colors[16]) {
  for (int i = 0; i < 16; ++i)
    g_custom_colors[i] = RGB(static_cast<BYTE>(colors[i].red >> 8), static_cast<BYTE>(colors[i].green >> 8),
                             static_cast<BYTE>(colors[i].blue >> 8));
}

// ---- The screen's dialog operations -------------------------------------------------------------

uint32_t ZnWin32Screen::AnswerFileDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt, ZnStringRef filter,
                                         ZnStringRef initial, ZnStringRef* r_value, ZnStringRef* r_result) {
  return ZnWin32AnswerFile(title, prompt, filter, initial, flags, r_value, r_result);
}

uint32_t ZnWin32Screen::AnswerFileWithTypesDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt,
                                                  const ZnStringRef* types, uint32_t count, ZnStringRef initial,
                                                  ZnStringRef* r_value, ZnStringRef* r_result) {
  return ZnWin32AnswerFileWithTypes(title, prompt, types, count, initial, flags, r_value, r_result);
}

uint32_t ZnWin32Screen::AskFileDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt, ZnStringRef filter,
                                      ZnStringRef initial, ZnStringRef* r_value, ZnStringRef* r_result) {
  return ZnWin32AskFile(title, prompt, filter, initial, flags, r_value, r_result);
}

uint32_t ZnWin32Screen::AskFileWithTypesDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt,
                                               const ZnStringRef* types, uint32_t count, ZnStringRef initial,
                                               ZnStringRef* r_value, ZnStringRef* r_result) {
  return ZnWin32AskFileWithTypes(title, prompt, types, count, initial, flags, r_value, r_result);
}

uint32_t ZnWin32Screen::AnswerFolderDialog(uint32_t flags, ZnStringRef title, ZnStringRef prompt,
                                           ZnStringRef initial, ZnStringRef* r_value, ZnStringRef* r_result) {
  return ZnWin32AnswerFolder(title, prompt, initial, flags, r_value, r_result);
}

bool ZnWin32Screen::AnswerColorDialog(uint32_t flags, ZnStringRef title, const ZnColor& initial, bool* r_chosen,
                                      ZnColor* r_color) {
  return ZnWin32AnswerColor(title, initial, flags, r_chosen, r_color);
}

void ZnWin32Screen::GetCustomColors(ZnColor r_colors[16]) { ZnWin32GetCustomColors(r_colors); }

void ZnWin32Screen::SetCustomColors(const ZnColor colors[16]) { ZnWin32SetCustomColors(colors); }
