// The payload of an installer file, opened for list and verify.
#pragma once

#include <string>

#include "image/installer_image.h"
#include "installer/payload.h"

// The ZIP reader's error codes as text.
std::string PayloadErrorText(int32_t code);

// Opens the ".payload" section of the image. False with a one-line reason
// when there is none, its length word does not fit it, or the ZIP
// directory does not open.
bool OpenInstallerPayload(const InstallerImage& image, ZnPayloadRef* r_archive, std::string* r_error);

// The member's name as UTF-8.
std::string EntryName(ZnPayloadRef archive, uint32_t index);
