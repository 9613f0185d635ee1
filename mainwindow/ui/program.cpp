#include "mainwindow/ui/program.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>
#include <vector>

#include "chart/ui/circleoptions.h"
#include "chart/ui/localspacechart.h"
#include "chart/ui/picturechart.h"
#include "chart/ui/positionplanets.h"
#include "input/ui/aspectation.h"
#include "input/ui/editorbis.h"
#include "input/ui/editparses.h"
#include "input/ui/inputdates.h"
#include "input/ui/paramcalc.h"
#include "input/ui/towndb.h"
#include "judgement/ui/affeticnew.h"
#include "judgement/ui/analiszav.h"
#include "judgement/ui/dynplanasp.h"
#include "judgement/ui/hourwindows.h"
#include "judgement/ui/housewindows.h"
#include "judgement/ui/judgementui.h"
#include "judgement/ui/radical.h"
#include "judgement/ui/significatorswindow.h"
#include "judgement/ui/typeaspect.h"
#include "mainwindow/ui/baseform.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/dialogrequests.h"
#include "mainwindow/ui/finddbfile.h"
#include "mainwindow/ui/smalldialogs.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/glyphfont.h"
#include "platform/qt/messages.h"
#include "platform/qt/paths.h"
#include "platform/qt/qttranslation.h"
#include "printing/ui/blanksdoc.h"
#include "printing/ui/printdiziner.h"

ProgramWindows::~ProgramWindows() = default;

namespace {

// What both house windows ask of the others: the significators proposed
// anew, the radicality closed or its details hidden, the help on the houses.
template <class HouseWindow>
void ConnectHouseWindow(HouseWindow* window, ProgramWindows& w) {
  QObject::connect(window, &HouseWindow::significatorsStale, w.Significators,
                   &TSignificators::ResetSignificators);
  QObject::connect(window, &HouseWindow::radicalityStale, w.Radical, &QWidget::close);
  QObject::connect(window, &HouseWindow::radicalityDetailsHidden, w.Radical,
                   &TRadical::HideDetails);
  QObject::connect(window, &HouseWindow::helpRequested, w.Commentary, &TCommentary::ShowHelp);
}

// The requests of one window for another, connected once the windows are
// made: a window names what it asks for, the program entry says who does it.
void ConnectWindows(ProgramWindows& w) {
  TBaseForm* base = w.BaseForm.get();
  // the significators dialog: its completion results, its add dialog, the
  // radicality it shows on closing
  QObject::connect(w.Significators, &TSignificators::significatorsReset, w.AnalisZav,
                   &QWidget::close);
  QObject::connect(w.Significators, &TSignificators::addRequested, w.AddSign, [add = w.AddSign] {
    // above the modal significators dialog, and modal in its turn
    CentreOnScreen(*add);
    ExecModal(*add);
  });
  QObject::connect(w.Significators, &TSignificators::radicalityRequested, base,
                   &TBaseForm::PresentRadicality);
  // the house windows
  QObject::connect(w.Cverent, &TCverent::quesitedHouseMoved, w.Cvesit, &TCvesit::ShowQuesitedHouse);
  ConnectHouseWindow(w.Cverent, w);
  ConnectHouseWindow(w.Cvesit, w);
  QObject::connect(w.Cvesit, &TCvesit::significatorsWanted, w.Significators,
                   &TSignificators::Execute);
  QObject::connect(w.Commentary, &TCommentary::quesitedHouseChosen, w.Cvesit,
                   [cvesit = w.Cvesit](int house) {
                     cvesit->ComboBox1->setCurrentIndex(-1);
                     cvesit->SetQuesitedHouse(house);
                   });
  // the calculation parameters and the chart objects' dialog
  QObject::connect(w.ParamCalc, &TParamCalc::topicListsChanged, base, &TBaseForm::ReloadTopicLists);
  QObject::connect(w.Aspectation, &TAspectation::signRulerSetChosen, base,
                   &TBaseForm::SetSignRulerOption);
  // the database: a file found, a chart dropped on the wheel
  QObject::connect(w.TreeBDTable, &TTreeBDTable::databaseFileChosen, base,
                   [base](const std::string& file) { base->OpenDatabaseFile(file); });
  QObject::connect(w.PictureRadixChart, &TPictureRadixChart::databaseChartDropped, base,
                   &TBaseForm::LoadChartFromDatabase);
  w.PictureRadixChart->AcceptDropsFrom(base->TreeBD());
  QObject::connect(w.PictureRadixChart, &TPictureRadixChart::signDynamicsRequested, w.DynPlanAsp,
                   &TDynPlanAsp::ShowSignDynamics);
  // the blanks: printed from the chooser, added and deleted in the designer
  QObject::connect(w.BlanksDoc, &TBlanksDoc::printRequested, w.PrintDiziner,
                   [designer = w.PrintDiziner, base](const std::vector<int>& blanks) {
                     designer->PrintAfterDialog(blanks, base);
                   });
  QObject::connect(w.PrintDiziner, &TPrintDiziner::blankAdded, w.BlanksDoc,
                   &TBlanksDoc::AddBlankName);
  QObject::connect(w.PrintDiziner, &TPrintDiziner::blankDeleted, w.BlanksDoc,
                   &TBlanksDoc::RemoveBlankName);
}

}  // namespace

std::unique_ptr<ProgramWindows> CreateProgramWindows(const std::string& programFolder) {
  auto windows = std::make_unique<ProgramWindows>();
  ProgramWindows& w = *windows;
  w.Session = std::make_unique<TChartSessionSignals>();
  TChartSessionSignals& session = *w.Session;
  w.Requests = std::make_unique<TDialogRequests>();
  TDialogRequests& requests = *w.Requests;
  w.BaseForm = std::make_unique<TBaseForm>(programFolder, session, w);
  TBaseForm* base = w.BaseForm.get();
  // the roles the main window keeps for the others
  const ProgramText& text = *base;
  CommandStates& commands = base->Commands();
  ActiveWindow& active = *base;
  w.AboutProgram = new TAboutProgram(base, text);
  w.Affeticnew = new TAffeticnew(base, text, session, active);
  w.AnalisZav = new TAnalisZav(base, text, session, active);
  w.Significators = new TSignificators(base, text, session, commands, active, requests);
  w.ParamCalc = new TParamCalc(base, text, commands, session, requests);
  w.Warning = new TWarning(base, text);
  requests.Warning = w.Warning;
  w.InputNameBD = new TInputNameBD(base, text);
  w.InputDates = new TInputDates(base, text, commands, session, requests);
  w.TreeBDTable = new TTreeBDTable(base, text);
  requests.Towns = w.TreeBDTable;
  w.TownDB = new TTownDB(base, text, w.Warning);
  requests.TownDB = w.TownDB;
  w.BlanksDoc = new TBlanksDoc(base, text, commands);
  w.FindDBFile = new TFindDBFile(base, text, *w.TreeBDTable);
  w.PositionPlanets = new TPositionPlanets(base, commands, session, active);
  w.DynPlanAsp = new TDynPlanAsp(base, text, session, active);
  w.bmpPixels = new TbmpPixels(base, text, commands);
  w.PictureRadixChart = new TPictureRadixChart(nullptr, text, commands, session, active, requests);
  base->AttachChartWindow(w.PictureRadixChart);
  w.Astronom = new TAstronom(base, text, commands, session, active);
  w.LocalSpaceChart = new TLocalSpaceChart(base, text, session, active);
  w.CircleOptions = new TCircleOptions(base, text, session);
  w.Cverent = new TCverent(base, text, session);
  w.Cvesit = new TCvesit(base, text, session);
  w.Radical = new TRadical(base, text, session, active);
  w.Commentary = new TCommentary(base, text, session, active);
  w.AddSign = new TAddSign(base, text, session, *w.Significators, requests);
  w.PrintDiziner =
      new TPrintDiziner(base, text, session, *w.PictureRadixChart, *w.DynPlanAsp, requests);
  w.TypeAspect = new TTypeAspect(base, text);
  requests.TypeAspect = w.TypeAspect;
  w.Aspectation = new TAspectation(base, text, session, requests);
  w.Aspects = new TAspects(base, text);
  const TTimingTable::Roles timing{commands, session, active};
  w.MoonDay = new TMoonDay(base, timing);
  w.PlanetHour = new TPlanetHour(base, timing);
  w.EditOrbis = new TEditOrbis(base, text, commands, session);
  w.EditParses = new TEditParses(base, text, commands, session);
  ConnectWindows(w);
  return windows;
}

int RunProgram(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kProgramTitle));
  // Qt's own dialogs speak the program's language; without the translation
  // they stay in English
  InstallQtRussian();
  LoadGlyphFaces();
  std::unique_ptr<ProgramWindows> windows;
  try {
    // The program folder is the current folder at start.
    windows = CreateProgramWindows(PathOfQt(QDir::currentPath()));
  } catch (const std::exception& error) {
    ShowErrorMessage(error.what());
    return 1;
  }
  // Maximised; without a window manager to honour that, the screen's
  // working area is taken directly.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    windows->BaseForm->setGeometry(screen->availableGeometry());
  windows->BaseForm->showMaximized();
  return QApplication::exec();
}
