// Playing audio clips: one clip at a time on the wave-out device, polled
// every 250 ms; without a device, "playStopped" comes after the sound's
// duration on the engine clock.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/audio_clip.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "winapi/wave_out.h"

namespace {

// Plays a clip by converting its samples to the device's form, opening a wave-out device and
// handing it a single buffer. Poll drives this: its first call starts the sound through Play, and
// later calls report whether the buffer is done. Once Poll returns false, its callers clear
// g_playing, send "playStopped" and delete a disposable clip. The globals hold one playing device
// with its header and the clip whose bytes it reads, so a Play while that device is open starts
// nothing new.
constexpr uint32_t kPollMilliseconds = 250;

// The engine-wide playback state.
ZnObjectRef g_playing;
// The stack whose current card gets "playStopped". Poll fills it from the default stack when it is
// empty, and SendPlayStopped empties it again.
ZnObjectRef g_notify_stack;
HWAVEOUT g_device = nullptr;
// The clip whose samples the device plays: its bytes must outlive the
// device, whatever its handle says.
const ZnAudioClip* g_device_clip = nullptr;
// The device works on this header from prepare to unprepare, so it has to outlive the call to
// Play.
WAVEHDR g_header = {};
// Read when Play builds the header, so a change during a sound takes effect with the next one.
bool g_looping = false;
bool g_sound_available = false;
// Samples wider than 2 bytes, narrowed to 16 bits for the device; the
// clip's own bytes stay as they are.
std::vector<uint8_t> g_narrowed;

// G.711 µ-law to a 16-bit linear sample.
int16_t ExpandMuLaw(uint8_t byte) {
  // µ-law bytes are stored inverted. 0xFF becomes 0 and expands to 0x84 - 0x84 = 0; 0x00 becomes
  // 0xFF, whose magnitude (120 + 132) << 7 = 32256 gives 132 - 32256 = -32124.
  const uint8_t u = static_cast<uint8_t>(~byte);
  int32_t t = ((u & 0x0F) << 3) + 0x84;
  t <<= (u & 0x70) >> 4;
  return static_cast<int16_t>((u & 0x80) != 0 ? 0x84 - t : t - 0x84);
}

uint16_t TemplateLoudness() {
  ZnAudioClip* clip = ZnAudioClip::From(Zntemplates[kZnTemplateAudioClip]);
  return clip == nullptr ? 100 : clip->GetLoudness();
}

// The order matters: the reset makes the device give the buffer back, which unpreparing needs, and
// closing comes after that. g_narrowed is emptied last because the device may have been reading
// from it. With no device open the call does nothing.
void CloseDevice() {
  if (g_device == nullptr) return;
  waveOutReset(g_device);
  waveOutUnprepareHeader(g_device, &g_header, sizeof g_header);
  waveOutClose(g_device);
  g_device = nullptr;
  g_device_clip = nullptr;
  g_narrowed.clear();
}

// The open stack's current card, or null.
ZnObject* CurrentCardOf(ZnObjectBase* object) {
  ZnStack* stack = ZnStack::From(object);
  if (stack == nullptr || !stack->IsOpen()) return nullptr;
  return stack->GetCurrentCard();
}

void SendPlayStopped(ZnAudioClip& clip) {
  ZnObject* card = CurrentCardOf(g_notify_stack.Get());
  // Emptied before the message goes out, so that a sound started in response picks its own stack.
  g_notify_stack.Set(nullptr);
  if (card != nullptr) card->SendMessageWithValue(ZnNAME("playStopped"), clip.GetName());
}

}  // namespace

struct ZnAudioClipPlayback {
  // The clip's samples as the device takes them: 8 or 16 bits; wider
  // samples are narrowed into g_narrowed.
  static bool OutputBytes(ZnAudioClip& clip, const uint8_t** r_bytes, uint32_t* r_size, uint16_t* r_sample_size) {
    const ZnAudioClipFormat& format = clip.format_;
    // Narrow samples are handed out in place, so the clip's own buffer must stay alive while the
    // device plays.
    if (format.sample_size <= 2) {
      *r_bytes = clip.data_;
      *r_size = clip.size_;
      *r_sample_size = format.sample_size;
      return true;
    }
    const uint32_t width = format.sample_size;
    // A trailing partial sample is dropped: 10 bytes at width 3 give 3 samples, or 6 bytes of
    // output.
    const uint32_t count = clip.size_ / width;
    g_narrowed.assign(static_cast<size_t>(count) * 2, 0);
    // Linear samples are big-endian, device-ready ones little-endian: the
    // two high bytes lead in the first and end the second.
    const bool big_endian = format.format == kZnAudioFormatLinear;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* sample = clip.data_ + static_cast<size_t>(i) * width;
      // Keeps the top 16 bits in little-endian order. The 24-bit value 0x123456 is stored as 12 34
      // 56 or as 56 34 12, and either way comes out as 34 12.
      g_narrowed[2 * i] = big_endian ? sample[1] : sample[width - 2];
      g_narrowed[2 * i + 1] = big_endian ? sample[0] : sample[width - 1];
    }
    *r_bytes = g_narrowed.data();
    *r_size = count * 2;
    *r_sample_size = 2;
    return true;
  }
};

// Play calls this each time, and the format field is what stops a second conversion: once it says
// output, neither branch applies. µ-law goes into a new buffer with the original kept in the saved
// fields, while linear samples of up to 2 bytes are changed in place.
bool ZnAudioClip::ConvertForOutput() {
  if (format_.format == kZnAudioFormatMuLaw) {
    // Allocated before any field changes, so a failure leaves the clip as it was. An empty clip
    // gets a null buffer, which is not an error.
    uint8_t* expanded = size_ > 0 ? static_cast<uint8_t*>(std::malloc(size_)) : nullptr;
    if (size_ > 0 && expanded == nullptr) return false;
    // Just the high byte is kept, and 128 is added because 8-bit device samples are unsigned:
    // silence, 0, becomes 128.
    for (uint32_t i = 0; i < size_; ++i) expanded[i] = static_cast<uint8_t>((ExpandMuLaw(data_[i]) >> 8) + 128);
    FreeSavedCopy();
    // The old buffer moves to the saved copy instead of being freed; data_ then owns the expanded
    // one.
    saved_data_ = data_;
    saved_size_ = size_;
    saved_format_ = format_;
    data_ = expanded;
    format_.format = kZnAudioFormatOutput;
    format_.sample_size = 1;
  } else if (format_.format == kZnAudioFormatLinear && format_.sample_size <= 2) {
    if (format_.sample_size == 1) {
      // Signed to unsigned, wrapping in the byte: 0 becomes 128 and 0x80, the lowest value,
      // becomes 0.
      for (uint32_t i = 0; i < size_; ++i) data_[i] = static_cast<uint8_t>(data_[i] + 128);
    } else {
      // Big-endian to little-endian. The bound i + 1 leaves an odd last byte untouched.
      for (uint32_t i = 0; i + 1 < size_; i += 2) std::swap(data_[i], data_[i + 1]);
    }
    // Without this mark the next Play would shift or swap the samples again.
    format_.format = kZnAudioFormatOutput;
  }
  // Wider linear samples stay as they were stored; they are narrowed for
  // the device each time they play.
  return true;
}

bool ZnAudioClip::Play() {
  // An open device counts as success, which lets Poll call Play on every round.
  if (g_device != nullptr) return true;
  if (!ConvertForOutput()) return false;
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  uint16_t sample_size = 0;
  ZnAudioClipPlayback::OutputBytes(*this, &bytes, &size, &sample_size);
  WAVEFORMATEX wave = {};
  wave.wFormatTag = WAVE_FORMAT_PCM;
  wave.nChannels = format_.channels;
  wave.nSamplesPerSec = format_.rate;
  wave.nBlockAlign = static_cast<uint16_t>(sample_size * format_.channels);
  wave.nAvgBytesPerSec = static_cast<uint32_t>(sample_size) * format_.channels * format_.rate;
  wave.wBitsPerSample = static_cast<uint16_t>(sample_size * 8);
  // No callback is given, so the end of the sound is found by polling the header's done flag.
  if (waveOutOpen(&g_device, WAVE_MAPPER, &wave, 0, 0, WAVE_ALLOWSYNC) != MMSYSERR_NOERROR) {
    g_device = nullptr;
    g_narrowed.clear();
    return false;
  }
  // Both loudnesses are percentages, hence the 10000: 100 and 50 give 5000 * 65535 / 10000 =
  // 32767. The next line puts the same level in the low and high halves, for left and right.
  const uint32_t v = (static_cast<uint32_t>(TemplateLoudness()) * loudness_ * 65535u / 10000u) & 0xFFFF;
  waveOutSetVolume(g_device, v | (v << 16));
  g_header = {};
  g_header.lpData = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes));
  g_header.dwBufferLength = size;
  g_header.dwLoops = g_looping ? 65535 : 1;
  if (waveOutPrepareHeader(g_device, &g_header, sizeof g_header) != MMSYSERR_NOERROR) {
    waveOutClose(g_device);
    g_device = nullptr;
    return false;
  }
  // Added with |= after preparing, so the flags set by the prepare call survive. One buffer is
  // both the start and the end of the loop.
  if (g_looping) g_header.dwFlags |= WHDR_BEGINLOOP | WHDR_ENDLOOP;
  g_device_clip = this;
  if (waveOutWrite(g_device, &g_header, sizeof g_header) != MMSYSERR_NOERROR) {
    CloseDevice();
    return false;
  }
  return true;
}

// Cancelling the clip's pending messages also ends its "internal" polling. Nothing is announced
// here; "playStopped" is left to the callers.
void ZnAudioClip::Stop() {
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, nullptr, nullptr);
  CloseDevice();
}

bool ZnAudioClip::Poll() {
  if (Play()) {
    if (g_notify_stack.Get() == nullptr) g_notify_stack.Set(Zndefaultstack.Get());
    MMTIME position = {};
    waveOutGetPosition(g_device, &position, sizeof position);
    if ((g_header.dwFlags & WHDR_DONE) != 0) {
      Stop();
      return false;
    }
    return true;
  }
  // No device: the sound counts as played, and its end is announced when
  // it would have ended. A format that gives no duration ends at once.
  const double bytes_per_second =
      static_cast<double>(format_.rate) * static_cast<double>(format_.sample_size) * format_.channels;
  // In seconds: 44100 bytes at 22050 per second, 1 byte and 1 channel, last 2. The test avoids a
  // division by zero.
  const double duration = bytes_per_second > 0 ? size_ / bytes_per_second : 0;
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  ZnObject* card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
  if (card != nullptr && Znscreen != nullptr) {
    ZnMessageParameter* parameters = nullptr;
    if (ZnMessageParameterAppend(&parameters, GetName()) &&
        Znscreen->PendingMessages().AddMessageAt(card, ZnNAME("playStopped"), ZnScreenGetCurrentTime() + duration,
                                                 parameters, nullptr)) {
      // The queue has taken the parameters over, so the free below must not see them. If either
      // call failed they are still ours and are freed.
      parameters = nullptr;
    }
    ZnMessageParametersFree(parameters);
    ZnExecDropPendingError();
  }
  return false;
}

void ZnAudioClip::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  if (!ZnNameIsEqualToCaseless(name, ZnNAME("internal"))) {
    ZnObject::DeliverPendingMessage(name, parameters);
    return;
  }
  // "internal" is the clip's own polling message. While the sound goes on, it is put off by
  // another 250 ms instead of being sent anew.
  if (Poll()) {
    if (Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal"), kPollMilliseconds))
      ZnExecDropPendingError();
    return;
  }
  // Cleared before the message is sent, so that a clip started in response is not wiped from
  // g_playing afterwards.
  if (g_playing.Get() == this) g_playing.Set(nullptr);
  SendPlayStopped(*this);
  // Comes after the message, which still needs the clip's name.
  if (disposable_) {
    RemoveReferences();
    DeferDelete(false);
  }
}

ZnAudioClip::~ZnAudioClip() {
  if (g_playing.Get() == this || g_device_clip == this) {
    if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, nullptr, nullptr);
    // Must happen before data_ is freed below, as the device may still be reading those bytes.
    if (g_device_clip == this) CloseDevice();
    if (g_playing.Get() == this) g_playing.Set(nullptr);
  }
  FreeSavedCopy();
  std::free(data_);
}

// ---- The engine's operations on the playing clip ---------------------------------------

void ZnAudioClipSetLooping(bool looping) { g_looping = looping; }
bool ZnAudioClipIsSoundAvailable() { return g_sound_available; }
ZnAudioClip* ZnAudioClipGetPlaying() { return ZnAudioClip::From(g_playing.Get()); }
void ZnAudioClipSetPlaying(ZnAudioClip* clip) { g_playing.Set(clip); }

void ZnEngineEndAudioClip() {
  ZnAudioClip* clip = ZnAudioClipGetPlaying();
  // Tests the handle, not the clip: a reference can be set and yet lead to no clip. It is then
  // cleared without a message.
  if (g_playing.GetHandle() == nullptr) return;
  g_playing.Set(nullptr);
  if (clip == nullptr) return;
  SendPlayStopped(*clip);
  if (clip->IsDisposable()) {
    clip->RemoveReferences();
    clip->DeferDelete(false);
  }
}

void ZnEngineCheckAudioClip() {
  ZnAudioClip* clip = ZnAudioClipGetPlaying();
  if (clip != nullptr && !clip->Poll()) ZnEngineEndAudioClip();
}

void ZnEngineStopAudioClip() {
  ZnAudioClip* clip = ZnAudioClipGetPlaying();
  if (clip == nullptr) return;
  // The device is closed first, so it no longer reads the clip's bytes when the next call may give
  // the clip up for deletion.
  clip->Stop();
  ZnEngineEndAudioClip();
}

// ---- The system volume ---------------------------------------------------------------------

namespace {

// The temporary device of the volume calls: 8-bit mono at 22050.
bool OpenVolumeDevice(HWAVEOUT* r_device) {
  WAVEFORMATEX wave = {WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
  return waveOutOpen(r_device, WAVE_MAPPER, &wave, 0, 0, WAVE_ALLOWSYNC) == MMSYSERR_NOERROR;
}

}  // namespace

bool ZnAudioClipReadSystemVolume(uint16_t* r_volume) {
  *r_volume = 0;
  if (g_device != nullptr) return true;
  HWAVEOUT device = nullptr;
  if (!OpenVolumeDevice(&device)) return false;
  uint32_t volume = 0;
  waveOutGetVolume(device, &volume);
  waveOutClose(device);
  // Reads the low half, the left channel. The + 1 makes up for truncation on the way in and out:
  // 50 is set as 32767, which reads as 49 + 1 = 50. Full volume would give 101 and is capped at
  // 100.
  const uint32_t level = (volume & 0xFFFF) * 100 / 65535 + 1;
  *r_volume = static_cast<uint16_t>(level > 100 ? 100 : level);
  return true;
}

uint16_t ZnAudioClipGetSystemVolume() {
  uint16_t volume = 0;
  ZnAudioClipReadSystemVolume(&volume);
  return volume;
}

void ZnAudioClipSetSystemVolume(uint16_t volume) {
  // Even the largest 16-bit volume fits in 32 bits once multiplied. The mask keeps the left level
  // from spilling into the right one.
  const uint32_t v = (static_cast<uint32_t>(volume) * 65535u / 100u) & 0xFFFF;
  if (g_device != nullptr) {
    waveOutSetVolume(g_device, v | (v << 16));
    return;
  }
  HWAVEOUT device = nullptr;
  if (!OpenVolumeDevice(&device)) return;
  waveOutSetVolume(device, v | (v << 16));
  waveOutClose(device);
}

void ZnAudioClipInitSoundSupport(ZnAudioClip* template_clip) {
  g_sound_available = true;
  if (template_clip != nullptr) template_clip->SetLoudness(ZnAudioClipGetSystemVolume());
}
