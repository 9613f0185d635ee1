#include "platform/qt/foldertree.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>

namespace {

// Icons and types by kind alone: a folder or a file, never the file's
// content (the standard provider reads files to find their MIME types). The
// type is never empty: the model takes an empty type for an entry not read.
class KindIcons : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override {
    return QFileIconProvider::icon(info.isDir() ? Folder : File);
  }
  QString type(const QFileInfo& info) const override { return info.isDir() ? folder_ : file_; }

 private:
  const QString folder_ =
      QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
  const QString file_ =
      QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")).comment();
};

// Shared by every folder tree and never destroyed: a model's reading thread
// may still ask it for an icon while the model is being destroyed.
const KindIcons& Icons() {
  static const KindIcons* icons = new KindIcons;
  return *icons;
}

}  // namespace

QFileSystemModel* NewFolderTreeModel(QObject* parent) {
  auto* model = new QFileSystemModel(parent);
  model->setOption(QFileSystemModel::DontWatchForChanges);
  model->setIconProvider(const_cast<KindIcons*>(&Icons()));
  model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model->setRootPath(QDir::rootPath());
  return model;
}
