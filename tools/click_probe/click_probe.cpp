// Shows an empty window of the GTK window host and prints each press it hands
// to the core, one a line: "press" or "double press". Ends when the window is
// closed. The end-to-end test clicks it as a person does and reads the lines.
#include <gtk/gtk.h>

#include <cstdio>

#include "platform/fake/quiet_window_events.h"
#include "platform/linux/window.h"

namespace {

class PressPrinter : public QuietWindowEvents {
 public:
  explicit PressPrinter(LinuxWindowHost& host) : host_(host) {}

  void OnInitDialog() override { host_.SetCaption(u"click probe"); }
  void OnMouseDown(Point, MouseButton button, bool doubleClick) override {
    if (button != MouseButton::kLeft) return;
    std::printf("%s\n", doubleClick ? "double press" : "press");
    std::fflush(stdout);
  }
  void OnClose() override { host_.EndModal(0); }

 private:
  LinuxWindowHost& host_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  LinuxWindowHost host(u"");
  PressPrinter printer(host);
  return host.RunModal(printer, 200, 120);
}
