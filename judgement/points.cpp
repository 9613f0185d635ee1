// The arc between two longitudes and a point's nearness to the Sun.
#include "judgement/points.h"

#include <cmath>

#include "chart/chartrecord.h"

// fmod of the absolute difference removes whole turns, and anything past 180 is folded back: 359
// and 2 give 357, then 3.
double ArcBetween(double lon1, double lon2) {
  double d = std::fmod(std::fabs(lon1 - lon2), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

SunNearness SunNearnessOf(double pointLon, double sunLon) {
  const double d = ArcBetween(pointLon, sunLon);
  const bool sameSign = SignOf(pointLon) == SignOf(sunLon);
  // Cazimi ignores the sign. A point 10 degrees off in another sign falls through to free.
  if (d <= kCazimiOrb) return SunNearness::kCazimi;
  if (d <= kCombustOrb) return sameSign ? SunNearness::kCombust : SunNearness::kUnderBeams;
  if (d <= kUnderBeamsOrb && sameSign) return SunNearness::kUnderBeams;
  return SunNearness::kFree;
}
