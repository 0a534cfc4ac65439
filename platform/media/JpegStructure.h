#pragma once

#include <string_view>

namespace media {

// Whether a JPEG stream runs from its SOI marker through its entropy-coded data to an EOI marker.
// libjpeg reports a cut-off file only as a warning and fills the missing rows with grey, so the
// decoders cannot be trusted to refuse it.
bool jpegStreamIsComplete(std::string_view bytes);

} // namespace media
