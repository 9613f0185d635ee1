/*
 * Looks up menu actions and tool-bar buttons by designer name in two maps the main window fills,
 * and returns null for a name that is not present.
 */
#include "mainwindow/ui/menucommands.h"

#include <QAction>
#include <QToolButton>

#include "mainwindow/ui/menutree.h"

QAction* TMenuCommands::Item(const std::string& name) const {
  auto it = Items.find(name);
  return it == Items.end() ? nullptr : it->second;
}

QToolButton* TMenuCommands::Button(const std::string& name) const {
  auto it = Buttons.find(name);
  return it == Buttons.end() ? nullptr : it->second;
}

void TMenuCommands::SetCommandEnabled(const std::string& item, bool enabled) {
  if (QAction* a = Item(item)) a->setEnabled(enabled);
  // Every kToolBar node whose Item matches gets the same state, so a command with several buttons
  // enables them all.
  for (const ToolButtonNode& node : kToolBar)
    if (item == node.Item)
      if (QToolButton* b = Button(node.Name)) b->setEnabled(enabled);
}
