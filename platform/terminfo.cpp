#include "platform/terminfo.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <stdexcept>

// term.h defines its capability names as macros; none of them may leak.
#undef columns
#undef lines

namespace platform {
namespace {

// A string capability without its padding ($<5>), or empty when absent.
std::string cap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

}  // namespace

bool locale_is_utf8() {
  std::setlocale(LC_CTYPE, "");
  const char* cs = nl_langinfo(CODESET);
  const bool utf8 = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  // The programs' own texts are code page 437 bytes: character classes and
  // case stay those of the C locale, whatever the user's.
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

TerminalProfile terminal_profile(const char* term, bool utf8) {
  const std::string name = term ? term : "";
  if (name.empty() || name == "dumb")
    throw std::runtime_error("this terminal (TERM=" + (name.empty() ? std::string("unset") : name) +
                             ") cannot place the cursor; run it in a terminal such as xterm, screen, tmux or "
                             "the Linux console");
  TerminalProfile p;
  p.caps.utf8 = utf8;
  int err = 0;
  if (setupterm(const_cast<char*>(name.c_str()), STDOUT_FILENO, &err) != OK) return p;  // xterm's form
  p.known = true;
  if (cap("cup").empty()) {
    del_curterm(cur_term);
    throw std::runtime_error("this terminal (TERM=" + name + ") cannot place the cursor");
  }
  TerminalCaps& c = p.caps;
  c.colors = tigetnum(const_cast<char*>("colors"));
  c.column_row_moves = !cap("hpa").empty() && !cap("vpa").empty();
  c.cursor_shape = !cap("Ss").empty();
  c.cursor_hide = cap("civis");
  c.cursor_show = cap("cnorm");
  c.index = cap("ind");
  c.reverse_index = cap("ri");
  c.scroll_region = !cap("csr").empty() && !c.index.empty() && !c.reverse_index.empty();
  c.insert_delete_line = !cap("il").empty() && !cap("dl").empty();
  c.acs_enable = cap("enacs");
  c.acs_on = cap("smacs");
  c.acs_off = cap("rmacs");
  if (c.acs_on.empty() || c.acs_off.empty()) c.acs_on.clear(), c.acs_off.clear();
  c.acs_map = TerminalCaps::acs_map_from(cap("acsc"));
  static constexpr const char* kFkeys[] = {"kf1", "kf2", "kf3", "kf4", "kf5",
                                           "kf6", "kf7", "kf8", "kf9", "kf10"};
  for (int i = 0; i < 10; ++i)
    if (std::string s = cap(kFkeys[i]); s.size() > 1 && s[0] == '\x1b') p.keys.emplace_back(s, key::F(i + 1));
  del_curterm(cur_term);
  return p;
}

}  // namespace platform
