// The options every program of the suite answers the same way, whatever else
// its command line does: --help, --version, and the one-line complaint about
// a wrong option. Nothing here touches the terminal or a file.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The suite's version, one for all three programs, set by the build.
std::string_view suite_version();

// What a program says about its command line.
struct ProgramUsage {
  std::string_view name;   // "milepost"
  std::string_view usage;  // "usage: ..." lines, each ending in a newline
  std::string_view help;   // what --help adds after the usage
};

// Exit statuses of a command-line run.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;     // nothing to report, or an output refused
inline constexpr int kExitUsage = 2;       // a wrong option or argument
inline constexpr int kExitFileError = 2;   // a file that cannot be read or written

// Looks for --help (or -h) and --version among the arguments; the first one
// found is answered on standard output. Returns true when it answered (the
// program then ends with status 0).
bool answer_help_or_version(int argc, char** argv, const ProgramUsage& u);

// "NAME: WHY" and the hint at --help on standard error; returns kExitUsage.
int usage_error(const ProgramUsage& u, std::string_view why);
// The usage error for an argument the program does not know.
int unknown_argument(const ProgramUsage& u, std::string_view arg);

// "NAME: WHY" on standard error; returns `status`.
int complain(const ProgramUsage& u, int status, std::string_view why);

// The complaint about an output FILE by what the output guard said of it
// (DosFs::check_host_output); -1 when the guard lets it be written.
int output_refused(const ProgramUsage& u, std::string_view file, int guard);

// The DOS error of a failed write to standard output, from errno.
int stdout_write_error();

// A DOS error in the words of a command-line message ("disk full");
// `writing` tells a missing file from a missing directory.
std::string dos_error_words(int error, bool writing);

// A program without options of its own: --help and --version answered,
// anything else refused. Returns the exit status, or -1 when there are no
// arguments and the program starts as usual.
int only_standard_options(int argc, char** argv, const ProgramUsage& u);

}  // namespace platform
