// A control's four state pictures, named name + "_normal.png", "_over.png",
// "_down.png" and "_disable.png" in the skins folder.
#pragma once

#include <map>
#include <utility>

#include "platform/files.h"
#include "platform/picture.h"
#include "skin/skin_drawing.h"

struct PictureSet {
  Picture normal;
  Picture over;
  Picture down;
  Picture disable;
};

// The members of a set, as bits: a load may read some of them only.
enum PictureSetMember : unsigned {
  kNormalPicture = 1,
  kOverPicture = 2,
  kDownPicture = 4,
  kDisablePicture = 8,
  kWholePictureSet = 15,
};

// Pictures decoded once during one skin load, by path: the load asks for the
// shared button set and the normal pictures many times over.
using PictureCache = std::map<WString, std::pair<Picture, PictureSize>>;

// A missing over, down or disable picture is the normal one; with the
// single-picture flag only the normal file is read. A path longer than 259
// characters counts as missing. `size` receives the normal picture's size.
// With `hiRes`, the set of the pictures' twins drawn at twice the density
// (HiResPath), by the same rules among the twins; a twin that is not twice the
// size of its own picture (the file without "@2x") is left empty, and reported.
// Only the `members` asked for are read; the others are left empty.
PictureSet LoadPictureSet(const SkinPainter& painter, Files& files, const WString& skinsFolder, const WString& name,
                          bool singlePicture, PictureCache& cache, PictureSize* size = nullptr, bool hiRes = false,
                          unsigned members = kWholePictureSet);
