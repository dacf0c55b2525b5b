// The program's only window: a borderless, skinned dialog that walks the owner
// through one firmware update in four pages. It keeps the page model and wires
// the objects beside it: the device watch (device/), its controls (one per row
// of dialog_controls.h) and their pictures, where the focus lands (PageFocus),
// the reader announcer, and the update supervision (update/) that runs an
// update. Its members are defined by room: page model here, commands in
// commands.cpp, the pages' answers to device changes in device_changes.cpp, the
// file choice in firmware_choice.cpp, the skin applied in skin_apply.cpp, the
// painter in page_painter.cpp, readers in accessibility.cpp, the pages of an
// update in update_pages.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/diagnostic_log.h"
#include "base/process_values.h"
#include "controls/control_layer.h"
#include "controls/control_owner.h"
#include "controls/png_hslider_bar.h"
#include "controls/png_list_btn.h"
#include "device/device_watch.h"
#include "mainwnd/control_pictures.h"
#include "mainwnd/dialog_control_set.h"
#include "mainwnd/dialog_controls.h"
#include "mainwnd/page_focus.h"
#include "mainwnd/page_model.h"
#include "mainwnd/page_texts.h"
#include "mainwnd/reader_announcer.h"
#include "mainwnd/ui_waits.h"
#include "platform/platform.h"
#include "skin/skin_drawing.h"
#include "skin/skin_file.h"
#include "skin/skin_load.h"
#include "update/update_supervision.h"

// Where the updating page shows its percentage, repainted at every tick.
constexpr Rect kPercentageArea{36, 202, 101, 229};
// Where the update page shows the connection state.
constexpr Rect kConnectionArea{0, 158, 150, 186};

class CNuvexDlg : public WindowEvents, private ControlOwner, private UpdateView, private DevicePollListener {
 public:
  // `devices` is followed while the dialog lives.
  CNuvexDlg(Platform& platform, ProcessValues& values, DiagnosticLog& log, DeviceWatch& devices,
            std::function<void()> onHelp);
  ~CNuvexDlg() override;

  int DoModal();
  // After the window has gone: a burner still running is followed to its end.
  void FollowBurnersAfterClose() { supervision_.FollowBurnersAfterClose(); }

  // Page model.
  PageId Page() const { return page_; }
  void ShowPageControls();
  void EnterUpdatePage();
  bool HasChosenFile() const;
  const WString& ChosenFile() const { return chosenFile_; }
  int OnSliderPositionMessage(int proposed, int senderId);

  // Device changes.
  void OnCheckPVID();

  // Skin.
  void LoadSkin();
  // What the current page shows besides its controls, asked anew each time.
  PageState CurrentPage() const;
  // Draws the page's texts and pictures; with a clip, only those that meet it.
  // The clip is logical; the canvas's pixels are device pixels at `scale`.
  void PaintPage(Picture& canvas, const Rect* clip = nullptr, const DeviceScale& scale = DeviceScale{});
  const Picture& Background() const { return background_; }

  // File choice.
  WString SelectFirmwareFile(UpdateType kind);
  void AcceptFirmwareFile(const WString& path);

  // Update.
  void BeginUpdate() { supervision_.BeginUpdate(chosenFile_); }
  int UpdateProgress() const { return supervision_.UpdateProgress(); }

  // WindowEvents
  void OnCreate() override;
  void OnInitDialog() override;
  void OnPaint(Picture& frame, const Rect& dirty, const DeviceScale& scale) override;
  void OnMouseDown(Point client, MouseButton button, bool doubleClick) override;
  void OnMouseUp(Point client, MouseButton button) override;
  void OnMouseMove(Point client, bool leftDown) override;
  void OnMouseLeave() override;
  void OnMouseWheel(Point client, int delta) override;
  void OnKey(const KeyEvent& key) override;
  void OnTimer(unsigned id) override;
  void OnDeviceChange() override;
  void OnClose() override;
  void OnActivate(bool active) override { focus_.OnActivate(active); }
  void OnCaptureLost() override;
  void OnRestoreRequest() override;
  void OnSessionEnding() override { supervision_.OnSessionEnding(); }
  // One node per page text as drawn, then one per visible control in tab order.
  AccessibleTree DescribeAccessible() override;
  void OnAccessibleInvoke(int id) override;
  void OnAccessibleFocus(int id) override;
  void OnReaderArrived() override;

 private:
  // ControlOwner
  void OnButtonCommand(Control& sender) override { OnCommand(0, &sender); }
  void OnSliderPosition(int proposed, int senderId) override { OnSliderPositionMessage(proposed, senderId); }
  void OnFocusChanged(Control* focus) override { focus_.OnFocusChanged(focus); }
  void OnControlChanged(Control&) override { PageContentChanged(); }

  // Tells assistive technology that the page's nodes, names or states changed.
  void PageContentChanged();
  // The owner's write of the progress bar's value: repainted and told.
  void SetProgressPos(int value);

  // What posted work shares with the dialog: the dialog while it lives, so a
  // task that arrives after the dialog has gone is dropped.
  struct SharedDialog {
    CNuvexDlg* dialog = nullptr;
  };

  // A command from a control (sender) or from none (nullptr).
  void OnCommand(uint32_t command, const Control* sender);
  void HandleKey(const KeyEvent& key);
  void EndDialog();

  void SetChosenFile(const WString& text);
  void SetUpdateButtonFromChoice();
  void ReturnToMainPage();

  // Device changes.
  void OnDevicePoll(const DevicePoll& poll) override;
  void CheckDevicesAfterSettling();
  void FinishDeviceCheck(const DeviceCheck& check);
  // What every page forgets when its device, or every device, has gone: Next,
  // and on the update page the file chosen for it.
  void ForgetDevice();

  // UpdateView
  void ShowUpdatingPage() override;
  void ShowProgress(int progress) override;
  void ShowSuccessPage() override;
  void ShowFailure(const WString& message) override;
  void Pause(unsigned milliseconds, std::function<void()> then) override;

  // The background at the frame's density.
  const Picture& BackgroundAt(const DeviceScale& scale);

  Platform& platform_;
  ProcessValues& values_;
  DiagnosticLog& log_;
  DeviceWatch& devices_;
  std::function<void()> onHelp_;
  UiWaits waits_;
  // A time-limit check waits behind the current waits (at most one).
  bool timeLimitCheckHeldBack_ = false;
  SkinFile skinFile_;
  SkinPainter skinPainter_;
  Picture background_;
  WString backgroundPath_;
  // The background at the density of the last frame painted at another than the unit scale.
  Picture deviceBackground_;
  double deviceBackgroundFactor_ = 0;

  PageId page_ = PGMAIN;
  bool controlsBuilt_ = false;
  ControlPictures pictures_;
  // Set at the first frame, after which the rest of start-up follows.
  bool firstFramePainted_ = false;
  WString chosenFile_;

  std::shared_ptr<SharedDialog> shared_ = std::make_shared<SharedDialog>(SharedDialog{this});

  ReaderAnnouncer announcer_;

  // Declared before the controls, so that they leave it before it goes.
  ControlLayer controls_;
  DialogControlSet controlSet_;
  PageFocus focus_{platform_.window, controls_, controlSet_};
  CPngListBtn& minimizeButton_ = *controlSet_.Button(DialogControl::kMinimize);
  CPngListBtn& closeButton_ = *controlSet_.Button(DialogControl::kClose);
  CPngListBtn& nextButton_ = *controlSet_.Button(DialogControl::kNext);
  CPngListBtn& updateButton_ = *controlSet_.Button(DialogControl::kUpdate);
  CPngListBtn& doneButton_ = *controlSet_.Button(DialogControl::kDone);
  CPngListBtn& backButton_ = *controlSet_.Button(DialogControl::kBack);
  CPngListBtn& fileButton_ = *controlSet_.Button(DialogControl::kFile);
  CPngHSliderBar& progressBar_ = controlSet_.ProgressBar();

  // Declared last: it shows itself through the controls above.
  UpdateSupervision supervision_;
};
