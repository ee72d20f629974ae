/*
 * Turns the tasks of a table into the bytes of a tracker file or of a dbase 2 or 3 file, all in
 * memory. project_bytes counts the selected tasks for the header, then walks the list again and
 * adds a record for each. Both passes ask selected, so the count in the header matches the records
 * behind it.
 */
#include "tracker/data/export.h"

#include <array>

namespace tracker {

namespace {

struct DbaseField {
  std::string_view name;
  int column;
  int length;
  int offset;  // in the record, after the deletion flag
};
// Each offset is the one before plus its length: 1 + 4 = 5, 5 + 25 = 30, and so on to 58 + 8 = 66,
// the record length. A changed width moves all later offsets and that length. Actual start comes
// before actual end here, the reverse of project_line.
constexpr std::array<DbaseField, 8> kDbaseFields = {{{"ITEM", column::ITEM, 4, 1},
                                                     {"DESCRPTION", column::DESCRIPTION, 25, 5},
                                                     {"PRIORITY", column::PRIORITY, 1, 30},
                                                     {"RESPNSBLTY", column::RESPONSIBILITY, 3, 31},
                                                     {"SCHED-STRT", column::SCHEDULED_START, 8, 34},
                                                     {"SCHED-END", column::SCHEDULED_END, 8, 42},
                                                     {"ACTUAL-STR", column::ACTUAL_START, 8, 50},
                                                     {"ACTUAL-END", column::ACTUAL_END, 8, 58}}};
constexpr int kDbaseRecordLength = 66;
constexpr int kDbase2HeaderLength = 521;
// 32 bytes in front, 8 descriptors of 32 and the closing 0x0D make 289, so another field needs 32
// more.
constexpr int kDbase3HeaderLength = 289;

void put_byte(std::string& s, std::size_t at, unsigned value) { s[at] = static_cast<char>(value & 0xFF); }
// Lowest byte first: 289 in 2 bytes becomes 0x21 0x01.
void put_le(std::string& s, std::size_t at, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) put_byte(s, at + static_cast<std::size_t>(i), value >> (8 * i));
}
void put_name(std::string& s, std::size_t at, std::string_view name) {
  std::string padded(name);
  // Cuts as well as pads, so replace swaps 10 bytes for 10 and the header keeps its length.
  padded.resize(10, ' ');
  s.replace(at, 10, padded);
}

}  // namespace

bool selected(const TASK_TABLE& table, int position, TaskSelection selection) {
  if (table.is_deleted(position)) return false;
  switch (selection) {
    case kOpenTasks: return !table.task(position).completed();
    case kCompletedTasks: return table.task(position).completed();
    default: return true;
  }
}

int selected_count(const TASK_TABLE& table, TaskSelection selection) {
  int n = 0;
  for (int p = 1; p <= table.CURRENT_TASKS; ++p) n += selected(table, p, selection) ? 1 : 0;
  return n;
}

std::string dbase2_header(int records, const platform::DateTime& date) {
  // Zero bytes stand wherever nothing is set, including the stretch from the closing 0x0D at 8 + 8
  // x 16 = 136 to the end of the fixed 521.
  std::string h(kDbase2HeaderLength, '\0');
  put_byte(h, 0, 0x02);
  put_le(h, 1, static_cast<unsigned>(records), 2);
  put_byte(h, 3, static_cast<unsigned>(date.month));
  put_byte(h, 4, static_cast<unsigned>(date.day));
  put_byte(h, 5, static_cast<unsigned>(date.year % 100));
  put_le(h, 6, kDbaseRecordLength, 2);
  std::size_t at = 8;
  for (const DbaseField& f : kDbaseFields) {
    put_name(h, at, f.name);
    put_byte(h, at + 11, 'C');
    put_byte(h, at + 12, static_cast<unsigned>(f.length));
    at += 16;
  }
  put_byte(h, at, 0x0D);
  return h;
}

std::string dbase3_header(int records, const platform::DateTime& date) {
  std::string h(kDbase3HeaderLength, '\0');
  put_byte(h, 0, 0x03);
  // Readers take this byte as years since 1900.
  put_byte(h, 1, static_cast<unsigned>(date.year - 1900));
  put_byte(h, 2, static_cast<unsigned>(date.month));
  put_byte(h, 3, static_cast<unsigned>(date.day));
  put_le(h, 4, static_cast<unsigned>(records), 4);
  put_le(h, 8, kDbase3HeaderLength, 2);
  put_le(h, 10, kDbaseRecordLength, 2);
  put_byte(h, 30, 0x01);
  put_byte(h, 31, 0x01);
  std::size_t at = 32;
  for (const DbaseField& f : kDbaseFields) {
    put_name(h, at, f.name);
    put_byte(h, at + 11, 'C');
    put_byte(h, at + 12, static_cast<unsigned>(f.offset + 10));
    put_byte(h, at + 16, static_cast<unsigned>(f.length));
    at += 32;
  }
  put_byte(h, at, 0x0D);
  return h;
}

std::string dbase_record(const TASK_RECORD& t) {
  // A blank flag marks a record in use. project_bytes leaves deleted tasks out altogether, so no
  // other flag is written.
  std::string r(1, ' ');
  r.reserve(kDbaseRecordLength);
  for (const DbaseField& f : kDbaseFields) r += stored_field(t, f.column);
  return r;
}

std::string project_bytes(const TASK_TABLE& table, FileType type, TaskSelection selection,
                          const platform::DateTime& date) {
  const int n = selected_count(table, selection);
  std::string out;
  if (type == kDbase2File) out = dbase2_header(n, date);
  if (type == kDbase3File) out = dbase3_header(n, date);
  // Used only to reserve space: 65 + 2 = 67 bytes for a line with its CR LF, else 66.
  const std::size_t each = type == kTrackerFile ? kLineWidth + 2 : kDbaseRecordLength;
  out.reserve(out.size() + static_cast<std::size_t>(n) * each);
  for (int p = 1; p <= table.CURRENT_TASKS; ++p) {
    if (!selected(table, p, selection)) continue;
    if (type == kTrackerFile) {
      out += project_line(table.task(p));
      out += "\r\n";
    } else {
      out += dbase_record(table.task(p));
    }
  }
  return out;
}

}  // namespace tracker
