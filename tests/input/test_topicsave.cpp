// A topic list and its house list saved as one: the factory lists with a
// topic deleted or added, the save killed at each of its steps, or refused
// by a full disk or a file that cannot be written at either file. Whatever
// happens, the next read gives every topic the house it had in the factory
// lists, or refuses the pair naming both files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "input/paramcalc.h"
#include "platform/text/textfile.h"
#include "tests/platform/stopped_child.h"

namespace fs = std::filesystem;

namespace {

class TopicSave : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = stopped_child::ScratchFolder("topicsave").string();
    fs::create_directories(root_ + "/Options");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The factory pair in the scratch folder; list.Topics and list.Houses as read.
  void PutFactory(TopicListFiles& list) const {
    for (const auto& entry : fs::directory_iterator(root_ + "/Options")) fs::remove_all(entry);
    const std::string factory = std::string(HORARY_SOURCE_DIR) + "/data/Options/";
    list.TopicsName = kTopicListNames[0][0];
    list.HousesName = kTopicListNames[0][1];
    ASSERT_TRUE(ReadLines(factory + list.TopicsName, list.Topics));
    ASSERT_TRUE(ReadLines(factory + list.HousesName, list.Houses));
    ASSERT_TRUE(SaveTopicListFiles(root_, list).Ok);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ + "/Options"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root_;
};

// The house of every topic, as the factory lists pair them: what any read
// after any save must keep.
std::map<std::string, std::string> HouseOfTopic(const TopicListFiles& list) {
  std::map<std::string, std::string> houses;
  for (std::size_t i = 0; i < list.Topics.size(); ++i) houses[list.Topics[i]] = list.Houses[i];
  return houses;
}

TEST_F(TopicSave, AKillAtEveryStepKeepsEveryTopicWithItsHouse) {
  TopicListFiles factory;
  PutFactory(factory);
  std::map<std::string, std::string> houses = HouseOfTopic(factory);
  houses["new topic"] = "6";
  TopicListFiles deleted = factory, added = factory;
  ASSERT_TRUE(RemoveTopic(deleted, 2));  // "Сосед": the topics after it move up one line
  AddTopic(added, "new topic", 7);
  for (const TopicListFiles* edit : {&deleted, &added}) {
    int olds = 0, news = 0, completed = 0;
    for (int stop = 1;; ++stop) {
      SCOPED_TRACE("killed at step " + std::to_string(stop));
      TopicListFiles list;
      PutFactory(list);
      const bool finished =
          stopped_child::RunKilledAt(stop, [&] { return SaveTopicListFiles(root_, *edit).Ok; });
      list.Topics.clear();
      const ParamFileResult r = ReadTopicListFiles(root_, list);
      ASSERT_TRUE(r.Ok) << r.Message;
      ASSERT_EQ(list.Topics.size(), list.Houses.size());
      for (std::size_t i = 0; i < list.Topics.size(); ++i)
        ASSERT_EQ(list.Houses[i], houses.at(list.Topics[i])) << "topic " << i;
      const bool isNew = list.Topics == edit->Topics;
      ASSERT_TRUE(isNew || list.Topics == factory.Topics);
      (isNew ? news : olds)++;
      if (!list.Completed.empty()) {
        ++completed;
        EXPECT_TRUE(isNew);
        EXPECT_EQ(list.Completed, (std::vector<std::string>{"C12.box", "S12.box"}));
      }
      EXPECT_EQ(Entries(), (std::vector<std::string>{"C12.box", "S12.box"}));
      if (finished) break;
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(completed, 0);
  }
}

TEST_F(TopicSave, AFullDiskOrARefusedFileAtEitherListKeepsTheOldPair) {
  TopicListFiles factory;
  PutFactory(factory);
  for (const std::string name : {"C12.box", "S12.box"}) {
    SCOPED_TRACE(name);
    TopicListFiles edit = factory;
    // a topic, or its house, long enough that its list no longer fits the disk
    AddTopic(edit, name == "C12.box" ? std::string(5000, 'x') : "short", 3);
    if (name == "S12.box") edit.Houses.back() = std::string(5000, ' ') + "2";
    ASSERT_FALSE(stopped_child::RunWithFileLimit(4096, [&] {
      const ParamFileResult r = SaveTopicListFiles(root_, edit);
      return r.Ok || r.Message.find(name) == std::string::npos;
    }));
    TopicListFiles list = factory;
    ASSERT_TRUE(ReadTopicListFiles(root_, list).Ok);
    EXPECT_EQ(list.Topics, factory.Topics);
    EXPECT_EQ(list.Houses, factory.Houses);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"C12.box", "S12.box"}));

    // a folder standing where the list should be
    fs::rename(root_ + "/Options/" + name, root_ + "/Options/kept");
    fs::create_directory(root_ + "/Options/" + name);
    edit = factory;
    ASSERT_TRUE(RemoveTopic(edit, 2));
    const ParamFileResult r = SaveTopicListFiles(root_, edit);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find(name), std::string::npos) << r.Message;
    fs::remove(root_ + "/Options/" + name);
    fs::rename(root_ + "/Options/kept", root_ + "/Options/" + name);
    ASSERT_TRUE(ReadTopicListFiles(root_, list).Ok);
    EXPECT_EQ(list.Topics, factory.Topics);
    EXPECT_EQ(list.Houses, factory.Houses);
  }
}

// A pair of different lengths (an older program's save cut between its two
// files, or a hand edit) is refused naming both files, and so is a save of
// one; nothing is written.
TEST_F(TopicSave, APairOfDifferentLengthsIsRefusedNamingBothFiles) {
  TopicListFiles factory;
  PutFactory(factory);
  TopicListFiles cut = factory;
  ASSERT_TRUE(RemoveTopic(cut, 2));
  ASSERT_TRUE(WriteLinesAtomic(root_ + "/Options/C12.box", cut.Topics));
  TopicListFiles list;
  list.TopicsName = "C12.box";
  list.HousesName = "S12.box";
  ParamFileResult r = ReadTopicListFiles(root_, list);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Message, root_ + "/Options/S12.box: " + std::to_string(factory.Houses.size()) +
                           " lines for the " + std::to_string(cut.Topics.size()) + " topics of " +
                           root_ + "/Options/C12.box");
  EXPECT_FALSE(list.Read);
  EXPECT_EQ(list.ReadMessage, r.Message);
  EXPECT_TRUE(list.Topics.empty() && list.Houses.empty());
  cut.Houses = factory.Houses;
  r = SaveTopicListFiles(root_, cut);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("S12.box"), std::string::npos);
  EXPECT_NE(r.Message.find("C12.box"), std::string::npos);
}

}  // namespace
