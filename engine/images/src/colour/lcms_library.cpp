// Opens lcms2 once and takes the few functions the transforms use.
#include "colour/lcms_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

constexpr const char* kSoname = "liblcms2.so.2";

struct Library {
  bool tried = false;
  bool loaded = false;
  ZnLcmsFunctions functions = {};
  char failure[256] = {};
};

Library g_library;

template <typename T>
bool Take(void* handle, const char* name, T* r_function) {
  *r_function = reinterpret_cast<T>(dlsym(handle, name));
  if (*r_function != nullptr) return true;
  std::snprintf(g_library.failure, sizeof g_library.failure, "%s: no %s", kSoname, name);
  return false;
}

void Load() {
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    std::snprintf(g_library.failure, sizeof g_library.failure, "cannot load %s: %s", kSoname,
                  reason != nullptr ? reason : "not found");
    return;
  }
  ZnLcmsFunctions& f = g_library.functions;
  g_library.loaded = Take(handle, "cmsOpenProfileFromMem", &f.OpenProfileFromMem) &&
                     Take(handle, "cmsCreate_sRGBProfile", &f.Create_sRGBProfile) &&
                     Take(handle, "cmsCreateRGBProfile", &f.CreateRGBProfile) &&
                     Take(handle, "cmsBuildGamma", &f.BuildGamma) && Take(handle, "cmsFreeToneCurve", &f.FreeToneCurve) &&
                     Take(handle, "cmsCloseProfile", &f.CloseProfile) &&
                     Take(handle, "cmsGetColorSpace", &f.GetColorSpace) &&
                     Take(handle, "cmsCreateTransform", &f.CreateTransform) &&
                     Take(handle, "cmsDoTransform", &f.DoTransform) &&
                     Take(handle, "cmsDeleteTransform", &f.DeleteTransform);
  // The library stays open for the rest of the run.
}

}  // namespace

const ZnLcmsFunctions* ZnLcmsLoad(const char** r_failure) {
  if (!g_library.tried) {
    g_library.tried = true;
    Load();
  }
  if (r_failure != nullptr) *r_failure = g_library.loaded ? nullptr : g_library.failure;
  return g_library.loaded ? &g_library.functions : nullptr;
}
