// The core's accessible nodes as ATK objects, which GTK's accessibility bridge
// carries over AT-SPI to readers such as Orca. The drawing surface's accessible
// object has one child per node (push button, progress bar, heading or label)
// with its name, description, states, extents, "click" action and value; after
// each change the core reports, the nodes are described anew and readers are
// told what differs (children added and removed, names, states, the focus, the
// value). The surface hands its own focus to the focused node, so readers hear
// the button rather than the surface when the window gets the focus back.
//
// Announcements: ATK 2.46 has no announcement signal, and Orca 43 speaks a
// notification that becomes showing. Each announcement is a notification of its
// own, outside the surface's children: a reader that reads the name later, after
// the next announcement, still reads this one's text. Until a reader first asks
// for the surface, nothing is made for readers and the core composes nothing for
// them; once one asks, the core tells the page (OnReaderArrived).
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <map>

#include "platform/window_host.h"

class AtkNodes {
 public:
  AtkNodes() = default;
  AtkNodes(const AtkNodes&) = delete;
  AtkNodes& operator=(const AtkNodes&) = delete;
  ~AtkNodes() { SetEvents(nullptr); }

  // A drawing area whose accessible object shows these nodes.
  GtkWidget* NewCanvas();
  // Whose nodes are shown; null once the window has gone, which drops every node object.
  void SetEvents(WindowEvents* events);
  // The core's notice: the nodes are described anew once the current event is
  // over, so a burst of notices costs one description. Nothing is described
  // while no reader has asked for the surface's accessible object.
  void Changed();
  void Announce(const WString& text);
  // Whether a reader has asked for the surface's accessible object.
  bool ReaderAsked() const { return canvasAccessible_ != nullptr; }
  // While the window is minimized no node is showing.
  void SetMinimized(bool minimized);

  // For the ATK objects.
  void Attach(AtkObject* canvasAccessible);
  int Count();
  // A new reference, or null.
  AtkObject* RefChild(int index);
  int IndexOf(int id) const;
  const AccessibleNode* Node(int id) const;
  GtkWidget* Canvas() const { return canvas_; }
  bool Minimized() const { return minimized_; }
  // The node object that holds the focus, or null when the surface holds it itself.
  AtkObject* FocusedObject() const;
  // Posted, so that a reader's call returns before a modal dialog the press may open.
  void Invoke(int id);
  bool Focus(int id);

 private:
  void EnsureDescribed();
  void Refresh();
  void Update(size_t index, const AccessibleNode& fresh);
  // Drops the node at `index`, telling readers it is gone.
  void RemoveAt(size_t index);
  AtkObject* NewObject(const AccessibleNode& node);
  void DropAll();
  // Where GTK sends the surface's focus events: the focused node's object.
  void PassFocus();

  WindowEvents* events_ = nullptr;
  GtkWidget* canvas_ = nullptr;
  AtkObject* canvasAccessible_ = nullptr;
  bool described_ = false;
  bool minimized_ = false;
  // The latest announcements, newest last, kept while readers may still ask them.
  std::deque<AtkObject*> announcements_;
  guint refreshSource_ = 0;
  guint arrivalSource_ = 0;
  // In the core's order; each with its object, held by a reference of ours.
  AccessibleTree nodes_;
  std::map<int, AtkObject*> objects_;
};
