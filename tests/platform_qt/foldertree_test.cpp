// The folder tree's model: folders only, read once when opened, and left
// alone by later writes in them (the settings saved at the end, a database
// saved meanwhile), which must not set the program re-reading the disk.
#include "platform/qt/foldertree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <filesystem>
#include <fstream>
#include <memory>

#include "services_support.h"

namespace {

class FolderTreeTest : public WidgetTest {};

// Runs the event loop until done() holds or the time is up (milliseconds).
template <typename Done>
bool ProcessUntil(Done done, int milliseconds) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TEST_F(FolderTreeTest, AFolderIsListedOnceWithItsFoldersAndLaterWritesAreNotReRead) {
  ScratchFolder folder;
  for (const char* name : {"Alpha", "Beta"})
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder / name)));
  std::ofstream(folder / "settings.opt") << "1\r\n";
  std::unique_ptr<QFileSystemModel> model(NewFolderTreeModel(nullptr));
  int loaded = 0, inserted = 0;
  QObject::connect(model.get(), &QFileSystemModel::directoryLoaded, [&] { ++loaded; });
  // the folder's index as the model holds it now (rows above it come in as
  // their folders are read)
  const auto at = [&] { return model->index(QString::fromStdString(folder.Path())); };
  ASSERT_TRUE(at().isValid());
  model->fetchMore(at());
  ASSERT_TRUE(ProcessUntil([&] { return model->rowCount(at()) == 2; }, 5000))
      << model->rowCount(at());
  const QPersistentModelIndex parent(at());
  EXPECT_EQ(model->rootPath(), QDir::rootPath());
  // folders only, the file is no row
  QStringList names;
  for (int row = 0; row < model->rowCount(parent); ++row)
    names << model->index(row, 0, parent).data().toString();
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));

  // what a save does beside the tree: files replaced, a folder made
  loaded = 0;
  QObject::connect(model.get(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
  for (int i = 0; i < 20; ++i) {
    std::ofstream(folder / ".settings.opt.tmp") << i << "\r\n";
    std::filesystem::rename(folder / ".settings.opt.tmp", folder / "settings.opt");
  }
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder / "Gamma")));
  ProcessUntil([] { return false; }, 600);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(inserted, 0);
  EXPECT_EQ(model->rowCount(parent), 2);
}

}  // namespace
