/*
 * Checks that door-sign settings survive the trip between a SIGN_PARAMS and its line-based text
 * file, in both directions. The first tests format a struct to text, split the text with lines_of
 * and parse it back. Later ones hand short lists of lines straight to the parser to pin how it
 * treats numbers, bad fields and missing lines. The last goes through a real file in a temporary
 * directory. Fields are found purely by line position, so the order of lines matters throughout.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "doorsign/paramfile.h"
#include "tests/harness/headless_host.h"

namespace {

using doorsign::SIGN_PARAMS;

// After the heading come port, password, speed offset, nine block-character lines and the lunch
// place. The seventh and eighth block-character lines carry a bare number, while the others put an
// accept flag before it.
const char* kDefaultFile =
    "THIS IS THE PARAMETER FILE FOR DOORSIGN\r\n"
    "LPT1\r\n"
    "         \r\n"
    "0\r\n"
    "Y219\r\nY4\r\nY219\r\nY206\r\nY206\r\nY206\r\n"
    "4\r\n"
    "206\r\n"
    "Y206\r\n"
    "Corner  Cafeteria   \r\n";

// Keeps empty lines, since dropping one would shift every later setting, but adds none after a
// final newline: "a\r\n\r\nb\r\n" gives "a", "", "b".
std::vector<std::string> lines_of(std::string text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    start = end + 1;
  }
  return lines;
}

TEST(SignParamFile, DefaultsAreWrittenInTheFileLayout) {
  EXPECT_EQ(doorsign::format_sign_params(SIGN_PARAMS{}), kDefaultFile);
  SIGN_PARAMS read_back = doorsign::parse_sign_params(lines_of(kDefaultFile));
  EXPECT_EQ(read_back.lunch_place, "Corner  Cafeteria   ");  // read at its full width
  // The padded text differs from the unpadded default, so it is reset before the whole structs are
  // compared.
  read_back.lunch_place = SIGN_PARAMS{}.lunch_place;
  EXPECT_EQ(read_back, SIGN_PARAMS{});
}

TEST(SignParamFile, ChangedSettingsRoundTrip) {
  SIGN_PARAMS p;
  p.printer_port = "LPT2";
  p.password = "SECRET";
  p.speed_offset = -1.1f;
  p.accept[0] = 'N';
  p.accept[8] = 'N';
  // Covers both ends of the 16-bit range; 7 and 8 land on the two lines without a flag.
  p.block_char = {1, 254, -5, 32767, -32768, 0, 7, 8, 9};
  p.lunch_place = "The Green Door";
  const std::string text = doorsign::format_sign_params(p);
  SIGN_PARAMS q = doorsign::parse_sign_params(lines_of(text));
  EXPECT_EQ(q.password, "SECRET");
  EXPECT_EQ(q.lunch_place, "The Green Door      ");  // texts come back at their full width
  q.lunch_place = p.lunch_place;
  EXPECT_EQ(q, p);
  EXPECT_EQ(doorsign::format_sign_params(q), text);
}

TEST(SignParamFile, RealsAreReadInFreeFormat) {
  const struct {
    const char* line;
    float value;
  } cases[] = {{"0.1", 0.1f},           {"  -0.3", -0.3f}, {" 1.0000000000E-01", 0.1f}, {"-2.5E+00", -1.1f},
               {"1e1", 10.0f},          {".5", 0.5f},      {"3", 3.0f},                 {"abc", 0.0f},
               {"1.5x", 0.0f},          {"", 0.0f},        {"nan", 0.0f},               {"1e99", 0.0f},
               // brought into the range the speed keys reach
               {"1000", 10.0f},         {"-1.1", -1.1f},   {"-1E+30", -1.1f},           {"9.9", 9.9f}};
  // "1000" is clamped to 10, but "1e99" is too large for a float and falls back to 0, as does a
  // number with trailing text.
  for (const auto& c : cases) {
    const SIGN_PARAMS p = doorsign::parse_sign_params({"comment", "LPT1", "", c.line});
    EXPECT_FLOAT_EQ(p.speed_offset, c.value) << '"' << c.line << '"';
  }
}

TEST(SignParamFile, BadOrShortLinesKeepTheirDefaults) {
  const SIGN_PARAMS p = doorsign::parse_sign_params(
      {"", "LPT2xyz", std::string("  pass\0\0 word12", 15), "x", "Nabc", "Y 300", "Y99999", "", "-7", "Y-12", "42"});
  EXPECT_EQ(p.printer_port, "LPT2");
  EXPECT_EQ(p.password, "PASS");  // cut to 9, trimmed, upper case as a typed one
  EXPECT_EQ(p.speed_offset, 0.0f);
  EXPECT_EQ(p.accept[0], 'N');
  EXPECT_EQ(p.block_char[0], 219);  // not a number
  EXPECT_EQ(p.block_char[1], 300);  // any 16-bit value is taken as read
  EXPECT_EQ(p.block_char[2], 219);  // out of the 16-bit range
  EXPECT_EQ(p.block_char[3], 206);  // empty line
  // The first character is taken as the flag whatever it is, so "-7" splits into '-' and 7, not
  // minus seven.
  EXPECT_EQ(p.accept[4], '-');
  EXPECT_EQ(p.block_char[4], 7);
  EXPECT_EQ(p.block_char[5], -12);
  EXPECT_EQ(p.block_char[6], 42);   // WAIT HERE has no accept flag
  EXPECT_EQ(p.block_char[7], 206);  // the file ended: defaults
  EXPECT_EQ(p.lunch_place, "Corner  Cafeteria");
}

// The order shows in the results: NULs at the ends shield the blanks inside them, whereas outer
// blanks go first and expose the NULs.
TEST(SignParamFile, PasswordIsTrimmedOfBlanksThenNuls) {
  EXPECT_EQ(doorsign::parse_sign_params({"", "", std::string("\0 AB \0", 6)}).password, " AB ");
  EXPECT_EQ(doorsign::parse_sign_params({"", "", std::string(" \0AB\0 ", 6)}).password, "AB");
  EXPECT_EQ(doorsign::parse_sign_params({"", "", "         "}).password, "");
}

TEST(SignParamFile, FileOnDiskIsOwnerOnlyAndLfLinesAreRead) {
  harness::TempDir dir;
  harness::HeadlessHost host(dir.path());
  SIGN_PARAMS p;
  EXPECT_FALSE(doorsign::read_sign_params(host.fs(), p));
  dir.write("ds.prm", "THIS IS THE PARAMETER FILE FOR DOORSIGN\nLPT2\nABC\n0.5\n");
  ::chmod((dir.path() / "ds.prm").c_str(), 0644);
  ASSERT_TRUE(doorsign::read_sign_params(host.fs(), p));  // the name resolves in any case
  EXPECT_EQ(p.printer_port, "LPT2");
  EXPECT_EQ(p.password, "ABC");
  EXPECT_FLOAT_EQ(p.speed_offset, 0.5f);
  ASSERT_EQ(doorsign::write_sign_params(host.fs(), p), 0);
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "ds.prm").c_str(), &st), 0);
  // The file existed with mode 0644, so writing has to tighten an existing file too, not just
  // create new ones privately.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.read("ds.prm").substr(0, 47), "THIS IS THE PARAMETER FILE FOR DOORSIGN\r\nLPT2\r\n");
}

}  // namespace
