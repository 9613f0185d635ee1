// The main window's menu items and tool-bar buttons by designer name, as
// the command-states role the windows are handed: a caption or a check
// mark read or set, a command enabled together with its button. It holds
// the controls the main window builds and reaches no window.
#pragma once

#include <map>
#include <string>

#include "mainwindow/ui/windowroles.h"

class QToolButton;

class TMenuCommands : public CommandStates {
 public:
  QAction* Item(const std::string& name) const override;
  QToolButton* Button(const std::string& name) const;
  // Enables or disables a menu item together with the tool-bar button that
  // stands for it.
  void SetCommandEnabled(const std::string& item, bool enabled) override;

  std::map<std::string, QAction*> Items;        // by designer name
  std::map<std::string, QToolButton*> Buttons;  // by designer name
};
