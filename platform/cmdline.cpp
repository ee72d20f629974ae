/*
 * Answers the standard options and words the short messages that end a command-line run. The
 * program's name and help text come in through ProgramUsage, and the exit status goes back to the
 * caller; nothing here ends the process. Wrong arguments pass through usage_error, while refused
 * or failed outputs pass through complain, with DOS error codes put into words by dos_error_words.
 */
#include "platform/cmdline.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dosfs.h"

namespace platform {

std::string_view suite_version() { return SUITE_VERSION; }

namespace {

// Writes by length, because a string_view need not end in a null character.
void put(std::string_view text, std::FILE* to) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

bool answer_help_or_version(int argc, char** argv, const ProgramUsage& u) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // What follows "--" is left to the program, so "-- --help" is not answered here.
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      put(u.usage, stdout);
      if (!u.help.empty()) {
        put("\n", stdout);
        put(u.help, stdout);
      }
      std::fflush(stdout);
      return true;
    }
    if (a == "--version") {
      // The precision given to %.*s must be an int, hence the casts.
      std::printf("%.*s %.*s\n", static_cast<int>(u.name.size()), u.name.data(),
                  static_cast<int>(suite_version().size()), suite_version().data());
      std::fflush(stdout);
      return true;
    }
  }
  return false;
}

int usage_error(const ProgramUsage& u, std::string_view why) {
  const std::string line = std::string(u.name) + ": " + std::string(why) + "\n";
  put(line, stderr);
  put("Try '" + std::string(u.name) + " --help' for the options.\n", stderr);
  return kExitUsage;
}

int unknown_argument(const ProgramUsage& u, std::string_view arg) {
  return usage_error(u, (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + std::string(arg));
}

int complain(const ProgramUsage& u, int status, std::string_view why) {
  put(std::string(u.name) + ": " + std::string(why) + "\n", stderr);
  return status;
}

int output_refused(const ProgramUsage& u, std::string_view file, int guard) {
  if (guard == dos_error::kReservedName)
    return complain(u, kExitRefused,
                    "refused output name " + std::string(file) +
                        " (it leads to a tracker file, a definition, a device or the project)");
  // Link errors end with status 2, a reserved name with 1. Every other guard value falls through
  // to -1, not just success.
  if (guard == dos_error::kLinkRefused || guard == dos_error::kLinkLoop)
    return complain(u, kExitFileError, "cannot write " + std::string(file) + ": " + dos_error_words(guard, true));
  return -1;
}

// Call this straight after the failed write, since any later library call may change errno. An
// errno that maps to 0 still yields an error, kWriteFault.
int stdout_write_error() {
  const int e = dos_error_from_errno(errno);
  return e != 0 ? e : dos_error::kWriteFault;
}

std::string dos_error_words(int error, bool writing) {
  namespace e = dos_error;
  switch (error) {
    // The only case that `writing` changes: when creating a file, "not found" can only mean its
    // directory.
    case e::kFileNotFound: return writing ? "no such directory" : "not found";
    case e::kPathNotFound: return "no such directory";
    case e::kTooManyOpenFiles: return "too many open files";
    case e::kAccessDenied: return "permission denied";
    case e::kInvalidDrive: return "no such drive";
    case e::kDiskFull: return "disk full";
    case e::kReadFault: return "input/output error";
    case e::kWriteFault: return "write error";
    case e::kWriteProtected: return "read-only file system";
    case e::kDeviceWriteFault: return "device write fault";
    case e::kReservedName: return "refused (it leads to a tracker file, a definition, a device or a file in use)";
    case e::kLinkRefused: return "a link another user made in a shared folder, not followed";
    case e::kLinkLoop: return "too many levels of links";
    case e::kChangedMeanwhile: return "changed by another program while being written (theirs is kept)";
    default: return "DOS error " + std::to_string(error);
  }
}

int only_standard_options(int argc, char** argv, const ProgramUsage& u) {
  if (argc <= 1) return -1;
  // Help is looked for before anything is refused, so "foo --help" prints the help and returns 0,
  // while "foo" alone is a usage error.
  if (answer_help_or_version(argc, argv, u)) return kExitDone;
  return unknown_argument(u, argv[1]);
}

}  // namespace platform
