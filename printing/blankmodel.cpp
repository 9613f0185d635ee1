#include "printing/blankmodel.h"

#include "platform/text/textfile.h"

namespace {

// The set of the template files is named after its first file.
const std::string kBlankSetName = kBlankFileNames[0];

}  // namespace

BlankLoadResult LoadBlankModel(const std::string& printFolder, BlankModel& model) {
  BlankLoadResult result;
  for (int i = 0; i < kBlankListCount; ++i) {
    model.Lists[i].clear();
    model.Loaded[i] = false;
  }
  const std::vector<std::string> names(kBlankFileNames.begin(), kBlankFileNames.end());
  std::vector<LineList> lists;
  FileSetRead read;
  result.ok = ReadFileSet(printFolder, kBlankSetName, names, lists, &read, &result.message);
  // a file that cannot be read stops the load there: the lists before it
  // are loaded (and written back at exit), the others stay empty
  if (!read.Unreadable.empty()) result.message = "Cannot open file " + read.Unreadable;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    model.Lists[i] = std::move(lists[i]);
    model.Loaded[i] = true;
  }
  result.completed = std::move(read.Completed);
  return result;
}

std::vector<std::string> SaveBlankModel(const std::string& printFolder, const BlankModel& model) {
  std::vector<SetFile> files;
  for (int i = 0; i < kBlankListCount; ++i)
    if (model.Loaded[i]) files.push_back({kBlankFileNames[i], model.Lists[i]});
  std::string error;
  if (files.empty() || WriteFileSet(printFolder, kBlankSetName, files, &error)) return {};
  return {error};
}
