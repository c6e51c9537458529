// Transforms of a file's colour space into sRGB, the screen's.
#include "images/color_transform.h"

#include <new>

#include "colour/lcms_library.h"

// Builds an lcms2 transform from a described colour space to sRGB and runs it over a bitmap in
// place, row by row. Creation opens the input profile, checks that it is RGB or CMYK, and keeps
// the transform with the function table that made it and a note of whether the input is CMYK.
// Applying and destroying go through that table. Each failure on the way gives null, after closing
// what was opened.
struct ZnColorTransform {
  const ZnLcmsFunctions* lcms;
  cmsHTRANSFORM transform;
  bool cmyk;
};

namespace {

cmsHPROFILE OpenInputProfile(const ZnLcmsFunctions& lcms, const ZnColorSpaceInfo& info) {
  switch (info.kind) {
    case kZnColorSpaceICC:
      if (info.profile == nullptr || info.profile_length == 0) return nullptr;
      return lcms.OpenProfileFromMem(info.profile, info.profile_length);
    case kZnColorSpaceSRGB:
      return lcms.Create_sRGBProfile();
    case kZnColorSpaceCalibrated: {
      // Written as a negation so that NaN is refused along with zero and negative values.
      if (!(info.gamma > 0)) return nullptr;
      cmsCIExyY white = {info.white_x, info.white_y, 1.0};
      cmsCIExyYTRIPLE primaries = {{info.red_x, info.red_y, 1.0}, {info.green_x, info.green_y, 1.0},
                                   {info.blue_x, info.blue_y, 1.0}};
      // The file gamma encodes; the profile's curve decodes.
      cmsToneCurve* curve = lcms.BuildGamma(nullptr, 1.0 / info.gamma);
      if (curve == nullptr) return nullptr;
      // One curve serves all three channels, so it is freed once.
      cmsToneCurve* curves[3] = {curve, curve, curve};
      cmsHPROFILE profile = lcms.CreateRGBProfile(&white, &primaries, curves);
      lcms.FreeToneCurve(curve);
      return profile;
    }
    default:
      return nullptr;
  }
}

}  // namespace

ZnColorTransform* ZnColorTransformCreate(const ZnColorSpaceInfo& info) {
  const ZnLcmsFunctions* lcms = ZnLcmsLoad(nullptr);
  if (lcms == nullptr) return nullptr;
  cmsHPROFILE input = OpenInputProfile(*lcms, info);
  if (input == nullptr) return nullptr;
  cmsColorSpaceSignature space = lcms->GetColorSpace(input);
  // Applying reads 4 bytes a pixel, which suits BGRA and CMYK; grey, Lab and other profiles are
  // refused.
  if (space != cmsSigRgbData && space != cmsSigCmykData) {
    lcms->CloseProfile(input);
    return nullptr;
  }
  bool cmyk = space == cmsSigCmykData;
  cmsHPROFILE output = lcms->Create_sRGBProfile();
  cmsHTRANSFORM transform = nullptr;
  if (output != nullptr) {
    // The caller's intent counts just for sRGB input and within lcms2's four standard values;
    // otherwise it is perceptual.
    uint32_t intent = info.kind == kZnColorSpaceSRGB && info.intent <= INTENT_ABSOLUTE_COLORIMETRIC
                          ? info.intent
                          : INTENT_PERCEPTUAL;
    // Output has the size and layout of bitmap pixels, which lets a row be converted onto itself.
    // For RGB, alpha must be copied by request; for CMYK the fourth byte is ink, not alpha.
    transform = lcms->CreateTransform(input, cmyk ? TYPE_CMYK_8 : TYPE_BGRA_8, output, TYPE_BGRA_8, intent,
                                      cmyk ? 0 : cmsFLAGS_COPY_ALPHA);
    // An lcms2 transform does not need its profiles once it is made.
    lcms->CloseProfile(output);
  }
  lcms->CloseProfile(input);
  if (transform == nullptr) return nullptr;
  auto* result = new (std::nothrow) ZnColorTransform{lcms, transform, cmyk};
  if (result == nullptr) lcms->DeleteTransform(transform);
  return result;
}

void ZnColorTransformDestroy(ZnColorTransform* transform) {
  if (transform == nullptr) return;
  transform->lcms->DeleteTransform(transform->transform);
  delete transform;
}

bool ZnColorTransformApply(ZnColorTransform* transform, ZnImageBitmap* bitmap) {
  if (transform == nullptr) return false;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    transform->lcms->DoTransform(transform->transform, row, row, bitmap->width);
    // The black channel sat where alpha goes: CMYK pixels are opaque.
    if (transform->cmyk) {
      for (uint32_t x = 0; x < bitmap->width; ++x) row[x] |= 0xFF000000u;
    }
  }
  return true;
}

bool ZnColorManagementIsAvailable(const char** r_failure) { return ZnLcmsLoad(r_failure) != nullptr; }
