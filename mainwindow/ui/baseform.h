// The main window: the MDI frame with the main menu, the tool bar, the
// six-panel status bar, the database panel on the left and the aspect-list
// panel on the right. It owns the program folder and the interface string
// table, the active window and its menu, which it hands the windows as
// roles (the program's text, the active window, the command states); the
// chart window is its only MDI child. It is given the windows it brings up
// (the program's windows, filled in as the program entry creates them) and
// the chart session, whose one announcement of a changed chart it shows in
// the status line, which it alone writes, the menus and the aspect list.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chart/aspectpick.h"
#include "chart/settingsfiles.h"
#include "judgement/session.h"
#include "mainwindow/chartdb.h"
#include "mainwindow/ui/menucommands.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"

class QAction;
class QDialog;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class TTimingTable;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TChartSessionSignals;
class TPictureRadixChart;
struct ProgramWindows;

class TBaseForm : public QMainWindow, public ProgramText, public ActiveWindow {
  Q_OBJECT

 public:
  // Takes the program folder, loads the language file and puts every caption
  // and hint in place. Throws PlatformError ("Cannot open file <path>") when
  // the language file or the separator marker cannot be read.
  TBaseForm(const std::string& programFolder, TChartSessionSignals& session,
            const ProgramWindows& windows, QWidget* parent = nullptr);
  ~TBaseForm() override;

  // The windows it brings up.
  const ProgramWindows& Held() const { return held_; }

  // The open chart database: the tree in pre-order beside its record lines,
  // the folder it came from and whether it changed since it was last saved.
  // TreeBD shows it; every command changes both together.
  ChartDatabase Database;

  // Fields of the main window.
  std::string& DbFolder = Database.Folder;  // folder of the open chart database, empty = none
  bool& DbModified = Database.Modified;     // the open database holds unsaved changes
  AspectLinePick LastAspectPick;            // the aspect-list line double-clicked last
  ChartMenuState& Menu;                     // the View menu's states, the session's
  int PanelWrites[6] = {};                  // texts put into each StatusBar1 panel so far

  // Components by designer name (nullptr for an unknown name), and the
  // menu as the windows are handed it.
  QAction* Item(const std::string& name) const { return commands_.Item(name); }
  QToolButton* Button(const std::string& name) const { return commands_.Button(name); }
  TMenuCommands& Commands() { return commands_; }
  QLabel* Panel(int index) const;  // StatusBar1 panels 0..5
  QListWidget* ListBox1() const { return listBox1_; }
  QWidget* PanelAsp() const { return panelAsp_; }
  QWidget* PanelDB() const { return panelDb_; }
  QTreeWidget* TreeBD() const { return treeBd_; }
  QStatusBar* StatusBarDB() const { return statusBarDb_; }
  QString StatusBarDBText() const;
  QMdiArea* MdiArea() const { return mdiArea_; }

  // Enables or disables a menu item together with the tool-bar button that
  // stands for it.
  void SetCommandEnabled(const std::string& item, bool enabled) {
    commands_.SetCommandEnabled(item, enabled);
  }
  void SetPanelText(int index, const std::string& cp1251);
  // Puts the lines of the aspect list (glyph-font text) into ListBox1.
  void ShowAspectList(const std::vector<std::string>& lines);

  // Adopts the chart window as the MDI child (maximised; closing minimises it).
  void AttachChartWindow(TPictureRadixChart* chart);

  // Hint over the status bar at x pixels from its left edge (code page
  // 1251): when the planetary hour (over panel 2) or the lunar day (over
  // panel 3) ends; empty elsewhere.
  std::string StatusBarHint(int x) const;

  // Puts the check mark on the house-system item of the chart's system.
  void SyncHouseSystemMenu(int houseSystem);
  // The session recomputes the chart after a new time (or any change); the
  // status line, the menus and every window showing the chart follow its
  // one announcement.
  void ApplyChartTime();
  // Draws the wheel again.
  void RedrawChart();
  // The kinds of mutual reception the recomputation searches (the session's).
  ReceptionParams ReceptionKinds() const;
  // The sign-ruler set chosen by a preset or the chart objects' dialog: into
  // the session and onto the calculation parameters' buttons; none of their
  // handlers runs.
  void SetSignRulerOption(int option);
  // The radicality window brought up with its tests run anew.
  void PresentRadicality();
  // The house-choice window of topic list `list` (0, 1 the querent's, 2 the
  // quesited's) reads the saved lists again.
  void ReloadTopicLists(int list);
  // The chart window's caption back to the window menu's chart item.
  void ResetChartWindowTitle();

  // Asks the confirmation dialog; true on OK. A question whose OK replaces
  // a file makes Cancel, which keeps it, the default button (ByDefault).
  enum class Keep { OnOk, ByDefault };
  bool Confirm(const std::string& cp1251Question, Keep keep = Keep::OnOk);
  // Puts the check marks and captions of the View menu's states in place.
  void SyncMenuState();

  // Before anything replaces or drops the open database (exit, close, open,
  // create, an import, a search result opened): when it holds unsaved
  // changes, asks Save / Discard / Cancel. True when the caller may go on
  // (nothing to save, saved, or discarded); false on Cancel and when the save
  // failed or was cancelled, and then nothing has changed.
  bool AskSaveDatabase();
  // Shows Database in TreeBD in place of what it showed, enables closing and
  // the panel's menu item, and shows the panel: how every kind of open ends.
  void ShowDatabase();
  // The absolute index of the node selected in TreeBD; npos when none.
  std::size_t SelectedNode() const;
  // The absolute index of the node an item of TreeBD shows.
  std::size_t NodeOfItem(const QTreeWidgetItem* item) const;
  // Loads the pair of a ".zrn" file (path in the file system's bytes) in
  // place of the open database, asking first when that one holds unsaved
  // changes; a refused file is reported and the open database kept.
  bool OpenDatabaseFile(const std::string& recordFile);
  // Imports another program's chart file, by the open dialog's filter index
  // 2..7, in place of the open database (the open command has asked about
  // unsaved changes before its file dialog); a failure is reported once and
  // the open database kept.
  bool ImportForeignDatabase(const std::string& path, int filterIndex);
  void N25Click();
  // The chart selected in TreeBD loaded (N68), and whether a drag came from
  // TreeBD.
  void LoadChartFromDatabase() { N68Click(); }

  // Handlers.
  void FormShow();
  void FormClose();
  void HelpClick();
  void N20Click();
  void N44Click();
  void N27Click();
  void HouseSystemClick(int system);
  void StyleClick(int style);
  void OrientationClick(int orientation);
  void MinorLinesClick(int solid);
  void VariantClick(const std::string& item);
  void N118Click();
  void N119Click();
  void N124Click();
  void N125Click();
  void ColorClick(const std::string& item);
  void N78Click();
  void N79Click();
  void N101Click();
  void N81Click();
  void N82Click();
  void N21Click();
  void N51Click();
  void N145Click();
  void N85Click();
  void N56Click();
  void N57Click();
  void N50Click();
  void N49Click();
  void N53Click();
  void N34Click();
  void N23Click();
  void BMP1Click();
  void ListBox1DblClick();
  void N45Click();
  void N46Click();
  void N135Click();
  void N143Click();
  // The planetary hours and the lunar days: refused with a message above
  // latitude 65 North, where they are not reckoned.
  void N137Click();
  void N138Click();
  void N38Click();
  void N80Click();
  void N83Click();
  void N140Click();
  void N141Click();
  void N47Click();
  void N134Click();
  void N18Click();
  // The chart database.
  void N8Click();
  void N9Click();
  void N10Click();
  void N15Click();
  void N16Click();
  void N26Click();
  void N12Click();
  void N13Click();
  void N68Click();
  void N69Click();
  void N70Click();
  void TreeBDCollapsing(QTreeWidgetItem* item);
  void TreeBDExpanding(QTreeWidgetItem* item);
  void TreeBDMouseDown();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The status line, the house-system check, the swap command and the
  // aspect list after the session's one announcement of a recomputation.
  void ShowChartChange();
  // The View menu's checks and captions the chart settings files say.
  void ShowChartSettings(const SettingsMenuState& state);
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void BuildPanels();
  // Shows a planetary-hours or lunar-days table, or the refusal entry's
  // message above latitude 65 North.
  void OpenTimingTable(TTimingTable* table, int refusalEntry);
  // Widens status-bar panel index, if need be, so that text shows whole.
  void FitPanel(int index, const QString& text);
  void LoadLanguage();
  void ConnectHandlers();
  void ObjectPreset(int shownUpTo, int aspectedUpTo, int radioGroup2);
  void AspectKindPreset(int enabledUpTo);
  // The aspects, the aspect list and the wheel after the kinds in use changed.
  void AspectKindsChanged();
  // Shows a chart-settings editor modally, then recomputes and redraws.
  void RunChartEditor(QDialog* dialog);
  // The database commands' parts.
  void ConnectDatabaseHandlers();
  void FillTreeBD();
  // The icon of a node kind in TreeBD, made once.
  const QIcon& StateIcon(int state);
  // Writes the pair under the root's text in DbFolder (save-as when there is
  // no folder or the text makes no file name); true when it was written.
  bool SaveDatabase();
  // Asks where to write the pair; true when it was written.
  bool SaveDatabaseAs();
  // Writes the pair of stem when the pair on disk is still expected; when
  // another program changed it, asks Save anyway / Cancel. A failure is
  // reported and keeps DbModified.
  bool WriteDatabase(const std::string& stem, const PairState& expected);
  // When stem is a pair the open database was loaded from or saved to, the
  // state this program last read or wrote of it (what a save may replace
  // without asking); null for another database's pair.
  const PairState* OwnPairState(const std::string& stem) const;
  // Reports a pair that would not open, naming the temporary files a save
  // cut short left beside it.
  void ShowDatabaseNotOpened(const std::string& recordFile, const std::string& message);
  // Loads the pair of recordFile into loaded, saying why when it is refused
  // (a pair of empty files holds no chart) and when the load finished a save
  // cut short.
  bool LoadPair(const std::string& recordFile, ChartDatabase& loaded);
  // Says that a load finished a save cut short by renaming temporary over
  // the tree file of recordFile.
  void ShowInterruptedSaveCompleted(const std::string& recordFile, const std::string& temporary);
  // Asks the name dialog with the caption of entry until a name that is not
  // blank is typed; false when the user gives up.
  bool AskName(int entry, std::string& name);
  // Adds the node just inserted at index under the item of its parent and selects it.
  void AddTreeItem(std::size_t index, QTreeWidgetItem* parent);
  // The parent a new node goes under when node is selected: the node itself
  // for the root or a section, a chart's parent, the root when none is selected.
  std::size_t NewNodeParent(std::size_t selected) const;
  // The item of TreeBD that shows a parent chosen by NewNodeParent.
  QTreeWidgetItem* ItemOfParent(std::size_t parent, std::size_t selected) const;

  TChartSessionSignals& session_;
  const ProgramWindows& held_;
  TMenuCommands commands_;
  QLabel* panels_[6] = {};
  QMdiArea* mdiArea_ = nullptr;
  QMdiSubWindow* chartSub_ = nullptr;
  TPictureRadixChart* chartWindow_ = nullptr;  // the chart window, once attached
  QWidget* panelDb_ = nullptr;
  QTreeWidget* treeBd_ = nullptr;
  QStatusBar* statusBarDb_ = nullptr;
  QWidget* panelAsp_ = nullptr;
  QListWidget* listBox1_ = nullptr;
  std::vector<std::string> aspectLines_;  // the lines ListBox1 shows, glyph-font text
  bool shownOnce_ = false;
  bool closing_ = false;
  bool dbPanelShown_ = false;          // N26: the database panel is shown
  QLabel* statusBarDbText_ = nullptr;  // the one panel of StatusBarDB
  QIcon stateIcons_[3];                // closed section, open section, chart
};

// The export commands N23 and BMP1 of the main window: the picture of the
// window worked in last, to the clipboard or a BMP file.
bool CopyActiveWindowImage(TBaseForm& form, bool toClipboard);
