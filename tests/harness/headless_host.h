// A host without a terminal, for screen tests: a scripted keyboard, a fake
// clock that delays and waits advance at once, a temporary directory as the
// drives and printer ports into files.
#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"

namespace harness {

using platform::KeyCode;

// Thrown at the program's next key poll once the script is used up, so a
// test never hangs: it unwinds the program under test.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the key script ran out") {}
};

// A whole file's bytes ("" when it cannot be read).
std::string read_file(const std::filesystem::path& p);
// The lines of a DOS text, each without its CR LF; a last line without one is left out.
std::vector<std::string> dos_lines(const std::string& text);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& data) const;

 private:
  std::filesystem::path path_;
};

class HeadlessHost : public platform::Host {
 public:
  // Drive C: and the current directory are `root`; LPT1..3 write to root/LPT1.OUT...
  // unless settings say otherwise.
  explicit HeadlessHost(const std::filesystem::path& root, platform::Settings settings = {});

  // --- the script ---
  HeadlessHost& key(KeyCode k);
  // From now on every scripted key and check comes after this much idle
  // time, as a person types and looks: screens that empty the keyboard
  // buffer first then see the key, and a check sees the settled screen.
  HeadlessHost& typing_pause(std::int64_t ms) {
    typing_pause_ms_ = ms;
    return *this;
  }
  HeadlessHost& keys(std::string_view text);  // ordinary characters
  // Runs when the program next polls the keyboard, before any later key.
  HeadlessHost& check(std::function<void()> fn);
  // Polls find nothing until this much fake time has passed.
  HeadlessHost& idle_ms(std::int64_t ms);
  // Polls find nothing until `fn` returns true (checked at each poll); gives up after max_polls.
  HeadlessHost& idle_until(std::function<bool()> fn, std::int64_t max_ms = 600'000);
  bool script_done() const { return script_.empty(); }

  // --- the fake clock ---
  void set_time(int year, int month, int day, int hour, int minute, int second);
  void advance_us(std::int64_t us) { now_us_ += us; }
  std::int64_t elapsed_us() const { return now_us_; }
  std::int64_t polls() const { return polls_; }
  // Blocking waits for a key (each wake of one counts once).
  std::int64_t waits() const { return waits_; }

  platform::DateTime now() override;
  std::int64_t monotonic_us() override { return now_us_; }

  // --- reading the screen ---
  std::string text(int row, int col, int len) const;
  std::string row_text(int row) const { return text(row, 0, 80); }
  std::uint8_t attr(int row, int col) const { return screen().attr(row, col); }
  std::uint8_t ch(int row, int col) const { return screen().ch(row, col); }
  const platform::VideoMemory& screen() const { return const_cast<HeadlessHost*>(this)->video(); }
  // True when every cell of the span has this attribute.
  bool attrs_are(int row, int col, int len, std::uint8_t a) const;
  std::string dump() const;  // the whole screen, for failure messages
  int presents() const { return presents_; }
  // Runs at every present, to see what the user saw while the program was busy.
  void on_present(std::function<void()> fn) { on_present_ = std::move(fn); }

 protected:
  KeyCode read_key(std::int64_t wait_us) override;
  bool await_key(std::int64_t deadline_us) override;
  void present(bool) override {
    ++presents_;
    if (on_present_) on_present_();
  }
  void sleep_us(std::int64_t us) override { now_us_ += us; }

 private:
  struct Step {
    enum Kind { Key, Check, Idle, IdleUntil } kind;
    KeyCode key = 0;
    std::function<void()> fn;
    std::function<bool()> until;
    std::int64_t ms = 0;
    std::int64_t started_us = -1;
  };
  // Runs the checks at the head of the script; the step after them (a key
  // or an idle step). Throws ScriptEnded when none is left.
  Step& next_step();
  std::deque<Step> script_;
  std::int64_t now_us_ = 0;
  std::int64_t base_epoch_s_ = 0;  // wall clock at fake time 0
  std::int64_t polls_ = 0;
  std::int64_t waits_ = 0;
  std::int64_t typing_pause_ms_ = 0;
  int presents_ = 0;
  std::function<void()> on_present_;
};

// Settings for a headless run: drive C and the current directory are root.
platform::Settings headless_settings(const std::filesystem::path& root);

}  // namespace harness
