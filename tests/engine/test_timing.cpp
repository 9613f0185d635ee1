// Sunrise and sunset against almanac times and the horizon crossing of the
// Sun's point, and the aspect-time search against published lunations and
// ingresses and against a scanning root-finder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>

#include "engine/astromath.h"
#include "engine/bodies.h"
#include "engine/timing.h"

namespace {

// Almanac times as printed for each town (to the minute, for a point of the
// town not given): two of them (London's set, New York's rise) lie 1.3 and
// 2.2 minutes from an astronomer's ephemeris library for the coordinates
// below, to which the reference test holds the routine within a second.
constexpr double kRiseSetTolHours = 2.5 / 60;
// published moments vs the series (whose Delta T runs about 40 s ahead of
// the observed one around 2020)
constexpr double kEventTolDays = 4.0 / 1440;
constexpr double kTargetTolArcsec = 1.0;

double HoursDiff(double a, double b) { return std::remainder(a - b, 24.0); }

double LongitudeAt(int body, double jd) {
  BodyPositions p;
  p.Selector = body;
  p.T = (jd - 2451545.0) / 36525.0;
  CalcBodies(p);
  return p.Longitude[body];
}

struct RiseSetCase {
  const char* place;
  int day, month, year;
  float lat, lon, sun;  // degrees, East positive; Sun's longitude
  double rise, set;     // hours UT from almanac tables
};

TEST(SunRiseSet, AlmanacTimes) {
  const RiseSetCase cases[] = {
      {"London", 20, 3, 2020, 51.5f, -0.13f, 0.2f, 6 + 3 / 60.0, 18 + 13 / 60.0},
      {"Moscow", 21, 6, 2020, 55.75f, 37.62f, 90.0f, 0 + 44 / 60.0, 18 + 18 / 60.0},
      {"New York", 4, 7, 1976, 40.71f, -74.0f, 102.5f, 9 + 28 / 60.0, 0 + 31 / 60.0},
      {"Sydney", 21, 12, 2020, -33.87f, 151.2f, 270.0f, 18 + 41 / 60.0, 9 + 5 / 60.0},
  };
  for (const auto& c : cases) {
    float rise, set;
    double jd = JulianDay(c.day, c.month, c.year, 12);
    SunRiseSetStatus st = CalcSunRiseSet(12, c.lat, c.lon, c.sun, jd, rise, set);
    EXPECT_EQ(st, SunRiseSetStatus::kNormal) << c.place;
    EXPECT_NEAR(HoursDiff(rise, c.rise), 0, kRiseSetTolHours) << c.place << " rise " << rise;
    EXPECT_NEAR(HoursDiff(set, c.set), 0, kRiseSetTolHours) << c.place << " set " << set;
    EXPECT_GE(rise, 0.0f);
    EXPECT_LT(rise, 24.0f);
    EXPECT_GE(set, 0.0f);
    EXPECT_LT(set, 24.0f);
  }
}

TEST(SunRiseSet, PolarDayAndNightAreReportedNotNaN) {
  float rise = -1, set = -1;
  double jd = JulianDay(21, 6, 2020, 12);
  EXPECT_EQ(CalcSunRiseSet(12, 69.0f, 18.9f, 90, jd, rise, set), SunRiseSetStatus::kAlwaysUp);
  EXPECT_EQ(rise, 0.0f);
  EXPECT_EQ(set, 0.0f);
  EXPECT_EQ(CalcSunRiseSet(12, -69.0f, 18.9f, 90, jd, rise, set), SunRiseSetStatus::kAlwaysDown);
  EXPECT_EQ(CalcSunRiseSet(12, 90.0f, 0, 90, jd, rise, set), SunRiseSetStatus::kAlwaysUp);
  EXPECT_EQ(CalcSunRiseSet(12, -90.0f, 0, 90, jd, rise, set), SunRiseSetStatus::kAlwaysDown);
  for (float lat = -89.5f; lat < 90; lat += 0.5f)
    for (float sun = 0; sun < 360; sun += 7.5f) {
      CalcSunRiseSet(3, lat, -150, sun, jd, rise, set);
      ASSERT_TRUE(std::isfinite(rise) && std::isfinite(set)) << lat << " " << sun;
      ASSERT_TRUE(rise >= 0 && rise < 24 && set >= 0 && set < 24) << lat << " " << sun;
    }
}

// The altitude of the Sun's centre (degrees) `hours` after 0h UT of the
// date whose 0h is jd0 (chart time scale) at a place: the test's own
// evaluation, straight from the Sun's apparent place and the apparent
// sidereal time, with no search.
double SunAltitudeDeg(double jd0, double hours, double latitude, double longitude) {
  BodyPositions p;
  p.Selector = kSun;
  p.T = (jd0 + hours / 24 - kJ2000) / kDaysPerJulianCentury;
  CalcBodies(p, 1, true);
  const double gast =
      GreenwichApparentSiderealDeg(UniversalJulianDay(jd0) - kJ2000, hours, TrueEquinoxAt(p.T));
  const double h = (gast + longitude - p.Longitude[kSun]) * kDegToRad;
  const double phi = latitude * kDegToRad, dec = p.Latitude[kSun] * kDegToRad;
  return std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h)) *
         kRadToDeg;
}

// Every rise and set of a year, from a moment late in the UT date, is a
// moment of that date at which the Sun's centre stands 50' below the
// horizon, climbing at a rise and sinking at a set, and no earlier moment of
// the date is one (a scan of the altitude in steps of six minutes). The
// places put events on both sides of 0h UT; on the equator at 90 East the
// sunrise swings across 0h UT with the equation of time, so that some dates
// have theirs in the last 3.9 minutes of the day, which a sidereal day
// folded into 24 solar hours never reaches.
TEST(SunRiseSet, EveryEventOfAYearIsTheFirstHorizonCrossingOfItsDate) {
  constexpr double kAltTolDeg = 0.25 / 60;  // a quarter arcminute: about a second of time
  constexpr double kEventDeg = -50.0 / 60;
  constexpr double kScanHours = 0.1;
  constexpr double kLastMinutes = 24.0 - 24.0 / kSiderealPerSolarDay;
  struct Place {
    const char* name;
    float lat, lon;
  };
  int lateRises = 0, datesWithout = 0;
  for (const Place& place : {Place{"Sydney", -33.87f, 151.2f}, Place{"Moscow", 55.75f, 37.62f},
                             Place{"Honolulu", 21.3f, -157.86f}, Place{"Equator", 0, 90}}) {
    for (int day = 0; day < 365; day += (place.lat == 0 ? 1 : 3)) {
      const double jd0 = JulianDay(1, 1, 2021, 0) + day;
      float rise = -1, set = -1;
      ASSERT_EQ(CalcSunRiseSet(23.5f, place.lat, place.lon, 0, jd0 + 23.5 / 24, rise, set),
                SunRiseSetStatus::kNormal);
      const std::string where = std::string(place.name) + " day " + std::to_string(day);
      ASSERT_TRUE(rise >= 0 && rise < 24 && set >= 0 && set < 24) << where;
      for (bool up : {true, false}) {
        double event = up ? rise : set;
        // a date without the event gives the one just after it
        if (std::fabs(SunAltitudeDeg(jd0, event, place.lat, place.lon) - kEventDeg) > kAltTolDeg) {
          event += 24;
          ++datesWithout;
        }
        const double alt = SunAltitudeDeg(jd0, event, place.lat, place.lon);
        ASSERT_NEAR(alt, kEventDeg, kAltTolDeg) << where << (up ? " rise " : " set ") << event;
        const double later = SunAltitudeDeg(jd0, event + 0.05, place.lat, place.lon);
        ASSERT_EQ(later > alt, up) << where;
        for (double u = 0; u + kScanHours < event - 0.01; u += kScanHours) {
          const double a = SunAltitudeDeg(jd0, u, place.lat, place.lon) - kEventDeg;
          const double b = SunAltitudeDeg(jd0, u + kScanHours, place.lat, place.lon) - kEventDeg;
          ASSERT_FALSE(up ? (a < 0 && b >= 0) : (a > 0 && b <= 0))
              << where << " an earlier crossing at " << u << "h, event at " << event;
        }
      }
      if (rise >= 24 - kLastMinutes) ++lateRises;
    }
  }
  EXPECT_GT(lateRises, 0);
  EXPECT_LT(datesWithout, 4);
}

TEST(SunRiseSet, PlaceNotANumberGivesNoNaN) {
  const double jd = JulianDay(21, 3, 2020, 12);
  const float bad[] = {NAN, INFINITY, -INFINITY};
  for (float b : bad) {
    float rise = -1, set = -1;
    CalcSunRiseSet(12, b, 30, 0, jd, rise, set);
    EXPECT_TRUE(rise == 0 && set == 0) << b << " latitude: " << rise << " " << set;
    CalcSunRiseSet(12, 50, b, 0, jd, rise, set);
    EXPECT_TRUE(rise == 0 && set == 0) << b << " longitude: " << rise << " " << set;
  }
}

TEST(SunRiseSet, DaylightThatWrapsPastMidnight) {
  EXPECT_TRUE(IsDaytime(SunRiseSetStatus::kNormal, 12, 6, 18));
  EXPECT_FALSE(IsDaytime(SunRiseSetStatus::kNormal, 20, 6, 18));
  // rise 09:28 UT, set 00:31 UT
  EXPECT_TRUE(IsDaytime(SunRiseSetStatus::kNormal, 23.9f, 9.47f, 0.52f));
  EXPECT_TRUE(IsDaytime(SunRiseSetStatus::kNormal, 0.3f, 9.47f, 0.52f));
  EXPECT_FALSE(IsDaytime(SunRiseSetStatus::kNormal, 5.0f, 9.47f, 0.52f));
  EXPECT_TRUE(IsDaytime(SunRiseSetStatus::kAlwaysUp, 0, 0, 0));
  EXPECT_FALSE(IsDaytime(SunRiseSetStatus::kAlwaysDown, 12, 0, 0));
}

double SepArcsec(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)) * 3600; }

// Chart-scale Julian day of a universal time.
double Jd(int d, int m, int y, double hours) {
  return JulianDay(d, m, y, static_cast<float>(hours));
}

TEST(AspectSearch, NextAndPreviousNewMoon) {
  double start = Jd(1, 1, 2020, 0);
  double found = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kSun, kMoon, 0, 0, 1, 1, 1, 0, 0, found));
  // New moon of 24 January 2020, 21:42 UT
  EXPECT_NEAR(found, Jd(24, 1, 2020, 21 + 42 / 60.0), kEventTolDays);
  EXPECT_LE(SepArcsec(LongitudeAt(kSun, found), LongitudeAt(kMoon, found)), kTargetTolArcsec);

  ASSERT_TRUE(FindAspectTime(start, start, start, kSun, kMoon, 0, 0, 1, 1, -1, 0, 0, found));
  // New moon of 26 December 2019, 05:13 UT
  EXPECT_NEAR(found, Jd(26, 12, 2019, 5 + 13 / 60.0), kEventTolDays);
}

// A start whole halvings of the first step away from the event makes a trial
// land on the event itself; the search must take it, not step back and stop.
TEST(AspectSearch, TrialLandingOnTheEventIsTaken) {
  double start = Jd(1, 1, 2001, 0);
  double newMoon = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kSun, kMoon, 0, 0, 1, 1, 1, 0, 0, newMoon));
  for (double offset : {0.25, 0.5, 1.0, 2.0}) {
    double from = newMoon + offset, found = 0;
    ASSERT_TRUE(FindAspectTime(from, from, from, kSun, kMoon, 0, 0, 1, 1, -1, 0, 0, found))
        << offset;
    EXPECT_NEAR(found, newMoon, 1.0 / 86400) << offset;
    EXPECT_LE(SepArcsec(LongitudeAt(kSun, found), LongitudeAt(kMoon, found)), kTargetTolArcsec);
  }
}

TEST(AspectSearch, FullMoonAsOpposition) {
  double start = Jd(1, 1, 2020, 0);
  double found = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kSun, kMoon, 4, 0, 1, 1, 1, 0, 0, found));
  // Full moon of 10 January 2020, 19:21 UT
  EXPECT_NEAR(found, Jd(10, 1, 2020, 19 + 21 / 60.0), kEventTolDays);
}

TEST(AspectSearch, SunEntersTaurusForwardsAndBackwards) {
  double start = Jd(1, 3, 2020, 0);
  double found = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kSun, kSun, 0, 30.0f, 0, 1, 1, 1, 0, found));
  // The almanac's ingress: 19 April 2020, 14:45 UT.
  const double ingress = Jd(19, 4, 2020, 14 + 45 / 60.0);
  EXPECT_NEAR(found, ingress, kEventTolDays);
  EXPECT_LE(SepArcsec(LongitudeAt(kSun, found), 30.0), kTargetTolArcsec);

  double later = Jd(1, 6, 2020, 0);
  ASSERT_TRUE(FindAspectTime(later, later, later, kSun, kSun, 0, 30.0f, 0, 1, -1, 1, 0, found));
  EXPECT_NEAR(found, ingress, kEventTolDays);
}

TEST(AspectSearch, FixedTargetLessTheOrbWrapsBelowAries) {
  // 2 degrees less an orb of 5 is 357 degrees: the Sun gets there in March.
  double start = Jd(1, 1, 2020, 0);
  double found = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kSun, kSun, 0, 2.0f, 0, 1, 1, 1, 5.0f, found));
  EXPECT_LE(SepArcsec(LongitudeAt(kSun, found), 357.0), kTargetTolArcsec);
  EXPECT_GT(found, Jd(10, 3, 2020, 0));
  EXPECT_LT(found, Jd(20, 3, 2020, 0));
}

TEST(AspectSearch, CrossingAriesIsNotMistakenForTheTarget) {
  // Mars at about 348 degrees early in 2020 June reaches 10 degrees later in the month.
  double start = Jd(1, 6, 2020, 0);
  ASSERT_GT(LongitudeAt(kMars, start), 340.0);
  double found = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kMars, kMars, 0, 10.0f, 0, 1, 1, 1, 0, found));
  EXPECT_LE(SepArcsec(LongitudeAt(kMars, found), 10.0), kTargetTolArcsec);
  EXPECT_GT(found, start + 10);
}

TEST(AspectSearch, AlreadyExactReturnsTheStart) {
  double start = Jd(5, 5, 2021, 7.5);
  double sun = LongitudeAt(kSun, start);
  double found = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kMoon, kSun, 0, static_cast<float>(sun), 0, 1, 1,
                             1, 0, found));
  EXPECT_EQ(found, start);
}

TEST(AspectSearch, SextileOfMercuryAndVenusLandsOnTheAngle) {
  double start = Jd(10, 3, 2021, 0);
  double found = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kMercury, kVenus, 1, 0, 1, 1, 1, 0, 0, found));
  double sep = std::remainder(LongitudeAt(kVenus, found) - LongitudeAt(kMercury, found), 360.0);
  EXPECT_NEAR(sep * 3600, 60 * 3600, kTargetTolArcsec);
  EXPECT_GT(found, start);
}

TEST(AspectSearch, UnreachableTargetEndsAndReportsNothing) {
  // The nodes always stand 180 degrees apart: no conjunction can be found.
  double start = Jd(1, 1, 2000, 0);
  double found = 0;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(
      FindAspectTime(start, start, start, kSouthNode, kNorthNode, 0, 0, 1, 1, 1, 0, 0, found));
  EXPECT_EQ(found, start);
  // A bounded search: seconds at most even on a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
  EXPECT_FALSE(FindAspectTime(start, start, start, 3, 4, 77, 0, 1, 1, 1, 0, 0, found));
  EXPECT_FALSE(FindAspectTime(start, start, start, -1, 4, 0, 0, 1, 1, 1, 0, 0, found));
}

// Distance (degrees, folded into [-180, 180]) still to go from body B to
// A's longitude plus offset, or to a fixed longitude when a is -1.
double DistanceToTarget(int a, int b, double offset, double jd) {
  double target = a < 0 ? offset : LongitudeAt(a, jd) + offset;
  return std::remainder(target - LongitudeAt(b, jd), 360.0);
}

// The test's own search for the first moment from start (in direction dir)
// at which the distance changes sign, scanning with steps no longer than the
// bodies' greatest daily motions allow while the distance is large and
// minStep days near the target, then halving the bracket. Returns -1 when
// nothing is met within limit days.
double FirstCrossing(int a, int b, double offset, double start, int dir, double maxMotion,
                     double minStep, double limit) {
  double t = start, f = DistanceToTarget(a, b, offset, t);
  while (std::fabs(t - start) < limit) {
    double step = std::max(minStep, 0.5 * std::fabs(f) / maxMotion);
    double next = t + dir * step, fNext = DistanceToTarget(a, b, offset, next);
    if ((f > 0) != (fNext > 0) && std::fabs(fNext - f) < 180) {
      for (int i = 0; i < 50; ++i) {
        double m = (t + next) / 2, fm = DistanceToTarget(a, b, offset, m);
        ((fm > 0) == (f > 0) ? t : next) = m;
      }
      return next;
    }
    t = next, f = fNext;
  }
  return -1;
}

// From random starts 1900-2100, forwards and backwards, on either side of
// the aspect, the search returns the first exact aspect: the bodies meet
// within an arcsecond, and any crossing the test's own scan finds earlier
// lies within the stopping tolerance of the moment returned (the longitude
// stays within an arcsecond between them).
TEST(AspectSearch, FirstAspectFromRandomStarts) {
  constexpr int kStartsPerPair = 40;
  constexpr double kMetArcsec = 1.0;
  struct Pair {
    int a, b, kind;         // a = -1: b to a sign's first degree
    double maxMotion;       // degrees/day, the pair's greatest relative motion
    double minStep, limit;  // days
  };
  // greatest geocentric daily motions: Sun 1.02, Moon 15.4, Mercury 2.2,
  // Venus 1.26, Mars 0.8, Jupiter 0.25, Saturn 0.13
  const Pair pairs[] = {
      {kSun, kMoon, 0, 16.5, 0.05, 40},    {kSun, kMoon, 4, 16.5, 0.05, 40},
      {kMoon, kSaturn, 2, 15.6, 0.05, 40}, {kMoon, kMercury, 3, 17.6, 0.05, 40},
      {kVenus, kMars, 3, 2.1, 0.25, 3000}, {kMars, kJupiter, 4, 1.1, 0.25, 3000},
      {kSun, kVenus, 0, 2.3, 0.25, 1000},  {kMercury, kJupiter, 2, 2.5, 0.25, 1000},
      {-1, kMercury, 0, 2.2, 0.25, 1000},  {-1, kMars, 0, 0.8, 0.25, 3000},
  };
  std::mt19937 random(20240901);
  std::uniform_real_distribution<double> startDay(Jd(1, 1, 1900, 0), Jd(31, 12, 2100, 0));
  for (const Pair& p : pairs) {
    for (int i = 0; i < kStartsPerPair; ++i) {
      const double start = startDay(random);
      const int dir = random() % 2 ? 1 : -1, sign = random() % 2 ? 1 : -1;
      double offset = sign * kAspectAngles[p.kind], found = 0;
      bool ok;
      if (p.a < 0) {
        offset = 30.0 * (random() % 12);
        ok = FindAspectTime(start, start, start, p.b, p.b, 0, static_cast<float>(offset), 0, 1, dir,
                            1, 0, found);
      } else {
        ok = FindAspectTime(start, start, start, p.a, p.b, p.kind, 0, 1, sign, dir, 0, 0, found);
      }
      const double first =
          FirstCrossing(p.a, p.b, offset, start, dir, p.maxMotion, p.minStep, p.limit);
      ASSERT_NE(first, -1) << "no aspect in reach";
      std::string where = "bodies " + std::to_string(p.a) + "-" + std::to_string(p.b) + " kind " +
                          std::to_string(p.kind) + " sign " + std::to_string(sign) + " dir " +
                          std::to_string(dir) + " start " + std::to_string(start);
      ASSERT_TRUE(ok) << where << ": not found, first aspect at " << first;
      EXPECT_LE(std::fabs(DistanceToTarget(p.a, p.b, offset, found)) * 3600, kMetArcsec) << where;
      double worst = 0;
      for (int k = 0; k <= 10; ++k)
        worst = std::max(
            worst, std::fabs(DistanceToTarget(p.a, p.b, offset, first + (found - first) * k / 10)));
      EXPECT_LE(worst * 3600, kMetArcsec)
          << where << ": found " << found << ", first aspect at " << first;
    }
  }
}

// Sun and Venus 0.8 degrees past their conjunction: the next one comes 296
// days later, beyond the reach of a search whose steps only ever shrink.
TEST(AspectSearch, StartJustPastExactnessReachesTheNextAspect) {
  double conjunction = 0, next = 0;
  const double start = Jd(20, 5, 2020, 0);
  ASSERT_TRUE(FindAspectTime(start, start, start, kSun, kVenus, 0, 0, 1, 1, 1, 0, 0, conjunction));
  // inferior conjunction of 3 June 2020, 17:43 UT
  EXPECT_NEAR(conjunction, Jd(3, 6, 2020, 17 + 43 / 60.0), kEventTolDays);
  const double past = conjunction + 0.5;
  ASSERT_GT(SepArcsec(LongitudeAt(kSun, past), LongitudeAt(kVenus, past)), 0.5 * 3600);
  ASSERT_TRUE(FindAspectTime(past, past, past, kSun, kVenus, 0, 0, 1, 1, 1, 0, 0, next));
  // the superior conjunction of 26 March 2021
  EXPECT_NEAR(next, Jd(26, 3, 2021, 7), 1.0);
  EXPECT_LE(SepArcsec(LongitudeAt(kSun, next), LongitudeAt(kVenus, next)), kTargetTolArcsec);
}

// Just either side of an exact aspect, within the arcsecond the search
// counts as met: before it (the bodies still closing) the start is the
// meeting; after it (moving apart) the meeting is behind, and the search
// finds the next one, as the test's own scan does. Backwards the two sides
// change places. Random moments 1900-2100, the Moon, fast and slow pairs.
TEST(AspectSearch, AnAspectJustPassedIsNoMeeting) {
  struct Pair {
    int a, b, kind;
    double maxMotion, minStep, limit;  // the scan's, as above
  };
  const Pair pairs[] = {{kSun, kMoon, 0, 16.5, 0.05, 40},
                        {kMoon, kSaturn, 2, 15.6, 0.05, 40},
                        {kVenus, kMars, 3, 2.1, 0.25, 3000},
                        {kMars, kJupiter, 4, 1.1, 0.25, 3000},
                        {kMars, kUranus, 4, 1.0, 0.25, 3000}};
  std::mt19937 random(1914);
  std::uniform_real_distribution<double> startDay(Jd(1, 1, 1900, 0), Jd(31, 12, 2100, 0));
  for (const Pair& p : pairs) {
    for (int i = 0; i < 12; ++i) {
      const double from = startDay(random);
      double exact = 0;
      ASSERT_TRUE(FindAspectTime(from, from, from, p.a, p.b, p.kind, 0, 1, 1, 1, 0, 0, exact));
      const double offset = kAspectAngles[p.kind];
      // a third of an arcsecond of relative motion, days
      const double rate =
          std::fabs(std::remainder(DistanceToTarget(p.a, p.b, offset, exact + 0.01) -
                                       DistanceToTarget(p.a, p.b, offset, exact - 0.01),
                                   360.0)) /
          0.02;
      const double aside = 1.0 / 3 / 3600 / rate;
      for (const int dir : {1, -1}) {
        const double closing = exact - dir * aside, parting = exact + dir * aside;
        std::string where = "bodies " + std::to_string(p.a) + "-" + std::to_string(p.b) +
                            " exact " + std::to_string(exact) + " dir " + std::to_string(dir);
        ASSERT_LT(SepArcsec(LongitudeAt(p.b, parting) - offset, LongitudeAt(p.a, parting)), 1.0)
            << where;
        double found = 0;
        ASSERT_TRUE(
            FindAspectTime(closing, closing, closing, p.a, p.b, p.kind, 0, 1, 1, dir, 0, 0, found))
            << where;
        EXPECT_EQ(found, closing) << where;
        ASSERT_TRUE(
            FindAspectTime(parting, parting, parting, p.a, p.b, p.kind, 0, 1, 1, dir, 0, 0, found))
            << where;
        const double next =
            FirstCrossing(p.a, p.b, offset, parting, dir, p.maxMotion, p.minStep, p.limit);
        ASSERT_NE(next, -1) << where;
        EXPECT_GT(dir * (found - parting), 1.0) << where << ": the meeting just passed";
        EXPECT_NEAR(found, next, 1.0 / 1440) << where;
      }
    }
  }
}

// The first turn from random starts: the motion before it keeps the
// direction it had at the start (the test's own scan, a day a step), and
// changes a little after it, and the motion a chart takes (MotionInLongitude)
// changes sign at it. Every planet turns within the span; the Sun,
// the Moon and the points of constant motion never do. The motion is taken
// over a day, which Chiron's few tenths of an arcsecond of noise do not
// turn round.
TEST(StationSearch, FirstTurnOfEachBody) {
  const auto rate = [](int body, double jd) {
    return std::remainder(LongitudeAt(body, jd + 0.5) - LongitudeAt(body, jd - 0.5), 360.0);
  };
  std::mt19937 random(1952);
  std::uniform_real_distribution<double> startDay(Jd(1, 1, 1900, 0), Jd(31, 12, 2100, 0));
  constexpr double kSpan = 800, kAside = 0.5;  // days
  for (int body = kSun; body <= kSouthNode; ++body) {
    for (int i = 0; i < 6; ++i) {
      const double start = startDay(random);
      const int dir = i % 2 ? -1 : 1;
      double turn = 0;
      const bool found = FindStation(start, body, dir, kSpan, turn);
      std::string where = "body " + std::to_string(body) + " from " + std::to_string(start) +
                          " dir " + std::to_string(dir);
      if (body < kMercury || body > kChiron) {
        EXPECT_FALSE(found) << where;
        continue;
      }
      ASSERT_TRUE(found) << where;
      const bool forward = rate(body, start) > 0;
      for (double t = start; dir * (turn - dir * kAside - t) > 0; t += dir)
        ASSERT_EQ(rate(body, t) > 0, forward) << where << ": turns earlier, at " << t;
      EXPECT_EQ(rate(body, turn - dir * kAside) > 0, forward) << where;
      EXPECT_NE(rate(body, turn + dir * kAside) > 0, forward) << where;
      // the motion a chart takes changes sign within seconds of the turn
      constexpr double kSeconds = 10.0 / 86400;
      EXPECT_EQ(MotionInLongitude(body, turn - dir * kSeconds) > 0, forward) << where;
      EXPECT_NE(MotionInLongitude(body, turn + dir * kSeconds) > 0, forward) << where;
    }
  }
  double turn = 0;
  EXPECT_FALSE(FindStation(Jd(1, 1, 2000, 0), 16, 1, kSpan, turn));
  EXPECT_FALSE(FindStation(Jd(1, 1, 2000, 0), kMars, 1, -1, turn));
}

TEST(AspectSearch, ReceptionSwapShiftsTheBodies) {
  // With the Moon moved back one sign, the new moon comes about 2.5 days later.
  double start = Jd(1, 1, 2020, 0);
  double plain = 0, shifted = 0;
  ASSERT_TRUE(FindAspectTime(start, start, start, kSun, kMoon, 0, 0, 1, 1, 1, 0, 0, plain));
  AspectSearchFrame frame;
  frame.ReceptionSwap = 1;
  frame.ReceptionShift[kMoon] = -1;
  ASSERT_TRUE(
      FindAspectTime(start, start, start, kSun, kMoon, 0, 0, 1, 1, 1, 0, 0, shifted, frame));
  EXPECT_NEAR(shifted - plain, 30.0 / 12.2, 0.5);
}

}  // namespace
