#include "tracker/help.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "console/boxchars.h"
#include "tracker/state.h"

namespace tracker {

namespace fs = std::filesystem;

namespace {

// Record `page` of the file at `path`; false when the file ends before it.
bool read_record_at(const fs::path& path, std::uint16_t page, std::string& record) {
  if (page == 0) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  record.assign(kHelpRecordBytes, '\0');
  in.seekg(static_cast<std::streamoff>(page - 1) * kHelpRecordBytes);
  in.read(record.data(), kHelpRecordBytes);
  return in.gcount() == kHelpRecordBytes;
}

// The help file in a host directory, found as DOS would find it: in any case.
fs::path help_file_in(const fs::path& dir) {
  std::error_code ec;
  if (dir.empty()) return {};
  if (fs::is_regular_file(dir / HELP_FILE_NAME, ec)) return dir / HELP_FILE_NAME;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (std::equal(name.begin(), name.end(), HELP_FILE_NAME.begin(), HELP_FILE_NAME.end(),
                   [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; }) &&
        it->is_regular_file(ec))
      return it->path();
  }
  return {};
}

}  // namespace

bool read_help_record(platform::DosFs& dos, std::uint16_t page, const fs::path& program_dir, std::string& record) {
  int error = 0;
  fs::path path = dos.resolve(HELP_FILE_NAME, true, error);
  // Only a missing file sends us to the program's folder; a short file in the
  // current directory is the user's and is shown as missing pages.
  if (error) path = help_file_in(program_dir);
  // An installed tracker: bin/milepost finds share/milepost/MILEPOST.HLP.
  if (error && path.empty() && !program_dir.empty())
    path = help_file_in(program_dir.parent_path() / "share" / "milepost");
  if (!path.empty()) dos.depend_on_host("help", path);
  return !path.empty() && read_record_at(path, page, record);
}

void SHOW_HELP(console::Console& con, std::uint16_t page, const console::ATTR_MAP& attr_map, std::string_view today,
               const fs::path& program_dir) {
  con.CLEAR_WINDOW(attr_map[0x03], 0, 0, 24, 79);
  con.hide_cursor();
  con.WRITE_AT(0, 0, "MILEPOST  -  HELP");
  con.WRITE_AT(1, 0, today);
  con.FILL_WINDOW(attr_map[0x03], 3, 0, 3, 79, console::cp::kDoubleHorizontal);
  con.CLEAR_WINDOW(attr_map[0x06], 4, 0, 24, 79);

  std::string record;
  if (!read_help_record(con.host().fs(), page, program_dir, record)) {
    con.CLEAR_WINDOW(attr_map[0x06], 15, 1, 15, 79);
    con.WRITE_AT(15, 26, "\"MILEPOST.HLP\" file missing!");
  } else {
    for (int k = 1; k <= kHelpLinesPerPage; ++k) {
      const size_t slot = static_cast<size_t>(k - 1) * kHelpSlotBytes;
      // A damaged length byte shows no more than the slot holds.
      const size_t length = std::min<size_t>(static_cast<unsigned char>(record[slot]), kHelpLineWidth);
      con.WRITE_AT(3 + k, 0, std::string_view(record).substr(slot + 1, length));
    }
  }

  con.CLEAR_WINDOW(attr_map[0x06], 23, 0, 23, 79);
  con.WRITE_AT(23, 32, "Press any key: ");
  con.show_cursor();
  con.WAIT_KEY();
  con.hide_cursor();
}

void show_help_page(Tracker& t, int page, int slot) {
  t.con.SAVE_SCREEN(slot);
  SHOW_HELP(t.con, static_cast<std::uint16_t>(page), t.map, t.params.today.date_text);
  t.con.RESTORE_SCREEN(slot);
}

}  // namespace tracker
