// The preview image of a catalog line, decoded in memory from the body the image request
// brought back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/JString.h"

class CFrame;

// A new frame (owned by the caller) decoded from the body, or null when the reply is not a
// picture: a status outside 200 to 299, a content type that is not "image/...", a body of
// under 2 bytes or over CWebTransfer::MaxImageBytes, or data the JPEG decoder refuses (its
// errors return; nothing ends the program).
CFrame* DecodePreviewImage(int responseCode, const CJString& contentType, const unsigned char* body, size_t length);
