#include "skin/picture_set.h"

namespace {

constexpr size_t kLongestFindablePath = 259;

bool Findable(Files& files, const WString& path) { return path.size() <= kLongestFindablePath && files.Exists(path); }

void LoadCached(const SkinPainter& painter, PictureCache& cache, const WString& path, Picture& picture,
                PictureSize* size) {
  auto found = cache.find(path);
  if (found == cache.end()) {
    found = cache.emplace(path, std::pair<Picture, PictureSize>()).first;
    painter.LoadPicture(path, found->second.first, &found->second.second);
  }
  picture = found->second.first;
  if (size != nullptr) *size = found->second.second;
}

}  // namespace

PictureSet LoadPictureSet(const SkinPainter& painter, Files& files, const WString& skinsFolder, const WString& name,
                          bool singlePicture, PictureCache& cache, PictureSize* size, bool hiRes) {
  const WString prefix = skinsFolder + name;
  const auto pathOf = [&](const WString& suffix) { return hiRes ? HiResPath(prefix + suffix) : prefix + suffix; };
  const WString normalPath = pathOf(u"_normal.png");
  PictureSet set;
  LoadCached(painter, cache, normalPath, set.normal, size);
  const auto loadState = [&](const WString& suffix, Picture& picture) {
    const WString path = pathOf(suffix);
    LoadCached(painter, cache, !singlePicture && Findable(files, path) ? path : normalPath, picture, nullptr);
  };
  loadState(u"_over.png", set.over);
  loadState(u"_down.png", set.down);
  loadState(u"_disable.png", set.disable);
  return set;
}
