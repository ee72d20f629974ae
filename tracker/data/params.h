// The tracker's settings and their file MILEPOST.PRM: 45 text lines, one
// field each, in a fixed order. A missing, short or damaged file is never an
// error: what cannot be read takes its default. The report generator reads
// five of the lines through read_report_generator_params.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dates/mldate.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace tracker {

inline constexpr std::string_view PARAMETER_FILE = "MILEPOST.PRM";
inline constexpr int kParameterLines = 45;
inline constexpr int kReportTitles = 6;
inline constexpr int kDateDescriptions = 4;
inline constexpr int kHolidayFlags = 26;
// The holiday-flag line of the layout before the fifteen user holidays.
inline constexpr std::size_t kOldHolidayFlags = 18;
inline constexpr std::string_view DEFAULT_PROJECT = "DEMO.PJT";
inline constexpr std::string_view DEFAULT_CODES = "000 000 000 000 000 000";
// Line 13 always holds this.
inline constexpr std::string_view FORMAT_TAG = "419";

// The most characters a line gives each text field; the rest is skipped.
namespace width {
inline constexpr std::size_t current_project = 32;
inline constexpr std::size_t holiday_flags = 26;
inline constexpr std::size_t report_heading = 50;
inline constexpr std::size_t printer_port = 4;
inline constexpr std::size_t work_days = 7;
inline constexpr std::size_t alternate_drive = 60;
inline constexpr std::size_t date_text = 8;
inline constexpr std::size_t format_tag = 3;
inline constexpr std::size_t printer_codes = 30;
inline constexpr std::size_t report_title = 20;
inline constexpr std::size_t date_description = 16;
}  // namespace width

inline constexpr std::array<std::string_view, kReportTitles> DEFAULT_REPORT_TITLES = {
    "RESPONSIBILITY LIST", "OVERDUE LIST", "PRIORITY LIST", "DUE DATE LIST", "ACTIVITY LIST",
    "COMPLETED ITEMS LIST"};
inline constexpr std::array<std::string_view, kDateDescriptions> DEFAULT_DATE_DESCRIPTIONS = {
    "SCHEDULE START", "SCHEDULE  END", " ACTUAL  START", " ACTUAL   END"};

// A date description as the two lines of a column heading.
struct DateHeading {
  std::string upper, lower;  // 8 characters each
  bool operator==(const DateHeading&) const = default;
};

// Constructed, the record holds every field's default. Loaded without a file
// it differs in one place: the holiday flags are the 18 "N" of the earlier
// layout, saved so and brought to 26 by the next load.
struct PARAM_RECORD {
  // The DOS error of a settings file that is there but could not be read
  // (0: read, missing or malformed). Such a file is never replaced by the
  // defaults this record then holds.
  int unreadable = 0;
  std::string current_project{DEFAULT_PROJECT};
  std::string report_heading = "MILEPOST";
  std::string printer_port = "LPT1";
  int printer_ready_code = 0;        // 0: ready when the status byte is 0xD0 or 0x90
  std::string alternate_drive;
  char network = 'N';
  std::string format_tag{FORMAT_TAG};  // read, never used: the file always gets "419"
  char printer_width = 'S';          // 'S' narrow, 'L' wide
  char colour = '1';                 // '1' colour, '2' monochrome
  char page_length = 'L';            // 'L' 66-line paper, 'S' 60-line paper
  std::string compress_codes{DEFAULT_CODES};
  std::string normal_codes{DEFAULT_CODES};
  std::array<std::string, kReportTitles> report_titles = text_array(DEFAULT_REPORT_TITLES);
  std::array<std::string, kDateDescriptions> date_descriptions = text_array(DEFAULT_DATE_DESCRIPTIONS);
  char gantt_extended_ascii = 'N';
  char gantt_vertical_grid = 'N';
  char gantt_horizontal_grid = 'N';
  char gantt_show_weekends = 'N';
  char gantt_page_breaks = 'N';
  // DATE_FORMAT, WORK_DAYS, HOLIDAY_FLAGS and the user holidays (with their
  // YEAR_DAYs and keys), as the date operations take them.
  dates::DateSettings date_settings;

  // Derived by derive_parameters after every load.
  int printer_number = 0;            // 0-2 for LPT1-LPT3
  int print_lines = 60;              // printed lines per page
  std::array<DateHeading, kDateDescriptions> date_headings = headings_of(date_descriptions);
  dates::TodayDate today;

  bool operator==(const PARAM_RECORD&) const = default;

  template <std::size_t N>
  static std::array<std::string, N> text_array(const std::array<std::string_view, N>& texts) {
    std::array<std::string, N> a;
    for (std::size_t i = 0; i < N; ++i) a[i] = std::string(texts[i]);
    return a;
  }
  static std::array<DateHeading, kDateDescriptions> headings_of(
      const std::array<std::string, kDateDescriptions>& descriptions);
};

// The record from the file's lines (fewer than 45 when it ends early; none
// when it is missing) and today's date. Pure.
PARAM_RECORD LOAD_PARAMETERS(const std::vector<std::string>& lines, const platform::DateTime& now);
// The record from MILEPOST.PRM in the current directory; a file that cannot
// be read gives the defaults, with `unreadable` set.
PARAM_RECORD LOAD_PARAMETERS(const platform::DosFs& fs, const platform::DateTime& now);

// PRINTER_NUMBER, PRINT_LINES, DATE_HEADINGS, the user holidays' YEAR_DAYs and
// keys, and TODAY in the record's date format.
void derive_parameters(PARAM_RECORD& p, const platform::DateTime& now);

// The 45 lines of the file, without their line ends.
std::vector<std::string> parameter_lines(const PARAM_RECORD& p);
// Replaces MILEPOST.PRM whole (the old file stays as it was on any failure).
// Returns the DOS error number, 0 on success, for the caller to show; a
// file that could not be read is left alone (its read error is returned).
int SAVE_PARAMETERS(const PARAM_RECORD& p, const platform::DosFs& fs);

// After the date format changed from old_format to the record's: moves the
// parts of each non-blank user holiday into the new order and recomputes
// their YEAR_DAYs and keys.
void CONVERT_HOLIDAY_FORMATS(PARAM_RECORD& p, char old_format);

// Sets HOLIDAY_FLAGS position k (1-25), first bringing a flag text of the
// earlier 18-character layout, or a short one, to the 26 of today's layout.
void set_holiday_flag(PARAM_RECORD& p, int k, bool chosen);

// What the report generator takes from the parameter file.
struct ReportGeneratorParams {
  bool stop = true;            // lines 1-4 could not be read: it cannot go on
  std::string project_name;    // line 1 without its extension (last 4 characters)
  std::string report_heading;  // line 3, up to 60 characters
  std::string printer_port;    // line 4
  char date_format = 'A';      // line 15
  int page_length = 66;        // 60 when line 28 is "S"
  bool operator==(const ReportGeneratorParams&) const = default;
};

ReportGeneratorParams read_report_generator_params(const std::vector<std::string>& lines);
ReportGeneratorParams read_report_generator_params(const platform::DosFs& fs);

}  // namespace tracker
