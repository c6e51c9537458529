// Image file names with density suffixes ("b@2x.png", "b@extra-high.png"
// …), the representation that gathers every density variant of a name on
// disk and hands out the one that suits the density it is drawn at, and
// the path helpers used on the way.
#pragma once

#include <cstdint>

#include "images/image_rep.h"

// The suffixes of a scale, the first tried first ("" is no suffix).
struct ZnImageDensityRow {
  float scale;
  const char* suffixes[2];
};
constexpr uint32_t kZnImageDensityRowCount = 7;
extern const ZnImageDensityRow kZnImageDensityTable[kZnImageDensityRowCount];

// Base (everything before the suffix, or before the extension), the
// extension (from the first '.' of the file part, the dot included), and
// the scale of the suffix (1.0 without one); false for an empty name.
bool ZnImageParseFileName(ZnStringRef name, ZnStringRef* r_base, ZnStringRef* r_extension, bool* r_has_density,
                          float* r_scale);
// The representation of the variant of that scale (retained for the
// caller): a listed one under the first suffix's path, else a file under
// any of the row's suffixes, keyed by the first one's path. Success with
// none when no file exists.
bool ZnImageOpenFileVariant(ZnStringRef base, ZnStringRef extension, float scale, ZnImageRep** r_rep);

struct ZnImageVariant {
  ZnImageRep* rep;  // retained
  float scale;
};
// Every variant found, in the table's order; false when none exists. The
// caller releases each and frees the array with ZnMemoryDeleteArray.
bool ZnImageCollectFileVariants(ZnStringRef base, ZnStringRef extension, ZnImageVariant** r_variants,
                                uint32_t* r_count);
// The representation for a file name: exactly its variant when it carries
// a suffix, else the listed one of that name or a density representation
// over the variants on disk. Success with none when nothing exists.
bool ZnImageOpenFileWithDensities(ZnStringRef name, ZnImageRep** r_rep);
// A density representation keyed by the name over the variants (each
// retained again).
bool ZnDensityImageRepCreate(ZnStringRef key, const ZnImageVariant* variants, uint32_t count, ZnImageRep** r_rep);

// Begins with "http://", "https://" or "ftp://", whatever the case.
bool ZnPathIsURL(ZnStringRef path);
// Begins with '/', or has ':' second.
bool ZnPathIsAbsolute(ZnStringRef path);
// Ends with '/', or is two characters with ':' second.
bool ZnPathEndsWithSeparator(ZnStringRef path);
// The folder and the name with exactly one '/' between them (none added
// after a separator, the name's leading ones dropped).
bool ZnPathJoin(ZnStringRef folder, ZnStringRef name, ZnStringRef* r_path);
// The name joined to the resource folder of the extension module that is
// running; false when no module runs (or it has no folder).
bool ZnImageResolveResourcePath(ZnStringRef name, ZnStringRef* r_path);
