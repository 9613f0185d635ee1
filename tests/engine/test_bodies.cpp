// The all-bodies driver against independent positions: 60 moments between
// 1850 and 2100 from a DE431-based ephemeris (geometric, ecliptic and equinox
// of date with nutation), copied into tests/data/reference_positions.tsv. The
// driver's places are apparent: the test takes off the light time and
// aberration of its own computation (apparent_support.h) before comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/astromath.h"
#include "engine/bodies.h"
#include "tests/engine/apparent_support.h"

namespace {

struct ReferenceRow {
  int day, month, year;
  double jd;  // chart time scale
  int body;
  double lon, lat, dist;  // degrees, degrees, AU (Moon: Earth radii)
};

std::vector<ReferenceRow> LoadReference() {
  std::vector<ReferenceRow> rows;
  std::ifstream in(std::string(HORARY_TEST_DATA) + "/reference_positions.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    ReferenceRow r;
    double hours;
    s >> r.day >> r.month >> r.year >> hours >> r.jd >> r.body >> r.lon >> r.lat >> r.dist;
    rows.push_back(r);
  }
  return rows;
}

using testsupport::Arcsec;
using testsupport::LonDiffArcsec;

// Accuracy the series reach in longitude, arcseconds, within their span.
struct Tolerance {
  int body;
  int firstYear, lastYear;
  double lonArcsec;
  double relDistance;  // relative error of the distance; 0 = not checked
};
// Latitudes on the true ecliptic of date: the theories' own error, under
// 2" for every body.
constexpr double kLatitudeArcsec = 2.5;

// The Sun's series with its fitted corrections and the nutation's leading
// terms reach 0.45" (the published series alone 2.4"); the
// published series reach a few arcseconds for Mercury to Jupiter; the
// outer planets' series drift further from a modern ephemeris: Saturn to
// about 6", Uranus 7". Neptune, Pluto and Chiron come from tables fitted to
// a modern ephemeris over 1800-2400, well within an arcsecond.
constexpr Tolerance kTolerances[] = {
    {kSun, 1900, 2100, 0.6, 1e-5},     {kMoon, 1900, 2100, 10.0, 1e-4},
    {kMercury, 1900, 2100, 5.0, 1e-4}, {kVenus, 1900, 2100, 5.0, 1e-4},
    {kMars, 1900, 2100, 5.0, 1e-4},    {kJupiter, 1900, 2100, 5.0, 1e-4},
    {kSaturn, 1900, 2100, 7.0, 1e-4},  {kUranus, 1900, 2100, 10.0, 1e-4},
    {kNeptune, 1850, 2100, 1.0, 1e-6}, {kPluto, 1850, 2100, 1.0, 1e-6},
    {kChiron, 1850, 2100, 1.0, 1e-6},
};

class ReferencePositions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rows_ = new std::vector<ReferenceRow>(LoadReference()); }
  static void TearDownTestSuite() { delete rows_; }
  static std::vector<ReferenceRow>* rows_;
};
std::vector<ReferenceRow>* ReferencePositions::rows_ = nullptr;

BodyPositions AllBodies(double jd) {
  BodyPositions p;
  p.Selector = kSelectorAllBodies;
  p.T = (jd - 2451545.0) / 36525.0;
  CalcBodies(p);
  return p;
}

// The driver's place of a body less the light time and aberration that the
// test's own computation gives for it.
struct GeometricPlace {
  double lon, lat;  // degrees
};
GeometricPlace Geometric(const BodyPositions& p, const ReferenceRow& r) {
  const double T = (r.jd - 2451545.0) / 36525.0;
  double apparentLon, apparentLat, lon, lat;
  testsupport::IndependentPlace(r.body, T, true, apparentLon, apparentLat);
  testsupport::IndependentPlace(r.body, T, false, lon, lat);
  return {p.Longitude[r.body] - (apparentLon - lon), p.Latitude[r.body] - (apparentLat - lat)};
}

TEST_F(ReferencePositions, FileIsComplete) { EXPECT_GE(rows_->size(), 60u * 13u); }

TEST_F(ReferencePositions, SunMoonAndPlanetsWithinTheSeriesAccuracy) {
  for (const Tolerance& tol : kTolerances) {
    int checked = 0;
    for (const ReferenceRow& r : *rows_) {
      if (r.body != tol.body || r.year < tol.firstYear || r.year > tol.lastYear) continue;
      BodyPositions p = AllBodies(r.jd);
      std::string where = "body " + std::to_string(r.body) + " on " + std::to_string(r.day) + "." +
                          std::to_string(r.month) + "." + std::to_string(r.year);
      const GeometricPlace g = Geometric(p, r);
      EXPECT_LE(std::fabs(LonDiffArcsec(g.lon, r.lon)), tol.lonArcsec)
          << where << ": expected " << r.lon << ", got " << g.lon;
      EXPECT_LE(std::fabs(Arcsec(g.lat - r.lat)), kLatitudeArcsec)
          << where << ": expected latitude " << r.lat << ", got " << g.lat;
      EXPECT_NEAR(p.Distance[r.body] / r.dist, 1.0, tol.relDistance) << where;
      ++checked;
    }
    EXPECT_GT(checked, 40) << "body " << tol.body;
  }
}

TEST_F(ReferencePositions, MeanApogeeAndNodeFollowTheirPolynomials) {
  // The engine's points are mean elements on polynomials of their own; the
  // node's is the modern one, with the nutation in longitude.
  constexpr double kApogeeArcmin = 10.0, kNodeArcmin = 1.0 / 60.0;
  for (const ReferenceRow& r : *rows_) {
    if (r.body != kLilith && r.body != kNorthNode) continue;
    if (r.year < 1900 || r.year > 2100) continue;
    BodyPositions p = AllBodies(r.jd);
    double tol = r.body == kLilith ? kApogeeArcmin : kNodeArcmin;
    EXPECT_LE(std::fabs(LonDiffArcsec(p.Longitude[r.body], r.lon)) / 60.0, tol)
        << "body " << r.body << " in " << r.year;
  }
}

TEST(BodySelection, MoonRunGivesSunMoonAndNodesOnly) {
  for (int selector : {kNorthNode, kSouthNode}) {
    BodyPositions p;
    p.Selector = selector;
    p.T = 0.123;
    CalcBodies(p);
    EXPECT_NE(p.Longitude[kSun], 0.0);
    EXPECT_NE(p.Longitude[kMoon], 0.0);
    EXPECT_NE(p.Longitude[kNorthNode], 0.0);
    for (int b = kMercury; b <= kSelena; ++b) EXPECT_EQ(p.Longitude[b], 0.0) << b;
    EXPECT_NEAR(std::fabs(std::remainder(p.Longitude[kSouthNode] - p.Longitude[kNorthNode], 360.0)),
                180.0, 1e-9);
  }
}

TEST(BodySelection, SingleBodyAndUnknownSelector) {
  BodyPositions all;
  all.Selector = kSelectorAllBodies;
  all.T = -0.4;
  CalcBodies(all);
  for (int body = kMoon; body <= kSelena; ++body) {
    BodyPositions one;
    one.Selector = body;
    one.T = -0.4;
    CalcBodies(one);
    EXPECT_EQ(one.Longitude[body], all.Longitude[body]) << body;
    EXPECT_EQ(one.Longitude[kSun], all.Longitude[kSun]);
  }
  BodyPositions sunOnly;
  sunOnly.Selector = 57;
  sunOnly.T = -0.4;
  CalcBodies(sunOnly);
  EXPECT_EQ(sunOnly.Longitude[kSun], all.Longitude[kSun]);
  for (int b = kMoon; b <= kSouthNode; ++b) EXPECT_EQ(sunOnly.Longitude[b], 0.0);
}

TEST(BodySelection, PointsOfTheChartAreLeftAlone) {
  BodyPositions p;
  p.Selector = kSelectorAllBodies;
  p.Longitude[kPartOfFortune] = 123.0;
  p.Longitude[kCrossOfFate] = 321.0;
  CalcBodies(p);
  EXPECT_EQ(p.Longitude[kPartOfFortune], 123.0);
  EXPECT_EQ(p.Longitude[kCrossOfFate], 321.0);
}

TEST(BodyFrames, HeliocentricSunIsTheEarthAndMoonStaysGeocentric) {
  BodyPositions geo, helio;
  geo.Selector = helio.Selector = kSelectorAllBodies;
  geo.T = helio.T = 0.25;
  CalcBodies(geo, 1);
  CalcBodies(helio, 0);
  // the Earth from the Sun is the geometric Sun turned round; the chart's
  // Sun stands back from it by the aberration, 20.5" at most
  constexpr double kAberrationDeg = 21.0 / 3600;
  EXPECT_NEAR(std::remainder(helio.Longitude[kSun] - geo.Longitude[kSun] - 180.0, 360.0), 0,
              kAberrationDeg);
  EXPECT_NEAR(helio.Latitude[kSun], -geo.Latitude[kSun], 0.001 / 3600);
  EXPECT_EQ(helio.Longitude[kMoon], geo.Longitude[kMoon]);
  EXPECT_EQ(helio.Longitude[kChiron], geo.Longitude[kChiron]);
  EXPECT_EQ(helio.Longitude[kLilith], geo.Longitude[kLilith]);
  // Mars from the Sun differs from Mars from the Earth
  EXPECT_GT(std::fabs(std::remainder(helio.Longitude[kMars] - geo.Longitude[kMars], 360.0)), 0.01);
  EXPECT_NEAR(helio.Distance[kMars], 1.52, 0.15);
}

TEST(BodyFrames, EquatorialOutputGivesRightAscensionAndDeclination) {
  BodyPositions ecl, equ;
  ecl.Selector = equ.Selector = kSelectorAllBodies;
  ecl.T = equ.T = -0.07;
  CalcBodies(ecl, 1, false);
  CalcBodies(equ, 1, true);
  // The same direction: the equatorial position (on the true equator of
  // date) turned back by the true obliquity, which the test works out from
  // the nutation's leading terms to 0.03", gives the ecliptic one.
  constexpr double kSameDirectionDeg = 0.05 / 3600;
  for (int body : {kSun, kMoon, kMars, kPluto, kChiron}) {
    double x, y, z, r, lat, lon;
    SphericalToRect(1, equ.Latitude[body], equ.Longitude[body], x, y, z);
    testsupport::TrueEquatorToEcliptic(equ.T, x, y, z);
    RectToSpherical(x, y, z, r, lat, lon);
    EXPECT_NEAR(std::remainder(ecl.Longitude[body] - lon, 360.0), 0, kSameDirectionDeg) << body;
    EXPECT_NEAR(ecl.Latitude[body] - lat, 0, kSameDirectionDeg) << body;
  }
  for (int body = kProserpina; body <= kSouthNode; ++body)
    EXPECT_EQ(equ.Longitude[body], ecl.Longitude[body]) << body;
}

TEST(BodyFrames, LongitudesInRangeOverCenturies) {
  for (double T = -3; T <= 3; T += 0.173) {
    BodyPositions p;
    p.Selector = kSelectorAllBodies;
    p.T = T;
    CalcBodies(p);
    for (int b = 0; b <= kSouthNode; ++b) {
      EXPECT_GE(p.Longitude[b], 0.0) << b << " T " << T;
      EXPECT_LT(p.Longitude[b], 360.0) << b << " T " << T;
    }
  }
}

}  // namespace

// Outside the tables (before 1800 and after 2400): Neptune and Pluto on
// their series against the reference library's analytical ephemeris over
// 1000-1790 and 2410-2990, Chiron on its fixed ellipse against the
// reference files just beyond the tables' ends (tests/data/outside_tables.tsv,
// made by scripts/factory/make_outside_checks.py). The largest errors are
// printed; the bounds are those the README states: Chiron's ellipse is 31
// degrees off at 1800 and on the far side of the sky by 2400.
TEST(OutsideTheTables, ErrorsWithinWhatTheReadmeStates) {
  struct Bound {
    int body;
    double fromYear, toYear;
    double degrees;
  };
  constexpr Bound kBounds[] = {
      {kNeptune, 1000, 1800, 0.15}, {kNeptune, 2400, 3000, 0.3}, {kPluto, 1500, 1800, 2.6},
      {kPluto, 1000, 1500, 6.5},    {kPluto, 2400, 2600, 1.5},   {kPluto, 2600, 3000, 2.0},
      {kChiron, 1000, 1800, 32},    {kChiron, 2400, 3000, 160},
  };
  std::ifstream in(std::string(HORARY_TEST_DATA) + "/outside_tables.tsv");
  std::string line;
  double worst[std::size(kBounds)] = {};
  int counted[std::size(kBounds)] = {};
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    double jd = 0, lon = 0;
    int body = 0;
    s >> jd >> body >> lon;
    ASSERT_TRUE(s) << line;
    ++rows;
    BodyPositions p;
    p.Selector = body;
    p.T = (jd - 2451545.0) / 36525.0;
    CalcBodies(p);
    const double error = std::fabs(std::remainder(p.Longitude[body] - lon, 360.0));
    const double year = 2000 + (jd - 2451545.0) / 365.2425;  // Gregorian years
    for (std::size_t i = 0; i < std::size(kBounds); ++i) {
      const Bound& b = kBounds[i];
      if (b.body != body || year < b.fromYear || year >= b.toYear) continue;
      worst[i] = std::max(worst[i], error);
      ++counted[i];
      EXPECT_LT(error, b.degrees) << "body " << body << " in " << year;
    }
  }
  EXPECT_EQ(rows, 142);
  for (std::size_t i = 0; i < std::size(kBounds); ++i) {
    EXPECT_GT(counted[i], 0) << "no row for bound " << i;
    std::printf("body %d, %.0f-%.0f: largest error %.3f deg\n", kBounds[i].body,
                kBounds[i].fromYear, kBounds[i].toYear, worst[i]);
  }
}
