// What MD5 and SHA-1 share: a 64-byte block buffer fed with bytes and a
// 64-bit bit count, and the padding that ends the message.
#pragma once

#include <cstdint>
#include <cstring>

// Counts the bytes (in bits, with the carry into the high word), fills the
// context's buffer and runs transform over every whole block.
template <typename Context, typename Transform>
void ZnDigestAbsorb(Context* context, const void* bytes, uint32_t length, Transform transform) {
  if (length == 0) return;
  const auto* input = static_cast<const uint8_t*>(bytes);
  const uint32_t buffered = (context->bits[0] >> 3) & 0x3F;
  const uint32_t low = context->bits[0] + (length << 3);
  if (low < context->bits[0]) ++context->bits[1];
  context->bits[0] = low;
  context->bits[1] += length >> 29;

  if (buffered != 0) {
    const uint32_t room = 64 - buffered;
    if (length < room) {
      std::memcpy(context->buffer + buffered, input, length);
      return;
    }
    std::memcpy(context->buffer + buffered, input, room);
    transform(context->state, context->buffer);
    input += room;
    length -= room;
  }
  for (; length >= 64; input += 64, length -= 64) transform(context->state, input);
  if (length != 0) std::memcpy(context->buffer, input, length);
}

// Feeds one 0x80 byte and zeros up to 56 bytes modulo 64; the caller then
// feeds the 8-byte bit count in its own byte order.
template <typename Context, typename Transform>
void ZnDigestPad(Context* context, Transform transform) {
  static constexpr uint8_t kPadding[64] = {0x80};
  const uint32_t buffered = (context->bits[0] >> 3) & 0x3F;
  const uint32_t pad = buffered < 56 ? 56 - buffered : 120 - buffered;
  ZnDigestAbsorb(context, kPadding, pad, transform);
}
