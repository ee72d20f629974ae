// The help viewer: F10 on every tracker screen shows a page of MILEPOST.HLP.
// The caller saves its screen before and restores it afterwards.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/attrmap.h"
#include "console/screen.h"
#include "platform/paths.h"

namespace tracker {

inline constexpr std::string_view HELP_FILE_NAME = "MILEPOST.HLP";
inline constexpr int kHelpLinesPerPage = 18;
inline constexpr int kHelpLineWidth = 80;
inline constexpr int kHelpSlotBytes = kHelpLineWidth + 2;  // length byte, 80 characters, filler
inline constexpr int kHelpRecordBytes = kHelpLinesPerPage * kHelpSlotBytes;  // 1476

// Reads record `page` (counting from 1) of the help file: MILEPOST.HLP in the
// current directory, or, when there is none there, the one in `program_dir`
// (where the build puts it), or in share/milepost beside that folder (where
// an installation puts it). False when no file holds the whole record.
bool read_help_record(platform::DosFs& fs, std::uint16_t page, const std::filesystem::path& program_dir,
                      std::string& record);

// Clears the screen, shows the page's eighteen lines under the title and
// TODAY (the date text in the user's format), and waits for any key.
void SHOW_HELP(console::Console& con, std::uint16_t page, const console::ATTR_MAP& attr_map,
               std::string_view today, const std::filesystem::path& program_dir = platform::program_directory());

// The pages of the prompts that have one of their own.
inline constexpr int kSortSearchHelpPage = 26;
inline constexpr int kCalculatorHelpPage = 27;
inline constexpr int kSaveAsHelpPage = 28;
inline constexpr int kReportHeadingsHelpPage = 29;
// The highest page a screen asks for; the built file holds every page to it.
inline constexpr int kHelpPages = 29;

struct Tracker;
// F10 on a tracker screen: the screen kept in a save slot while the page shows.
void show_help_page(Tracker& t, int page, int slot = 1);

}  // namespace tracker
