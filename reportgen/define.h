// The report definition screen: field positions, selection criteria and
// title, with saving and retrieving definition files and a help page for
// each section.
#pragma once
#include "reportgen/state.h"

namespace reportgen {

void DEFINE_REPORT(MileView& mv);
void SAVE_DEFINITION(MileView& mv);
void RETRIEVE_DEFINITION(MileView& mv);

// The input cells: (row, column, width) of position i (0-6), criterion i (0-5), the title.
struct Cell {
  int row, col, width;
};
Cell position_cell(int i);
Cell criterion_cell(int i);
Cell title_cell();

}  // namespace reportgen
