// The two fixed byte translations between the native character set
// (Windows-1252) and Mac OS Roman: native strings of stack files written on
// the other platform, and the isoToMac and macToIso functions of scripts.
//
// Each maps every byte to one byte: ASCII and the shared controls to
// themselves, the letters and signs of 128-255 to the byte of the same
// character, and the bytes without a twin to fixed places, mostly in the
// control range. The two tables fold that range differently, so they are
// not inverse to each other for every byte: each is applied on its own.
#pragma once

#include <cstdint>

// The Mac OS Roman byte as a native (Windows-1252) byte.
uint8_t ZnMacRomanToNative(uint8_t byte);
// The native byte as a Mac OS Roman byte.
uint8_t ZnNativeToMacRoman(uint8_t byte);
// Translates the bytes in place.
void ZnMacRomanToNativeInPlace(char* bytes, uint32_t count);
