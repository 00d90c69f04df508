/*
 * Turns a filled InstallPlan into one JSON object or into text for a dry run. Both take the
 * decisions from the plan and go back to the Dos for host paths and, in the JSON, for sizes and
 * digests, which are read from disk while the report is built. The report must therefore be made
 * after the run, when the plan is complete and copied files are in place.
 */
#include "install/install_report.h"

#include <optional>

#include "config/settings_report.h"
#include "dos/code_page_437.h"
#include "install/file_copier.h"
#include "install/file_match.h"

namespace install {
namespace {

std::string Word(bool value) {
  return value ? "true" : "false";
}

// SettingsJson without its line feed, to stand inside another object.
std::string SettingsObject(const std::optional<common::SettingsBlock>& block) {
  if (!block) return "null";
  std::string json = config::SettingsJson(block->data());
  if (json.ends_with('\n')) json.pop_back();
  return json;
}

// An empty string stands for a path that could not be translated; the JSON then shows null and the
// text leaves the parentheses out.
std::string HostPathOf(dos::Dos& dos, const std::string& dosPath) {
  std::string host;
  return dos.HostPath(dosPath, host) == dos::kOk ? host : std::string();
}

// The file whose size and digest stand for name: the target's, or in a dry
// run the distribution's for a file that would be copied.
std::optional<FileFacts> FactsOf(const InstallPlan& plan, const PlannedFile& file, dos::Dos& dos) {
  // In a dry run a file marked Copied is not in the target yet, or a different one may be, so its
  // facts come from the source. Same and Kept files are read from the target in either kind of
  // run.
  const bool fromSource = plan.dryRun && file.action == FileAction::Copied;
  return ReadFileFacts(
      dos, fromSource ? SourcePath(dos, file.name) : JoinToTarget(plan.targetDir, file.name));
}

}  // namespace

std::string InstallJson(const InstallPlan& plan, dos::Dos& dos) {
  std::string json = "{\"dry_run\": " + Word(plan.dryRun) + ", \"target\": ";
  if (plan.targetDir.empty()) {
    json += "null, \"folder\": null";
  } else {
    const std::string host = HostPathOf(dos, plan.targetDir);
    json += "{\"dos\": " + config::JsonString(dos::Cp437ToUtf8(plan.targetDir)) +
            ", \"host\": " + (host.empty() ? "null" : config::JsonString(host)) +
            "}, \"folder\": " + (plan.folderMade ? "\"made\"" : "\"existing\"");
  }
  json += ", \"files\": [";
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& file = plan.files[i];
    const std::optional<FileFacts> facts = FactsOf(plan, file, dos);
    if (i > 0) json += ", ";
    json += "{\"name\": " + config::JsonString(file.name) +
            ", \"size\": " + (facts ? std::to_string(facts->size) : "null") +
            ", \"sha256\": " + (facts ? "\"" + facts->sha256 + "\"" : "null") + ", \"action\": \"" +
            std::string(ActionWord(file.action)) + "\"}";
  }
  json += "], \"settings\": " + SettingsObject(plan.settings) +
          ", \"settings_before\": " + SettingsObject(plan.settingsBefore) +
          ", \"changed\": " + Word(plan.Changed()) + "}\n";
  return json;
}

std::string InstallPlanText(const InstallPlan& plan, dos::Dos& dos) {
  if (plan.targetDir.empty()) return "Nothing would change.\n";
  std::string text = "Folder " + dos::Cp437ToUtf8(plan.targetDir);
  if (const std::string host = HostPathOf(dos, plan.targetDir); !host.empty())
    text += " (" + host + ")";
  text += plan.folderMade ? ": would be made\n" : ": already there\n";
  for (const PlannedFile& file : plan.files) {
    text += file.name + ": ";
    switch (file.action) {
      case FileAction::Copied:
        text += file.existed ? "replaced\n" : "new\n";
        break;
      case FileAction::Same:
        text += "the same\n";
        break;
      case FileAction::Kept:
        text += "kept: it differs from the distribution's\n";
        break;
    }
  }
  // A target without an earlier ZOV.EXE has no settingsBefore; the block the settings step loaded
  // then serves as the old side, so a first installation lists what the answers change in it.
  const std::optional<common::SettingsBlock>& before =
      plan.settingsBefore ? plan.settingsBefore : plan.settingsLoaded;
  if (before && plan.settings) {
    const std::string changes = config::SettingsChanges(before->data(), plan.settings->data());
    text += changes.empty() ? "No setting would change.\n" : changes;
  }
  // This asks more than the line about settings: a copied file or a new folder also makes Changed
  // true, so an unchanged block with one replaced file prints only "No setting would change."
  if (!plan.Changed()) text += "Nothing would change.\n";
  return text;
}

}  // namespace install
