// Wave output: the device calls of Windows multimedia over ALSA's "default"
// PCM, with libasound loaded by soname at the first open.
//
// A written header plays on: every call on the device (and
// waveOutGetPosition, which the caller polls) writes as many of its frames
// as the device takes without blocking, and marks the header WHDR_DONE once
// the device has played them all. Looping headers (WHDR_BEGINLOOP and
// WHDR_ENDLOOP) start again dwLoops times. 8-bit samples are unsigned, 16-bit
// ones signed little-endian; the volume scales the samples written.
//
// ALSA_CONFIG_PATH and friends are ALSA's own: a test points them at a
// configuration whose "default" is the null device.
#pragma once

#include <cstdint>

typedef struct ZnWaveOutDevice* HWAVEOUT;
typedef uint32_t MMRESULT;

struct WAVEFORMATEX {
  uint16_t wFormatTag;
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  uint32_t nAvgBytesPerSec;
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  uint16_t cbSize;
};

struct WAVEHDR {
  char* lpData;
  uint32_t dwBufferLength;
  uint32_t dwBytesRecorded;
  uintptr_t dwUser;
  uint32_t dwFlags;
  uint32_t dwLoops;
  WAVEHDR* lpNext;
  uintptr_t reserved;
};

struct MMTIME {
  uint32_t wType;
  uint32_t cb;  // bytes played
};

constexpr uint32_t WAVE_MAPPER = 0xFFFFFFFFu;
constexpr uint32_t WAVE_ALLOWSYNC = 0x0002;
constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint32_t TIME_BYTES = 0x0004;

constexpr uint32_t WHDR_DONE = 0x01;
constexpr uint32_t WHDR_PREPARED = 0x02;
constexpr uint32_t WHDR_BEGINLOOP = 0x04;
constexpr uint32_t WHDR_ENDLOOP = 0x08;
constexpr uint32_t WHDR_INQUEUE = 0x10;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

// Opens the "default" PCM for the format (PCM, 8 or 16 bits, 1 or more
// channels, a rate above 0); the callback is not supported (must be 0).
MMRESULT waveOutOpen(HWAVEOUT* r_device, uint32_t device_id, const WAVEFORMATEX* format, uintptr_t callback,
                     uintptr_t instance, uint32_t flags);
MMRESULT waveOutClose(HWAVEOUT device);
// Drops what is queued; every header is marked done.
MMRESULT waveOutReset(HWAVEOUT device);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size);
// Queues a prepared header (one at a time on a device).
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, uint32_t size);
// Left channel in the low word, right in the high word, 0xFFFF full.
MMRESULT waveOutSetVolume(HWAVEOUT device, uint32_t volume);
MMRESULT waveOutGetVolume(HWAVEOUT device, uint32_t* r_volume);
// Writes on and answers the bytes the device has played.
MMRESULT waveOutGetPosition(HWAVEOUT device, MMTIME* r_time, uint32_t size);

// Why the last open failed ("libasound.so.2 not found", ALSA's words), for
// reports; empty after a successful open.
const char* ZnWaveOutLastFailure();
