// The undo list: the records of the last undoable action, each tied to the
// object that made it. Undo hands every record back to its object and
// keeps the records in reverse order, so that a second undo works on the
// state the first one left.
#pragma once

#include <cstdint>
#include <vector>

class ZnObject;

// Record kinds.
enum : uint32_t {
  kZnUndoMove = 0,
  kZnUndoRect = 1,
  // The record owns the deleted control.
  kZnUndoDeletedControl = 2,
  // A paint gesture on an image: its picture keeps the pixels before it.
  kZnUndoPaint = 8,
};

// The first word of every record is its kind; the rest is the class's that
// made it.
struct ZnUndoRecord {
  uint32_t kind = 0;
  virtual ~ZnUndoRecord() = default;
};

class ZnUndoList {
 public:
  ZnUndoList() = default;
  ~ZnUndoList() { Clear(); }
  ZnUndoList(const ZnUndoList&) = delete;
  ZnUndoList& operator=(const ZnUndoList&) = delete;

  static ZnUndoList* Get();
  static bool Create();
  static void Destroy();

  // Appends the record (the list owns it), then "undoChanged" goes to the
  // default stack's current card.
  void Add(ZnObject* object, ZnUndoRecord* record);
  // False when the list is empty.
  bool Undo();
  // The record of the object goes (its object's FreeUndo is called).
  void RemoveObject(ZnObject* object);
  void Clear();
  bool IsEmpty() const { return nodes_.empty(); }
  // The last record and its object (null when the list is empty).
  ZnUndoRecord* Last(ZnObject** r_object) const {
    *r_object = nodes_.empty() ? nullptr : nodes_.back().object;
    return nodes_.empty() ? nullptr : nodes_.back().record;
  }

 private:
  struct Node {
    ZnObject* object;
    ZnUndoRecord* record;
  };
  static void DestroyNode(Node& node);
  std::vector<Node> nodes_;
};
