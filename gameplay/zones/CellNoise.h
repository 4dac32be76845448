// CellNoise: a smooth 2D gradient noise with values in about 0..1, used only to shade a zone's
// cells as its population dies. Fixed permutation: the same cell always gets the same value, so
// the shading draws no random numbers. Pure function, any thread.
#pragma once

namespace Gameplay::Detail {

float CellNoise(float x, float y);

}  // namespace Gameplay::Detail
