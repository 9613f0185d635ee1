// The chart points the judgement names, the sign-ruler option, and the
// nearness of a point to the Sun: what the significators, the dignities and
// the siege share, kept apart so that none of them includes another for it.
#pragma once

// Body indices used by the judgement.
enum JudgementBody : int {
  kBodySun = 0,
  kBodyMoon = 1,
  kBodyMercury = 2,
  kBodyVenus = 3,
  kBodyMars = 4,
  kBodyJupiter = 5,
  kBodySaturn = 6,
  kBodyUranus = 7,
  kBodyNeptune = 8,
  kBodyPluto = 9,
  kBodyNorthNode = 14,
  kBodySouthNode = 15,
  kBodyPartOfFortune = 16,
  kBodyCrossOfFate = 17,
};

// The sign-ruler option of the calculation parameters.
enum SignRulerOption : int {
  kSevenPlanets = 0,  // "Семь планет": Uranus, Neptune, Pluto give way to Saturn, Jupiter, Mars
  kWithOuterPlanets = 1,  // "С высшими планетами"
};

// Shorter arc between two longitudes, degrees 0..180 (Sun at 359 deg and
// Mercury at 2 deg are 3 deg apart).
double ArcBetween(double lon1, double lon2);

// Nearness of a point to the Sun, by the shorter arc d:
//   d <= 17'                      cazimi
//   17' < d <= 8.5, same sign      combust
//   17' < d <= 8.5, another sign   under the beams
//   8.5 < d <= 17, same sign       under the beams
//   otherwise                      free
enum class SunNearness { kFree, kCazimi, kCombust, kUnderBeams };
inline constexpr double kCazimiOrb = 0.2833333333333333;  // degrees (17')
inline constexpr double kCombustOrb = 8.5;                // degrees
inline constexpr double kUnderBeamsOrb = 17.0;            // degrees
SunNearness SunNearnessOf(double pointLon, double sunLon);
