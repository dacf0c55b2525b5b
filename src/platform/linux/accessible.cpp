/*
 * Shows a page drawn on a single GTK surface to screen readers as a tree of ATK objects, one for
 * each node the core describes. A reader's first request creates the surface's accessible object,
 * which attaches itself to AtkNodes; the first question about children then fetches the
 * description and makes the objects. Later changes are gathered into one idle refresh that
 * compares the old and new descriptions and signals the differences. The objects hold no page
 * data: they look it up by id in AtkNodes and answer as defunct once their node is gone. Presses
 * and focus requests travel the other way, to the window's events.
 */
#include "platform/linux/accessible.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <string>

#include "platform/linux/density.h"

namespace {

// The surface carries its AtkNodes pointer under this key, so GTK callbacks that receive just a
// widget or its accessible object can find the nodes.
const char kNodesKey[] = "updater-accessible-nodes";

// Null for a missing widget and for a surface whose data the destroy handler has cleared; callers
// treat both as having no nodes.
AtkNodes* NodesOfWidget(GtkWidget* widget) {
  return widget == nullptr ? nullptr : static_cast<AtkNodes*>(g_object_get_data(G_OBJECT(widget), kNodesKey));
}

// Static text leaves the switch and shares the label role with a value outside the enum.
AtkRole RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::kProgressBar: return ATK_ROLE_PROGRESS_BAR;
    case AccessibleRole::kHeading: return ATK_ROLE_HEADING;
    case AccessibleRole::kStaticText: break;
  }
  return ATK_ROLE_LABEL;
}

}  // namespace

// ---------------------------------------------------------------------------
// One node: a plain ATK object with a component (extents, focus); buttons add
// the "click" action, progress bars the value.

struct UpdaterNode {
  // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
  // parent type.
  AtkObject parent;
  // Borrowed, and filled in by NewObject after construction, so it is null for a short time in a
  // new object.
  AtkNodes* nodes;
  int id;
  // Set once the node has left the page: the object is defunct.
  gboolean gone;
};
struct UpdaterNodeClass {
  AtkObjectClass parent_class;
};

// Declared ahead because the type macro below names it before its definition.
static void updater_node_component_init(AtkComponentIface* iface);
G_DEFINE_TYPE_WITH_CODE(UpdaterNode, updater_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, updater_node_component_init))

struct UpdaterButtonNode {
  // Embedding the whole node first lets AsNode work on buttons too, and gives them the node's
  // states, index and extents by inheritance.
  UpdaterNode parent;
};
struct UpdaterButtonNodeClass {
  UpdaterNodeClass parent_class;
};
static void updater_button_node_action_init(AtkActionIface* iface);
G_DEFINE_TYPE_WITH_CODE(UpdaterButtonNode, updater_button_node, updater_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, updater_button_node_action_init))

struct UpdaterProgressNode {
  UpdaterNode parent;
};
struct UpdaterProgressNodeClass {
  UpdaterNodeClass parent_class;
};
static void updater_progress_node_value_init(AtkValueIface* iface);
G_DEFINE_TYPE_WITH_CODE(UpdaterProgressNode, updater_progress_node, updater_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, updater_progress_node_value_init))

namespace {

UpdaterNode* AsNode(gpointer object) { return reinterpret_cast<UpdaterNode*>(object); }

// Looks the node up afresh at each call. The pointer leads into the nodes_ vector, so it must not
// be kept across anything that may refresh the list.
const AccessibleNode* NodeData(gpointer object) {
  UpdaterNode* node = AsNode(object);
  return node->gone || node->nodes == nullptr ? nullptr : node->nodes->Node(node->id);
}

}  // namespace

// Runs for button and progress objects as well, before their own init. Until NewObject sets the
// owner and id, NodeData answers null.
static void updater_node_init(UpdaterNode* node) {
  node->nodes = nullptr;
  node->id = 0;
  node->gone = FALSE;
}

static AtkStateSet* updater_node_ref_state_set(AtkObject* object) {
  // The parent class makes the set, and the caller receives the reference to it.
  AtkStateSet* states = ATK_OBJECT_CLASS(updater_node_parent_class)->ref_state_set(object);
  const AccessibleNode* node = NodeData(object);
  if (node == nullptr) {
    // A reader can hold its reference long after the page changed; this state tells it to let the
    // object go.
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  // Only what the page shows is described; a minimized window shows nothing.
  atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  // NodeData gave a node, so the owner pointer is known to be set here.
  if (!AsNode(object)->nodes->Minimized()) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  if (node->enabled) {
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
  }
  if (node->focusable) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (node->focused) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

// Headings tell their level, which readers announce and jump by.
static AtkAttributeSet* updater_node_get_attributes(AtkObject* object) {
  const AccessibleNode* node = NodeData(object);
  // A level of 0 or less means the node has none, and no attribute is reported.
  if (node == nullptr || node->level <= 0) return nullptr;
  // Allocated with GLib throughout, because the caller frees the returned set, its names and its
  // values with GLib.
  auto* level = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
  level->name = g_strdup("level");
  level->value = g_strdup_printf("%d", node->level);
  return g_slist_append(nullptr, level);
}

// The index is the node's place in the current list, so it shifts as nodes before it come and go;
// -1 means it has no place.
static gint updater_node_get_index_in_parent(AtkObject* object) {
  UpdaterNode* node = AsNode(object);
  return node->gone || node->nodes == nullptr ? -1 : node->nodes->IndexOf(node->id);
}

// The button and progress classes copy this table when they are set up, so these three overrides
// serve them too.
static void updater_node_class_init(UpdaterNodeClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->ref_state_set = updater_node_ref_state_set;
  object->get_index_in_parent = updater_node_get_index_in_parent;
  object->get_attributes = updater_node_get_attributes;
}

// Converts logical bounds to surface units, then adds the origin that the asked coordinate type
// needs. With a unit scale of 1, a node at left 10 on a surface whose screen origin is 300 reports
// 310 for screen coordinates and 10 for parent coordinates. A node that is gone reports zeros.
static void updater_node_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                                     AtkCoordType coordType) {
  *x = *y = *width = *height = 0;
  const AccessibleNode* node = NodeData(component);
  if (node == nullptr) return;
  GtkWidget* canvas = AsNode(component)->nodes->Canvas();
  // The node's bounds are logical; the surface's units are larger where the
  // desktop asks for larger text than its window scale gives.
  const Rect bounds = canvas == nullptr ? node->bounds : DensityOf(canvas).units.ToDevice(node->bounds);
  *x = bounds.left;
  *y = bounds.top;
  *width = bounds.Width();
  *height = bounds.Height();
  // An unrealized surface has no GDK window to ask for an origin, so the bounds stay relative to
  // the surface.
  if (canvas == nullptr || !gtk_widget_get_realized(canvas)) return;
  // The bounds are in the surface's coordinates, which are also its parent's.
  if (coordType == ATK_XY_SCREEN) {
    // Gives the position of the surface's own window on the screen, so the node's offset can
    // simply be added.
    gint originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(canvas), &originX, &originY);
    *x += originX;
    *y += originY;
  } else if (coordType == ATK_XY_WINDOW) {
    gint inWindowX = 0, inWindowY = 0;
    // Translating the surface's point 0,0 yields its offset inside the top-level window.
    gtk_widget_translate_coordinates(canvas, gtk_widget_get_toplevel(canvas), 0, 0, &inWindowX, &inWindowY);
    *x += inWindowX;
    *y += inWindowY;
  }
}

// True means the request was handed to the core; a node that is gone or not focusable gives false.
static gboolean updater_node_grab_focus(AtkComponent* component) {
  UpdaterNode* node = AsNode(component);
  return !node->gone && node->nodes != nullptr && node->nodes->Focus(node->id);
}

static void updater_node_component_init(AtkComponentIface* iface) {
  iface->get_extents = updater_node_get_extents;
  iface->grab_focus = updater_node_grab_focus;
}

static void updater_button_node_init(UpdaterButtonNode*) {}
static void updater_button_node_class_init(UpdaterButtonNodeClass*) {}

static gint updater_button_node_get_n_actions(AtkAction*) { return 1; }

// Index 0 is the one valid action, matching the count above and the check in do_action.
static const gchar* updater_button_node_get_name(AtkAction*, gint index) { return index == 0 ? "click" : nullptr; }

static gboolean updater_button_node_do_action(AtkAction* action, gint index) {
  UpdaterNode* node = AsNode(action);
  const AccessibleNode* data = NodeData(action);
  // A disabled button, as every button behind a system dialog, cannot be pressed.
  if (index != 0 || data == nullptr || !data->enabled) return FALSE;
  // The press is queued, not carried out here, so TRUE says it was accepted and the reader's call
  // returns before the page reacts.
  node->nodes->Invoke(node->id);
  return TRUE;
}

static void updater_button_node_action_init(AtkActionIface* iface) {
  iface->get_n_actions = updater_button_node_get_n_actions;
  iface->get_name = updater_button_node_get_name;
  iface->do_action = updater_button_node_do_action;
}

static void updater_progress_node_init(UpdaterProgressNode*) {}
static void updater_progress_node_class_init(UpdaterProgressNodeClass*) {}

// Either output may be null when the caller does not want it. No text is offered, so a reader
// forms its own from the value and the range.
static void updater_progress_node_get_value_and_text(AtkValue* value, gdouble* current, gchar** text) {
  const AccessibleNode* node = NodeData(value);
  if (current != nullptr) *current = node == nullptr ? 0 : node->value;
  if (text != nullptr) *text = nullptr;
}

// The range is newly allocated and belongs to the caller; null when the node is gone.
static AtkRange* updater_progress_node_get_range(AtkValue* value) {
  const AccessibleNode* node = NodeData(value);
  return node == nullptr ? nullptr : atk_range_new(node->minimum, node->maximum, nullptr);
}

static void updater_progress_node_value_init(AtkValueIface* iface) {
  iface->get_value_and_text = updater_progress_node_get_value_and_text;
  iface->get_range = updater_progress_node_get_range;
}

// ---------------------------------------------------------------------------
// What readers are told to speak: a notification, showing while it has a text.

struct UpdaterAnnouncement {
  AtkObject parent;
};
struct UpdaterAnnouncementClass {
  AtkObjectClass parent_class;
};
G_DEFINE_TYPE(UpdaterAnnouncement, updater_announcement, ATK_TYPE_OBJECT)

static void updater_announcement_init(UpdaterAnnouncement*) {}

// No node stands behind an announcement, so its states are fixed. They agree with the showing
// notice that Announce sends, should a reader check the object after hearing it.
static AtkStateSet* updater_announcement_ref_state_set(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(updater_announcement_parent_class)->ref_state_set(object);
  atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  atk_state_set_add_state(states, ATK_STATE_SHOWING);
  return states;
}

static void updater_announcement_class_init(UpdaterAnnouncementClass* klass) {
  ATK_OBJECT_CLASS(klass)->ref_state_set = updater_announcement_ref_state_set;
}

// ---------------------------------------------------------------------------
// The drawing surface, whose accessible object is the nodes' parent.

struct UpdaterCanvas {
  GtkDrawingArea parent;
};
struct UpdaterCanvasClass {
  GtkDrawingAreaClass parent_class;
};
G_DEFINE_TYPE(UpdaterCanvas, updater_canvas, GTK_TYPE_DRAWING_AREA)

struct UpdaterCanvasAccessible {
  GtkWidgetAccessible parent;
};
struct UpdaterCanvasAccessibleClass {
  GtkWidgetAccessibleClass parent_class;
};
G_DEFINE_TYPE(UpdaterCanvasAccessible, updater_canvas_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)

static void updater_canvas_init(UpdaterCanvas*) {}

// GTK makes an accessible object of this type when one is first asked for, which is what sets off
// the attachment below.
static void updater_canvas_class_init(UpdaterCanvasClass* klass) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), updater_canvas_accessible_get_type());
}

static void updater_canvas_accessible_init(UpdaterCanvasAccessible*) {}

static void updater_canvas_accessible_initialize(AtkObject* object, gpointer widget) {
  // The parent's part comes first, so the role set below is the one that stays.
  ATK_OBJECT_CLASS(updater_canvas_accessible_parent_class)->initialize(object, widget);
  // A filler, which readers pass over: the surface has nothing to say of
  // itself, and as a panel Orca would speak "panel" on the way to a node.
  atk_object_set_role(object, ATK_ROLE_FILLER);
  // This tells AtkNodes that a reader has come; until then it has no parent object for nodes or
  // announcements.
  if (AtkNodes* nodes = NodesOfWidget(GTK_WIDGET(widget))) nodes->Attach(object);
}

// The accessible object can outlive its widget, in which case the widget is null and so is the
// result.
static AtkNodes* NodesOfAccessible(AtkObject* object) {
  return NodesOfWidget(gtk_accessible_get_widget(GTK_ACCESSIBLE(object)));
}

// Not a plain getter: the first call makes the core describe the page and creates the node
// objects.
static gint updater_canvas_accessible_get_n_children(AtkObject* object) {
  AtkNodes* nodes = NodesOfAccessible(object);
  return nodes == nullptr ? 0 : nodes->Count();
}

// The returned child carries a reference of its own, which the caller releases.
static AtkObject* updater_canvas_accessible_ref_child(AtkObject* object, gint index) {
  AtkNodes* nodes = NodesOfAccessible(object);
  return nodes == nullptr ? nullptr : nodes->RefChild(index);
}

// While a node holds the focus the surface does not: readers follow the node.
static AtkStateSet* updater_canvas_accessible_ref_state_set(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(updater_canvas_accessible_parent_class)->ref_state_set(object);
  AtkNodes* nodes = NodesOfAccessible(object);
  if (nodes != nullptr && nodes->FocusedObject() != nullptr) atk_state_set_remove_state(states, ATK_STATE_FOCUSED);
  return states;
}

// The surface accessible reports its children through these entries, while each node finds its own
// index through AtkNodes; both rest on the order of nodes_.
static void updater_canvas_accessible_class_init(UpdaterCanvasAccessibleClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->initialize = updater_canvas_accessible_initialize;
  object->ref_state_set = updater_canvas_accessible_ref_state_set;
  object->get_n_children = updater_canvas_accessible_get_n_children;
  object->ref_child = updater_canvas_accessible_ref_child;
}

// ---------------------------------------------------------------------------

GtkWidget* AtkNodes::NewCanvas() {
  // A new widget's reference is floating, and the container it is put into takes it over. canvas_
  // itself holds no reference.
  canvas_ = GTK_WIDGET(g_object_new(updater_canvas_get_type(), nullptr));
  // Set before the accessible object can exist, because its initialize looks the nodes up through
  // this key.
  g_object_set_data(G_OBJECT(canvas_), kNodesKey, this);
  // The surface goes with its window; its accessible object then answers with no nodes.
  g_signal_connect(canvas_, "destroy", G_CALLBACK(+[](GtkWidget* widget, gpointer self) {
                     g_object_set_data(G_OBJECT(widget), kNodesKey, nullptr);
                     static_cast<AtkNodes*>(self)->canvas_ = nullptr;
                     // With this null, Announce, Changed and Refresh return early, and the
                     // accessible object of a later surface counts as a first arrival again.
                     static_cast<AtkNodes*>(self)->canvasAccessible_ = nullptr;
                   }),
                   this);
  return canvas_;
}

// Each text gets an object of its own, since a reader learns of it from the object's showing
// notice and reads the text as its name.
void AtkNodes::Announce(const WString& text) {
  // No reader has asked for the surface yet, so none can hear this; the first
  // that asks is told the page then (see Attach).
  if (text.empty() || canvasAccessible_ == nullptr) return;
  AtkObject* announcement = ATK_OBJECT(g_object_new(updater_announcement_get_type(), nullptr));
  atk_object_initialize(announcement, nullptr);
  atk_object_set_role(announcement, ATK_ROLE_NOTIFICATION);
  atk_object_set_name(announcement, Utf16ToUtf8(text).c_str());
  atk_object_set_parent(announcement, canvasAccessible_);
  // The list takes over the creation reference, keeping the object alive for a reader that asks
  // for its name after the notice. With eight held, a ninth text releases the oldest.
  announcements_.push_back(announcement);
  constexpr size_t kKept = 8;
  if (announcements_.size() > kKept) {
    g_object_unref(announcements_.front());
    announcements_.pop_front();
  }
  // Sent last, when name, role and parent are in place for a reader that answers at once.
  atk_object_notify_state_change(announcement, ATK_STATE_SHOWING, TRUE);
}

void AtkNodes::SetMinimized(bool minimized) {
  if (minimized == minimized_) return;
  // Stored before the notices, so a state set read while they are sent already agrees with them.
  minimized_ = minimized;
  for (auto& [id, object] : objects_) atk_object_notify_state_change(object, ATK_STATE_SHOWING, !minimized);
}

// Returns a borrowed pointer, or null when no node has the focus.
AtkObject* AtkNodes::FocusedObject() const {
  const auto found =
      std::find_if(nodes_.begin(), nodes_.end(), [](const AccessibleNode& node) { return node.focused; });
  if (found == nodes_.end()) return nullptr;
  // Asked by readers while a refresh adds nodes: a node's object may not be made yet.
  const auto object = objects_.find(found->id);
  return object == objects_.end() ? nullptr : object->second;
}

// GTK's own accessibility code looks under this key for the child that stands for the widget when
// it takes the focus. The pointer is stored without a reference, so it must be renewed whenever
// the nodes change.
void AtkNodes::PassFocus() {
  if (canvasAccessible_ != nullptr)
    g_object_set_data(G_OBJECT(canvasAccessible_), "gail-focus-object", FocusedObject());
}

// Null ends the description and releases the objects. New events need no work here, as the page is
// described when a reader next asks.
void AtkNodes::SetEvents(WindowEvents* events) {
  events_ = events;
  if (events_ == nullptr) DropAll();
}

// Only the first accessible object of a surface schedules the arrival call, and the pending source
// id keeps a second one from being queued.
void AtkNodes::Attach(AtkObject* canvasAccessible) {
  const bool first = canvasAccessible_ == nullptr;
  canvasAccessible_ = canvasAccessible;
  if (!first || arrivalSource_ != 0) return;
  // After the reader's call has returned, so that it hears the page after the
  // window and the focused control it asked about.
  arrivalSource_ = g_idle_add(
      [](gpointer self) -> gboolean {
        auto* nodes = static_cast<AtkNodes*>(self);
        // The source ends with this call, so its id is forgotten first; DropAll must not remove a
        // source by an id that is spent.
        nodes->arrivalSource_ = 0;
        if (nodes->events_ != nullptr) nodes->events_->OnReaderArrived();
        return G_SOURCE_REMOVE;
      },
      this);
}

// Three changes before the main loop is idle lead to one refresh, because the pending id turns the
// later two away. Before the first description there is nothing to compare, and the first question
// will fetch the current page.
void AtkNodes::Changed() {
  if (canvasAccessible_ == nullptr || !described_ || refreshSource_ != 0) return;
  refreshSource_ = g_idle_add(
      [](gpointer self) -> gboolean {
        auto* nodes = static_cast<AtkNodes*>(self);
        nodes->refreshSource_ = 0;
        nodes->Refresh();
        return G_SOURCE_REMOVE;
      },
      this);
}

// Describes the page on demand, so no objects are made while no reader asks. No child signals are
// sent, as the reader is just now fetching the children.
void AtkNodes::EnsureDescribed() {
  if (described_ || events_ == nullptr) return;
  // Set before the loop, so a question that comes in while objects are being made does not start a
  // second description.
  described_ = true;
  for (const AccessibleNode& node : events_->DescribeAccessible()) {
    nodes_.push_back(node);
    objects_[node.id] = NewObject(node);
  }
  PassFocus();
}

int AtkNodes::Count() {
  EnsureDescribed();
  return static_cast<int>(nodes_.size());
}

// Adds a reference for the caller; the one in objects_ stays with AtkNodes. An index outside the
// list, such as 3 with three nodes, gives null.
AtkObject* AtkNodes::RefChild(int index) {
  EnsureDescribed();
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(objects_.at(nodes_[static_cast<size_t>(index)].id)));
}

// The position in nodes_ is also the child index that readers see, so both follow the core's
// order.
int AtkNodes::IndexOf(int id) const {
  const auto found = std::find_if(nodes_.begin(), nodes_.end(), [id](const AccessibleNode& n) { return n.id == id; });
  return found == nodes_.end() ? -1 : static_cast<int>(found - nodes_.begin());
}

// The pointer is valid until nodes_ next changes.
const AccessibleNode* AtkNodes::Node(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &nodes_[static_cast<size_t>(index)];
}

// Carries the press over to the main loop, because its handler may change the page or open a
// dialog while the reader still waits for its call to return. The id travels instead of an object
// pointer, as the node may be gone by then.
void AtkNodes::Invoke(int id) {
  struct Press {
    AtkNodes* nodes;
    int id;
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer raw) -> gboolean {
        const Press* press = static_cast<Press*>(raw);
        // Checked when the press runs, since the events may have been taken away after it was
        // queued.
        if (press->nodes->events_ != nullptr) press->nodes->events_->OnAccessibleInvoke(press->id);
        return G_SOURCE_REMOVE;
      },
      new Press{this, id}, [](gpointer raw) { delete static_cast<Press*>(raw); });
}

// The surface takes the keyboard focus first, then the core moves its own focus to the node, so
// that keys go where the reader points.
bool AtkNodes::Focus(int id) {
  const AccessibleNode* node = Node(id);
  if (events_ == nullptr || node == nullptr || !node->focusable) return false;
  if (canvas_ != nullptr) gtk_widget_grab_focus(canvas_);
  events_->OnAccessibleFocus(id);
  return true;
}

// The caller receives the creation reference and stores it in objects_.
AtkObject* AtkNodes::NewObject(const AccessibleNode& node) {
  GType type = updater_node_get_type();
  if (node.role == AccessibleRole::kButton) type = updater_button_node_get_type();
  if (node.role == AccessibleRole::kProgressBar) type = updater_progress_node_get_type();
  AtkObject* object = ATK_OBJECT(g_object_new(type, nullptr));
  // Owner and id are set before the ATK calls below, so a question they provoke can already find
  // the node's data.
  AsNode(object)->nodes = this;
  AsNode(object)->id = node.id;
  atk_object_initialize(object, nullptr);
  atk_object_set_role(object, RoleOf(node.role));
  atk_object_set_name(object, Utf16ToUtf8(node.name).c_str());
  if (!node.description.empty()) atk_object_set_description(object, Utf16ToUtf8(node.description).c_str());
  atk_object_set_parent(object, canvasAccessible_);
  return object;
}

// The core's order of the nodes that stay does not change (texts by their
// drawing order, controls by their creation order), so the old list, less the
// nodes that went, is the new one less the nodes that came.
void AtkNodes::Refresh() {
  if (events_ == nullptr || canvasAccessible_ == nullptr) return;
  const AccessibleTree fresh = events_->DescribeAccessible();
  const auto inFresh = [&](int id) {
    return std::any_of(fresh.begin(), fresh.end(), [id](const AccessibleNode& n) { return n.id == id; });
  };
  // Goes backwards so that a removal does not shift the indexes still to be visited. The test
  // before the decrement also handles an empty list, as the unsigned index never wraps inside the
  // loop.
  for (size_t i = nodes_.size(); i-- > 0;) {
    if (!inFresh(nodes_[i].id)) RemoveAt(i);
  }
  // Old ids 1, 2, 3 against new 1, 4, 3: the removal above leaves 1, 3; then 1 is updated, 4 is
  // inserted at index 1, which moves 3 to index 2, where it is updated.
  for (size_t i = 0; i < fresh.size(); ++i) {
    if (i < nodes_.size() && nodes_[i].id == fresh[i].id) {
      Update(i, fresh[i]);
      continue;
    }
    // The data goes in before its object is made, so the object can answer with its index and
    // states from the start.
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(i), fresh[i]);
    AtkObject* object = NewObject(fresh[i]);
    objects_[fresh[i].id] = object;
    // Sent once list and map both hold the node, so a reader that fetches the child on this signal
    // gets it.
    g_signal_emit_by_name(canvasAccessible_, "children-changed::add", static_cast<guint>(i), object);
    // A page's main button comes with the focus: a reader follows focus events.
    if (fresh[i].focused) atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
  }
  // Left over only if the core reordered nodes that stayed: they are dropped and added anew next time.
  while (nodes_.size() > fresh.size()) RemoveAt(nodes_.size() - 1);
  PassFocus();
}

// Takes the node out of list and map before any signal, so a reader that asks during one sees the
// page without it. The last line gives up the list's reference, which the signals above still
// need.
void AtkNodes::RemoveAt(size_t index) {
  AtkObject* object = objects_.at(nodes_[index].id);
  objects_.erase(nodes_[index].id);
  nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(index));
  AsNode(object)->gone = TRUE;
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  g_signal_emit_by_name(canvasAccessible_, "children-changed::remove", static_cast<guint>(index), object);
  g_object_unref(object);
}

void AtkNodes::Update(size_t index, const AccessibleNode& fresh) {
  // A copy, because the next line overwrites the entry that the comparisons need.
  const AccessibleNode old = nodes_[index];
  // Stored before the notices, as a reader that answers one reads the states from here.
  nodes_[index] = fresh;
  AtkObject* object = objects_.at(fresh.id);
  // Setting a name tells readers of a change, so an unchanged one is left alone to keep them
  // quiet.
  if (old.name != fresh.name) atk_object_set_name(object, Utf16ToUtf8(fresh.name).c_str());
  if (old.description != fresh.description) atk_object_set_description(object, Utf16ToUtf8(fresh.description).c_str());
  if (old.enabled != fresh.enabled) {
    atk_object_notify_state_change(object, ATK_STATE_ENABLED, fresh.enabled);
    atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, fresh.enabled);
  }
  if (old.focusable != fresh.focusable) atk_object_notify_state_change(object, ATK_STATE_FOCUSABLE, fresh.focusable);
  if (old.focused != fresh.focused) atk_object_notify_state_change(object, ATK_STATE_FOCUSED, fresh.focused);
  // A progress bar's value is read when asked, never pushed: Orca speaks a
  // pushed value itself, at its own pace and even once the update has ended,
  // over the tenths the core announces wherever the focus is.
}

// Ends the tree without child signals and leaves it ready to be described anew.
void AtkNodes::DropAll() {
  // The idle calls hold a bare pointer to this object and must not run for a page that has ended.
  if (refreshSource_ != 0) g_source_remove(refreshSource_);
  refreshSource_ = 0;
  if (arrivalSource_ != 0) g_source_remove(arrivalSource_);
  arrivalSource_ = 0;
  // Cleared before the objects are released, because the stored focus pointer does not keep its
  // object alive.
  if (canvasAccessible_ != nullptr) g_object_set_data(G_OBJECT(canvasAccessible_), "gail-focus-object", nullptr);
  for (AtkObject* announcement : announcements_) g_object_unref(announcement);
  announcements_.clear();
  for (auto& [id, object] : objects_) {
    // A reader may still hold the object; the mark makes it answer as defunct without reaching
    // back into the nodes.
    AsNode(object)->gone = TRUE;
    g_object_unref(object);
  }
  objects_.clear();
  nodes_.clear();
  // Lets the next question describe the page again, if events have been set by then.
  described_ = false;
}
