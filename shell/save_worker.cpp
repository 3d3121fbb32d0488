/*
 * Runs queued writes one after another on a single thread. Callers and that thread share the queue
 * and two flags under one mutex, and one condition variable wakes either side.
 */
#include "shell/save_worker.h"

#include <exception>

namespace kavolt {

SaveWorker::SaveWorker(std::function<void(const std::string&)> report_error)
    : report_error_(std::move(report_error)), thread_([this] { Run(); }) {}

SaveWorker::~SaveWorker() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SaveWorker::Save(const std::string& file, std::function<void()> write) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    bool replaced = false;
    for (auto& [name, waiting] : waiting_) {
      if (name != file) continue;
      // The new write keeps the old one's place: with A1 and B1 waiting, saving A again leaves A2,
      // B1.
      waiting = std::move(write);
      replaced = true;
      break;
    }
    if (!replaced) waiting_.emplace_back(file, std::move(write));
  }
  changed_.notify_all();
}

void SaveWorker::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void SaveWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, with nothing left to write
    std::function<void()> write = std::move(waiting_.front().second);
    waiting_.pop_front();
    writing_ = true;
    // Unlocked while writing so that Save can queue more; writing_ stays true, so WaitUntilIdle
    // does not take an empty queue for finished work.
    lock.unlock();
    try {
      write();
    } catch (const std::exception& error) {
      if (report_error_) report_error_(error.what());
    }
    lock.lock();
    writing_ = false;
    changed_.notify_all();
  }
}

}  // namespace kavolt
