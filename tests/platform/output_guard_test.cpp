// The one output guard: every output the user names is judged by the file it
// really writes, after every link, and links planted by another user in a
// folder others can write are not followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/devices.h"
#include "tests/harness/headless_host.h"

namespace {

namespace fs = std::filesystem;
namespace dos_error = platform::dos_error;

// A bare user number. No such account has to exist, it only has to differ from the user running
// the tests.
constexpr uid_t kOtherUser = 4242;

platform::Settings drives(const fs::path& root) {
  platform::Settings s;
  s.current_drive = 'C';
  // Drives are indexed by letter, A being 0, so C is entry 2. B: and G: below are folders inside
  // C:'s root, so the same file can be reached through more than one drive.
  s.drives['C' - 'A'] = root;
  s.current_directory = root;
  s.drives['B' - 'A'] = root / "shared";  // sticky, world-writable: the office's folder
  s.drives['G' - 'A'] = root / "group";   // writable by the group
  return s;
}

struct OutputGuard : ::testing::Test {
  // Declared before host, whose initialiser uses its path. Members are built in order of
  // declaration and destroyed in reverse.
  harness::TempDir dir;
  harness::HeadlessHost host{dir.path(), drives(dir.path())};
  platform::DosFs& dosfs() { return host.fs(); }
  fs::path at(const std::string& name) const { return dir.path() / name; }
  void SetUp() override {
    fs::create_directory(at("shared"));
    fs::create_directory(at("group"));
    // Set in a step of its own because the umask would take bits away from a mode given at
    // creation. The leading 1 is the sticky bit.
    fs::permissions(at("shared"), fs::perms(01777));
    fs::permissions(at("group"), fs::perms(0775));
    dir.write("DEMO.PJT", "project");
    dir.write("MILEPOST.PRM", "settings");
    dir.write("ALL7.DEF", "definition");
    dir.write("NOTES", "a file the program depends on");
    dir.write("PLAIN.TXT", "plain");
    dosfs().depend_on("project", "DEMO.PJT");
    dosfs().depend_on("settings", "MILEPOST.PRM");
    // NOTES has no extension that marks it as special, so this registration is the only thing that
    // protects it.
    dosfs().depend_on("help", "NOTES");
  }
  // A link at `where` to `to`, owned by `owner`.
  void link(const std::string& where, const fs::path& to, uid_t owner = ::geteuid()) {
    fs::create_symlink(to, at(where));
    // lchown changes the link itself, not the file it leads to, and a group of -1 leaves the group
    // alone. Giving a link to another user needs root.
    ASSERT_EQ(::lchown(at(where).c_str(), owner, static_cast<gid_t>(-1)), 0);
  }
};

// Every output path the programs use.
struct Path {
  // More than a label: the test looks for "own kind" in this text to choose the expected result,
  // so rewording it can change what is checked.
  const char* what;
  // Gets the same file both as a DOS name and as a host path, and each entry uses the one its
  // interface takes.
  std::function<int(platform::DosFs&, harness::HeadlessHost&, const std::string& dos, const fs::path& host)> write;
};

// A null output means the open was refused and error says why. Otherwise the result is that of
// close, so a refusal that comes only then counts too.
int through_output(std::unique_ptr<platform::TextOutput> out, int error) {
  if (!out) return error;
  out->write("report text");
  return out->close();
}

const Path kPaths[] = {
    {"text output by DOS name",
     [](platform::DosFs& f, harness::HeadlessHost& h, const std::string& dos, const fs::path&) {
       int error = 0;
       auto out = platform::open_text_output(h.printers(), f, dos, error);
       return through_output(std::move(out), error);
     }},
    {"text output by host path",
     [](platform::DosFs& f, harness::HeadlessHost&, const std::string&, const fs::path& host) {
       int error = 0;
       auto out = platform::open_host_file_output(f, host, error);
       return through_output(std::move(out), error);
     }},
    {"a save of the user's own kind (.DBF)",
     [](platform::DosFs& f, harness::HeadlessHost&, const std::string& dos, const fs::path&) {
       return f.write_output_atomic(dos, "dbase", "DBF");
     }},
};

TEST_F(OutputGuard, EachOutputIsJudgedByTheFileItReallyWrites) {
  const bool root = ::geteuid() == 0;  // only root can plant a link owned by another user
  // Relative targets are resolved from the folder that holds the link.
  link("TO_PJT.TXT", "DEMO.PJT");
  link("TO_PRM.TXT", "MILEPOST.PRM");
  link("TO_DEF.TXT", "ALL7.DEF");
  link("TO_DEP.TXT", "NOTES");               // a name nothing reserves, a file the program depends on
  link("TO_TXT.TXT", "PLAIN.TXT");
  // GONE.PJT does not exist. The write would create it, so the refusal has to rest on the target's
  // name alone.
  link("DANGLING.TXT", "GONE.PJT");
  link("CHAIN.TXT", "TO_PJT.TXT");
  link("LOOP1.TXT", "LOOP2.TXT");
  link("LOOP2.TXT", "LOOP1.TXT");
  // A hard link has no target to follow and its own name is harmless. It can be recognised only by
  // being the same file as DEMO.PJT.
  ASSERT_EQ(::link(at("DEMO.PJT").c_str(), at("HARD.TXT").c_str()), 0);
  if (root) {
    link("shared/PLANTED.TXT", at("PLAIN.TXT"), kOtherUser);
    // The link may be made before REAL.TXT exists, as a symbolic link needs no target.
    link("group/INSIDE.TXT", at("group/REAL.TXT"), kOtherUser);
    link("group/OUTSIDE.TXT", at("PLAIN.TXT"), kOtherUser);
    dir.write("group/REAL.TXT", "colleague's");
    // Folder links: the name passes through them on its way to the file.
    link("shared/SUB", dir.path(), kOtherUser);
    link("group/OUTDIR", dir.path(), kOtherUser);
    fs::create_directory(at("group/inner"));
    link("group/INDIR", at("group/inner"), kOtherUser);
  }
  struct Case {
    const char* dos;
    int expected;
    int expected_own_kind;  // for the save of the user's own kind
    bool needs_root = false;
  };
  // INSIDE and OUTSIDE are both planted by the other user in the group's folder. The one that
  // stays within the folder is followed and the one that leaves it is refused; INDIR and OUTDIR
  // repeat this for folder links. In the sticky folder B: both planted links are refused.
  const Case cases[] = {
      {"TO_PJT.TXT", dos_error::kReservedName, dos_error::kReservedName},
      {"TO_PRM.TXT", dos_error::kReservedName, dos_error::kReservedName},
      {"TO_DEF.TXT", dos_error::kReservedName, dos_error::kReservedName},
      {"TO_DEP.TXT", dos_error::kReservedName, dos_error::kReservedName},
      {"HARD.TXT", dos_error::kReservedName, dos_error::kReservedName},
      {"DANGLING.TXT", dos_error::kReservedName, dos_error::kReservedName},
      {"CHAIN.TXT", dos_error::kReservedName, dos_error::kReservedName},
      {"LOOP1.TXT", dos_error::kLinkLoop, dos_error::kLinkLoop},
      {"TO_TXT.TXT", dos_error::kOk, dos_error::kOk},
      {"B:PLANTED.TXT", dos_error::kLinkRefused, dos_error::kLinkRefused, true},
      {"G:INSIDE.TXT", dos_error::kOk, dos_error::kOk, true},
      {"G:OUTSIDE.TXT", dos_error::kLinkRefused, dos_error::kLinkRefused, true},
      {"B:SUB\\PLAIN.TXT", dos_error::kLinkRefused, dos_error::kLinkRefused, true},
      {"G:OUTDIR\\PLAIN.TXT", dos_error::kLinkRefused, dos_error::kLinkRefused, true},
      {"G:INDIR\\NEW.TXT", dos_error::kOk, dos_error::kOk, true},
  };
  for (const Path& p : kPaths) {
    for (const Case& c : cases) {
      if (c.needs_root && !root) continue;
      // Read again for each case, because PLAIN.TXT changes when a write through TO_TXT.TXT
      // succeeds.
      const std::string before_pjt = dir.read("DEMO.PJT"), before_txt = dir.read("PLAIN.TXT");
      int err = 0;
      const fs::path where = dosfs().resolve(c.dos, false, err);
      const bool own_kind = std::string_view(p.what).find("own kind") != std::string_view::npos;
      EXPECT_EQ(p.write(dosfs(), host, c.dos, where), own_kind ? c.expected_own_kind : c.expected)
          << p.what << ": " << c.dos;
      EXPECT_EQ(dir.read("DEMO.PJT"), before_pjt) << p.what << ": " << c.dos;
      EXPECT_EQ(dir.read("MILEPOST.PRM"), "settings") << p.what << ": " << c.dos;
      EXPECT_EQ(dir.read("ALL7.DEF"), "definition") << p.what << ": " << c.dos;
      EXPECT_EQ(dir.read("NOTES"), "a file the program depends on") << p.what << ": " << c.dos;
      // Accepted cases are left out since TO_TXT.TXT leads to PLAIN.TXT and is meant to change it.
      if (c.expected != dos_error::kOk) {
        EXPECT_EQ(dir.read("PLAIN.TXT"), before_txt) << p.what << ": " << c.dos;
      }
    }
  }
  // A followed link stays a link; what it leads to was written.
  EXPECT_TRUE(fs::is_symlink(at("TO_TXT.TXT")));
  // "dbase" is the text of the last entry in kPaths. An entry added after it would leave other
  // text here.
  EXPECT_EQ(dir.read("PLAIN.TXT"), "dbase");
}

TEST_F(OutputGuard, ASaveOfItsOwnKindMayReplaceThatKindButNothingElse) {
  // A second way to the definition, which the next line registers as in use. Saving under its own
  // name is allowed even so.
  link("NEW.DEF", "ALL7.DEF");
  dosfs().depend_on("definition", "ALL7.DEF");
  EXPECT_EQ(dosfs().write_output_atomic("ALL7.DEF", "saved again", "DEF"), dos_error::kOk);
  EXPECT_EQ(dir.read("ALL7.DEF"), "saved again");
  // Through a link, the definition in use is not replaced; another one is.
  EXPECT_EQ(dosfs().write_output_atomic("NEW.DEF", "through", "DEF"), dos_error::kReservedName);
  // Nothing registers OTHER.DEF as in use, so a save through a link may replace it.
  dir.write("OTHER.DEF", "other");
  link("TO_OTHER.DEF", "OTHER.DEF");
  EXPECT_EQ(dosfs().write_output_atomic("TO_OTHER.DEF", "through", "DEF"), dos_error::kOk);
  EXPECT_EQ(dir.read("OTHER.DEF"), "through");
  EXPECT_EQ(dir.read("ALL7.DEF"), "saved again");
  // A report may not write a definition, nor a definition save the project.
  EXPECT_EQ(dosfs().check_output("ALL7.DEF"), dos_error::kReservedName);
  link("P.DEF", "DEMO.PJT");
  // The link's name has the allowed extension, but the file behind it is the project, and that
  // decides.
  EXPECT_EQ(dosfs().write_output_atomic("P.DEF", "x", "DEF"), dos_error::kReservedName);
  EXPECT_EQ(dir.read("DEMO.PJT"), "project");
}

TEST_F(OutputGuard, ALinkSwappedInBeforeTheRenameIsRefused) {
  dir.write("OUT.TXT", "old");
  platform::FileFaults faults;
  // Runs between the steps of the save and is given the name of the coming one. At "rename" the
  // new text is ready but not yet in place, the last moment at which the target can change.
  faults.pause = [&](std::string_view step) {
    if (step != "rename") return;
    fs::remove(at("OUT.TXT"));
    fs::create_symlink("PLAIN.TXT", at("OUT.TXT"));
  };
  dosfs().set_faults(faults);
  EXPECT_EQ(dosfs().write_output_atomic("OUT.TXT", "new"), dos_error::kLinkRefused);
  // The hook captures locals by reference, so it is taken out as soon as it has done its work.
  dosfs().set_faults({});
  EXPECT_EQ(dir.read("PLAIN.TXT"), "plain");
  // The rename did not replace the link either; it is still there as it was planted.
  EXPECT_TRUE(fs::is_symlink(at("OUT.TXT")));
}

TEST_F(OutputGuard, AFileReplacedByAnotherProgramMeanwhileIsKept) {
  dir.write("SHARED.TXT", "old");
  platform::FileFaults faults;
  faults.pause = [&](std::string_view step) {
    // The text differs in length from the old one, so the change shows in the file's size as well.
    if (step == "rename") dir.write("SHARED.TXT", "another machine's, longer");
  };
  dosfs().set_faults(faults);
  EXPECT_EQ(dosfs().write_output_atomic("SHARED.TXT", "ours"), dos_error::kChangedMeanwhile);
  // Without this the hook would replace the file again and the second save would fail like the
  // first.
  dosfs().set_faults({});
  EXPECT_EQ(dir.read("SHARED.TXT"), "another machine's, longer");
  // The new save starts from the file as it is now, so the other program's version no longer
  // counts as a change.
  EXPECT_EQ(dosfs().write_output_atomic("SHARED.TXT", "ours"), dos_error::kOk);
  EXPECT_EQ(dir.read("SHARED.TXT"), "ours");
}

TEST_F(OutputGuard, AProjectIsNotReadThroughALinkAnotherUserPlanted) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
  dir.write("notes.txt", "alice's notes");
  link("shared/TEAM.PJT", at("notes.txt"), kOtherUser);
  link("shared/MINE.PJT", at("notes.txt"));
  link("shared/OWNERS.PJT", at("notes.txt"), kOtherUser);
  std::string text;
  EXPECT_EQ(dosfs().read_file("B:TEAM.PJT", text), dos_error::kLinkRefused);
  // Same folder and same target as TEAM.PJT. Only the owner of the link differs, and that decides.
  EXPECT_EQ(dosfs().read_file("B:MINE.PJT", text), dos_error::kOk);
  // Leads from the shared folder back to C:'s root, so the names below would reach files there.
  link("shared/HOME", dir.path(), kOtherUser);  // a folder link on the way to the file
  EXPECT_EQ(dosfs().read_file("B:HOME\\DEMO.PJT", text), dos_error::kLinkRefused);
  EXPECT_EQ(dosfs().create_new_file("B:HOME\\NEW.TXT", "planted"), dos_error::kLinkRefused);
  EXPECT_EQ(dosfs().remove("B:HOME\\PLAIN.TXT"), dos_error::kLinkRefused);
  // NEW.TXT would have appeared in the root, not in the shared folder, had the link been followed.
  EXPECT_FALSE(fs::exists(at("NEW.TXT")));
  EXPECT_EQ(dir.read("PLAIN.TXT"), "plain");
  EXPECT_EQ(dosfs().write_file_atomic("B:TEAM.PJT", "planted lines"), dos_error::kLinkRefused);
  EXPECT_EQ(dir.read("notes.txt"), "alice's notes");
  // The folder's owner's links are followed, as the kernel does.
  ASSERT_EQ(::chown(at("shared").c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
  // The link's owner is now also the folder's owner. TEAM.PJT was refused with the same link owner
  // while the folder belonged to someone else.
  EXPECT_EQ(dosfs().read_file("B:OWNERS.PJT", text), dos_error::kOk);
}

TEST_F(OutputGuard, DotDotGoesUpAsOnDosButNeverAboveTheDrivesRoot) {
  fs::create_directories(at("shared/sub"));
  dir.write("shared/UP.TXT", "up");
  std::string text;
  // Goes into the folder and out again, which ends at B:'s root. The folder was made as "sub", so
  // the DOS name also has to match whatever its case.
  EXPECT_EQ(dosfs().read_file("B:\\SUB\\..\\UP.TXT", text), dos_error::kOk);
  EXPECT_EQ(text, "up");
  int err = 0;
  // On the host the folder above B:'s root exists, as it is C:'s root. The limit is therefore the
  // drive, not the file system.
  EXPECT_TRUE(dosfs().resolve("B:\\..\\UP.TXT", false, err).empty());
  EXPECT_EQ(err, dos_error::kPathNotFound);
  EXPECT_TRUE(dosfs().resolve("..\\UP1.TXT", false, err).empty());  // the start folder is C:'s root
  EXPECT_EQ(err, dos_error::kPathNotFound);
}

}  // namespace
