// Colour profiles the tests make and apply with lcms2 (linked into the
// tests; the library opens it by name).
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <vector>

#include "peer_tools.h"

// An RGB profile with a linear curve and the sRGB primaries, as ICC bytes.
inline Bytes LinearProfile() {
  cmsCIExyY white = {0.3127, 0.3290, 1.0};
  cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(linear);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// The pixels as lcms converts them from the profile to sRGB.
inline std::vector<uint32_t> ThroughProfile(const Bytes& profile, const std::vector<uint32_t>& pixels) {
  cmsHPROFILE input = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
  cmsHPROFILE output = cmsCreate_sRGBProfile();
  cmsHTRANSFORM transform = cmsCreateTransform(input, TYPE_BGRA_8, output, TYPE_BGRA_8, INTENT_PERCEPTUAL,
                                               cmsFLAGS_COPY_ALPHA);
  std::vector<uint32_t> converted(pixels.size());
  cmsDoTransform(transform, pixels.data(), converted.data(), cmsUInt32Number(pixels.size()));
  cmsDeleteTransform(transform);
  cmsCloseProfile(input);
  cmsCloseProfile(output);
  return converted;
}

