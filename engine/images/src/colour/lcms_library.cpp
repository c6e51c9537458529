// Opens lcms2 once, through the platform's library loader, and takes the
// few functions the transforms use.
#include "colour/lcms_library.h"

#include <string>

#include "winapi/library_loader.h"

namespace {

ZnLcmsFunctions g_functions = {};

#define ZN_LCMS_SYMBOL(field, name) {name, reinterpret_cast<void**>(&g_functions.field)}
const ZnLibrarySymbol kSymbols[] = {
    ZN_LCMS_SYMBOL(OpenProfileFromMem, "cmsOpenProfileFromMem"),
    ZN_LCMS_SYMBOL(Create_sRGBProfile, "cmsCreate_sRGBProfile"),
    ZN_LCMS_SYMBOL(CreateRGBProfile, "cmsCreateRGBProfile"),
    ZN_LCMS_SYMBOL(BuildGamma, "cmsBuildGamma"),
    ZN_LCMS_SYMBOL(FreeToneCurve, "cmsFreeToneCurve"),
    ZN_LCMS_SYMBOL(CloseProfile, "cmsCloseProfile"),
    ZN_LCMS_SYMBOL(GetColorSpace, "cmsGetColorSpace"),
    ZN_LCMS_SYMBOL(CreateTransform, "cmsCreateTransform"),
    ZN_LCMS_SYMBOL(DoTransform, "cmsDoTransform"),
    ZN_LCMS_SYMBOL(DeleteTransform, "cmsDeleteTransform"),
};
#undef ZN_LCMS_SYMBOL

ZnLibraryImports g_imports = {"liblcms2.so.2", kSymbols, sizeof kSymbols / sizeof kSymbols[0], nullptr};

bool g_tried = false;
bool g_loaded = false;
std::string g_failure;

}  // namespace

const ZnLcmsFunctions* ZnLcmsLoad(const char** r_failure) {
  if (!g_tried) {
    g_tried = true;
    // The library stays open for the rest of the run.
    g_loaded = ZnLibraryImportsLoad(&g_imports, &g_failure);
  }
  if (r_failure != nullptr) *r_failure = g_loaded ? nullptr : g_failure.c_str();
  return g_loaded ? &g_functions : nullptr;
}
