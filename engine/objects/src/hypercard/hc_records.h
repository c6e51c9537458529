// The CARD and BKGD records of a HyperCard data fork with their parts
// (buttons and fields) and contents records (the parts' text per card).
#pragma once

#include "hypercard/hc_bytes.h"
#include "hypercard/hc_stack.h"

// Reads a part record (the bytes of one part, as long as its size word says).
bool ZnHCParsePart(ZnHCBytes part, ZnHCPart& r_part);

// Reads the contents record at offset of record; r_length is how far the
// next one starts. False when the record reaches past the bytes given.
bool ZnHCParseContents(ZnHCBytes record, size_t offset, uint8_t version, uint32_t card_id, ZnHCContents& r_contents,
                       size_t& r_length);

// Reads a CARD (is_card) or BKGD block. False when any of it lies beyond the
// block: the record cannot be parsed.
bool ZnHCParseCardRecord(ZnHCBytes block, uint8_t version, bool is_card, ZnHCCardRecord& r_record);
