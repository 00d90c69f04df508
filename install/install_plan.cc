#include "install/install_plan.h"

#include "install/file_match.h"

namespace install {

std::string_view ActionWord(FileAction action) {
  switch (action) {
    case FileAction::Copied:
      return "copied";
    case FileAction::Same:
      return "same";
    case FileAction::Kept:
      return "kept";
  }
  return "copied";
}

FileAction ChooseCopy(dos::Dos& dos, std::string_view name, std::string_view source,
                      std::string_view destination, bool onlyWhatDiffers) {
  if (name != kDataFileName && !onlyWhatDiffers) return FileAction::Copied;
  const Match match = MatchDistributionFile(dos, name, source, destination);
  // Only a phone book that can be read and differs is known to hold entries;
  // what cannot be read is left to the copy, which refuses it as before.
  if (name == kDataFileName && match == Match::Differs) return FileAction::Kept;
  if (onlyWhatDiffers && match == Match::Same) return FileAction::Same;
  return FileAction::Copied;
}

const PlannedFile* InstallPlan::File(std::string_view name) const {
  for (const PlannedFile& file : files)
    if (file.name == name) return &file;
  return nullptr;
}

bool InstallPlan::Changed() const {
  if (folderMade || settingsWritten) return true;
  for (const PlannedFile& file : files)
    if (file.action == FileAction::Copied) return true;
  return false;
}

}  // namespace install
