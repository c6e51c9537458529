// Building the engine's stack from a HyperCard stack as read: cards in page
// order, one background group per background, pictures, icons and cursors
// as images, buttons and fields with their text per card, audio clips.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "hypercard/hc_stack.h"

class ZnButton;
class ZnCard;
class ZnControl;
class ZnField;
class ZnGroup;
class ZnImage;
class ZnObject;
class ZnStack;

class ZnHCStackBuilder {
 public:
  explicit ZnHCStackBuilder(ZnHCStack& description) : hc_(description) {}

  // The new stack, in the dispatcher's list of stacks and not open; null
  // when an object could not be made (nothing is left behind then).
  ZnStack* Build();

 private:
  ZnCard* BuildCard(ZnHCCardRecord& record, ZnStack* stack, bool marked);
  ZnGroup* BuildBackground(ZnHCCardRecord& record, ZnStack* stack);
  ZnButton* BuildButton(const ZnHCPart& part, ZnObject* parent);
  ZnField* BuildField(const ZnHCPart& part, ZnObject* parent);
  void BuildFieldText(const ZnHCContents& contents, ZnField* field);
  void ApplyButtonContents(const ZnHCContents& contents, ZnButton* button);
  // The font of a part without an icon: the font table's name for its font
  // id, else "helvetica" unless it is 12 point plain.
  void ApplyPartFont(const ZnHCPart& part, ZnControl* control);
  ZnControl* BuildPart(const ZnHCPart& part, ZnObject* parent);
  // Each part's contents records go to the field, else the button, of
  // that id among the parts built for the record.
  void ApplyContents(const ZnHCContents& contents, const std::map<uint16_t, ZnControl*>& fields,
                     const std::map<uint16_t, ZnControl*>& buttons);
  ZnGroup* BuildResourceGroup(ZnStack* stack, const char* name);
  uint32_t MapIconId(uint16_t hypercard_id) const;

  ZnHCStack& hc_;
  ZnStack* stack_ = nullptr;
  // The parts of each background, by part id: background contents records
  // on cards reach them.
  std::map<uint32_t, std::map<uint16_t, ZnControl*>> background_fields_;
  std::map<uint32_t, std::map<uint16_t, ZnControl*>> background_buttons_;
  // Option menu buttons and their selected items.
  std::map<ZnButton*, uint16_t> menu_histories_;
};

// A HyperCard 1-bit picture with its mask as an image: opaque black where
// the picture has a bit, opaque white where only the mask has, transparent
// elsewhere. Null without picture bits.
ZnImage* ZnHCMakeImage(const ZnHCBits& image, const ZnHCRect& image_rect, const ZnHCBits* mask,
                       const ZnHCRect* mask_rect, uint32_t id, ZnObject* parent);
// The engine icon for a HyperCard icon id: 0 for none, the stack's own icon
// when it has one of that id, else the built-in table's.
uint32_t ZnHCMapIconId(const ZnHCStack& stack, uint16_t hypercard_id);
