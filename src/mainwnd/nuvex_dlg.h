// The program's only window: a borderless, skinned dialog that walks the owner
// through one firmware update in four pages. Its members are defined by room:
// page model and commands here and in commands.cpp, the device watch in
// device_watch.cpp, the file choice in firmware_choice.cpp, the pages of an
// update in update_pages.cpp; the skin load still lives in skin/. The update
// itself is run by the UpdateSupervision of update/.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/diagnostic_log.h"
#include "app/process_values.h"
#include "controls/control_layer.h"
#include "controls/control_owner.h"
#include "controls/png_hslider_bar.h"
#include "controls/png_list_btn.h"
#include "device/presence_probe.h"
#include "mainwnd/page_model.h"
#include "mainwnd/ui_waits.h"
#include "platform/platform.h"
#include "skin/picture_set.h"
#include "skin/skin_drawing.h"
#include "skin/skin_file.h"
#include "skin/skin_load.h"
#include "update/update_supervision.h"

// Where the updating page shows its percentage, repainted at every tick.
constexpr Rect kPercentageArea{36, 202, 101, 229};
// Where the update page shows the connection state.
constexpr Rect kConnectionArea{0, 158, 150, 186};

// One text or picture of the current page, in the order it is drawn.
struct PageItem {
  enum Kind { kText, kPicture };
  Kind kind;
  // The entry's key in section TEXT or PNG.
  const char16_t* key;
  // Texts only: size in pixels, alignment (0 near, 1 centre, 2 far), colour,
  // and, when not empty, the text that replaces the entry's own.
  int size;
  int alignment;
  uint32_t colour;
  WString text;
};

class CNuvexDlg : public WindowEvents, private ControlOwner, private UpdateView {
 public:
  CNuvexDlg(Platform& platform, ProcessValues& values, DiagnosticLog& log, std::function<void()> onHelp);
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
  bool ControlsBuilt() const { return controlsBuilt_; }
  int OnSliderPositionMessage(int proposed, int senderId);
  // A command from a control (sender) or from none (nullptr).
  void OnCommand(uint32_t command, const Control* sender);

  // Device watch.
  void RegisterDeviceNotices();
  void StartDevicePoll();
  void OnCheckPVID();
  // Each poll hands exactly one result to the UI thread.
  uint32_t PollsStarted() const { return pollGeneration_; }
  // What the dialog has posted to the UI thread: one result a poll, and the
  // first frame's loading of the pictures it did not show.
  uint32_t TasksPosted() const { return pollGeneration_ + (unshownPicturesPosted_ ? 1 : 0); }

  // Skin.
  void LoadSkin();
  // Decodes the pictures of the controls the main page does not show; they are
  // needed once another page shows, and start-up does without them.
  void LoadLaterPictures();
  // The current page's texts and pictures, asked anew each time.
  std::vector<PageItem> PageItems() const;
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
  void OnActivate(bool active) override;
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
  void OnFocusChanged(Control* focus) override;
  void OnControlChanged(Control&) override { PageContentChanged(); }

  // Assistive technology: a control's node id (0 for none), the visible control of a node.
  int AccessibleId(const Control* control) const;
  Control* AccessibleControl(int id) const;
  // Tells assistive technology that the page's nodes, names or states changed.
  void PageContentChanged();
  // The owner's write of the progress bar's value: repainted and told.
  void SetProgressPos(int value);
  // Readers speak the current page's heading and texts.
  void AnnouncePage();
  // Readers hear of a device found or lost, once per change the owner can see;
  // `dongle` and `headset` are the presence library's answers just given.
  void AnnounceDeviceChange(bool dongle, bool headset);
  // Readers hear the progress each time it reaches another tenth, no faster than it can be said.
  void AnnounceProgress(int progress);
  // Readers hear a failure's message wherever the focus is, as they hear the success page.
  void AnnounceFailure(const WString& message);
  // The skin's text of `key` as the page draws it.
  WString SkinText(const char16_t* key, const WString& replacement = WString()) const;
  // After a page change the focus lands on the page's main button, else on its
  // first control that can take it, else on Minimize.
  void FocusOnPage();
  // Shows a system dialog (the file dialog, a message box); while it is open
  // readers see every control disabled and can press nothing behind it. After
  // it, readers are told where the focus is.
  void WithSystemDialog(const std::function<void()>& show);
  void TellReadersTheFocus();

  WString SkinsFolder() const;
  // With `later`, the button's state pictures are decoded by LoadLaterPictures,
  // else by LoadShownPictures and LoadUnshownPictures. A slider's are always later.
  void BuildSkinButton(CPngListBtn& button, const SkinControl& entry, bool later);
  void BuildSkinSlider(CPngHSliderBar& slider, const SkinControl& entry, int minimum, int maximum);
  // Decodes, for each main page button a frame is about to show, the state
  // picture it shows, once.
  void LoadShownPictures();
  // Decodes the main page buttons' other state pictures.
  void LoadUnshownPictures();

  // What a poll's worker and posted work share with the dialog: the dialog while
  // it lives, so a result or a task that arrives after the dialog has gone is dropped.
  struct SharedDialog {
    CNuvexDlg* dialog = nullptr;
  };

  void HandleKey(const KeyEvent& key);
  void EndDialog();

  void SetChosenFile(const WString& text);
  void SetUpdateButtonFromChoice();
  void ReturnToMainPage();
  bool DeviceOfKindAttached(UpdateType kind) const;

  // Device watch.
  void ApplyDevicePoll(UpdateType kind, bool dongle, bool headset, const WString& version, uint32_t generation);
  void CheckDevicesAfterSettling();
  void ForgetGoneDevice();
  void FinishDeviceCheck(bool dongle, bool headset);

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
  std::function<void()> onHelp_;
  PresenceProbe presence_;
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
  std::vector<std::function<void(PictureCache&)>> laterPictures_;
  // The main page buttons' pictures, decoded state by state as frames show them
  // and then whole, right after the first frame (LoadUnshownPictures).
  struct UnshownPictures {
    CPngListBtn* button;
    unsigned loaded;  // PictureSetMember bits
    std::function<void(PictureCache&, unsigned members)> load;
  };
  std::vector<UnshownPictures> unshownPictures_;
  PictureCache shownPictures_;
  bool unshownPicturesPosted_ = false;
  // Load the controls' pictures drawn at twice the density; run once, at the
  // first frame that wants them.
  std::vector<std::function<void(PictureCache&)>> hiResPictures_;
  WString chosenFile_;

  uint32_t pollGeneration_ = 0;
  std::shared_ptr<SharedDialog> shared_ = std::make_shared<SharedDialog>(SharedDialog{this});

  // What readers were last told of the device, so each change is spoken once.
  UpdateType heardDevice_ = NODEVICE;
  bool heardConnected_ = false;
  // The last tenth of the progress spoken, and when.
  int spokenTenth_ = 0;
  std::optional<uint32_t> progressSpokenAt_;
  static constexpr uint32_t kProgressSpeechGapMs = 1000;
  // Where FocusOnPage put the focus for want of a page control; it gives way to
  // Next when a device is found, where a control the owner chose stays.
  Control* parkedFocus_ = nullptr;
  // Set while a page's controls are shown and hidden: the focus lands once they are.
  bool showingPage_ = false;
  int systemDialogsOpen_ = 0;
  // Set while the window loses activation: the focus leaves the controls
  // without the owner moving it, and readers follow the window instead.
  bool losingActivation_ = false;

  // Declared before the controls, so that they leave it before it goes.
  ControlLayer controls_;
  CPngListBtn minimizeButton_;
  CPngListBtn closeButton_;
  CPngListBtn nextButton_;
  CPngListBtn updateButton_;
  CPngListBtn doneButton_;
  CPngListBtn backButton_;
  CPngListBtn fileButton_;
  CPngHSliderBar progressBar_;
  // The window's buttons, then the page's in the order the pages draw them, top
  // to bottom and left to right: the tab order.
  const std::array<Control*, 8> tabOrder_{&minimizeButton_, &closeButton_,  &nextButton_, &fileButton_,
                                          &backButton_,     &updateButton_, &doneButton_, &progressBar_};

  // Declared last: it shows itself through the controls above.
  UpdateSupervision supervision_;
};
