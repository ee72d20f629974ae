/*
 * Draws the parameter screen and lets the user change the tracker's parameter record from the
 * keyboard. A loop marks the current entry with a pointer, takes a key and either moves the
 * pointer or alters the entry under it. The drive and heading entries run input loops of their
 * own, whose outcome is turned into a key so that one handler decides every move. Toggles change
 * the record at once, while printer codes, the drive and a holiday date are edited in a copy that
 * is normalised before it is stored. Leaving needs at least one work day.
 */
#include "tracker/settings.h"

#include <algorithm>
#include <array>

#include "console/boxchars.h"
#include "console/fldedit.h"
#include "tracker/help.h"
#include "tracker/reports/destination.h"

namespace tracker {

namespace key = platform::key;
using console::Attr;
using platform::KeyCode;

namespace {

// Colours of the screen (names of ATTR_MAP entries).
constexpr Attr kChosen = 0x70;
constexpr Attr kNotChosen = 0x07;
constexpr Attr kPointer = 0x0D;
constexpr Attr kErrorLine = 0x0C;
// The light red of the error line with the high bit of the attribute set, which makes the text
// blink.
constexpr Attr kErrorBlink = 0x8C;
constexpr Attr kPlain = 0x07;
constexpr Attr kFrame = 0x0B;
constexpr Attr kLabel = 0x0E;
constexpr Attr kTitle = 0x1F;
constexpr Attr kPrompt = 0x0F;
constexpr Attr kKeys = 0x0A;
constexpr Attr kTeachBox = 0x1F;

constexpr std::uint8_t kRightArrow = 0x1A;
constexpr std::uint8_t kSingleDownTee = 0xC2;  // joins a vertical divider to the line above it
constexpr std::uint8_t kSingleUpTee = 0xC1;
constexpr std::uint8_t kDoubleLeftJoin = 0xC7;
constexpr std::uint8_t kDoubleRightJoin = 0xB6;

// Each pointer column lies one to the left of its column of holidays, so adding 1 gives the text
// column: 45, 57 and 69 lead to the user dates at 46, 58 and 70, which GET_HOL relies on.
constexpr std::array<int, 5> kHolidayPointerColumns = {1, 23, 45, 57, 69};
constexpr std::array<int, 3> kUserHolidayColumns = {46, 58, 70};
constexpr int kCodeColumn = 55;
// Six groups of three digits with a blank between them take 23 columns, 55 to 77.
constexpr int kLastCodeColumn = 77;
constexpr int kDriveRow = 19;
constexpr int kDriveColumn = 29;
// The most of a stored drive the screen shows, so that the frame stays whole.
constexpr int kDriveShown = 79 - kDriveColumn;

constexpr std::string_view kHolidayPrompt = "  *  PRESS 'S' TO SELECT HOLIDAY:  *  ";
constexpr std::string_view kWorkDayPrompt = "  *  PRESS 'S' TO SELECT WORK DAY:  *  ";

std::string ch(std::uint8_t c) { return std::string(1, static_cast<char>(c)); }

// The holiday flags as today's layout reads them; a flag text of the earlier
// 18-character layout is read through its conversion, a short one as "N".
bool holiday_chosen(const PARAM_RECORD& p, int k) {
  // Works on a copy, since drawing must not change the record. For the old layout the flag is set
  // on a scratch record only for its side effect, the conversion of the text. k counts from 1, so
  // flag k is character k - 1, and a k past the end of the text reads as not chosen.
  std::string flags = p.date_settings.holiday_flags;
  if (flags.size() == kOldHolidayFlags) {
    PARAM_RECORD converted;
    converted.date_settings.holiday_flags = flags;
    set_holiday_flag(converted, kHolidayFlags, false);  // position 26 is not used
    flags = converted.date_settings.holiday_flags;
  }
  return static_cast<std::size_t>(k) <= flags.size() && flags[static_cast<std::size_t>(k - 1)] == 'Y';
}

// A text shorter than seven characters counts its missing days as days off; select() pads it
// before it changes one.
bool work_day(const PARAM_RECORD& p, int i) {
  const std::string& d = p.date_settings.work_days;
  return static_cast<std::size_t>(i) < d.size() && d[static_cast<std::size_t>(i)] == 'Y';
}

bool no_work_days(const PARAM_RECORD& p) { return p.date_settings.work_days.find('Y') == std::string::npos; }

void paint(Tracker& t, bool chosen, int row, int left, int right) {
  t.con.SET_ATTR(t.map[chosen ? kChosen : kNotChosen], row, left, row, right);
}

// k runs from 1 to 25 down the columns, five to a column. For k = 13 the group is 12 / 5 = 2 and
// the row 12 % 5 + 3 = 5, so the first user column is painted at row 5, columns 46 to 53. select()
// computes the reverse and must stay in step.
void COLOR_HOL(Tracker& t, int k) {
  const int group = (k - 1) / 5;  // 0, 1 standard; 2-4 user holidays
  const int row = (k - 1) % 5 + 3;
  static constexpr std::array<int, 5> left = {2, 24, 46, 58, 70};
  static constexpr std::array<int, 5> right = {20, 42, 53, 65, 77};
  paint(t, holiday_chosen(t.params, k), row, left[static_cast<std::size_t>(group)],
        right[static_cast<std::size_t>(group)]);
}

// The painted strip is the three-letter name and one blank on each side: Sunday's name stands at
// 29 to 31 and the strip runs from 28 to 32.
void COLOR_DAY(Tracker& t, int i) { paint(t, work_day(t.params, i), 9, 28 + 5 * i, 32 + 5 * i); }

void COLOR_FORMAT(Tracker& t) {
  const char f = dates::effective_format(t.params.date_settings.date_format);
  paint(t, f == 'A', 12, 15, 24);
  paint(t, f == 'E', 12, 25, 34);
  paint(t, f == 'I', 12, 35, 44);
}

// Whatever is not 'Y' shows as NO, so exactly one of the two words is highlighted even when the
// stored value is odd. Width and page length below treat 'L' in the same way.
void COLOR_NET_WORK(Tracker& t) {
  const bool yes = t.params.network == 'Y';
  paint(t, !yes, 12, 71, 72);
  paint(t, yes, 12, 74, 76);
}

void COLOR_PORT(Tracker& t) {
  for (int n = 0; n < 3; ++n) paint(t, t.params.printer_number == n, 14, 21 + 5 * n, 24 + 5 * n);
}

void COLOR_WIDTH(Tracker& t) {
  const bool wide = t.params.printer_width == 'L';
  paint(t, !wide, 15, 21, 26);
  paint(t, wide, 15, 28, 31);
}

void COLOR_LENGTH(Tracker& t) {
  const bool long_paper = t.params.page_length == 'L';
  paint(t, !long_paper, 16, 21, 22);
  paint(t, long_paper, 16, 24, 25);
}

void SHOW_FKEYS(Tracker& t) {
  t.con.CLEAR_WINDOW(t.map[kKeys], 24, 1, 24, 78);
  t.con.WRITE_AT(24, 1, "F1-SET PRT CODE   F2-SET HOLIDAY");
  t.con.WRITE_AT(24, 60, "F8-EXIT    F10-HELP");
  t.con.FLUSH_KEYS();
}

// A row-24 error in the screen's style: the line in light red, its first
// `blink` columns blinking.
void error_line(Tracker& t, int from, int column, int blink, std::string_view text) {
  // The window starts at `from` and not at the text, so that what stood on the row to the left of
  // the message goes as well.
  t.con.CLEAR_WINDOW(t.map[kErrorLine], 24, from, 24, 79);
  t.con.SET_ATTR(t.map[kErrorBlink], 24, column, 24, column + blink - 1);
  t.con.WRITE_AT(24, column, text);
}

// A stored drive as the screen shows it, up to the frame.
void show_drive(Tracker& t, std::string_view text) {
  // Blanks the whole shown width first; otherwise the tail of a longer earlier text would remain
  // behind a shorter one.
  t.con.WRITE_AT(kDriveRow, kDriveColumn, std::string(kDriveShown, ' '));
  t.con.WRITE_AT(kDriveRow, kDriveColumn, text.substr(0, kDriveShown));
}

// The code field's cursor steps over the blanks between groups.
bool code_gap(int column) { return (column - kCodeColumn) % 4 == 3; }
int code_right(int column) {
  if (column >= kLastCodeColumn) return kLastCodeColumn;
  ++column;
  return code_gap(column) ? column + 1 : column;
}
int code_left(int column) {
  if (column <= kCodeColumn) return kCodeColumn;
  --column;
  return code_gap(column) ? column - 1 : column;
}

// The places where the pointer can stand. Which one follows another is decided in vertical() and
// horizontal(), not by the order here.
enum class Pos { Holiday, WorkDay, Format, Network, Port, Size, Lines, Compress, Normal, Drive, Headings };

// Gives the number of the prompt a position needs on row 1, or 0 for none, so that go() can tell
// whether the row must be redrawn.
int prompt_area(Pos p) { return p == Pos::Holiday ? 1 : p == Pos::WorkDay ? 2 : 0; }

class SettingsScreen {
 public:
  explicit SettingsScreen(Tracker& t) : t_(t), con_(t.con), p_(t.params) {}

  void run() {
    draw();
    for (;;) {
      show_pointer();
      KeyCode k;
      if (pos_ == Pos::Drive) {
        // GET_DRIVE reads the keys itself and reports only how it ended. Its result is turned back
        // into the matching key, with Esc and F8 both arriving as F8, and so passes through the
        // same moves and exit checks as the other entries.
        const int end = GET_DRIVE(t_, kDriveRow, kDriveColumn);
        k = end == kDriveUp ? key::Up : end == kDriveDown ? key::Down : end == kDriveEnter ? key::Enter : key::F(8);
      } else if (pos_ == Pos::Headings) {
        GET_TITLE(t_);
        // However the heading screen was left, the pointer goes up to the drive. If it stayed
        // here, the next turn of the loop would open the heading screen again at once.
        k = key::Up;
      } else {
        k = con_.WAIT_KEY();
      }
      // The error is taken down after a key has come but before that key is handled. The other way
      // round, an error raised by handle() would be wiped before it could be read.
      if (error_shown_) {
        SHOW_FKEYS(t_);
        error_shown_ = false;
      }
      if (handle(k)) break;
    }
    // The port's name is derived from its number once, on leaving: number 0 gives LPT1 and 2 gives
    // LPT3. COLOR_PORT and horizontal() work with the number alone.
    p_.printer_port = "LPT" + std::string(1, static_cast<char>('1' + p_.printer_number));
    con_.hide_cursor();
  }

 private:
  void draw() {
    auto& m = t_.map;
    con_.CLEAR_WINDOW(m[kPlain], 0, 0, 24, 79);
    con_.hide_cursor();
    con_.CLEAR_WINDOW(m[kTitle], 0, 32, 0, 47);
    con_.WRITE_AT(0, 32, " SET PARAMETERS ");

    con_.DRAW_BOX(2, 0, 23, 79, 0);
    // The dividers are written over the finished box, since their end characters replace pieces of
    // its sides. The tees that follow replace characters of the dividers in turn, so this order
    // must be kept.
    for (int row : {8, 11, 13, 17, 21}) {
      con_.WRITE_AT(row, 0, ch(kDoubleLeftJoin) + std::string(78, static_cast<char>(console::cp::kSingleHorizontal)) +
                                ch(kDoubleRightJoin));
      con_.SET_ATTR(m[kFrame], row, 0, row, 79);
    }
    con_.WRITE_AT(11, 46, ch(kSingleDownTee));
    con_.WRITE_AT(12, 46, ch(console::cp::kSingleVertical));
    con_.WRITE_AT(13, 46, ch(kSingleUpTee));
    con_.WRITE_AT(13, 40, ch(kSingleDownTee));
    for (int row = 14; row <= 16; ++row) con_.WRITE_AT(row, 40, ch(console::cp::kSingleVertical));
    con_.WRITE_AT(17, 40, ch(kSingleUpTee));
    con_.SET_ATTR(m[kFrame], 2, 0, 2, 79);
    con_.SET_ATTR(m[kFrame], 23, 0, 23, 79);
    con_.SET_ATTR(m[kFrame], 2, 0, 23, 0);
    con_.SET_ATTR(m[kFrame], 2, 79, 23, 79);
    con_.SET_ATTR(m[kFrame], 12, 46, 12, 46);
    con_.SET_ATTR(m[kFrame], 14, 40, 16, 40);

    for (int k = 0; k < dates::kStandardHolidays; ++k)
      con_.WRITE_AT(3 + k % 5, k < 5 ? 2 : 24, dates::STANDARD_HOLIDAYS[static_cast<std::size_t>(k)]);
    draw_user_holidays();
    auto label = [&](int row, int col, std::string_view text) {
      con_.WRITE_AT(row, col, text);
      con_.SET_ATTR(m[kLabel], row, col, row, col + static_cast<int>(text.size()) - 1);
    };
    label(9, 17, "WORK DAYS - ");
    con_.WRITE_AT(9, 29, "SUN  MON  TUE  WED  THU  FRI  SAT");
    label(12, 2, "DATE FORMAT - ");
    con_.WRITE_AT(12, 16, "MM/DD/YY  DD/MM/YY  YY/MM/DD");
    label(12, 49, "ARE YOU ON A NETWORK? ");
    con_.WRITE_AT(12, 71, "NO YES");
    label(14, 6, "PRINTER PORT - ");
    con_.WRITE_AT(14, 21, "LPT1 LPT2 LPT3");
    label(14, 48, "     PRINTER CODES");
    label(15, 6, "PRINTER SIZE - ");
    con_.WRITE_AT(15, 21, "NARROW WIDE");
    label(15, 44, "COMPRESS - ");
    con_.WRITE_AT(15, kCodeColumn, normalised_codes(p_.compress_codes));
    label(16, 6, "LINES/PAGE   - ");
    con_.WRITE_AT(16, 21, "60 66");
    label(16, 44, "NORMAL   - ");
    con_.WRITE_AT(16, kCodeColumn, normalised_codes(p_.normal_codes));
    label(19, 11, "ALTERNATE DRIVE - ");
    show_drive(t_, p_.alternate_drive);
    label(22, 7, "MOVE POINTER HERE TO MODIFY YOUR REPORT HEADINGS.");

    // The highlights are painted over texts already on the screen. From here on a change repaints
    // only the group it touches.
    for (int k = 1; k <= 25; ++k) COLOR_HOL(t_, k);
    for (int i = 0; i < 7; ++i) COLOR_DAY(t_, i);
    COLOR_FORMAT(t_);
    COLOR_NET_WORK(t_);
    COLOR_PORT(t_);
    COLOR_WIDTH(t_);
    COLOR_LENGTH(t_);
    SHOW_FKEYS(t_);
    // The first prompt has to be drawn explicitly, because go() redraws the row only on a change
    // of area and the pointer already starts among the holidays.
    show_prompt(Pos::Holiday);
  }

  void draw_user_holidays() {
    for (int k = 0; k < dates::kUserHolidays; ++k)
      con_.WRITE_AT(3 + k % 5, kUserHolidayColumns[static_cast<std::size_t>(k / 5)],
                    p_.date_settings.user_holidays[static_cast<std::size_t>(k)].substr(0, 8));
  }

  void show_prompt(Pos p) {
    con_.CLEAR_WINDOW(t_.map[kPlain], 1, 0, 1, 79);
    if (prompt_area(p) == 0) return;
    // The columns centre the two texts on 80 columns: the holiday prompt is 38 characters long and
    // starts at 21, the work day prompt is one longer and starts at 20.
    const int column = prompt_area(p) == 1 ? 21 : 20;
    const std::string_view text = prompt_area(p) == 1 ? kHolidayPrompt : kWorkDayPrompt;
    con_.SET_ATTR(t_.map[kPrompt], 1, column, 1, column + static_cast<int>(text.size()) - 1);
    con_.WRITE_AT(1, column, text);
  }

  void go(Pos to) {
    // The comparison needs the old position, so pos_ is set only afterwards.
    if (prompt_area(to) != prompt_area(pos_)) show_prompt(to);
    pos_ = to;
  }

  bool in_codes() const { return pos_ == Pos::Compress || pos_ == Pos::Normal; }
  int code_row() const { return pos_ == Pos::Compress ? 15 : 16; }
  // This and code_row() follow pos_. Whoever stores or shows codes must therefore do so before
  // moving away from a code field, and after moving into one.
  std::string& code_field() { return pos_ == Pos::Compress ? p_.compress_codes : p_.normal_codes; }

  void show_pointer() {
    auto& m = t_.map;
    // Columns 19 to 32 of the key line hold the F2 hint. It is shown only while the pointer is on
    // a user holiday, where F2 works, and is hidden elsewhere by painting black on black. While an
    // error is up those columns belong to the message and are left alone.
    if (!error_shown_)
      con_.SET_ATTR(m[pos_ == Pos::Holiday && col_ >= 2 ? 0x0A : 0x00], 24, 19, 24, 32);
    auto blank = [&](int r, int c) { con_.CLEAR_WINDOW(m[kPointer], r, c, r, c); };
    // Every place a pointer can occupy is cleared and one is drawn again, so no move has to
    // remember where the pointer was. A new pointer place must be added to this list as well as to
    // the switch below.
    for (int r = 3; r <= 7; ++r)
      for (int c : kHolidayPointerColumns) blank(r, c);
    blank(9, 15);
    for (int i = 0; i < 7; ++i) blank(10, 30 + 5 * i);
    blank(12, 1);
    blank(12, 47);
    for (int r = 14; r <= 16; ++r) blank(r, 4);
    blank(15, 42);
    blank(16, 42);
    blank(kDriveRow, 9);
    blank(22, 5);
    const std::string arrow = ch(kRightArrow);
    switch (pos_) {
      case Pos::Holiday: con_.WRITE_AT(row_, kHolidayPointerColumns[static_cast<std::size_t>(col_)], arrow); break;
      case Pos::WorkDay:
        con_.WRITE_AT(9, 15, arrow);
        // Work days get a second mark, an arrow under the middle letter of the day that 'S' will
        // change: 30 for Sunday, 35 for Monday.
        con_.WRITE_AT(10, 30 + 5 * weekday_, ch(console::cp::kArrowUp));
        break;
      case Pos::Format: con_.WRITE_AT(12, 1, arrow); break;
      case Pos::Network: con_.WRITE_AT(12, 47, arrow); break;
      case Pos::Port: con_.WRITE_AT(14, 4, arrow); break;
      case Pos::Size: con_.WRITE_AT(15, 4, arrow); break;
      case Pos::Lines: con_.WRITE_AT(16, 4, arrow); break;
      case Pos::Compress: con_.WRITE_AT(15, 42, arrow); break;
      case Pos::Normal: con_.WRITE_AT(16, 42, arrow); break;
      case Pos::Drive: con_.WRITE_AT(kDriveRow, 9, arrow); break;
      case Pos::Headings: con_.WRITE_AT(22, 5, arrow); break;
    }
    if (in_codes()) {
      con_.SET_CURSOR(code_row(), code_column_);
      con_.show_cursor();
    } else {
      con_.hide_cursor();
    }
  }

  void work_day_error() {
    error_line(t_, 20, 26, 7, "ERROR - NO WORK DAYS DEFINED");
    error_shown_ = true;
  }

  // The code copy checked; a group above 255 is shown reset and holds the pointer.
  bool check_codes() {
    // CHK_VALUES has already put 000 for the bad group in codes_, so the failure holds the pointer
    // just once: the next try passes unless another bad value is typed. The record is not touched
    // here.
    const bool ok = CHK_VALUES(codes_);
    if (!ok) con_.WRITE_AT(code_row(), kCodeColumn, codes_);
    return ok;
  }
  // Stores the copy into the field pos_ names, so it must be called before go(). On false nothing
  // is stored and the caller must stay where it is.
  bool leave_codes() {
    if (!check_codes()) return false;
    code_field() = codes_;
    return true;
  }
  // The pointer moves first because code_field() and code_row() depend on it. The copy is
  // normalised to its full 23 characters, which type_code() needs for its index.
  void enter_codes(Pos field) {
    go(field);
    codes_ = normalised_codes(code_field());
    con_.WRITE_AT(code_row(), kCodeColumn, codes_);
    code_column_ = kCodeColumn;
  }

  void to_holiday(int row, int col) {
    row_ = row;
    col_ = col;
    go(Pos::Holiday);
  }

  // F8 or Esc: true when the screen may end.
  bool try_exit() {
    // The work days are checked wherever the pointer stands, since the last one can be switched
    // off and the screen left from the same entry. Codes still in the copy are stored only after
    // that check passes.
    if (no_work_days(p_)) {
      work_day_error();
      return false;
    }
    if (in_codes() && !leave_codes()) return false;
    return true;
  }

  void change_format(bool forward) {
    auto& d = p_.date_settings;
    const char old = dates::effective_format(d.date_format);
    const char next = forward ? (old == 'A' ? 'E' : old == 'E' ? 'I' : 'A') : (old == 'A' ? 'I' : old == 'E' ? 'A' : 'E');
    // The holiday dates follow the format at once, so that what is shown and
    // typed here is always in the format the screen shows.
    for (auto& h : d.user_holidays)
      if (!dates::is_blank_date(h)) h = dates::convert_date_format(h, old, next);
    // The dates are converted while the old format is still known, and the new one is stored
    // before the derived holiday values and today's date are worked out, because both calls are
    // handed these settings.
    d.date_format = next;
    dates::derive_user_holidays(d);
    const platform::DateTime now = con_.host().now();
    p_.today = dates::TODAY(now.year, now.month, now.day, d);
    draw_user_holidays();
    COLOR_FORMAT(t_);
  }

  void vertical(KeyCode k) {
    // Enter arrives here too and is neither up nor down. It mostly acts like Down, but from the
    // date format, the network question and the page length it crosses to the entry on the right
    // or the next one in reading order.
    const bool up = k == key::Up, down = k == key::Down;
    switch (pos_) {
      case Pos::Holiday:
        if (up) {
          if (row_ == 3) go(Pos::Headings);
          else --row_;
        } else if (row_ == 7) {
          go(Pos::WorkDay);
        } else {
          ++row_;
        }
        break;
      case Pos::WorkDay:
        // With no work day set the pointer cannot go up or down from here, and Tab does nothing on
        // this entry either, so the user stays until a day is chosen.
        if (no_work_days(p_)) return work_day_error();
        if (up) to_holiday(7, 0);
        else go(Pos::Format);
        break;
      case Pos::Format: go(up ? Pos::WorkDay : down ? Pos::Port : Pos::Network); break;
      case Pos::Network:
        if (up) go(Pos::WorkDay);
        else if (down) enter_codes(Pos::Compress);
        else go(Pos::Port);
        break;
      case Pos::Port: go(up ? Pos::Format : Pos::Size); break;
      case Pos::Size: go(up ? Pos::Port : Pos::Lines); break;
      case Pos::Lines:
        if (up) go(Pos::Size);
        else if (down) go(Pos::Drive);
        else enter_codes(Pos::Compress);
        break;
      case Pos::Compress:
        // The codes are stored before the move; a group that was just reset cancels the move so
        // that the user sees the 000.
        if (!leave_codes()) return;
        if (up) go(Pos::Network);
        else enter_codes(Pos::Normal);
        break;
      case Pos::Normal:
        if (!leave_codes()) return;
        if (up) enter_codes(Pos::Compress);
        else go(Pos::Drive);
        break;
      case Pos::Drive: go(up ? Pos::Lines : Pos::Headings); break;
      case Pos::Headings:
        if (up) go(Pos::Drive);
        else to_holiday(3, 0);
        break;
    }
  }

  void horizontal(KeyCode k) {
    const bool tab = k == key::Tab || k == key::ShiftTab;
    const bool forward = k == key::Tab || k == key::Right;
    switch (pos_) {
      // Adding 4 modulo 5 is a step back that cannot go negative: from column 0 it gives 4. The
      // weekday uses 6 modulo 7 and the port 2 modulo 3 in the same way.
      case Pos::Holiday: col_ = forward ? (col_ + 1) % 5 : (col_ + 4) % 5; break;
      case Pos::WorkDay:
        if (!tab) weekday_ = forward ? (weekday_ + 1) % 7 : (weekday_ + 6) % 7;
        break;
      case Pos::Format:
        if (tab) go(Pos::Network);
        else change_format(forward);
        break;
      case Pos::Network:
        if (tab) {
          go(Pos::Format);
        } else {
          p_.network = p_.network == 'Y' ? 'N' : 'Y';
          COLOR_NET_WORK(t_);
        }
        break;
      case Pos::Port:
        if (k == key::Tab) {
          enter_codes(Pos::Compress);
        } else if (k == key::ShiftTab) {
          enter_codes(Pos::Compress);
          // Must follow enter_codes(), which puts the cursor on the first column. Column 63 is 8
          // past the start, the first digit of the third group.
          code_column_ = 63;
        } else {
          p_.printer_number = forward ? (p_.printer_number + 1) % 3 : (p_.printer_number + 2) % 3;
          COLOR_PORT(t_);
        }
        break;
      case Pos::Size:
        if (tab) {
          enter_codes(Pos::Compress);
        } else {
          p_.printer_width = p_.printer_width == 'L' ? 'S' : 'L';
          COLOR_WIDTH(t_);
        }
        break;
      case Pos::Lines:
        if (tab) {
          enter_codes(Pos::Normal);
        } else {
          p_.page_length = p_.page_length == 'L' ? 'S' : 'L';
          // The lines printed on a page follow the paper, six fewer than its length: 60 for
          // 66-line paper and 54 for 60-line paper. The two values must change together.
          p_.print_lines = p_.page_length == 'L' ? 60 : 54;
          COLOR_LENGTH(t_);
        }
        break;
      case Pos::Compress:
      case Pos::Normal:
        if (tab) {
          // The way back is chosen while pos_ still names the code field.
          const Pos back = pos_ == Pos::Compress ? Pos::Size : Pos::Lines;
          if (leave_codes()) go(back);
        } else if (check_codes()) {
          // A plain cursor step checks the groups as well but stores nothing; if one had to be
          // reset, the cursor stays.
          code_column_ = forward ? code_right(code_column_) : code_left(code_column_);
        }
        break;
      case Pos::Drive:
      case Pos::Headings: break;
    }
  }

  void select() {
    if (pos_ == Pos::Holiday) {
      // The reverse of COLOR_HOL: column 2 and row 5 give 2 * 5 + 5 - 2 = 13.
      const int k = col_ * 5 + row_ - 2;
      set_holiday_flag(p_, k, !holiday_chosen(p_, k));
      COLOR_HOL(t_, k);
    } else if (pos_ == Pos::WorkDay) {
      std::string& d = p_.date_settings.work_days;
      // A shorter text is filled up with days off first, so that the index of the chosen weekday
      // exists.
      if (d.size() < 7) d.resize(7, 'N');
      char& day = d[static_cast<std::size_t>(weekday_)];
      day = day == 'Y' ? 'N' : 'Y';
      COLOR_DAY(t_, weekday_);
    }
  }

  void type_code(char digit) {
    // The digit overwrites the one under the cursor. Values are not checked here, so 9 9 9 can
    // stand in the copy until an arrow key, a move or the exit runs the check. After the last
    // column the cursor stays and further digits replace the same one.
    codes_[static_cast<std::size_t>(code_column_ - kCodeColumn)] = digit;
    con_.WRITE_AT(code_row(), kCodeColumn, codes_);
    code_column_ = code_right(code_column_);
  }

  int help_page() const {
    switch (pos_) {
      case Pos::Holiday:
      case Pos::WorkDay: return 7;
      case Pos::Format:
      case Pos::Network: return 16;
      default: return 21;
    }
  }

  // True when the screen ends.
  bool handle(KeyCode k) {
    if (platform::is_extended(k)) {
      switch (console::Console::FKEY_NUMBER(k)) {
        case 1:
          // SET_PRT_STAT draws over the screen without putting it back, so the caller saves and
          // restores around it, here and in GET_DRIVE.
          con_.SAVE_SCREEN(1);
          con_.CLEAR_WINDOW(t_.map[kErrorLine], 24, 0, 24, 79);
          SET_PRT_STAT(t_);
          con_.RESTORE_SCREEN(1);
          return false;
        case 2:
          // Only the three user columns hold dates that can be edited; on the standard holidays F2
          // does nothing.
          if (pos_ == Pos::Holiday && col_ >= 2)
            GET_HOL(t_, row_, kHolidayPointerColumns[static_cast<std::size_t>(col_)] + 1);
          return false;
        case 8: return try_exit();
        case 10: show_help_page(t_, help_page()); return false;
        // Zero stands for an extended key that is no function key, such as an arrow, and goes on
        // to the moves below. Function keys not listed are ignored.
        case 0: break;
        default: return false;
      }
      if (k == key::Up || k == key::Down) vertical(k);
      else if (k == key::Left || k == key::Right || k == key::ShiftTab) horizontal(k);
      return false;
    }
    if (k == key::Esc) return try_exit();
    if (k == key::Enter) vertical(k);
    else if (k == key::Tab) horizontal(k);
    else if (k == 'S' || k == 's') select();
    else if (k >= '0' && k <= '9' && in_codes()) type_code(static_cast<char>(k));
    return false;
  }

  Tracker& t_;
  console::Console& con_;
  PARAM_RECORD& p_;
  Pos pos_ = Pos::Holiday;
  int row_ = 3;      // holiday cell row, 3-7
  int col_ = 0;      // holiday column, 0-4 (2-4 user holidays)
  int weekday_ = 0;  // 0 Sunday .. 6 Saturday
  // Working copy of the code field under the pointer, filled by enter_codes() and written back
  // only by leave_codes(). Outside the code fields its content is stale.
  std::string codes_;
  int code_column_ = kCodeColumn;
  bool error_shown_ = false;
};

}  // namespace

// --- pure pieces -------------------------------------------------------------

std::string finish_drive(std::string text, bool at_first_blank) {
  // The extra length makes sure that characters 0 and 1 exist, even for an empty text. A lone
  // letter becomes a drive, so "D" gives "D:".
  if (text.size() < kDriveField + 1) text.resize(kDriveField + 1, ' ');
  if (text[0] != ' ' && text[1] == ' ') text[1] = ':';
  text.resize(kDriveField);
  if (at_first_blank) {
    // With at_first_blank "C:\MY DIR" ends as "C:\MY\", otherwise only trailing blanks go and it
    // becomes "C:\MY DIR\". An empty text stays empty.
    text = text.substr(0, text.find(' '));
  } else {
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  // The result is used as a prefix, so it has to end in a colon or backslash. A completely filled
  // field can grow by one character here.
  if (!text.empty() && text.back() != ':' && text.back() != '\\') text += '\\';
  return text;
}

std::string normalised_codes(std::string_view codes) {
  // Group by group, so that a hand-edited "27 15" still means 027 and 015.
  std::string out;
  std::size_t at = 0;
  // Always yields six groups, 23 characters in all. Missing groups become 000, characters that are
  // not digits become 0, and whatever follows the third character of a group is dropped: "27 1234"
  // starts as "027 123 000".
  for (int g = 0; g < 6; ++g) {
    while (at < codes.size() && codes[at] == ' ') ++at;
    std::string group;
    for (; at < codes.size() && codes[at] != ' '; ++at)
      if (group.size() < 3) group += codes[at] >= '0' && codes[at] <= '9' ? codes[at] : '0';
    group.insert(0, 3 - group.size(), '0');
    if (g > 0) out += ' ';
    out += group;
  }
  return out;
}

bool CHK_VALUES(std::string& codes) {
  // Normalising first guarantees that group g starts at g * 4 and holds three digits, so the
  // arithmetic below needs no further checks. A code must fit in one byte: 255 stays and 256
  // becomes 000. All groups are gone through, so several bad ones are reset in one call.
  codes = normalised_codes(codes);
  bool ok = true;
  for (std::size_t g = 0; g < 6; ++g) {
    const std::size_t at = g * 4;
    const int value = (codes[at] - '0') * 100 + (codes[at + 1] - '0') * 10 + (codes[at + 2] - '0');
    if (value > 255) {
      codes.replace(at, 3, "000");
      ok = false;
    }
  }
  return ok;
}

std::string complete_holiday(std::string date, char date_format) {
  date.resize(8, ' ');
  // Tested before the blanks are filled, since an empty date would otherwise turn into zeros and
  // no longer count as blank.
  if (dates::is_blank_date(date)) return std::string(dates::BLANK_DATE);
  // The month and the day wherever the format puts them; YY/MM/DD has its day last.
  const bool day_last = dates::effective_format(date_format) == 'I';
  for (std::size_t part : {0u, 3u, 6u}) {
    // A single digit in the first two parts, or in a day that comes last, moves right behind a
    // zero. A year at the end is not shifted. In MM/DD/YY "7 /4 /9 " becomes "07/04/90": the month
    // and day move, and the year's blank is filled with 0 below.
    if (part == 6 && !day_last) continue;
    if (date[part] != ' ' && date[part + 1] == ' ') {
      date[part + 1] = date[part];
      date[part] = '0';
    }
  }
  for (char& c : date)
    if (c == ' ') c = '0';
  return date;
}

bool teachable_status(int status) {
  constexpr int kTimeOut = 0x01, kIoError = 0x08, kSelected = 0x10, kOutOfPaper = 0x20;
  // The printer must report itself selected with none of the three trouble bits set. 0x90 passes,
  // as bit 0x80 is not looked at, while 0x30 fails because it also reports missing paper.
  return (status & kSelected) != 0 && (status & (kTimeOut | kIoError | kOutOfPaper)) == 0;
}

// --- the screens -------------------------------------------------------------

void SELECT_HOLIDAYS(Tracker& t) { SettingsScreen(t).run(); }

// Returns true only when a new ready code was stored; leaving with F8 or Esc, or an unsuitable
// answer, keeps the old one. The box and row 24 are drawn over whatever is there, and restoring
// them is the caller's task.
bool SET_PRT_STAT(Tracker& t) {
  auto& con = t.con;
  const auto& m = t.map;
  con.CLEAR_WINDOW(m[kTeachBox], 5, 14, 19, 65);
  con.DRAW_BOX(5, 14, 19, 65, 0);
  con.WRITE_AT(6, 16, "This will inform MILEPOST what code your printer");
  con.WRITE_AT(7, 16, "sends back when it is ready to receive data.");
  con.WRITE_AT(9, 21, "Be sure the printer:");
  con.WRITE_AT(11, 25, "(1) is connected to the computer.");
  con.WRITE_AT(12, 25, "(2) is turned on.");
  con.WRITE_AT(13, 25, "(3) has paper loaded.");
  con.WRITE_AT(14, 25, "(4) is online.");
  con.WRITE_AT(16, 25, "Press any key when ready or:");
  con.SET_ATTR(m[kChosen], 18, 27, 18, 50);
  con.WRITE_AT(18, 27, " F8 - EXIT   F10 - HELP ");
  con.SET_ATTR(m[kErrorLine], 24, 1, 24, 78);
  con.WRITE_AT(24, 1, " Don't arbitrarily invoke this feature.  Refer to the HELP screens and manual.");
  con.FLUSH_KEYS();
  for (;;) {
    con.SET_CURSOR(16, 53);
    con.show_cursor();
    const KeyCode k = con.WAIT_KEY();
    if (k == key::F(10)) {
      // Help gets slot 2 because both callers keep their own screen in slot 1 while this box is
      // up.
      show_help_page(t, 23, 2);
      continue;
    }
    if (k == key::F(8) || k == key::Esc) return false;
    break;
  }
  std::uint8_t status = 0;
  // The return value is ignored because it is the status byte itself that is to be learned. The
  // status starts at 0, which does not pass the test below.
  printer_ready(con, t.params.printer_number, t.params.printer_ready_code, status);
  if (teachable_status(status)) {
    t.params.printer_ready_code = status;
    return true;
  }
  // A port that does not answer ready would otherwise teach its error.
  con.hide_cursor();
  error_line(t, 0, 14, 7, "ERROR - PRINTER DID NOT ANSWER READY - PRESS ANY KEY");
  con.FLUSH_KEYS();
  con.WAIT_KEY();
  return false;
}

// The fields point straight into the record and every edit is copied there as soon as the editor
// returns, so Esc and F8 leave the screen but do not undo anything.
void GET_TITLE(Tracker& t) {
  auto& con = t.con;
  const auto& m = t.map;
  auto& p = t.params;
  con.SAVE_SCREEN(1);
  con.CLEAR_WINDOW(m[kPlain], 24, 0, 24, 79);
  con.CLEAR_WINDOW(m[kPlain], 2, 0, 23, 79);
  con.DRAW_BOX(2, 0, 23, 79, 0);
  con.SET_ATTR(m[kFrame], 2, 0, 2, 79);
  con.SET_ATTR(m[kFrame], 23, 0, 23, 79);
  con.SET_ATTR(m[kFrame], 2, 0, 23, 0);
  con.SET_ATTR(m[kFrame], 2, 79, 23, 79);

  struct Field {
    int row;
    int width;
    std::string* text;
    std::string_view label;
  };
  std::array<Field, 11> fields = {{
      {4, 50, &p.report_heading, "TEXT REPORT HEADING:"},
      {7, 20, &p.report_titles[0], "RESPONSIBILITY LIST:"},
      {8, 20, &p.report_titles[1], "OVERDUE LIST:"},
      {9, 20, &p.report_titles[2], "PRIORITY LIST:"},
      {10, 20, &p.report_titles[3], "DUE DATE LIST:"},
      {11, 20, &p.report_titles[4], "ACTIVITY LIST:"},
      {12, 20, &p.report_titles[5], "COMPLETED ITEMS LIST:"},
      {15, 16, &p.date_descriptions[0], "SCHEDULE START:"},
      {16, 16, &p.date_descriptions[1], "SCHEDULE END:"},
      {17, 16, &p.date_descriptions[2], "ACTUAL START:"},
      {18, 16, &p.date_descriptions[3], "ACTUAL END:"},
  }};
  constexpr int kFieldColumn = 29;
  auto show = [&](const Field& f, Attr a) {
    con.CLEAR_WINDOW(m[a], f.row, kFieldColumn, f.row, kFieldColumn + f.width - 1);
    con.WRITE_AT(f.row, kFieldColumn, f.text->substr(0, static_cast<std::size_t>(f.width)));
  };
  for (const Field& f : fields) {
    // Labels are aligned to the right and end just before column 29, whatever their length.
    con.WRITE_AT(f.row, kFieldColumn - static_cast<int>(f.label.size()), f.label);
    con.SET_ATTR(m[kLabel], f.row, kFieldColumn - static_cast<int>(f.label.size()), f.row, kFieldColumn - 1);
    show(f, kPlain);
  }
  con.WRITE_AT(6, 5, "TEXT REPORT TITLES");
  con.WRITE_AT(14, 5, "DATE DESCRIPTIONS");
  con.SET_ATTR(m[kTitle], 6, 5, 6, 22);
  con.SET_ATTR(m[kTitle], 14, 5, 14, 21);
  con.CLEAR_WINDOW(m[p.colour == '1' ? 0x5E : 0x70], 19, 13, 22, 66);
  con.DRAW_BOX(19, 13, 22, 66, 1);
  con.WRITE_AT(20, 15, "Here you may change the text that appears in the");
  con.WRITE_AT(21, 15, "menues and in the headings of the printed reports.");

  std::size_t i = 0;
  int cursor = kFieldColumn;
  con.show_cursor();
  for (;;) {
    const Field& f = fields[i];
    // Stored text longer than the field is cut to the field's width, and the cut text is written
    // back once the field has been visited.
    std::string text = f.text->substr(0, static_cast<std::size_t>(f.width));
    show(f, kChosen);
    KeyCode k = 0;
    console::EDIT_FIELD(con, f.width, text, f.row, kFieldColumn, f.width, cursor, k, 'C', "");
    *f.text = text;
    if (k == key::Enter || k == key::Down || k == key::Up) {
      // Up on the first field leaves the screen, while Enter and Down wrap from the last field to
      // the first. This test also keeps i - 1 from going below zero.
      if (k == key::Up && i == 0) break;
      show(f, kPlain);
      i = k == key::Up ? i - 1 : (i + 1) % fields.size();
      cursor = kFieldColumn;
      continue;
    }
    if (k == key::Esc || k == key::F(8)) break;
    if (k == key::F(10)) {
      show_help_page(t, kReportHeadingsHelpPage, 2);  // slot 1 holds the settings screen
      con.show_cursor();
    }
    // Any other ending key: back into the same field where the cursor stands.
  }
  for (auto& title : p.report_titles)
    while (!title.empty() && title.back() == ' ') title.pop_back();
  // The date headings are derived from the descriptions and must be rebuilt after any edit of
  // them.
  p.date_headings = PARAM_RECORD::headings_of(p.date_descriptions);
  con.RESTORE_SCREEN(1);
}

// Edits the alternate drive in a copy and tells the caller by which key it ended. Each way out
// stores an edited text, Esc included; the key only decides how blanks are treated and where the
// pointer goes.
int GET_DRIVE(Tracker& t, int row, int column) {
  auto& con = t.con;
  std::string copy = t.params.alternate_drive;
  if (copy.size() < kDriveField + 1) copy.resize(kDriveField + 1, ' ');
  // The cursor counts from 1 and may stand one past the last character. There Backspace still
  // works, while Del and typing are ignored.
  int p = 1;
  bool insert = false, edited = false;
  auto shape = [&] { insert ? con.SET_CURSOR_SHAPE(4, 7) : con.SET_CURSOR_SHAPE(6, 7); };
  auto redraw = [&] { con.WRITE_AT(row, column, copy.substr(0, kDriveField)); };
  // The field's 30 characters, with what lies past them cut off.
  auto field = [&] { return copy.substr(0, kDriveField); };
  auto set_field = [&](std::string f) {
    // Filling up with blanks after a deletion keeps the field at its full width, so the redraw
    // also wipes the character that moved left.
    f.resize(kDriveField, ' ');
    copy.replace(0, kDriveField, f);
    edited = true;
    redraw();
  };
  auto delete_at = [&](int at) {
    std::string f = field();
    f.erase(static_cast<std::size_t>(at - 1), 1);
    set_field(f);
  };
  // Clears as far as the frame, because a stored text may have been shown wider than the field
  // that is edited.
  con.WRITE_AT(row, column, std::string(static_cast<std::size_t>(79 - column), ' '));
  redraw();
  shape();
  con.FLUSH_KEYS();
  int result = kDriveExit;
  for (;;) {
    con.SET_CURSOR(row, column + p - 1);
    const KeyCode k = con.WAIT_KEY();
    if (k == key::Left) {
      if (p > 1) --p;
    } else if (k == key::Right) {
      if (p < kDriveField + 1) ++p;
    } else if (k == key::Ins) {
      insert = !insert;
      shape();
    } else if (k == key::Del) {
      if (p <= kDriveField) delete_at(p);
    } else if (k == key::Backspace) {
      // The cursor moves first, so the character to its left is the one removed.
      if (p > 1) delete_at(--p);
    } else if (k == key::F(1)) {
      con.SAVE_SCREEN(1);
      SET_PRT_STAT(t);
      con.RESTORE_SCREEN(1);
      shape();
    } else if (k == key::F(10)) {
      show_help_page(t, 22);
      shape();
    } else if (k == key::Up || k == key::Down || k == key::Enter || k == key::F(8) || k == key::Esc) {
      result = k == key::Up ? kDriveUp : k == key::Down ? kDriveDown : k == key::Enter ? kDriveEnter : kDriveExit;
      break;
    } else if (!platform::is_extended(k) && k >= ' ' && k <= 0xFF && p <= kDriveField) {
      std::string f = field();
      if (insert) f.insert(static_cast<std::size_t>(p - 1), 1, static_cast<char>(k));
      else f[static_cast<std::size_t>(p - 1)] = static_cast<char>(k);
      // In insert mode the field grows by one for a moment, and its last character falls off here.
      set_field(f.substr(0, kDriveField));
      ++p;
    }
  }
  // Passing over the field without editing it keeps the setting as it was.
  if (edited) t.params.alternate_drive = finish_drive(copy, result == kDriveExit);
  show_drive(t, t.params.alternate_drive);
  con.hide_cursor();
  return result;
}

void GET_HOL(Tracker& t, int row, int column) {
  auto& con = t.con;
  auto& s = t.params.date_settings;
  // Columns 46, 58 and 70 start at dates 0, 5 and 10, and rows run from 3 to 7. Column 58 at row 4
  // gives 5 + 4 - 3 = 6, the seventh date.
  const int first = column == 46 ? 0 : column == 58 ? 5 : 10;
  const std::size_t index = static_cast<std::size_t>(first + row - 3);
  std::string date = s.user_holidays[index];
  // Typing writes straight into character p - 1 and steps over the slashes, so the text must have
  // eight characters with slashes at 2 and 5 before editing starts. What cannot be read is
  // replaced by a blank date.
  if (date.size() != 8 || date[2] != '/' || date[5] != '/') {
    // A hand-edited date that the check can read is edited in its normal form.
    std::string checked = date;
    date = dates::CHK_DATE(checked, s.date_format) ? checked : std::string(dates::BLANK_DATE);
  }
  // Positions count from 1, with the slashes at 3 and 6 and 9 meaning past the end. A step right
  // from 2 gives 4, a step left from 4 gives 2, and both stop at the ends.
  auto step_right = [](int p) { return std::min(9, p + 1 == 3 || p + 1 == 6 ? p + 2 : p + 1); };
  auto step_left = [](int p) { return std::max(1, p - 1 == 3 || p - 1 == 6 ? p - 2 : p - 1); };
  for (;;) {
    con.FLUSH_KEYS();
    con.SET_CURSOR_SHAPE(6, 7);
    int p = 1;
    for (;;) {
      con.SET_CURSOR(row, column + p - 1);
      const KeyCode k = con.WAIT_KEY();
      if (k == key::Left) {
        p = step_left(p);
      } else if (k == key::Right) {
        p = step_right(p);
      } else if (k == key::F(10)) {
        show_help_page(t, 19);
        con.SET_CURSOR_SHAPE(6, 7);
      } else if (k == key::F(8) || k == key::Esc || k == key::Enter) {
        // All three keys end the typing alike and lead to the check, so there is no way to drop a
        // change. The outer loop ends only with a blank date or one that passes.
        break;
      } else if ((k == ' ' || k == '*' || (k >= '0' && k <= '9')) && p < 9) {
        date[static_cast<std::size_t>(p - 1)] = static_cast<char>(k);
        con.WRITE_AT(row, column, date);
        p = step_right(p);
      }
    }
    date = complete_holiday(date, s.date_format);
    con.WRITE_AT(row, column, date);
    if (dates::is_blank_date(date)) break;
    // The check runs on a copy because it can rewrite its argument, as its use at the top of this
    // function shows; what is stored is the date as completed above.
    std::string checked = date;
    if (dates::CHK_DATE(checked, s.date_format)) break;
    con.SAVE_SCREEN(1);
    con.hide_cursor();
    con.CLEAR_WINDOW(t.map[kErrorLine], 24, 0, 24, 79);
    con.SET_ATTR(t.map[kErrorBlink], 24, 22, 24, 27);
    con.WRITE_AT(24, 22, "ERROR - INVALID DATE - PRESS ANY KEY");
    con.WAIT_KEY();
    // Brings the screen back and starts again at the first position with the rejected date still
    // in the field, so the user corrects it instead of typing it anew.
    con.RESTORE_SCREEN(1);
  }
  // RESET_HOLIDAYS: the date, its YEAR_DAY and key (0 for a blank date).
  s.user_holidays[index] = date;
  dates::derive_user_holidays(s);
  con.hide_cursor();
}

}  // namespace tracker
