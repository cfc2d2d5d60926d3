#pragma once
// The development entry's picture: a JPEG or PNG file, or an http(s):// or file:// address. It is
// read or downloaded anew every time, so two pictures that share a file name are never mixed up;
// a download is waited for by sleeping until its answer arrives (its time-out bounds a stalled
// transfer), never by polling.
#include "engine/texture/Texture2D.h"

#include <string>

namespace Kestrim::Pazzim {

// Null (with the reason logged) when the picture cannot be had.
Engine::TexturePtr LoadDevPicture(const std::string& source);

} // namespace Kestrim::Pazzim
