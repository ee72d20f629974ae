/*
 * Draws one month as a grid of days and, in mode 'S', steps through the months with the arrow
 * keys. SHOW_CALENDAR holds the month as an eight-character date text and reads and replaces its
 * parts at the offsets positions gives for the format. An arrow key rewrites month and year in
 * that text, and the loop then works out the first weekday through DATE_INFO and draws again.
 * HOLIDAY_ON_DATE picks out the days to colour as holidays.
 */
#include "dates/calendar.h"

namespace dates {
namespace {

namespace key = platform::key;

constexpr console::Attr kGround = 0x0D;
constexpr console::Attr kTitleBand = 0x0E;
constexpr console::Attr kHeaderColour = 0x30;
constexpr console::Attr kHeaderMono = 0x70;
constexpr console::Attr kDayCell = 0x06;
constexpr console::Attr kHoliday = 0x0C;
constexpr console::Attr kToday = 0x70;
constexpr std::string_view kWeekdayLetters = "  S   M   T   W   T   F   S";
constexpr char kArrowLeft = '\x1B';
constexpr char kArrowRight = '\x1A';

// Where the two-character parts stand in a DATE_TEXT (0-based).
struct Positions {
  std::size_t month, day, year;
};
Positions positions(char date_format) {
  switch (effective_format(date_format)) {
    case 'E': return {3, 0, 6};
    case 'I': return {3, 6, 0};
    default: return {0, 3, 6};
  }
}

// Exactly eight characters, so that every part can be read and replaced.
std::string eight(std::string_view text) {
  std::string s(text.substr(0, 8));
  s.resize(8, ' ');
  return s;
}

int value_of(std::string_view digits) {
  int v = 0;
  for (char c : digits)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

std::string two_digits(int n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

struct Calendar {
  console::Console& con;
  const console::ATTR_MAP& attr_map;
  const DateSettings& s;
  int top, left;

  void arrow_cells_blank() {
    con.CLEAR_WINDOW(attr_map[kGround], top, left + 7, top, left + 7);
    con.CLEAR_WINDOW(attr_map[kGround], top, left + 23, top, left + 23);
  }

  // today_day: TODAY's day text when TODAY lies in this month, else empty.
  void draw(int month, int year, std::string_view year_text, int first_weekday, std::string_view today_day) {
    const int days = days_in_month(month, year);
    con.CLEAR_WINDOW(attr_map[kGround], top, left, top + kCalendarRows - 1, left + kCalendarCols - 1);
    con.SET_ATTR(attr_map[kTitleBand], top, left + 8, top, left + 22);
    con.SET_ATTR(attr_map[con.IS_COLOR() ? kHeaderColour : kHeaderMono], top + 1, left + 1, top + 1, left + 29);
    con.WRITE_AT(top + 1, left + 1, kWeekdayLetters);
    con.WRITE_AT(top, left + 9,
                 std::string(CALENDAR_MONTHS[month - 1]).append(" '").append(year_text).append("       "));

    int counter = 0;
    for (int week = 0; week < 6; ++week) {
      const int row = top + 2 + week;
      // A 31-day month starting on weekday 7 has day 1 in the first row and 2 to 29 in the next
      // four, so the sixth row needs only two cells.
      const int last_weekday = week == 5 ? 3 : 7;  // six rows hold any month
      for (int w = 1; w <= last_weekday; ++w) {
        // Weekday 1 starts at left + 2 and weekday 7 at left + 26, which puts the units digit
        // under its weekday letter.
        const int col = left + 4 * w - 2;
        con.CLEAR_WINDOW(attr_map[kDayCell], row, col, row, col + 2);
        // The cell is cleared before this test and the next, so cells outside the month get the
        // day colour too. The counter starts only at the first weekday.
        if (week == 0 && w < first_weekday) continue;
        if (++counter > days) continue;
        if (HOLIDAY_ON_DATE(month, counter, year, w, s))
          con.SET_ATTR(attr_map[kHoliday], row, col, row, col + 1);
        // Set after the holiday colour, so a holiday that is today shows as today. The number
        // written next leaves both attributes alone.
        if (!today_day.empty() && two_digits(counter) == today_day)
          con.SET_ATTR(attr_map[kToday], row, col, row, col + 1);
        con.WRITE_AT(row, col, counter < 10 ? " " + std::to_string(counter) : std::to_string(counter));
      }
    }
  }
};

}  // namespace

void SHOW_CALENDAR(console::Console& con, const console::ATTR_MAP& attr_map, const DateSettings& s,
                   std::string_view today, std::string& calendar_date, std::string date, int top, int left,
                   char mode, platform::KeyCode* ended_by) {
  const Positions at = positions(s.date_format);
  const std::string now = eight(today);
  auto part = [](const std::string& text, std::size_t pos) { return text.substr(pos, 2); };
  // Both returns below show the cursor again; a further return would have to do the same.
  con.hide_cursor();

  date = eight(date);
  // With the day set to 01, DATE_INFO gives the weekday of the first and calendar_date names the
  // first of the month.
  date.replace(at.day, 2, "01");
  Calendar cal{con, attr_map, s, top, left};
  bool on_screen = mode == 'S';  // in the dialogue the caller has drawn the first month
  for (;;) {
    int month = value_of(part(date, at.month));
    if (month < 1 || month > 12) {  // never from the screens; show something sensible
      month = 1;
      date.replace(at.month, 2, "01");
    }
    const int year = value_of(part(date, at.year));
    // DATE_INFO takes its texts by reference, so it works on a copy and the loop's date stays its
    // own.
    std::string probe = date, year_day;
    const int first_weekday = DATE_INFO('G', probe, year_day, s).weekday;
    calendar_date = date;

    if (!on_screen) {
      // The month and year are compared as text, which is why today must be in the same format as
      // date.
      const bool today_here = part(date, at.month) == part(now, at.month) && part(date, at.year) == part(now, at.year);
      cal.draw(month, year, part(date, at.year), first_weekday, today_here ? part(now, at.day) : std::string());
    }
    on_screen = false;
    if (mode != 'S') {
      con.show_cursor();
      return;
    }

    cal.arrow_cells_blank();
    con.WRITE_AT(top, left + 7, std::string(1, kArrowLeft));
    con.WRITE_AT(top, left + 23, std::string(1, kArrowRight));
    con.SET_CURSOR(top, left + 1);
    const platform::KeyCode k = con.WAIT_KEY();
    // The year wraps within two digits: Left from January 00 gives December 99, and Right from
    // December 99 gives January 00.
    int m = month, y = year % 100;
    if (k == key::Left) {
      if (--m < 1) {
        m = 12;
        y = y == 0 ? 99 : y - 1;
      }
    } else if (k == key::Right) {
      if (++m > 12) {
        m = 1;
        y = y == 99 ? 0 : y + 1;
      }
    } else {
      // Blank arrows show that the dialogue has ended; the month itself stays on the screen.
      cal.arrow_cells_blank();
      con.show_cursor();
      if (ended_by) *ended_by = k;
      return;
    }
    date.replace(at.month, 2, two_digits(m));
    date.replace(at.year, 2, two_digits(y));
  }
}

}  // namespace dates
