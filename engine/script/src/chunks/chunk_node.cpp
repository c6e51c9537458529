// The chunk node's parts and what statements ask of it: which parts it
// holds, the finest text part, and where its variable is.
#include <cstdio>

#include "script/chunk.h"
#include "script/variable_ref.h"

namespace {

// Chunk functions of the "kind 25" source that name an object only (the
// others name an object and a range of its text).
constexpr uint32_t kObjectOnlyFunctions[] = {29, 57, 58, 73, 80, 138, 194, 195};
// The chunk functions that name a line.
constexpr uint32_t kLineFunctions[] = {31, 81, 140, 196};

template <size_t N>
bool Among(uint32_t id, const uint32_t (&ids)[N]) {
  for (uint32_t member : ids)
    if (member == id) return true;
  return false;
}

void DeleteParts(ZnChunkPart* part) {
  while (part != nullptr) {
    ZnChunkPart* next = part->next;
    delete part;
    part = next;
  }
}

}  // namespace

ZnChunkPart::~ZnChunkPart() {
  delete start;
  delete end;
}

ZnChunk::ZnChunk(bool destination) : source(destination ? kZnChunkSourceDestination : kZnChunkSourcePlain) {}

ZnChunk::~ZnChunk() {
  DeleteParts(url_);
  DeleteParts(stacks_);
  DeleteParts(background_);
  DeleteParts(card_);
  DeleteParts(groups_);
  DeleteParts(controls_);
  DeleteParts(elements_);
  for (ZnChunkPart* part : text_parts_) DeleteParts(part);
  for (ZnChunkPart* part : own_text_parts_) DeleteParts(part);
  delete child_;
  delete variable;
}

ZnVariableRef* ZnChunk::GetRootVariableRef() {
  if (variable != nullptr) return variable;
  return child_ != nullptr ? child_->GetRootVariableRef() : nullptr;
}

bool ZnChunk::StorePart(ZnChunkPart* part) {
  const uint32_t type = part->type;
  if (ZnChunkTypeIsText(type)) {
    text_parts_[type - kZnChunkTypeLine] = part;
    return true;
  }
  auto push = [part](ZnChunkPart*& list) {
    part->next = list;
    list = part;
  };
  switch (type) {
    case kZnChunkTypeUrl:
    case kZnChunkTypeUrlHeader:
      url_ = part;
      return true;
    case kZnChunkTypeStack:
      push(stacks_);
      return true;
    case kZnChunkTypeBackground:
      background_ = part;
      return true;
    case kZnChunkTypeCard:
      card_ = part;
      return true;
    case kZnChunkTypeGroup:
      push(groups_);
      return true;
    case kZnChunkTypeElement:
      push(elements_);
      return true;
    default:
      break;
  }
  if (type == 43 || type == 44 || (type >= kZnChunkTypeControl && type <= 60)) {
    if (type == kZnChunkTypeControl || controls_ == nullptr) {
      push(controls_);
    } else {
      // A control of a given type takes the place of the list's head.
      part->next = controls_->next;
      controls_->next = nullptr;
      delete controls_;
      controls_ = part;
    }
    return true;
  }
  std::fprintf(stderr, "ZnChunk: ERROR bad chunk type %d\n", static_cast<int>(type));
  delete part;
  return false;
}

bool ZnChunk::HasNoTextParts() const {
  // The parts are or-ed together rather than tested one by one: every
  // property access of an object asks this.
  uintptr_t any = 0;
  for (ZnChunkPart* part : text_parts_) any |= reinterpret_cast<uintptr_t>(part);
  return any == 0;
}

bool ZnChunk::HasNoObjectParts() const {
  return stacks_ == nullptr && background_ == nullptr && card_ == nullptr && groups_ == nullptr &&
         controls_ == nullptr;
}

bool ZnChunk::HasTextParts() const {
  for (uint32_t type = kZnChunkTypeLine; type < kZnChunkTypeByte; ++type)
    if (TextPart(type) != nullptr) return true;
  return false;
}

bool ZnChunk::IsLineOnly() const {
  if (source == kZnChunkSourceFunction) return Among(function_, kLineFunctions);
  if (TextPart(kZnChunkTypeLine) == nullptr) return false;
  for (uint32_t type = kZnChunkTypeParagraph; type <= kZnChunkTypeByte; ++type)
    if (TextPart(type) != nullptr) return false;
  return true;
}

bool ZnChunk::DenotesText() const {
  if (source == kZnChunkSourceFunction && !Among(function_, kObjectOnlyFunctions)) return true;
  return !HasNoTextParts();
}

bool ZnChunk::IsPlainVariable() const { return variable != nullptr && child_ == nullptr && HasNoTextParts(); }

bool ZnChunk::IsVariableWithText() const { return variable != nullptr && !HasNoTextParts(); }

uint32_t ZnChunk::GetTextChunkType() const {
  // Item is tested before true word, word and token.
  static constexpr uint32_t kFinestFirst[] = {
      kZnChunkTypeByte, kZnChunkTypeCodeunit, kZnChunkTypeCodepoint, kZnChunkTypeChar,
      kZnChunkTypeItem, kZnChunkTypeTrueWord, kZnChunkTypeWord,      kZnChunkTypeToken,
      kZnChunkTypeSentence, kZnChunkTypeParagraph, kZnChunkTypeLine,
  };
  for (uint32_t type : kFinestFirst)
    if (TextPart(type) != nullptr) return type;
  return 0;
}
