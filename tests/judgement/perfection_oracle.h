// Independent searches of the tests' own on the engine's longitudes: the
// moment two bodies perfect an aspect, and the moment their motions match
// (an application between them breaks), each scanned forward in fixed steps,
// a change of sign bracketed and halved down to a second.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/bodies.h"

namespace horary_test {

inline double BodyLongitude(int body, double jd) {
  BodyPositions p;
  p.Selector = body;
  p.T = (jd - 2451545.0) / 36525.0;
  CalcBodies(p);
  return p.Longitude[body];
}

// Signed distance (degrees, -180..180) of body b from the point `sign` x
// angle ahead of body a.
inline double AspectGap(int a, int b, double angle, int sign, double jd) {
  return std::remainder(BodyLongitude(b, jd) - BodyLongitude(a, jd) - sign * angle, 360.0);
}

// The first moment after start (up to start + horizon days) at which b
// stands at `angle` degrees from a on either side (or on the side `onlySign`
// only, +1 ahead of a, -1 behind it).
inline std::optional<double> FirstPerfection(int a, int b, double angle, double start,
                                             double horizon, int onlySign = 0) {
  const double step = (a == 1 || b == 1) ? 0.05 : 0.5;  // days: under a degree of relative motion
  std::optional<double> best;
  for (const int sign : {1, -1}) {
    if (sign == -1 && (angle == 0 || angle == 180) && onlySign == 0) break;
    if (onlySign != 0 && sign != onlySign) continue;
    double t0 = start, g0 = AspectGap(a, b, angle, sign, t0);
    for (double t1 = start + step; t0 < start + horizon && (!best || t0 < *best); t1 += step) {
      t1 = std::min(t1, start + horizon);  // the last step ends at the horizon
      const double g1 = AspectGap(a, b, angle, sign, t1);
      if (g0 == 0) {
        best = best ? std::min(*best, t0) : t0;
        break;
      }
      // a change of side near the aspect, not the jump at 180 degrees from it
      if ((g1 == 0 || (g1 > 0) != (g0 > 0)) && std::fabs(g0) < 90 && std::fabs(g1) < 90) {
        double lo = t0, hi = t1;
        while (hi - lo > 1.0 / 86400) {
          const double mid = 0.5 * (lo + hi);
          ((AspectGap(a, b, angle, sign, mid) > 0) == (g0 > 0) ? lo : hi) = mid;
        }
        best = best ? std::min(*best, lo) : lo;
        break;
      }
      t0 = t1;
      g0 = g1;
    }
  }
  return best;
}

// Motion of b less the motion of a, degrees per day, at jd: a central
// difference over kRateHalfDays either side (half the chart's span).
inline double RelativeMotion(int a, int b, double jd) {
  constexpr double kRateHalfDays = 1.0 / 48;
  const auto apart = [&](double t) { return BodyLongitude(b, t) - BodyLongitude(a, t); };
  return std::remainder(apart(jd + kRateHalfDays) - apart(jd - kRateHalfDays), 360.0) /
         (2 * kRateHalfDays);
}

// The first moment after start, before end, at which the motions of a and b
// match (their relative motion changes sign); nothing when they keep their
// order.
inline std::optional<double> FirstMotionMatch(int a, int b, double start, double end) {
  constexpr double kStepDays = 0.25;  // shorter than any run of one order of two planets' motions
  const bool aheadAtStart = RelativeMotion(a, b, start) > 0;
  const auto turned = [&](double t) { return (RelativeMotion(a, b, t) > 0) != aheadAtStart; };
  for (double t0 = start; t0 < end; t0 += kStepDays) {
    const double t1 = std::min(t0 + kStepDays, end);
    if (!turned(t1)) continue;
    double lo = t0, hi = t1;
    while (hi - lo > 1.0 / 86400) {
      const double mid = 0.5 * (lo + hi);
      (turned(mid) ? hi : lo) = mid;
    }
    return lo;
  }
  return std::nullopt;
}

}  // namespace horary_test
