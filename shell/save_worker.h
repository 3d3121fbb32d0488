// Saves the user's files on one thread of its own, one at a time, in the order asked: a slow
// disk or a network drive never holds up the hooks' thread, and no older state can land after
// a newer one. A save asked while an earlier save of the same file still waits takes its place,
// so that each file ends with the latest state, written once.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kavolt {

class SaveWorker {
 public:
  // report_error receives what a save threw; it is called on the worker's thread.
  explicit SaveWorker(std::function<void(const std::string&)> report_error);
  // Finishes every save asked first.
  ~SaveWorker();
  SaveWorker(const SaveWorker&) = delete;
  SaveWorker& operator=(const SaveWorker&) = delete;

  // Asks for file (a name that tells the files apart) to be written by write.
  void Save(const std::string& file, std::function<void()> write);
  // Returns once every save asked so far has ended.
  void WaitUntilIdle();

 private:
  void Run();

  std::function<void(const std::string&)> report_error_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, std::function<void()>>> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace kavolt
