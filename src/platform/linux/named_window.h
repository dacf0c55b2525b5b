// The program's top-level window, whose name for readers (the title the page
// draws, where the window's title is the program's fixed name) is kept as a
// value on the window and read by its accessible object once a reader makes
// one: start-up makes no accessible object for readers that are not there.
#pragma once

#include <gtk/gtk.h>

#include <string>

GtkWidget* NewNamedWindow();
void SetReaderName(GtkWidget* window, const std::string& name);
