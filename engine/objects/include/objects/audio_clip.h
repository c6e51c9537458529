// The audio clip: the sampled sound of a stack (type 43). It keeps the
// sample bytes of one sound with their format, reads them from ".snd",
// AIFF, WAVE or raw files, plays them through the wave-out device and is
// saved in the stack file (tag 20).
//
// One clip plays at a time in the whole engine. Playback is polled: the
// "internal" message of the playing clip comes every 250 ms while the
// device still plays; when it ends, the stack that was the default stack
// when playback began hears "playStopped" with the clip's name on its
// current card. Without a device the clip counts as played to the end at
// once, and "playStopped" is queued for the time the sound would have
// lasted on the engine clock.
#pragma once

#include <cstdint>

#include "objects/object.h"

// The flag word bits of audio clips.
enum : uint32_t {
  kZnAudioClipFlagLoudnessSaved = 0x4000,
  kZnAudioClipFlagExternal = 0x8000,
};

// The sample formats.
enum : uint16_t {
  // Signed linear samples, big-endian (".snd" and AIFF).
  kZnAudioFormatLinear = 0,
  kZnAudioFormatMuLaw = 1,
  // Ready for the device: 8-bit unsigned, 16-bit signed little-endian.
  kZnAudioFormatOutput = 2,
};

// The fields an import decodes from a sound file's bytes.
struct ZnAudioClipFormat {
  uint16_t format = kZnAudioFormatLinear;
  uint16_t channels = 1;
  uint16_t sample_size = 1;
  uint16_t rate = 8000;
};

class ZnAudioClip : public ZnObject {
 public:
  ZnAudioClip();
  // Copies the samples and their format and the loudness; not disposable,
  // no saved copy.
  ZnAudioClip(const ZnAudioClip& source);
  // Ends the playback of this clip first.
  ~ZnAudioClip() override;

  static ZnAudioClip* From(ZnObjectBase* object);

  uint32_t GetType() const override { return kZnObjectTypeAudioClip; }
  const char* GetTypeName() const override { return "audioclip"; }
  const ZnPropertyTable* GetPropertyTable() const override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  // The poll step of "internal".
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;

  // Decodes a sound file's bytes into the clip and names it after the last
  // component of the name (after the last "/"). False (the clip as it was)
  // for an empty file or one whose headers or chunks do not fit its bytes.
  bool Import(ZnStringRef name, const uint8_t* bytes, uint32_t size);

  // Starts playback on the device: true also when a device is open already;
  // false when no device can be opened or written.
  bool Play();
  // Ends playback on the device (the pending "internal" cancelled).
  void Stop();
  // True while the device still plays the clip. Without a device
  // "playStopped" is queued for the end of the sound's duration.
  bool Poll();

  void SetDisposable() { disposable_ = true; }
  bool IsDisposable() const { return disposable_; }

  uint32_t GetSize() const { return size_; }
  const uint8_t* GetData() const { return data_; }
  const ZnAudioClipFormat& GetFormat() const { return format_; }
  uint16_t GetLoudness() const { return loudness_; }
  // Held to 0..100; a loudness other than 100 is saved.
  void SetLoudness(int32_t loudness);

 private:
  friend struct ZnAudioClipPlayback;

  // The samples converted for the device (format 2); µ-law data is kept as
  // the saved copy, which saving puts back.
  bool ConvertForOutput();
  // Puts the µ-law data back in place of its expansion.
  void RestoreSavedCopy();
  void FreeSavedCopy();

  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  ZnAudioClipFormat format_;
  uint8_t* saved_data_ = nullptr;
  uint32_t saved_size_ = 0;
  ZnAudioClipFormat saved_format_;
  bool disposable_ = false;
  uint16_t loudness_ = 100;
};

// ---- The playing clip -------------------------------------------------------------------

// Sets the looping of the next playback.
void ZnAudioClipSetLooping(bool looping);
// Whether sound can be played at all (set at start-up).
bool ZnAudioClipIsSoundAvailable();
// The clip being played, or null.
ZnAudioClip* ZnAudioClipGetPlaying();
// Makes the clip the one being played.
void ZnAudioClipSetPlaying(ZnAudioClip* clip);
// The system's wave-out volume, 0..100, and setting it. The read answers
// false when no wave output can be opened (0 while the engine holds it).
bool ZnAudioClipReadSystemVolume(uint16_t* r_volume);
uint16_t ZnAudioClipGetSystemVolume();
void ZnAudioClipSetSystemVolume(uint16_t volume);
// Start-up: sound is available, and the template clip's loudness is the
// system volume.
void ZnAudioClipInitSoundSupport(ZnAudioClip* template_clip);

// Ends the playing clip: "playStopped" with its name to the notify stack's
// current card, then a disposable clip is deleted.
void ZnEngineEndAudioClip();
// Ends the playing clip when its poll says it no longer plays.
void ZnEngineCheckAudioClip();
// Stops the playing clip on the device, then ends it.
void ZnEngineStopAudioClip();
