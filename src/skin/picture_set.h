// A control's four state pictures, named name + "_normal.png", "_over.png",
// "_down.png" and "_disable.png" in the skins folder.
#pragma once

#include "platform/files.h"
#include "platform/picture.h"
#include "skin/skin_drawing.h"

struct PictureSet {
  Picture normal;
  Picture over;
  Picture down;
  Picture disable;
};

// A missing over, down or disable picture is the normal one; with the
// single-picture flag only the normal file is read. A path longer than 259
// characters counts as missing. `size` receives the normal picture's size.
PictureSet LoadPictureSet(const SkinPainter& painter, Files& files, const WString& skinsFolder, const WString& name,
                          bool singlePicture, PictureSize* size = nullptr);
