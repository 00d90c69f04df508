// Where the installer's answers come from. The flow shows every screen itself
// and asks an AnswerSource only for the answer: the keyboard gives it as the
// program without options runs (keyboard_answers.h), a file of answers gives
// it without a terminal (scripted_answers.h), and a recording keyboard writes
// the answers given into such a file (recording_answers.h). So each step has
// one implementation, whoever answers it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace install {

struct Installer;

// The questions, by the text that asks them.
enum class Question : uint8_t {
  Install,        // "Do you wish to install Dovrin Phone at this time (Y/N)?"
  DefaultPath,    // "Is this acceptable?(Y/N)... " under the default path
  InvalidParent,  // "is NOT a valid path! Continue Installation?(Y/N)... "
  Root,           // "is the root directory. Proceed with installation?(Y/N)"
  Existing,       // "already exists! Continue installation?(Y/N)... "
  NoSpace,        // "Press any key to end installation."
  TransferError,  // "Press any key to abort... "
  Dialing,        // "Do you wish to enable dialing support?(Y/N)..."
  Modem,          // "Do you have a modem?(Y/N)..."
  Port,           // "Which serial port does your modem use?"
  ChangeIrq,      // "Do you wish to change it? (Y/N)..." under the default IRQ
  DialMethod,     // "Does your modem use Pulse or Tone dialing?"
  Documentation,  // "Do you care to read the documentation at this time(Y/N)?... "
  Exit,           // "  Press any key to exit the installation program... "
};

// The messages that wait for any key and leave it unread.
enum class Notice : uint8_t {
  ExeDefective,  // "Unable to modify exe file"
  NoDialing,     // "Sorry. You cannot enable dialing support."
  Stored,        // "Your configuration has been stored successfully."
};

// What the flow does or meets without asking.
enum class Event : uint8_t {
  CannotCreate,    // detail: TargetDir, which could not be made
  FileCopied,      // detail: the file's name; number: the percentage now reached
  FileSame,        // as FileCopied, for a file already the distribution's, not copied
  FileKept,        // as FileCopied, for the user's changed data file, not replaced
  TransferFailed,  // detail: the file's name; the error screen follows
  StoreFailed,     // detail: the path of ZOV.EXE; number: the patcher's status
};

class AnswerSource {
 public:
  virtual ~AnswerSource() = default;

  // The key that answers question; keys lists the keys it takes (any key
  // when empty). The flow acts on the key as on a key pressed.
  virtual uint8_t Key(Installer& in, Question question, std::string_view keys) = 0;
  // Returns once a key is there to answer whatever is asked next.
  virtual void WaitForKey(Installer& in, Notice notice) = 0;
  // The entry of the target directory: target holds the text the field starts
  // with and receives the entry (left unchanged when the entry is abandoned).
  virtual void EditTarget(Installer& in, std::string& target) = 0;
  // One line typed as the new IRQ; asked again while the flow refuses it.
  virtual std::string IrqLine(Installer& in) = 0;
  // The screen shows these; only an answer source without one needs them.
  virtual void Tell(Installer& /*in*/, Event /*event*/, std::string_view /*detail*/,
                    int /*number*/) {}
};

}  // namespace install
