#include "shell/save_worker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace kavolt {
namespace {

using ::testing::ElementsAre;

// Saves run one at a time, in the order asked, on one thread that is not the caller's; a save
// that waits is replaced by a later one of the same file, so that a slow disk can never bring
// back an older state (a word the user has just forgotten).
TEST(SaveWorker, WritesInOrderEachFileItsLatestState) {
  std::vector<std::string> written;  // by the worker alone
  std::vector<std::string> errors;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<std::thread::id> worker_thread;
  {
    SaveWorker saves([&](const std::string& error) { errors.push_back(error); });
    saves.Save("settings", [&] {
      worker_thread.set_value(std::this_thread::get_id());
      released.wait();  // a slow disk
      written.push_back("settings");
    });
    saves.Save("learned words", [&] { written.push_back("words: bharat"); });
    saves.Save("preferences", [&] { throw std::runtime_error("Cannot create folder"); });
    saves.Save("learned words", [&] { written.push_back("words: none"); });  // forgotten
    release.set_value();
    saves.WaitUntilIdle();
    EXPECT_THAT(written, ElementsAre("settings", "words: none"));
    EXPECT_THAT(errors, ElementsAre("Cannot create folder"));
    saves.Save("learned words", [&] { written.push_back("words: ghar"); });
  }  // finishes what was asked
  EXPECT_THAT(written, ElementsAre("settings", "words: none", "words: ghar"));
  EXPECT_NE(worker_thread.get_future().get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace kavolt
