#include "doorsign/menu.h"

#include "console/boxchars.h"
#include "console/fldedit.h"
#include "doorsign/batch.h"
#include "doorsign/common.h"
#include "doorsign/messages.h"
#include "doorsign/paramfile.h"
#include "doorsign/signs.h"
#include "doorsign/wipes.h"

namespace doorsign {

namespace key = platform::key;
using console::Attr;
using platform::KeyCode;

namespace {

constexpr Attr kKeyLineAttr = 0x0C;

void draw_key_line(console::Console& con) {
  con.CLEAR_WINDOW(kKeyLineAttr, 24, 0, 24, 79);
  con.WRITE_AT(24, 0, "F1 - PASSWORD    F2 - MESSAGES    F3 - BATCH");
  con.WRITE_AT(24, 50, std::string{static_cast<char>(console::cp::kArrowUp), static_cast<char>(console::cp::kArrowDown)} +
                           " - SPEED");
  con.WRITE_AT(24, 70, "Esc - EXIT");
}

void draw_speed_hint(console::Console& con) {
  con.CLEAR_WINDOW(0x0F, 18, 7, 21, 38);
  con.DRAW_BOX(18, 7, 21, 38, 1);
  con.WRITE_AT(19, 9, "You may adjust the animation");
  con.WRITE_AT(20, 9, std::string("speed with the ") + static_cast<char>(console::cp::kArrowUp) +
                          static_cast<char>(console::cp::kArrowDown) + " keys.");
}

// The spinner's character for phases 1 to 8.
char spinner_char(int phase) {
  static constexpr char kChars[4] = {static_cast<char>(0xB3), '/', static_cast<char>(0xC4), '\\'};
  return kChars[(phase - 1) % 4];
}

// A sign guarded by a password is ended only by the password: Ctrl-Z does
// not suspend it (it is a key the filter drops).
void show_sign_guarded(DoorSign& ds, int sign) {
  platform::Host& host = ds.con.host();
  const bool before = host.suspend_allowed();
  host.allow_suspend(before && ds.params.password.empty());
  SHOW_SIGN(ds, sign);
  host.allow_suspend(before);
}

}  // namespace

void draw_menu(DoorSign& ds) {
  auto& con = ds.con;
  con.FILL_WINDOW(0x00, 0, 0, 23, 79, console::cp::kLightShade);
  draw_key_line(con);
  WIPE_EXPAND(ds, ds.panel_attr);
  // The wipe passes over the key line too; it keeps its own colour.
  draw_key_line(con);

  con.FILL_WINDOW(0x0E, 0, 0, 0, 79, console::cp::kLowerHalf);
  con.FILL_WINDOW(0x0E, 23, 0, 23, 79, console::cp::kUpperHalf);
  con.FILL_WINDOW(0x0E, 1, 0, 22, 0, console::cp::kFullBlock);
  con.FILL_WINDOW(0x0E, 1, 79, 22, 79, console::cp::kFullBlock);

  // Title panel with its shadow.
  con.SET_ATTR(0x07, 6, 3, 15, 32);
  con.CLEAR_WINDOW(ds.panel_attr, 5, 5, 14, 34);
  con.DRAW_BOX(5, 5, 14, 34, 1);
  con.SET_ATTR(static_cast<Attr>(ds.panel_attr - 1), 7, 12, 7, 25);
  con.WRITE_AT(7, 12, "DOORSIGN");
  con.WRITE_AT(8, 14, std::string(10, static_cast<char>(console::cp::kDoubleHorizontal)));

  // Menu panel with its shadow.
  con.SET_ATTR(0x07, 6, 46, 20, 70);
  con.CLEAR_WINDOW(ds.menu_attr, 5, 48, 19, 72);
  con.DRAW_BOX(5, 48, 19, 72, 1);
  static constexpr const char* kItems[kSignCount] = {
      "BACK LATER      - 1", "BACK AT         - 2", "BACK IN         - 3",
      "OUT TO LUNCH    - 4", "CALL ME AT      - 5", "PAGE ME         - 6",
      "WAIT HERE       - 7", "DO NOT USE      - 8", "NOT IN TODAY    - 9"};
  for (int i = 0; i < kSignCount; ++i) con.WRITE_AT(7 + i, 51, kItems[i]);
  con.SET_ATTR(static_cast<Attr>(ds.menu_attr + 1), 17, 52, 17, 70);
  con.WRITE_AT(17, 52, "Your Selection?");
  con.SET_ATTR(0xCF, 17, 68, 17, 68);
  con.WRITE_AT(17, 68, "_");
}

void start_up(DoorSign& ds) {
  auto& con = ds.con;
  con.SAVE_SCREEN(0);
  con.SET_VIDEO_MODE(3);
  ds.messages.count = 0;

  // How many clock polls fit in one step of the hundredths clock decides the
  // speed factor. Here a poll is one slice of our own pacing, so every
  // machine counts the same and the speed offset means the same everywhere.
  ds.calibrated_factor = calibrated_factor_for(platform::kCalibrationPollsPerClockStep);

  ds.visitor_prompt = " Press F1 to leave me a message. ";
  con.hide_cursor();
  con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);

  const bool found = read_sign_params(con.host().fs(), ds.params, &ds.settings_unreadable);
  ds.params.password = UPCASE(TRIM(ds.params.password));

  ds.color = con.IS_COLOR();
  ds.panel_attr = ds.color ? 0x1F : 0x0F;
  ds.menu_attr = ds.color ? 0x4E : 0x70;
  ds.recompute_speed();  // the menu's wipe already runs at the owner's speed
  draw_menu(ds);
  con.SAVE_SCREEN(0);
  if (!found) draw_speed_hint(con);
  ds.speed_hint_shown = !found;
  ds.recompute_speed();
}

void password_screen(DoorSign& ds) {
  auto& con = ds.con;
  con.CLEAR_WINDOW(kKeyLineAttr, 24, 0, 24, 69);
  con.CLEAR_WINDOW(0x4F, 15, 2, 24, 42);
  con.DRAW_BOX(15, 2, 24, 42, 1);
  con.WRITE_AT(16, 4, "PASSWORD: " + ds.params.password);
  static constexpr const char* kHelp[] = {
      "This is the password that is used to", "remove the message screen you have",
      "displayed.  This prevents others from", "removing your message.  Leave this",
      "blank if you want to be able to stop",  "the message with any keypress."};
  for (int i = 0; i < 6; ++i) con.WRITE_AT(18 + i, 4, kHelp[i]);
  con.show_cursor();
  int cursor = 14;
  KeyCode k = 0;
  do {
    console::EDIT_FIELD(con, 9, ds.params.password, 16, 14, 9, cursor, k, 'C', "");
  } while (k != key::Enter && k != key::Esc);
  ds.params.password = UPCASE(TRIM(ds.params.password));
  con.hide_cursor();
  con.RESTORE_SCREEN(0);
}

bool confirm_exit(DoorSign& ds) {
  auto& con = ds.con;
  if (ds.messages.count == 0) return true;
  con.CLEAR_WINDOW(kKeyLineAttr, 24, 0, 24, 69);
  con.CLEAR_WINDOW(ds.color ? 0x5E : 0x70, 18, 5, 21, 42);
  con.DRAW_BOX(18, 5, 21, 42, 1);
  con.WRITE_AT(19, 7, "Messages pending.  Press Esc to");
  con.WRITE_AT(20, 7, "exit or any other key to continue.");
  if (con.WAIT_KEY() == key::Esc) return true;
  con.RESTORE_SCREEN(0);
  return false;
}

void exit_sequence(DoorSign& ds) {
  auto& con = ds.con;
  WIPE_CONTRACT(ds, 0x00);
  con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);
  // As before, a failed write is not reported.
  if (!ds.settings_unreadable) write_sign_params(con.host().fs(), ds.params);
  con.CLEAR_WINDOW(0x07, 20, 0, 24, 79);
  con.SET_CURSOR(20, 0);
  con.show_cursor();
}

void run_menu(DoorSign& ds) {
  auto& con = ds.con;
  int phase = 0;
  for (;;) {
    ds.password_set = !ds.params.password.empty();
    ds.batch.index = 1;
    KeyCode k = 0;
    while (k == 0) {
      // The index stays where the signs left it, so an entry that has run is
      // not started again until a key restarts this loop.
      if (ds.batch.active && ds.batch.index <= 4 && BATCH_CHECK(ds)) {
        ds.batch.running = true;
        show_sign_guarded(ds, batch_sign_number(ds));
        con.hide_cursor();
        con.RESTORE_SCREEN(0);
      }
      k = con.POLL_KEY();
      phase = phase % 8 + 1;
      const char spin = spinner_char(phase);
      con.WRITE_AT(7, 9, std::string_view(&spin, 1));
      con.WRITE_AT(7, 28, std::string_view(&spin, 1));
      DELAY(ds, 2500);
    }
    if (k == key::Down) {
      if (ds.params.speed_offset < kSlowestSpeedOffset - 0.05f) ds.params.speed_offset += 0.1f;
    } else if (k == key::Up) {
      // "Below -1.0" in decimal terms: ten steps of 0.1 land a hair under -1.0
      // in binary, and one more step must still be allowed.
      if (!(ds.params.speed_offset < -1.0f - 0.001f)) ds.params.speed_offset -= 0.1f;
    } else if (k == key::Home) {
      ds.params.speed_offset = 0.0f;
    }
    if (k == key::Down || k == key::Up || k == key::Home) {
      ds.recompute_speed();
      continue;
    }
    // The hint goes before a screen is drawn over the menu, so that no piece
    // of it stays round a later box or in a screen kept meanwhile.
    const bool opens = k == key::F(1) || k == key::F(2) || k == key::F(3) || (k >= '1' && k <= '9');
    if (opens && ds.speed_hint_shown) {
      con.RESTORE_SCREEN(0);
      ds.speed_hint_shown = false;
    }
    if (k == key::Esc) {
      if (confirm_exit(ds)) return;
      continue;
    }
    if (k == key::F(1)) {
      password_screen(ds);
    } else if (k == key::F(3)) {
      BATCH_SCREEN(ds);
      ds.batch.active = batch_has_entries(ds.batch);
      con.hide_cursor();
      con.RESTORE_SCREEN(0);
      if (ds.batch.active) con.SET_ATTR(0x0F, 24, 34, 24, 43);
      continue;
    } else if (k == key::F(2)) {
      MESSAGE_MENU(ds);
    } else if (k >= '1' && k <= '9') {
      show_sign_guarded(ds, k - '0');
    } else {
      continue;
    }
    con.hide_cursor();
    con.RESTORE_SCREEN(0);
  }
}

int run_doorsign(console::Console& con) {
  DoorSign ds(con);
  // Nobody at the keyboard any more: the notes go into a file, the settings
  // are written as at exit.
  con.host().on_hang_up([&ds] {
    keep_messages(ds);
    if (!ds.settings_unreadable) write_sign_params(ds.con.host().fs(), ds.params);
  });
  start_up(ds);
  run_menu(ds);
  exit_sequence(ds);
  con.host().on_hang_up({});
  con.host().flush();
  return 0;
}

}  // namespace doorsign
