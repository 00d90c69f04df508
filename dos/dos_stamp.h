// DOS packed file date and time, and the calendar date of the date service.
//
// Packed stamp, 32 bits: high word the date (bits 15-9 year - 1980, bits 8-5
// month, bits 4-0 day), low word the time (bits 15-11 hour, bits 10-5 minute,
// bits 4-0 seconds / 2).
#pragma once

#include <cstdint>

namespace dos {

struct DosDate {
  uint16_t year = 1980;   // 1980 to 2107
  uint8_t month = 1;      // 1 to 12
  uint8_t day = 1;        // 1 to 31
  uint8_t dayOfWeek = 0;  // 0 Sunday to 6 Saturday
};

struct DosDateTime {
  uint16_t year = 1980;
  uint8_t month = 1, day = 1;
  uint8_t hour = 0, minute = 0, second = 0;  // second is rounded down to even
};

// A calendar time as a stamp can hold it: before 1980 gives 1980-01-01 at
// midnight, after 2107 the last stamp there is, and the seconds go down to even
// (a leap second counts as 59).
constexpr DosDateTime ClampedDateTime(int year, int month, int day, int hour, int minute,
                                      int second) {
  if (year < 1980) return {};
  if (year > 2107) return {2107, 12, 31, 23, 59, 58};
  DosDateTime t;
  t.year = static_cast<uint16_t>(year);
  t.month = static_cast<uint8_t>(month);
  t.day = static_cast<uint8_t>(day);
  t.hour = static_cast<uint8_t>(hour);
  t.minute = static_cast<uint8_t>(minute);
  t.second = static_cast<uint8_t>((second > 59 ? 59 : second) / 2 * 2);
  return t;
}

constexpr uint32_t PackStamp(const DosDateTime& t) {
  const uint32_t date = (static_cast<uint32_t>(t.year - 1980) << 9) | (t.month << 5) | t.day;
  const uint32_t time = (t.hour << 11) | (t.minute << 5) | (t.second / 2);
  return (date << 16) | time;
}

constexpr DosDateTime UnpackStamp(uint32_t stamp) {
  DosDateTime t;
  const uint32_t date = stamp >> 16, time = stamp & 0xFFFF;
  t.year = static_cast<uint16_t>(1980 + (date >> 9));
  t.month = static_cast<uint8_t>((date >> 5) & 0x0F);
  t.day = static_cast<uint8_t>(date & 0x1F);
  t.hour = static_cast<uint8_t>(time >> 11);
  t.minute = static_cast<uint8_t>((time >> 5) & 0x3F);
  t.second = static_cast<uint8_t>((time & 0x1F) * 2);
  return t;
}

}  // namespace dos
