/*
 * Turns parsed HyperCard records into a live stack. Build copies the stack template, makes the
 * background groups, the cards with their parts, and then the pictures, icons, cursors and sounds;
 * at the end it gives the stack to the dispatch object and sends newStack. Backgrounds come first
 * because BuildBackground fills the tables of parts by id through which card contents reach
 * background fields and buttons. Once the stack exists, an object that can't be made is left out
 * and the build goes on.
 */
#include "hypercard/hc_build.h"

#include <algorithm>
#include <new>
#include <set>
#include <vector>

#include "editing/templates.h"
#include "engine/color.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "hypercard/hc_icon_table.h"
#include "hypercard/hc_text.h"
#include "images/bitmap.h"
#include "objects/audio_clip.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/image.h"
#include "objects/paragraph.h"
#include "objects/stack.h"
#include "objects/text_block.h"
#include "script/exec_context_ops.h"

namespace {

// The style value that counts as no styling: ApplyPartFont and BuildFieldText compare against it
// to decide whether a style has to be set.
constexpr uint16_t kPlainStyle = 0x55;
// A style entry with this size has none of its own, so BuildFieldText sets no size on the block.
constexpr uint16_t kNoSize = 0xFFFF;

// Part flags word bits.
enum : uint16_t {
  kPartFamily = 0x000F,
  kPartNoSharedHilite = 0x0010,
  kPartAutoHilite = 0x0020,
  kPartHilite = 0x0040,
  kPartShowName = 0x0080,
  kPartDisabled = 0x0100,
  kPartHidden = 0x8000,
  // From here the same bits are read again for fields: 0x0020 is auto hilite on a button but wide
  // margins on a field. The part type must be known before the flags word means anything; only the
  // hidden bit is read alike for both.
  kFieldWideMargins = 0x0020,
  kFieldMultipleHilites = 0x0010,
  kFieldAutoSelect = 0x0080,
  kFieldShowLines = 0x0040,
  kFieldLockText = 0x0100,
  kFieldAutoTab = 0x0200,
  kFieldNotFixedLineHeight = 0x0400,
  kFieldSharedText = 0x0800,
  kFieldDontSearch = 0x1000,
  kFieldDontWrap = 0x2000,
};

// Card and background record flags.
enum : uint8_t {
  kRecordCantDelete = 0x40,
  kRecordPictureHidden = 0x20,
  kRecordDontSearch = 0x08,
};

// The flag bits a button or field keeps from its template. KeepFlags clears the others before the
// part's own flags are set.
constexpr uint32_t kButtonKeptFlags = 0x0FF85918;
constexpr uint32_t kFieldKeptFlags = 0xFFE23F18;
constexpr uint32_t kAlignCentre = 0x200;
constexpr uint32_t kAlignRight = 0x400;
// Contains the bit of kTraversalOn, which is why BuildField leaves that bit alone on a locked
// field that also has auto select.
constexpr uint32_t kFieldAutoSelectTraversal = 0x202000;
constexpr uint32_t kTraversalOn = 0x2000;
constexpr uint16_t kTextStyleWhite = 0x800;
constexpr uint8_t kMenuModeOption = 9;

// The caller owns the returned string and must release it. On failure the pending error is dropped
// here, so a null result is all the caller has to handle.
ZnStringRef MakeString(const std::string& native) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(native.data()),
                                     static_cast<uint32_t>(native.size()), &string)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return string;
}

ZnNameRef MakeName(const std::string& native) {
  ZnNameRef name = nullptr;
  if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(native.data()),
                                   static_cast<uint32_t>(native.size()), &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return name;
}

void SetName(ZnObject* object, const std::string& native) {
  // An empty name leaves the object with the name it copied from its template.
  if (native.empty()) return;
  if (ZnNameRef name = MakeName(native)) {
    object->SetName(name);
    ZnValueRelease(name);
  }
}

void SetScript(ZnObject* object, const std::string& native) {
  if (native.empty()) return;
  if (ZnStringRef script = MakeString(native)) {
    object->SetScriptText(script);
    ZnValueRelease(script);
  }
}

void SetFont(ZnObject* object, const char* font, uint16_t size, uint16_t style) {
  ZnNameRef name = MakeName(font);
  if (name == nullptr) return;
  if (!object->SetTextAttributes(name, style, size, kZnObjectTextAttributesSet)) ZnExecDropPendingError();
  ZnValueRelease(name);
}

void SetTextHeight(ZnObject* object, uint32_t height) {
  ZnExecContext context;
  object->SetTextHeight(context, &height);
}

// Only the bits of mask stay of the flag word.
void KeepFlags(ZnObject* object, uint32_t mask) { object->SetFlagBits(false, object->GetFlags() & ~mask); }

ZnRectangle PartRect(const ZnHCPart& part) {
  // A negative size is raised to 0 before the cast, which would otherwise turn -1 into 65535.
  return ZnRectangle{static_cast<int16_t>(part.x), static_cast<int16_t>(part.y),
                     static_cast<uint16_t>(std::max(0, part.width)), static_cast<uint16_t>(std::max(0, part.height))};
}

uint32_t AlignmentFlags(uint8_t alignment) {
  if (alignment == 1) return kAlignCentre;
  // The alignment is an unsigned byte, so 255 is how -1 arrives here.
  if (alignment == 255) return kAlignRight;
  return 0;
}

void SetWhiteForeground(ZnObject* object) {
  const ZnColor white = {0xFFFF, 0xFFFF, 0xFFFF, 0};
  object->SetColor(0, white, nullptr);
}

template <typename T>
T* CopyOfTemplate(uint32_t slot) {
  // Null means either that the slot gave no template of type T or that memory ran out. The copy
  // has no parent set here, and each caller sets one.
  T* model = T::From(ZnObjectsTemplate(static_cast<int32_t>(slot)));
  if (model == nullptr) return nullptr;
  return new (std::nothrow) T(*model);
}

ZnGroup* NewGroup() {
  ZnGroup* model = ZnGroup::From(ZnObjectsTemplate(kZnTemplateGroup));
  if (model == nullptr) return nullptr;
  return new (std::nothrow) ZnGroup(*model, false);
}

// One bit of a 1-bit picture placed at (left, top), at the absolute point.
bool BitAt(const ZnHCBits& bits, int32_t left, int32_t top, int32_t x, int32_t y) {
  x -= left;
  y -= top;
  // Points outside the picture read as clear, so ZnHCMakeImage can sample an image and a mask of
  // different extents over the area that covers both.
  if (x < 0 || y < 0 || x >= bits.width || y >= bits.height) return false;
  size_t at = size_t(y) * bits.row_bytes + size_t(x) / 8;
  // The size and the bits come from separate places for icons and cursors, so a short bit vector
  // is caught here and its missing part reads as clear.
  if (at >= bits.bits.size()) return false;
  // The leftmost pixel is the highest bit: x = 10 reads byte 1 with the mask 0x20.
  return (bits.bits[at] & (0x80 >> (x % 8))) != 0;
}

// A sound's samples as the bytes of a ".snd" file of 8-bit linear samples,
// which the audio clip imports.
std::vector<uint8_t> SoundFile(const ZnHCSoundResource& sound) {
  std::vector<uint8_t> file;
  auto u32 = [&](uint32_t value) {
    // Numbers go out high byte first, so a rate of 22050 ends in the bytes 56 22.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(uint8_t(value >> shift));
  };
  file.insert(file.end(), {'.', 's', 'n', 'd'});
  // The offset of the samples: four magic bytes and five 32-bit words make 24. Another header word
  // would have to raise it.
  u32(24);
  u32(static_cast<uint32_t>(sound.samples.size()));
  u32(2);  // 8-bit linear
  u32(sound.rate);
  u32(1);
  for (int8_t sample : sound.samples) file.push_back(static_cast<uint8_t>(sample));
  return file;
}

}  // namespace

// ---- Pictures ---------------------------------------------------------------------------------

ZnImage* ZnHCMakeImage(const ZnHCBits& image, const ZnHCRect& image_rect, const ZnHCBits* mask,
                       const ZnHCRect* mask_rect, uint32_t id, ZnObject* parent) {
  // The image returned has its parent set but isn't yet in the parent's list; the caller has to
  // add it with AddControl or AppendChild.
  if (image.width <= 0 || image.height <= 0 || image.bits.empty()) return nullptr;
  // Decoded rows start at the left edge rounded down to 32 pixels, so a left of 40 means the first
  // column lies at 32. Using 40 would shift the picture right by 8 pixels.
  const int32_t image_left = image_rect.left & ~31;
  int32_t left = image_left, top = image_rect.top;
  int32_t right = image_left + image.width, bottom = image_rect.top + image.height;
  int32_t mask_left = 0;
  const bool with_mask = mask != nullptr && mask_rect != nullptr && mask->width > 0 && mask->height > 0;
  if (with_mask) {
    mask_left = mask_rect->left & ~31;
    // The bitmap covers image and mask together: an image from 0 to 64 and a mask from 32 to 128
    // give a width of 128.
    left = std::min(left, mask_left);
    top = std::min(top, mask_rect->top);
    right = std::max(right, mask_left + mask->width);
    bottom = std::max(bottom, mask_rect->top + mask->height);
  }
  const int32_t width = right - left, height = bottom - top;
  ZnImageBitmap* bitmap = nullptr;
  if (width <= 0 || height <= 0 || !ZnImageBitmapCreate(uint32_t(width), uint32_t(height), &bitmap)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  for (int32_t y = 0; y < height; ++y) {
    // The row is found through a byte pointer because the stride is added in bytes, not in pixels.
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bitmap->pixels) + size_t(y) * bitmap->stride);
    for (int32_t x = 0; x < width; ++x) {
      const bool black = BitAt(image, image_left, image_rect.top, left + x, top + y);
      // Without a mask the picture's own bits are the mask: no white.
      const bool masked = with_mask && BitAt(*mask, mask_left, mask_rect->top, left + x, top + y);
      // Black wins over the mask. A clear pixel is opaque white where the mask covers it and fully
      // transparent elsewhere.
      row[x] = black ? 0xFF000000u : masked ? 0xFFFFFFFFu : 0u;
    }
  }
  bitmap->has_transparency = true;
  bitmap->has_alpha = true;
  ZnImage* made = CopyOfTemplate<ZnImage>(kZnTemplateImage);
  if (made == nullptr) {
    ZnImageBitmapDestroy(bitmap);
    return nullptr;
  }
  made->SetParent(parent);
  made->SetId(id);
  made->SetRect(ZnRectangle{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<uint16_t>(width),
                            static_cast<uint16_t>(height)});
  // A failure here only drops its error and the image is still returned. The local bitmap is
  // destroyed on both paths.
  if (!made->SetBitmap(bitmap, false)) ZnExecDropPendingError();
  ZnImageBitmapDestroy(bitmap);
  return made;
}

uint32_t ZnHCMapIconId(const ZnHCStack& stack, uint16_t hypercard_id) {
  if (hypercard_id == 0) return 0;
  // The file's own icons take precedence over the built-in ones. Build makes their images under
  // the same ids, so the id can be used unchanged.
  for (const ZnHCIconResource& icon : stack.icons)
    if (icon.id == hypercard_id) return hypercard_id;
  return ZnHCBuiltInIcon(hypercard_id);
}

uint32_t ZnHCStackBuilder::MapIconId(uint16_t hypercard_id) const { return ZnHCMapIconId(hc_, hypercard_id); }

// ---- The stack --------------------------------------------------------------------------------

ZnStack* ZnHCStackBuilder::Build() {
  ZnStack* model = ZnStack::From(ZnObjectsTemplate(kZnTemplateStack));
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (model == nullptr || dispatch == nullptr) return nullptr;
  auto* stack = new (std::nothrow) ZnStack(*model);
  if (stack == nullptr) return nullptr;
  // BuildButton and BuildField take new object ids from stack_, even when the parent they are
  // given is a group, so it must be set before any part is built.
  stack_ = stack;
  ZnObject* home = dispatch->GetStacks();
  stack->SetParent(home != nullptr ? home : static_cast<ZnObject*>(dispatch));
  // New objects take the ids after the highest one of the file.
  stack->ZnObject::SetId(std::max(hc_.highest_id, kZnStackFirstId - 1));
  stack->SetFlagBits(true, kZnStackFlagDynamicPaths | kZnStackFlagHcAddressing | kZnStackFlagHcStack);
  size_t slash = hc_.name.rfind('/');
  // "Disk/Folder/Home" becomes "Home". A name ending in a slash leaves nothing, and SetName then
  // keeps the template's name.
  SetName(stack, slash == std::string::npos ? hc_.name : hc_.name.substr(slash + 1));
  SetScript(stack, hc_.script);
  stack->SetRect(ZnRectangle{0, 0, hc_.card_width, hc_.card_height});
  SetFont(stack, "helvetica", 12, kPlainStyle);
  SetTextHeight(stack, 16);

  // Backgrounds first: the cards' background contents reach their parts.
  std::vector<ZnGroup*> groups;
  std::set<uint32_t> background_bitmaps;
  for (ZnHCCardRecord& record : hc_.backgrounds) {
    // These pictures become children of their background groups, so the loop over card pictures
    // further down has to skip them.
    if (record.bitmap_id != 0) background_bitmaps.insert(record.bitmap_id);
    if (ZnGroup* group = BuildBackground(record, stack)) groups.push_back(group);
  }

  // Cards in page order when the pages give one, else in file order.
  std::map<uint32_t, bool> picture_hidden;
  auto build_card = [&](ZnHCCardRecord& record, bool marked) {
    // Noted while the cards are built and read when their pictures are made. If several cards
    // share a bitmap, the card built last decides.
    if (record.bitmap_id != 0) picture_hidden[record.bitmap_id] = (record.flags & kRecordPictureHidden) != 0;
    if (ZnCard* card = BuildCard(record, stack, marked)) stack->AppendCard(card);
  };
  if (!hc_.card_order.empty()) {
    std::map<uint32_t, ZnHCCardRecord*> by_id;
    // emplace keeps the first record when two cards have the same id.
    for (ZnHCCardRecord& record : hc_.cards) by_id.emplace(record.id, &record);
    for (const ZnHCCardOrderEntry& entry : hc_.card_order) {
      auto found = by_id.find(entry.card_id);
      if (found == by_id.end() || found->second == nullptr) continue;
      build_card(*found->second, entry.marked);
      found->second = nullptr;  // a card named twice is built once
    }
  } else {
    for (ZnHCCardRecord& record : hc_.cards) build_card(record, false);
  }

  // The groups join only now, so the stack receives the controls of its cards before the
  // backgrounds, and the card pictures after both.
  for (ZnGroup* group : groups) stack->AddControl(group);

  // Card pictures: images of the stack that their cards point at.
  for (ZnHCBitmapRecord& bitmap : hc_.bitmaps) {
    if (background_bitmaps.count(bitmap.id) != 0 || !bitmap.has_image) continue;
    // The image takes the bitmap's id, which is the id that BuildCard already put into the card's
    // pointer.
    ZnImage* image = ZnHCMakeImage(bitmap.image, bitmap.image_rect, bitmap.has_mask ? &bitmap.mask : nullptr,
                                   bitmap.has_mask ? &bitmap.mask_rect : nullptr, bitmap.id, stack);
    if (image == nullptr) continue;
    auto hidden = picture_hidden.find(bitmap.id);
    if (hidden != picture_hidden.end() && hidden->second) image->SetFlagBits(false, kZnObjectFlagVisible);
    stack->AddControl(image);
  }

  if (!hc_.icons.empty()) {
    if (ZnGroup* group = BuildResourceGroup(stack, "HC Icons")) {
      for (const ZnHCIconResource& icon : hc_.icons) {
        // Icons are 32 by 32 pixels in rows of four bytes. They are made without a mask, so their
        // clear pixels come out transparent.
        ZnHCBits bits{32, 32, 4, icon.bits};
        // The rectangle is ordered top, left, bottom, right, so y comes before x.
        ZnHCRect rect{icon.y, icon.x, icon.y + 32, icon.x + 32};
        ZnImage* image = ZnHCMakeImage(bits, rect, nullptr, nullptr, icon.id, group);
        if (image == nullptr) continue;
        SetName(image, icon.name);
        group->AppendChild(image);
      }
    }
  }
  if (!hc_.cursors.empty()) {
    if (ZnGroup* group = BuildResourceGroup(stack, "HC cursors")) {
      for (const ZnHCCursorResource& cursor : hc_.cursors) {
        ZnHCBits bits{16, 16, 2, cursor.bits};
        ZnHCBits mask{16, 16, 2, cursor.mask};
        ZnHCRect rect{cursor.y, cursor.x, cursor.y + 16, cursor.x + 16};
        // Bits and mask share one rectangle and line up pixel for pixel; clear pixels under the
        // mask become white.
        ZnImage* image = ZnHCMakeImage(bits, rect, &mask, &rect, cursor.id, group);
        if (image == nullptr) continue;
        SetName(image, cursor.name);
        image->SetHotSpot(cursor.hot_spot[0], cursor.hot_spot[1]);
        group->AppendChild(image);
      }
    }
  }

  for (const ZnHCSoundResource& sound : hc_.sounds) {
    ZnAudioClip* clip = CopyOfTemplate<ZnAudioClip>(kZnTemplateAudioClip);
    if (clip == nullptr) continue;
    clip->SetParent(stack);
    std::vector<uint8_t> file = SoundFile(sound);
    ZnStringRef name = MakeString(sound.name);
    if (!clip->Import(name != nullptr ? name : kZnEmptyString, file.data(), static_cast<uint32_t>(file.size()))) {
      ZnExecDropPendingError();
      if (name != nullptr) ZnValueRelease(name);
      // The clip isn't in the stack yet, so nothing else will delete it. An id is taken only after
      // a successful import, so a failed sound uses none up.
      delete clip;
      continue;
    }
    if (name != nullptr) ZnValueRelease(name);
    clip->SetId(stack->NewObjectId());
    SetName(clip, sound.name);
    stack->AppendAudioClip(clip);
  }

  // Option menus select their item (and show it), whatever text they took
  // since.
  for (const auto& [button, history] : menu_histories_) {
    // The map holds plain button pointers, so a button entered by BuildButton must not be deleted
    // before this loop.
    button->SetMenuHistoryRaw(history);
    button->SyncLabelWithMenuHistory();
  }

  // The stack is complete and known to the dispatch object before newStack goes out, so a handler
  // finds all its cards and controls in place.
  dispatch->AddStack(stack);
  stack->SendMessage(ZnNAME("newStack"));
  return stack;
}

ZnGroup* ZnHCStackBuilder::BuildResourceGroup(ZnStack* stack, const char* name) {
  ZnGroup* group = NewGroup();
  if (group == nullptr) return nullptr;
  group->SetParent(stack);
  group->SetId(stack->NewObjectId());
  group->SetNameFromCString(name);
  // The flag is a negative one: clearing it makes the group count as a background.
  group->SetFlagBits(false, kZnGroupFlagNotBackground);
  group->SetFlagBits(true, kZnGroupFlagShared);
  // The group joins the stack before it has any images, so callers only append children and must
  // not add it again. It stays even if none of its images can be made.
  stack->AddControl(group);
  return group;
}

// ---- Cards and backgrounds --------------------------------------------------------------------

ZnCard* ZnHCStackBuilder::BuildCard(ZnHCCardRecord& record, ZnStack* stack, bool marked) {
  ZnCard* card = CopyOfTemplate<ZnCard>(kZnTemplateCard);
  if (card == nullptr) return nullptr;
  card->SetParent(stack);
  card->SetId(record.id);
  SetName(card, record.name);
  SetScript(card, record.script);
  card->SetFlagBits((record.flags & kRecordCantDelete) != 0, kZnCardFlagCantDelete);
  card->SetFlagBits((record.flags & kRecordDontSearch) != 0, kZnCardFlagDontSearch);
  card->SetMarked(marked);
  // A card that names a background the file doesn't hold gets no pointer for it, rather than one
  // that leads nowhere.
  const bool has_background =
      std::any_of(hc_.backgrounds.begin(), hc_.backgrounds.end(),
                  [&](const ZnHCCardRecord& background) { return background.id == record.background_id; });
  if (has_background && card->AppendPointer(record.background_id) == nullptr) ZnExecDropPendingError();
  // The picture is pointed at only when its bitmap has bits to show.
  const bool has_picture =
      record.bitmap_id != 0 && std::any_of(hc_.bitmaps.begin(), hc_.bitmaps.end(), [&](const ZnHCBitmapRecord& bitmap) {
        return bitmap.id == record.bitmap_id && bitmap.has_image && !bitmap.image.bits.empty();
      });
  if (has_picture && card->AppendPointer(record.bitmap_id) == nullptr) ZnExecDropPendingError();

  std::map<uint16_t, ZnControl*> fields, buttons;
  std::vector<ZnControl*> built;
  for (const ZnHCPart& part : record.parts) {
    // Card parts belong to the stack, not to the card, which refers to them only by id through its
    // pointers.
    ZnControl* control = BuildPart(part, stack);
    if (control == nullptr) continue;
    (part.type == 2 ? fields : buttons).emplace(part.id, control);
    // This list keeps the file's order, and also holds parts whose id repeats, which emplace
    // leaves out of the map.
    built.push_back(control);
  }
  // Stands in for a background without tables. It is declared outside the lambda because the
  // lambda returns a reference to it, and find is used so that an unknown id adds no entry.
  const std::map<uint16_t, ZnControl*> none;
  auto background_parts = [&](std::map<uint32_t, std::map<uint16_t, ZnControl*>>& table) -> const auto& {
    auto found = table.find(record.background_id);
    return found == table.end() ? none : found->second;
  };
  for (const ZnHCContents& contents : record.contents) {
    // A card's contents can belong to its own parts or to those of its background. The flag picks
    // the tables, as the same part id can occur in both.
    if (contents.card_part)
      ApplyContents(contents, fields, buttons);
    else
      ApplyContents(contents, background_parts(background_fields_), background_parts(background_buttons_));
  }
  for (ZnControl* control : built) {
    stack->AddControl(control);
    // These pointers follow those of the background and the picture, so the parts come last in the
    // card's list.
    if (card->AppendPointer(control->GetId()) == nullptr) ZnExecDropPendingError();
  }
  return card;
}

ZnGroup* ZnHCStackBuilder::BuildBackground(ZnHCCardRecord& record, ZnStack* stack) {
  ZnGroup* group = NewGroup();
  if (group == nullptr) return nullptr;
  group->SetParent(stack);
  group->SetFlagBits(false, kZnGroupFlagNotBackground);
  group->SetFlagBits(true, kZnGroupFlagShared);
  // The record's id is kept because cards point at their background by that id.
  group->SetId(record.id);
  SetName(group, record.name);
  SetScript(group, record.script);
  group->SetRect(ZnRectangle{0, 0, hc_.card_width, hc_.card_height});
  group->SetFlagBits((record.flags & kRecordDontSearch) != 0, kZnGroupFlagDontSearch);
  group->SetFlagBits((record.flags & kRecordCantDelete) != 0, kZnGroupFlagCantDelete);
  if (record.bitmap_id != 0) {
    for (ZnHCBitmapRecord& bitmap : hc_.bitmaps) {
      if (bitmap.id != record.bitmap_id || !bitmap.has_image) continue;
      ZnImage* image = ZnHCMakeImage(bitmap.image, bitmap.image_rect, bitmap.has_mask ? &bitmap.mask : nullptr,
                                     bitmap.has_mask ? &bitmap.mask_rect : nullptr, bitmap.id, group);
      if (image == nullptr) break;
      if ((record.flags & kRecordPictureHidden) != 0) image->SetFlagBits(false, kZnObjectFlagVisible);
      // The picture is appended before the parts and so becomes the group's first child. The break
      // that follows leaves other bitmaps with the same id unused.
      group->AppendChild(image);
      break;
    }
  }
  // Indexing creates the tables even for a background without parts. Both references stay valid
  // while later backgrounds are added, as std::map doesn't move its entries.
  std::map<uint16_t, ZnControl*>& fields = background_fields_[record.id];
  std::map<uint16_t, ZnControl*>& buttons = background_buttons_[record.id];
  std::vector<ZnControl*> built;
  for (const ZnHCPart& part : record.parts) {
    ZnControl* control = BuildPart(part, group);
    if (control == nullptr) continue;
    (part.type == 2 ? fields : buttons).emplace(part.id, control);
    built.push_back(control);
  }
  for (const ZnHCContents& contents : record.contents) ApplyContents(contents, fields, buttons);
  for (ZnControl* control : built) group->AppendChild(control);
  return group;
}

void ZnHCStackBuilder::ApplyContents(const ZnHCContents& contents, const std::map<uint16_t, ZnControl*>& fields,
                                     const std::map<uint16_t, ZnControl*>& buttons) {
  // Fields are searched first, so contents go to the field if a button has the same id. Contents
  // for an unknown part are dropped.
  auto field = fields.find(contents.part_id);
  if (field != fields.end()) {
    BuildFieldText(contents, ZnField::From(field->second));
    return;
  }
  auto button = buttons.find(contents.part_id);
  if (button != buttons.end()) ApplyButtonContents(contents, ZnButton::From(button->second));
}

ZnControl* ZnHCStackBuilder::BuildPart(const ZnHCPart& part, ZnObject* parent) {
  if (part.type == 1) return BuildButton(part, parent);
  if (part.type == 2) return BuildField(part, parent);
  return nullptr;
}

// ---- Buttons and fields -----------------------------------------------------------------------

void ZnHCStackBuilder::ApplyPartFont(const ZnHCPart& part, ZnControl* control) {
  const uint16_t style = ZnHCConvertTextStyle(part.text_style);
  for (const ZnHCFontEntry& font : hc_.fonts) {
    if (font.id != part.text_font) continue;
    SetFont(control, font.name.c_str(), part.text_size, style);
    return;
  }
  // The part's font id isn't in the table. Size 12 and plain are what Build gave the stack, so a
  // part with just these gets no font of its own.
  if (part.text_size != 12 || style != kPlainStyle) SetFont(control, "helvetica", part.text_size, style);
}

ZnButton* ZnHCStackBuilder::BuildButton(const ZnHCPart& part, ZnObject* parent) {
  ZnButton* button = CopyOfTemplate<ZnButton>(kZnTemplateButton);
  if (button == nullptr) return nullptr;
  button->SetParent(parent);
  // The file's part id is kept only as the alternate id. It needs to be unique only within one
  // card or background, so the object gets a fresh id that is unique in the stack.
  button->SetAltIdRaw(part.id);
  button->SetId(stack_->NewObjectId());
  SetName(button, part.name);
  SetScript(button, part.script);
  button->SetRect(PartRect(part));
  // Must come before the flags below are set, or it would clear those outside the kept mask.
  KeepFlags(button, kButtonKeptFlags);
  const uint16_t w = part.flags;
  const uint16_t family = w & kPartFamily;
  button->SetFamily(family);
  // The file's bit has the opposite sense: hiliting is shared when it is clear.
  if ((w & kPartNoSharedHilite) == 0) button->SetFlagBits(true, kZnButtonFlagSharedHilite);
  if ((w & kPartShowName) != 0) button->SetFlagBits(true, kZnButtonFlagShowName);
  // A button that belongs to a family gets auto hilite even when its own bit is off.
  if ((w & kPartAutoHilite) != 0 || family != 0) button->SetFlagBits(true, kZnButtonFlagAutoHilite);
  if ((w & kPartHidden) != 0) button->SetFlagBits(false, kZnObjectFlagVisible);
  if ((w & kPartDisabled) != 0) button->SetFlagBits(true, kZnObjectFlagDisabled);

  bool uses_alignment_and_icon = true;
  switch (part.style) {
    case 0: button->SetFlagBits(true, 0x107); break;
    case 1: button->SetFlagBits(true, 0x40000147); break;
    case 2: button->SetFlagBits(true, 0xE0000167); break;
    case 3: button->SetFlagBits(true, 0x40000061); break;
    case 4: button->SetFlagBits(true, 0xC00000E7); break;
    case 5:
      button->SetFlagBits(true, 0x103);
      uses_alignment_and_icon = false;
      break;
    case 6:
      button->SetFlagBits(true, 0x104);
      uses_alignment_and_icon = false;
      break;
    case 8: button->SetFlagBits(true, 0xE0000160); break;
    case 9: button->SetFlagBits(true, 0xE0000160 | kZnButtonFlagDefault); break;
    case 10: button->SetFlagBits(true, 0x40000006); break;
    case 11:
      button->SetFlagBits(true, 0x20000365);
      button->SetMenuMode(kMenuModeOption);
      button->SetLabelWidth(part.title_width);
      // In this style the icon field holds the chosen menu item, not an icon. It is set aside
      // because contents applied later can still replace the menu text.
      menu_histories_[button] = part.icon_id;
      uses_alignment_and_icon = false;
      break;
    default: break;
  }
  uint32_t icon = 0;
  if (uses_alignment_and_icon) {
    button->SetFlagBits(true, AlignmentFlags(part.alignment));
    icon = MapIconId(part.icon_id);
  }
  if (icon != 0) {
    button->SetIconId(kZnIconIcon, icon);
    button->SetFlagBits(true, kZnButtonFlagShowIcon);
    // With an icon the part's own font, size and style are ignored in favour of this fixed small
    // label.
    SetFont(button, "textfont", 9, kPlainStyle);
    SetTextHeight(button, 12);
  } else {
    // The line height is four thirds of the size, rounded down: 12 gives 16, the stack's own pair,
    // and 10 gives 13.
    SetTextHeight(button, uint32_t(part.text_size) * 4 / 3);
    ApplyPartFont(part, button);
  }
  if ((part.text_style & kTextStyleWhite) != 0) SetWhiteForeground(button);
  // Shared hiliting is stored under card id 0. Without sharing, the state comes card by card from
  // ApplyButtonContents.
  if (button->HasFlag(kZnButtonFlagSharedHilite) && !button->SetHilite(0, (w & kPartHilite) != 0 ? 1 : 0))
    ZnExecDropPendingError();
  return button;
}

void ZnHCStackBuilder::ApplyButtonContents(const ZnHCContents& contents, ZnButton* button) {
  if (button == nullptr) return;
  // With shared hiliting, or for card 0, the contents are the button's text. Otherwise they hold
  // the hilite state of one card, where a leading "1" means on.
  if (button->HasFlag(kZnButtonFlagSharedHilite) || contents.card_id == 0) {
    if (ZnStringRef text = MakeString(contents.text)) {
      button->SetMenuText(text);
      ZnValueRelease(text);
    }
    return;
  }
  const bool hilited = !contents.text.empty() && contents.text[0] == '1';
  if (!button->SetHilite(contents.card_id, hilited ? 1 : 0)) ZnExecDropPendingError();
}

ZnField* ZnHCStackBuilder::BuildField(const ZnHCPart& part, ZnObject* parent) {
  ZnField* field = CopyOfTemplate<ZnField>(kZnTemplateField);
  if (field == nullptr) return nullptr;
  field->SetParent(parent);
  field->SetAltIdRaw(part.id);
  field->SetId(stack_->NewObjectId());
  SetName(field, part.name);
  SetScript(field, part.script);
  field->SetRect(PartRect(part));
  SetTextHeight(field, part.line_height);
  ApplyPartFont(part, field);
  KeepFlags(field, kFieldKeptFlags);
  const uint16_t w = part.flags;
  const int16_t margin = (w & kFieldWideMargins) != 0 ? kZnFieldWideMargin : kZnFieldMargin;
  field->SetMarginsRaw(margin, margin, margin, margin);
  if ((w & kFieldMultipleHilites) != 0) field->SetFlagBits(true, kZnFieldFlagMultipleHilites);
  if ((w & kFieldAutoSelect) != 0) field->SetFlagBits(true, kFieldAutoSelectTraversal);
  if ((w & kFieldShowLines) != 0) field->SetFlagBits(true, kZnFieldFlagShowLines);
  if ((w & kFieldLockText) != 0) {
    field->SetFlagBits(true, kZnFieldFlagLockText);
    if ((w & kFieldAutoSelect) == 0) field->SetFlagBits(false, kTraversalOn);
  }
  if ((w & kFieldAutoTab) != 0) field->SetFlagBits(true, kZnFieldFlagAutoTab);
  if ((w & kFieldNotFixedLineHeight) != 0) field->SetFlagBits(false, kZnFieldFlagFixedLineHeight);
  // Shared text also locks the field, whatever its own lock bit says.
  if ((w & kFieldSharedText) != 0) field->SetFlagBits(true, kZnFieldFlagSharedText | kZnFieldFlagLockText);
  if ((w & kFieldDontSearch) != 0) field->SetFlagBits(true, kZnFieldFlagDontSearch);
  if ((w & kFieldDontWrap) != 0) field->SetFlagBits(true, kZnFieldFlagDontWrap);
  if ((w & kPartHidden) != 0) field->SetFlagBits(false, kZnObjectFlagVisible);
  field->SetFlagBits(true, AlignmentFlags(part.alignment));
  switch (part.style) {
    case 0: field->SetFlagBits(true, 0x100); break;
    case 1: field->SetFlagBits(true, 0x140); break;
    case 2: field->SetFlagBits(true, 0x160); break;
    case 4: field->SetFlagBits(true, 0xE0); break;
    case 7:
      field->SetFlagBits(true, 0x160);
      // Undoes the show lines flag that may have been set from the flags word above, so the style
      // has to be handled after the flags.
      field->SetFlagBits(false, kZnFieldFlagShowLines);
      if (field->GetVScrollbar() == nullptr) field->SetScrollbarFlag(false, true);
      break;
    default: break;
  }
  if ((part.text_style & kTextStyleWhite) != 0) SetWhiteForeground(field);
  return field;
}

void ZnHCStackBuilder::BuildFieldText(const ZnHCContents& contents, ZnField* field) {
  if (field == nullptr) return;
  const std::string& text = contents.text;
  // The style runs by text offset; a style missing from the table gives
  // no font, no size and plain.
  struct Run {
    size_t from;
    const ZnHCStyleEntry* style;
  };
  std::vector<Run> runs;
  for (const ZnHCStyleRun& run : contents.runs) {
    const ZnHCStyleEntry* style = nullptr;
    // The loop doesn't stop at a match, so the last entry wins when a style number occurs twice.
    for (const ZnHCStyleEntry& entry : hc_.styles)
      if (entry.number == run.style) style = &entry;
    runs.push_back({run.offset, style});
  }
  // The search for a block's style relies on this order. Being stable, the sort keeps runs with
  // equal offsets in file order, so the later one takes effect.
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.from < b.from; });
  auto apply_style = [&](ZnBlock* block, const ZnHCStyleEntry* style) {
    if (block == nullptr || style == nullptr) return;
    for (const ZnHCFontEntry& font : hc_.fonts) {
      if (font.id != style->font_id) continue;
      if (ZnNameRef name = MakeName(font.name)) {
        block->SetTextFontValue(name);
        ZnValueRelease(name);
      }
      break;
    }
    if (style->text_size != kNoSize) block->SetTextSizeValue(style->text_size);
    if (style->text_style != kPlainStyle) block->SetTextStyleValue(style->text_style);
  };

  ZnParagraph* ring = nullptr;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    auto* paragraph = new (std::nothrow) ZnParagraph;
    if (paragraph == nullptr) break;
    paragraph->AppendTo(ring);
    // The runs that cover this paragraph cut it into blocks.
    std::vector<size_t> cuts = {start};
    // Offsets count from the start of the whole text. "HELLO" at 0 with runs at 0 and 3 is cut at
    // 0, 3 and 5, giving "HEL" and "LO".
    for (const Run& run : runs)
      if (run.from > start && run.from < end) cuts.push_back(run.from);
    cuts.push_back(end);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // An empty paragraph has a single cut left, so the loop below makes no block and the empty
    // text is set here.
    if (start == end) {
      if (ZnStringRef empty = MakeString("")) {
        if (!paragraph->SetText(empty)) ZnExecDropPendingError();
        ZnValueRelease(empty);
      }
    }
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      ZnStringRef piece = MakeString(text.substr(cuts[i], cuts[i + 1] - cuts[i]));
      if (piece == nullptr) continue;
      ZnBlock* block = paragraph->AppendText(piece);
      ZnValueRelease(piece);
      const ZnHCStyleEntry* style = nullptr;
      bool styled = false;
      for (const Run& run : runs) {
        // The last run at or before the block applies, even if it began in an earlier paragraph.
        // Text before the first run gets no style.
        if (run.from > cuts[i]) break;
        style = run.style;
        styled = true;
      }
      if (styled) apply_style(block, style);
    }
    // A final line feed still gives a last, empty paragraph: "a\n" makes two, and an empty text
    // makes one.
    if (end >= text.size()) break;
    start = end + 1;
  }
  // A background field can come through here once for each card that has contents for it, so the
  // card id goes along with the paragraphs.
  if (ring != nullptr && !field->SetTextParagraphs(ring, contents.card_id, false)) ZnExecDropPendingError();
}
