#include "platform/qt/qttranslation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QTranslator>

namespace {

// Columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// Qt's translation leaves the units of a size to the locale data, which
// gives them in English ("KiB"); these are the Russian ones.
constexpr const char* kByteForms[3] = {"байт", "байта", "байт"};  // 1, 2..4, 5.. and 11..14
constexpr const char* kUnits[] = {"КБ", "МБ", "ГБ", "ТБ"};
constexpr double kUnitStep = 1024.0;

// The form of a Russian noun after the count n: 0 for 1, 21, ...; 1 for
// 2..4, 22..24, ...; 2 for the rest.
int RussianCountForm(qint64 n) {
  const qint64 lastTwo = n % 100, last = n % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return 2;
  if (last == 1) return 0;
  if (last >= 2 && last <= 4) return 1;
  return 2;
}

// The file model's own columns, the size, type and date worded in the
// default locale instead of the system's.
class LocaleFileColumns : public QIdentityProxyModel {
 public:
  explicit LocaleFileColumns(QObject* parent) : QIdentityProxyModel(parent) {}

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
      case kSizeColumn:
        return files->isDir(source) ? QString() : LocaleFileSize(files->size(source));
      case kTypeColumn:
        if (files->isDir(source)) return folderType_;
        break;
      case kDateColumn:
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  const QString folderType_ =
      QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
};

}  // namespace

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallQtRussian() {
  static QTranslator* installed = nullptr;
  if (installed) return true;
  if (!QCoreApplication::instance()) return false;
  // parented to the application, so it lives exactly as long as it
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ru"), QtTranslationsFolder()) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  installed = translator;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  return true;
}

QString LocaleFileSize(qint64 bytes) {
  const QLocale locale;
  if (bytes < static_cast<qint64>(kUnitStep))
    return locale.toString(bytes) + QLatin1Char(' ') +
           QString::fromUtf8(kByteForms[RussianCountForm(bytes)]);
  double value = static_cast<double>(bytes) / kUnitStep;
  std::size_t unit = 0;
  while (value >= kUnitStep && unit + 1 < std::size(kUnits)) {
    value /= kUnitStep;
    ++unit;
  }
  return locale.toString(value, 'f', 1) + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

void ShowFileColumnsInLocale(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new LocaleFileColumns(&dialog));
}
