// The program's icon as constant pixel tables, generated at build time from
// the icon's pictures (see tools/icon_pixels).
#pragma once

#include <cstdint>
#include <span>

namespace lunavel {

struct IconPicture {
    int width;
    int height;
    const std::uint32_t* pixels; // ARGB, premultiplied, row by row
};

std::span<const IconPicture> IconPictures();

} // namespace lunavel
