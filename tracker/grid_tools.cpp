// The grid's sort, search, range, automatic adjustment and move commands.
// Not built yet: their keys do nothing, and no range mode is ever started.
#include "tracker/grid.h"

namespace tracker {

void grid_sort_key(Grid&) {}
void grid_range_sort_key(Grid&) {}
void grid_search_key(Grid&) {}
void grid_repeat_search_key(Grid&) {}
bool grid_key_in_range_mode(Grid&, platform::KeyCode) { return true; }
void grid_after_range_move(Grid&) {}
void grid_cancel_range(Grid& g) { g.t.range.clear(); }
void grid_range_colours(Grid&, int, int) {}
void grid_range_legend(Grid&) {}
void utility_auto_adjust(Grid&) {}
void utility_move_tasks(Grid&) {}
void utility_calculator(Grid&) {}

}  // namespace tracker
