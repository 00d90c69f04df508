#include "install/settings_step.h"

#include <optional>
#include <string>

#include "common/exe_patcher.h"
#include "common/setting_values.h"
#include "install/documentation.h"
#include "install/file_copier.h"

namespace install {
namespace {

constexpr uint8_t kTextAttr = 0x8E;
constexpr uint8_t kOfferAttr = 0x8A;
constexpr uint8_t kStoreFailedAttr = 0x04;
constexpr int kStoreFailedPause = 3000;
// The prompt's 21 characters, centred in 69 columns, fill columns 25 to 45, so typing starts right
// behind it at 46.
constexpr int kIrqCol = 46, kIrqRow = 3;
constexpr int kDefaultIrqCol = 33, kDefaultIrqRow = 3;

void ReadNewIrq(Installer& in) {
  screen::Screen& screen = in.screen;
  in.ClearWindow();
  in.WriteCentred("Enter the new IRQ... ", kIrqRow, kTextAttr);
  for (;;) {
    screen.NormalCursor();
    screen.GotoXY(kIrqCol, kIrqRow);
    // An empty line only moves the entry to the next row; a rejected one is
    // typed over from the same place.
    std::string line;
    do {
      line = in.answers.IrqLine(in);
    } while (FirstWord(line).empty());
    screen.HiddenCursor();
    if (const std::optional<uint8_t> irq = IrqOfLine(line)) {
      in.Block.SetComIrq(*irq);
      return;
    }
  }
}

void AskDialingSupport(Installer& in) {
  in.ClearWindow();
  in.WriteCentred("Do you wish to enable dialing support?(Y/N)...", 3, kTextAttr);
  // Declining here or at the next question leaves the modem fields of the block as they were
  // loaded.
  if (!IsYes(in.Ask(Question::Dialing, "YyNn"))) return;
  in.ClearWindow();
  in.WriteCentred("Do you have a modem?(Y/N)...", 2, kTextAttr);
  if (IsYes(in.Ask(Question::Modem, "YyNn"))) {
    in.Block.SetModemPresent(1);
    InstallerModemSetup(in);
    return;
  }
  in.ClearWindow();
  in.WriteCentred("Sorry. You cannot enable dialing support.", 3, kTextAttr);
  in.WriteCentred("Press any key to continue...", 6, kTextAttr);
  in.WaitForKey(Notice::NoDialing);
}

// Stores the block, or with a plan only a block that differs from the one
// loaded (in a dry run none); the status is the store's, or what a store would
// have met.
uint16_t StoreChanged(Installer& in, common::ExePatcher& patcher,
                      const common::SettingsBlock& loaded) {
  InstallPlan* plan = in.plan;
  const bool unchanged =
      patcher.IsOpen() && patcher.Status() == 0 && in.Block.Bytes() == loaded.Bytes();
  if (plan) plan->settings = in.Block;
  if (!plan || (!plan->dryRun && !unchanged)) {
    patcher.Store(patcher.FoundOffset(), in.Block.data(), common::SettingsBlockSize);
    const uint16_t status = patcher.TakeStatus();
    if (plan) plan->settingsWritten = status == 0;
    return status;
  }
  if (const uint16_t status = patcher.TakeStatus(); status != 0) return status;
  if (!patcher.IsOpen()) return common::kIoErrorOffset + dos::kFileNotOpen;
  plan->settingsWritten = !unchanged;  // in a dry run: would be written
  return 0;
}

void StoreSettings(Installer& in, common::ExePatcher& patcher, const std::string& exePath,
                   const common::SettingsBlock& loaded) {
  const uint16_t stored = StoreChanged(in, patcher, loaded);
  in.ClearWindow();
  if (const uint16_t status = stored; status != 0) {
    in.WriteCentred("Error storing configuration data", 3, kStoreFailedAttr);
    in.Tell(Event::StoreFailed, exePath, status);
    in.screen.Delay(kStoreFailedPause);
    return;
  }
  in.WriteCentred("Your configuration has been stored successfully.", 3, kTextAttr);
  in.WriteCentred("Press any key to continue...", 5, kTextAttr);
  in.WaitForKey(Notice::Stored);
}

[[noreturn]] void FinalExit(Installer& in) {
  screen::Screen& screen = in.screen;
  screen.NormalCursor();
  screen.RestoreStartupAttr();
  screen.SetBlink(true);
  screen.ClrScr();
  // The background goes last, after the windows lying on it, since erasing it brings back the
  // screen found at start.
  in.MessageWindow.Erase();
  in.TitleWindow.Erase();
  in.BackgroundWindow.Erase();
  dos::EndProgram(0);
}

// The ZOV.EXE opened must be the file the copy wrote, with no other name:
// another file put under its name since (a hard link to another ZOV.EXE) is
// not configured in its place. Checked on the patcher's own handle, so what
// is checked is what would be written.
void RefuseAnotherFile(Installer& in, common::ExePatcher& patcher, const std::string& exePath) {
  if (!in.CopiedExe || !patcher.IsOpen()) return;
  dos::FileIdentity opened;
  if (in.dos.Identify(patcher.FileHandle(), opened) == dos::kOk && opened.links == 1 &&
      opened.SameFileAs(*in.CopiedExe))
    return;
  patcher.Close();
  dos::EndProgram(1, "another program put another file in place of " + exePath +
                         " after it was copied; it was not configured: check that folder and "
                         "install again");
}

}  // namespace

// Returns a view into line, so line has to outlive the result. A line of blanks and tabs gives an
// empty view; "  7 x" gives "7".
std::string_view FirstWord(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  return line.substr(0, line.find_first_of(" \t"));
}

std::optional<uint8_t> IrqOfLine(std::string_view line) {
  return common::ComIrqOf(FirstWord(line));
}

void RunSettingsStep(Installer& in) {
  // The patcher leaves every failure in its status, so a block that was not
  // found or not loaded is never stored.
  common::ExePatcher patcher(in.dos);
  const std::string exePath = JoinToTarget(in.TargetDir, "ZOV.EXE");
  // A dry run copied nothing: the block it would change is the one the copy
  // would bring, and it is only read.
  const bool dryRun = in.plan && in.plan->dryRun;
  const PlannedFile* planned = in.plan ? in.plan->File("ZOV.EXE") : nullptr;
  const bool fromSource = dryRun && planned && planned->action == FileAction::Copied;
  const std::string loadPath = fromSource ? SourcePath(in.dos, "ZOV.EXE") : exePath;
  const bool found =
      patcher.OpenAndFind(loadPath, common::StampMode::LeaveToSystem, in.Block.Id(), common::IdSize,
                          dryRun ? dos::Access::ReadOnly : dos::Access::ReadWrite);
  RefuseAnotherFile(in, patcher, exePath);
  if (found) {
    patcher.Load(patcher.FoundOffset(), in.Block.data(), common::SettingsBlockSize);
  } else {
    in.ClearWindow();
    in.WriteCentred("Unable to modify exe file", 3, kTextAttr);
    in.WriteCentred("Your copy of Dovrin Phone may be defective.", 4, kTextAttr);
    in.WriteCentred("Press any key to continue...", 6, kTextAttr);
    in.WaitForKey(Notice::ExeDefective);
  }
  const common::SettingsBlock loaded = in.Block;
  if (in.plan && patcher.IsOpen() && patcher.Status() == 0) in.plan->settingsLoaded = loaded;
  in.Block.SetDataFilePath(JoinToTarget(in.TargetDir, "EXAMPLE.D@T"));
  AskDialingSupport(in);
  StoreSettings(in, patcher, exePath, loaded);
  patcher.Close();

  in.ClearWindow();
  in.WriteCentred("The installation is complete.", 3, kTextAttr);
  in.WriteCentred("Do you care to read the documentation at this time(Y/N)?... ", 5, kOfferAttr);
  if (IsYes(in.Ask(Question::Documentation, "YyNn"))) ShowDocumentation(in);

  in.ClearWindow();
  in.WriteCentred("  Press any key to exit the installation program... ", 3, kTextAttr);
  in.Ask(Question::Exit);
  FinalExit(in);
}

void InstallerModemSetup(Installer& in) {
  screen::Screen& screen = in.screen;
  in.ClearWindow();
  in.WriteCentred("Which serial port does your modem use?", 2, kTextAttr);
  for (int port = 1; port <= 4; ++port) {
    const std::string digit = std::to_string(port);
    in.WriteCentred(digit + ") Serial port  " + digit, port + 2, kTextAttr);
  }
  const uint8_t port = common::ComPortOfKey(in.Ask(Question::Port, "1234")).value_or(0);
  in.Block.SetComPort(port);

  in.ClearWindow();
  const int defaultIrq = common::DefaultIrq(port);
  in.WriteCentred("The default IRQ for Com Port " + std::to_string(port) + " is", 2, kTextAttr);
  in.WriteCentred("IRQ         ", 3, kTextAttr);
  screen.GotoXY(kDefaultIrqCol, kDefaultIrqRow);
  screen.TextColor(4);
  screen.TextBackground(7);
  screen.Write(" " + std::to_string(defaultIrq) + " ");
  in.WriteCentred("Do you wish to change it? (Y/N)...", 4, kTextAttr);
  // The default shown is not stored: declining keeps ComIrq as loaded.
  if (IsYes(in.Ask(Question::ChangeIrq, "YyNn"))) ReadNewIrq(in);

  in.ClearWindow();
  in.WriteCentred("Does your modem use Pulse or Tone dialing?", 2, kTextAttr);
  in.WriteCentred("P)ulse", 4, kTextAttr);
  in.WriteCentred("T)one ", 5, kTextAttr);
  const auto method = common::DialMethodOfKey(in.Ask(Question::DialMethod, "PpTt"));
  in.Block.SetDialPrefix(common::DialPrefixOf(method.value_or(common::DialMethod::Pulse)));
}

}  // namespace install
