/*
 * Decides from a path's text whether a firmware file fits the update type, and describes the
 * dialog that picks it. DecideFirmwareFile splits the path, looks for the type's tag in the base
 * name, takes out the version and asks for the device last. A failed step ends in Refused, which
 * puts the refusal text in place of both path and caption.
 */
#include "update/firmware_name.h"

#include <algorithm>

namespace {

const WString kDongleTag = u"HT40Q_6201";
const WString kHeadsetTag = u"HT40Q_6202";

WString Cut(WString part) {
  if (part.size() > kMaxPathPart) part.resize(kMaxPathPart);
  return part;
}

// The tag a base name must hold for the type; nullopt when nothing is accepted.
std::optional<WString> TagFor(UpdateType type) {
  switch (type) {
    case DevDongle: return kDongleTag;
    case DevHeadset: return kHeadsetTag;
    case NODEVICE: break;
  }
  return std::nullopt;
}

FirmwareChoice Refused(std::optional<WString> version) {
  return FirmwareChoice{kFileRefused, kFileRefused, std::move(version)};
}

}  // namespace

PathParts SplitPath(const WString& path, char16_t separator) {
  const bool windows = separator == u'\\';
  size_t start = 0;
  PathParts parts;
  if (windows && path.size() >= 2 && path[1] == u':') {
    parts.drive = path.substr(0, 2);
    start = 2;
  }
  const WString separators = windows ? WString(u"\\/") : WString(1, separator);
  const size_t lastSeparator = path.find_last_of(separators);
  size_t nameStart = start;
  // In "/:x" the only separator lies inside the part taken as the drive; without the second test
  // the folder's length would wrap below zero.
  if (lastSeparator != WString::npos && lastSeparator >= start) {
    nameStart = lastSeparator + 1;
    parts.folder = path.substr(start, nameStart - start);
  }
  const WString name = path.substr(nameStart);
  // Searched in the file name alone, so a dot in a folder is no extension: "C:\v1.2\image.ff"
  // gives "C:", "\v1.2\", "image" and ".ff".
  const size_t dot = name.rfind(u'.');
  if (dot == WString::npos) {
    parts.baseName = name;
  } else {
    parts.baseName = name.substr(0, dot);
    parts.extension = name.substr(dot);
  }
  parts.drive = Cut(parts.drive);
  parts.folder = Cut(parts.folder);
  parts.baseName = Cut(parts.baseName);
  parts.extension = Cut(parts.extension);
  return parts;
}

WString ExtractFileVersion(const WString& baseName) {
  // Indices are signed so that "none" is -1, as the rule is stated.
  const auto indexOf = [](size_t found) { return found == WString::npos ? -1L : static_cast<long>(found); };
  // For "HT40Q_6201_V1.0.5_20200101" p is 5 and the tail starts at "6201"; there q is 4 and r is
  // 11, so 6 characters from index 5 give "V1.0.5". With fewer than two underscores in the tail
  // the length comes out as 0.
  const long p = indexOf(baseName.find(u'_'));
  const WString tail = baseName.substr(static_cast<size_t>(p + 1));
  const long q = indexOf(tail.find(u'_'));
  const long r = indexOf(tail.rfind(u'_'));
  const long start = std::max(q + 1, 0L);
  const long length = std::max(r - (q + 1), 0L);
  if (static_cast<size_t>(start) >= tail.size()) return WString();
  return tail.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

FirmwareChoice DecideFirmwareFile(const WString& path, UpdateType type, char16_t separator,
                                  const std::function<bool(UpdateType)>& deviceAttached) {
  const PathParts parts = SplitPath(path, separator);
  const std::optional<WString> tag = TagFor(type);
  // The empty path of a cancelled dialog ends here as well, since an empty name holds no tag.
  if (!tag || parts.baseName.find(*tag) == WString::npos) return Refused(std::nullopt);

  WString version = ExtractFileVersion(parts.baseName);
  // Unlike the refusal above, this one carries the version, even an empty one, so it does not ask
  // for the old one to be kept.
  if (version.empty() || !deviceAttached(type)) return Refused(std::move(version));
  return FirmwareChoice{path, parts.baseName + parts.extension, std::move(version)};
}

FileDialogOptions FirmwareDialogOptions(UpdateType type, WString desktopFolder) {
  // NODEVICE gets the ".ff" dialog too, but DecideFirmwareFile then refuses whatever is chosen.
  const WString extension = type == DevDongle ? u"ef" : u"ff";
  FileDialogOptions options;
  options.filterDescription = extension + u" File(*." + extension + u")";
  options.filterPattern = u"*." + extension;
  options.defaultExtension = u"." + extension;
  options.initialName = u"*." + extension;
  options.initialFolder = std::move(desktopFolder);
  return options;
}
