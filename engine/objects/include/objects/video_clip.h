// The video clip: a movie stored inside a stack (type 44), its bytes kept
// unchanged and saved in the stack file (tag 21). Playing it writes the
// bytes to a temporary file that a player opens.
#pragma once

#include <cstdint>
#include <string>

#include "objects/object.h"

// The flag word bits of video clips.
enum : uint32_t {
  kZnVideoClipFlagFrameRate = 0x4000,
  kZnVideoClipFlagScale = 0x8000,
  kZnVideoClipFlagDontRefresh = 0x10000,
};

class ZnVideoClip : public ZnObject {
 public:
  ZnVideoClip();
  // Copies the frame rate, the scale and the bytes.
  ZnVideoClip(const ZnVideoClip& source);
  ~ZnVideoClip() override;

  static ZnVideoClip* From(ZnObjectBase* object);

  uint32_t GetType() const override { return kZnObjectTypeVideoClip; }
  const char* GetTypeName() const override { return "videoclip"; }
  const ZnPropertyTable* GetPropertyTable() const override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;

  // Names the clip after the last component of the name, then takes the
  // bytes as its movie.
  bool Import(ZnStringRef name, const uint8_t* bytes, uint32_t size);
  // Replaces the movie.
  bool SetData(const uint8_t* bytes, uint32_t size);
  // Writes the movie to a new file of the temporary folder, readable by
  // this user only; false (and no file) without data or when it cannot be
  // written.
  bool WriteTemporaryFile(std::string* r_path) const;

  const uint8_t* GetData() const { return data_; }
  uint32_t GetSize() const { return size_; }
  // The frame rate while one is set.
  bool GetFrameRate(uint16_t* r_rate) const;
  void SetFrameRate(const uint16_t* rate);
  double GetScale() const { return scale_; }
  void SetScale(double scale);

 private:
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint16_t frame_rate_ = 0;
  double scale_ = 1.0;
};
