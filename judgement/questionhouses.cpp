// House arithmetic and the readers of the topic lists and help texts.
#include "judgement/questionhouses.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "judgement/timedsearch.h"
#include "platform/text/cp1251.h"

int ReduceHouse(int house) { return Mod(house, kHouseCount); }

int DerivedHouse(int categoryHouse, int subCategoryHouse) {
  // the sum in 64 bits: two offsets near the int limits must not overflow
  const long long sum = static_cast<long long>(categoryHouse) + subCategoryHouse;
  // The second remainder lifts C++'s negative remainder into 0..11: a sum of -1 gives -1, then 11.
  return static_cast<int>(((sum % kHouseCount) + kHouseCount) % kHouseCount);
}

std::string OptionsPath(const std::string& programFolder, const std::string& name) {
  return programFolder + "/Options/" + name;
}

TextLines ReadOptionsText(const std::string& programFolder, const std::string& name) {
  TextLines result;
  const std::string path = OptionsPath(programFolder, name);
  // A failed read clears any partial lines, so the window never shows half a file.
  if (!ReadLines(path, result.Lines)) {
    result.Ok = false;
    result.Lines.clear();
    result.Message = "Cannot open file " + Utf8ToCp1251(path);
  }
  return result;
}

namespace {

// The refusal of a house list whose lines do not pair with the topics, "" none.
std::string UnpairedLists(const std::string& programFolder, const std::string& topicName,
                          const std::string& houseName, const TopicList& list) {
  // Equal counts mean every topic has its house line, and the empty string is what callers take as
  // success.
  if (list.Houses.size() == list.Topics.size()) return {};
  return Utf8ToCp1251(OptionsPath(programFolder, houseName)) + ": " +
         std::to_string(list.Houses.size()) + " lines for the " +
         std::to_string(list.Topics.size()) + " topics of " +
         Utf8ToCp1251(OptionsPath(programFolder, topicName));
}

}  // namespace

TopicList ReadTopicList(const std::string& programFolder, const std::string& topicName,
                        const std::string& houseName) {
  TopicList list;
  std::vector<LineList> lines;
  FileSetRead read;
  std::string error;
  if (ReadFileSet(programFolder + "/Options", topicName, {topicName, houseName}, lines, &read,
                  &error)) {
    // lines[0] and lines[1] are taken as the topic and house files, in the order their names were
    // passed.
    list.Topics = std::move(lines[0]);
    list.Houses = std::move(lines[1]);
    list.Completed = std::move(read.Completed);
    list.Message = UnpairedLists(programFolder, topicName, houseName, list);
  } else {
    // When no single file is named as unreadable, the set reader's own error is shown instead.
    list.Message =
        Utf8ToCp1251(read.Unreadable.empty() ? error : "Cannot open file " + read.Unreadable);
  }
  // Ok follows the message alone, so a pair read whole but of unequal lengths still fails and both
  // lists are emptied.
  list.Ok = list.Message.empty();
  if (!list.Ok) {
    list.Topics.clear();
    list.Houses.clear();
  }
  return list;
}

bool WriteTopicList(const std::string& programFolder, const std::string& topicName,
                    const std::string& houseName, const TopicList& list, std::string& error) {
  // The length check precedes any write, so a mismatched pair leaves both files untouched.
  error = UnpairedLists(programFolder, topicName, houseName, list);
  if (!error.empty()) return false;
  if (WriteFileSet(programFolder + "/Options", topicName,
                   {{topicName, list.Topics}, {houseName, list.Houses}}, &error))
    return true;
  // Only the writer's error is converted here, because the unpaired message is already built in
  // code page 1251.
  error = Utf8ToCp1251(error);
  return false;
}

std::optional<int> TopicHouse(const TopicList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.Topics.size()) ||
      index >= static_cast<int>(list.Houses.size()))
    return std::nullopt;
  // a decimal integer, blanks around it allowed
  const std::string& text = list.Houses[index];
  const char* begin = text.c_str();
  char* end = nullptr;
  // errno is cleared because strtol only sets it on failure. The int bounds matter where long is
  // wider. For example, " 7 " gives 7, while "7x" or "" give empty.
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return std::nullopt;
  return static_cast<int>(value);
}

std::string HouseDescriptionName(int house) {
  // House -1 reduces to 11 and names "h12.txt".
  return "h" + std::to_string(ReduceHouse(house) + 1) + ".txt";
}
