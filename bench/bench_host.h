// A host for the benchmarks (and the fuzz targets): no terminal and no keys
// (every read is Enter), and waits take no real time. The clock reads
// 22 December 2026 from 10:00, moved on by the waits; a day is more than any
// run needs.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "console/screen.h"
#include "platform/host.h"
#include "tracker/data/tasks.h"

namespace bench {

class BenchHost : public platform::Host {
 public:
  explicit BenchHost(platform::Settings s) : platform::Host(std::move(s)) {}
  platform::DateTime now() override {
    const std::int64_t s = 36'000 + us_ / 1'000'000;
    return {.year = 2026, .month = 12, .day = 22, .hour = static_cast<int>(s / 3600 % 24),
            .minute = static_cast<int>(s / 60 % 60), .second = static_cast<int>(s % 60)};
  }
  std::int64_t monotonic_us() override { return us_; }

 protected:
  platform::KeyCode read_key(std::int64_t) override { return platform::key::Enter; }
  void present(bool) override {}
  void sleep_us(std::int64_t us) override { us_ += us; }

 private:
  std::int64_t us_ = 0;
};

// A fresh folder under /tmp as drive C: and the current directory, and a
// host of type H with its console on it; the folder goes when this does.
template <class H = BenchHost>
struct Folder {
  std::filesystem::path dir;
  std::unique_ptr<H> host;
  std::unique_ptr<console::Console> con;

  explicit Folder(const std::string& name) {
    std::string tmpl = "/tmp/" + name + "-XXXXXX";
    dir = ::mkdtemp(tmpl.data());
    platform::Settings s;
    s.drives['C' - 'A'] = dir;
    s.current_directory = dir;
    host = std::make_unique<H>(s);
    con = std::make_unique<console::Console>(*host);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // A project file of n numbered tasks, every third one completed.
  void write_project(const std::string& name, int n) const {
    std::ofstream out(dir / name, std::ios::binary);
    for (int i = 1; i <= n; ++i) {
      std::string desc = "Task number " + std::to_string(i);
      desc.resize(25, ' ');
      out << tracker::item_number_text(i) << desc << "AJDS11/30/2612/04/26" << (i % 3 ? "        " : "12/10/26")
          << "12/01/26\r\n";
    }
  }
};

}  // namespace bench
