#include "install/uninstaller.h"

#include <algorithm>

#include "config/settings_report.h"
#include "dos/ascii_case.h"
#include "dos/code_page_437.h"
#include "dos/escaped_text.h"
#include "install/answer_file.h"
#include "install/file_copier.h"
#include "install/file_match.h"
#include "install/install_plan.h"
#include "install/target_dir.h"

namespace install {
namespace {

constexpr std::string_view kProgram = "INSTALL.EXE: ";

// The last name of a host path, on either host's separators.
std::string LastName(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of("/\\");
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// Whether hostName, the last name of a host path that DOS reached, is the
// listed entry: the same name, or where a host gives the name as DOS asked
// for it (one that matches names without regard to case), the one entry of
// entries that matches it so.
bool IsEntry(const std::vector<dos::DirEntry>& entries, const dos::DirEntry& entry,
             const std::string& hostName) {
  if (hostName == entry.name) return true;
  const std::string upper = dos::AsciiUpper(hostName);
  if (dos::AsciiUpper(entry.name) != upper) return false;
  for (const dos::DirEntry& other : entries)
    if (&other != &entry && dos::AsciiUpper(other.name) == upper) return false;
  return true;
}

// The distribution name that a listed entry is, as DOS reaches the name (so
// of "zov.exe" and "ZOV.EXE" side by side only one is); empty for none.
std::string DistributionName(dos::Dos& dos, const std::string& targetDir,
                             const std::vector<dos::DirEntry>& entries,
                             const dos::DirEntry& entry) {
  const std::string upper = dos::AsciiUpper(entry.name);
  for (const InstallFile& file : InstallFileList) {
    if (upper != file.name) continue;
    std::string host;
    if (dos.HostPath(JoinToTarget(targetDir, file.name), host) == dos::kOk &&
        IsEntry(entries, entry, LastName(host)))
      return std::string(file.name);
  }
  return {};
}

std::string KindReason(dos::DirEntry::Kind kind) {
  switch (kind) {
    case dos::DirEntry::Kind::Folder:
      return "a folder";
    case dos::DirEntry::Kind::Link:
      return "a link";
    default:
      return "not a distribution file";
  }
}

// What TARGET itself is, looked up in its parent without following it.
enum class TargetKind { Missing, Folder, Link, Other };

TargetKind KindOfTarget(dos::Dos& dos, const std::string& targetDir) {
  const std::string parent = DeriveParentDir(targetDir);
  std::string host;
  std::vector<dos::DirEntry> entries;
  // A drive's root has no parent to look in, and is no link.
  if (parent.empty() || parent == targetDir || dos.HostPath(targetDir, host) != dos::kOk ||
      dos.ListDir(parent, entries) != dos::kOk) {
    return dos.ListDir(targetDir, entries) == dos::kOk ? TargetKind::Folder : TargetKind::Missing;
  }
  const std::string name = LastName(host);
  for (const dos::DirEntry& entry : entries) {
    if (!IsEntry(entries, entry, name)) continue;
    if (entry.kind == dos::DirEntry::Kind::Folder) return TargetKind::Folder;
    return entry.kind == dos::DirEntry::Kind::Link ? TargetKind::Link : TargetKind::Other;
  }
  return TargetKind::Missing;
}

// Removes the file name of targetDir when it is the distribution's; the
// reason it stays otherwise, empty when it went (or would).
std::string RemoveIfDistribution(dos::Dos& dos, const std::string& targetDir,
                                 const std::string& name, bool dryRun) {
  const std::string path = JoinToTarget(targetDir, name);
  const std::string differs =
      name == kDataFileName ? "changed data file" : "differs from the distribution";
  // Held open across the comparison, so that a file put in its place
  // meanwhile is known and stays.
  dos::Handle held = -1;
  if (dos.Open(path, dos::Access::ReadOnly, held) != dos::kOk) return differs;
  const Match match = MatchDistributionFile(dos, name, SourcePath(dos, name), path);
  const bool still = dos.IsFileAt(held, path);
  dos.Close(held);
  if (match != Match::Same || !still) return differs;
  if (dryRun) return {};
  return dos.Delete(path) == dos::kOk ? std::string() : "cannot be removed";
}

}  // namespace

UninstallResult Uninstall(dos::Dos& dos, const std::string& targetDir, bool dryRun) {
  UninstallResult result;
  result.dryRun = dryRun;
  result.targetDir = targetDir;
  const std::string shown = dos::Cp437ToUtf8(targetDir);
  switch (KindOfTarget(dos, targetDir)) {
    case TargetKind::Missing:
      return result;
    // Nothing is removed through a link, nor the link itself.
    case TargetKind::Link:
      result.kept.push_back({shown, "a link"});
      return result;
    case TargetKind::Other:
      result.kept.push_back({shown, "not a distribution file"});
      return result;
    case TargetKind::Folder:
      break;
  }
  std::vector<dos::DirEntry> entries;
  if (dos.ListDir(targetDir, entries) != dos::kOk) return result;
  std::sort(entries.begin(), entries.end(),
            [](const dos::DirEntry& a, const dos::DirEntry& b) { return a.name < b.name; });
  // Which entry each name is, decided before anything goes: once one of two
  // names differing in case is removed, DOS would reach the other by it.
  std::vector<std::string> names;
  for (const dos::DirEntry& entry : entries)
    names.push_back(DistributionName(dos, targetDir, entries, entry));
  // A plain file of the target that is the distribution's own file (not a
  // link to it) means the target is the distribution folder, or holds its
  // files under a second name: removing them would take the distribution.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!names[i].empty() && entries[i].kind == dos::DirEntry::Kind::File &&
        dos.SameFile(SourcePath(dos, names[i]), JoinToTarget(targetDir, names[i]))) {
      result.refusal = shown + " is the distribution folder itself; nothing is removed";
      return result;
    }
  }

  std::vector<std::string> removed;
  for (size_t i = 0; i < entries.size(); ++i) {
    const dos::DirEntry& entry = entries[i];
    if (names[i].empty() || entry.kind != dos::DirEntry::Kind::File) {
      result.kept.push_back({entry.name, KindReason(entry.kind)});
      continue;
    }
    if (std::string reason = RemoveIfDistribution(dos, targetDir, names[i], dryRun);
        !reason.empty()) {
      result.kept.push_back({entry.name, std::move(reason)});
    } else {
      removed.push_back(names[i]);
    }
  }
  for (const InstallFile& file : InstallFileList) {
    if (std::find(removed.begin(), removed.end(), file.name) != removed.end())
      result.removed.emplace_back(file.name);
  }
  // A drive's root stays, whatever it holds.
  if (result.kept.empty() && DeriveParentDir(targetDir) != targetDir && targetDir.size() > 3) {
    result.folderRemoved = dryRun || dos.RemoveDir(targetDir) == dos::kOk;
  }
  return result;
}

int RunUninstall(const std::string& target, bool dryRun, bool json, program::ProgramHost& host) {
  std::ostream& err = host.Err();
  // TARGET is read as a file of answers reads its target, in quotes so that
  // blanks and "#" are its own; what could end the quotes or the line is no
  // DOS path anyway.
  AnswerFile answers;
  std::string error;
  if (target.find_first_of("\"\r\n") != std::string::npos ||
      !AnswerFile::Parse("target = \"" + target + "\"\n", answers, error) || !answers.target) {
    err << kProgram << "--uninstall " << dos::EscapedText(target)
        << ": TARGET takes a full DOS path of at most 50 characters, such as C:\\PBOOK\n";
    return 2;
  }
  dos::Dos& dos = host.Drives();
  const UninstallResult result = Uninstall(dos, NormaliseTargetDir(*answers.target), dryRun);
  const std::string shown = dos::Cp437ToUtf8(result.targetDir);
  if (!result.refusal.empty()) {
    err << kProgram << result.refusal << "\n";
    return 1;
  }
  std::ostream& told = json ? err : host.Out();
  const std::string removes = dryRun ? "Would remove " : "Removed ";
  for (const std::string& name : result.removed)
    told << removes << dos::EscapedText(dos::Cp437ToUtf8(JoinToTarget(result.targetDir, name)))
         << "\n";
  if (result.folderRemoved) told << removes << "the folder " << dos::EscapedText(shown) << "\n";
  if (result.removed.empty() && result.kept.empty() && !result.folderRemoved)
    told << "Nothing of Dovrin Phone is in " << dos::EscapedText(shown) << "\n";
  for (const KeptEntry& kept : result.kept) {
    // TARGET itself, when it is kept, is named by its DOS path.
    const std::string path = kept.name == shown      ? shown
                             : shown.ends_with('\\') ? shown + kept.name
                                                     : shown + "\\" + kept.name;
    err << kProgram << (dryRun ? "would keep " : "kept ") << dos::EscapedText(path) << ": "
        << kept.reason << "\n";
  }
  if (json) host.Out() << UninstallJson(result, dos);
  return result.kept.empty() ? 0 : 1;
}

std::string UninstallJson(const UninstallResult& result, dos::Dos& dos) {
  const auto word = [](bool value) { return value ? std::string("true") : std::string("false"); };
  std::string host;
  const bool hasHost = dos.HostPath(result.targetDir, host) == dos::kOk;
  std::string json =
      "{\"dry_run\": " + word(result.dryRun) +
      ", \"target\": {\"dos\": " + config::JsonString(dos::Cp437ToUtf8(result.targetDir)) +
      ", \"host\": " + (hasHost ? config::JsonString(host) : "null") + "}, \"removed\": [";
  for (size_t i = 0; i < result.removed.size(); ++i)
    json += (i > 0 ? ", " : "") + config::JsonString(result.removed[i]);
  json += "], \"kept\": [";
  for (size_t i = 0; i < result.kept.size(); ++i) {
    json += std::string(i > 0 ? ", " : "") +
            "{\"name\": " + config::JsonString(result.kept[i].name) +
            ", \"reason\": " + config::JsonString(result.kept[i].reason) + "}";
  }
  json += "], \"folder_removed\": " + word(result.folderRemoved) +
          ", \"changed\": " + word(result.Changed()) + "}\n";
  return json;
}

}  // namespace install
