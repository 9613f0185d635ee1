// Siege by the malefics nearest on either side, within the point's sign.
#include "judgement/siege.h"

#include "engine/astromath.h"
#include "judgement/points.h"
#include "judgement/timedsearch.h"

namespace {

constexpr int kProserpina = 11;
constexpr int kLilith = 12;
constexpr int kSelena = 13;

// Lilith, Selena and the Part of Fortune are always stepped over when looking for a neighbour;
// with seven planets, every body from Uranus up to kProserpina is stepped over as well.
bool PassedOver(int b, bool seven) {
  if (b == kLilith || b == kSelena || b == kBodyPartOfFortune) return true;
  return seven && b >= kBodyUranus && b <= kProserpina;
}

// Mars, Saturn and the South Node always count; the four outer bodies count only without seven
// planets, which is exactly when PassedOver lets them through.
bool Malefic(int b, bool seven) {
  if (b == kBodyMars || b == kBodySaturn || b == kBodySouthNode) return true;
  return !seven && (b == kBodyUranus || b == kBodyNeptune || b == kBodyPluto || b == kProserpina);
}

}  // namespace

// k is a position in SortedPoints, not a body number: the point's body is read as
// SortedPoints[k].Body.
std::optional<Besiegers> BesiegersAt(const ChartRecord& r, int k, int signRulerOption) {
  if (k < 0 || k >= kBodyCount) return std::nullopt;
  const bool seven = signRulerOption == kSevenPlanets;
  auto neighbour = [&](int step) {
    // Positions wrap through Mod, so the first and last entries of the ranking are neighbours; -1
    // comes back when every other entry is stepped over.
    for (int n = 1; n < kBodyCount; ++n) {
      const int b = r.SortedPoints[Mod(k + step * n, kBodyCount)].Body;
      if (!PassedOver(b, seven)) return b;
    }
    return -1;
  };
  const Besiegers around{neighbour(-1), neighbour(1)};
  if (around.Before < 0 || around.After < 0) return std::nullopt;
  if (!Malefic(around.Before, seven) || !Malefic(around.After, seven)) return std::nullopt;
  // Both malefics must also stand in the point's own sign, or there is no siege.
  const int sign = SignOf(r.EclipticLongitude[r.SortedPoints[k].Body]);
  if (SignOf(r.EclipticLongitude[around.Before]) != sign ||
      SignOf(r.EclipticLongitude[around.After]) != sign)
    return std::nullopt;
  return around;
}
