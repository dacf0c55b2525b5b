// A window host for tests: nothing is shown. Calls are recorded, timers are
// fired by the test, posted tasks wait in a queue the test drains, and the modal
// run plays a script the test hands in.
//
// Implements every WindowHost call, the OS's part of each played by the test:
// message boxes are recorded, the file dialog answers from FileDialogAnswers,
// and a frame is painted only when the test asks (Paint), at the scale it set.
// Lacks any input or notice of its own: the test calls the dialog's
// WindowEvents (Events()) for clicks, keys, device notices and the rest, and
// FakeDeviceNotices only counts registrations.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_host.h"

class FakeWindowHost : public WindowHost {
 public:
  using Script = std::function<void(FakeWindowHost&, WindowEvents&)>;

  // Played inside RunModal after OnInitDialog; the run ends when the script
  // returns, with EndModal's result or -1 when nothing ended it.
  void SetModalScript(Script script) { script_ = std::move(script); }

  int RunModal(WindowEvents& events, int width, int height) override;
  void EndModal(int result) override;

  void SetCaption(const WString& caption) override {
    caption_ = caption;
    Record("SetCaption");
  }
  void ApplyProgramIcon() override { Record("ApplyProgramIcon"); }
  void EnableTaskbarControls() override { Record("EnableTaskbarControls"); }
  void MoveWindow(const Rect& screenRect) override;
  void CenterOnScreen() override { Record("CenterOnScreen"); }
  Rect ClientRect() override { return Rect{0, 0, width_, height_}; }
  void Invalidate(const Rect& rect) override { invalidated_.push_back(rect); }
  void InvalidateAll() override { invalidated_.push_back(ClientRect()); }
  void SetTimer(unsigned id, unsigned periodMs) override {
    timers_[id] = periodMs;
    ++timerSerials_[id];
  }
  void KillTimer(unsigned id) override { timers_.erase(id); }
  void Post(std::function<void()> task) override;
  void Minimize() override {
    minimized_ = true;
    Record("Minimize");
  }
  void Restore() override {
    minimized_ = false;
    Record("Restore");
  }
  bool IsMinimized() override { return minimized_; }
  bool IsActive() override { return active_; }
  void BeginSystemMove() override { Record("BeginSystemMove"); }
  void CapturePointer(bool capture) override { captured_ = capture; }
  void ShowMessage(const WString& text, const WString& caption, MessageIcon icon) override;
  WString OpenFileDialog(const FileDialogOptions& options) override;
  void NotifyAccessible(AccessibleChange change, int id) override { accessibleNotices_.push_back({change, id}); }
  void Announce(const WString& text) override { announcements_.push_back(text); }
  bool ReadersListening() const override { return readersListening_; }
  void SetAccessibleName(const WString& name) override { accessibleName_ = name; }

  // Test side.
  WindowEvents* Events() const { return events_; }
  bool InModalRun() const { return events_ != nullptr && !ended_; }
  // Runs queued tasks, including those queued while draining; returns how many ran.
  int DrainPosted();
  // Waits (bounded) until worker threads have posted `count` tasks since the
  // start, then drains everything posted. Posts of the thread that made the host
  // (the UI thread) are queued at once and not waited for. False when they did not come.
  bool DrainAfterWorkerPosts(int count);
  int WorkerPostedTotal() {
    std::lock_guard<std::mutex> lock(postedMutex_);
    return workerPostedTotal_;
  }
  bool TimerRunning(unsigned id) const { return timers_.count(id) != 0; }
  unsigned TimerPeriod(unsigned id) const { return timers_.at(id); }
  const std::map<unsigned, unsigned>& Timers() const { return timers_; }
  void FireTimer(unsigned id);
  // Grows with every SetTimer of the id, so a scheduler can tell a timer that was set again.
  unsigned TimerSerial(unsigned id) const {
    const auto found = timerSerials_.find(id);
    return found == timerSerials_.end() ? 0 : found->second;
  }
  // The whole client area composed into a frame of device pixels at the scale SetScale gave.
  Picture Paint();
  void SetScale(const DeviceScale& scale) { scale_ = scale; }
  void SetActive(bool active) { active_ = active; }
  const std::vector<std::string>& Calls() const { return calls_; }
  std::vector<Rect>& Invalidated() { return invalidated_; }
  const WString& Caption() const { return caption_; }
  bool PointerCaptured() const { return captured_; }

  struct ShownMessage {
    WString text;
    WString caption;
    MessageIcon icon;
  };
  const std::vector<ShownMessage>& Messages() const { return messages_; }

  std::vector<FileDialogOptions>& FileDialogs() { return fileDialogs_; }
  // Runs while each message box or file dialog is open, as a reader's call or a
  // timer handled by the dialog's own loop would.
  void WhileSystemDialogOpen(std::function<void()> run) { whileSystemDialog_ = std::move(run); }
  // Answers of the file dialog, used in order; the dialog is cancelled when none is left.
  std::deque<WString>& FileDialogAnswers() { return fileAnswers_; }

  struct AccessibleNotice {
    AccessibleChange change;
    int id;
  };
  std::vector<AccessibleNotice>& AccessibleNotices() { return accessibleNotices_; }
  // What readers were told to speak, in order.
  std::vector<WString>& Announcements() { return announcements_; }
  const WString& AccessibleName() const { return accessibleName_; }
  // A reader listens from the start unless a test says otherwise.
  void SetReadersListening(bool listening) { readersListening_ = listening; }

 private:
  void Record(const std::string& call) { calls_.push_back(call); }

  Script script_;
  WindowEvents* events_ = nullptr;
  bool ended_ = false;
  int result_ = -1;
  int width_ = 0;
  DeviceScale scale_;
  int height_ = 0;
  bool minimized_ = false;
  bool active_ = true;
  bool captured_ = false;
  WString caption_;
  std::vector<std::string> calls_;
  std::vector<Rect> invalidated_;
  std::map<unsigned, unsigned> timers_;
  std::map<unsigned, unsigned> timerSerials_;
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
  std::condition_variable postedSignal_;
  int workerPostedTotal_ = 0;
  const std::thread::id uiThread_ = std::this_thread::get_id();
  std::vector<ShownMessage> messages_;
  std::vector<FileDialogOptions> fileDialogs_;
  std::vector<AccessibleNotice> accessibleNotices_;
  std::vector<WString> announcements_;
  WString accessibleName_;
  bool readersListening_ = true;
  std::deque<WString> fileAnswers_;
  std::function<void()> whileSystemDialog_;
};
