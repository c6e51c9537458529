// Stand-in until the engine clipboards over the system's raw clipboards
// (the images issue) exist: an in-process raw clipboard per board, one
// item of representations by type string, and the few engine formats the
// pasteboard module reads and writes over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/api.h"

class ZnClipboardStandIn {
 public:
  ZnClipboardStandIn() = default;
  ~ZnClipboardStandIn() { Clear(); }
  ZnClipboardStandIn(const ZnClipboardStandIn&) = delete;
  ZnClipboardStandIn& operator=(const ZnClipboardStandIn&) = delete;

  // The system clipboard, the drag board and the selection clipboard.
  static ZnClipboardStandIn& System();
  static ZnClipboardStandIn& DragBoard();
  static ZnClipboardStandIn& Selection();
  // All three emptied (at the end of the run).
  static void ClearAll();

  // Locks always succeed in process; they nest.
  bool Lock() {
    locks_ += 1;
    return true;
  }
  void Unlock() {
    if (locks_ > 0) locks_ -= 1;
  }
  void Clear();

  // The engine formats.
  bool AddText(ZnStringRef text);
  bool AddObjects(ZnDataRef blob);
  bool AddPrivate(ZnDataRef data);
  bool AddFiles(ZnStringRef lines);
  bool HasText() const { return Find(kText) != nullptr; }
  bool HasObjects() const { return Find(kObjects) != nullptr; }
  bool HasPrivate() const { return Find(kPrivate) != nullptr; }
  bool HasFiles() const { return Find(kFiles) != nullptr; }
  // Each a new reference, false when there is none.
  bool CopyText(ZnStringRef* r_text) const;
  bool CopyObjects(ZnDataRef* r_blob) const;
  bool CopyPrivate(ZnDataRef* r_data) const;
  bool CopyFiles(ZnStringRef* r_lines) const;

  // The raw view: the representations of the one item by type string.
  bool HasItem() const { return !representations_.empty(); }
  // Null when the item has no representation of the type (not retained).
  ZnDataRef FindRaw(ZnStringRef type) const;
  bool SetRaw(ZnStringRef type, ZnDataRef data);
  // The type strings, one per line; a new reference.
  bool RawTypes(ZnStringRef* r_lines) const;

 private:
  static constexpr const char* kText = "text/plain;charset=utf-8";
  static constexpr const char* kObjects = "application/x-kestrova-objects";
  static constexpr const char* kPrivate = "application/x-kestrova-private";
  static constexpr const char* kFiles = "text/uri-list";

  struct Representation {
    std::string type;
    ZnDataRef data;
  };
  const Representation* Find(const char* type) const;
  bool Put(const std::string& type, ZnDataRef data);

  std::vector<Representation> representations_;
  uint32_t locks_ = 0;
};
