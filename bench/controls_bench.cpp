// Paint cost of the skinned controls on the fake backend.
#include <benchmark/benchmark.h>

#include "controls/control_layer.h"
#include "controls/png_hslider_bar.h"
#include "controls/png_list_btn.h"
#include "picture/bitmap_helpers.h"
#include "platform/fake/text.h"
#include "platform/fake/window.h"

namespace {

// Times one button and one slider painting themselves into an in-memory picture. Each benchmark
// builds its own fake host, layer and command-ignoring owner, then adds the control and gives it
// bounds, pictures and state. This setup comes before the loop, so only painting is timed.
// Gradient makes all the pictures.
class NullOwner : public ControlOwner {
 public:
  void OnButtonCommand(Control&) override {}
  void OnSliderPosition(int, int) override {}
};

// Straight-alpha gradients, premultiplied, so every blend does real work.
Picture Gradient(int width, int height, uint8_t blue) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = picture.Row(y) + x * 4;
      p[0] = blue;
      // The cast wraps wide pictures: x = 86 gives 258, stored as 2.
      p[1] = static_cast<uint8_t>(x * 3);
      p[2] = static_cast<uint8_t>(y * 5);
      // Alpha stays within 128 to 255, so no pixel is fully transparent.
      p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
    }
  }
  // Colours are written without regard to alpha, so blue 200 at alpha 128 becomes about 100 here.
  Premultiply(picture);
  return picture;
}

void BM_ListButtonPaint(benchmark::State& state) {
  FakeWindowHost host;
  NullOwner owner;
  ControlLayer layer(host, owner);
  FakeTextRenderer text;
  CPngListBtn button;
  layer.Add(button);
  // Right minus left is 120 and bottom minus top is 40, the size of the face pictures.
  button.MoveWindow(Rect{10, 10, 130, 50});
  button.SetPictures(Gradient(120, 40, 10), Gradient(120, 40, 20), Gradient(120, 40, 30), Gradient(120, 40, 40));
  button.SetBackground(Gradient(483, 328, 200));
  button.SetIcons(Gradient(16, 16, 50), Gradient(16, 16, 60), Gradient(16, 16, 70));
  // The drawing callback is empty, so glyph rendering adds nothing to the measured time.
  button.SetCaptionText({[](Picture&, const Rect&, int, uint32_t, const WString&) {}, MeasureInFace(text, u"Sans")});
  button.SetText(u"Update", 0, -1);
  Picture frame(483, 328);
  for (auto _ : state) {
    button.Paint(frame, DeviceScale{});
    benchmark::DoNotOptimize(frame.Data());
  }
}
BENCHMARK(BM_ListButtonPaint);

void BM_SliderPaint(benchmark::State& state) {
  FakeWindowHost host;
  NullOwner owner;
  ControlLayer layer(host, owner);
  CPngHSliderBar slider;
  layer.Add(slider);
  // The bounds span 500 by 20, matching the track pictures.
  slider.Create(Rect{0, 100, 500, 120});
  slider.SetTrackPictures(Gradient(500, 20, 1), Gradient(500, 20, 2), Gradient(500, 20, 3));
  const Picture thumb = Gradient(20, 20, 4);
  // One picture serves all three pointers and outlives the loop.
  slider.SetThumbPictures(&thumb, &thumb, &thumb);
  slider.SetBackground(Gradient(600, 328, 5));
  slider.SetRange(0, 100);
  slider.SetPos(50);
  Picture frame(600, 328);
  for (auto _ : state) {
    slider.Paint(frame, DeviceScale{});
    benchmark::DoNotOptimize(frame.Data());
  }
}
BENCHMARK(BM_SliderPaint);

}  // namespace

BENCHMARK_MAIN();
