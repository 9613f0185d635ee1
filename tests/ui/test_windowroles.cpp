// Windows built alone, without the main window: each is handed a chart
// session and small test versions of the roles its constructor names (the
// program's text read from the factory data, menu items that record their
// enabling, requests answered by a script), as the program entry hands it
// the main window's. What a window does must then show in the session and
// in those roles alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QObject>
#include <QRadioButton>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "chart/ui/picturechart.h"
#include "engine/astromath.h"
#include "input/ui/paramcalc.h"
#include "judgement/ui/significatorswindow.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "windowtest.h"

namespace fs = std::filesystem;

namespace {

constexpr double kConjunctionTolDeg = 0.01;  // degrees, Moon to Sun at the moment found
constexpr double kNewMoonTolMinutes = 2.0;   // minutes, against the published new moon

// Menu items made on demand, as the main window's would be; the enabling of
// a command is recorded.
class RecordedCommands : public CommandStates {
 public:
  QAction* Item(const std::string& name) const override {
    QAction*& action = items_[name];
    if (!action) action = new QAction(QString::fromStdString(name), &owner_);
    return action;
  }
  void SetCommandEnabled(const std::string& item, bool enabled) override {
    Enabled[item] = enabled;
  }
  std::map<std::string, bool> Enabled;

 private:
  mutable QObject owner_;
  mutable std::map<std::string, QAction*> items_;
};

// Requests answered from a script: the confirmations in order (false once
// the script runs out), one aspect answer.
class ScriptedRequests : public WindowRequests {
 public:
  bool Confirm(const std::string& question) override {
    Questions.push_back(question);
    if (Answers.empty()) return false;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  bool AskAspect(bool onSign, AspectAnswer& answer) override {
    AspectAsks.push_back(onSign);
    if (!AspectGiven) return false;
    answer = Aspect;
    return true;
  }
  int ChooseTown(const std::vector<TownGridRow>&) override { return -1; }
  void AddTown(const std::string&) override {}

  std::deque<bool> Answers;
  std::vector<std::string> Questions;
  std::vector<bool> AspectAsks;
  bool AspectGiven = false;
  AspectAnswer Aspect;
};

class WindowRoles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = ScratchDataCopy("horary-roles-");
    text_.ProgramFolder = folder_.string();
    ASSERT_TRUE(LoadLanguage(text_.ProgramFolder, text_.UiText).Loaded);
    QObject::connect(&session_, &TChartSessionSignals::chartChanged, [this] { ++changed_; });
    QObject::connect(&session_, &TChartSessionSignals::chartDrawn, [this] { ++drawn_; });
  }
  void TearDown() override {
    fs::remove_all(folder_);
    ExpectNoWindowLeftOpen();
  }
  // The chart at 6 January 2000, 06:00 UT, recomputed by the session.
  void SetMoment(ChartRecord& c) {
    c.UniversalTime = 6.0f;
    c.JulianDay0h = JulianDay(6, 1, 2000, 0);
    c.JulianDayUT = JulianDay(6, 1, 2000, 6.0f);
    session_.Recompute();
  }
  double Separation(int a, int b) const {
    double d =
        session_.Session.Chart.EclipticLongitude[a] - session_.Session.Chart.EclipticLongitude[b];
    Normalize360(d);
    return d > 180.0 ? 360.0 - d : d;
  }

  fs::path folder_;
  ProgramText text_;
  TChartSessionSignals session_;
  RecordedCommands commands_;
  ActiveWindow active_;
  ScriptedRequests requests_;
  int changed_ = 0;
  int drawn_ = 0;
};

// The chart window alone: it builds the session's chart and announces what
// the files say; each recomputation the session announces is drawn once; a
// Moon dropped onto the Sun asks the aspect through the requests and moves
// the chart to their conjunction, the new moon of 6 January 2000, 18:14 UT
// (published lunar phase tables), with the undo command enabled; a
// cancelled question leaves the chart where it was.
TEST_F(WindowRoles, ChartWindowDrawsEachAnnouncementAndSearchesADropThroughItsRoles) {
  int settingsRead = 0, houseSystemRead = 0;
  QObject::connect(&session_, &TChartSessionSignals::chartSettingsRead,
                   [&](const SettingsMenuState& state) {
                     ++settingsRead;
                     houseSystemRead = state.HouseSystem;
                   });
  TPictureRadixChart chart(nullptr, text_, commands_, session_, active_, requests_);
  EXPECT_EQ(settingsRead, 1);
  EXPECT_EQ(houseSystemRead, session_.Session.Chart.HouseSystem);
  ASSERT_TRUE(session_.Session.ChartReady);
  EXPECT_TRUE(commands_.Item("N43")->isVisible());
  chart.resize(600, 600);
  SetMoment(chart.Chart);
  EXPECT_EQ(changed_, 1);
  EXPECT_EQ(drawn_, 1);
  const QImage& picture = chart.Picture();
  ASSERT_EQ(picture.size(), QSize(600, 600));
  EXPECT_NE(picture.pixel(300, 300), picture.pixel(1, 1));  // the wheel, not the background

  // a drag of the Moon released over the Sun's glyph
  const auto drop = [&] {
    chart.Work.HoverRects[kHoverBodyFirst + kBodyMoon] = TRect{10, 10, 20, 20};
    chart.Work.HoverRects[kHoverBodyFirst + kBodySun] = TRect{100, 100, 120, 120};
    chart.FormMouseDown(Qt::LeftButton, 15, 15);
    ASSERT_EQ(chart.Dragging, 1);
    chart.FormMouseUp(Qt::LeftButton, 110, 110);
  };
  const double before = chart.Chart.JulianDayUT;
  drop();
  EXPECT_EQ(requests_.AspectAsks, std::vector<bool>{false});
  EXPECT_EQ(chart.Chart.JulianDayUT, before);  // cancelled
  EXPECT_EQ(changed_, 1);
  EXPECT_EQ(commands_.Enabled.count("N21"), 0u);

  requests_.AspectGiven = true;
  requests_.Aspect = WindowRequests::AspectAnswer{0, 1};  // the conjunction, forwards
  drop();
  EXPECT_EQ(changed_, 2);  // one recomputation of the moment found
  EXPECT_EQ(drawn_, 2);
  EXPECT_TRUE(commands_.Enabled["N21"]);
  EXPECT_EQ(chart.Chart.UndoJulianDayUT, before);
  EXPECT_LT(Separation(kBodyMoon, kBodySun), kConjunctionTolDeg);
  const double newMoon = JulianDay(6, 1, 2000, 18.0f + 14.0f / 60.0f);
  const double found = UniversalJulianDay(chart.Chart.JulianDayUT);
  EXPECT_NEAR((found - newMoon) * 1440.0, 0.0, kNewMoonTolMinutes);

  // the database's drops only: from the tree it names, and no other widget
  QObject tree, other;
  int dropped = 0;
  QObject::connect(&chart, &TPictureRadixChart::databaseChartDropped, [&] { ++dropped; });
  chart.AcceptDropsFrom(&tree);
  EXPECT_FALSE(chart.FormDragOver(&other));
  chart.FormDragDrop(&other);
  EXPECT_TRUE(chart.FormDragOver(&tree));
  chart.FormDragDrop(&tree);
  EXPECT_EQ(dropped, 1);
}

// The significators dialog alone: it enables the completion command through
// its role once both sides hold a point, asks before removing one (a "no"
// keeps the list), and follows each recomputation once, also while closed.
TEST_F(WindowRoles, SignificatorsAnswerToTheirRolesAndFollowEveryRecomputation) {
  SettingsMenuState state;
  ChartSession& s = session_.Session;
  ASSERT_TRUE(BuildChartRecord(s.Chart, text_.UiText.Entries, 1, text_.ProgramFolder, state).Ok);
  s.ChartReady = true;
  SetMoment(s.Chart);
  TSignificators significators(nullptr, text_, session_, commands_, active_, requests_);
  int resets = 0;
  QObject::connect(&significators, &TSignificators::significatorsReset, [&] { ++resets; });
  EXPECT_FALSE(commands_.Enabled["N53"]);

  significators.FillSignificators();
  const SignificatorLists proposed = ProposeSignificators(s.Chart, s.Settings.SignRulerSet);
  EXPECT_EQ(
      std::vector<int>(std::begin(s.Significators.Querent), std::end(s.Significators.Querent)),
      std::vector<int>(std::begin(proposed.Querent), std::end(proposed.Querent)));
  ASSERT_NE(s.Significators.Querent[0], kEmptySlot);
  ASSERT_NE(s.Significators.Quesited[0], kEmptySlot);
  EXPECT_TRUE(significators.FormCloseQuery());
  EXPECT_TRUE(commands_.Enabled["N53"]);

  // a removal asked and refused, then asked and granted
  significators.TabSheet1Show();
  significators.ListBox1->setCurrentRow(0);
  const int first = s.Significators.Querent[0];
  significators.BitBtn4Click();
  ASSERT_EQ(requests_.Questions.size(), 1u);
  EXPECT_FALSE(requests_.Questions[0].empty());
  EXPECT_EQ(s.Significators.Querent[0], first);
  requests_.Answers = {true};
  significators.BitBtn4Click();
  EXPECT_NE(s.Significators.Querent[0], first);

  const int updates = significators.ChartUpdates;
  session_.Recompute();
  EXPECT_EQ(significators.ChartUpdates, updates + 1);
  significators.ResetSignificators();
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(commands_.Enabled["N53"]);
  EXPECT_EQ(significators.FirstFill, 1);
}

// The calculation parameters alone: the reception kinds, the American
// wheel's switches and the table font they show are the session's, and a
// kind clicked recomputes the chart once, with the receptions of that kind.
TEST_F(WindowRoles, ParametersPutEverySettingTheRecomputationAndTheDrawingReadIntoTheSession) {
  SettingsMenuState state;
  ChartSession& s = session_.Session;
  ASSERT_TRUE(BuildChartRecord(s.Chart, text_.UiText.Entries, 1, text_.ProgramFolder, state).Ok);
  s.ChartReady = true;
  SetMoment(s.Chart);
  TParamCalc params(nullptr, text_, commands_, session_, requests_);
  EXPECT_EQ(&params.TableFontName, &s.Settings.Wheel.TableFontName);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(s.Settings.Receptions.KindOn[k], params.CheckBox[k]->isChecked()) << k;
  EXPECT_EQ(s.Settings.Wheel.AmericanDegreeLabels, params.RadioButton[12]->isChecked());
  EXPECT_EQ(s.Settings.Wheel.AmericanAspectLines, params.RadioButton[16]->isChecked());

  params.RadioButton[params.RadioButton[16]->isChecked() ? 17 : 16]->setChecked(true);
  EXPECT_EQ(s.Settings.Wheel.AmericanAspectLines, params.RadioButton[16]->isChecked());
  params.RadioButton[params.RadioButton[12]->isChecked() ? 13 : 12]->setChecked(true);
  EXPECT_EQ(s.Settings.Wheel.AmericanDegreeLabels, params.RadioButton[12]->isChecked());

  // every kind of reception switched on by clicks: one recomputation each,
  // the chart's receptions those of every kind
  const int before = changed_;
  int clicks = 0;
  for (int k = 0; k < 4; ++k)
    if (!params.CheckBox[k]->isChecked()) {
      params.CheckBox[k]->click();
      ++clicks;
    }
  EXPECT_EQ(changed_ - before, clicks);
  ReceptionParams all;
  for (bool& on : all.KindOn) on = true;
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(s.Settings.Receptions.KindOn[k]) << k;
  ChartRecord fresh = s.Chart;
  RecalcChart(fresh, 1, false, nullptr, all);
  for (int b = 0; b < 12; ++b)
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(s.Chart.Receptions[b][k], fresh.Receptions[b][k]) << b << " " << k;
  params.done(0);  // writes its files into the scratch copy
}

}  // namespace
