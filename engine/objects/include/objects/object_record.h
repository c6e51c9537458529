// The common object record: what every object writes first in a stack file,
// a clipboard blob or a project stream, before its class's own record, and
// the tagged extension block at its end that older readers can skip.
//
// The record is kept apart from the objects themselves: an object fills a
// ZnObjectRecord with its fields before a save, and takes them back after a
// load. Load changes only what the data holds, so the object fills the record
// with its current values before a load too. The record owns every value it
// holds and releases them when it goes.
//
// Versions are the stack-file versions: the record has thresholds at 1301
// (text attributes by logical font index), 2700 (extension block, opacity,
// check byte, full ink range), 5500 (tooltip in UTF-8) and 7000 (compact
// UTF-8 strings; property sets move out of the record). 8000 and 8100 write
// what 7000 writes.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/geometry.h"
#include "foundation/api.h"
#include "objects/io_status.h"
#include "objects/object_flags.h"

class ZnIOHandle;
class ZnObjectInputStream;
class ZnObjectOutputStream;

// Bits of the object's flags word that the record itself sets while saving.
enum : uint32_t {
  kZnObjectFlagHasTextAttributes = 0x08,
  // A new object: visible, threeD, opaque and showBorder.
  kZnObjectFlagsDefault = 0x960,
};

// The saved extra-flags word: the pattern count in bits 0-3, then one bit
// for each optional field.
enum : uint16_t {
  kZnObjectRecordPatternCountMask = 0x000F,
  kZnObjectRecordHasExtension = 0x0010,
  kZnObjectRecordHasOpacity = 0x0020,
  kZnObjectRecordNoFocusBorder = 0x0040,
  kZnObjectRecordExtraBit1 = 0x0080,
  // Below 7000: the script is not in its usual place (in the extension
  // block, or after the ink with a 4-byte length).
  kZnObjectRecordScriptMoved = 0x0100,
  kZnObjectRecordCantSelect = 0x0200,
  kZnObjectRecordHasInk = 0x0400,
  kZnObjectRecordHasAltId = 0x0800,
  kZnObjectRecordHasTooltip = 0x1000,
  kZnObjectRecordHasShadowOffset = 0x2000,
  kZnObjectRecordHasBorderWidth = 0x4000,
  kZnObjectRecordHasPropertySets = 0x8000,
};

// The parts of the base extension record, its tag's bits.
enum : uint32_t {
  kZnObjectExtensionPropertySets = 0x01,
  kZnObjectExtensionBehavior = 0x02,
  kZnObjectExtensionEffects = 0x04,
  kZnObjectExtensionLayerMode = 0x08,
  kZnObjectExtensionTextAttributes = 0x10,
  kZnObjectExtensionTheme = 0x20,
};

// Bits of the object's extra flags byte and text attribute flags that the
// record reads.
enum : uint8_t {
  kZnObjectExtraBit1 = 0x02,
  // Text font, style and size all explicit.
  kZnObjectTextAttributesExplicit = 0x07,
};

struct ZnObjectRecordColor {
  ZnColor color;
  // The text the colour was given as, or null.
  ZnStringRef name;
};

// A custom property set whose values hold nested arrays, by its place in the
// object's list of sets: 1 the default set, 2 and on the named sets in list
// order. Below 7000 the nested arrays travel in the extension block; their
// scalar neighbours stay in the flat form.
struct ZnObjectRecordPropertySet {
  uint32_t position;
  ZnArrayRef values;
};

// A control's bitmap effects, part 4 of the extension block: the effects'
// own code measures, writes and reads them.
class ZnObjectRecordEffects {
 public:
  virtual ~ZnObjectRecordEffects() = default;
  virtual uint32_t Measure(uint32_t version) = 0;
  virtual int32_t Write(ZnObjectOutputStream& stream, uint32_t version) = 0;
  virtual int32_t Read(ZnObjectInputStream& stream, uint32_t version) = 0;
};

class ZnObjectRecord {
 public:
  ZnObjectRecord();
  ~ZnObjectRecord();
  ZnObjectRecord(const ZnObjectRecord&) = delete;
  ZnObjectRecord& operator=(const ZnObjectRecord&) = delete;

  // Setters retain the new value and release the old one.
  void SetName(ZnNameRef name);
  void SetScript(ZnStringRef script);
  void SetTooltip(ZnStringRef tooltip);
  void SetDefaultPropertySet(ZnArrayRef values);
  void SetBehaviorStackName(ZnStringRef name);
  void SetTheme(ZnStringRef theme_name, ZnStringRef theme_class_name);
  // Room for count colours (black, no names) and count pattern ids (0),
  // replacing what was there; false when memory runs out.
  bool SetColorCount(uint16_t count);
  bool SetPatternCount(uint8_t count);
  // Appends a set (the values retained); false when memory runs out.
  bool AddNestedPropertySet(uint32_t position, ZnArrayRef values);

  uint32_t id = 0;
  ZnNameRef name;
  uint32_t flags = kZnObjectFlagsDefault;
  uint16_t text_height = 0;
  ZnStringRef script;
  // Bit i (0-7): colour index i present; bit 8 + i: pattern index i.
  uint16_t color_pattern_bits = 0;
  uint16_t color_count = 0;
  ZnObjectRecordColor* colors = nullptr;
  uint8_t pattern_count = 0;
  uint32_t* pattern_ids = nullptr;
  ZnRectangle rect = {};
  // Added to x and y as they are written (groups and clipboard copies set it
  // while their children are written).
  int16_t save_offset_x = 0;
  int16_t save_offset_y = 0;
  uint8_t extra_flags = 0;
  uint8_t border_width = 2;
  int8_t shadow_offset = 4;
  uint8_t ink = 3;
  uint8_t opacity = 100;
  uint16_t alt_id = 0;
  ZnStringRef tooltip;

  // Text attributes. For a save, has_text_attributes is the object's answer
  // (it sets font, style or size, the unicode-text bit or a text height, or
  // its parent has the unicode-text bit) and logical_font_index the index of
  // its effective font in the stack's table. A load sets text_attr_flags to
  // 7 when attributes follow (else 0: the object adds its parent's bit 7),
  // and delivers the index read (has_logical_font_index), or below 1301 the
  // font name, size and style.
  bool has_text_attributes = false;
  uint8_t text_attr_flags = 0;
  uint16_t logical_font_index = 0;
  bool has_logical_font_index = false;
  ZnStringRef legacy_font_name = nullptr;
  uint16_t legacy_text_size = 0;
  uint16_t legacy_text_style = 0;

  // Custom property sets: whether the object has any, the default set's
  // values in the flat form (below 7000; a load makes a new mutable array),
  // and the sets holding nested arrays (below 7000, extension part 1; a load
  // delivers each position with a new array of the nested elements, for the
  // object to merge into the set at that position).
  bool has_property_sets = false;
  ZnArrayRef default_property_set = nullptr;
  uint32_t nested_property_set_count = 0;
  ZnObjectRecordPropertySet* nested_property_sets = nullptr;

  // The behavior reference: the button id and the stack's name.
  bool has_behavior = false;
  uint32_t behavior_button_id = 0;
  ZnStringRef behavior_stack_name = nullptr;

  // Controls: the bitmap effects (not owned; a save writes them when set, a
  // load reads part 4 through them, and without them passes over the rest of
  // the base extension record), and the layer mode (low three bits;
  // layer_mode_read set when a load found it).
  bool is_control = false;
  ZnObjectRecordEffects* effects = nullptr;
  uint8_t layer_mode = 0;
  bool layer_mode_read = false;

  // The theme and the theme class as the names of their enumeration values;
  // null (both) for an object that sets neither.
  ZnStringRef theme_name = nullptr;
  ZnStringRef theme_class_name = nullptr;

 private:
  void ReleaseColors();
  void ReleaseNestedPropertySets();
};

// The extension block of the object's class: what the class writes and reads
// there (its own tagged record, then the base part). The default writes an
// empty record of its own before the base part and passes over the one it
// finds when reading.
class ZnObjectRecordExtensions {
 public:
  virtual ~ZnObjectRecordExtensions() = default;
  virtual int32_t Save(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id, uint32_t version);
  virtual int32_t Load(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version, uint32_t length);
};

// Whether the record gets an extension block.
bool ZnObjectRecordNeedsExtension(const ZnObjectRecord& record, bool force_extension, uint32_t version);
// The extra-flags word a save writes.
uint16_t ZnObjectRecordExtraFlagsWord(const ZnObjectRecord& record, bool force_extension, uint32_t version);
// The flags word a save writes.
uint32_t ZnObjectRecordFlagsWord(const ZnObjectRecord& record, bool force_extension, uint32_t version);
// The check byte after the record: a fixed function of the written id and
// flags; readers skip it.
uint8_t ZnObjectRecordCheckByte(uint32_t id, uint32_t flags);

// Writes the record (without_id writes 0 for the id; force_extension asks
// for the extension block from 2700 on). The class's extension block comes
// from extensions, or the default when it is null.
int32_t ZnObjectRecordSave(ZnIOHandle* handle, const ZnObjectRecord& record, bool without_id, bool force_extension,
                           uint32_t version, ZnObjectRecordExtensions* extensions);
// Reads the record into the fields; 2 on a failure (the record then holds
// what was read so far).
int32_t ZnObjectRecordLoad(ZnIOHandle* handle, ZnObjectRecord& record, uint32_t version,
                           ZnObjectRecordExtensions* extensions);

// A text in the form that the version gives texts such as the tooltip and
// a stack's label: below 5500 native bytes with a NUL, up to 6999 UTF-8
// bytes with a NUL (both with a 2-byte length counting the NUL), from 7000
// the compact UTF-8 form.
int32_t ZnObjectRecordWriteText(ZnStringRef text, ZnIOHandle* handle, uint32_t version);
int32_t ZnObjectRecordReadText(ZnStringRef* r_text, ZnIOHandle* handle, uint32_t version);

// The base part of the extension block: one tagged record whose tag holds a
// bit per part present and whose body holds the parts in bit order; nothing
// at all when no part is present.
int32_t ZnObjectRecordSaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, uint32_t version);
// Reads the base part from a block of `length` bytes (0: nothing), then
// moves to its end, passing over parts it does not know.
int32_t ZnObjectRecordLoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                     uint32_t length);
// An empty record of the class's own (tag 0, length 0), then the base part;
// and the reader that passes over the class's record and reads the base part.
int32_t ZnObjectRecordSaveWithPrefix(ZnObjectOutputStream& stream, const ZnObjectRecord& record, uint32_t version);
int32_t ZnObjectRecordLoadExtensionBlock(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                         uint32_t length);
