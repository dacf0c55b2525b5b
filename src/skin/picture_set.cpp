#include "skin/picture_set.h"

namespace {

constexpr size_t kLongestFindablePath = 259;

bool Findable(Files& files, const WString& path) { return path.size() <= kLongestFindablePath && files.Exists(path); }

}  // namespace

PictureSet LoadPictureSet(const SkinPainter& painter, Files& files, const WString& skinsFolder, const WString& name,
                          bool singlePicture, PictureSize* size) {
  const WString prefix = skinsFolder + name;
  const WString normalPath = prefix + u"_normal.png";
  PictureSet set;
  painter.LoadPicture(normalPath, set.normal, size);
  const auto loadState = [&](const WString& suffix, Picture& picture) {
    const WString path = prefix + suffix;
    painter.LoadPicture(!singlePicture && Findable(files, path) ? path : normalPath, picture);
  };
  loadState(u"_over.png", set.over);
  loadState(u"_down.png", set.down);
  loadState(u"_disable.png", set.disable);
  return set;
}
