/*
 * Checks the two field editors by feeding them scripted keys on a headless host. The current
 * editor runs through a table of cases, each comparing the text, the ending key, the cursor and
 * the screen cells. The older one, in console::v1, goes through run_v1, which gathers the same
 * results plus the insert flag. In both, the keys are queued before the editor is called, because
 * it reads them until one ends the field.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/fldedit.h"
#include "tests/harness/headless_host.h"

namespace {

using harness::HeadlessHost;
using platform::KeyCode;
namespace key = platform::key;

constexpr int kRow = 5;
// Not zero, so a mix-up of screen columns and offsets within the field shows in the cursor checks.
constexpr int kStart = 10;

// One row of the table: the field before the edit, the keys, and the state expected afterwards.
// Only as many cells as want_screen holds are compared.
struct EditCase {
  const char* name;
  std::string text;
  int cursor;  // relative to the field start
  int width;
  char kind;
  const char* stops;
  std::vector<KeyCode> keys;
  std::string want_text;
  KeyCode want_key;
  int want_cursor;
  std::string want_screen;  // the field's cells afterwards (width + 1 cells)
};

// Turns characters into key codes and appends tail, for keys such as Enter that have no character
// in the text.
std::vector<KeyCode> typed(std::string_view s, std::vector<KeyCode> tail = {}) {
  std::vector<KeyCode> out(s.begin(), s.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

class FieldEditor : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditor, Edits) {
  const EditCase& c = GetParam();
  harness::TempDir dir;
  HeadlessHost host(dir.path());
  console::Console con(host);
  con.WRITE_AT(kRow, kStart, c.text);  // callers draw the field first
  for (KeyCode k : c.keys) host.key(k);
  std::string text = c.text;
  int cursor = kStart + c.cursor;
  KeyCode k = 0;
  console::EDIT_FIELD(con, 41, text, kRow, kStart, c.width, cursor, k, c.kind, c.stops);
  EXPECT_EQ(text, c.want_text);
  EXPECT_EQ(k, c.want_key);
  EXPECT_EQ(cursor - kStart, c.want_cursor);
  EXPECT_EQ(host.text(kRow, kStart, static_cast<int>(c.want_screen.size())), c.want_screen) << host.dump();
  // Expected after the insert cases too, so the editor has to put the normal cursor back when it
  // ends.
  EXPECT_EQ(host.video().shape, (platform::CursorShape{6, 7}));
  // Fails when the editor ended early and left keys unread.
  EXPECT_TRUE(host.script_done());
}

const char* kFileStops = " ><,.\\/*?:;";

// HomeAndEndStayInside, traced: End goes to offset 3, D makes "ABCD", Home returns to 0, x
// overwrites the A, and Up ends with the cursor at 1. In InsertIntoFullTextOnlyShowsTheCell the X
// reaches the screen, but the text and the cursor stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldEditor,
    ::testing::Values(
        EditCase{"EnterOnEmpty", "", 0, 8, 'C', "", {key::Enter}, "", key::Enter, 0, "        "},
        EditCase{"NinthCharacterIgnored", "", 0, 8, 'C', "", typed("ABCDEFGHI", {key::Enter}), "ABCDEFGH", key::Enter,
                 8, "ABCDEFGH "},
        EditCase{"StopCharacterEnds", "", 0, 8, 'C', kFileStops, typed("AB."), "AB", '.', 2, "AB "},
        EditCase{"NumericRefusesLetters", "12", 2, 8, 'N', "", typed("-.A"), "12-.", 'A', 4, "12-."},
        EditCase{"LettersKindTakesBlankNotDigit", "", 0, 8, 'a', "", typed("a b1"), "a b", '1', 3, "a b"},
        EditCase{"DelAtEndChangesNothing", "ABC", 3, 8, 'C', "", {key::Del, key::Enter}, "ABC", key::Enter, 3, "ABC "},
        EditCase{"DelInsideShiftsTail", "ABCD", 1, 8, 'C', "", {key::Del, key::Enter}, "ACD", key::Enter, 1, "ACD  "},
        EditCase{"BackspaceAtFirstColumnEnds", "AB", 0, 8, 'C', "", {key::Backspace}, "AB", key::Backspace, 0, "AB"},
        EditCase{"BackspaceDeletesBefore", "ABCD", 2, 8, 'C', "", {key::Backspace, key::Enter}, "ACD", key::Enter, 1,
                 "ACD "},
        EditCase{"OverwriteReplaces", "ABCD", 1, 8, 'C', "", typed("x", {key::Enter}), "AxCD", key::Enter, 2, "AxCD"},
        EditCase{"InsertShiftsRight", "ABCD", 1, 8, 'C', "", {key::Ins, 'X', key::Enter}, "AXBCD", key::Enter, 2,
                 "AXBCD"},
        EditCase{"InsertIntoFullTextOnlyShowsTheCell", "ABCD", 0, 4, 'C', "", {key::Ins, 'X', key::Enter}, "ABCD",
                 key::Enter, 0, "XBCD"},
        EditCase{"LeftAtStartEnds", "AB", 0, 8, 'C', "", {key::Left}, "AB", key::Left, 0, "AB"},
        EditCase{"RightAtTextEndEnds", "AB", 1, 8, 'C', "", {key::Right, key::Right}, "AB", key::Right, 2, "AB"},
        EditCase{"HomeAndEndStayInside", "ABC", 1, 8, 'C', "", {key::End, 'D', key::Home, 'x', key::Up}, "xBCD",
                 key::Up, 1, "xBCD"},
        EditCase{"FunctionKeyEnds", "A", 1, 8, 'C', "", {key::F(1)}, "A", key::F(1), 1, "A"},
        EditCase{"CharacterAbovePipeEnds", "", 0, 8, 'C', "", {'}'}, "", '}', 0, " "}),
    [](const ::testing::TestParamInfo<EditCase>& param_info) { return std::string(param_info.param.name); });

TEST(FieldEditorInsert, InsertModeShowsTheHalfBlockCursor) {
  harness::TempDir dir;
  HeadlessHost host(dir.path());
  console::Console con(host);
  con.WRITE_AT(kRow, kStart, "ABCD");
  std::string text = "ABCD";
  int cursor = kStart + 1;
  KeyCode k = 0;
  // The check is queued between Ins and X, since the half block can only be seen while the editor
  // is running.
  host.key(key::Ins).check([&] { EXPECT_EQ(host.video().shape, (platform::CursorShape{4, 7})); });
  host.key('X').key(key::Enter);
  console::EDIT_FIELD(con, 41, text, kRow, kStart, 8, cursor, k, 'C', "");
  EXPECT_EQ(text, "AXBCD");
  EXPECT_EQ(host.text(kRow, kStart, 5), "AXBCD");
  EXPECT_EQ(cursor, kStart + 2);
}

struct V1Run {
  std::string text;
  KeyCode key = 0;
  int cursor = 0;
  bool insert = false;
  std::string screen;
};

// Runs the older editor once on a host of its own. The screen is copied into the result because
// the host is gone after the return; text and insert are the function's own copies, which the
// editor changes.
V1Run run_v1(std::string text, int cursor, int width, bool auto_advance, bool insert, std::vector<KeyCode> keys) {
  harness::TempDir dir;
  HeadlessHost host(dir.path());
  console::Console con(host);
  con.WRITE_AT(kRow, kStart, text);
  for (KeyCode k : keys) host.key(k);
  V1Run r;
  int cur = kStart + cursor;
  console::v1::EDIT_FIELD(con, kRow, kStart, width, auto_advance, 40, text, cur, insert, r.key);
  r.text = text;
  r.cursor = cur - kStart;
  r.insert = insert;
  r.screen = host.text(kRow, kStart, width + 1);
  return r;
}

// The third character fills the width of 3, and the editor reports Right although no such key was
// pressed.
TEST(OlderFieldEditor, AutoAdvanceEndsAsRightWhenTheFieldIsFull) {
  const V1Run r = run_v1("", 0, 3, true, false, typed("abc"));
  EXPECT_EQ(r.text, "abc");
  EXPECT_EQ(r.key, key::Right);
  EXPECT_EQ(r.cursor, 3);
}

// Without auto-advance the full field waits for one more key: d ends it and is not stored, while
// Backspace removes the c and editing goes on until Enter.
TEST(OlderFieldEditor, AtTheFieldEndAnyKeyButBackspaceEnds) {
  EXPECT_EQ(run_v1("", 0, 3, false, false, typed("abcd")).key, 'd');
  const V1Run r = run_v1("", 0, 3, false, false, typed("abc", {key::Backspace, key::Enter}));
  EXPECT_EQ(r.text, "ab");
  EXPECT_EQ(r.key, key::Enter);
  EXPECT_EQ(r.screen, "ab  ");
}

// The first run starts with insert on and a full text, so X is dropped. The second starts with it
// off, and the Ins pressed inside the editor is still on for the caller afterwards.
TEST(OlderFieldEditor, InsertFlagIsTheCallersAndFullTextTakesNothing) {
  V1Run r = run_v1("abc", 1, 3, false, true, typed("X", {key::Enter}));
  EXPECT_EQ(r.text, "abc");
  EXPECT_TRUE(r.insert);
  r = run_v1("abc", 1, 5, false, false, {key::Ins, 'X', key::Enter});
  EXPECT_EQ(r.text, "aXbc");
  EXPECT_EQ(r.screen, "aXbc  ");
  EXPECT_TRUE(r.insert);
}

// Left at the start and Right at the text's end leave the field, while End only moves, here to
// offset 2 before Tab ends. After Del the freed cell must be blank on the screen.
TEST(OlderFieldEditor, MovesStayWithinTheTextAndControlCharactersEnd) {
  EXPECT_EQ(run_v1("ab", 0, 5, false, false, {key::Left}).key, key::Left);
  EXPECT_EQ(run_v1("ab", 2, 5, false, false, {key::Right}).key, key::Right);
  EXPECT_EQ(run_v1("ab", 0, 5, false, false, {key::End, key::Tab}).cursor, 2);
  EXPECT_EQ(run_v1("ab", 1, 5, false, false, {key::Esc}).key, key::Esc);
  const V1Run del = run_v1("abc", 0, 5, false, false, {key::Del, key::Enter});
  EXPECT_EQ(del.text, "bc");
  EXPECT_EQ(del.screen, "bc    ");
}

}  // namespace
