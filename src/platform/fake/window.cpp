/*
 * Plays the operating system's part for a dialog under test. A modal run calls the dialog's
 * creation events, lets the script drive the rest, and returns the result once the script does.
 * Tasks posted from different threads share one mutex-guarded queue and run on the thread that
 * drains it.
 */
#include "platform/fake/window.h"

int FakeWindowHost::RunModal(WindowEvents& events, int width, int height) {
  events_ = &events;
  ended_ = false;
  result_ = -1;
  width_ = width;
  height_ = height;
  Record("RunModal");
  events.OnCreate();
  events.OnInitDialog();
  if (script_) script_(*this, events);
  // From here on Paint returns a frame the dialog has not drawn on, and FireTimer does nothing.
  events_ = nullptr;
  timers_.clear();
  Record("WindowDestroyed");
  return result_;
}

void FakeWindowHost::EndModal(int result) {
  ended_ = true;
  result_ = result;
  Record("EndModal");
}

void FakeWindowHost::MoveWindow(const Rect& screenRect) {
  width_ = screenRect.Width();
  height_ = screenRect.Height();
  Record("MoveWindow");
}

void FakeWindowHost::Post(std::function<void()> task) {
  // Notified under the lock: once the test has seen the task, the host may go at once.
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(task));
  if (std::this_thread::get_id() != uiThread_) ++workerPostedTotal_;
  postedSignal_.notify_all();
}

bool FakeWindowHost::DrainAfterWorkerPosts(int count) {
  {
    std::unique_lock<std::mutex> lock(postedMutex_);
    // A safety net only: the tasks come as soon as the worker threads have run.
    if (!postedSignal_.wait_for(lock, std::chrono::seconds(20), [&] { return workerPostedTotal_ >= count; }))
      return false;
  }
  DrainPosted();
  return true;
}

int FakeWindowHost::DrainPosted() {
  int ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(postedMutex_);
      if (posted_.empty()) return ran;
      task = std::move(posted_.front());
      posted_.pop_front();
    }
    // The lock is released by now, so a task may itself call Post; the new task is run by a later
    // turn of this loop and counted too.
    task();
    ++ran;
  }
}

void FakeWindowHost::FireTimer(unsigned id) {
  if (events_ != nullptr && TimerRunning(id)) events_->OnTimer(id);
}

Picture FakeWindowHost::Paint() {
  Picture frame(scale_.ToDevice(width_), scale_.ToDevice(height_));
  if (events_ != nullptr) events_->OnPaint(frame, ClientRect(), scale_);
  return frame;
}

void FakeWindowHost::ShowMessage(const WString& text, const WString& caption, MessageIcon icon) {
  messages_.push_back({text, caption, icon});
  // The message is already recorded, so the hook can find it in Messages().
  if (whileSystemDialog_) whileSystemDialog_();
}

WString FakeWindowHost::OpenFileDialog(const FileDialogOptions& options) {
  fileDialogs_.push_back(options);
  if (whileSystemDialog_) whileSystemDialog_();
  if (fileAnswers_.empty()) return WString();
  WString answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  return answer;
}
