// SdlBlend: a translucent colour blended into rows of 32-bit pixels in memory, for the software
// renderer's large fills (a dim over the whole screen), where SDL's own blended fill costs several
// times more. Any 8-bit channel order: the colour is given as the four bytes of its pixel in the
// target's format. Any thread; pure computation.
#pragma once

#include <cstdint>

namespace Engine::SdlBlend {

// Each of the `pixels` 4-byte pixels from `row` becomes colour * alpha + pixel * (255 - alpha),
// rounded, channel by channel.
void Row(std::uint8_t* row, int pixels, const std::uint8_t colour[4], int alpha);

}  // namespace Engine::SdlBlend
