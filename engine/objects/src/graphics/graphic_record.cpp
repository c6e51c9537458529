// The graphic's record in stack files: tag 18, the common control record,
// the angle and line size, the fields of the style (points, markers, arrow
// size, angles, sides, corner radius), the dashes, the label and the
// property sets; and its part of the extension block (miter limit, fill
// and stroke gradients, margins). Every count read is checked against the
// bytes that remain before anything is allocated.
#include <cstring>

#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "graphics/graphic_geometry.h"
#include "objects/byte_layer.h"
#include "objects/graphic.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// Used on both sides of the boundary: the arrow size is stored only above this version, so a file
// of exactly 1400 has none and Load sets 3 instead.
constexpr uint32_t kArrowSizeVersion = 1400;
// Below this version the antialiasing bit is stripped from the saved flags and cleared again after
// loading.
constexpr uint32_t kAntialiasVersion = 2700;
// Each bit in the class tag announces one part of the block's body. The parts follow in the order
// of the bits: miter limit, fill, stroke, margins.
constexpr uint32_t kExtensionMiter = 1;
constexpr uint32_t kExtensionFill = 2;
constexpr uint32_t kExtensionStroke = 4;
constexpr uint32_t kExtensionMargins = 8;

// Margins are stored as a set: one margin off the default is enough for all four to be written.
// Save and SaveExtensions both ask here, so they agree on whether the part exists.
bool DefaultMargins(const ZnControl& control) {
  return control.GetLeftMargin() == kZnControlDefaultMargin && control.GetRightMargin() == kZnControlDefaultMargin &&
         control.GetTopMargin() == kZnControlDefaultMargin && control.GetBottomMargin() == kZnControlDefaultMargin;
}

// Stored as a 16-bit count followed by an x and y pair of 16 bits each, the layout ReadPoints
// expects.
int32_t WritePoints(const std::vector<ZnPoint>& points, ZnIOHandle* handle, int32_t dx, int32_t dy) {
  int32_t status = ZnIOWriteUInt16(static_cast<uint16_t>(points.size()), handle);
  for (const ZnPoint& point : points) {
    if (status != kZnIOStatusOk) break;
    // A gap is marked by its x value, so it must go out unshifted. With dx 5 an ordinary x of 10
    // becomes 15, but a shifted gap would come back as an ordinary point.
    const bool gap = point.x == kZnPointGap;
    status = ZnIOWriteInt16(gap ? point.x : static_cast<int16_t>(point.x + dx), handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteInt16(gap ? point.y : static_cast<int16_t>(point.y + dy), handle);
  }
  return status;
}

// The caller's vector is replaced only after every point has been read; on an error it keeps what
// it had.
int32_t ReadPoints(std::vector<ZnPoint>* r_points, ZnIOHandle* handle) {
  uint16_t count = 0;
  int32_t status = ZnIOReadUInt16(&count, handle);
  if (status != kZnIOStatusOk) return status;
  // Each point takes 4 bytes, so a count of 3 needs 12. With 11 left the read fails here, before
  // the vector is allocated.
  if (uint64_t{count} * 4 > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  std::vector<ZnPoint> points(count);
  for (ZnPoint& point : points) {
    if (status == kZnIOStatusOk) status = ZnIOReadInt16(&point.x, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadInt16(&point.y, handle);
  }
  if (status == kZnIOStatusOk) *r_points = std::move(points);
  return status;
}

}  // namespace

void ZnGraphic::UpdateLabelBits() {
  const bool has_label = label_ != nullptr && !ZnStringIsEmpty(label_);
  // Null and empty labels are treated alike: the bit stays off, no label is written, and Load
  // leaves label_ null for both.
  SetFlagBits(has_label, kZnGraphicFlagHasLabel);
  // A label outside the native characters is written in UTF-16 by the old
  // versions (and its font entry says so); a Unicode font keeps the bit it
  // set.
  const bool unicode_label = has_label && !ZnStringCanBeNative(label_);
  if (unicode_label || (GetTextAttributeFlags() & kZnObjectTextUnicodeFont) == 0)
    SetTextAttributeFlagBits(unicode_label, kZnObjectTextUnicode);
}

int32_t ZnGraphic::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  // Has to run first: has_label, the flags and the choice between UTF-16 and native bytes below
  // all read the bits it sets.
  UpdateLabelBits();
  const bool has_label = HasFlag(kZnGraphicFlagHasLabel);
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // Only the record's copy loses the bit; the graphic in memory stays antialiased after a save to
  // an older version.
  if (version < kAntialiasVersion) record.flags &= ~kZnGraphicFlagAntialiased;
  // These are the same conditions that set the tag bits in SaveExtensions. A property added there
  // needs a test here too, or it is lost whenever nothing else calls for the block.
  const bool extension = force_extension || fill_gradient_ != nullptr || stroke_gradient_ != nullptr ||
                         miter_limit_ != 10.0 || !DefaultMargins(*this);
  const uint32_t flags = GetFlags();
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagGraphic, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, extension, version);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(angle_, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(line_size_, handle);
  // Nothing in the stream names these fields or gives their length, so the switch in Load must
  // read the same fields in the same order for each style.
  const uint32_t style = flags & kZnGraphicFlagStyle;
  if (status == kZnIOStatusOk) {
    switch (style) {
      case kZnGraphicStyleRoundRect: status = ZnIOWriteUInt16(round_radius_, handle); break;
      case kZnGraphicStylePolygon:
        status = ZnIOWriteUInt16(marker_line_size_, handle);
        // The markers are written without an offset; only points_ below is shifted by
        // Znsaveoffset.
        if (status == kZnIOStatusOk) status = WritePoints(markers_, handle, 0, 0);
        [[fallthrough]];
      case kZnGraphicStyleCurve:
      case kZnGraphicStyleLine:
        // After the fallthrough from the polygon, status may already hold a failed marker write,
        // so it is tested before it is overwritten.
        if (status == kZnIOStatusOk && version > kArrowSizeVersion) status = ZnIOWriteUInt16(arrow_size_, handle);
        if (status == kZnIOStatusOk) status = WritePoints(points_, handle, Znsaveoffset.x, Znsaveoffset.y);
        break;
      case kZnGraphicStyleOval:
        status = ZnIOWriteUInt16(start_angle_, handle);
        if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(arc_angle_, handle);
        break;
      case kZnGraphicStyleRegular: status = ZnIOWriteUInt16(poly_sides_, handle); break;
      default: break;
    }
  }
  if (status == kZnIOStatusOk && (flags & kZnGraphicFlagDashes) != 0) {
    status = ZnIOWriteUInt16(static_cast<uint16_t>(dashes_.size()), handle);
    if (status == kZnIOStatusOk && !dashes_.empty())
      status = ZnIOWriteBlock(dashes_.data(), static_cast<uint32_t>(dashes_.size()), 1, handle);
  }
  // Load picks the format by the same version test and the same text bit. If the two sides differ,
  // the label and the property sets after it are misread.
  if (status == kZnIOStatusOk && has_label) {
    status = version >= kZnStackFileVersionUnicode
                 ? ZnIOWriteString(label_, handle, true, 2)
                 : ZnIOWriteStringAsBytes(label_, handle, (GetTextAttributeFlags() & kZnObjectTextUnicode) != 0, 2);
  }
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

// Works in two passes, because the length precedes the body: the first collects the tag bits and
// sizes, the second writes the parts. A changed miter limit and changed margins, for example, give
// tag 1 + 8 = 9 and length 4 + 8 = 12.
int32_t ZnGraphic::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) {
  uint32_t tag = 0;
  uint32_t length = 0;
  std::vector<uint8_t> fill, stroke;
  if (miter_limit_ != 10.0) {
    tag |= kExtensionMiter;
    length += 4;
  }
  if (fill_gradient_ != nullptr) {
    tag |= kExtensionFill;
    // Encoded ahead of the writing, since the size of a gradient is known only from its encoded
    // bytes.
    fill = ZnGradientEncode(*fill_gradient_);
    length += static_cast<uint32_t>(fill.size());
  }
  if (stroke_gradient_ != nullptr) {
    tag |= kExtensionStroke;
    stroke = ZnGradientEncode(*stroke_gradient_);
    length += static_cast<uint32_t>(stroke.size());
  }
  if (!DefaultMargins(*this)) {
    tag |= kExtensionMargins;
    length += 8;
  }
  // Written even when tag and length are both 0, as a forced block can be, since LoadExtensions
  // expects a class tag at the start of any block that is not empty.
  int32_t status = stream.WriteTag(tag, length);
  if (status == kZnIOStatusOk && (tag & kExtensionMiter) != 0) status = stream.WriteFloat32(static_cast<float>(miter_limit_));
  if (status == kZnIOStatusOk && !fill.empty()) status = stream.Write(fill.data(), static_cast<uint32_t>(fill.size()));
  if (status == kZnIOStatusOk && !stroke.empty())
    status = stream.Write(stroke.data(), static_cast<uint32_t>(stroke.size()));
  if (status == kZnIOStatusOk && (tag & kExtensionMargins) != 0) {
    // The stored order is left, top, right, bottom; LoadExtensions rearranges it for its setter.
    for (int16_t margin : {GetLeftMargin(), GetTopMargin(), GetRightMargin(), GetBottomMargin()})
      if (status == kZnIOStatusOk) status = stream.WriteUInt16(static_cast<uint16_t>(margin));
  }
  if (status == kZnIOStatusOk) status = ZnObjectRecordSaveExtensions(stream, record, version);
  return status;
}

namespace {

// A gradient of the stored form from the block's body; `x_left` counts
// down what the body still holds.
int32_t ReadGradient(ZnObjectInputStream& stream, uint32_t* x_left, const ZnRectangle& rect,
                     std::unique_ptr<ZnGradient>* r_gradient) {
  uint8_t head[15];
  if (*x_left < sizeof head) return kZnIOStatusError;
  int32_t status = stream.Read(head, sizeof head);
  if (status != kZnIOStatusOk) return status;
  // Holds bytes, not a number of stops: each stop takes 6, so a head[2] of 3 gives 18 and a
  // gradient of 15 + 18 = 33 bytes.
  const uint32_t stops = 6u * head[2];
  // Checked before the stops are read, so that a large stop count cannot run past the body into
  // the data after it.
  if (sizeof head + stops > *x_left) return kZnIOStatusError;
  std::vector<uint8_t> bytes(head, head + sizeof head);
  bytes.resize(sizeof head + stops);
  if (stops > 0) status = stream.Read(bytes.data() + sizeof head, stops);
  if (status != kZnIOStatusOk) return status;
  // Decoding starts from a default gradient for the object's rect. The caller's pointer is
  // replaced only once decoding has succeeded.
  auto gradient = std::make_unique<ZnGradient>(ZnGradientMakeDefault(rect));
  size_t used = 0;
  if (!ZnGradientDecode(bytes.data(), bytes.size(), gradient.get(), &used)) return kZnIOStatusError;
  *x_left -= static_cast<uint32_t>(used);
  *r_gradient = std::move(gradient);
  return kZnIOStatusOk;
}

}  // namespace

int32_t ZnGraphic::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                  uint32_t length) {
  // An empty block has no class tag to read, so the control's loader is told directly that nothing
  // follows.
  if (length == 0) return ZnControl::LoadExtensions(stream, record, version, 0);
  uint32_t tag = 0, body = 0, rest = 0;
  int32_t status = ZnObjectRecordReadClassTag(stream, length, &tag, &body, &rest);
  if (status != kZnIOStatusOk) return status;
  // Counts the unread bytes of this class's body. Each part is checked against it before its bytes
  // are read.
  uint32_t left = body;
  if ((tag & kExtensionMiter) != 0) {
    float limit = 10.0f;
    if (left < 4) return kZnIOStatusError;
    status = stream.ReadFloat32(&limit);
    if (status != kZnIOStatusOk) return status;
    left -= 4;
    // Limits below 1 are raised to 1, so 0.5 becomes 1 while 4 stays 4. A NaN fails the comparison
    // and becomes 1 as well.
    miter_limit_ = limit >= 1.0f ? limit : 1.0;
  }
  if ((tag & kExtensionFill) != 0) {
    status = ReadGradient(stream, &left, record.rect, &fill_gradient_);
    if (status != kZnIOStatusOk) return status;
  }
  if ((tag & kExtensionStroke) != 0) {
    status = ReadGradient(stream, &left, record.rect, &stroke_gradient_);
    if (status != kZnIOStatusOk) return status;
  }
  if ((tag & kExtensionMargins) != 0) {
    if (left < 8) return kZnIOStatusError;
    int16_t margins[4] = {0, 0, 0, 0};
    for (int16_t& margin : margins)
      if (status == kZnIOStatusOk) status = stream.ReadInt16(&margin);
    if (status != kZnIOStatusOk) return status;
    left -= 8;
    // The middle two indices are swapped because the file holds left, top, right, bottom and the
    // setter takes left, right, top, bottom. Stored values 1, 2, 3, 4 are passed as 1, 3, 2, 4.
    SetMarginsRaw(margins[0], margins[2], margins[1], margins[3]);
  }
  status = stream.Skip(body);
  if (status != kZnIOStatusOk) return status;
  // What lies beyond this class's body belongs to the control, which gets the remaining length.
  return ZnControl::LoadExtensions(stream, record, version, rest);
}

int32_t ZnGraphic::Load(ZnIOHandle* handle, uint32_t version) {
  // LoadExtensions sets a gradient only when its tag bit is present, so one left from before the
  // load would otherwise survive.
  fill_gradient_.reset();
  stroke_gradient_.reset();
  int32_t status = ZnControl::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  // A graphic in a Unicode font has a Unicode label.
  if ((GetTextAttributeFlags() & kZnObjectTextUnicodeFont) != 0) SetTextAttributeFlagBits(true, kZnObjectTextUnicode);
  // Taken once, after the control has loaded its flags. The dash code below changes the object's
  // flags but not this copy.
  const uint32_t flags = GetFlags();
  status = ZnIOReadUInt16(&angle_, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&line_size_, handle);
  if (status != kZnIOStatusOk) return status;
  // Cleared for every style, so a graphic reloaded as an oval keeps no points from an earlier
  // shape.
  points_.clear();
  markers_.clear();
  switch (flags & kZnGraphicFlagStyle) {
    case kZnGraphicStyleRoundRect: status = ZnIOReadUInt16(&round_radius_, handle); break;
    case kZnGraphicStylePolygon:
      status = ZnIOReadUInt16(&marker_line_size_, handle);
      if (status == kZnIOStatusOk) status = ReadPoints(&markers_, handle);
      [[fallthrough]];
    case kZnGraphicStyleCurve:
    case kZnGraphicStyleLine:
      // A polygon falls through to here even when its markers failed to read; the test keeps that
      // error from being overwritten.
      if (status == kZnIOStatusOk) {
        if (version > kArrowSizeVersion) status = ZnIOReadUInt16(&arrow_size_, handle);
        else arrow_size_ = 3;
      }
      if (status == kZnIOStatusOk) status = ReadPoints(&points_, handle);
      break;
    case kZnGraphicStyleOval:
      status = ZnIOReadUInt16(&start_angle_, handle);
      if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&arc_angle_, handle);
      break;
    case kZnGraphicStyleRegular:
      status = ZnIOReadUInt16(&poly_sides_, handle);
      break;
    default: break;
  }
  if (status != kZnIOStatusOk) return status;
  dashes_.clear();
  if ((flags & kZnGraphicFlagDashes) != 0 || version < kArrowSizeVersion) {
    uint16_t count = 0;
    status = ZnIOReadUInt16(&count, handle);
    if (status != kZnIOStatusOk) return status;
    if (count > ZnIOGetRemaining(handle)) return kZnIOStatusError;
    std::vector<uint8_t> dashes(count);
    if (count > 0) status = ZnIOReadBlock(dashes.data(), count, handle);
    if (status != kZnIOStatusOk) return status;
    bool any = false;
    // A pattern of nothing but zeros counts as no dashes: 0, 0 leaves dashes_ empty and clears the
    // flag, while 0, 4 is kept whole.
    for (uint8_t dash : dashes) any = any || dash != 0;
    if (any) dashes_ = std::move(dashes);
    SetFlagBits(any, kZnGraphicFlagDashes);
  }
  if (label_ != nullptr) ZnValueRelease(label_);
  // Reset before the new label is read, so a failed read leaves null and not a released string.
  label_ = nullptr;
  if ((flags & kZnGraphicFlagHasLabel) != 0) {
    ZnStringRef label = nullptr;
    const bool utf16 = (GetTextAttributeFlags() & kZnObjectTextUnicode) != 0;
    status = version >= kZnStackFileVersionUnicode ? ZnIOReadString(&label, handle, true, 2)
                                                   : ZnIOReadStringFromBytes(&label, handle, utf16, 2);
    if (status != kZnIOStatusOk) {
      if (label != nullptr) ZnValueRelease(label);
      return status;
    }
    label_ = label;
  }
  if (version < kAntialiasVersion) SetFlagBits(false, kZnGraphicFlagAntialiased);
  // Neither of these is stored in the record, so whatever they held before the load is dropped
  // with the old shape.
  regular_.clear();
  resize_reference_.reset();
  return LoadPropertySets(handle, version);
}
