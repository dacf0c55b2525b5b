// The skin's pictures of the dialog's controls, decoded when they are first
// needed, so that start-up decodes only what the first frame shows: a main page
// button's state when a frame first shows it, its other states right after that
// frame, the other pages' controls when the main page is first left, and the
// pictures drawn at twice the density at the first frame that wants them.
#pragma once

#include <vector>

#include "controls/png_hslider_bar.h"
#include "controls/png_list_btn.h"
#include "mainwnd/dialog_controls.h"
#include "platform/files.h"
#include "skin/picture_set.h"
#include "skin/skin_drawing.h"
#include "skin/skin_load.h"

class ControlPictures {
 public:
  ControlPictures(const SkinPainter& painter, Files& files) : painter_(painter), files_(files) {}

  // Forgets every control; the pictures of the next ones come from `skinsFolder`.
  void Reset(const WString& skinsFolder);
  void AddButton(CPngListBtn& button, const SkinControl& entry, PictureTime time);
  void AddSlider(CPngHSliderBar& slider, const SkinControl& entry);

  // For each main page button a frame is about to show, the state it shows, once.
  void LoadShown();
  // The main page buttons' other states.
  void LoadUnshown();
  // The other pages' controls (and the main page's other states).
  void LoadOtherPages();
  // Every control's pictures at twice the density.
  void LoadHiRes();

 private:
  struct Button {
    CPngListBtn* button;
    SkinControl entry;
    unsigned loaded;  // PictureSetMember bits, at the unit density
  };
  struct Slider {
    CPngHSliderBar* slider;
    SkinControl entry;
  };

  void LoadButton(const Button& button, PictureCache& cache, unsigned members, bool hiRes) const;
  void LoadSlider(const Slider& pending, PictureCache& cache, bool hiRes) const;
  PictureSet Load(const WString& name, bool single, PictureCache& cache, unsigned members, bool hiRes) const;

  const SkinPainter& painter_;
  Files& files_;
  WString skinsFolder_;
  // What is still to decode. Main page buttons not yet decoded whole keep the
  // states already shown in `shown_`, so nothing is decoded twice.
  std::vector<Button> firstFrame_;
  PictureCache shown_;
  std::vector<Button> otherPage_;
  std::vector<Slider> otherPageSliders_;
  std::vector<Button> hiResButtons_;
  std::vector<Slider> hiResSliders_;
};
