// What a running instance reads from a later start: the request (code, byte
// count, UTF-16 text) from any bytes, and the words of its text. A request
// never claims more bytes than arrived; words hold no white space unless
// quoted, no backslash, and never more characters than the text.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "windows/relaunch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  uint32_t code = 0;
  std::u16string text;
  int state = ZnRelaunchReadRequest(data, size, &code, &text);
  FuzzCheck(state >= -1 && state <= 1, "a known state");
  if (state == 1) FuzzCheck(8 + text.size() * 2 <= size, "the text arrived whole");
  // The bytes as text of their own as well.
  std::u16string whole(size / 2, u'\0');
  for (size_t k = 0; k < whole.size(); ++k) whole[k] = static_cast<char16_t>(data[2 * k] | data[2 * k + 1] << 8);
  for (const std::u16string* source : {&text, &whole}) {
    size_t total = 0;
    for (const std::u16string& word : ZnRelaunchSplitWords(source->data(), source->size())) {
      FuzzCheck(!word.empty(), "no empty word");
      for (char16_t c : word) FuzzCheck(c != u'\\', "backslashes turned");
      total += word.size();
    }
    FuzzCheck(total <= source->size(), "no longer than the text");
  }
  // A command text made of words splits back into them.
  std::vector<std::string> arguments;
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else if (data[i] != '"') {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  std::u16string line = ZnRelaunchCommandText(arguments);
  std::vector<std::u16string> back = ZnRelaunchSplitWords(line.data(), line.size());
  size_t nonempty = 0;
  for (const std::string& argument : arguments) nonempty += argument.empty() ? 0 : 1;
  FuzzCheck(back.size() == nonempty, "each argument comes back as one word");
  return 0;
}
