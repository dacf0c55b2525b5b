// The firmware file's name: splitting a path, taking the version out of a name,
// and deciding whether a chosen file fits the attached device. Pure functions;
// the file itself is never opened, everything is decided from its name.
#pragma once

#include <functional>
#include <optional>

#include "base/update_type.h"
#include "platform/window_host.h"
#include "platform/wtext.h"

// Texts that stand in ChosenFile in place of a path.
inline const WString kFilePrompt = u"Click here to select update file";
inline const WString kFileRefused = u"The file format is not supported!!";

struct PathParts {
  WString drive;      // "C:" or ""
  WString folder;     // up to and including the last separator, or ""
  WString baseName;   // the file name without its extension
  WString extension;  // from the last '.' of the file name on, the '.' included, or ""
};

// Splits like _wsplitpath. `separator` is the platform's own ('\\' or '/'):
// with '\\' (Windows) both '\\' and '/' end a folder and "X:" at the start is
// the drive; with '/' (Linux) only '/' ends a folder and there is no drive,
// since a backslash or a colon is an ordinary file-name character there.
// Each part is cut to kMaxPathPart code units.
constexpr size_t kMaxPathPart = 260;
PathParts SplitPath(const WString& path, char16_t separator);

// The text between the first and the last '_' of what follows the name's
// first '_': "HT40Q_6201_V1.0.5_20200101" gives "V1.0.5"; "" when there is none.
WString ExtractFileVersion(const WString& baseName);

struct FirmwareChoice {
  WString chosenFile;                  // the path, or kFileRefused
  WString caption;                     // the FileButton's caption: file name, or kFileRefused
  std::optional<WString> fileVersion;  // nullopt: refused before the version was taken, keep the old one
};

// Accepts or refuses `path` ("" when the dialog was cancelled) for the update
// type read after the dialog closed. `deviceAttached` is asked only for an
// accepted name with a non-empty version.
FirmwareChoice DecideFirmwareFile(const WString& path, UpdateType type, char16_t separator,
                                  const std::function<bool(UpdateType)>& deviceAttached);

// The file-open dialog for the update type's file kind: ".ef" for the dongle,
// ".ff" for everything else.
FileDialogOptions FirmwareDialogOptions(UpdateType type, WString desktopFolder);
