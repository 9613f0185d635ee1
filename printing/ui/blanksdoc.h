// The choice of blanks to print TBlanksDoc: a tool window on top listing
// every blank with a tick box. The main window's print command prints the
// ticked blanks and is enabled only while this window is open.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class CommandStates;
struct ProgramText;

class QListWidget;

class TBlanksDoc : public QWidget {
  Q_OBJECT

 public:
  // Enables the print command (N18) while it is open.
  TBlanksDoc(QWidget* parent, const ProgramText& text, CommandStates& commands);
  ~TBlanksDoc() override;

 signals:
  // The blanks ticked are printed after the printer dialog.
  void printRequested(const std::vector<int>& blanks);

 public:
  // Fills the list with the blank names, none ticked, and enables printing.
  void FormShow();
  // Disables printing again.
  void FormClose();

  // The designer's new and deleted blanks.
  void AddBlankName(const std::string& cp1251);
  void RemoveBlankName(int blank);
  // The ticked blanks in list order.
  std::vector<int> TickedBlanks() const;
  void SetTicked(int blank, bool ticked);
  // The print command N18: prints the ticked blanks, one document with a
  // page per blank (printRequested). Refuses with a message when the list
  // is empty or nothing is ticked.
  void PrintTickedBlanks();

  QListWidget* CheckListBox1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  const ProgramText& text_;
  CommandStates& commands_;
};
