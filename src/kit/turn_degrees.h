// Turning a picture: the game gives radians, the backends' drawing takes clockwise degrees.
#pragma once

#include <cmath>

namespace kit {

// A turn in radians as clockwise degrees from 0 to 360, with turns within a hair of a right angle
// made exact: the game turns its cage by 22.5 whole turns, which must come out exactly upside
// down, and an upright picture is then drawn without resampling.
inline double TurnDegrees(double radians) {
  double degrees = std::fmod(radians * 180.0 / M_PI, 360.0);
  if (degrees < 0) degrees += 360.0;
  const double nearestRight = std::round(degrees / 90.0) * 90.0;
  if (std::fabs(degrees - nearestRight) < 1e-4) degrees = std::fmod(nearestRight, 360.0);
  return degrees;
}

}  // namespace kit
