/*
 * Answers other windows' requests by running the dialogs whose pointers the program entry stores
 * in the public fields. A request whose dialog is still null answers false, -1 or nothing. Each
 * dialog is put back as it was after its run: the warning's message is emptied, the aspect combo
 * is re-enabled and the towns grid is cleared.
 */
#include "mainwindow/ui/dialogrequests.h"

#include <QComboBox>

#include "input/ui/towndb.h"
#include "judgement/ui/typeaspect.h"
#include "mainwindow/ui/finddbfile.h"
#include "mainwindow/ui/smalldialogs.h"
#include "platform/qt/dialogs.h"

bool TDialogRequests::Confirm(const std::string& cp1251Question) {
  if (!Warning) return false;
  Warning->SetMessage(cp1251Question);
  const bool ok = ExecModal(*Warning) == mrOk;
  Warning->SetMessage({});
  return ok;
}

bool TDialogRequests::AskAspect(bool onSign, AspectAnswer& answer) {
  if (!TypeAspect) return false;
  if (onSign) {
    // a sign: only the conjunction with its first degree
    TypeAspect->ComboBox1->setCurrentIndex(0);
    TypeAspect->ComboBox1->setEnabled(false);
  }
  const ModalResult result = TypeAspect->Ask();
  // The combo is re-enabled whatever the result, so a cancelled sign request does not leave it
  // locked for the next drag.
  TypeAspect->ComboBox1->setEnabled(true);
  if (result != mrOk) return false;
  // On a sign the kind is forced to 0, the same index set in the combo above.
  answer.Kind = onSign ? 0 : TypeAspect->AspectKind();
  answer.Direction = TypeAspect->Direction();
  return true;
}

int TDialogRequests::ChooseTown(const std::vector<TownGridRow>& rows) {
  if (!Towns) return -1;
  Towns->FillTowns(rows);
  const bool chosen = ExecModal(*Towns) == mrOk;
  const int row = Towns->SelectedRow;
  Towns->ClearGrid();  // the grid goes back empty to the search on disk
  return chosen ? row : -1;
}

void TDialogRequests::AddTown(const std::string& typedName) {
  if (TownDB) TownDB->AddTown(typedName);
}
