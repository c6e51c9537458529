// The base of every object that lies on a card: groups, buttons, fields,
// images, graphics, scrollbars, players and the rest. It adds what all
// controls share (margins, the last mouse position), the life cycle they
// share (first open, close, deletion with its message, placing a new
// control) and the operations that cards and groups call on any control:
// searches by number, name and id, counting, and the per-card data that
// fields and buttons keep.
//
// This is the part of the control base that cards and groups need; the
// drawing, mouse, keyboard, focus, scrolling, undo and property operations
// of controls come with the controls themselves.
#pragma once

#include <cstdint>

#include "objects/object.h"

class ZnPerCardData;
class ZnStack;

// Bits of the state word that only controls use.
enum : uint32_t {
  kZnControlStateKeptAtOpen = 0x1 | 0x2 | kZnObjectStateSelected | 0x20000000,
};

// How a new control is put in place (ZnControl::PlaceNewControl).
enum : uint32_t {
  kZnPlaceAsIs = 0,
  // Made by a script: centred on its card while it has no position.
  kZnPlaceCreated = 3,
  // Duplicated: moved right and down by the duplicate offset.
  kZnPlaceDuplicated = 11,
};

// Defaults of new controls.
constexpr int16_t kZnControlDefaultMargin = 4;
constexpr uint16_t kZnControlCreateSizeUnit = 8;
constexpr int16_t kZnControlDuplicateOffset = 32;

class ZnControl : public ZnObject {
 public:
  // No position yet (-1, -1), 16 by 4 size units, the default margins.
  ZnControl();
  // The object copy and the margins; not focused, no mouse position.
  ZnControl(const ZnControl& source);
  ZnControl& operator=(const ZnControl&) = delete;
  ~ZnControl() override = default;

  // The object as a control (types 48 and above), or null.
  static ZnControl* From(ZnObjectBase* object);

  // ---- Operations of the object classes ----------------------------------------

  // The first open forgets the transient state (all but the message,
  // selection and layer-keeping bits).
  void Open() override;
  // Sends the deletion message of the type, takes the control out of its
  // card (and the stack's controls) or its group, and lets everything else
  // let go of it. The caller parks it.
  bool Delete() override;

  // ---- Operations every control has ----------------------------------------------

  // The control itself is the object (groups also answer for what they hold).
  virtual bool IsOrContains(ZnObject* object);
  // A copy, placed as a new control when attaching. The base class cannot be
  // copied: it reports so on standard error and gives none.
  virtual ZnControl* Clone(bool attach, uint32_t placement, bool invisible);
  // The searches of cards and groups; type 49 matches any control. The
  // counter counts down to the control wanted (0: this one).
  virtual ZnControl* FindByNumber(uint32_t type, uint16_t& counter);
  virtual ZnControl* FindByName(uint32_t type, ZnNameRef name);
  // With alternate, the alternate id matches too (groups also search their
  // members).
  virtual ZnControl* FindById(uint32_t type, uint32_t id, bool alternate);
  // Counts the controls of the type up to the stop object; true when it was
  // reached.
  virtual bool CountUpTo(uint32_t type, ZnObject* stop, uint16_t& counter);
  // Keyboard accelerators, registered with a stack (buttons have them).
  virtual void InstallAccelerators(ZnStack* stack);
  virtual void RemoveAccelerators(ZnStack* stack);
  // The per-card data of fields and buttons: the record for a card (a copy
  // when copying; none here); taking the records that belong to the
  // control off the front of a list for a card; dropping them all; and
  // applying the data of the card shown.
  virtual ZnPerCardData* TakeCardData(uint32_t card_id, bool copying);
  virtual void PutCardData(ZnPerCardData*& list, uint32_t card_id);
  virtual void ClearCardData();
  virtual void KeepCurrentCardData(uint32_t card_id);
  // The rect grown by the focus border.
  virtual ZnRectangle GetVisibleRect() const;
  // The margins; the setters store them.
  virtual void SetLeftMargin(int16_t margin);
  virtual void SetRightMargin(int16_t margin);
  virtual void SetTopMargin(int16_t margin);
  virtual void SetBottomMargin(int16_t margin);
  virtual void SetMargins(int16_t margin);

  // True when the type asked for is the control's own or any control (49).
  bool HasType(uint32_t type) const;
  int16_t GetLeftMargin() const { return left_margin_; }
  int16_t GetRightMargin() const { return right_margin_; }
  int16_t GetTopMargin() const { return top_margin_; }
  int16_t GetBottomMargin() const { return bottom_margin_; }

  // Puts a new control in place: positioned by the placement, given an id
  // (a group gives its members theirs), hidden when asked, then appended to
  // its group, or to the stack's controls and the top of its card (its
  // parent card, else the stack's current card), and sent "new<type>".
  void PlaceNewControl(uint32_t placement, bool invisible);
  // "newButton", "newField", ... ("newGroup" and then "newBackground").
  void SendNewMessage();

 private:
  int16_t left_margin_ = kZnControlDefaultMargin;
  int16_t right_margin_ = kZnControlDefaultMargin;
  int16_t top_margin_ = kZnControlDefaultMargin;
  int16_t bottom_margin_ = kZnControlDefaultMargin;
};
