/*
 * Free functions over a ChartSession set its choices, recompute or move its chart, and store the
 * judgement's results on it. RecalcSession writes LastRecalc, and it hands the previous run's
 * lunar-day table back to the engine. StatusTexts later reads LastRecalc to decide which panels
 * show a dash. SearchFrameOf builds the engine frame that both FindDropMoment and SessionSearch
 * use, taking the chart's fields only once the chart is built. ComputeDignities,
 * ProposeSessionSignificators and RunCompletion keep their results in the session. RunCompletion
 * and SessionRadicality read whatever significators were last proposed.
 */
#include "judgement/session.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "engine/astromath.h"
#include "engine/timing.h"
#include "platform/text/cp1251.h"

namespace {

// Whether aspect kind k can ever form between two bodies: Mercury and Venus
// never stand far from the Sun or from each other, so only the angles their
// elongations reach are searched.
bool AspectPossible(int a, int b, int k) {
  // Matches the pair in either order, so Venus dragged onto the Sun and the Sun onto Venus are
  // treated alike.
  auto pair = [&](int p, int q) { return (a == p && b == q) || (a == q && b == p); };
  auto oneOf = [k](std::initializer_list<int> kinds) {
    for (int x : kinds)
      if (x == k) return true;
    return false;
  };
  // Only pairs among the Sun (0), Mercury (2) and Venus (3) are restricted to the listed kinds.
  // Every other pair allows any kind, and so does a body paired with itself.
  if (pair(0, 2)) return oneOf({0, 9, 14, 20});
  if (pair(0, 3)) return oneOf({0, 5, 7, 9, 10, 14, 15, 20, 21});
  if (pair(2, 3)) return oneOf({0, 1, 5, 7, 9, 10, 11, 14, 15, 16, 20, 21, 22});
  return true;
}

// Interface-string entries of the status line's captions.
constexpr int kEntryHourRuler = 349;
constexpr int kEntryLunarDay = 350;
constexpr int kEntryDayRuler = 351;

// A negative or too large entry number yields a static empty string. A short interface table then
// gives captions such as ": 5" instead of reading past the vector.
const std::string& EntryOf(const std::vector<std::string>& uiText, int n) {
  static const std::string none;
  return n >= 0 && n < static_cast<int>(uiText.size()) ? uiText[n] : none;
}

// The engine's search frame of the session's chart.
AspectSearchFrame SearchFrameOf(const ChartSession& session) {
  AspectSearchFrame frame;
  // Before the chart is built, the frame keeps its defaults for these fields. EquatorialOutput is
  // copied in either case.
  if (session.ChartReady) {
    const ChartRecord& chart = session.Chart;
    frame.Geocentric = chart.Geocentric;
    frame.ReceptionSwap = chart.ReceptionSwap;
    std::copy(std::begin(chart.ReceptionShift), std::end(chart.ReceptionShift),
              frame.ReceptionShift);
  }
  frame.EquatorialOutput = session.Settings.EquatorialOutput;
  return frame;
}

}  // namespace

void SetWhoAsks(ChartSession& session, int topic) {
  session.WhoAsks = topic;
  // Only topic 0 counts as asking for himself; -1 (none) and every other topic give false.
  session.AsksForHimself = topic == 0;
}

void RecalcSession(ChartSession& session) {
  if (!session.ChartReady) return;
  ChartRecord& chart = session.Chart;
  const bool equatorial = session.Settings.EquatorialOutput;
  const ReceptionParams& receptions = session.Settings.Receptions;
  RecalcResult& last = session.LastRecalc;
  // While the planets of the receptions are shown exchanged every
  // recomputation keeps them exchanged, so the chart never disagrees with
  // the swap flag and the menu item that undoes it.
  const LunarDayTable* knownMonth = last.LunarDaysComputed ? &last.LunarDays : nullptr;
  // A ReceptionSwap of 1 takes the reception path; any other value recomputes the plain chart.
  last = chart.ReceptionSwap == 1 ? RecalcChartReception(chart, equatorial, receptions, knownMonth)
                                  : RecalcChart(chart, 1, equatorial, knownMonth, receptions);
}

void CastAtDefaultPlace(ChartSession& session, int day, int month, int year, double localHours) {
  ChartRecord& c = session.Chart;
  const DefaultPlace& place = session.Outside.Place;
  ShowChartPlain(c);
  c.TimeZone = static_cast<float>(place.TimeZone);
  // Universal time is local hours minus the zone. For example, 1.5 h local at zone 3 gives -1.5,
  // which is kept as it is and handed to JulianDay.
  c.UniversalTime = static_cast<float>(localHours - c.TimeZone);
  // The undo copy equals the new moment, so an undo right after casting returns to the same
  // moment.
  c.UndoUniversalTime = c.UniversalTime;
  c.JulianDay0h = JulianDay(day, month, year, 0);
  c.JulianDayUT = JulianDay(day, month, year, c.UniversalTime);
  c.UndoJulianDay0h = c.JulianDay0h;
  c.UndoJulianDayUT = c.JulianDayUT;
  c.GeoLatitude = static_cast<float>(place.Latitude);
  c.GeocentricLatitude = static_cast<float>(GeocentricOfGeographic(place.Latitude));
  c.GeoLongitude = static_cast<float>(place.Longitude);
  c.RecordFlag = 1;
}

void MoveChartMoment(ChartSession& session, double julianDay) {
  ChartRecord& c = session.Chart;
  // The present moment is saved as the undo copy before any of the three fields is overwritten.
  c.UndoJulianDayUT = c.JulianDayUT;
  c.UndoJulianDay0h = c.JulianDay0h;
  c.UndoUniversalTime = c.UniversalTime;
  // The chart's days carry Delta T; the civil date and hours come from the
  // universal moment, and the date's 0h goes back onto the chart's scale as
  // the chart's own moments do.
  int year, month, day;
  float hours;
  // The civil date and hours come from the universal moment, while JulianDayUT keeps the given
  // value on the chart's scale.
  JulianDayToDate(UniversalJulianDay(julianDay), year, month, day, hours);
  c.JulianDayUT = julianDay;
  c.UniversalTime = hours;
  c.JulianDay0h = JulianDay(day, month, year, 0);
}

ChartStatusTexts StatusTexts(const ChartSession& session, const std::vector<std::string>& uiText) {
  ChartStatusTexts texts;
  const ChartRecord& chart = session.Chart;
  const RecalcResult& last = session.LastRecalc;
  texts.Panels[0] = chart.ChartName;
  // A house system index outside the name table leaves panel 1 empty.
  if (chart.HouseSystem >= 0 &&
      chart.HouseSystem < static_cast<int>(std::size(chart.HouseSystemNames)))
    texts.Panels[1] = chart.HouseSystemNames[chart.HouseSystem];
  // The planetary hour and the lunar day of a moment where they are not
  // defined show a dash, never the values of an earlier chart.
  const std::string undefined = Utf8ToCp1251("—");
  const PlanetaryHourTable& hours = last.PlanetHours;
  const int rulers = static_cast<int>(std::size(chart.RulerNames));
  // Ruler indices must lie in 1..size-1, and both rulers must be valid before either is shown. One
  // bad index puts a dash in panels 2 and 4.
  const bool hoursKnown = last.PlanetHoursComputed && hours.HourRuler >= 1 &&
                          hours.HourRuler < rulers && hours.DayRuler >= 1 &&
                          hours.DayRuler < rulers;
  texts.Panels[2] = EntryOf(uiText, kEntryHourRuler) + ": " +
                    (hoursKnown ? chart.RulerNames[hours.HourRuler] : undefined);
  texts.Panels[3] = EntryOf(uiText, kEntryLunarDay) + ": " +
                    (last.LunarDaysComputed ? std::to_string(chart.LunarDay) : undefined);
  texts.Panels[4] = EntryOf(uiText, kEntryDayRuler) + ": " +
                    (hoursKnown ? chart.RulerNames[hours.DayRuler] : undefined);
  texts.Panels[5] = LocalMomentText(chart.JulianDayUT, chart.TimeZone);
  return texts;
}

DropMoment FindDropMoment(const ChartSession& session, int drag, int drop, int kind,
                          int direction) {
  DropMoment result;
  const ChartRecord& chart = session.Chart;
  const AspectSearchFrame frame = SearchFrameOf(session);
  const double start = chart.JulianDayUT;
  double found = start;
  // A sign target (18 and above) is always searched. Without a search, Found stays false and
  // JulianDay stays 0.
  result.Searched = drop >= 18 || AspectPossible(drag, drop, kind);
  if (!result.Searched) return result;
  if (drop >= 18) {
    // a sign: the conjunction with its first degree
    const float signStart = 30.0f * (drop - 18);
    result.Found = FindAspectTime(start, start, start, drag, drag, 0, signStart, 0, 1, direction, 1,
                                  0.0f, found, frame);
  } else {
    double separation = chart.EclipticLongitude[drag] - chart.EclipticLongitude[drop];
    Normalize360(separation);
    // The separation is folded into 0..180: 350 degrees becomes 10.
    if (separation >= 180.0) separation = 360.0 - separation;
    const int side = chart.AspectAngle[kind] < separation ? -1 : 1;
    // For example, drag 4 and drop 5 at a 100-degree separation with a 90-degree aspect give side
    // -1. A forward search then passes -1 and a backward one +1. A drop index at or below the drag
    // index always passes 1.
    const int angleSign = drop <= drag ? 1 : (direction == 1 ? side : -side);
    result.Found = FindAspectTime(start, start, start, drop, drag, kind, 0.0f, 1, angleSign,
                                  direction, 0, 0.0f, found, frame);
  }
  // found starts at the chart's moment, so the result keeps that moment unless the search writes
  // another.
  result.JulianDay = found;
  return result;
}

int HouseRulerMethod(const ChartSession& session) { return session.Chart.HouseRulerMethod; }

void SetHouseRulerMethod(ChartSession& session, int method) {
  // An out-of-range method is dropped without any report, and the previous method stays.
  if (method >= 0 && method <= 2) session.Chart.HouseRulerMethod = method;
}

DignityChoice DignityChoiceOf(const ChartSession& session) {
  return DignityChoice{session.Settings.TermSystem, session.Settings.SignRulerSet};
}

const DignityResult& ComputeDignities(ChartSession& session,
                                      const std::vector<std::string>& uiText) {
  if (!session.TablesLoaded) {
    // Without tables, any earlier result is replaced by an empty one, so stale scores are never
    // shown.
    session.Dignities = DignityResult();
    return session.Dignities;
  }
  session.Dignities =
      CalcDignities(session.Chart, session.Tables, DignityChoiceOf(session), uiText);
  return session.Dignities;
}

void ProposeSessionSignificators(ChartSession& session) {
  // The proposal replaces the session's earlier significators, including any chosen by hand.
  session.Significators = ProposeSignificators(session.Chart, session.Settings.SignRulerSet);
}

const CompletionRun& RunCompletion(ChartSession& session, const std::vector<std::string>& uiText,
                                   const TimedSearch& search) {
  // The result replaces the previous run in session.Completion, and the returned reference points
  // there.
  session.Completion = FindCompletionEvents(session.Chart, session.Significators,
                                            session.Settings.SignRulerSet, uiText, search);
  return session.Completion;
}

TimedSearch SessionSearch(const ChartSession& session) {
  return EngineSearch(SearchFrameOf(session));
}

RadicalityResult SessionRadicality(const ChartSession& session, const TimedSearch& search) {
  RadicalityInput input;
  // Only the first querent and the first quesited significator are passed to the radicality
  // analysis.
  input.QuerentSignificator = session.Significators.Querent[0];
  input.QuesitedSignificator = session.Significators.Quesited[0];
  input.AsksForHimself = session.AsksForHimself;
  input.SignRulerOption = session.Settings.SignRulerSet;
  return AnalyseRadicality(session.Chart, input, search);
}
