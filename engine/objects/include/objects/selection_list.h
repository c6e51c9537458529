// The engine-wide list of selected objects, in selection order. An entry
// selects its object when it is made and deselects it when it goes, so the
// objects' selected state and the list never disagree. Entries whose
// objects died stay until the next purge, which nearly every operation
// does first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

class ZnObject;

class ZnSelectionList {
 public:
  ZnSelectionList() = default;
  ~ZnSelectionList();
  ZnSelectionList(const ZnSelectionList&) = delete;
  ZnSelectionList& operator=(const ZnSelectionList&) = delete;

  // The engine-wide list: made by engine start-up, null before it and
  // after shutdown.
  static ZnSelectionList* Get();
  static bool Create();
  static void Destroy();

  // Adds the object (with send, it hears "selectedObjectChanged"); a
  // selection of another stack, or of a card or stack, is cleared first.
  void Add(ZnObject* object, bool send);
  void Remove(ZnObject* object, bool send);
  // Does nothing while locked.
  void Clear(bool send);
  void SelectOnly(ZnObject* object);
  void Purge();
  uint32_t CountLive();
  ZnObject* GetFirst();
  // The object's entry goes to the head of the list (the object the
  // selection is dragged by); an object not selected changes nothing.
  void MoveToFront(ZnObject* object);
  // A drag of the selection begins at (x, y); with duplicate, the first
  // move that changes anything moves copies of the selection instead.
  void SetDragStart(int16_t x, int16_t y, bool duplicate);
  // Every selected control that can move goes where the drag puts it: the
  // first one snapped to the grid, the others by the same offset.
  void MoveTo(int32_t x, int32_t y);
  // When the drag moved the selection: the undo list takes one move record
  // per selected object in place of what it held; false when nothing moved.
  bool RecordMove();
  // The long ids of the selected objects, one a line; a new reference.
  bool GetLongIds(ZnStringRef* r_text);
  // Every selected object, sorted by layer (the ones that still exist).
  std::vector<ZnObject*> SortedByLayer();
  // True when every selected object may be deleted (a refusal raises its
  // own error); false when the selection is empty.
  bool CheckDeletable(ZnExecContext& context);
  // Deletes the selected controls with their undo records (cards and
  // stacks are only deselected, and not asked whether they could go);
  // false when nothing was selected or a control refused.
  bool DeleteSelected(ZnExecContext& context);
  bool IsEmpty() { return CountLive() == 0; }
  void SetLocked(bool locked) { locked_ = locked; }
  bool IsLocked() const { return locked_; }

 private:
  struct Entry {
    ZnObjectRef object;
    explicit Entry(ZnObject* selected);
    ~Entry();
    // The deleted object is not deselected.
    void Forget() { object.Set(nullptr); }
  };
  // Copies of the selected controls take their place in the selection and
  // the drag moves to the copy of the first one.
  void DuplicateForDrag();

  std::vector<std::unique_ptr<Entry>> entries_;
  bool locked_ = false;
  int16_t drag_start_x_ = 0;
  int16_t drag_start_y_ = 0;
  int16_t drag_x_ = 0;
  int16_t drag_y_ = 0;
  bool duplicate_on_move_ = false;
};
