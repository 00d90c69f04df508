#include "screen/program_host.h"

#include <fstream>
#include <sstream>

namespace screen {

bool ProgramHost::ReadHostFile(std::string_view hostPath, std::string& text) {
  std::ifstream in(std::string(hostPath), std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  if (!in || in.bad()) return false;
  text = std::move(read).str();
  return true;
}

bool ProgramHost::WriteHostFile(std::string_view hostPath, std::string_view text) {
  std::ofstream out(std::string(hostPath), std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace screen
