// Print jobs written as PDF files when no printer is to be used.
#include "platform/qt/printing_device.h"

#include <sys/mount.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>

#include "platform/text/textfile.h"
#include "services_support.h"

namespace {

// A4 is 210 mm by 297 mm; at 600 pixels per inch (25.4 mm) that is
// 4960.6 by 7015.7 pixels. Rounding of the sheet size may move an edge by a
// pixel or two.
constexpr double kA4WidthPx = 210.0 / 25.4 * 600.0;   // pixels
constexpr double kA4HeightPx = 297.0 / 25.4 * 600.0;  // pixels
constexpr double kPageTolerancePx = 3.0;              // pixels

// "Бланк 1" in code page 1251.
const std::string kBlankTitle = "\xC1\xEB\xE0\xED\xEA 1";

class PrintingDeviceTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    device.SetPrintToPdf(true);
    device.SetPdfFolder(folder.Path());
  }
  ScratchFolder folder;
  PrintDevice device;
};

std::string ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// Prints a job of the given number of pages, each with a filled rectangle.
void PrintPages(PrintDevice& device, const std::string& title, int pages) {
  std::string error;
  ASSERT_TRUE(device.BeginDoc(title, &error)) << error;
  for (int page = 0; page < pages; ++page) {
    if (page > 0) {
      ASSERT_TRUE(device.NewPage());
    }
    device.Painter()->fillRect(100, 100, device.PageWidth() / 2, 300, Qt::black);
  }
  ASSERT_TRUE(device.EndDoc(&error)) << error;
}

TEST_F(PrintingDeviceTest, AJobBecomesAPdfFileNamedAfterItsTitle) {
  EXPECT_TRUE(device.PrintsToPdf());
  std::string error;
  ASSERT_TRUE(device.BeginDoc(kBlankTitle, &error)) << error;
  EXPECT_TRUE(device.Printing());
  ASSERT_NE(device.Painter(), nullptr);
  EXPECT_EQ(device.Painter()->device(), device.Device());
  EXPECT_NEAR(device.PageWidth(), kA4WidthPx, kPageTolerancePx);
  EXPECT_NEAR(device.PageHeight(), kA4HeightPx, kPageTolerancePx);
  device.Painter()->drawLine(0, 0, device.PageWidth(), device.PageHeight());
  ASSERT_TRUE(device.EndDoc(&error)) << error;

  EXPECT_FALSE(device.Printing());
  EXPECT_EQ(device.Painter(), nullptr);
  EXPECT_EQ(device.OutputFile(), folder / "Бланк 1.pdf");
  EXPECT_EQ(ReadAll(device.OutputFile()).substr(0, 5), "%PDF-");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Бланк 1.pdf"});  // no scratch file left
}

TEST_F(PrintingDeviceTest, LandscapeSwapsThePageSides) {
  device.SetOrientation(PageOrientation::Landscape);
  // Known before the job starts, as the page scale needs it.
  EXPECT_NEAR(device.PageWidth(), kA4HeightPx, kPageTolerancePx);
  EXPECT_NEAR(device.PageHeight(), kA4WidthPx, kPageTolerancePx);
  ASSERT_TRUE(device.BeginDoc("landscape"));
  EXPECT_NEAR(device.PageWidth(), kA4HeightPx, kPageTolerancePx);
  EXPECT_NEAR(device.PageHeight(), kA4WidthPx, kPageTolerancePx);
  ASSERT_TRUE(device.EndDoc());
}

TEST_F(PrintingDeviceTest, EachJobIsItsOwnFileAndNoneIsOverwritten) {
  PrintPages(device, kBlankTitle, 1);
  PrintPages(device, kBlankTitle, 2);
  EXPECT_EQ(device.OutputFile(), folder / "Бланк 1 (2).pdf");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Бланк 1 (2).pdf", "Бланк 1.pdf"}));
  // The page tree of the second file counts two pages.
  EXPECT_NE(ReadAll(folder / "Бланк 1 (2).pdf").find("/Count 2"), std::string::npos);
  EXPECT_NE(ReadAll(folder / "Бланк 1.pdf").find("/Count 1"), std::string::npos);
}

TEST_F(PrintingDeviceTest, TitlesThatAreNoFileNamesAreMadeSafe) {
  PrintPages(device, "a/b", 1);
  EXPECT_EQ(device.OutputFile(), folder / "a_b.pdf");
  PrintPages(device, "", 1);
  EXPECT_EQ(device.OutputFile(), folder / "document.pdf");
  PrintPages(device, "..", 1);
  EXPECT_EQ(device.OutputFile(), folder / "document (2).pdf");
}

TEST_F(PrintingDeviceTest, AnAbortedJobLeavesNoFile) {
  ASSERT_TRUE(device.BeginDoc("aborted"));
  device.Painter()->drawLine(0, 0, 100, 100);
  device.Abort();
  EXPECT_FALSE(device.Printing());
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_TRUE(device.OutputFile().empty());

  // A device destroyed in the middle of a job drops it too.
  {
    PrintDevice other;
    other.SetPrintToPdf(true);
    other.SetPdfFolder(folder.Path());
    ASSERT_TRUE(other.BeginDoc("dropped"));
  }
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(PrintingDeviceTest, JobCallsOutOfOrderAreRefused) {
  std::string error;
  EXPECT_FALSE(device.EndDoc(&error));
  EXPECT_EQ(error, "Printer is not currently printing");
  EXPECT_FALSE(device.NewPage());
  ASSERT_TRUE(device.BeginDoc("one"));
  EXPECT_FALSE(device.BeginDoc("two", &error));
  EXPECT_EQ(error, "Printing in progress");
  EXPECT_TRUE(device.EndDoc());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"one.pdf"});
}

TEST_F(PrintingDeviceTest, AMissingPdfFolderFailsTheJobWithThePath) {
  device.SetPdfFolder(folder / "Print");
  std::string error;
  EXPECT_FALSE(device.BeginDoc("x", &error));
  EXPECT_EQ(error, "Cannot create file " + folder / "Print/x.pdf: No such file or directory");
  EXPECT_FALSE(device.Printing());
  EXPECT_EQ(device.Painter(), nullptr);
}

// A small file system mounted for one test (as root), unmounted after it.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& folder, const char* size) : folder_(folder) {
    const std::string options = std::string("size=") + size;
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount(folder_.c_str());
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

bool IsWholePdf(const std::string& bytes) {
  const std::size_t last = bytes.find_last_not_of(" \r\n");
  return bytes.rfind("%PDF-", 0) == 0 && last != std::string::npos && last >= 4 &&
         bytes.compare(last - 4, 5, "%%EOF") == 0;
}

// Jobs on a 64 KB file system already filled to a sweep of levels: a job
// either leaves a whole PDF or fails with the file's name and the system's
// reason and leaves nothing; the full disk is met at several points of the
// file, and a job that fits is kept.
TEST_F(PrintingDeviceTest, AJobTheDiskHasNoRoomForFailsAndLeavesNoFile) {
  const std::string small = folder / "small";
  std::filesystem::create_directory(small);
  SmallFileSystem disk(small, "64k");
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << SystemErrorText(errno);
  device.SetPdfFolder(small);
  // noise does not compress: the picture's PDF is larger than the disk
  QImage noise(160, 160, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random() & 0xFFFFFF);
  int kept = 0, refused = 0;
  for (int fillKb = 0; fillKb <= 60; fillKb += 4) {
    for (const bool picture : {false, true}) {
      SCOPED_TRACE(std::to_string(fillKb) + " KB filled, picture " + std::to_string(picture));
      std::filesystem::remove_all(small + "/job.pdf");
      {
        std::ofstream filler(small + "/filler", std::ios::binary | std::ios::trunc);
        filler << std::string(static_cast<std::size_t>(fillKb) * 1024, 'x');
      }
      std::string error;
      ASSERT_TRUE(device.BeginDoc("job", &error)) << error;
      device.Painter()->drawLine(0, 0, 1000, 1000);
      if (picture) device.Painter()->drawImage(QRect(0, 0, 2000, 2000), noise);
      if (device.EndDoc(&error)) {
        ++kept;
        EXPECT_TRUE(IsWholePdf(ReadAll(small + "/job.pdf")));
      } else {
        ++refused;
        EXPECT_EQ(error, "Cannot create file " + small + "/job.pdf: " + SystemErrorText(ENOSPC));
      }
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(small))
        names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (error.empty() ? std::vector<std::string>{"filler", "job.pdf"}
                                      : std::vector<std::string>{"filler"}));
    }
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(refused, 4);
}

}  // namespace
