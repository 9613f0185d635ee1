// Qt's own texts (file dialogs, colour and print dialogs, standard buttons)
// in Russian, from the translations Qt ships beside its libraries, and the
// file dialog's columns in Russian where the translation leaves them to the
// locale.
#pragma once

#include <QString>

class QFileDialog;

// The folder Qt's translations are installed in.
QString QtTranslationsFolder();

// Installs Qt's Russian translation ("qtbase_ru" and the modules it names)
// into the running application; it stays installed until the application
// ends. Makes Russian the application's default locale as well, so that what
// Qt takes from the locale and not from the translation (the descriptions of
// the file types, dates) is Russian too. False when no such translation is
// installed, in which case Qt's dialogs stay in English and nothing else
// changes. Loading again installs nothing more.
bool InstallQtRussian();

// Makes a file dialog Qt's own (not the desktop's) and shows its size, type
// and date columns in the application's default locale: the date as that
// locale writes it, a folder's type as the shared MIME database describes
// folders, sizes with Russian units. The translation words the rest.
void ShowFileColumnsInLocale(QFileDialog& dialog);

// A file's size as the dialog's size column shows it: whole bytes below
// 1024 with the Russian noun in its form for the count ("1 байт", "3 байта",
// "12 байт"), above that KB, MB, GB or TB with one decimal in the default
// locale ("31,9 КБ").
QString LocaleFileSize(qint64 bytes);
