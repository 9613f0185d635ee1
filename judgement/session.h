// The chart session: the one current chart that every window shows, every
// setting the recomputation, a drawing or a save reads (the house-ruler
// method, the sign rulers, the term system, the origin of local-space
// azimuths, the reception kinds, the wheel's options, the View menu's
// states, "who asks") and what the judgement computed from both (the
// dignities, the significators, the signs of completion). It is plain data
// with free functions over it and knows no toolkit; the windows are handed
// it, with the announcement of its changes, by a small notifier of the
// window layer.
#pragma once

#include <string>
#include <vector>

#include "chart/chartrecord.h"
#include "chart/pipeline.h"
#include "chart/rulers.h"
#include "chart/settingsfiles.h"
#include "judgement/completion.h"
#include "judgement/dignities.h"
#include "judgement/radicality.h"
#include "judgement/significators.h"
#include "judgement/timedsearch.h"

// The settings the windows share, as the notifier names a change.
enum class SessionSetting : int { HouseRulerMethod, SignRulerSet, TermSystem, AzimuthOrigin };

// The chart variant of the View menu (N71, N73, N74, N75).
enum class ChartVariant { Standard, LunarMansions, ArabicParts, Midpoints };

// The View menu's states the drawing reads. The check marks and captions
// are derived from them, so that no state is ever read back from a caption
// or a check mark.
struct ChartMenuState {
  ChartVariant Variant = ChartVariant::Standard;
  bool ElementFillRemoved = false;  // N119 reads entry 53: chart colour over the element sectors
  bool HouseFillRemoved = false;    // N125 reads entry 61: chart colour over the houses
};

// The calculation parameters' switches the wheel reads.
struct WheelOptions {
  bool AmericanAspectLines = true;              // aspect lines in the American wheel
  bool AmericanDegreeLabels = true;             // degrees and minutes of the bodies, American
  std::string TableFontName = "MS Sans Serif";  // table font (code page 1251)
};

// The shared choices of the calculation parameters and the View menu that
// are not part of the chart record (the house-ruler method is:
// ChartRecord::HouseRulerMethod).
struct SessionSettings {
  int SignRulerSet = 0;           // 0 the seven planets, 1 with the higher planets
  int TermSystem = 0;             // 0..4, 0 the Egyptian terms
  bool AzimuthFromEast = false;   // local-space azimuths from the East point, else from the South
  ReceptionParams Receptions;     // kinds of mutual reception the recomputation searches
  WheelOptions Wheel;             // the American wheel's options and the table font
  ChartMenuState View;            // the chart variant and the fills the View menu removes
  bool EquatorialOutput = false;  // the engine's searches give equatorial moments
};

class ChartSession {
 public:
  ChartRecord Chart;              // the current chart and every chart setting
  SettingsOutsideRecord Outside;  // window colour, save flag, default place
  RecalcResult LastRecalc;        // what the last recomputation produced
  bool ChartReady = false;        // the record was built from the settings files
  SessionSettings Settings;

  DignityTables Tables;             // terms, faces, degree lords, as loaded
  bool TablesLoaded = false;        // Tables hold the dignity files
  DignityResult Dignities;          // of the last ComputeDignities
  SignificatorLists Significators;  // the querent's and the quesited's points
  CompletionRun Completion;         // of the last RunCompletion
  int WhoAsks = -1;                 // the "who asks" topic chosen, -1 none; saved with a chart
  bool AsksForHimself = false;      // the first "who asks" topic is chosen (radicality)
};

// Chooses the "who asks" topic (-1 none); the first one is the querent
// asking for himself.
void SetWhoAsks(ChartSession& session, int topic);

// Recomputes the session's chart with the session's settings (the reception
// kinds, the equatorial switch; the swapped receptions kept while they are
// shown) into session.LastRecalc. Nothing before the chart is built.
void RecalcSession(ChartSession& session);

// Casts the session's chart for a local clock time (hours) of a civil date
// at the default place of the settings files: moment, zone, place, and the
// same moment as the undo copy; not recomputed. The universal time is not
// folded into [0, 24): the moment stays the clock's own.
void CastAtDefaultPlace(ChartSession& session, int day, int month, int year, double localHours);
// Moves the session's chart to a moment (Julian day on the chart's time
// scale, universal time plus Delta T): the present moment becomes the undo
// copy; JulianDayUT, UniversalTime and JulianDay0h are set, the civil date
// and hours taken from the universal moment; not recomputed.
void MoveChartMoment(ChartSession& session, double julianDay);

// The status line's texts of the session's chart, code page 1251, by panel:
// 0 the chart's name, 1 its house system, 2 the planetary hour's ruler,
// 3 the lunar day, 4 the day's ruler (each after its caption, entries 349,
// 350, 351; a dash where the recomputation found none, above latitude 65 or
// in polar day or night), 5 the chart's local moment. The main window shows
// them after each recomputation; the print designer prints lines 2..4.
struct ChartStatusTexts {
  static constexpr int kPanels = 6;
  std::string Panels[kPanels];
};
ChartStatusTexts StatusTexts(const ChartSession& session, const std::vector<std::string>& uiText);

// The moment a drag of body `drag` onto `drop` (a body 0..15, or 18 + sign
// for the first degree of a sign) aims at: the aspect of kind `kind` (a sign
// takes the conjunction), searched from the chart's moment forwards
// (direction 1) or backwards, with the session's search settings. Not
// searched when the aspect never forms between the two (Mercury and Venus
// never stand far from the Sun or from each other); not found when the
// search ends without it.
struct DropMoment {
  bool Searched = false;
  bool Found = false;
  double JulianDay = 0;  // on the chart's time scale
};
DropMoment FindDropMoment(const ChartSession& session, int drag, int drop, int kind, int direction);

// The house-ruler method of the session (0 sign ruler, 1 with the house
// extent, 2 almuten).
int HouseRulerMethod(const ChartSession& session);
// Sets the house-ruler method in the chart record; a value outside 0..2 is
// ignored.
void SetHouseRulerMethod(ChartSession& session, int method);

// The choices the dignity tables read.
DignityChoice DignityChoiceOf(const ChartSession& session);
// Scores the current chart with the loaded tables and the session's choices
// into session.Dignities (empty grids while no tables are loaded).
const DignityResult& ComputeDignities(ChartSession& session,
                                      const std::vector<std::string>& uiText);
// Proposes the significators of the current chart into session.Significators.
void ProposeSessionSignificators(ChartSession& session);
// The engine's search set up for the session's chart: geocentric or not, the
// swapped receptions while they are shown, the equatorial switch; the
// frame's defaults before the chart is built.
TimedSearch SessionSearch(const ChartSession& session);
// The radicality of the session's chart: its significators, the "who asks"
// choice and the sign rulers, searched with search.
RadicalityResult SessionRadicality(const ChartSession& session, const TimedSearch& search);
// Runs the signs of completion over the chart and the session's
// significators into session.Completion.
const CompletionRun& RunCompletion(ChartSession& session, const std::vector<std::string>& uiText,
                                   const TimedSearch& search);
