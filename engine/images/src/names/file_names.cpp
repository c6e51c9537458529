// Density suffixes in file names, and opening the variants of a name.
#include <new>
#include <vector>

#include "engine/system_services.h"
#include "foundation/error.h"
#include "foundation/value.h"
#include "images/file_names.h"
#include "names/unit_text.h"

// Maps density suffixes in file names to scales and opens the files that exist for a name.
// ZnImageParseFileName splits a name into base, suffix and extension, and ZnImageOpenFileVariant
// puts them together again for one row of this table. ZnImageCollectFileVariants does that for
// each row, in ascending scale, and ZnImageOpenFileWithDensities joins the results into one image.
// A row's first suffix also forms the key under which its file is found again, so changing it
// changes the keys.
const ZnImageDensityRow kZnImageDensityTable[kZnImageDensityRowCount] = {
    {0.25f, {"@ultra-low", nullptr}}, {0.5f, {"@extra-low", nullptr}}, {0.75f, {"@low", nullptr}},
    {1.0f, {"@medium", ""}},          {1.5f, {"@high", nullptr}},      {2.0f, {"@extra-high", "@2x"}},
    {4.0f, {"@ultra-high", nullptr}},
};

namespace {

std::u16string UnitsOf(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// The table's row of a suffix (exact, case-sensitive), or null.
const ZnImageDensityRow* RowOfSuffix(const std::u16string& suffix) {
  for (const ZnImageDensityRow& row : kZnImageDensityTable) {
    for (const char* candidate : row.suffixes) {
      // The empty suffix of the 1.0 row is left out, as it stands for a name without any suffix.
      if (candidate != nullptr && candidate[0] != 0 && UnitsOf(candidate) == suffix) return &row;
    }
  }
  return nullptr;
}

const ZnImageDensityRow* RowOfScale(float scale) {
  for (const ZnImageDensityRow& row : kZnImageDensityTable) {
    // Exact comparison works because the table's scales are exact in binary; a computed scale that
    // is slightly off finds no row.
    if (row.scale == scale) return &row;
  }
  return nullptr;
}

bool PathOf(ZnStringRef base, const char* suffix, ZnStringRef extension, ZnStringRef* r_path) {
  return ZnImageStringOf(ZnImageUnitsOf(base) + UnitsOf(suffix) + ZnImageUnitsOf(extension), r_path);
}

}  // namespace

bool ZnImageParseFileName(ZnStringRef name, ZnStringRef* r_base, ZnStringRef* r_extension, bool* r_has_density,
                          float* r_scale) {
  std::u16string text = ZnImageUnitsOf(name);
  if (text.empty()) return false;
  size_t slash = text.rfind(u'/');
  size_t file = slash == std::u16string::npos ? 0 : slash + 1;
  // The first dot after the last slash counts, so "a.b.png" has the extension ".b.png" and a dot
  // in a folder's name is ignored.
  size_t dot = text.find(u'.', file);
  size_t stem_end = dot == std::u16string::npos ? text.size() : dot;
  const ZnImageDensityRow* row = nullptr;
  size_t base_end = stem_end;
  // For a name such as ".png" the stem is empty, and stem_end - 1 could wrap round below zero.
  size_t at = stem_end > file ? text.rfind(u'@', stem_end - 1) : std::u16string::npos;
  // An @ in a folder's name lies before file and is no suffix.
  if (at != std::u16string::npos && at >= file) {
    row = RowOfSuffix(text.substr(at, stem_end - at));
    if (row != nullptr) base_end = at;
  }
  ZnStringRef base = nullptr;
  if (!ZnImageStringOf(text.substr(0, base_end), &base)) return false;
  if (!ZnImageStringOf(text.substr(stem_end), r_extension)) {
    ZnValueRelease(base);
    return false;
  }
  *r_base = base;
  *r_has_density = row != nullptr;
  *r_scale = row != nullptr ? row->scale : 1.0f;
  return true;
}

// False means an unknown scale or a failure. A variant with no file is a success that leaves
// *r_rep null, so callers must test both.
bool ZnImageOpenFileVariant(ZnStringRef base, ZnStringRef extension, float scale, ZnImageRep** r_rep) {
  const ZnImageDensityRow* row = RowOfScale(scale);
  if (row == nullptr) return false;
  *r_rep = nullptr;
  ZnStringRef key = nullptr;
  if (!PathOf(base, row->suffixes[0], extension, &key)) return false;
  ZnImageRep* rep = nullptr;
  bool ok = true;
  if (ZnImageRepFind(key, &rep)) {
    *r_rep = ZnImageRepRetain(rep);
  } else {
    for (const char* suffix : row->suffixes) {
      if (suffix == nullptr) continue;
      ZnStringRef path = nullptr;
      if (!PathOf(base, suffix, extension, &path)) {
        ok = false;
        break;
      }
      bool exists = ZnSPathExists(path, true);
      // Whichever suffix the file has, it is found again under the first.
      if (exists) ok = ZnImageRepCreateWithFile(path, key, r_rep);
      ZnValueRelease(path);
      // The first existing file wins: with both present, "@extra-high" is taken and "@2x" is not
      // looked for.
      if (exists) break;
    }
  }
  ZnValueRelease(key);
  return ok;
}

// False also when no variant was found; the caller tells this from a failure by the pending error.
// On success the array and a reference to each image pass to the caller.
bool ZnImageCollectFileVariants(ZnStringRef base, ZnStringRef extension, ZnImageVariant** r_variants,
                                uint32_t* r_count) {
  ZnImageVariant found[kZnImageDensityRowCount];
  uint32_t count = 0;
  bool ok = true;
  for (const ZnImageDensityRow& row : kZnImageDensityTable) {
    ZnImageRep* rep = nullptr;
    if (!ZnImageOpenFileVariant(base, extension, row.scale, &rep)) {
      ok = false;
      break;
    }
    if (rep != nullptr) found[count++] = {rep, row.scale};
  }
  ZnImageVariant* variants = nullptr;
  if (ok && count > 0 && ZnMemoryNewArray(count, variants)) {
    for (uint32_t i = 0; i < count; ++i) variants[i] = found[i];
    *r_variants = variants;
    *r_count = count;
    return true;
  }
  // Reached with nothing handed out, so the references gathered so far are dropped here.
  for (uint32_t i = 0; i < count; ++i) ZnImageRepRelease(found[i].rep);
  return false;
}

// A name with a density opens that density alone, and one without gathers all of them. When no
// file exists the result is true with *r_rep null.
bool ZnImageOpenFileWithDensities(ZnStringRef name, ZnImageRep** r_rep) {
  ZnStringRef base = nullptr, extension = nullptr;
  bool has_density = false;
  float scale = 1.0f;
  if (!ZnImageParseFileName(name, &base, &extension, &has_density, &scale)) return false;
  *r_rep = nullptr;
  bool ok = true;
  ZnImageRep* listed = nullptr;
  if (has_density) {
    ok = ZnImageOpenFileVariant(base, extension, scale, r_rep);
  } else if (ZnImageRepFind(name, &listed)) {
    *r_rep = ZnImageRepRetain(listed);
  } else {
    ZnImageVariant* variants = nullptr;
    uint32_t count = 0;
    if (ZnImageCollectFileVariants(base, extension, &variants, &count)) {
      ok = ZnDensityImageRepCreate(name, variants, count, r_rep);
      // The references from the collection are dropped whether or not the joint image was created,
      // and then the array itself.
      for (uint32_t i = 0; i < count; ++i) ZnImageRepRelease(variants[i].rep);
      ZnMemoryDeleteArray(variants);
    } else {
      // No variant is no failure, unless memory ran out.
      ok = !ZnErrorIsPending();
    }
  }
  ZnValueRelease(base);
  ZnValueRelease(extension);
  return ok;
}
