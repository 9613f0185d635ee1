// Qt's own dialogs in Russian once the program installs Qt's translation.
#include "platform/qt/qttranslation.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QColorDialog>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimeZone>
#include <fstream>

#include "services_support.h"

namespace {

class QtTranslationTest : public WidgetTest {};

// Every visible text of a dialog's buttons and labels, after it has been
// built (the file and colour dialogs fill their texts when constructed).
QStringList Texts(QWidget& dialog) {
  QStringList texts;
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (!b->text().isEmpty()) texts << b->text();
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (!l->text().isEmpty()) texts << l->text();
  return texts;
}

bool HasCyrillic(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")));
}

// The translation is where Qt says its translations are, loads, and turns
// the file and colour dialogs' words into Russian: no English button or
// label the user reads is left among the ones the translation covers ("OK"
// reads the same in Russian).
TEST_F(QtTranslationTest, FileAndColourDialogsSpeakRussianOnceInstalled) {
  ASSERT_TRUE(QDir(QtTranslationsFolder()).exists(QStringLiteral("qtbase_ru.qm")))
      << QtTranslationsFolder().toStdString();
  const QStringList english = {QStringLiteral("Look in:"),       QStringLiteral("File &name:"),
                               QStringLiteral("Files of type:"), QStringLiteral("&Open"),
                               QStringLiteral("&Save"),          QStringLiteral("Cancel")};
  {
    QFileDialog before;
    before.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_TRUE(Texts(before).contains(QStringLiteral("Look in:")));
  }
  ASSERT_TRUE(InstallQtRussian());
  EXPECT_TRUE(InstallQtRussian());  // a second call changes nothing

  for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    const QStringList texts = Texts(dialog);
    int russian = 0;
    for (const QString& t : texts) {
      EXPECT_FALSE(english.contains(t)) << t.toStdString();
      if (HasCyrillic(t)) ++russian;
    }
    // look in, file name, files of type, open or save, cancel
    EXPECT_GE(russian, 5) << texts.join('|').toStdString();
  }
  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  const QStringList texts = Texts(colours);
  for (const QString& t : texts) EXPECT_FALSE(english.contains(t)) << t.toStdString();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), HasCyrillic))
      << texts.join('|').toStdString();
}

// The sizes the dialog shows: Russian nouns in the form their count takes,
// then kilobytes and up with one decimal and the decimal comma.
TEST_F(QtTranslationTest, SizesCarryRussianUnitsInTheFormOfTheirCount) {
  ASSERT_TRUE(InstallQtRussian());
  // the noun after 1, 21, 101 ...; after 2..4, 22..24 ...; after the rest
  for (qint64 n = 0; n < 1024; ++n) {
    const qint64 last = n % 10, lastTwo = n % 100;
    const char* noun = lastTwo >= 11 && lastTwo <= 14 ? "байт"
                       : last == 1                    ? "байт"
                       : last >= 2 && last <= 4       ? "байта"
                                                      : "байт";
    // thousands grouped by a no-break space, as Russian writes them
    const QString count = n < 1000
                              ? QString::number(n)
                              : QString::number(n / 1000) + QChar(0xA0) +
                                    QString::number(n % 1000).rightJustified(3, QLatin1Char('0'));
    EXPECT_EQ(LocaleFileSize(n), count + QLatin1Char(' ') + QString::fromUtf8(noun)) << n;
  }
  EXPECT_EQ(LocaleFileSize(1024), QString::fromUtf8("1,0 КБ"));
  EXPECT_EQ(LocaleFileSize(1536), QString::fromUtf8("1,5 КБ"));
  EXPECT_EQ(LocaleFileSize(32666), QString::fromUtf8("31,9 КБ"));
  EXPECT_EQ(LocaleFileSize(5 * 1024 * 1024), QString::fromUtf8("5,0 МБ"));
  EXPECT_EQ(LocaleFileSize(3LL * 1024 * 1024 * 1024), QString::fromUtf8("3,0 ГБ"));
  EXPECT_EQ(LocaleFileSize(3LL * 1024 * 1024 * 1024 * 1024), QString::fromUtf8("3,0 ТБ"));
}

// The file dialog's columns in Russian: a folder's type, a text file's type
// from the MIME descriptions, the date as the Russian locale writes it and
// the size with its unit; nothing of "Folder", "plain text document" or
// "12 Dec" is left.
TEST_F(QtTranslationTest, TheFileDialogsColumnsFollowTheRussianLocale) {
  ASSERT_TRUE(InstallQtRussian());
  ScratchFolder folder;
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder / "Charts")));
  std::ofstream(folder / "notes.txt") << "abc";
  const QDateTime stamp(QDate(2026, 12, 12), QTime(10, 5), QTimeZone::systemTimeZone());
  for (const char* name : {"Charts", "notes.txt"}) {
    const timespec times[2] = {{stamp.toSecsSinceEpoch(), 0}, {stamp.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0) << name;
  }
  QFileDialog dialog;
  ShowFileColumnsInLocale(dialog);
  dialog.setDirectory(QString::fromStdString(folder.Path()));
  auto* proxy = dialog.proxyModel();
  ASSERT_NE(proxy, nullptr);
  auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  ASSERT_NE(files, nullptr);
  const auto row = [&](const char* name, int column) {
    const QModelIndex source = files->index(QString::fromStdString(folder / name), column);
    return proxy->data(proxy->mapFromSource(source)).toString();
  };
  // the model reads the folder in a thread of its own
  QElapsedTimer waited;
  waited.start();
  while ((row("notes.txt", 2).isEmpty() || row("Charts", 3).isEmpty()) && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(row("Charts", 2),
            QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment());
  EXPECT_TRUE(HasCyrillic(row("Charts", 2))) << row("Charts", 2).toStdString();
  EXPECT_TRUE(HasCyrillic(row("notes.txt", 2))) << row("notes.txt", 2).toStdString();
  EXPECT_EQ(row("notes.txt", 3), QStringLiteral("12.12.2026 10:05"));
  EXPECT_EQ(row("Charts", 3), QStringLiteral("12.12.2026 10:05"));
  EXPECT_EQ(row("notes.txt", 1), QString::fromUtf8("3 байта"));
  EXPECT_EQ(row("Charts", 1), QString());
}

}  // namespace
