// Wave output over ALSA's "default" PCM. libasound is loaded by soname at
// the first open; its header gives only the types and constants.
#include "winapi/wave_out.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "winapi/library_loader.h"

namespace {

// Plays one caller-owned sound buffer at a time through ALSA, without a thread of its own.
// waveOutOpen loads the library once, opens a non-blocking PCM and returns a ZnWaveOutDevice
// holding the playback state. waveOutWrite takes a prepared header and Pump copies as much of it
// as ALSA accepts; the rest moves on only when waveOutGetPosition calls Pump again, so the caller
// has to keep asking for the position. When the sound has run out, Pump sets WHDR_DONE in the
// header and lets go of it, which permits the next write or the close.
struct AlsaFunctions {
  int (*open)(snd_pcm_t**, const char*, snd_pcm_stream_t, int);
  int (*set_params)(snd_pcm_t*, snd_pcm_format_t, snd_pcm_access_t, unsigned int, unsigned int, int, unsigned int);
  snd_pcm_sframes_t (*writei)(snd_pcm_t*, const void*, snd_pcm_uframes_t);
  int (*recover)(snd_pcm_t*, int, int);
  int (*delay)(snd_pcm_t*, snd_pcm_sframes_t*);
  snd_pcm_state_t (*state)(snd_pcm_t*);
  int (*start)(snd_pcm_t*);
  int (*drop)(snd_pcm_t*);
  int (*prepare)(snd_pcm_t*);
  int (*close)(snd_pcm_t*);
  int (*set_error_handler)(snd_lib_error_handler_t);
};

AlsaFunctions g_alsa = {};

#define ZN_ALSA_SYMBOL(field, name) {name, reinterpret_cast<void**>(&g_alsa.field)}
// Each entry pairs an exported name with the address of the g_alsa slot that receives it, so the
// slot's type must match the library's signature: the cast hides any mismatch.
const ZnLibrarySymbol kSymbols[] = {
    ZN_ALSA_SYMBOL(open, "snd_pcm_open"),       ZN_ALSA_SYMBOL(set_params, "snd_pcm_set_params"),
    ZN_ALSA_SYMBOL(writei, "snd_pcm_writei"),   ZN_ALSA_SYMBOL(recover, "snd_pcm_recover"),
    ZN_ALSA_SYMBOL(delay, "snd_pcm_delay"),     ZN_ALSA_SYMBOL(state, "snd_pcm_state"),
    ZN_ALSA_SYMBOL(start, "snd_pcm_start"),     ZN_ALSA_SYMBOL(drop, "snd_pcm_drop"),
    ZN_ALSA_SYMBOL(prepare, "snd_pcm_prepare"), ZN_ALSA_SYMBOL(close, "snd_pcm_close"),
    ZN_ALSA_SYMBOL(set_error_handler, "snd_lib_error_set_handler"),
};
#undef ZN_ALSA_SYMBOL

ZnLibraryImports g_imports = {"libasound.so.2", kSymbols, sizeof kSymbols / sizeof kSymbols[0], nullptr};

std::mutex g_load_mutex;
bool g_tried = false;
bool g_loaded = false;
std::string g_load_failure;
std::string g_last_failure;

// The library's own diagnostics would go to standard error, for instance on
// every open where there is no sound card; its failures reach callers as
// the wave-out result codes instead.
void IgnoreAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

// The outcome of the first attempt is kept, so a machine without the library is not searched again
// on every open.
bool LoadAlsa() {
  std::lock_guard<std::mutex> lock(g_load_mutex);
  if (!g_tried) {
    g_tried = true;
    // The library stays open for the rest of the run.
    g_loaded = ZnLibraryImportsLoad(&g_imports, &g_load_failure);
    if (g_loaded) g_alsa.set_error_handler(IgnoreAlsaDiagnostic);
  }
  // Repeated on each refused call, because a rejected format may have replaced the text since the
  // load failed.
  if (!g_loaded) g_last_failure = g_load_failure;
  return g_loaded;
}

// Frames written per call: small enough for the stack of the scratch copy
// to stay modest, large enough that one poll fills the device's buffer.
constexpr uint32_t kChunkFrames = 4096;
// The device's buffer, in microseconds: longer than the caller's poll.
constexpr unsigned int kLatencyMicroseconds = 1000000;

}  // namespace

struct ZnWaveOutDevice {
  snd_pcm_t* pcm = nullptr;
  uint16_t channels = 0;
  // Bits per sample, 8 or 16; waveOutOpen lets nothing else through.
  uint16_t bits = 0;
  // Bytes of one sample for every channel, for example 4 for 16-bit stereo.
  uint32_t frame_bytes = 0;
  // Left gain in the low word and right gain in the high word; all ones is full volume.
  uint32_t volume = 0xFFFFFFFFu;
  // The header being played, null when idle. It belongs to the caller, and its data must stay in
  // place until WHDR_DONE is set, since Pump reads straight from it.
  WAVEHDR* header = nullptr;
  // Bytes of the current pass already accepted by ALSA; it moves by whole frames.
  uint32_t offset = 0;
  uint32_t loops_left = 0;
  // Frames accepted by ALSA over all headers and loops; the position is this less what is still
  // queued.
  uint64_t written_frames = 0;
  std::vector<uint8_t> scratch;
};

namespace {

// The samples of the chunk with the volume applied, 8-bit unsigned around
// 128 or 16-bit signed little-endian.
const uint8_t* Scaled(ZnWaveOutDevice* device, const uint8_t* bytes, uint32_t frames) {
  // At full volume the caller's bytes go out directly, with no copy.
  if (device->volume == 0xFFFFFFFFu) return bytes;
  const uint32_t count = frames * device->frame_bytes;
  device->scratch.resize(count);
  const uint32_t left = device->volume & 0xFFFF;
  const uint32_t right = device->volume >> 16;
  const uint32_t sample_bytes = device->bits / 8;
  for (uint32_t i = 0, sample = 0; i < count; i += sample_bytes, ++sample) {
    // Samples are interleaved, so the remainder is the channel: 1 takes the right gain, and mono
    // and channels past the second take the left.
    const uint32_t gain = (sample % device->channels) == 1 ? right : left;
    if (sample_bytes == 1) {
      const int32_t centred = static_cast<int32_t>(bytes[i]) - 128;
      // Silence is 128, so the sample is scaled as a distance from it: 200 at gain 32768 is 72 *
      // 32768 / 65535 = 36, stored as 164.
      device->scratch[i] = static_cast<uint8_t>(centred * static_cast<int32_t>(gain) / 65535 + 128);
    } else {
      const int16_t value = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
      // The extreme product, -32768 * 65535 = -2147450880, still fits in 32 bits.
      const int32_t scaled = value * static_cast<int32_t>(gain) / 65535;
      device->scratch[i] = static_cast<uint8_t>(scaled & 0xFF);
      device->scratch[i + 1] = static_cast<uint8_t>((scaled >> 8) & 0xFF);
    }
  }
  return device->scratch.data();
}

// Clearing the pointer is what makes the device idle again; calling this with no header does
// nothing.
void Finish(ZnWaveOutDevice* device) {
  if (device->header != nullptr) {
    device->header->dwFlags = (device->header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    device->header = nullptr;
  }
}

// Writes what the device takes without waiting; marks the header done once
// all of it (every loop) has been played.
void Pump(ZnWaveOutDevice* device) {
  WAVEHDR* header = device->header;
  if (header == nullptr) return;
  for (;;) {
    const uint32_t length = header->dwBufferLength;
    // A tail shorter than one frame is never written: with 10 bytes and 4-byte frames, two frames
    // go out and the last 2 bytes are left.
    if (device->offset + device->frame_bytes <= length) {
      uint32_t frames = (length - device->offset) / device->frame_bytes;
      if (frames > kChunkFrames) frames = kChunkFrames;
      const auto* bytes = reinterpret_cast<const uint8_t*>(header->lpData) + device->offset;
      snd_pcm_sframes_t written = g_alsa.writei(device->pcm, Scaled(device, bytes, frames), frames);
      // The device's buffer is full. The offset stays put, so the next Pump goes on with the same
      // frames.
      if (written == -EAGAIN) return;
      if (written < 0) {
        // After an underrun or a suspend, recover readies the PCM and the same chunk is tried
        // again; the 1 keeps it from printing. If that fails the sound is given up and its header
        // marked done, so that the caller does not wait forever.
        if (g_alsa.recover(device->pcm, static_cast<int>(written), 1) < 0) {
          Finish(device);
          return;
        }
        continue;
      }
      // Advances by what was accepted, not by what was offered, as a write may be partial.
      device->offset += static_cast<uint32_t>(written) * device->frame_bytes;
      device->written_frames += static_cast<uint64_t>(written);
      // A partial write means the buffer has just filled, so another try now would gain nothing.
      if (static_cast<uint32_t>(written) < frames) return;
      continue;
    }
    // dwLoops counts passes in total: 3 rewinds at 3 and at 2 and stops at 1, giving three passes,
    // while 0 and 1 both play once.
    if ((header->dwFlags & WHDR_BEGINLOOP) != 0 && device->loops_left > 1) {
      --device->loops_left;
      device->offset = 0;
      continue;
    }
    // Everything is written: a sound shorter than the buffer has not
    // started yet; once started, the device runs dry at its end.
    snd_pcm_state_t state = g_alsa.state(device->pcm);
    if (state == SND_PCM_STATE_PREPARED && device->written_frames > 0) {
      if (g_alsa.start(device->pcm) < 0) {
        Finish(device);
        return;
      }
      state = g_alsa.state(device->pcm);
    }
    snd_pcm_sframes_t delay = 0;
    // A PCM that is no longer running has drained. While frames are still queued the header stays
    // in hand, and a later Pump asks again.
    if (state != SND_PCM_STATE_RUNNING || g_alsa.delay(device->pcm, &delay) < 0 || delay <= 0) Finish(device);
    return;
  }
}

}  // namespace

MMRESULT waveOutOpen(HWAVEOUT* r_device, uint32_t device_id, const WAVEFORMATEX* format, uintptr_t callback,
                     uintptr_t, uint32_t) {
  if (r_device == nullptr || format == nullptr) return MMSYSERR_INVALPARAM;
  *r_device = nullptr;
  if (device_id != WAVE_MAPPER && device_id != 0) return MMSYSERR_BADDEVICEID;
  // No callbacks are made, so a request for one is refused rather than ignored; completion shows
  // only in the header's flags.
  if (callback != 0) return MMSYSERR_INVALPARAM;
  // The block size must agree with the other fields, as 2 channels of 16 bits give 4, because Pump
  // and Scaled step through the data by it.
  if (format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels == 0 || format->nSamplesPerSec == 0 ||
      (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) ||
      format->nBlockAlign != format->nChannels * format->wBitsPerSample / 8) {
    g_last_failure = "unsupported format";
    return WAVERR_BADFORMAT;
  }
  if (!LoadAlsa()) return MMSYSERR_NODRIVER;
  snd_pcm_t* pcm = nullptr;
  // Non-blocking mode makes writei answer -EAGAIN instead of waiting, which Pump relies on.
  int status = g_alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (status < 0) {
    g_last_failure = "no sound device";
    return MMSYSERR_NODRIVER;
  }
  const snd_pcm_format_t sample = format->wBitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  // The 1 lets ALSA resample when the hardware lacks the requested rate.
  status = g_alsa.set_params(pcm, sample, SND_PCM_ACCESS_RW_INTERLEAVED, format->nChannels, format->nSamplesPerSec, 1,
                             kLatencyMicroseconds);
  if (status < 0) {
    g_alsa.close(pcm);
    g_last_failure = "the sound device refuses the format";
    return WAVERR_BADFORMAT;
  }
  auto* device = new (std::nothrow) ZnWaveOutDevice;
  if (device == nullptr) {
    g_alsa.close(pcm);
    return MMSYSERR_NOMEM;
  }
  device->pcm = pcm;
  device->channels = format->nChannels;
  device->bits = format->wBitsPerSample;
  device->frame_bytes = format->nBlockAlign;
  g_last_failure.clear();
  *r_device = device;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device) {
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  // A header in hand blocks the close; waveOutReset gives it back first.
  if (device->header != nullptr) return WAVERR_STILLPLAYING;
  g_alsa.drop(device->pcm);
  g_alsa.close(device->pcm);
  delete device;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device) {
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  g_alsa.drop(device->pcm);
  // Dropping stops the PCM and discards what is queued; it takes no new writes until it is
  // prepared again.
  g_alsa.prepare(device->pcm);
  // The header comes back as done even if part of it, or further loops, were not played.
  Finish(device);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  header->dwFlags = (header->dwFlags | WHDR_PREPARED) & ~WHDR_DONE;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  // Only the header this device is playing is refused.
  if (device->header == header) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((header->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
  // There is no queue: a second header is turned away until the first is done.
  if (device->header != nullptr) return WAVERR_STILLPLAYING;
  header->dwFlags = (header->dwFlags | WHDR_INQUEUE) & ~WHDR_DONE;
  device->header = header;
  device->offset = 0;
  device->loops_left = header->dwLoops;
  // The first chunks go out at once. A device failure here shows as WHDR_DONE, not in the result.
  Pump(device);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutSetVolume(HWAVEOUT device, uint32_t volume) {
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  // Applies to chunks not yet written; up to a second of sound already in the device's buffer
  // keeps the old gain.
  device->volume = volume;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT device, uint32_t* r_volume) {
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  if (r_volume == nullptr) return MMSYSERR_INVALPARAM;
  *r_volume = device->volume;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT device, MMTIME* r_time, uint32_t size) {
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  if (r_time == nullptr || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  // Refills the device and notices the end of the sound, so this query is also what drives
  // playback.
  Pump(device);
  snd_pcm_sframes_t delay = 0;
  if (g_alsa.delay(device->pcm, &delay) < 0 || delay < 0) delay = 0;
  // With 44100 frames written and 4100 still queued, 40000 have been heard, which is 160000 bytes
  // at 4 bytes a frame.
  const uint64_t frames = device->written_frames > static_cast<uint64_t>(delay) ? device->written_frames - delay : 0;
  // The answer is in bytes whatever unit the caller asked for, so wType has to be read back.
  r_time->wType = TIME_BYTES;
  r_time->cb = static_cast<uint32_t>(frames * device->frame_bytes);
  return MMSYSERR_NOERROR;
}

const char* ZnWaveOutLastFailure() { return g_last_failure.c_str(); }
