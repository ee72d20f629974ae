// Files that must not outlive a program ended by a signal: a lock file it
// holds, a temporary file it is writing. The terminal host's signal handler
// removes them; normal ways out remove them themselves and forget them here.
#pragma once
#include <filesystem>

namespace platform {

// Remembers a host path to remove should a fatal signal end the program.
// Returns a ticket for forget_on_fatal_signal, or -1 when the path is too
// long or every place is taken (the file is then simply not removed).
int remove_on_fatal_signal(const std::filesystem::path& path);
void forget_on_fatal_signal(int ticket);

// Removes every remembered file. Async-signal-safe: only unlink().
void remove_files_on_fatal_signal();

}  // namespace platform
