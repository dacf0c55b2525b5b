// A dialog-sized layer on the fake window host, an owner that records what the
// controls tell it, and solid pictures to tell the painted layers apart.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "controls/control_layer.h"
#include "controls/control_owner.h"
#include "pictures.h"
#include "platform/fake/window.h"
#include "platform/picture.h"

// Channels are in the order blue, green, red, alpha. The colours differ from one another, so one
// sampled pixel tells which picture was painted there.
constexpr Pixel kRed{0, 0, 255, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{255, 0, 0, 255};
constexpr Pixel kGray{128, 128, 128, 255};
constexpr Pixel kYellow{0, 255, 255, 255};
constexpr Pixel kCyan{255, 255, 0, 255};
constexpr Pixel kMagenta{255, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kOrange{0, 128, 255, 255};

// Opaque, and every pixel different from its neighbours.
inline Picture Numbered(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = picture.Row(y) + x * 4;
      // The casts wrap at 256, so column 256 repeats column 0 (256 * 7 is also a multiple of 256);
      // pixels next to each other still differ.
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x * 7 + y * 13);
      p[3] = 255;
    }
  }
  return picture;
}

class RecordingOwner : public ControlOwner {
 public:
  void OnButtonCommand(Control& sender) override {
    commands.push_back(&sender);
    // An empty std::function would throw when called, and most tests set none. The command is
    // recorded first, so the hook already finds it in the list.
    if (whileCommand) whileCommand(sender);
  }
  void OnSliderPosition(int proposed, int senderId) override { positions.emplace_back(proposed, senderId); }
  // Null is recorded too, when the focus is given up.
  void OnFocusChanged(Control* focus) override { focusChanges.push_back(focus); }
  void OnControlChanged(Control& control) override { changed.push_back(&control); }

  std::vector<const Control*> commands;
  std::vector<std::pair<int, int>> positions;
  std::vector<const Control*> focusChanges;
  std::vector<const Control*> changed;
  std::function<void(Control&)> whileCommand;
};

constexpr Rect kClient{0, 0, 200, 100};

struct LayerFixture {
  LayerFixture() { host.MoveWindow(kClient); }

  Picture PaintAll() {
    // Orange left in the frame marks places where no control painted. The client area starts at
    // 0,0, so right and bottom serve as width and height.
    Picture frame = Solid(kClient.right, kClient.bottom, kOrange);
    layer.Paint(frame, kClient);
    return frame;
  }

  FakeWindowHost host;
  RecordingOwner owner;
  // Declared last because members are built in order and it is constructed from host and owner.
  ControlLayer layer{host, owner};
};
