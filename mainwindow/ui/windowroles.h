// The small roles a window is handed when it is built, each a part of what
// the main window does for the others. A window's constructor names the
// roles it uses; the program entry (mainwindow/ui/program.cpp), which makes
// the single instances, wires them. No window finds another through a
// global: a request that needs no answer is a signal of the asking window,
// connected in the program entry; the chart and every setting the
// recomputation, the drawing or a save reads are the chart session's
// (mainwindow/ui/chartsessionsignals.h). The status line is no role: the
// main window alone writes it, from the session's announcement of a
// recomputed chart.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "mainwindow/uistrings.h"

class QAction;
struct TownGridRow;

// The program folder and the interface string table, loaded by the main
// window at start and read by nearly every window.
struct ProgramText {
  std::string ProgramFolder;      // base of every data path, no trailing '/'
  UiStringTable UiText;           // the interface string table
  std::uint8_t DecimalComma = 0;  // 1 when the locale writes decimals with ','

  // The entry n of the interface string table as shown text, and as code
  // page 1251.
  QString Text(int entry) const;
  const std::string& Entry(int entry) const { return UiText.Entry(entry); }
};

// The menu items and tool-bar buttons: their check marks and captions, and
// a command enabled or disabled together with the button that stands for it.
class CommandStates {
 public:
  // A menu item by designer name (nullptr for an unknown name).
  virtual QAction* Item(const std::string& name) const = 0;
  virtual void SetCommandEnabled(const std::string& item, bool enabled) = 0;

 protected:
  ~CommandStates() = default;
};

// Bringing up a window whose answer a window needs at once, modally. A
// request that needs no answer is a signal of the asking window, connected
// by the program entry instead.
class WindowRequests {
 public:
  // The confirmation dialog with a question or a notice; true for OK.
  virtual bool Confirm(const std::string& cp1251Question) = 0;
  // The aspect-search dialog of a drag on the wheel: the aspect kind (the
  // conjunction only, for a sign) and the direction (1 forwards, -1
  // backwards); false when it was cancelled or closed.
  struct AspectAnswer {
    int Kind = 0;
    int Direction = 1;
  };
  virtual bool AskAspect(bool onSign, AspectAnswer& answer) = 0;
  // The grid of the towns found: the row chosen (0-based), -1 when cancelled.
  virtual int ChooseTown(const std::vector<TownGridRow>& rows) = 0;
  // The new town's dialog, for a name the towns files do not hold.
  virtual void AddTown(const std::string& typedName) = 0;

 protected:
  ~WindowRequests() = default;
};

// Which window the export and the printing act on, and the export's own
// settings: the main window keeps them, a window records itself on
// activation.
struct ActiveWindow {
  std::int32_t ExportWindowCode = 0;  // window to export
  std::int32_t ActiveToolWindowCode = 0;
  std::string ExportFileName;  // file of the last window-image export (UTF-8 path)
  std::uint8_t ExportToClipboard = 0;
  std::int32_t ExportWidth = 0, ExportHeight = 0;
  bool ChartActivatedOnce = false;  // the chart window has been activated at least once

  // Both codes on a window's activation; the tool-window code alone when a
  // tool window is shown.
  void RecordActivated(int code) { ExportWindowCode = ActiveToolWindowCode = code; }
  void RecordShown(int code) { ActiveToolWindowCode = code; }
};
