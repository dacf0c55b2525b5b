/*
 * Loads the state pictures of a control through a cache keyed by full path. File names are settled
 * first, with fallback to the normal picture, then the requested members are loaded. For a
 * high-density set, each loaded twin is afterwards compared with its plain picture and emptied if
 * the sizes do not match.
 */
#include "skin/picture_set.h"

#include <array>
#include <functional>

namespace {

constexpr size_t kLongestFindablePath = 259;

bool Findable(Files& files, const WString& path) { return path.size() <= kLongestFindablePath && files.Exists(path); }

// The entry is added before loading and stays even if the picture remains empty, so a path is
// loaded only once per cache. The size is cached with it, so a later hit can still report it.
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

// This table, kMemberBits and the suffix array share one order and are indexed together; a change
// to one must be made in all.
constexpr Picture PictureSet::*kMembers[] = {&PictureSet::normal, &PictureSet::over, &PictureSet::down,
                                             &PictureSet::disable};
constexpr unsigned kMemberBits[] = {kNormalPicture, kOverPicture, kDownPicture, kDisablePicture};

// The file name ending each member of the set is read from, in kMembers' order.
std::array<const char16_t*, 4> MemberSuffixes(Files& files, const std::function<WString(const WString&)>& pathOf,
                                              bool singlePicture) {
  // Existence is checked on the path from `pathOf`, so in a high-density load a missing over twin
  // falls back to the normal twin, even if a plain over picture exists.
  const auto stateOf = [&](const char16_t* suffix) {
    return !singlePicture && Findable(files, pathOf(suffix)) ? suffix : u"_normal.png";
  };
  return {u"_normal.png", stateOf(u"_over.png"), stateOf(u"_down.png"), stateOf(u"_disable.png")};
}

}  // namespace

PictureSet LoadPictureSet(const SkinPainter& painter, Files& files, const WString& skinsFolder, const WString& name,
                          bool singlePicture, PictureCache& cache, PictureSize* size, bool hiRes, unsigned members) {
  const WString prefix = skinsFolder + name;
  const auto pathOf = [&](const WString& suffix) { return hiRes ? HiResPath(prefix + suffix) : prefix + suffix; };
  const std::array<const char16_t*, 4> suffixes = MemberSuffixes(files, pathOf, singlePicture);
  PictureSet set;
  // Only index 0 passes `size` on, so it is left unwritten when `members` lacks kNormalPicture.
  for (size_t i = 0; i < suffixes.size(); ++i)
    if ((members & kMemberBits[i]) != 0)
      LoadCached(painter, cache, pathOf(suffixes[i]), set.*kMembers[i], i == 0 ? size : nullptr);
  if (!hiRes) return set;
  // A twin of another size than twice its picture's would be cut or stretched:
  // the control scales the picture instead.
  for (size_t i = 0; i < suffixes.size(); ++i) {
    Picture& twin = set.*kMembers[i];
    if (twin.IsEmpty()) continue;
    Picture plain;
    // Uses the suffix the twin was loaded with, so a fallback to the normal twin is measured
    // against the normal picture.
    LoadCached(painter, cache, prefix + suffixes[i], plain, nullptr);
    // Without a plain picture there is nothing to compare, and the twin is kept.
    if (plain.IsEmpty() || IsTwinOf(twin, plain)) continue;
    painter.Report(pathOf(suffixes[i]) + u" is not twice the size of " + prefix + suffixes[i] + u" and is not used");
    twin = Picture();
  }
  return set;
}
