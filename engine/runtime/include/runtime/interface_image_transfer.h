// The Interface module's export and import commands: snapshots of the
// screen, of a stack window and of an object, images and their pixels
// written to files or to data, pictures and clips brought in from files,
// and the palette settings of written pictures. The rules (security, the
// files, the errors) are here; the pixels are the object model's
// (script/image_transfer_interface.h).
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"
#include "script/image_transfer_interface.h"

class ZnObjectBase;

// ---- Palette settings ----------------------------------------------------------------------

// The 216 web-safe colours.
void ZnInterfaceEvalWebSafeImagePaletteSettings(ZnExecContext& context, ZnImageTransferPalette* r_settings);
// An optimal palette of 1 to 256 colours; 706 for any other count.
void ZnInterfaceEvalOptimalImagePaletteSettings(ZnExecContext& context, int32_t count,
                                                ZnImageTransferPalette* r_settings);
// The colours of the list (one a line) copied into the settings' own
// array; 705 when the list is empty or a line is no colour.
void ZnInterfaceEvalCustomImagePaletteSettings(ZnExecContext& context, ZnStringRef colors,
                                               ZnImageTransferPalette* r_settings);
// Releases a custom palette's colours; the settings become none.
void ZnInterfaceImagePaletteSettingsFree(ZnImageTransferPalette& settings);

// ---- Exports ----------------------------------------------------------------------------------
//
// Each takes the output format (an export format id), the palette and the
// metadata array (its "density" key, dots per inch, goes into the
// picture); the plain forms give the picture's bytes, the ToFile forms
// write the path (and the mask to the mask path when one is given).
// Errors: 679 file access refused, 189 a file that cannot be opened, 190 a
// writer that failed (the output file deleted).

// The screen's area (null: all of it), 191 when no snapshot comes.
void ZnInterfaceExecExportSnapshotOfScreen(ZnExecContext& context, const ZnRectangle* rectangle, const ZnPoint* size,
                                           uint32_t format, const ZnImageTransferPalette* palette,
                                           ZnArrayRef metadata, ZnDataRef* r_data);
void ZnInterfaceExecExportSnapshotOfScreenToFile(ZnExecContext& context, const ZnRectangle* rectangle,
                                                 const ZnPoint* size, uint32_t format,
                                                 const ZnImageTransferPalette* palette, ZnArrayRef metadata,
                                                 ZnStringRef path, ZnStringRef mask_path);
// A window given by its integer id (191 otherwise, and when no snapshot
// comes).
void ZnInterfaceExecExportSnapshotOfStack(ZnExecContext& context, ZnStringRef window, ZnStringRef display,
                                          const ZnRectangle* rectangle, const ZnPoint* size, uint32_t format,
                                          const ZnImageTransferPalette* palette, ZnArrayRef metadata,
                                          ZnDataRef* r_data);
void ZnInterfaceExecExportSnapshotOfStackToFile(ZnExecContext& context, ZnStringRef window, ZnStringRef display,
                                                const ZnRectangle* rectangle, const ZnPoint* size, uint32_t format,
                                                const ZnImageTransferPalette* palette, ZnArrayRef metadata,
                                                ZnStringRef path, ZnStringRef mask_path);
// The object drawn alone (635 when it gives no picture).
void ZnInterfaceExecExportSnapshotOfObject(ZnExecContext& context, ZnObjectBase* object, const ZnRectangle* rectangle,
                                           bool with_effects, const ZnPoint* size, uint32_t format,
                                           const ZnImageTransferPalette* palette, ZnArrayRef metadata,
                                           ZnDataRef* r_data);
void ZnInterfaceExecExportSnapshotOfObjectToFile(ZnExecContext& context, ZnObjectBase* object,
                                                 const ZnRectangle* rectangle, bool with_effects, const ZnPoint* size,
                                                 uint32_t format, const ZnImageTransferPalette* palette,
                                                 ZnArrayRef metadata, ZnStringRef path, ZnStringRef mask_path);
// The image (null: the first selected object, else the last image of the
// current card): 191 for none or one that is not open, 192 for an object
// that is no image. An image that shows nothing gives empty data and
// writes no file.
void ZnInterfaceExecExportImage(ZnExecContext& context, ZnObjectBase* image, uint32_t format,
                                const ZnImageTransferPalette* palette, ZnArrayRef metadata, ZnDataRef* r_data);
void ZnInterfaceExecExportImageToFile(ZnExecContext& context, ZnObjectBase* image, uint32_t format,
                                      const ZnImageTransferPalette* palette, ZnArrayRef metadata, ZnStringRef path,
                                      ZnStringRef mask_path);

// ---- Imports --------------------------------------------------------------------------------
//
// A snapshot becomes a new image on the default stack's current card (264
// when that stack can't be modified).

// 685 when reading the screen is not allowed; no snapshot: nothing.
void ZnInterfaceExecImportSnapshotOfScreen(ZnExecContext& context, const ZnRectangle* rectangle, const ZnPoint* size);
// 261 for a window that is not an integer.
void ZnInterfaceExecImportSnapshotOfStack(ZnExecContext& context, ZnStringRef window, ZnStringRef display,
                                          const ZnRectangle* rectangle, const ZnPoint* size);
// 636 when the object gives no picture.
void ZnInterfaceExecImportSnapshotOfObject(ZnExecContext& context, ZnObjectBase* object, const ZnRectangle* rectangle,
                                           bool with_effects, const ZnPoint* size);
// A new image in the container (null: the current card) holding the
// file's picture (and the mask file's): 679, 264, 262 for a file that
// cannot be opened, 263 for one that holds no picture.
void ZnInterfaceExecImportImage(ZnExecContext& context, ZnStringRef path, ZnStringRef mask_path,
                                ZnObjectBase* container);
// A new clip of the default stack from the file: 679, 264, 262, 263.
void ZnInterfaceExecImportAudioClip(ZnExecContext& context, ZnStringRef path);
void ZnInterfaceExecImportVideoClip(ZnExecContext& context, ZnStringRef path);
