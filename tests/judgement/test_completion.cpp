// The signs of completion: the faults of the scripted kinds (a third point
// in neither order, the siege's point and moment, pairs that cannot be
// judged, searches that find nothing, signs left backwards), the event list
// and its moment text, each kind on a real chart, and the moments of random
// charts against the tests' own scan of the engine's positions.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>

#include "horary_charts.h"
#include "judgement/completion.h"
#include "perfection_oracle.h"
#include "scripted_search.h"

namespace {

using horary_test::CastHorary;
using horary_test::FirstPerfection;
using horary_test::PlainChart;
using horary_test::RankPoints;
using horary_test::ScriptedSearch;
using horary_test::SetAspect;

constexpr double kJd = 2451545.0;              // days, the plain charts' moment
constexpr double kMomentTolDays = 1.0 / 1440;  // one minute
constexpr double kMinute = 1.0 / 1440;         // days

std::vector<std::string> NumberedEntries() {
  std::vector<std::string> ui(kEntryTurnsBeforeAspect + 1);
  for (std::size_t i = 0; i < ui.size(); ++i) ui[i] = "e" + std::to_string(i);
  return ui;
}

SignificatorLists Lists(std::initializer_list<int> querent, std::initializer_list<int> quesited) {
  SignificatorLists l;
  int i = 0;
  for (int p : querent) l.Querent[i++] = p;
  i = 0;
  for (int p : quesited) l.Quesited[i++] = p;
  return l;
}

// ---- Scripted searches ------------------------------------------------------

// Transfer of light by a third point: one standing in neither order between
// the pair is passed over (it has no moment of its own) and the next point
// in order carries the event with its own moment.
TEST(CompletionScripted, TransferSkipsAPointInNeitherOrder) {
  auto c = PlainChart();
  c->EclipticLongitude[kBodyMercury] = 10;  // P1
  c->EclipticLongitude[kBodySaturn] = 80;   // P2, 20 Gemini
  c->EclipticLongitude[kBodySun] = 25;      // beyond both in degree: neither order
  c->EclipticLongitude[kBodyMars] = 45;     // 15 Taurus: between 10 and 20
  for (int third : {kBodySun, kBodyMars}) {
    SetAspect(*c, kBodyMercury, third, 0, true);
    SetAspect(*c, kBodySaturn, third, 1, false);
  }
  SetAspect(*c, kBodyMercury, kBodySaturn, 1, false);
  RankPoints(*c);
  ScriptedSearch s;
  s.Reach(kBodyMercury, 30, kJd + 20);
  s.Reach(kBodySaturn, 90, kJd + 300);
  s.Perfect(kBodySun, kBodySaturn, 1, 1, kJd + 1);  // would be a stale moment for the Sun
  s.Perfect(kBodySun, kBodySaturn, 1, -1, kJd + 1);
  s.Perfect(kBodyMars, kBodySaturn, 1, -1, kJd + 7);
  const CompletionRun run = FindCompletionEvents(*c, Lists({kBodyMercury}, {kBodySaturn}),
                                                 kSevenPlanets, NumberedEntries(), s.Callable());
  ASSERT_EQ(run.Events.size(), 1u);
  const CompletionEvent& e = run.Events[0];
  EXPECT_EQ(e.Kind, kTransferOfLight);
  EXPECT_EQ(e.Point3, kBodyMars);
  EXPECT_DOUBLE_EQ(e.Moment, kJd + 7);
  EXPECT_EQ(e.Text, "e522 p2 - p6 e519 p4");
}

// A siege carries the besieged point, not its place in the wheel, and the
// chart's own moment.
TEST(CompletionScripted, SiegeNamesTheBesiegedPointAtTheChartsMoment) {
  auto c = PlainChart();
  for (int b = 0; b < kBodyCount; ++b) c->EclipticLongitude[b] = 200 + b;  // out of the way
  c->EclipticLongitude[kBodyMars] = 10;
  c->EclipticLongitude[kBodyVenus] = 12;
  c->EclipticLongitude[12] = 13;  // Lilith is passed over
  c->EclipticLongitude[kBodySaturn] = 15;
  c->EclipticLongitude[kBodyJupiter] = 100;
  RankPoints(*c);
  ScriptedSearch s;
  const CompletionRun run = FindCompletionEvents(*c, Lists({kBodyJupiter}, {kBodyVenus}),
                                                 kSevenPlanets, NumberedEntries(), s.Callable());
  ASSERT_EQ(run.Events.size(), 1u);
  const CompletionEvent& e = run.Events[0];
  EXPECT_EQ(e.Kind, kSiege);
  EXPECT_EQ(e.Point1, kBodyVenus);
  EXPECT_EQ(e.Point2, kBodyJupiter);
  EXPECT_EQ(e.Point3, kBodyVenus);
  EXPECT_EQ(e.Text, "p3 e525");
  EXPECT_EQ(e.Moment, kJd);

  // a malefic that is the other significator does not besiege
  const CompletionRun withMars = FindCompletionEvents(
      *c, Lists({kBodyMars}, {kBodyVenus}), kSevenPlanets, NumberedEntries(), s.Callable());
  EXPECT_TRUE(withMars.Events.empty());

  // a point in several pairs is listed once, with one dignity row
  const CompletionRun twoPairs =
      FindCompletionEvents(*c, Lists({kBodyVenus}, {kBodyJupiter, kBodyMercury}), kSevenPlanets,
                           NumberedEntries(), s.Callable());
  ASSERT_EQ(twoPairs.Events.size(), 1u);
  EXPECT_EQ(CompletionDetailPoints(twoPairs.Events[0]),
            (std::vector<int>{kBodyVenus, kBodyJupiter}));
}

// A siege needs both malefics in the besieged point's own sign: the
// neighbours on the wheel further off do not besiege it.
TEST(CompletionScripted, SiegeOnlyWithinTheSign) {
  auto c = PlainChart();
  for (int b = 0; b < kBodyCount; ++b) c->EclipticLongitude[b] = 200 + b;
  c->EclipticLongitude[kBodyJupiter] = 100;
  c->EclipticLongitude[kBodyVenus] = 42;  // 12 Taurus
  ScriptedSearch s;
  struct Case {
    double Mars, Saturn;
    bool Besieged;
  };
  for (const Case& k :
       {Case{31, 59, true}, Case{29, 59, false}, Case{31, 61, false}, Case{19, 101, false}}) {
    c->EclipticLongitude[kBodyMars] = k.Mars;
    c->EclipticLongitude[kBodySaturn] = k.Saturn;
    RankPoints(*c);
    const CompletionRun run = FindCompletionEvents(*c, Lists({kBodyJupiter}, {kBodyVenus}),
                                                   kSevenPlanets, NumberedEntries(), s.Callable());
    EXPECT_EQ(run.Events.size(), k.Besieged ? 1u : 0u)
        << "Mars " << k.Mars << " Saturn " << k.Saturn;
  }
}

// Mercury at 10 and Saturn at 15 Aries, applying to their conjunction.
std::unique_ptr<ChartRecord> MercuryApplyingToSaturn() {
  auto c = PlainChart();
  c->EclipticLongitude[kBodyMercury] = 10;
  c->EclipticLongitude[kBodySaturn] = 15;
  SetAspect(*c, kBodyMercury, kBodySaturn, 0, true);
  RankPoints(*c);
  return c;
}
// Mercury leaves Aries in 20 days, Saturn in 400.
ScriptedSearch ExitsOfMercuryAndSaturn() {
  ScriptedSearch s;
  s.Reach(kBodyMercury, 30, kJd + 20);
  s.Reach(kBodySaturn, 30, kJd + 400);
  return s;
}

// Pairs of one point, and points the search cannot time, are reported and
// left out; the other pairs are judged.
TEST(CompletionScripted, PairsThatCannotBeJudgedAreReported) {
  auto c = MercuryApplyingToSaturn();
  ScriptedSearch s = ExitsOfMercuryAndSaturn();
  s.Perfect(kBodyMercury, kBodySaturn, 0, 1, kJd + 4);
  SignificatorLists lists;
  lists.Querent[0] = kBodyMoon;
  lists.Querent[1] = kBodyMercury;
  lists.Quesited[0] = kBodyMoon;  // as a broken list could hold it
  lists.Quesited[1] = kBodyPartOfFortune;
  lists.Quesited[2] = kBodySaturn;
  const CompletionRun run =
      FindCompletionEvents(*c, lists, kSevenPlanets, NumberedEntries(), s.Callable());
  ASSERT_EQ(run.Skipped.size(), 3u);
  EXPECT_EQ(run.Skipped[0].Why, SkippedPair::kSamePoint);
  EXPECT_EQ(run.Skipped[1].Why, SkippedPair::kUntimed);
  EXPECT_EQ(run.Skipped[1].Quesited, kBodyPartOfFortune);
  EXPECT_EQ(run.Skipped[2].Querent, kBodyMercury);
  ASSERT_EQ(run.Events.size(), 1u);
  EXPECT_EQ(run.Events[0].Kind, kPerfection);
  EXPECT_EQ(run.Events[0].Text, "p2 " + c->AspectNames[1] + " p6");
  EXPECT_DOUBLE_EQ(run.Events[0].Moment, kJd + 4);
  for (const std::string& asked : s.asked) EXPECT_EQ(asked.find("16"), std::string::npos) << asked;
}

// A perfection the search cannot find is no event: neither a perfection nor
// one after both have left their signs, and no moment left over from before.
TEST(CompletionScripted, APerfectionNotFoundIsNoEvent) {
  auto c = MercuryApplyingToSaturn();
  ScriptedSearch s = ExitsOfMercuryAndSaturn();
  const CompletionRun run = FindCompletionEvents(*c, Lists({kBodyMercury}, {kBodySaturn}),
                                                 kSevenPlanets, NumberedEntries(), s.Callable());
  EXPECT_TRUE(run.Events.empty());
  // the exits not found either: the pair stays in its signs as far as can be seen
  ScriptedSearch nothing;
  nothing.Perfect(kBodyMercury, kBodySaturn, 0, 1, kJd + 4);
  const CompletionRun staying =
      FindCompletionEvents(*c, Lists({kBodyMercury}, {kBodySaturn}), kSevenPlanets,
                           NumberedEntries(), nothing.Callable());
  ASSERT_EQ(staying.Events.size(), 1u);
  EXPECT_EQ(staying.Events[0].Kind, kPerfection);
}

// Lilly's refranation (Christian Astrology, p. 111): Mars in 7 deg Aries
// applies to Saturn in 12 deg, but turns retrograde in the 10th degree before
// he reaches him. The application breaks where their motions match: the
// event carries that moment and names the one whose motion changed to bring
// it about (Mars slowing to Saturn's pace, or Saturn speeding to Mars'), and
// the meeting after it is no perfection, early or late. Motions that match
// only after the meeting break nothing.
TEST(CompletionScripted, LillysMarsTurningBeforeSaturnRefrains) {
  auto c = PlainChart();
  c->EclipticLongitude[kBodyMars] = 7;
  c->EclipticLongitude[kBodySaturn] = 12;
  c->DailyMotion[kBodyMars] = 0.5;
  c->DailyMotion[kBodySaturn] = 0.1;
  SetAspect(*c, kBodyMars, kBodySaturn, 0, true);
  RankPoints(*c);
  ScriptedSearch s;
  s.Reach(kBodyMars, 30, kJd + 400);
  s.Reach(kBodySaturn, 30, kJd + 600);
  s.Perfect(kBodyMars, kBodySaturn, 0, 1, kJd + 200);  // after the break
  const auto run = [&] {
    return FindCompletionEvents(*c, Lists({kBodySaturn}, {kBodyMars}), kSevenPlanets,
                                NumberedEntries(), s.Callable());
  };
  struct Case {
    double Match;                 // days after the chart, 0: never
    double MarsThen, SaturnThen;  // degrees per day at the match
    int Kind, Named;
    double Moment;  // days after the chart
  };
  for (const Case& k :
       {Case{10, 0.1, 0.1, kRefranation, kBodyMars, 10},
        Case{150, 0.45, 0.45, kRefranation, kBodySaturn, 150},
        Case{250, 0.1, 0.1, kPerfection, 0, 200}, Case{0, 0.1, 0.1, kPerfection, 0, 200}}) {
    SCOPED_TRACE(::testing::Message() << "match " << k.Match);
    s.Match(kBodyMars, kBodySaturn, k.Match ? std::optional<double>(kJd + k.Match) : std::nullopt);
    s.Motion(kBodyMars, k.MarsThen);
    s.Motion(kBodySaturn, k.SaturnThen);
    const CompletionRun r = run();
    ASSERT_EQ(r.Events.size(), 1u);
    const CompletionEvent& e = r.Events[0];
    EXPECT_EQ(e.Kind, k.Kind);
    EXPECT_EQ(e.Point1, kBodyMars);
    EXPECT_EQ(e.Point2, kBodySaturn);
    EXPECT_EQ(e.Point3, k.Named);
    EXPECT_DOUBLE_EQ(e.Moment, kJd + k.Moment);
    if (e.Kind == kRefranation) {
      const std::string who = "p" + std::to_string(k.Named);
      EXPECT_EQ(e.Text, "e" + std::to_string(kEntryRefranation) + " p4 - p6: " + who + " e" +
                            std::to_string(kEntryTurnsBeforeAspect));
      EXPECT_EQ(CompletionDetailPoints(e), (std::vector<int>{kBodyMars, kBodySaturn}));
    }
  }
  // the same once both have left their signs: no late perfection either
  s.Reach(kBodyMars, 30, kJd + 100);
  s.Reach(kBodySaturn, 30, kJd + 120);
  s.Match(kBodyMars, kBodySaturn, kJd + 10);
  ASSERT_EQ(run().Events.size(), 1u);
  EXPECT_EQ(run().Events[0].Kind, kRefranation);
  s.Match(kBodyMars, kBodySaturn, std::nullopt);
  ASSERT_EQ(run().Events.size(), 1u);
  EXPECT_EQ(run().Events[0].Kind, kLatePerfection);
}

// A third point that meets one of the pair before they meet: behind both
// it frustrates, between them or ahead of both it prohibits, but only when
// it applies to the one it meets and neither turns first; one separating
// from it has passed it by, and the pair's own perfection stands. One
// between them that turns before it meets the first still stands in the
// way when the pair meets (a frustration at their meeting).
TEST(CompletionScripted, OnlyAnApplyingThirdPointProhibitsOrFrustrates) {
  struct Place {
    double Lon;
    int Meets;        // the significator it meets
    int Kind;         // the event when it applies
    int TurningKind;  // the event when it applies but turns first
  };
  for (const Place& at : {Place{5, kBodyMercury, kFrustration, kPerfection},
                          Place{12, kBodyMercury, kProhibition, kFrustration},
                          Place{20, kBodySaturn, kProhibition, kPerfection}}) {
    auto c = MercuryApplyingToSaturn();
    c->EclipticLongitude[kBodyMars] = at.Lon;
    RankPoints(*c);
    ScriptedSearch s = ExitsOfMercuryAndSaturn();
    s.Perfect(kBodyMercury, kBodySaturn, 0, 1, kJd + 4);
    s.Perfect(kBodySaturn, kBodyMercury, 0, 1, kJd + 4);
    s.Perfect(std::min(at.Meets, +kBodyMars), std::max(at.Meets, +kBodyMars), 0, 1, kJd + 2);
    s.Perfect(kBodyMars, at.Meets, 0, 1, kJd + 2);
    s.Perfect(at.Meets, kBodyMars, 0, 1, kJd + 2);
    for (const bool applying : {true, false}) {
      for (const bool marsTurns : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "Mars at " << at.Lon << (applying ? " applying" : "")
                                          << (marsTurns ? " turning" : ""));
        s.Turn(kBodyMars, marsTurns ? std::optional<double>(kJd + 1) : std::nullopt);
        SetAspect(*c, at.Meets, kBodyMars, 0, applying);
        const CompletionRun run =
            FindCompletionEvents(*c, Lists({kBodyMercury}, {kBodySaturn}), kSevenPlanets,
                                 NumberedEntries(), s.Callable());
        ASSERT_EQ(run.Events.size(), 1u);
        const int kind = !applying ? kPerfection : marsTurns ? at.TurningKind : at.Kind;
        EXPECT_EQ(run.Events[0].Kind, kind);
        EXPECT_DOUBLE_EQ(run.Events[0].Moment, applying && !marsTurns ? kJd + 2 : kJd + 4);
      }
    }
  }
}

// The pair perfects only after both have left their signs.
TEST(CompletionScripted, LatePerfection) {
  auto c = PlainChart();
  c->EclipticLongitude[kBodyMercury] = 28;
  c->EclipticLongitude[kBodySaturn] = 29;
  SetAspect(*c, kBodyMercury, kBodySaturn, 0, true);
  RankPoints(*c);
  ScriptedSearch s;
  s.Reach(kBodyMercury, 30, kJd + 2);
  s.Reach(kBodySaturn, 30, kJd + 30);
  s.Perfect(kBodyMercury, kBodySaturn, 0, 1, kJd + 40);
  const CompletionRun run = FindCompletionEvents(*c, Lists({kBodySaturn}, {kBodyMercury}),
                                                 kSevenPlanets, NumberedEntries(), s.Callable());
  ASSERT_EQ(run.Events.size(), 1u);
  EXPECT_EQ(run.Events[0].Kind, kLatePerfection);
  EXPECT_EQ(run.Events[0].Point1, kBodyMercury);
  EXPECT_DOUBLE_EQ(run.Events[0].Moment, kJd + 40);
}

// A body leaves its sign at the first crossing in either direction: a
// planet, retrograde or not, through the start of its sign when it turns
// back before it reaches the end; the nodes only backwards, the Sun and the
// Moon only forwards.
TEST(CompletionScripted, SignExitIsTheFirstCrossingEitherWay) {
  ScriptedSearch s;
  s.Reach(kBodySaturn, 30, kJd + 50);   // back over 0 Taurus
  s.Reach(kBodySaturn, 60, kJd + 200);  // on over 0 Gemini after turning
  const TimedSearch search = s.Callable();
  bool backwards = false;
  EXPECT_EQ(SignExit(search, kJd, kBodySaturn, 40, &backwards), kJd + 50);
  EXPECT_TRUE(backwards);
  s.Reach(kBodySaturn, 30, kJd + 300);  // turns back only after leaving
  EXPECT_EQ(SignExit(search, kJd, kBodySaturn, 40, &backwards), kJd + 200);
  EXPECT_FALSE(backwards);
  s.Reach(kBodyNorthNode, 330, kJd + 100);
  s.Reach(kBodyNorthNode, 0, kJd + 10);
  EXPECT_EQ(SignExit(search, kJd, kBodyNorthNode, 335), kJd + 100);
  s.Reach(kBodyMoon, 0, kJd + 1);  // Pisces is left at 0 Aries
  s.Reach(kBodyMoon, 330, kJd + 0.5);
  EXPECT_EQ(SignExit(search, kJd, kBodyMoon, 355), kJd + 1);
  EXPECT_EQ(SignExit(search, kJd, kBodyPartOfFortune, 355), std::nullopt);
  EXPECT_EQ(Mod(-1, 12), 11);
  EXPECT_EQ(Mod(-24, 12), 0);
}

// ---- The event list and the results window's text -------------------------

TEST(CompletionText, MomentOnTheLocalClock) {
  // Delta T (63.83 s) off, 3 hours of zone and half a second on
  EXPECT_EQ(CompletionMomentText(2451545.0, 3.0f), "1.1.2000 14:58:56");
  EXPECT_EQ(CompletionMomentText(2451545.0 - 0.5 + 64.0 / 86400, 0.0f), "1.1.2000 0:0:0");
  CompletionEvent e{1, 0, 0, kPerfection, "p1 0 p0", 2451545.0};
  EXPECT_EQ(CompletionListLine(e, 3.0f), "p1 0 p0 (1.1.2000 14:58:56)");
}

TEST(CompletionText, EventLinesRoundTrip) {
  const std::vector<CompletionEvent> events = {{1, 6, 0, kPerfection, "a b", 2451545.123456789},
                                               {0, 1, 0, kNewMoonInSign, "", 2299160.5},
                                               {2, 6, 4, kTransferOfLight, "x - y", 2488069.875}};
  const std::vector<std::string> lines = CompletionEventLines(events);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[3], "1");
  EXPECT_EQ(lines[5], "2451545.12345679");  // 15 significant digits
  const std::vector<CompletionEvent> back = ParseCompletionEventLines(lines);
  ASSERT_EQ(back.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(back[i].Point3, events[i].Point3);
    EXPECT_EQ(back[i].Kind, events[i].Kind);
    EXPECT_EQ(back[i].Text, events[i].Text);
    EXPECT_NEAR(back[i].Moment, events[i].Moment, 1e-8);
  }
  std::vector<std::string> broken = lines;
  broken[9] = "x";  // the second event's kind
  EXPECT_EQ(ParseCompletionEventLines(broken).size(), 1u);
}

TEST(CompletionText, DignityRowsOfAnEvent) {
  EXPECT_TRUE(CompletionDetailPoints({0, 1, 0, kNewMoonInSign, "", 0}).empty());
  EXPECT_TRUE(CompletionDetailPoints({2, 6, 0, kLatePerfection, "", 0}).empty());
  EXPECT_EQ(CompletionDetailPoints({2, 6, 0, kPerfection, "", 0}), (std::vector<int>{2, 6}));
  EXPECT_EQ(CompletionDetailPoints({2, 6, 4, kProhibition, "", 0}), (std::vector<int>{2, 6, 4}));
  EXPECT_EQ(CompletionDetailPoints({2, 16, 4, kCollection, "", 0}), (std::vector<int>{2, 4}));
  EXPECT_STREQ(CompletionTextFile(1), "A.txt");
  EXPECT_STREQ(CompletionTextFile(10), "Ap.txt");
  EXPECT_STREQ(CompletionTextFile(11), "Rf.txt");
  EXPECT_EQ(CompletionTextFile(12), nullptr);
  EXPECT_EQ(CompletionTextFile(0), nullptr);
}

// ---- Real charts ------------------------------------------------------------

// The pairs whose first perfection after the chart's moment may be the
// event's moment: (body, body, angle).
struct Meeting {
  int a, b;
  double angle;
};
std::vector<Meeting> MeetingsOf(const ChartRecord& c, const CompletionEvent& e) {
  if (e.Kind == kNewMoonInSign) return {{kBodySun, kBodyMoon, 0}};
  if (e.Kind == kRefranation) {
    const int k = c.AspectKind[e.Point1][e.Point2];
    return {{e.Point1, e.Point2, kAspectAngle[k]}};
  }
  if (e.Kind == kSunMoonAspect) return {{kBodySun, kBodyMoon, 60}, {kBodySun, kBodyMoon, 120}};
  std::vector<Meeting> m;
  const int points[3] = {e.Point1, e.Point2, e.Point3};
  const int count = (e.Kind == kPerfection || e.Kind == kLatePerfection) ? 2 : 3;
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j) {
      const int k = c.AspectKind[points[i]][points[j]];
      if (k >= 0 && k < kAspectKindCount) m.push_back({points[i], points[j], kAspectAngle[k]});
    }
  return m;
}

// How far two moments of one perfection may lie apart: a minute, or for a
// slow pair the time it takes to move the arcsecond within which the
// engine's search counts an aspect as reached.
double MomentTolerance(const Meeting& m, double at) {
  constexpr double kArcsecond = 1.0 / 3600;  // degrees
  constexpr double kHalfSpan = 0.5;          // days
  const double rate =
      std::fabs(std::remainder(horary_test::AspectGap(m.a, m.b, m.angle, 1, at + kHalfSpan) -
                                   horary_test::AspectGap(m.a, m.b, m.angle, 1, at - kHalfSpan),
                               360.0)) /
      (2 * kHalfSpan);  // degrees per day
  return std::max(kMomentTolDays, rate > 0 ? kArcsecond / rate : kMomentTolDays);
}

// Whether the motions of a and b match at the moment `at`: their relative
// motion has one sign a little before it and the other a little after.
bool MotionsMatchAt(int a, int b, double at) {
  constexpr double kAside = 0.02;  // days, half an hour
  return (horary_test::RelativeMotion(a, b, at - kAside) > 0) !=
         (horary_test::RelativeMotion(a, b, at + kAside) > 0);
}

// The applications an event says come about, each with the moment of its
// meeting by the scan: the pair's own for a perfection, the third point's
// with each of the pair for a collection or translation, and the third
// point's with the one it meets (at the event's moment) for a transfer.
std::vector<std::pair<Meeting, double>> ApplicationsOf(const ChartRecord& c,
                                                       const CompletionEvent& e) {
  std::vector<std::pair<Meeting, double>> out;
  const auto add = [&](int a, int b) {
    const int k = c.AspectKind[a][b];
    if (k < 0 || k >= kAspectKindCount) return;
    const Meeting m{a, b, kAspectAngle[k]};
    const auto t = FirstPerfection(a, b, m.angle, c.JulianDayUT, 400);
    if (t) out.push_back({m, *t});
  };
  if (e.Kind == kPerfection) add(e.Point1, e.Point2);
  if (e.Kind == kCollection || e.Kind == kTranslation) {
    add(e.Point1, e.Point3);
    add(e.Point2, e.Point3);
  }
  if (e.Kind == kTransferOfLight) {
    for (const int p : {e.Point1, e.Point2}) {
      const int k = c.AspectKind[p][e.Point3];
      if (k < 0 || k >= kAspectKindCount) continue;
      const auto t = FirstPerfection(p, e.Point3, kAspectAngle[k], c.JulianDayUT, 400);
      if (t && std::fabs(*t - e.Moment) < MomentTolerance({p, e.Point3, kAspectAngle[k]}, *t))
        out.push_back({{p, e.Point3, kAspectAngle[k]}, *t});
    }
  }
  return out;
}

// Checks that every application an event says comes about is reached with
// the distance shrinking all the way: the two bodies' motions do not match
// between the chart's moment and their meeting.
::testing::AssertionResult ReachedUnbroken(const ChartRecord& c, const CompletionEvent& e) {
  for (const auto& [m, at] : ApplicationsOf(c, e)) {
    const auto broken = horary_test::FirstMotionMatch(m.a, m.b, c.JulianDayUT, at);
    if (broken)
      return ::testing::AssertionFailure()
             << "kind " << e.Kind << ": " << m.a << "-" << m.b << " meet at " << at
             << " after their application breaks at " << *broken;
  }
  return ::testing::AssertionSuccess();
}

// Checks an event's moment against the scan: the first perfection of one of
// its pairs after the chart's moment falls within a minute of it (or
// the time a slow pair takes to move an arcsecond). A refranation's moment
// is the first moment the pair's motions match, one of the pair is named,
// and the pair does not perfect before it.
::testing::AssertionResult MomentAgrees(const ChartRecord& c, const CompletionEvent& e) {
  if (e.Kind == kSiege) {
    if (e.Moment == c.JulianDayUT) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "siege not at the chart's moment";
  }
  if (e.Kind == kRefranation) {
    if (e.Point3 != e.Point1 && e.Point3 != e.Point2)
      return ::testing::AssertionFailure() << "refrains: " << e.Point3 << " of neither";
    if (!MotionsMatchAt(e.Point1, e.Point2, e.Moment))
      return ::testing::AssertionFailure() << "the motions do not match at " << e.Moment;
    if (horary_test::FirstMotionMatch(e.Point1, e.Point2, c.JulianDayUT, e.Moment - kMinute))
      return ::testing::AssertionFailure() << "the motions match before " << e.Moment;
    for (const Meeting& m : MeetingsOf(c, e))
      if (FirstPerfection(m.a, m.b, m.angle, c.JulianDayUT, e.Moment - c.JulianDayUT))
        return ::testing::AssertionFailure() << "the pair meets before the turn";
    return ::testing::AssertionSuccess();
  }
  std::string tried;
  for (const Meeting& m : MeetingsOf(c, e)) {
    const auto first =
        FirstPerfection(m.a, m.b, m.angle, c.JulianDayUT, e.Moment - c.JulianDayUT + 1.0);
    if (first && std::fabs(*first - e.Moment) < MomentTolerance(m, *first))
      return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, " [%d-%d at %g: scan %.6f]", m.a, m.b, m.angle,
                  first ? *first : 0.0);
    tried += text;
  }
  char head[160];
  std::snprintf(head, sizeof head, "kind %d (%d %d %d) at %.6f, chart %.6f:", e.Kind, e.Point1,
                e.Point2, e.Point3, e.Moment, c.JulianDayUT);
  return ::testing::AssertionFailure() << head << tried;
}

// 6 January 2000, 06:00 UT at London, conjunctions only: the Moon, querent,
// and the Sun, quesited, meet at the new moon, 18:14 UT.
TEST(CompletionCharts, NewMoonPerfectsMoonAndSun) {
  auto c = CastHorary(6, 1, 2000, 6.0, 51.5f, -0.13f);
  for (int k = 1; k < kAspectKindCount; ++k) c->AspectKindEnabled[k] = 0;
  RecalcChart(*c, 1);
  const CompletionRun run = FindCompletionEvents(*c, Lists({kBodyMoon}, {kBodySun}), kSevenPlanets,
                                                 NumberedEntries(), EngineSearch());
  ASSERT_EQ(run.Events.size(), 1u);
  const CompletionEvent& e = run.Events[0];
  EXPECT_EQ(e.Kind, kPerfection);
  EXPECT_EQ(e.Point1, kBodyMoon);  // the Sun and the Moon are taken Moon first
  EXPECT_EQ(e.Point2, kBodySun);
  const double newMoon = JulianDay(6, 1, 2000, 18.0f + 14.0f / 60);
  EXPECT_NEAR(e.Moment, newMoon, 2 * kMinute);
  EXPECT_TRUE(MomentAgrees(*c, e));
}

// 13 October 2033, 19:30 UT, 56 52 S 123 01 E: Mercury, direct at 13 42
// Scorpio, turns at 14 13, is back in Libra on 2 November and reaches the
// trine of Saturn only on 26 November. It leaves its sign backwards, so
// Saturn collects nothing of the Sun and Mercury.
TEST(CompletionCharts, MercuryTurningBackIntoLibraIsCollectedByNone) {
  auto c = CastHorary(13, 10, 2033, 19.5, -(56 + 52 / 60.0f), 123 + 1 / 60.0f);
  ASSERT_EQ(c->Retrograde[kBodyMercury], 0);
  bool backwards = false;
  const auto exit = SignExit(EngineSearch(), c->JulianDayUT, kBodyMercury,
                             c->EclipticLongitude[kBodyMercury], &backwards);
  ASSERT_TRUE(exit);
  EXPECT_TRUE(backwards);
  EXPECT_LT(*exit, JulianDay(3, 11, 2033, 0.0f));
  // the engine's Mercury crosses back into Libra at that moment
  EXPECT_EQ(SignOf(horary_test::BodyLongitude(kBodyMercury, *exit - kMinute)), 7);
  EXPECT_EQ(SignOf(horary_test::BodyLongitude(kBodyMercury, *exit + kMinute)), 6);
  const auto trine = FirstPerfection(kBodyMercury, kBodySaturn, 120, c->JulianDayUT, 60);
  ASSERT_TRUE(trine);
  EXPECT_GT(*trine, JulianDay(25, 11, 2033, 0.0f));
  for (int option : {kSevenPlanets, kWithOuterPlanets}) {
    const CompletionRun run = FindCompletionEvents(*c, Lists({kBodySun, kBodyMoon}, {kBodyMercury}),
                                                   option, NumberedEntries(), EngineSearch());
    for (const CompletionEvent& e : run.Events)
      EXPECT_FALSE(e.Kind == kCollection && e.Point3 == kBodySaturn) << "option " << option;
  }
}

// A significator that turns short of the aspect it applies to refrains:
// 19 November 1952, 02:07 UT, Mercury applies to Saturn's sextile and turns
// the next day short of it; 18 July 2001, noon UT, Mars, retrograde, applies
// to Saturn's opposition and turns direct without reaching it (Saturn's own
// motion closes the distance a while after the turn, until Mars' direct
// motion passes his). The run names the one that turns, at the moment the
// tests' own scan sees the two motions match (the distance to the aspect
// stops shrinking), and reports no
// meeting of the two after it, the one that comes months or years later on
// the other side.
TEST(CompletionCharts, ASignificatorTurningShortOfTheAspectRefrains) {
  struct Case {
    int day, month, year;
    double hoursUt;
    int turning, other, kind;
    double withinDays;  // of the chart, the break
  };
  for (const Case& k : {Case{19, 11, 1952, 2 + 7 / 60.0, kBodyMercury, kBodySaturn, 1, 2},
                        Case{18, 7, 2001, 12, kBodyMars, kBodySaturn, 4, 30}}) {
    SCOPED_TRACE(::testing::Message() << k.day << "." << k.month << "." << k.year);
    auto c = CastHorary(k.day, k.month, k.year, k.hoursUt, 51.5f, -0.13f);
    ASSERT_EQ(c->AspectKind[k.turning][k.other], k.kind);
    ASSERT_NE(c->AspectApplying[k.turning][k.other], 0);
    const CompletionRun run = FindCompletionEvents(*c, Lists({k.turning}, {k.other}), kSevenPlanets,
                                                   NumberedEntries(), EngineSearch());
    ASSERT_EQ(run.Events.size(), 1u);
    const CompletionEvent& e = run.Events[0];
    EXPECT_EQ(e.Kind, kRefranation);
    EXPECT_EQ(e.Point3, k.turning);
    EXPECT_GT(e.Moment, c->JulianDayUT);
    EXPECT_LT(e.Moment, c->JulianDayUT + k.withinDays);
    EXPECT_TRUE(MotionsMatchAt(k.turning, k.other, e.Moment));
    EXPECT_TRUE(MomentAgrees(*c, e));
    // they do meet, after the turn: the meeting the run no longer reports
    const auto later =
        FirstPerfection(k.turning, k.other, kAspectAngle[k.kind], c->JulianDayUT, 3 * 365.25);
    ASSERT_TRUE(later);
    EXPECT_GT(*later, e.Moment + 30);
  }
}

// Charts where a turn comes before the meeting and breaks nothing, and
// where the first event in time is not the turn; each event's moment is
// found by the tests' own scans of the engine's places (the meeting, or the
// moment the two motions match), and checked against the moment published
// with the example (UT, within two minutes).
//   24 Nov 1907, 13:51, 37 04 S 40 30 W: Venus applies to Saturn's square;
//     Saturn, stationary, turns direct 25 Nov 04:08 and the square is exact
//     25 Nov 20:25, the distance shrinking all the way. Cast two minutes
//     before and one after Saturn's turn it is the same perfection.
//   3 Jun 1914, 00:11, 38 03 N 20 41 E: the Sun applies to Jupiter's trine
//     (10.6 degrees off, an orb of 12 between the two); Jupiter turns
//     retrograde 11 Jun, the trine is exact 14 Jun 04:53 (Mars, between
//     them, frustrates it at that moment).
//   6 Oct 1994, 06:00, London: Mercury stations 12" short of Saturn's trine,
//     retrograde Saturn completes it 9 Oct 08:28.
//   3 Mar 2073, 22:36, 19 13 S 170 51 W: the Sun (an orb of 12 with Saturn)
//     translates the light of Venus (meets her 8 Mar 16:52) to Saturn, who
//     turns 4 Mar and stands.
//   3 Nov 1945, 10:42, 42 29 S 108 29 E: stationary Saturn collects the
//     light of the Moon and of Venus (her square exact 8 Nov 05:06).
//   19 Sep 1968, 17:32, 32 05 S 133 01 W: Saturn's opposition reaches
//     Mercury 20 Sep 14:01, before Mercury's application to Mars breaks.
//   20 Feb 1982, 19:15, London: Mars stationed at 19:13; his application to
//     Saturn breaks 23 Feb 23:58, when his retrograde motion passes Saturn's.
TEST(CompletionCharts, TheFirstEventInTimeDecides) {
  struct Expected {
    int kind, point3;
    double hoursUt;  // the published moment, day given below
    int day, month;
    int a, b;  // the meeting (or the matching motions) that gives the moment
  };
  struct Example {
    int day, month, year;
    double hoursUt;
    float lat, lon;
    std::vector<int> querent, quesited;
    std::vector<Expected> events;               // of the pair, in order
    std::vector<std::array<int, 3>> orbs = {};  // pairs of points with orbs (degrees) beyond 8
  };
  const double h = 1.0 / 60;
  const Example examples[] = {
      {24,
       11,
       1907,
       13 + 51 * h,
       -(37 + 4 / 60.0f),
       -(40 + 30 / 60.0f),
       {kBodySaturn},
       {kBodyVenus},
       {{kPerfection, 0, 20 + 25 * h, 25, 11, kBodyVenus, kBodySaturn}}},
      {25,
       11,
       1907,
       4 + 6 * h,
       -(37 + 4 / 60.0f),
       -(40 + 30 / 60.0f),
       {kBodySaturn},
       {kBodyVenus},
       {{kPerfection, 0, 20 + 25 * h, 25, 11, kBodyVenus, kBodySaturn}}},
      {25,
       11,
       1907,
       4 + 9 * h,
       -(37 + 4 / 60.0f),
       -(40 + 30 / 60.0f),
       {kBodySaturn},
       {kBodyVenus},
       {{kPerfection, 0, 20 + 25 * h, 25, 11, kBodyVenus, kBodySaturn}}},
      {3,
       6,
       1914,
       11 * h,
       38 + 3 / 60.0f,
       20 + 41 / 60.0f,
       {kBodySun},
       {kBodyJupiter},
       {{kFrustration, kBodyMars, 4 + 53 * h, 14, 6, kBodySun, kBodyJupiter}},
       {{kBodySun, kBodyJupiter, 12}}},
      {6,
       10,
       1994,
       6,
       51.5f,
       -0.13f,
       {kBodyMercury},
       {kBodySaturn},
       {{kPerfection, 0, 8 + 28 * h, 9, 10, kBodyMercury, kBodySaturn}}},
      {3,
       3,
       2073,
       22 + 36 * h,
       -(19 + 13 / 60.0f),
       -(170 + 51 / 60.0f),
       {kBodyVenus},
       {kBodySaturn},
       {{kTranslation, kBodySun, 16 + 52 * h, 8, 3, kBodySun, kBodyVenus}},
       {{kBodySun, kBodySaturn, 12}}},
      {3,
       11,
       1945,
       10 + 42 * h,
       -(42 + 29 / 60.0f),
       108 + 29 / 60.0f,
       {kBodyMoon},
       {kBodyVenus},
       {{kCollection, kBodySaturn, -1, 0, 0, kBodyMoon, kBodySaturn}}},
      {19,
       9,
       1968,
       17 + 32 * h,
       -(32 + 5 / 60.0f),
       -(133 + 1 / 60.0f),
       {kBodyMercury},
       {kBodyMars},
       {{kProhibition, kBodySaturn, 14 + 1 * h, 20, 9, kBodyMercury, kBodySaturn},
        {kRefranation, kBodyMercury, -1, 0, 0, kBodyMercury, kBodyMars}}},
      {20,
       2,
       1982,
       19 + 15 * h,
       51.5f,
       -0.13f,
       {kBodyMars},
       {kBodySaturn},
       {{kRefranation, kBodyMars, 23 + 58 * h, 23, 2, kBodyMars, kBodySaturn}}},
  };
  for (const Example& x : examples) {
    SCOPED_TRACE(::testing::Message()
                 << x.day << "." << x.month << "." << x.year << " " << x.hoursUt);
    auto c = CastHorary(x.day, x.month, x.year, x.hoursUt, x.lat, x.lon);
    if (!x.orbs.empty()) {
      for (const auto& [a, b, orb] : x.orbs) c->PairOrb[a][b] = c->PairOrb[b][a] = orb;
      RecalcChart(*c, 1);
    }
    SignificatorLists lists;
    for (std::size_t i = 0; i < x.querent.size(); ++i) lists.Querent[i] = x.querent[i];
    for (std::size_t i = 0; i < x.quesited.size(); ++i) lists.Quesited[i] = x.quesited[i];
    const CompletionRun run =
        FindCompletionEvents(*c, lists, kSevenPlanets, NumberedEntries(), EngineSearch());
    ASSERT_EQ(run.Events.size(), x.events.size());
    for (std::size_t i = 0; i < x.events.size(); ++i) {
      const Expected& want = x.events[i];
      const CompletionEvent& e = run.Events[i];
      EXPECT_EQ(e.Kind, want.kind);
      EXPECT_EQ(e.Point3, want.point3);
      EXPECT_TRUE(ReachedUnbroken(*c, e));
      // the moment by the tests' own scans
      std::optional<double> scan;
      double tolerance = kMomentTolDays;
      if (want.kind == kRefranation) {
        scan = horary_test::FirstMotionMatch(want.a, want.b, c->JulianDayUT, c->JulianDayUT + 60);
      } else {
        const double angle = kAspectAngle[c->AspectKind[want.a][want.b]];
        scan = FirstPerfection(want.a, want.b, angle, c->JulianDayUT, 60);
        if (scan) tolerance = MomentTolerance({want.a, want.b, angle}, *scan);
      }
      ASSERT_TRUE(scan);
      EXPECT_NEAR(e.Moment, *scan, tolerance);
      if (want.hoursUt >= 0) {
        EXPECT_NEAR(*scan,
                    JulianDay(want.day, want.month, x.year, static_cast<float>(want.hoursUt)),
                    2 * kMinute);
      }
    }
  }
}

// 24 May 1914, 08:31:50 UT, 6 47 S 151 47 E: Mars' opposition to Uranus
// was exact some seconds before the chart, and they are parting. That
// opposition is past: nothing happens at the chart's own moment (a siege
// aside, which holds at it), Mars prohibits nothing by it, and every moment
// agrees with the scan.
TEST(CompletionCharts, AnAspectJustPastIsNoEvent) {
  const double hours = 8 + 31 / 60.0 + 50 / 3600.0;
  auto c = CastHorary(24, 5, 1914, hours, -(6 + 47 / 60.0f), 151 + 47 / 60.0f);
  const double gap = horary_test::AspectGap(kBodyMars, kBodyUranus, 180, 1, c->JulianDayUT);
  ASSERT_LT(std::fabs(gap) * 3600, 1.0);  // within the arcsecond the search counts as met
  const auto exact =
      FirstPerfection(kBodyMars, kBodyUranus, 180, c->JulianDayUT - 2 * kMinute, 4 * kMinute);
  ASSERT_TRUE(exact);
  // exact within the half minute before the chart
  EXPECT_GT(c->JulianDayUT - *exact, 0);
  EXPECT_LT((c->JulianDayUT - *exact) * 86400, 30);
  double next = 0;
  ASSERT_TRUE(FindAspectTime(c->JulianDayUT, c->JulianDayUT, c->JulianDayUT, kBodyMars, kBodyUranus,
                             4, 0, 1, 1, 1, 0, 0, next));
  EXPECT_GT(next, c->JulianDayUT + 1);
  SignificatorLists lists = Lists({17, 2, 11, 3, 1}, {0, 7});
  for (int option : {kSevenPlanets, kWithOuterPlanets}) {
    const CompletionRun run =
        FindCompletionEvents(*c, lists, option, NumberedEntries(), EngineSearch());
    for (const CompletionEvent& e : run.Events) {
      SCOPED_TRACE(::testing::Message() << "option " << option << " kind " << e.Kind << " ("
                                        << e.Point1 << " " << e.Point2 << " " << e.Point3 << ")");
      if (e.Kind != kSiege) {
        EXPECT_GT(e.Moment, c->JulianDayUT + kMinute);
      }
      EXPECT_FALSE(e.Kind == kProhibition && e.Point3 == kBodyMars);
      EXPECT_TRUE(MomentAgrees(*c, e));
    }
  }
}

// A pair perfecting by a sesquiquadrate (135 degrees), with the nine kinds
// 0..8 searched: 22 June 1931, 06:35 UT, 46 23 N 5 54 E, Saturn and
// Neptune. The event names the aspect, and at its moment the two stand
// 135 degrees apart by the engine's places.
TEST(CompletionCharts, PerfectionByASesquiquadrate) {
  auto c = CastHorary(22, 6, 1931, 6.5840, 46.38f, 5.90f);
  for (int k = 5; k <= 8; ++k) c->AspectKindEnabled[k] = 1;
  RecalcChart(*c, 1);
  const CompletionRun run = FindCompletionEvents(*c, Lists({kBodyNeptune}, {kBodySaturn}),
                                                 kSevenPlanets, NumberedEntries(), EngineSearch());
  const auto e = std::find_if(run.Events.begin(), run.Events.end(),
                              [](const CompletionEvent& x) { return x.Kind == kPerfection; });
  ASSERT_NE(e, run.Events.end());
  EXPECT_EQ(e->Point1, kBodySaturn);
  EXPECT_EQ(e->Point2, kBodyNeptune);
  EXPECT_EQ(e->Text,
            c->ObjectNames[kBodySaturn + 1] + " 135\xB0 " + c->ObjectNames[kBodyNeptune + 1]);
  const double apart =
      std::fabs(std::remainder(horary_test::BodyLongitude(kBodyNeptune, e->Moment) -
                                   horary_test::BodyLongitude(kBodySaturn, e->Moment),
                               360.0));
  EXPECT_NEAR(apart, 135, 1.0 / 3600);
  const auto scan = FirstPerfection(kBodySaturn, kBodyNeptune, 135, c->JulianDayUT,
                                    e->Moment - c->JulianDayUT + 1);
  ASSERT_TRUE(scan);
  EXPECT_NEAR(*scan, e->Moment, MomentTolerance({kBodySaturn, kBodyNeptune, 135}, *scan));
}

// A random chart between 1900 and 2100 anywhere below 60 degrees of
// latitude, with one to five random significators a side.
struct RandomCase {
  std::unique_ptr<ChartRecord> chart;
  SignificatorLists lists;
  int option = kSevenPlanets;
  std::string what;  // the moment, place and lists, as a table row
};
RandomCase MakeRandomCase(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  RandomCase rc;
  const int year = 1900 + static_cast<int>(random() % 200);
  const int month = 1 + static_cast<int>(random() % 12);
  const int day = 1 + static_cast<int>(random() % 28);
  const double hours = 24 * unit(random);
  const float lat = static_cast<float>(120 * unit(random) - 60);
  const float lon = static_cast<float>(360 * unit(random) - 180);
  rc.chart = CastHorary(day, month, year, hours, lat, lon);
  rc.option = static_cast<int>(random() % 2);
  for (int side : {kQuerentSide, kQuesitedSide}) {
    const int wanted = 1 + static_cast<int>(random() % 5);
    while (rc.lists.Count(side) < wanted) {
      // one draw a statement: the order of draws within an expression is the
      // compiler's, and the charts must be the same with every compiler
      const auto draw = random();
      const bool anyPoint = random() % 4 == 0;  // else one of the twelve bodies
      const int point = static_cast<int>(draw % (anyPoint ? 18 : 12));
      AddSignificator(rc.lists, side, point);
    }
  }
  char text[200];
  std::snprintf(text, sizeof text, "{%d, %d, %d, %.4f, %.2ff, %.2ff, %d, {", day, month, year,
                hours, lat, lon, rc.option);
  rc.what = text;
  for (int side : {kQuerentSide, kQuesitedSide}) {
    for (int i = 0; i < rc.lists.Count(side); ++i)
      rc.what += (i ? ", " : "") + std::to_string(rc.lists.Side(side)[i]);
    rc.what += side == kQuerentSide ? "}, {" : "}}";
  }
  return rc;
}

// Runs the signs of completion on `count` random charts and checks every
// moment against the scan; returns the events checked and, by kind, how many
// disagreed.
int CheckRandomCharts(int count, unsigned seed, std::vector<int>& missesByKind, bool print,
                      std::vector<int>* foundByKind = nullptr) {
  std::mt19937 random(seed);
  const std::vector<std::string> ui = NumberedEntries();
  int checked = 0;
  missesByKind.assign(kRefranation + 1, 0);
  if (foundByKind) foundByKind->assign(kRefranation + 1, 0);
  for (int n = 0; n < count; ++n) {
    const RandomCase rc = MakeRandomCase(random);
    const CompletionRun run =
        FindCompletionEvents(*rc.chart, rc.lists, rc.option, ui, EngineSearch());
    for (const CompletionEvent& e : run.Events) {
      ++checked;
      if (foundByKind) ++(*foundByKind)[e.Kind];
      ::testing::AssertionResult agrees = MomentAgrees(*rc.chart, e);
      if (agrees) agrees = ReachedUnbroken(*rc.chart, e);
      if (!agrees) {
        ++missesByKind[e.Kind];
        if (print) std::printf("chart %d: %s\n", n, agrees.message());
      }
    }
  }
  return checked;
}

TEST(CompletionCharts, MomentsAgreeWithTheScanOnRandomCharts) {
  std::vector<int> misses, found;
  const int checked = CheckRandomCharts(100, 2000, misses, true, &found);
  EXPECT_GT(checked, 100);
  // the charts hold perfections reached unbroken and broken applications
  EXPECT_GT(found[kPerfection], 0);
  EXPECT_GT(found[kRefranation], 0);
  std::printf("perfections %d, refranations %d, collections %d, translations %d\n",
              found[kPerfection], found[kRefranation], found[kCollection], found[kTranslation]);
  for (int kind = 1; kind <= kRefranation; ++kind) EXPECT_EQ(misses[kind], 0) << "kind " << kind;
}

// The one-off run over a thousand charts (--gtest_also_run_disabled_tests).
TEST(CompletionCharts, DISABLED_MomentsAgreeOnAThousandRandomCharts) {
  std::vector<int> misses;
  const int checked = CheckRandomCharts(1000, 1647, misses, true);
  int total = 0;
  for (int kind = 1; kind <= kRefranation; ++kind) {
    std::printf("kind %d: %d disagree\n", kind, misses[kind]);
    total += misses[kind];
  }
  std::printf("%d events checked, %d disagree\n", checked, total);
  EXPECT_EQ(total, 0);
}

// Looks for a random chart on which each kind of event happens with a
// moment that agrees with the scan, and prints it as a table row.
TEST(CompletionCharts, DISABLED_FindAChartForEachKind) {
  std::mt19937 random(1652);
  const std::vector<std::string> ui = NumberedEntries();
  bool found[kRefranation + 1] = {};
  for (int n = 0; n < 3000; ++n) {
    const RandomCase rc = MakeRandomCase(random);
    const CompletionRun run =
        FindCompletionEvents(*rc.chart, rc.lists, rc.option, ui, EngineSearch());
    for (const CompletionEvent& e : run.Events) {
      if (found[e.Kind] || e.Point3 > 10 || !MomentAgrees(*rc.chart, e)) continue;
      found[e.Kind] = true;
      std::printf("kind %d: %s  (%d %d %d)\n", e.Kind, rc.what.c_str(), e.Point1, e.Point2,
                  e.Point3);
    }
    // a siege: each planet as the querent's, each other as the quesited's
    for (int x = 0; x <= kBodySaturn && !found[kSiege]; ++x) {
      for (int y = 0; y <= kBodySaturn && !found[kSiege]; ++y) {
        if (x == y) continue;
        const CompletionRun one =
            FindCompletionEvents(*rc.chart, Lists({x}, {y}), kSevenPlanets, ui, EngineSearch());
        for (const CompletionEvent& e : one.Events) {
          if (e.Kind != kSiege) continue;
          found[kSiege] = true;
          std::printf("kind 9: %s as {%d}, {%d}\n", rc.what.c_str(), x, y);
        }
      }
    }
    // a perfection by a sesquiquadrate, with the nine kinds 0..8 searched
    if (found[0]) continue;
    for (int k = 5; k <= 8; ++k) rc.chart->AspectKindEnabled[k] = 1;
    RecalcChart(*rc.chart, 1);
    for (const CompletionEvent& e :
         FindCompletionEvents(*rc.chart, rc.lists, rc.option, ui, EngineSearch()).Events) {
      if (e.Kind != kPerfection || rc.chart->AspectKind[e.Point1][e.Point2] != 8 ||
          !MomentAgrees(*rc.chart, e))
        continue;
      found[0] = true;
      std::printf("sesquiquadrate: %s  (%d %d)\n", rc.what.c_str(), e.Point1, e.Point2);
    }
  }
}

// One chart for each kind of event, found among random charts by the search
// above (Placidus houses, the five major aspects with orbs of 8 degrees).
struct KindChart {
  int kind;
  int day, month, year;
  double hoursUt;
  float latitude, longitude;
  int option;
  std::vector<int> querent, quesited;
};
const KindChart kKindCharts[] = {
    {kPerfection, 15, 8, 2065, 20.1985, 54.26f, 133.51f, 1, {4}, {3, 10, 16}},
    {kTransferOfLight, 22, 6, 1931, 6.5840, 46.38f, 5.90f, 0, {5, 2, 8}, {9, 4, 6}},
    {kCollection, 11, 8, 1965, 1.3995, 45.24f, -71.31f, 0, {4}, {11, 9, 3, 2, 15}},
    {kTranslation, 22, 6, 1931, 6.5840, 46.38f, 5.90f, 0, {5, 2, 8}, {9, 4, 6}},
    {kNewMoonInSign, 25, 4, 1960, 14.9656, 56.20f, 159.95f, 0, {9, 7, 3}, {1, 10}},
    {kProhibition, 8, 2, 2027, 14.4826, -42.95f, -85.19f, 1, {10, 4}, {11, 8, 0, 6}},
    {kLatePerfection, 3, 8, 2026, 19.4915, -38.48f, 159.23f, 0, {2}, {5, 9, 3, 0}},
    {kFrustration, 2, 3, 2085, 2.4302, -57.15f, -104.55f, 1, {11}, {0, 4, 6, 2}},
    {kSiege, 15, 8, 2065, 20.1985, 54.26f, 133.51f, 1, {4}, {3, 10, 16}},
    {kSunMoonAspect, 9, 9, 2047, 6.7655, -40.41f, -23.17f, 1, {9}, {4, 7, 5}},
    {kRefranation, 20, 2, 1982, 19.25, 51.5f, -0.13f, 0, {4}, {6}},
};

bool StillInSign(int body, double startLon, double at) {
  return SignOf(horary_test::BodyLongitude(body, at)) == SignOf(startLon);
}

// Each kind happens on its chart, at a moment the scan confirms, and with
// the signs the kind speaks of: the pair's own perfection, a new moon or a
// Sun-Moon aspect before the signs are left, a late perfection after both
// have left them; a siege between two malefics in the order of longitude.
TEST(CompletionCharts, EachKindOnItsChart) {
  const std::vector<std::string> ui = NumberedEntries();
  for (const KindChart& k : kKindCharts) {
    SCOPED_TRACE(::testing::Message()
                 << "kind " << k.kind << " on " << k.day << "." << k.month << "." << k.year);
    auto c = CastHorary(k.day, k.month, k.year, k.hoursUt, k.latitude, k.longitude);
    SignificatorLists lists;
    for (std::size_t i = 0; i < k.querent.size(); ++i) lists.Querent[i] = k.querent[i];
    for (std::size_t i = 0; i < k.quesited.size(); ++i) lists.Quesited[i] = k.quesited[i];
    const CompletionRun run = FindCompletionEvents(*c, lists, k.option, ui, EngineSearch());
    const auto e = std::find_if(run.Events.begin(), run.Events.end(),
                                [&k](const CompletionEvent& x) { return x.Kind == k.kind; });
    ASSERT_NE(e, run.Events.end());
    EXPECT_TRUE(MomentAgrees(*c, *e));
    const double* lon = c->EclipticLongitude;
    switch (k.kind) {
      case kPerfection:
        EXPECT_TRUE(StillInSign(e->Point1, lon[e->Point1], e->Moment) ||
                    StillInSign(e->Point2, lon[e->Point2], e->Moment));
        break;
      case kLatePerfection:
        EXPECT_FALSE(StillInSign(e->Point1, lon[e->Point1], e->Moment));
        EXPECT_FALSE(StillInSign(e->Point2, lon[e->Point2], e->Moment));
        break;
      case kNewMoonInSign:
        EXPECT_TRUE(StillInSign(kBodySun, lon[kBodySun], e->Moment));
        break;
      case kSunMoonAspect:
        EXPECT_TRUE(StillInSign(kBodySun, lon[kBodySun], e->Moment));
        EXPECT_TRUE(StillInSign(kBodyMoon, lon[kBodyMoon], e->Moment));
        break;
      case kTransferOfLight:
      case kCollection:
      case kTranslation:
        EXPECT_TRUE(StillInSign(e->Point1, lon[e->Point1], e->Moment));
        break;
      case kSiege: {
        // the wheel's points by longitude (the outer planets, Chiron and
        // Proserpina counted with them), the nodes and the Cross of Fate:
        // malefics on both sides of the besieged point, in its sign
        std::vector<std::pair<double, int>> ring;
        for (int b : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 17})
          ring.push_back({lon[b], b});
        std::sort(ring.begin(), ring.end());
        const int n = static_cast<int>(ring.size());
        int at = 0;
        while (ring[at].second != e->Point3) ++at;
        for (int neighbour : {ring[(at + n - 1) % n].second, ring[(at + 1) % n].second}) {
          EXPECT_TRUE(neighbour == kBodyMars || neighbour == kBodySaturn ||
                      neighbour == kBodySouthNode || neighbour == kBodyUranus ||
                      neighbour == kBodyNeptune || neighbour == kBodyPluto || neighbour == 11)
              << neighbour;
          EXPECT_EQ(SignOf(lon[neighbour]), SignOf(lon[e->Point3])) << neighbour;
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace
