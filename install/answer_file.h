// The answers of one installation as a text file, for --answers and --record:
// lines "name = value" (blanks around "=" optional, names in either case), a
// "#" at the start of a line or after a blank starts a comment, blank lines
// are ignored. A value in double quotes is taken as it stands between them,
// blanks and "#" included. The names and the values each takes:
//
//   install   yes or no: the answer to the welcome question (none: yes)
//   target    the path typed into the entry field (none: accept C:\PBOOK)
//   existing  yes or no: install into a directory that already exists
//   root      yes or no: install into a drive's root directory
//   dialing   yes or no: enable dialing support (none: no)
//   modem     yes or no: a modem is there
//   port      the serial port, 1 to 4 (or COM1 to COM4)
//   irq       default (keep the IRQ loaded) or a number from 1 to 15
//   dial      tone or pulse (or ATDT or ATDP)
//
// port, irq and dial go by the rules of common/setting_values.h, which the
// installer's keys and IRQ entry follow too; a recording writes them as
// "port = 3", "irq = 15" and "dial = tone".
//
// A leading UTF-8 byte-order mark is passed over. Every value is checked here
// for its kind and range, a target for being a full DOS path ("D" names the
// root of D:) that fits the entry field (IsTargetEntry); what depends on the
// drives (a parent that exists, room on the disk) is for the question it
// answers. Texts are UTF-8 in the file and code page 437 in AnswerFile.
//
// A file that opens with the recording's heading (Text) is a recording: the
// heading says that a question without an answer stops the installation, so
// for a recording none of the answers above has a default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace install {

struct AnswerFile {
  std::optional<std::string> target;
  std::optional<bool> install, existing, root, dialing, modem;
  std::optional<std::string> port;
  std::optional<std::string> irq;  // "default" or digits
  std::optional<char> dial;        // 'T' or 'P'
  bool recorded = false;           // opened with the recording's heading

  // Reads text into answers; false with the reason ("line 3: ...") for the
  // first unknown name, malformed line, value of the wrong kind or name given
  // twice. answers is changed only on success.
  static bool Parse(std::string_view text, AnswerFile& answers, std::string& error);
  // The file that Parse reads back as these answers, a recording.
  std::string Text() const;
};

}  // namespace install
