// The core's accessible nodes as ATK objects, which GTK's accessibility bridge
// carries over AT-SPI to readers such as Orca. The drawing surface's accessible
// object has one child per node (push button, progress bar or label) with its
// name, states, extents, "click" action and value; after each change the core
// reports, the nodes are described anew and readers are told what differs
// (children added and removed, names, states, the focus, the value).
#pragma once

#include <gtk/gtk.h>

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

  // For the ATK objects.
  void Attach(AtkObject* canvasAccessible);
  int Count();
  // A new reference, or null.
  AtkObject* RefChild(int index);
  int IndexOf(int id) const;
  const AccessibleNode* Node(int id) const;
  GtkWidget* Canvas() const { return canvas_; }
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

  WindowEvents* events_ = nullptr;
  GtkWidget* canvas_ = nullptr;
  AtkObject* canvasAccessible_ = nullptr;
  bool described_ = false;
  guint refreshSource_ = 0;
  // In the core's order; each with its object, held by a reference of ours.
  AccessibleTree nodes_;
  std::map<int, AtkObject*> objects_;
};
