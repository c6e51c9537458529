// The print properties' operations and value types (printing_properties.cpp).
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "engine/printer.h"
#include "foundation/api.h"
#include "script/property_descriptors.h"
#include "script/property_values.h"

// The destination: kZnPrinterOutput* and, for a file, its path (held).
struct ZnPrintingOutput {
  // Declares the get and set operations of the print properties, along with the records and type
  // descriptors they exchange. Getters fill a location the caller passes and setters take the new
  // value, each working on the execution context it is given. They return nothing, so a caller
  // cannot learn of a failure from a return value. Output and ranges travel as untyped record
  // pointers, while orientation, duplex and features travel as plain 32-bit integers. The device
  // features, device rectangle, printer names, page rectangle and job page have a getter only.
  uint32_t kind;
  // Copying the struct member by member duplicates this reference without retaining it, so a
  // second record that outlives the first needs a retain of its own.
  ZnStringRef path;
};

// 0 all pages, -1 the current page, -2 the selection, else that many ranges
// (allocated with ZnMemoryAllocate).
struct ZnPrintingRanges {
  // Test for a positive value before using this as a length: 3 means three entries in the array,
  // while -2 stands for the selection and would turn into a huge size if converted to unsigned.
  int32_t count;
  // Release the block with ZnMemoryDeallocate, to match its allocation. A plain copy of the struct
  // shares the pointer, so only one of the two copies may free it.
  ZnPrintRange* ranges;
};

// Descriptors for the two record types above. Because the matching operations take void pointers,
// the compiler cannot catch a record of the wrong type.
extern const ZnExecCustomTypeInfo kZnPrintingOutputType;
extern const ZnExecCustomTypeInfo kZnPrintingRangesType;
// Values of these enumerations pass through the operations as uint32_t, so the signatures alone
// don't tell an orientation from a duplex mode. The link type and bookmark state have no get or
// set operation in this header.
extern const ZnExecEnumTypeInfo kZnPrintingOrientationType;
extern const ZnExecEnumTypeInfo kZnPrintingDuplexType;
extern const ZnExecEnumTypeInfo kZnPrintingLinkTypeType;
extern const ZnExecEnumTypeInfo kZnPrintingBookmarkStateType;
// A set fits in one uint32_t, which is how the device features getter returns it.
extern const ZnExecSetTypeInfo kZnPrintingFeaturesType;

void ZnPrintingGetPrintDeviceName(ZnExecContext& context, ZnStringRef* r_value);
void ZnPrintingSetPrintDeviceName(ZnExecContext& context, ZnStringRef value);
void ZnPrintingGetPrintDeviceSettings(ZnExecContext& context, ZnDataRef* r_value);
void ZnPrintingSetPrintDeviceSettings(ZnExecContext& context, ZnDataRef value);
void ZnPrintingGetPrintDeviceFeatures(ZnExecContext& context, uint32_t* r_value);
// The record must point to a ZnPrintingOutput, not to its path or kind.
void ZnPrintingGetPrintDeviceOutput(ZnExecContext& context, void* r_record);
void ZnPrintingSetPrintDeviceOutput(ZnExecContext& context, const void* record);
void ZnPrintingGetPrintDeviceRectangle(ZnExecContext& context, ZnRectangle* r_value);
// Error 684 when the secure mode forbids printing.
void ZnPrintingGetPrinterNames(ZnExecContext& context, ZnStringRef* r_value);
void ZnPrintingGetPrintCommand(ZnExecContext& context, ZnStringRef* r_value);
void ZnPrintingSetPrintCommand(ZnExecContext& context, ZnStringRef value);
void ZnPrintingGetPrintFontTable(ZnExecContext& context, ZnStringRef* r_value);
void ZnPrintingSetPrintFontTable(ZnExecContext& context, ZnStringRef value);
void ZnPrintingGetPrintPageOrientation(ZnExecContext& context, uint32_t* r_value);
void ZnPrintingSetPrintPageOrientation(ZnExecContext& context, uint32_t value);
void ZnPrintingGetPrintRotated(ZnExecContext& context, bool* r_value);
void ZnPrintingSetPrintRotated(ZnExecContext& context, bool value);
void ZnPrintingGetPrintPageSize(ZnExecContext& context, ZnPropertyPair* r_value);
void ZnPrintingSetPrintPageSize(ZnExecContext& context, const ZnPropertyPair* value);
void ZnPrintingGetPrintPageScale(ZnExecContext& context, double* r_value);
void ZnPrintingSetPrintPageScale(ZnExecContext& context, double value);
void ZnPrintingGetPrintPageRectangle(ZnExecContext& context, ZnRectangle* r_value);
void ZnPrintingGetPrintJobName(ZnExecContext& context, ZnStringRef* r_value);
void ZnPrintingSetPrintJobName(ZnExecContext& context, ZnStringRef value);
void ZnPrintingGetPrintJobCopies(ZnExecContext& context, int32_t* r_value);
void ZnPrintingSetPrintJobCopies(ZnExecContext& context, int32_t value);
void ZnPrintingGetPrintJobCollate(ZnExecContext& context, bool* r_value);
void ZnPrintingSetPrintJobCollate(ZnExecContext& context, bool value);
void ZnPrintingGetPrintJobColor(ZnExecContext& context, bool* r_value);
void ZnPrintingSetPrintJobColor(ZnExecContext& context, bool value);
void ZnPrintingGetPrintJobDuplex(ZnExecContext& context, uint32_t* r_value);
void ZnPrintingSetPrintJobDuplex(ZnExecContext& context, uint32_t value);
// The record must point to a ZnPrintingRanges, whose count has to be read before its array.
void ZnPrintingGetPrintJobRanges(ZnExecContext& context, void* r_record);
void ZnPrintingSetPrintJobRanges(ZnExecContext& context, const void* record);
// None before the first page of an open job.
void ZnPrintingGetPrintJobPage(ZnExecContext& context, int32_t** x_value);
void ZnPrintingGetPrintCardBorders(ZnExecContext& context, bool* r_value);
void ZnPrintingSetPrintCardBorders(ZnExecContext& context, bool value);
// Horizontal, vertical.
void ZnPrintingGetPrintGutters(ZnExecContext& context, ZnPropertyPair* r_value);
void ZnPrintingSetPrintGutters(ZnExecContext& context, const ZnPropertyPair* value);
void ZnPrintingGetPrintMargins(ZnExecContext& context, ZnPropertyQuad* r_value);
void ZnPrintingSetPrintMargins(ZnExecContext& context, const ZnPropertyQuad* value);
void ZnPrintingGetPrintRowsFirst(ZnExecContext& context, bool* r_value);
void ZnPrintingSetPrintRowsFirst(ZnExecContext& context, bool value);
void ZnPrintingGetPrintScale(ZnExecContext& context, double* r_value);
void ZnPrintingSetPrintScale(ZnExecContext& context, double value);
