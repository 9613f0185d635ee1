/*
 * Converts interface string entries from code page 1251 for display.
 */
#include "mainwindow/ui/windowroles.h"

#include "platform/text/cp1251.h"

QString ProgramText::Text(int entry) const {
  return QString::fromStdString(Cp1251ToUtf8(UiText.Entry(entry)));
}
