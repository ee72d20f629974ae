/*
 * Runs the key loop of a one-line input field, in two variants. Keys that edit or move are handled
 * inside the loop; a key the field has no use for, such as Left in the first column, ends it and
 * goes back through key_out. Only characters are drawn, so the colours the caller gave the field
 * stay. The cursor is a screen column, and the position in the text comes from subtracting start.
 */
#include "console/fldedit.h"

#include <algorithm>
#include <cctype>

namespace console {

namespace key = platform::key;

namespace {

bool accepted_by_kind(char kind, int ch) {
  switch (std::toupper(static_cast<unsigned char>(kind))) {
    case 'A': return std::isalpha(ch) || ch == ' ';
    case 'N': return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
    case 'C': return ch >= 32 && ch <= 124;
    // An unknown kind accepts nothing, so the first character typed ends editing.
    default: return false;
  }
}

// Removes the character under column; a column outside the text changes nothing. The characters
// after it are rewritten one cell to the left, with a blank to wipe the freed cell: for "ABCD" at
// start 10, column 11 gives p = 2 and "CD " is written there.
void delete_char(Console& con, std::string& text, int row, int start, int column) {
  const int p = column - start + 1;
  if (p < 1 || p > static_cast<int>(text.size())) return;
  const std::string rest = text.substr(static_cast<size_t>(p)) + " ";
  text.erase(static_cast<size_t>(p - 1), 1);
  con.WRITE_AT(row, column, rest);
}

}  // namespace

void EDIT_FIELD(Console& con, int capacity, std::string& text, int row, int start, int width, int& cursor,
                KeyCode& key_out, char kind, std::string_view stops) {
  bool insert = false;
  for (;;) {
    // Drawing moves the screen cursor, so each round puts it back at the editing column.
    con.SET_CURSOR(row, cursor);
    const KeyCode k = con.WAIT_KEY();
    const int length = static_cast<int>(text.size());
    if (platform::is_extended(k)) {
      if (k == key::Left) {
        if (cursor > start) {
          --cursor;
          continue;
        }
      } else if (k == key::Right) {
        if (cursor < start + length) {
          ++cursor;
          continue;
        }
      } else if (k == key::Home) {
        cursor = start;
        continue;
      } else if (k == key::End) {
        cursor = start + length;
        continue;
      } else if (k == key::Ins) {
        insert = !insert;
        insert ? con.SET_CURSOR_SHAPE(4, 7) : con.SET_CURSOR_SHAPE(6, 7);
        continue;
      } else if (k == key::Del) {
        delete_char(con, text, row, start, cursor);
        continue;
      }
      // Left in the first column and Right after the last character also arrive here, so the
      // caller can move to another field.
      key_out = k;
      break;
    }
    if (k == key::Backspace && cursor > start) {
      delete_char(con, text, row, start, cursor - 1);
      --cursor;
      continue;
    }
    const int ch = k & 0xFF;
    if (k > 0xFF || !accepted_by_kind(kind, ch) || stops.find(static_cast<char>(ch)) != std::string_view::npos) {
      key_out = k;
      break;
    }
    if (cursor > start + width - 1) continue;  // the field is full up to the cursor
    con.SET_CURSOR(row, cursor);
    con.ECHO_CHAR(static_cast<std::uint8_t>(ch));
    const int p = cursor - start + 1;
    bool moved = true;
    if (!insert) {
      if (p > length) {
        if (length < capacity) text += static_cast<char>(ch);
      } else {
        text[static_cast<size_t>(p - 1)] = static_cast<char>(ch);
      }
    } else if (length < width && length < capacity) {
      // The tail is taken before the insertion and drawn one cell further right: X typed on the B
      // of "ABC" redraws "BC" after the X.
      const std::string tail = p <= length ? text.substr(static_cast<size_t>(p - 1)) : std::string();
      text.insert(static_cast<size_t>(std::min(p - 1, length)), 1, static_cast<char>(ch));
      con.WRITE_AT(row, cursor + 1, tail);
    } else {
      moved = false;  // a full text stays as it is
    }
    if (moved) ++cursor;
  }
  // Insert mode lasts only for this call, so the normal shape comes back on every way out.
  con.SET_CURSOR_SHAPE(6, 7);
}

namespace v1 {

void EDIT_FIELD(Console& con, int row, int start, int width, bool auto_advance, int capacity, std::string& text,
                int& cursor, bool& insert, KeyCode& key_out) {
  auto show_shape = [&] { insert ? con.SET_CURSOR_SHAPE(6, 1) : con.SET_CURSOR_SHAPE(6, 7); };
  // Del and Backspace: erase the last cell and redraw the whole text.
  auto remove_at = [&](int column) {
    const int p = column - start;
    if (p < 0 || p >= static_cast<int>(text.size())) return;
    con.hide_cursor();
    // The blank goes to the old last cell before the erase shortens the text; computed afterwards,
    // the column would be one too small.
    con.WRITE_AT(row, start + static_cast<int>(text.size()) - 1, " ");
    text.erase(static_cast<size_t>(p), 1);
    con.WRITE_AT(row, start, text);
    show_shape();
  };
  show_shape();
  for (;;) {
    con.SET_CURSOR(row, cursor);
    const KeyCode k = con.WAIT_KEY();
    const int length = static_cast<int>(text.size());
    // Past the last cell of the field only Backspace still edits; even Left goes back to the
    // caller.
    if (cursor >= start + width && k != key::Backspace) {
      key_out = k;
      return;
    }
    if (platform::is_extended(k)) {
      int target = -1;
      if (k == key::Left) target = cursor - 1;
      else if (k == key::Right) target = cursor + 1;
      else if (k == key::Home) target = start;
      else if (k == key::End) target = start + length;
      else if (k == key::Ins) {
        insert = !insert;
        show_shape();
        continue;
      } else if (k == key::Del) {
        remove_at(cursor);
        continue;
      }
      // Extended keys without a target keep -1 and fail this test, as do Left at start and Right
      // after the last character.
      if (target >= start && target <= start + length) {
        cursor = target;
        continue;
      }
      key_out = k;
      return;
    }
    if (k == key::Backspace) {
      if (cursor > start) {
        remove_at(cursor - 1);
        --cursor;
        continue;
      }
      key_out = k;
      return;
    }
    const int ch = k & 0xFF;
    if (k > 0xFF || ch < 32) {
      key_out = k;
      return;
    }
    const int p = cursor - start;
    if (insert) {
      if (length >= width || length >= capacity) continue;  // a full text takes nothing more
      text.insert(static_cast<size_t>(std::min(p, length)), 1, static_cast<char>(ch));
      con.WRITE_AT(row, cursor, text.substr(static_cast<size_t>(std::min(p, length))));
    } else {
      if (p >= length) {
        if (length >= capacity) continue;
        text += static_cast<char>(ch);
      } else {
        text[static_cast<size_t>(p)] = static_cast<char>(ch);
      }
      con.SET_CURSOR(row, cursor);
      con.ECHO_CHAR(static_cast<std::uint8_t>(ch));
    }
    ++cursor;
    if (auto_advance && cursor == start + width) {
      key_out = key::Right;
      return;
    }
  }
}

}  // namespace v1

}  // namespace console
