// What the go, push, pop, close and stack-mode statements and their runtime
// operations ask of the engine's stacks: finding the stack and card a go
// names, going to cards, the recent and pushed cards, and opening and
// closing stacks in window modes. The object model installs its side at
// its start-up (ZnScriptSetNavigation); without one no stack is found and
// nothing opens.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnChunk;
class ZnExpression;
class ZnObjectBase;

// What DescribeFound describes.
enum : uint32_t {
  kZnFoundText = 0,
  kZnFoundChunk = 1,
  kZnFoundLine = 2,
  kZnFoundLoc = 3,
  kZnFoundField = 4,
};

// A named argument that a visual effect was given ("with NAME [id] VALUE"):
// references held by whoever made it.
struct ZnVisualEffectArgument {
  ZnStringRef name = nullptr;
  ZnValueRef value = nullptr;
  bool id = false;
};

// A visual effect as the command gives it: the effect as written, its
// sound (empty for none), its arguments, and the ids of its kind (0 for
// none), direction (0 for none), speed and final image words.
struct ZnVisualEffectRequest {
  ZnStringRef name = nullptr;
  ZnStringRef sound = nullptr;
  const ZnVisualEffectArgument* arguments = nullptr;
  uint32_t count = 0;
  uint32_t kind = 0;
  uint32_t direction = 0;
  uint32_t speed = 32;
  uint32_t image = 38;
};

class ZnNavigation {
 public:
  virtual ~ZnNavigation() = default;

  // ---- Finding what a go names ------------------------------------------------
  // Each answers the object, or null.

  virtual ZnObjectBase* DefaultStack() = 0;
  // The first stack of the loaded stacks.
  virtual ZnObjectBase* HomeStack() = 0;
  // The stack named "help", seen from the stack.
  virtual ZnObjectBase* HelpStack(ZnObjectBase* from) = 0;
  virtual ZnObjectBase* FindStackById(ZnObjectBase* from, uint32_t id) = 0;
  // A stack by its name or file name, seen from the stack.
  virtual ZnObjectBase* FindStackByString(ZnObjectBase* from, ZnStringRef text) = 0;
  // A substack of the stack's family by name or by (alternate) id.
  virtual ZnObjectBase* FindSubstackByName(ZnObjectBase* stack, ZnStringRef name) = 0;
  virtual ZnObjectBase* FindSubstackById(ZnObjectBase* stack, uint32_t id) = 0;
  // Whether the text is a whole stack ("# Orbatine " anywhere in it, or
  // more than 8 characters beginning with "QUOR"), and the stack built from
  // it through the stack reader (null when it does not read).
  virtual bool IsStackText(ZnStringRef text) = 0;
  virtual ZnObjectBase* BuildStackFromText(ZnStringRef text) = 0;
  virtual void StopEditingGroup(ZnObjectBase* stack) = 0;
  // A background group by ordinal kind, id (27) or name (28).
  virtual ZnObjectBase* FindBackground(ZnObjectBase* stack, uint32_t kind, ZnStringRef text) = 0;
  // The card filters a go sets for its search and clears after it.
  virtual void SetBackgroundFilter(ZnObjectBase* stack, ZnObjectBase* group) = 0;
  virtual void SetMarkedCardsOnly(ZnObjectBase* stack) = 0;
  virtual void ClearCardFilters(ZnObjectBase* stack) = 0;
  // A card by ordinal kind (9 recent ... 25 any), id (27) or name or number
  // (28), counting the cards that pass the filters.
  virtual ZnObjectBase* FindCard(ZnObjectBase* stack, uint32_t kind, ZnStringRef text) = 0;
  virtual ZnObjectBase* CurrentCard(ZnObjectBase* stack) = 0;
  // The object's stack (a stack is its own), or null.
  virtual ZnObjectBase* StackOf(ZnObjectBase* object) = 0;
  virtual bool IsCard(ZnObjectBase* object) = 0;
  virtual bool IsButton(ZnObjectBase* object) = 0;

  // ---- Going to cards ---------------------------------------------------------------

  // Goes to the card, its stack opened in the mode (16: its own), in the
  // window of the stack that the window name names (or, with this_window,
  // of the default stack) when one is given; visible false opens it
  // hidden. Errors are raised on the context.
  virtual void GoCard(ZnExecContext& context, ZnObjectBase* card, ZnStringRef window, uint32_t mode,
                      bool this_window, bool visible) = 0;
  // Moves in the recent cards by n entries (negative: back), or to their
  // first or last entry.
  virtual void GoRecentRelative(ZnExecContext& context, int32_t n) = 0;
  virtual void GoRecentEnd(ZnExecContext& context, bool first) = 0;

  // A line per recent card from the newest: short names (217) or long ids
  // (223); a new reference.
  virtual bool RecentCardNames(uint32_t form, ZnStringRef* r_text) = 0;

  // Queues a visual effect for the next card change (the queue retains
  // what it keeps of the request).
  virtual bool QueueVisualEffect(const ZnVisualEffectRequest& request) = 0;

  // A line per stack: the short names of the open stacks in window order
  // (0), their file names, or names where they have no file (1), or the
  // short names of the loaded main stacks (2); a new reference.
  virtual bool ListStacks(uint32_t which, ZnStringRef* r_text) = 0;

  // Steps through count cards of the stack, going to each (only the marked
  // ones with marked_only, the filter off again afterwards).
  virtual void ShowCards(ZnObjectBase* stack, uint32_t count, bool marked_only) = 0;
  // Sorts the cards of the stack by the key expression (only the marked
  // ones get their key with marked_only) and goes to the first; false when
  // the object is no stack or there is no key.
  virtual bool SortCards(ZnExecContext& context, ZnObjectBase* stack, bool ascending, uint32_t sort_type,
                         ZnExpression* key, bool marked_only) = 0;

  // ---- Adding and deleting objects --------------------------------------------------

  // A new card from the template card after the stack's current card, gone
  // to and sent "newCard", named when a name is given (null for none); null
  // when it could not be made. Error 134 when the stack can't be modified.
  virtual ZnObjectBase* CreateCard(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef name) = 0;

  // ---- Finding text on cards ----------------------------------------------------------

  // The stack's search for the text (forms 1 normal to 5 string) in its
  // cards' fields, or in the field the chunk names on each card; the
  // result is "not found" when no card holds it.
  virtual void Find(ZnExecContext& context, ZnObjectBase* stack, uint32_t form, ZnStringRef text,
                    ZnChunk* field) = 0;
  virtual void MarkCardsByFind(ZnExecContext& context, ZnObjectBase* stack, uint32_t form, ZnStringRef text,
                               ZnChunk* field, bool mark) = 0;
  // The found field forgets its found text.
  virtual void ClearFound() = 0;
  // What the last find found: its text, chunk, line, location or field;
  // empty without a found field. A new reference.
  virtual bool DescribeFound(uint32_t what, ZnStringRef* r_text) = 0;

  // ---- Saving and reverting stacks -----------------------------------------------------

  // After a "saveStackRequest" to the current card that nobody handled (or
  // that was passed), the stack's main stack is written to the path (null
  // or empty: its own file) in the version (-1: the least the stack needs).
  virtual void SaveStack(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef path, int32_t version) = 0;
  // The stack's main stack is deleted and read again from its file, and
  // opened where and as it was. Errors 512 for the home stack, 888 for an
  // object that is no stack.
  virtual void RevertStack(ZnExecContext& context, ZnObjectBase* stack) = 0;

  // ---- Pushed cards ------------------------------------------------------------------

  virtual void PushCard(ZnObjectBase* card) = 0;
  // The recent cards' previous entry, and the default stack's current card.
  virtual void PushRecentCard() = 0;
  virtual void PushCurrentCard() = 0;
  // Takes the newest pushed card off (the home stack's current card when
  // none is pushed).
  virtual ZnObjectBase* PopCard() = 0;
  // Makes the card's stack the default stack, goes to the card and opens
  // its stack in its own mode; false when either fails.
  virtual bool GoToPoppedCard(ZnObjectBase* card) = 0;

  // ---- Opening and closing stacks ------------------------------------------------------

  // Opens the stack in the mode against the default stack's rectangle (or
  // the top stack's, or its own), as the stack-mode statements do; parents
  // and drawer edges as the sheet and drawer forms give them. Errors are
  // raised on the context.
  virtual void OpenStack(ZnExecContext& context, ZnObjectBase* stack, uint32_t mode) = 0;
  virtual void OpenStackWithParent(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef parent,
                                   bool parent_is_default, uint32_t position, uint32_t alignment, uint32_t mode) = 0;
  // A menu mode (7, 8, 9) at the click stack's object; point given or not.
  virtual void PopupStack(ZnExecContext& context, ZnObjectBase* stack, bool has_point, int32_t x, int32_t y,
                          uint32_t mode) = 0;
  // Pops the button's menu up at the point (card coordinates of the click
  // stack), else at the click location; error 583 without a mouse stack.
  virtual void PopupButton(ZnExecContext& context, ZnObjectBase* button, bool has_point, int32_t x, int32_t y) = 0;
  // Closes the stack, then lets the stack list delete it when it may go.
  virtual void CloseStack(ZnObjectBase* stack) = 0;
  // Opens a dialog stack modally, or as a sheet on its parent, over the
  // parent's rectangle: the parent is the default stack, or the top stack
  // when the default stack is not open. True only when the open reported
  // success.
  virtual bool OpenDialogStack(ZnExecContext& /*context*/, ZnObjectBase* /*stack*/, bool /*sheet*/) { return false; }
};

// Installs the navigation (the caller keeps it alive); null removes it.
void ZnScriptSetNavigation(ZnNavigation* navigation);
ZnNavigation* ZnScriptGetNavigation();
