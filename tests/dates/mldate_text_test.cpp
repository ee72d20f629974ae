// Date texts as typed and as built: checking, keys, day-of-year forms.
#include <gtest/gtest.h>

#include "dates/mldate.h"

namespace {

// One typed date with the text that CHK_DATE must leave in its argument.
struct ChkCase {
  char format;
  const char* typed;
  const char* result;  // nullptr: the check fails
};

// In the five-digit forms the month has one digit and the day two: "12589" is 1 and 25 month
// first, but 12 and 5 day first. Four digits give one to each, and the year takes two throughout.
TEST(ChkDate, NormalisesOrRefusesTypedDates) {
  const ChkCase cases[] = {
      // Digits and separators in every accepted form.
      {'A', "123189", "12/31/89"},
      {'A', "123189  ", "12/31/89"},
      {'A', "12-31-89", "12/31/89"},
      {'A', "12/31-89", "12/31/89"},
      {'A', "12/31/89", "12/31/89"},
      {'A', "1/2/89", "01/02/89"},
      {'A', "1/2/89  ", "01/02/89"},
      {'A', "12/31/891", "12/31/89"},
      // Short digit forms split by the format.
      {'A', "12589", "01/25/89"},
      {'E', "12589", "12/05/89"},
      {'I', "89125", "89/01/25"},
      {'A', "1289", "01/02/89"},
      {'E', "1289", "01/02/89"},
      {'I', "8912", "89/01/02"},
      {'I', "89/1/2  ", "89/01/02"},
      {'I', "89/1/2 5", "89/01/02"},  // a year-first day is two digits only when they end the text
      // Month and day checked in the format's order.
      {'E', "31/12/89", "31/12/89"},
      {'E', "12/31/89", nullptr},
      {'I', "89/12/31", "89/12/31"},
      {'I', "89/31/12", nullptr},
      // Leap days and the every-year mark.
      {'A', "02/29/88", "02/29/88"},
      {'A', "02/29/00", "02/29/00"},
      {'A', "02/29/**", "02/29/**"},
      {'E', "29/02/**", "29/02/**"},
      {'I', "**/02/29", "**/02/29"},
      {'A', "02/29/89", nullptr},
      {'A', "02/30/**", nullptr},
      // Parts are copied as typed; blanks and a sign pass the number reader.
      {'A', "+1/ 2/89", "+1/ 2/89"},
      {'A', "-1/12/89", nullptr},
      // Out of range or malformed.
      {'A', "13/01/89", nullptr},
      {'A', "00/10/89", nullptr},
      {'A', "04/31/89", nullptr},
      {'A', "12/00/89", nullptr},
      {'A', "12/31", nullptr},
      {'A', "  /  /  ", nullptr},
      {'A', "1234/1/1", nullptr},
      {'A', "1/234/89", nullptr},
      {'A', "12//89", nullptr},
      {'A', "12/31/8", nullptr},
      {'A', "12/3x/89", nullptr},
      {'A', "12/31/*9", nullptr},
      {'A', "1231890", nullptr},
      {'I', "/12/25", nullptr},
      {'A', "", nullptr},
      // An unknown format code reads as month/day/year.
      {'X', "12589", "01/25/89"},
      {'X', "31/12/89", nullptr},
  };
  for (const auto& c : cases) {
    // CHK_DATE rewrites its argument in place, so each case starts from a fresh copy.
    std::string text = c.typed;
    const bool ok = dates::CHK_DATE(text, c.format);
    SCOPED_TRACE(std::string("format ") + c.format + " typed \"" + c.typed + "\"");
    EXPECT_EQ(ok, c.result != nullptr);
    // A refused text must come back exactly as typed, not half normalised.
    EXPECT_EQ(text, c.result ? c.result : c.typed);
  }
}

// The arguments stay month, day, year whatever the format; only the order in the text changes. An
// unknown code gives month first.
TEST(MakeDate, PadsEachPartInFormatOrder) {
  EXPECT_EQ(dates::MAKE_DATE(12, 31, 89, 'A'), "12/31/89");
  EXPECT_EQ(dates::MAKE_DATE(1, 2, 5, 'A'), "01/02/05");
  EXPECT_EQ(dates::MAKE_DATE(1, 2, 5, 'E'), "02/01/05");
  EXPECT_EQ(dates::MAKE_DATE(1, 2, 5, 'I'), "05/01/02");
  EXPECT_EQ(dates::MAKE_DATE(1, 2, 5, '?'), "01/02/05");
}

// The key is year, month, day with two digits each, so "2/1/89" typed day first gives 890102. Six
// digits without separators come back unchanged. Eight blanks stay eight, while the empty date
// with slashes gives six.
TEST(DateKeyOf, GivesYearMonthDayInEveryFormat) {
  struct {
    char format;
    const char* text;
    const char* key;
  } cases[] = {
      {'A', "12/31/89", "891231"}, {'E', "31/12/89", "891231"}, {'I', "89/12/31", "891231"},
      {'A', "1/2/89", "890102"},   {'E', "2/1/89", "890102"},   {'A', "12-31-89", "891231"},
      {'E', "891231", "891231"},   {'A', "        ", "        "}, {'A', "  /  /  ", "      "},
      {'Z', "12/31/89", "891231"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dates::DATE_KEY_OF(c.text, c.format), c.key) << c.format << " " << c.text;
}

// The year-day form is a two-digit year and a three-digit day of the year. 1 March is day 61 in
// 1988, a leap year, and day 60 in 1989.
TEST(YearDay, ConvertsBothWays) {
  struct {
    char format;
    const char* text;
    const char* year_day;
  } cases[] = {
      {'A', "01/01/89", "89001"}, {'A', "12/31/88", "88366"}, {'A', "12/31/89", "89365"},
      {'A', "03/01/88", "88061"}, {'A', "03/01/89", "89060"}, {'A', "02/29/00", "00060"},
      {'E', "31/12/88", "88366"}, {'I', "88/12/31", "88366"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dates::YEAR_DAY_OF(c.text, c.format), c.year_day) << c.text;
    // The way back must give the same text, so the rows in this table need two-digit parts.
    EXPECT_EQ(dates::DATE_OF_YEAR_DAY(c.year_day, c.format), c.text) << c.year_day;
  }
  // Every-year dates are reckoned in 1984, a leap year.
  EXPECT_EQ(dates::YEAR_DAY_OF("03/01/**", 'A'), "84061");
  // 31 days of January and 29 of February make day 60.
  EXPECT_EQ(dates::YEAR_DAY_OF("**/02/29", 'I'), "84060");
  // The every-year mark does not survive the round trip: the date comes back with the year 84.
  EXPECT_EQ(dates::DATE_OF_YEAR_DAY("84061", 'A'), "03/01/84");
}

// With neither a date nor a year-day to start from, both directions report weekday 0 and fill in
// nothing.
TEST(DateInfo, EmptyInputsLeaveEverythingAlone) {
  dates::DateSettings s;
  std::string text, year_day;
  EXPECT_EQ(dates::DATE_INFO('G', text, year_day, s).weekday, 0);
  EXPECT_EQ(dates::DATE_INFO('D', text, year_day, s).weekday, 0);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(year_day.empty());
}

// 'G' goes from the date text to the year-day, 'D' the other way. 25 December 1989 is day 334 + 25
// = 359.
TEST(DateInfo, MarksSelectedHolidays) {
  dates::DateSettings s;
  s.holiday_flags[9] = 'Y';  // Christmas Day
  std::string text = "12/25/89", year_day;
  auto info = dates::DATE_INFO('G', text, year_day, s);
  EXPECT_EQ(year_day, "89359");
  EXPECT_EQ(info.weekday_name, "MONDAY");
  EXPECT_EQ(info.holiday, "YES");
  // Cleared so that the text checked below can only come from the year-day.
  text.clear();
  year_day = "89360";
  info = dates::DATE_INFO('D', text, year_day, s);
  EXPECT_EQ(text, "12/26/89");
  // A day that is no holiday gives an empty text, not "NO".
  EXPECT_EQ(info.holiday, "");
}

// Only the stored eight blanks and the editor's empty date are blank; a
// typed "/" anywhere else must go through the check.
TEST(IsBlankDate, OnlyTheEmptyDateForms) {
  // Blanks alone count at these shorter lengths too, down to the empty string.
  for (const char* blank : {"        ", "  /  /  ", "", "  "}) EXPECT_TRUE(dates::is_blank_date(blank)) << blank;
  // With slashes the match is exact: "  /  /" lacks the last two blanks and is not blank.
  for (const char* typed : {"/       ", "//      ", "  /     ", "  /  /", "/", "      / ", "01/02/89"})
    EXPECT_FALSE(dates::is_blank_date(typed)) << typed;
}

// The parts are moved without being read as numbers, so the "**" year travels with them and the
// empty date keeps its form.
TEST(ConvertDateFormat, MovesThePartsOnly) {
  EXPECT_EQ(dates::convert_date_format("07/04/**", 'A', 'I'), "**/07/04");
  EXPECT_EQ(dates::convert_date_format("**/07/04", 'I', 'E'), "04/07/**");
  EXPECT_EQ(dates::convert_date_format("31/12/89", 'E', 'A'), "12/31/89");
  EXPECT_EQ(dates::convert_date_format("  /  /  ", 'A', 'I'), "  /  /  ");
}

// The arguments are year, month, day. The key ignores the format and keeps its leading zeros, as
// in "000109" for 9 January 2000.
TEST(Today, FollowsTheFormatAndKeepsAKey) {
  dates::DateSettings s;
  s.date_format = 'E';
  auto t = dates::TODAY(2024, 3, 5, s);
  EXPECT_EQ(t.date_text, "05/03/24");
  EXPECT_EQ(t.date_key, "240305");
  s.date_format = 'I';
  t = dates::TODAY(2000, 1, 9, s);
  EXPECT_EQ(t.date_text, "00/01/09");
  EXPECT_EQ(t.date_key, "000109");
}

// Both derived forms must be rebuilt from the typed dates, read in the settings' current format.
TEST(DeriveUserHolidays, KeysFollowTheCurrentFormat) {
  dates::DateSettings s;
  s.date_format = 'E';
  s.user_holidays[0] = "31/12/99";
  s.user_holidays[1] = "01/03/**";
  s.user_holidays[2] = "05/01/02";
  s.user_holiday_keys[3] = 12345;  // stale value of a now blank date
  dates::derive_user_holidays(s);
  EXPECT_EQ(s.user_holiday_year_days[0], "99365");
  EXPECT_EQ(s.user_holiday_keys[0], 99365);
  EXPECT_EQ(s.user_holiday_year_days[1], "84061");
  EXPECT_EQ(s.user_holiday_keys[1], 84061);
  // Day first, this is 5 January 2002. The text keeps the leading zero, while the numeric key
  // drops it and becomes 2005.
  EXPECT_EQ(s.user_holiday_year_days[2], "02005");
  EXPECT_EQ(s.user_holiday_keys[2], 2005);
  // A blank date must overwrite its old values: five blanks for the text and 0 for the key, or the
  // stale 12345 would remain.
  EXPECT_EQ(s.user_holiday_year_days[3], "     ");
  EXPECT_EQ(s.user_holiday_keys[3], 0);
}

}  // namespace
