// lcms2, loaded by its soname at the first use (Debian ships
// it only as a shared object, and the engine links no shared library
// beyond the C library's).
#pragma once

#include <lcms2.h>

struct ZnLcmsFunctions {
  decltype(&cmsOpenProfileFromMem) OpenProfileFromMem;
  decltype(&cmsCreate_sRGBProfile) Create_sRGBProfile;
  decltype(&cmsCreateRGBProfile) CreateRGBProfile;
  decltype(&cmsBuildGamma) BuildGamma;
  decltype(&cmsFreeToneCurve) FreeToneCurve;
  decltype(&cmsCloseProfile) CloseProfile;
  decltype(&cmsGetColorSpace) GetColorSpace;
  decltype(&cmsCreateTransform) CreateTransform;
  decltype(&cmsDoTransform) DoTransform;
  decltype(&cmsDeleteTransform) DeleteTransform;
};

// The functions, or null when the library or one of them is missing (the
// reason stays in r_failure).
const ZnLcmsFunctions* ZnLcmsLoad(const char** r_failure);
