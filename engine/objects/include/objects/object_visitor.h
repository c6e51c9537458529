// Walking the object tree with visitors: each object hands itself to the
// visitor operation of its kind (its VisitSelf) and containers walk their
// children (their VisitChildren). Every operation answers true to go on
// with the walk.
#pragma once

#include <cstdint>

class ZnBlock;
class ZnObject;
class ZnParagraph;

// ZnObject::Visit flags.
enum : uint32_t {
  kZnVisitChildren = 1u << 0,
  // Visit an object after its children instead of before.
  kZnVisitAfterChildren = 1u << 1,
  // Passed on to the containers: the save-version walk.
  kZnVisitForSaving = 1u << 2,
};

class ZnObjectVisitor {
 public:
  virtual ~ZnObjectVisitor() = default;

  virtual bool OnObject(ZnObject* object);
  virtual bool OnControl(ZnObject* control);
  virtual bool OnStack(ZnObject* stack);
  virtual bool OnAudioClip(ZnObject* clip);
  virtual bool OnVideoClip(ZnObject* clip);
  virtual bool OnCard(ZnObject* card);
  virtual bool OnGroup(ZnObject* group);
  virtual bool OnField(ZnObject* field);
  virtual bool OnButton(ZnObject* button);
  virtual bool OnImage(ZnObject* image);
  virtual bool OnScrollbar(ZnObject* scrollbar);
  virtual bool OnPlayer(ZnObject* player);
  virtual bool OnGraphic(ZnObject* graphic);
  virtual bool OnEps(ZnObject* eps);
  // A field's paragraphs and their style runs.
  virtual bool OnParagraph(ZnParagraph* paragraph);
  virtual bool OnBlock(ZnBlock* block);
  virtual bool OnStyledText(ZnObject* holder);
  virtual bool OnWidget(ZnObject* widget);
};

// Finds the lowest file format that can hold a tree: the highest version
// any object, paragraph or block needs, starting at 2400. The walk ends
// early once 8100 is reached.
class ZnSaveVersionVisitor : public ZnObjectVisitor {
 public:
  static constexpr uint32_t kNewestVersion = 8100;

  bool OnObject(ZnObject* object) override;
  bool OnParagraph(ZnParagraph* paragraph) override;
  bool OnBlock(ZnBlock* block) override;

  uint32_t GetVersion() const { return version_; }

 private:
  bool Note(uint32_t version);

  uint32_t version_ = 2400;
};
