// Printer ports and text output by DOS name. LPT1..LPT3 are mapped by
// settings to a file (appended) or a command (piped); a port that is not
// mapped, or whose mapping cannot be written, reports "not ready".
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dosfs.h"
#include "platform/settings.h"

namespace platform {

namespace printer_status {
constexpr std::uint8_t kReady = 0x90;      // not busy, selected
constexpr std::uint8_t kNotConnected = 0x30;  // out of paper, selected: what an empty port answers
constexpr std::uint8_t kFailing = 0x08;    // I/O error
}  // namespace printer_status

// A text being written to a device or a file. A file is written whole at a
// successful close (DosFs::write_file_atomic): a failure leaves the old file,
// an output destroyed without close() writes nothing.
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  // False once any write has failed; the error stays in error().
  virtual bool write(std::string_view text) = 0;
  // Finishes the output; returns the DOS error of the whole output (0 = complete).
  virtual int close() = 0;
  int error() const { return error_; }

 protected:
  int error_ = 0;
};

// Names a report, chart or other output must never be written to: the
// tracker's own files (extensions PJT, PRM, HLP, LOK and DBF), the report
// generator's definitions (DEF) and DOS device names (CON, PRN, AUX, NUL,
// COM1-COM4, LPT1-LPT3, with or without an extension), whatever the case and
// the directory. `own_extension` is the one of them this output may carry.
// This judges a name only: outputs go through DosFs::check_output, which
// judges the file the name really leads to.
bool is_reserved_output_name(std::string_view dos_name, std::string_view own_extension = {});

// Printer number 0..2 from a device name "LPT1".."LPT3" or "PRN"; -1 otherwise.
int printer_number_of(std::string_view dos_name);

class Printers {
 public:
  explicit Printers(const Settings& settings);
  // The BIOS printer status byte of LPT(printer+1).
  std::uint8_t status(int printer) const;
  std::unique_ptr<TextOutput> open(int printer, int& error) const;

 private:
  const Settings& settings_;
};

// Opens a DOS name for text output: a printer device, NUL, or a file that is
// replaced when the output closes. The file is judged by the output guard
// (DosFs::check_output) at the open and again at the close.
// (The console device belongs to the console layer.)
std::unique_ptr<TextOutput> open_text_output(const Printers& printers, const DosFs& fs, std::string_view dos_name,
                                             int& error);
// Opens a path of this system (a script's output file, not a DOS name) for
// text output, replaced when the output closes as a DOS file is.
std::unique_ptr<TextOutput> open_host_file_output(const DosFs& fs, const std::filesystem::path& path, int& error);

}  // namespace platform
