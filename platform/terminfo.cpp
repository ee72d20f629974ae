#include "platform/terminfo.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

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

// Whether the terminal database has an entry of this name, searched as
// ncurses searches it: ncurses declines a generic entry ("unknown") just as
// a name it lacks.
bool in_database(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return false;
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TERMINFO"); t && *t) dirs.emplace_back(t);
  if (const char* h = std::getenv("HOME"); h && *h) dirs.push_back(std::string(h) + "/.terminfo");
  const char* list = std::getenv("TERMINFO_DIRS");
  std::string rest = list && *list ? list : ":";
  for (std::size_t from = 0;;) {
    const std::size_t to = rest.find(':', from);
    const std::string dir = rest.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (dir.empty()) dirs.insert(dirs.end(), {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"});
    else dirs.push_back(dir);
    if (to == std::string::npos) break;
    from = to + 1;
  }
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const std::string& dir : dirs)
    for (const std::string& sub : {std::string(1, name[0]), std::string(hex)})
      if (::access((dir + "/" + sub + "/" + name).c_str(), F_OK) == 0) return true;
  return false;
}

std::runtime_error cannot_place_cursor(const char* term) {
  const std::string shown = term == nullptr ? "TERM unset" : *term ? "TERM=" + std::string(term) : "TERM empty";
  return std::runtime_error("this terminal (" + shown +
                            ") cannot place the cursor; run it in a terminal such as xterm, screen, tmux or "
                            "the Linux console");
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
  if (name.empty() || name == "dumb") throw cannot_place_cursor(term);
  TerminalProfile p;
  p.caps.utf8 = utf8;
  int err = 0;
  if (setupterm(const_cast<char*>(name.c_str()), STDOUT_FILENO, &err) != OK) {
    // A printing terminal (found, err 1) or a generic entry: neither has a cursor.
    if (err == 1 || in_database(name)) throw cannot_place_cursor(term);
    return p;  // unknown: xterm's form
  }
  p.known = true;
  if (cap("cup").empty()) {
    del_curterm(cur_term);
    throw cannot_place_cursor(term);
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
