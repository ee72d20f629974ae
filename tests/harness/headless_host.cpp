/*
 * Replays a queue of steps as the keyboard input of the program under test and keeps a clock that
 * is just a counter of microseconds. The builder methods append steps, and read_key and await_key
 * take them from the front through next_step, which runs due checks on the way. Both move the
 * counter themselves while an idle step is at the front, so a scripted pause costs no real time.
 * The wall clock is derived from the same counter plus a base in seconds. The script has to be
 * queued before the program polls, since an empty queue ends the run with an exception.
 */
#include "tests/harness/headless_host.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace harness {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("suite-test-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The overload with an error code does not throw on a failed removal, which in a destructor
  // would end the test program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> dos_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string TempDir::read(const std::string& name) const { return read_file(path_ / name); }

void TempDir::write(const std::string& name, const std::string& data) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << data;
}

platform::Settings headless_settings(const fs::path& root) {
  platform::Settings s;
  s.current_drive = 'C';
  s.drives['C' - 'A'] = root;
  s.current_directory = root;
  for (int i = 0; i < 3; ++i) s.printers[static_cast<size_t>(i)] = (root / ("LPT" + std::to_string(i + 1) + ".OUT")).string();
  return s;
}

// Settings passed in count only if they name a drive C; otherwise all of them are dropped for the
// headless ones.
HeadlessHost::HeadlessHost(const fs::path& root, platform::Settings settings)
    : platform::Host(settings.drives['C' - 'A'] ? std::move(settings) : headless_settings(root)) {
  set_time(2026, 12, 22, 10, 0, 0);
}

HeadlessHost& HeadlessHost::key(KeyCode k) {
  if (typing_pause_ms_ > 0) idle_ms(typing_pause_ms_);
  script_.push_back({Step::Key, k});
  return *this;
}

HeadlessHost& HeadlessHost::keys(std::string_view text) {
  // Unsigned, so that a character above 127 becomes a code from 128 to 255 and not a negative one.
  for (unsigned char c : text) key(c);
  return *this;
}

HeadlessHost& HeadlessHost::check(std::function<void()> fn) {
  if (typing_pause_ms_ > 0) idle_ms(typing_pause_ms_);
  Step s{Step::Check};
  s.fn = std::move(fn);
  script_.push_back(std::move(s));
  return *this;
}

HeadlessHost& HeadlessHost::idle_ms(std::int64_t ms) {
  Step s{Step::Idle};
  s.ms = ms;
  script_.push_back(std::move(s));
  return *this;
}

HeadlessHost& HeadlessHost::idle_until(std::function<bool()> fn, std::int64_t max_ms) {
  Step s{Step::IdleUntil};
  s.until = std::move(fn);
  s.ms = max_ms;
  script_.push_back(std::move(s));
  return *this;
}

void HeadlessHost::set_time(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days d = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
  const std::int64_t epoch = d.time_since_epoch().count() * 86400LL + hour * 3600 + minute * 60 + second;
  // The time already elapsed is taken off because now() adds it again: set after 5 fake seconds,
  // the base is 5 less than the epoch. The monotonic clock does not jump.
  base_epoch_s_ = epoch - now_us_ / 1'000'000;
}

platform::DateTime HeadlessHost::now() {
  using namespace std::chrono;
  const std::int64_t total_s = base_epoch_s_ + now_us_ / 1'000'000;
  const sys_days days{std::chrono::days{total_s / 86400}};
  const year_month_day ymd{days};
  const std::int64_t secs = total_s % 86400;
  platform::DateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  // At 1,234,567 microseconds this is 123 % 100 = 23.
  t.hundredths = static_cast<int>(now_us_ / 10'000 % 100);
  t.weekday = static_cast<int>(weekday{days}.c_encoding());
  return t;
}

HeadlessHost::Step& HeadlessHost::next_step() {
  for (;;) {
    if (script_.empty()) throw ScriptEnded();
    Step& s = script_.front();
    if (s.kind != Step::Check) return s;
    // Taken out and popped before the call: a check may append steps or throw, and it must not be
    // found in the queue again.
    auto fn = std::move(s.fn);
    script_.pop_front();
    fn();
  }
}

KeyCode HeadlessHost::read_key(std::int64_t wait_us) {
  ++polls_;
  for (;;) {
    Step& s = next_step();
    if (s.kind == Step::Key) {
      const KeyCode k = s.key;
      script_.pop_front();
      return k;
    }
    // An idle step counts from the first time it is looked at, not from when it was queued.
    if (s.started_us < 0) s.started_us = now_us_;
    const bool done = s.kind == Step::Idle ? now_us_ - s.started_us >= s.ms * 1000 : s.until();
    if (done) {
      script_.pop_front();
      continue;
    }
    if (s.kind == Step::IdleUntil && now_us_ - s.started_us > s.ms * 1000)
      throw std::runtime_error("idle_until: the condition never came true\n" + dump());
    // At least 100 microseconds pass per empty poll, so a loop polling with no wait still gets
    // through an idle step: 1 ms takes ten empty polls, and the eleventh goes on to the next step.
    now_us_ += std::max<std::int64_t>(wait_us, 100);
    return 0;
  }
}

// A blocking wait: fake time runs on to the end of an idle step, or to the
// deadline, at once; a condition of idle_until is looked at every millisecond.
bool HeadlessHost::await_key(std::int64_t deadline_us) {
  ++waits_;
  for (;;) {
    Step& s = next_step();
    // The key stays queued for read_key to take, and it wins over a hang-up or a deadline already
    // reached.
    if (s.kind == Step::Key) return true;
    if (hang_up_seen()) return false;  // as on a terminal: a wait ends for the hang-up's work
    // A negative deadline means none.
    if (deadline_us >= 0 && now_us_ >= deadline_us) return false;
    if (s.started_us < 0) s.started_us = now_us_;
    if (s.kind == Step::Idle) {
      const std::int64_t ends = s.started_us + s.ms * 1000;
      if (now_us_ >= ends) {
        script_.pop_front();
        continue;
      }
      // With 50 ms idle from time 0 and a deadline at 20 ms, the clock stops at 20 ms and the wait
      // returns false. The step keeps its start, so the next wait has 30 ms left.
      now_us_ = deadline_us >= 0 ? std::min(ends, deadline_us) : ends;
      continue;
    }
    if (s.until()) {
      script_.pop_front();
      continue;
    }
    if (now_us_ - s.started_us > s.ms * 1000)
      throw std::runtime_error("idle_until: the condition never came true\n" + dump());
    now_us_ += 1000;
    if (deadline_us >= 0) now_us_ = std::min(now_us_, deadline_us);
  }
}

std::string HeadlessHost::text(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && c < platform::kCols; ++c) out += static_cast<char>(ch(row, c));
  return out;
}

bool HeadlessHost::attrs_are(int row, int col, int len, std::uint8_t a) const {
  for (int c = col; c < col + len; ++c)
    if (attr(row, c) != a) return false;
  return true;
}

std::string HeadlessHost::dump() const {
  std::ostringstream out;
  out << "screen (cursor " << const_cast<HeadlessHost*>(this)->video().cursor_row << ","
      << const_cast<HeadlessHost*>(this)->video().cursor_col << "):\n";
  for (int r = 0; r < platform::kRows; ++r) {
    out << (r < 10 ? " " : "") << r << " |";
    for (int c = 0; c < platform::kCols; ++c) {
      const unsigned char x = ch(r, c);
      // One character per cell keeps the columns aligned: NUL shows as a blank, other unprintable
      // bytes as #.
      out << (x >= 32 && x < 127 ? static_cast<char>(x) : (x == 0 ? ' ' : '#'));
    }
    out << "|  ";
    // The attribute of the row's first cell and where it changes.
    std::uint8_t last = attr(r, 0);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X", last);
    out << buf;
    for (int c = 1; c < platform::kCols; ++c) {
      if (attr(r, c) != last) {
        last = attr(r, c);
        // "07 10:1F 20:07" reads as 07 in columns 0 to 9, 1F in 10 to 19 and 07 from 20 on.
        std::snprintf(buf, sizeof buf, " %d:%02X", c, last);
        out << buf;
      }
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace harness
