// The chart session's own computation: the recomputation with the session's
// settings, the status line's texts and the search a drag on the wheel asks
// for, each on a chart cast from the factory settings files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/pipeline.h"
#include "chart/settingsfiles.h"
#include "engine/astromath.h"
#include "judgement/session.h"
#include "platform/text/cp1251.h"

namespace {

constexpr double kConjunctionTolDeg = 0.01;  // degrees, the two bodies at the moment found
constexpr double kNewMoonTolMinutes = 2.0;   // minutes, against the published new moon
constexpr double kIngressTolDeg = 0.01;      // degrees, the Moon at the sign's first degree

// Entries "e0", "e1", ...: a text names the entry it came from.
std::vector<std::string> NumberedEntries() {
  std::vector<std::string> ui(535);
  for (int i = 0; i < 535; ++i) ui[i] = std::string("e").append(std::to_string(i));
  return ui;
}

// A session holding the chart of 6 January 2000, 06:00 UT, at a latitude
// (degrees North) and longitude 37.6 E, built and recomputed.
class Session : public ::testing::Test {
 protected:
  void Cast(double latitude) {
    SettingsMenuState state;
    ChartRecord& c = session_.Chart;
    ASSERT_TRUE(BuildChartRecord(c, ui_, 0, HORARY_SOURCE_DIR "/data", state).Ok);
    c.UniversalTime = 6.0f;
    c.JulianDay0h = JulianDay(6, 1, 2000, 0.0f);
    c.JulianDayUT = JulianDay(6, 1, 2000, 6.0f);
    c.GeoLatitude = static_cast<float>(latitude);
    c.GeocentricLatitude = static_cast<float>(GeocentricOfGeographic(latitude));
    c.GeoLongitude = 37.6f;
    c.TimeZone = 3.0f;
    c.ChartName = "q";
    session_.ChartReady = true;
    RecalcSession(session_);
  }
  double Longitude(int body) const { return session_.Chart.EclipticLongitude[body]; }

  std::vector<std::string> ui_ = NumberedEntries();
  ChartSession session_;
};

// The recomputation reads the session's reception kinds, all sixteen
// choices of them: the chart's receptions are those RecalcChart finds with
// the same kinds, and a kind switched off finds none.
TEST_F(Session, RecomputationTakesTheReceptionKindsOfTheSession) {
  Cast(55.75);
  int found = 0;  // receptions found over all the masks
  for (int mask = 0; mask < 16; ++mask) {
    ReceptionParams kinds;
    for (int k = 0; k < 4; ++k) kinds.KindOn[k] = (mask >> k) & 1;
    session_.Settings.Receptions = kinds;
    RecalcSession(session_);
    ChartRecord fresh = session_.Chart;
    RecalcChart(fresh, 1, false, nullptr, kinds);
    for (int b = 0; b < 12; ++b)
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(session_.Chart.Receptions[b][k], fresh.Receptions[b][k])
            << "kinds " << mask << " body " << b << " kind " << k;
        if (!kinds.KindOn[k]) {
          EXPECT_EQ(session_.Chart.Receptions[b][k], 50) << mask;
        }
        found += session_.Chart.Receptions[b][k] != 50;
      }
  }
  EXPECT_GT(found, 0);  // the chart has receptions to find
}

// The status line of a chart at Moscow names its hour's and day's rulers and
// its lunar day after their captions; above latitude 65 North, where none
// is reckoned, each shows a dash. The house system and the local moment
// come from the chart whatever the latitude.
TEST_F(Session, StatusTextsShowADashWhereNoHourOrLunarDayIsReckoned) {
  const std::string dash = Utf8ToCp1251("—");
  for (double latitude : {55.75, 69.0}) {
    SCOPED_TRACE(latitude);
    Cast(latitude);
    const ChartRecord& c = session_.Chart;
    const ChartStatusTexts t = StatusTexts(session_, ui_);
    EXPECT_EQ(t.Panels[0], "q");
    EXPECT_EQ(t.Panels[1], c.HouseSystemNames[c.HouseSystem]);
    EXPECT_EQ(t.Panels[5], LocalMomentText(c.JulianDayUT, c.TimeZone));
    const RecalcResult& last = session_.LastRecalc;
    if (latitude < 65) {
      ASSERT_TRUE(last.PlanetHoursComputed && last.LunarDaysComputed);
      EXPECT_EQ(t.Panels[2], "e349: " + c.RulerNames[last.PlanetHours.HourRuler]);
      EXPECT_EQ(t.Panels[3], "e350: " + std::to_string(c.LunarDay));
      EXPECT_EQ(t.Panels[4], "e351: " + c.RulerNames[last.PlanetHours.DayRuler]);
    } else {
      EXPECT_EQ(t.Panels[2], "e349: " + dash);
      EXPECT_EQ(t.Panels[3], "e350: " + dash);
      EXPECT_EQ(t.Panels[4], "e351: " + dash);
    }
  }
}

// The Moon dragged onto the Sun reaches their conjunction at the new moon of
// 6 January 2000, 18:14 UT (published lunar phase tables), and back from it
// the new moon of 7 December 1999, 22:32 UT; dragged onto Aquarius, the
// Moon's ingress there. An aspect Mercury cannot make with the Sun is not
// searched.
TEST_F(Session, DropSearchFindsTheMomentFromTheSession) {
  Cast(55.75);
  struct NewMoon {
    int direction;
    int day, month, year;
    float hours;
  };
  for (const NewMoon& n :
       {NewMoon{1, 6, 1, 2000, 18.0f + 14 / 60.0f}, NewMoon{-1, 7, 12, 1999, 22.0f + 32 / 60.0f}}) {
    const DropMoment m = FindDropMoment(session_, kBodyMoon, kBodySun, 0, n.direction);
    ASSERT_TRUE(m.Searched && m.Found) << n.direction;
    const double expected = JulianDay(n.day, n.month, n.year, n.hours);
    EXPECT_NEAR((UniversalJulianDay(m.JulianDay) - expected) * 1440.0, 0.0, kNewMoonTolMinutes)
        << n.direction;
    ChartSession moved = session_;
    moved.Chart.JulianDayUT = m.JulianDay;
    RecalcSession(moved);
    double d = moved.Chart.EclipticLongitude[kBodyMoon] - moved.Chart.EclipticLongitude[kBodySun];
    Normalize360(d);
    EXPECT_LT(std::min(d, 360.0 - d), kConjunctionTolDeg) << n.direction;
  }

  constexpr int kAquarius = 10;
  const DropMoment ingress = FindDropMoment(session_, kBodyMoon, 18 + kAquarius, 0, 1);
  ASSERT_TRUE(ingress.Searched && ingress.Found);
  EXPECT_GT(ingress.JulianDay, session_.Chart.JulianDayUT);
  ChartSession moved = session_;
  moved.Chart.JulianDayUT = ingress.JulianDay;
  RecalcSession(moved);
  double d = moved.Chart.EclipticLongitude[kBodyMoon] - 30.0 * kAquarius;
  Normalize360(d);
  EXPECT_LT(std::min(d, 360.0 - d), kIngressTolDeg);

  constexpr int kOpposition = 4;
  const DropMoment never = FindDropMoment(session_, kBodySun, kBodyMercury, kOpposition, 1);
  EXPECT_FALSE(never.Searched);
  EXPECT_FALSE(never.Found);
}

}  // namespace
