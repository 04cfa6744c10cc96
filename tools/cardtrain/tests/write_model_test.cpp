// The trainer's tables reach the classifier-file writer whole: a table that
// cannot be written stops the trainer with its name and the reason, and one
// written is read back as it was meant.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "carddata_writer.h"
#include "train.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::path(testing::TempDir()) / ("cardtrain_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "models");
  return dir;
}

TEST(CardtrainTables, ATableThatCannotBeWrittenIsNamedAndTheRestAreNotWritten) {
  const struct {
    const char* table;
    const char* after;  // a table written after it, which stays unwritten
  } rows[] = {{"notch.txt", "confusion.txt"}, {"confusion.txt", "models/eng_first.bin"}};
  for (const auto& row : rows) {
    const fs::path dir = FreshFolder("full");
    fs::create_symlink("/dev/full", dir / row.table);
    const std::string error = cardtrain::WriteModel(cardtrain::EnglishModel{}, dir.string());
    EXPECT_NE(error.find(std::string(row.table) + ": cannot write: No space left on device"), std::string::npos)
        << row.table << ": " << error;
    EXPECT_FALSE(fs::exists(dir / row.after)) << row.table;
    fs::remove_all(dir);
  }
}

TEST(CardtrainTables, TheWriterReadsEveryClassBackAClassWithoutConfusionsAmongThem) {
  cardtrain::EnglishModel model;
  model.confusion[0] = "eaw";
  model.confusion[59] = "lex";
  model.notch[3] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (std::vector<uint8_t>* table : {&model.first, &model.second, &model.lda, &model.pre}) table->assign(4, 7);
  const fs::path dir = FreshFolder("read_back");
  ASSERT_EQ(cardtrain::WriteModel(model, dir.string()), "");
  carddata::Inputs inputs;
  std::string error;
  ASSERT_TRUE(carddata::LoadEnglish(dir.string(), &inputs, &error)) << error;
  for (int c = 0; c < cardtrain::kClasses; ++c) EXPECT_EQ(inputs.confusion[c], model.confusion[c]) << "class " << c;
  EXPECT_EQ(inputs.notch[3], model.notch[3]);
  EXPECT_EQ(inputs.models.engPre, model.pre);
  fs::remove_all(dir);
}

}  // namespace
