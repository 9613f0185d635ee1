/*
 * Keeps one table from export code to how that window is exported, and runs the copy-window
 * commands against it. CopyActiveWindowImage picks the code from ActiveWindow. For a file export
 * it asks through the registered asker for size, colour mode and name until they pass. It then
 * records the settings in ActiveWindow and either draws a graphic window onto an off-screen bitmap
 * bound for the clipboard or a BMP file, or lets a text window copy its selection. The table and
 * the asker are function-local statics shared by every call.
 */
#include "mainwindow/ui/windowexport.h"

#include <QImage>
#include <filesystem>
#include <map>
#include <system_error>

#include "mainwindow/ui/smalldialogs.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "platform/qt/canvas.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/imagefiles.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kEntrySizeTooLarge = 290;  // "Ширина и высота не должны превышать 1500 точек"

// Built on first use, so a registration from any window's constructor finds the table ready,
// whatever the order of static initialisation.
std::map<int, ExportWindow>& Table() {
  static std::map<int, ExportWindow> table;
  return table;
}

ExportAsker& Asker() {
  static ExportAsker asker;
  return asker;
}

// Asks until the size and the name fit or the user cancels.
bool AskFileExport(const ExportContext& context, ExportRequest& request) {
  const ProgramText& text = context.Text;
  for (;;) {
    // A cancelled dialog ends the loop at once. Each refusal below shows its message and asks
    // again with the same request object.
    if (!Asker()(request)) return false;
    // The checks run in this order: 1600 by 900 is refused as too large before any other test, 0
    // by 500 is refused as too small, and only sizes from 1 to 1500 on both sides reach the name
    // check.
    if (request.Width > kMaxExportSide || request.Height > kMaxExportSide) {
      // The confirmation dialog shows the size refusal when the context supplies one; otherwise a
      // plain message box does.
      if (TWarning* warning = context.Warning) {
        warning->SetMessage(text.Entry(kEntrySizeTooLarge));
        ExecModal(*warning);
      } else {
        ShowMessage(text.Entry(kEntrySizeTooLarge), context.Owner);
      }
      continue;
    }
    if (request.Width < 1 || request.Height < 1) {
      ShowMessage(text.Entry(kUiEntryPictureTooSmall), context.Owner);
      continue;
    }
    const std::string problem = ExportFileNameProblem(text, request.FileName);
    if (!problem.empty()) {
      ShowMessage(problem, context.Owner);
      continue;
    }
    return true;
  }
}

// Draws the window onto an image of the size asked and hands the image on.
bool ExportPicture(const ExportContext& context, TDrawing& window, bool toClipboard,
                   const ExportRequest& request) {
  const std::string folder = context.Text.ProgramFolder + "/BMP";
  const std::string& file = context.Active.ExportFileName;
  // Only a file export needs the BMP folder. create_directories with an error code does not throw,
  // and is_directory also catches a plain file standing at that path.
  if (!toClipboard) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
      ShowErrorMessage(CannotCreateFileError(file).what(), context.Owner);
      return false;
    }
  }
  // The bitmap has exactly the size asked, and the target spans all of it, with the request's
  // colour mode and the export purpose.
  TBitmap picture(request.Width, request.Height);
  DrawOnto(window, DrawTarget{&picture.Canvas(), TRect{0, 0, request.Width, request.Height},
                              request.ColorMode, DrawPurpose::Export});
  if (toClipboard) return CopyImageToClipboard(picture.Image());
  std::string error;
  // CopyActiveWindowImage set the file name in ActiveWindow before this call; a failed save shows
  // the saver's own error text.
  if (!SaveImageBmp(picture.Image(), file, &error)) {
    ShowErrorMessage(error, context.Owner);
    return false;
  }
  return true;
}

}  // namespace

// operator[] replaces an entry already under the code, so a second registration wins.
void RegisterExportWindow(int code, ExportWindow window) { Table()[code] = std::move(window); }

// Both an unknown code and a registered text window give nullptr.
TDrawing* RegisteredPicture(int code) {
  const auto it = Table().find(code);
  return it == Table().end() ? nullptr : it->second.Picture;
}

void UnregisterExportWindow(int code) { Table().erase(code); }

void SetExportAsker(ExportAsker asker) { Asker() = std::move(asker); }

bool HasExportAsker() { return static_cast<bool>(Asker()); }

std::string ExportFileNameProblem(const ProgramText& text, const std::string& cp1251Name) {
  bool bad = cp1251Name.empty() || cp1251Name == "." || cp1251Name == "..";
  // Bytes from 0x80 up pass, so code page 1251 letters are allowed. Control bytes, DEL and the
  // nine reserved characters make the name bad, so "a/b" or "x?" is refused while "Chart 1"
  // passes.
  for (unsigned char c : cp1251Name)
    if (c < 0x20 || c == 0x7F ||
        std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      bad = true;
  if (!bad) return {};
  // The message is the language file's entry with the offending name put in its %s.
  return FillEntry(text.Entry(kUiEntryBadFileName), {cp1251Name});
}

bool CopyActiveWindowImage(const ExportContext& context, bool toClipboard) {
  ActiveWindow& form = context.Active;
  // A graphic tool window on show is what the user works with, even when the
  // chart was activated after it.
  for (const auto& [code, window] : Table())
    if (window.ToolWindowShown && window.ToolWindowShown()) {
      form.ExportWindowCode = form.ActiveToolWindowCode;
      break;
    }
  form.ExportToClipboard = toClipboard ? 1 : 0;
  ExportRequest request;
  // A clipboard export asks nothing and is always a square of side 1000 in plain mode. A file
  // export without an asker stops here, before the size and file name are recorded.
  if (toClipboard) {
    request.Width = request.Height = kClipboardExportSide;
    request.ColorMode = kColorModePlain;
  } else {
    if (!Asker() || !AskFileExport(context, request)) return false;
  }
  // These are recorded before the lookup, so ExportPicture reads the file name from ActiveWindow;
  // for example, the name Mars becomes ProgramFolder/BMP/Mars.bmp.
  form.ExportWidth = request.Width;
  form.ExportHeight = request.Height;
  // the folder is a path already; only the typed name is code page 1251
  form.ExportFileName =
      context.Text.ProgramFolder + "/BMP/" + Cp1251ToUtf8(request.FileName) + ".bmp";

  auto it = Table().find(form.ExportWindowCode);
  if (it == Table().end()) return false;  // a window with nothing to export
  const ExportWindow& window = it->second;
  // When an entry has both a picture and a selection copier, the picture wins.
  if (window.Picture != nullptr)
    return ExportPicture(context, *window.Picture, toClipboard, request);
  if (window.CopySelection) {
    // a text window's selection goes to the clipboard, also for a file export
    window.CopySelection();
    return true;
  }
  return false;
}
