// The program's only window: a borderless, skinned dialog that walks the owner
// through one firmware update in four pages.
#pragma once

#include <array>
#include <functional>

#include "app/process_values.h"
#include "controls/png_hslider_bar.h"
#include "controls/png_list_btn.h"
#include "mainwnd/page_model.h"
#include "platform/platform.h"

class CNuvexDlg : public WindowEvents {
 public:
  CNuvexDlg(Platform& platform, ProcessValues& values, std::function<void()> onHelp);

  int DoModal();

  // Page model.
  PageId Page() const { return page_; }
  void ShowPageControls();
  void EnterUpdatePage();
  bool HasChosenFile() const;
  const WString& ChosenFile() const { return chosenFile_; }
  bool ControlsBuilt() const { return controlsBuilt_; }
  int OnSliderPositionMessage(int proposed, int senderId);
  // A command from a control (sender) or from none (nullptr).
  void OnCommand(uint32_t command, const Control* sender);

  CPngListBtn& MinimizeButton() { return minimizeButton_; }
  CPngListBtn& CloseButton() { return closeButton_; }
  CPngListBtn& NextButton() { return nextButton_; }
  CPngListBtn& UpdateButton() { return updateButton_; }
  CPngListBtn& DoneButton() { return doneButton_; }
  CPngListBtn& BackButton() { return backButton_; }
  CPngListBtn& FileButton() { return fileButton_; }
  CPngHSliderBar& ProgressBar() { return progressBar_; }

  // WindowEvents
  void OnCreate() override;
  void OnInitDialog() override;
  void OnPaint(Picture& frame, const Rect& dirty) override;
  void OnMouseDown(Point client, MouseButton button, bool doubleClick) override;
  void OnMouseUp(Point client, MouseButton button) override;
  void OnMouseMove(Point client, bool leftDown) override;
  void OnMouseLeave() override;
  void OnMouseWheel(Point client, int delta) override;
  void OnKey(const KeyEvent& key) override;
  void OnTimer(unsigned id) override;
  void OnDeviceChange() override;
  void OnClose() override;
  void OnActivate(bool active) override;
  void OnCaptureLost() override;
  void OnRestoreRequest() override;

 private:
  void SetChosenFile(const WString& text);
  void UpdateUpdateButtonEnabled();

  Platform& platform_;
  ProcessValues& values_;
  std::function<void()> onHelp_;

  PageId page_ = PGMAIN;
  bool controlsBuilt_ = false;
  WString chosenFile_;

  CPngListBtn minimizeButton_;
  CPngListBtn closeButton_;
  CPngListBtn nextButton_;
  CPngListBtn updateButton_;
  CPngListBtn doneButton_;
  CPngListBtn backButton_;
  CPngListBtn fileButton_;
  CPngHSliderBar progressBar_;
};
