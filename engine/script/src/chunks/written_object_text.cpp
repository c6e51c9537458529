// The forms of object texts that the engine writes, read without the script
// parser. The text is taken only when every byte is one the parser reads
// the same way: single spaces between the words, the lower-case type words
// the engine writes, ids of plain digits and names in quotes of printable
// ASCII without a backslash. Anything else is left to the parser.
#include "script/written_object_text.h"

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"

namespace {

// The control types run from the general control word to field (60).
constexpr uint32_t kTypeFirstControl = kZnChunkTypeControl;
constexpr uint32_t kTypeLastControl = 60;

// Groups nest; deeper nestings go to the parser.
constexpr uint32_t kMaximumGroups = 8;

// The type words the engine writes and the chunk types the parser gives them.
struct TypeWord {
  const char* word;
  uint32_t length;
  uint32_t type;
};
constexpr TypeWord kTypeWords[] = {
    {"button", 6, 50},
    {"field", 5, 60},
    {"card", 4, kZnChunkTypeCard},
    {"stack", 5, kZnChunkTypeStack},
    {"group", 5, kZnChunkTypeGroup},
    {"image", 5, 54},
    {"graphic", 7, 55},
    {"scrollbar", 9, 52},
    {"player", 6, 53},
};

// One part of the text: its chunk type and its key, an id or a name (the
// name's characters within the text).
struct WrittenPart {
  uint32_t type = 0;
  uint32_t selector = 0;
  uint32_t id = 0;
  const ZnNativeChar* name = nullptr;
  uint32_t name_length = 0;
};

// The parts in the order the chunk keeps them: each list from the coarsest
// part on.
struct WrittenParts {
  WrittenPart control;
  bool has_control = false;
  WrittenPart groups[kMaximumGroups];
  uint32_t group_count = 0;
  WrittenPart card;
  bool has_card = false;
  WrittenPart stacks[2];
  uint32_t stack_count = 0;
};

class TextReader {
 public:
  TextReader(const ZnNativeChar* chars, uint32_t length) : at_(chars), end_(chars + length) {}

  bool AtEnd() const { return at_ == end_; }

  bool Take(const char* word, uint32_t length) {
    if (static_cast<uint32_t>(end_ - at_) < length) return false;
    for (uint32_t index = 0; index < length; ++index)
      if (at_[index] != static_cast<ZnNativeChar>(word[index])) return false;
    at_ += length;
    return true;
  }

  // A type word followed by one space: its chunk type, 0 when there is none.
  uint32_t TakeTypeWord() {
    for (const TypeWord& entry : kTypeWords) {
      if (static_cast<uint32_t>(end_ - at_) <= entry.length || at_[entry.length] != ' ') continue;
      if (Take(entry.word, entry.length)) {
        at_ += 1;
        return entry.type;
      }
    }
    return 0;
  }

  // "id " and digits, or a name in quotes.
  bool TakeKey(WrittenPart& part) {
    if (Take("id ", 3)) {
      part.selector = kZnChunkSelectorById;
      return TakeId(&part.id);
    }
    if (AtEnd() || *at_ != '"') return false;
    const ZnNativeChar* first = ++at_;
    while (at_ != end_ && *at_ != '"') {
      const ZnNativeChar c = *at_;
      if (c < 0x20 || c > 0x7E || c == '\\') return false;
      ++at_;
    }
    if (at_ == end_ || at_ == first) return false;
    part.selector = kZnChunkSelectorExpression;
    part.name = first;
    part.name_length = static_cast<uint32_t>(at_ - first);
    ++at_;
    return true;
  }

 private:
  // Plain digits without a leading zero, within 32 bits, ending the text or
  // followed by a space (the parser's number token also takes letters).
  bool TakeId(uint32_t* r_id) {
    const ZnNativeChar* first = at_;
    uint64_t value = 0;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
      value = value * 10 + static_cast<uint64_t>(*at_ - '0');
      if (value > 0xFFFFFFFFu) return false;
      ++at_;
    }
    const uint32_t digits = static_cast<uint32_t>(at_ - first);
    if (digits == 0 || (digits > 1 && *first == '0')) return false;
    if (at_ != end_ && *at_ != ' ') return false;
    *r_id = static_cast<uint32_t>(value);
    return true;
  }

  const ZnNativeChar* at_;
  const ZnNativeChar* end_;
};

// Reads the whole text: a control, groups, a card and stacks, finest first
// as the text gives them, in the order the parser allows.
bool ReadParts(TextReader& reader, WrittenParts& parts) {
  WrittenPart inner_groups[kMaximumGroups];
  WrittenPart inner_stacks[2];
  uint32_t last_type = 0;
  for (bool first = true;; first = false) {
    if (!first && !reader.Take(" of ", 4)) return false;
    WrittenPart part;
    part.type = reader.TakeTypeWord();
    if (part.type == 0 || !reader.TakeKey(part)) return false;
    if (part.type >= kTypeFirstControl && part.type <= kTypeLastControl) {
      if (!first) return false;
      parts.control = part;
      parts.has_control = true;
    } else if (part.type == kZnChunkTypeGroup) {
      if (last_type != 0 && last_type < kZnChunkTypeGroup) return false;
      if (parts.group_count == kMaximumGroups) return false;
      inner_groups[parts.group_count++] = part;
    } else if (part.type == kZnChunkTypeCard) {
      if (parts.has_card || (last_type != 0 && last_type < kZnChunkTypeCard)) return false;
      parts.card = part;
      parts.has_card = true;
    } else {
      if (parts.stack_count == 2) return false;
      inner_stacks[parts.stack_count++] = part;
    }
    last_type = part.type;
    if (reader.AtEnd()) break;
  }
  for (uint32_t index = 0; index < parts.group_count; ++index)
    parts.groups[index] = inner_groups[parts.group_count - 1 - index];
  for (uint32_t index = 0; index < parts.stack_count; ++index)
    parts.stacks[index] = inner_stacks[parts.stack_count - 1 - index];
  return true;
}

// The key of a part, with the name it holds.
class WrittenKey {
 public:
  WrittenKey() = default;
  WrittenKey(const WrittenKey&) = delete;
  WrittenKey& operator=(const WrittenKey&) = delete;
  ~WrittenKey() {
    if (key_.name != nullptr) ZnValueRelease(key_.name);
  }
  bool Make(const WrittenPart& part) {
    key_ = {part.selector, part.id, nullptr};
    if (part.selector == kZnChunkSelectorById) return true;
    if (ZnNameCreateWithNativeChars(part.name, part.name_length, &key_.name)) return true;
    ZnExecDropPendingError();
    key_.name = nullptr;
    return false;
  }
  const ZnObjectKey& Get() const { return key_; }

 private:
  ZnObjectKey key_ = {0, 0, nullptr};
};

// The lookups of the chunk's resolution for these parts: from the default
// stack, the stacks outermost first, then the card (or the current card),
// the groups and the control.
bool FindParts(ZnObjectAccess& access, const WrittenParts& parts, ZnObjectBase** r_object, uint32_t* r_part) {
  ZnObjectBase* current = Zndefaultstack.Get();
  if (current == nullptr) return false;
  if (parts.stack_count != 0) {
    current = access.StackOfObject(current);
    for (uint32_t level = 0; level < parts.stack_count && current != nullptr; ++level) {
      // A lookup by name from the stack asks the stack itself first.
      const WrittenPart& stack = parts.stacks[level];
      if (level == 0 && stack.selector == kZnChunkSelectorExpression &&
          access.IsStackNamedExactly(current, stack.name, stack.name_length))
        continue;
      WrittenKey key;
      if (!key.Make(parts.stacks[level])) return false;
      current = access.FindStack(current, key.Get(), level == 1);
    }
    if (current == nullptr) return false;
  }
  if (parts.has_card) {
    WrittenKey key;
    if (!key.Make(parts.card)) return false;
    current = access.FindCard(current, key.Get(), false, nullptr);
  } else if (parts.group_count != 0 || parts.has_control) {
    current = access.FindThisCard(current);
  }
  if (current == nullptr) return false;
  uint32_t part = 0;
  if (current->GetType() == kZnChunkTypeCard) part = access.IdOfObject(current);
  const bool groups_widened = parts.stack_count != 0 && !parts.has_card;
  for (uint32_t index = 0; index < parts.group_count; ++index) {
    WrittenKey key;
    if (!key.Make(parts.groups[index])) return false;
    const bool widened = groups_widened && current->GetType() == kZnChunkTypeCard;
    current = access.FindControl(current, kZnChunkTypeGroup, 0, key.Get(), widened);
    if (current == nullptr) return false;
  }
  if (parts.has_control) {
    const uint32_t type = current->GetType();
    if (type != kZnChunkTypeCard && type != kZnChunkTypeGroup) return false;
    WrittenKey key;
    if (!key.Make(parts.control)) return false;
    const bool widened = !parts.has_card && type == kZnChunkTypeCard;
    current = access.FindControl(current, parts.control.type, 0, key.Get(), widened);
    if (current == nullptr) return false;
  }
  *r_object = current;
  *r_part = part;
  return true;
}

}  // namespace

bool ZnFindObjectByWrittenText(ZnExecContext& context, ZnStringRef text, ZnObjectBase** r_object,
                               uint32_t* r_part) {
  *r_object = nullptr;
  *r_part = 0;
  // While octals convert, an id's digits are read by the parser's rules.
  if (text == nullptr || !ZnStringIsNative(text) || (context.flags & kZnExecFlagConvertOctals) != 0 ||
      context.IsFailedStatus())
    return false;
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(text, &length);
  if (chars == nullptr || length == 0) return false;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (access == nullptr) return false;
  TextReader reader(chars, length);
  WrittenParts parts;
  if (!ReadParts(reader, parts)) return false;
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  if (!FindParts(*access, parts, &object, &part)) return false;
  *r_object = object;
  *r_part = part;
  return true;
}
