// A child process (project_tool, or a command that runs it) with pipes to its
// standard input and output, for the tests that race real trackers.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace project_test {

// In a child: runs argv in `cwd`, never returning.
[[noreturn]] inline void exec_in(const std::filesystem::path& cwd, const std::vector<std::string>& argv) {
  if (::chdir(cwd.c_str()) != 0) ::_exit(126);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

struct ToolProcess {
  pid_t pid = -1;
  int to = -1, from = -1;
  ToolProcess(const std::filesystem::path& cwd, const std::vector<std::string>& argv) {
    int in[2], out[2];
    // Close-on-exec, so that another child does not hold this one's stdin open.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      exec_in(cwd, argv);
    }
    ::close(in[0]);
    ::close(out[1]);
    to = in[1];
    from = out[0];
  }
  // The byte `project_tool lock` waits for.
  void go() const { (void)!::write(to, "g", 1); }
  std::string answer() const {
    std::string said;
    char c;
    while (::read(from, &c, 1) == 1 && c != '\n') said += c;
    return said;
  }
  int leave() {
    ::close(to);
    ::close(from);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
};

}  // namespace project_test
