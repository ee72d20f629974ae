// Where the running program lives on the host, so that files shipped beside
// it (the help file) are found wherever the user starts it.
#pragma once
#include <filesystem>

namespace platform {

// The directory holding the running executable; empty when it cannot be told.
std::filesystem::path program_directory();

}  // namespace platform
