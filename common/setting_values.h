// The values of the modem fields, each with one rule for every place that
// takes one: the keys of both programs' dialogs, the IRQ typed into the
// installer, a file of installer answers and the recording that writes one,
// and ZOVCFIG --set. A value one of them takes, the others take alike, so a
// recording always replays and a script may give what a person typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace common {

inline constexpr uint8_t kLowestComPort = 1, kHighestComPort = 4;
inline constexpr uint8_t kLowestComIrq = 1, kHighestComIrq = 15;

// The port that a key chooses: the digits 1 to 4.
std::optional<uint8_t> ComPortOfKey(uint8_t key);
// The port that text names: a decimal number from 1 to 4 in digits only
// (leading zeros too: "03"), alone or after COM in either case ("COM3", as a
// report shows it).
std::optional<uint8_t> ComPortOf(std::string_view text);

// The IRQ that text names: a decimal number from 1 to 15 in digits only.
// Leading zeros are taken, as many as there are ("000015" is 15); a sign, a
// blank or any other character is not.
std::optional<uint8_t> ComIrqOf(std::string_view text);

enum class DialMethod : uint8_t { Tone, Pulse };

// The method that a key chooses: T or t tone, P or p pulse.
std::optional<DialMethod> DialMethodOfKey(uint8_t key);
// The method that text names, in either case: tone or ATDT, pulse or ATDP.
std::optional<DialMethod> DialMethodOf(std::string_view text);
// The dial prefix the method writes: "ATDT" or "ATDP".
std::string_view DialPrefixOf(DialMethod method);
// Its name as a file of answers writes it: "tone" or "pulse".
std::string_view DialMethodName(DialMethod method);

}  // namespace common
