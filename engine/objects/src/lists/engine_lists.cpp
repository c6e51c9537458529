// The engine's lists of stacks and cards, made and deleted together.
#include <new>

#include "foundation/foundation.h"
#include "objects/card_ref_list.h"
#include "objects/stack_list.h"

// Makes the four global lists as a unit: if one allocation fails, those already made are deleted,
// the pointers reset and the out-of-memory error thrown.
bool ZnStackListsCreate() {
  Znopenstacks = new (std::nothrow) ZnStackList(true);
  Zndeletedstacks = new (std::nothrow) ZnStackList(false);
  Znrecentcards = new (std::nothrow) ZnCardRefList;
  Znpushedcards = new (std::nothrow) ZnCardRefList;
  if (Znopenstacks != nullptr && Zndeletedstacks != nullptr && Znrecentcards != nullptr && Znpushedcards != nullptr)
    return true;
  ZnStackListsDestroy();
  return ZnErrorThrowOutOfMemory();
}

// Deleting null does nothing, so this also cleans up after a partial creation.
void ZnStackListsDestroy() {
  delete Znpushedcards;
  delete Znrecentcards;
  delete Zndeletedstacks;
  delete Znopenstacks;
  Znpushedcards = Znrecentcards = nullptr;
  Zndeletedstacks = Znopenstacks = nullptr;
  Zntopstack.Set(nullptr);
}
