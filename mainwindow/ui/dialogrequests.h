// The requests for another window, answered by the dialogs that give the
// answers: the confirmation dialog, the aspect question of a drag on the
// wheel, the grid of the towns found and the new town's dialog. The program
// entry makes it before any window and hands it each dialog as it makes it
// (a dialog not made yet answers no); it reaches no other window.
#pragma once

#include <string>
#include <vector>

#include "mainwindow/ui/windowroles.h"

class TTownDB;
class TTreeBDTable;
class TTypeAspect;
class TWarning;

class TDialogRequests : public WindowRequests {
 public:
  bool Confirm(const std::string& cp1251Question) override;
  bool AskAspect(bool onSign, AspectAnswer& answer) override;
  int ChooseTown(const std::vector<TownGridRow>& rows) override;
  void AddTown(const std::string& typedName) override;

  TWarning* Warning = nullptr;
  TTypeAspect* TypeAspect = nullptr;
  TTreeBDTable* Towns = nullptr;
  TTownDB* TownDB = nullptr;
};
