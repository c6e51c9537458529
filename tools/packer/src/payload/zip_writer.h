// Writes a payload ZIP: "manifest.txt" first (a line per member: name,
// uncompressed size and CRC-32, tab-separated, in archive order), then the
// files in the order given. Each member is deflated (level 6), or stored
// when deflate does not make it smaller. Names are Windows-1252 and the
// UTF-8 flag is never set; no data descriptors, no ZIP64.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payload/payload_folder.h"

// Writes the archive to `fd` from its current offset on (the archive's own
// offsets count from there). False with a one-line reason when a file
// cannot be read or changes while it is packed, when writing fails, or when
// the archive would need ZIP64 (or, with its section's length word, reach
// 4 GiB).
bool WritePayloadZip(int fd, const std::vector<PayloadFile>& files, uint64_t* r_size, std::string* r_error);
