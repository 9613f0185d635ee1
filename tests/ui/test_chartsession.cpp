// The chart session inside the started program: one recomputation of the
// chart reaches every open window that observes the session, and the shared
// settings stay one value however they are set (a click in the calculation
// parameters, a button set by code, a preset of the main window), with the
// significators proposed anew only after a choice made in the dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <initializer_list>
#include <string>
#include <vector>

#include "chart/localspace.h"
#include "chart/ui/localspacechart.h"
#include "chart/ui/positionplanets.h"
#include "input/ui/inputdates.h"
#include "input/ui/paramcalc.h"
#include "judgement/ui/affeticnew.h"
#include "judgement/ui/analiszav.h"
#include "judgement/ui/hourwindows.h"
#include "judgement/ui/judgementui.h"
#include "judgement/ui/radical.h"
#include "judgement/ui/significatorswindow.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "platform/qt/dialogs.h"
#include "platform/text/cp1251.h"
#include "windowtest.h"

namespace {

class ChartSessionWindows : public ProgramWindowTest {
 protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    Start();
  }
  ChartSession& Session() const { return windows_->Session->Session; }

  // How often each window that shows the chart followed a recomputation, and
  // how often each status-bar panel was written.
  struct Deliveries {
    int Significators, Radicality, Completion, Dignities;
    int Panels[6];
  };
  Deliveries Count() const {
    Deliveries d{windows_->Significators->ChartUpdates,
                 windows_->Radical->ChartUpdates,
                 windows_->AnalisZav->ChartUpdates,
                 windows_->Affeticnew->ChartUpdates,
                 {}};
    for (int i = 0; i < 6; ++i) d.Panels[i] = form_->PanelWrites[i];
    return d;
  }
  // Every window and panel reached exactly once since before.
  void ExpectEachOnce(const Deliveries& before, const char* step) const {
    SCOPED_TRACE(step);
    const Deliveries now = Count();
    EXPECT_EQ(now.Significators - before.Significators, 1);
    EXPECT_EQ(now.Radicality - before.Radicality, 1);
    EXPECT_EQ(now.Completion - before.Completion, 1);
    EXPECT_EQ(now.Dignities - before.Dignities, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(now.Panels[i] - before.Panels[i], 1) << "panel " << i;
  }
  // The radicality window says what the session's chart gives now.
  void ExpectRadicalityOfTheSession() const {
    const RadicalityResult fresh = SessionRadicality(Session(), SessionSearch(Session()));
    std::vector<std::string> expected;
    for (const std::string& line : RadicalityVerdict(fresh, form_->UiText.Entries)) {
      std::size_t from = 0;
      for (std::size_t end; (end = line.find('\n', from)) != std::string::npos; from = end + 1)
        expected.push_back(line.substr(from, end - from));
      expected.push_back(line.substr(from));
    }
    EXPECT_EQ(PaneLines(*windows_->Radical->RichEdit1), expected);
  }
};

// A house system chosen in the menu and a chart typed into the data input
// each reach the open judgement windows, the closed significators dialog and
// every status-bar panel exactly once: the session recomputes once and
// announces once, and nobody else writes.
TEST_F(ChartSessionWindows, AChangedChartReachesEveryWindowAndPanelOnce) {
  ChartRecord& c = chart_->Chart;
  // conjunctions alone, so that the Moon and the Sun meet at the new moon
  for (int k = 0; k < kAspectKindCount; ++k) c.AspectKindEnabled[k] = k == 0 ? 1 : 0;
  chart_->Recalc();
  TSignificators& significators = *windows_->Significators;
  significators.FormShow();
  significators.Significators = SignificatorLists();
  significators.Significators.Querent[0] = kBodyMoon;
  significators.Significators.Quesited[0] = kBodySun;
  ASSERT_TRUE(significators.FormCloseQuery());
  form_->Item("N53")->trigger();
  TAnalisZav& results = *windows_->AnalisZav;
  ASSERT_TRUE(results.isVisible()) << (messages_.empty() ? "" : messages_.back());
  const std::size_t eventsBefore = results.Events.size();
  form_->PresentRadicality();
  form_->Item("N46")->trigger();
  TRadical& radical = *windows_->Radical;
  ASSERT_TRUE(radical.isVisible());
  ASSERT_TRUE(windows_->Affeticnew->isVisible());

  int changed = 0, replaced = 0;
  QObject::connect(windows_->Session.get(), &TChartSessionSignals::chartChanged,
                   [&changed] { ++changed; });
  QObject::connect(windows_->Session.get(), &TChartSessionSignals::chartReplaced,
                   [&replaced] { ++replaced; });
  const float firstCusp = c.HouseCusps()[1];
  Deliveries before = Count();
  form_->HouseSystemClick(c.HouseSystem == 3 ? 4 : 3);  // Koch or Regiomontanus
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(replaced, 0);
  ExpectEachOnce(before, "house system");
  EXPECT_NE(c.HouseCusps()[1], firstCusp);
  EXPECT_EQ(form_->Panel(1)->text().toStdString(), Cp1251ToUtf8(c.HouseSystemNames[c.HouseSystem]));
  ExpectRadicalityOfTheSession();
  EXPECT_TRUE(results.isVisible());
  EXPECT_EQ(results.Events.size(), eventsBefore);  // the houses do not move the bodies
  EXPECT_EQ(Session().Dignities.Classic.Rows, windows_->Affeticnew->StringGrid1->Cells.Rows);

  // a chart typed: a day later, under another name
  TInputDates& input = *windows_->InputDates;
  input.FillFromChart(c);
  input.Edit1->setText(QString::fromUtf8("Вопрос"));
  input.MaskEdit1->setText(QString::number(7));
  const double dayBefore = c.JulianDayUT;
  changed = 0;
  before = Count();
  input.setResult(0);
  input.BitBtn1Click();
  ASSERT_EQ(input.result(), mrOk) << (messages_.empty() ? "" : messages_.back());
  input.ApplyToChart();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(replaced, 1);
  ExpectEachOnce(before, "new data");
  EXPECT_NEAR(c.JulianDayUT - dayBefore, 1.0, 1e-6);
  EXPECT_EQ(form_->Panel(0)->text().toStdString(), "Вопрос");
  EXPECT_EQ(form_->Panel(5)->text().toStdString(),
            Cp1251ToUtf8(LocalMomentText(c.JulianDayUT, c.TimeZone)));
  ExpectRadicalityOfTheSession();
  // a new chart proposes its significators anew: the completion results go
  EXPECT_FALSE(results.isVisible());
  EXPECT_EQ(significators.FirstFill, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{&radical, windows_->Affeticnew}) w->close();
}

// Five observers open at once; the chart moved by half a day through the
// main window (recomputed and drawn once) leaves each holding what the new
// chart gives when computed afresh, and none holding the old chart's data.
TEST_F(ChartSessionWindows, OneRecomputationReachesEveryOpenObserver) {
  TAffeticnew& dignities = *windows_->Affeticnew;
  TPlanetHour& hours = *windows_->PlanetHour;
  TMoonDay& days = *windows_->MoonDay;
  TPositionPlanets& positions = *windows_->PositionPlanets;
  TLocalSpaceChart& space = *windows_->LocalSpaceChart;
  SetUniversalMoment(6, 1, 2000, 10.0f);  // a day chart
  form_->RedrawChart();
  form_->Item("N46")->trigger();
  form_->Item("N137")->trigger();
  form_->Item("N138")->trigger();
  form_->Item("N45")->trigger();
  form_->Item("N143")->trigger();
  for (QWidget* w : std::initializer_list<QWidget*>{&dignities, &hours, &days, &positions, &space})
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
  ASSERT_EQ(&chart_->Chart, &Session().Chart);  // the chart window shows the session's chart
  const DignityGrid dayGrid = dignities.StringGrid1->Cells;
  const int dayHour = hours.CurrentHour;
  const QImage dayPositions = positions.WindowPicture().copy();
  const QImage daySpace = space.WindowPicture().copy();
  const float daySunAzimuth = space.Space.Azimuth[0];

  ChartRecord& c = chart_->Chart;
  c.JulianDayUT += 0.5;  // 22:00 UT, night in the chart's place
  c.UniversalTime = 22.0f;
  form_->ApplyChartTime();

  const ChartSession& s = Session();
  ASSERT_NE(c.DayChart, 1);
  const DignityResult fresh =
      CalcDignities(c, dignities.Tables, DignityChoiceOf(s), form_->UiText.Entries);
  EXPECT_EQ(dignities.StringGrid1->Cells.Rows, fresh.Classic.Rows);
  EXPECT_EQ(dignities.StringGrid2->Cells.Rows, fresh.Second.Rows);
  EXPECT_EQ(s.Dignities.Classic.Rows, fresh.Classic.Rows);
  EXPECT_NE(dignities.StringGrid1->Cells.Rows, dayGrid.Rows);
  ASSERT_TRUE(s.LastRecalc.PlanetHoursComputed);
  EXPECT_EQ(hours.CurrentHour, s.LastRecalc.PlanetHours.PlanetaryHour);
  EXPECT_NE(hours.CurrentHour, dayHour);
  ASSERT_TRUE(s.LastRecalc.LunarDaysComputed);
  EXPECT_EQ(days.CurrentDay, c.LunarDay);
  EXPECT_EQ(days.CurrentDay, s.LastRecalc.LunarDays.LunarDay);
  LocalSpaceRecord expected;
  CalcHorizontalCoords(c, expected);
  for (int p = 0; p < kLocalSpacePlanetCount; ++p) {
    EXPECT_FLOAT_EQ(space.Space.Azimuth[p], expected.Azimuth[p]) << p;
    EXPECT_FLOAT_EQ(space.Space.Altitude[p], expected.Altitude[p]) << p;
  }
  EXPECT_NE(space.Space.Azimuth[0], daySunAzimuth);
  EXPECT_NE(space.WindowPicture(), daySpace);
  EXPECT_NE(positions.WindowPicture(), dayPositions);
  // what they show is what they draw now from the session
  const QImage nightPositions = positions.WindowPicture().copy();
  const QImage nightSpace = space.WindowPicture().copy();
  positions.DrawPositions();
  space.DrawLocalSpaceChart();
  EXPECT_EQ(positions.WindowPicture(), nightPositions);
  EXPECT_EQ(space.WindowPicture(), nightSpace);
  for (QWidget* w : std::initializer_list<QWidget*>{&dignities, &hours, &days, &positions, &space})
    w->close();
}

// Every way of setting a shared choice leaves the session and the buttons of
// the calculation parameters agreeing; only a choice made in the dialog
// drops the significators proposed so far.
TEST_F(ChartSessionWindows, SharedSettingsStayOneHoweverTheyAreSet) {
  TParamCalc& params = *windows_->ParamCalc;
  TSignificators& significators = *windows_->Significators;
  const ChartSession& s = Session();
  const auto agree = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(s.Settings.SignRulerSet, params.SignRulerSet());
    EXPECT_EQ(SignRulerOption(*windows_->Session), params.SignRulerSet());
    EXPECT_EQ(s.Settings.TermSystem, params.TermSystem());
    EXPECT_EQ(TermSystemOption(*windows_->Session), params.TermSystem());
    EXPECT_EQ(s.Settings.AzimuthFromEast, params.AzimuthFromEast());
    EXPECT_EQ(HouseRulerMethod(s), chart_->Chart.HouseRulerMethod);
  };
  // proposes the significators; true when a later step dropped them
  const auto propose = [&] { significators.FillSignificators(); };
  const auto dropped = [&] { return significators.FirstFill == 1; };
  agree("start");

  for (int set : {1, 0, 1}) {
    propose();
    params.RadioGroup2Items->button(set)->click();
    agree("sign rulers clicked");
    EXPECT_EQ(s.Settings.SignRulerSet, set);
    EXPECT_TRUE(dropped());
  }
  for (int set : {0, 1}) {
    propose();
    form_->SetSignRulerOption(set);  // as the aspect kinds' dialog sets it
    agree("sign rulers set by code");
    EXPECT_EQ(params.RadioGroup2Items->checkedId(), set);
    EXPECT_FALSE(dropped());
  }
  form_->N78Click();  // the seven planets
  agree("preset");
  EXPECT_EQ(s.Settings.SignRulerSet, 0);

  for (int system = 0; system < kTermSystemCount; ++system) {
    propose();
    params.RadioGroup1Items->button(system)->click();
    agree("terms clicked");
    EXPECT_EQ(s.Settings.TermSystem, system);
    EXPECT_TRUE(dropped());
    propose();
    params.RadioGroup1Items->button((system + 2) % kTermSystemCount)->setChecked(true);
    agree("terms set by code");
    EXPECT_FALSE(dropped());
  }
  for (int method = 0; method < 3; ++method) {
    propose();
    params.RadioButton[method + 1]->click();
    agree("house rulers clicked");
    EXPECT_EQ(chart_->Chart.HouseRulerMethod, method);
    EXPECT_TRUE(dropped());
  }
  for (int button : {28, 29, 28}) {
    propose();
    params.RadioButton[button]->setChecked(true);
    agree("azimuth origin");
    EXPECT_EQ(s.Settings.AzimuthFromEast, button == 28);
    EXPECT_FALSE(dropped());
  }
  // the factory files bring their own choices into the session
  ASSERT_TRUE(params.RestoreFactory());
  agree("factory restore");
}

}  // namespace
