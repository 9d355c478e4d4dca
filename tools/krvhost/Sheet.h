// Contact sheets for people to look at: one row per depth, one cell per setting, each cell
// rendered at full size and scaled down (so pixel-sized parameters act as in a render), alpha
// over a checkerboard, labels in DejaVu Sans.
#pragma once

#include <string>
#include <vector>

#include "tools/krvhost/Cells.h"
#include "tools/krvhost/Commands.h"
#include "tools/krvhost/RenderJob.h"

namespace krvhost {

// The sheet file of a filter, tools/krvhost/sheets/<display name with _>.sheet, or empty.
std::string SheetFileFor(const std::string& displayName);

// args with the switches of a cells file added.
ParsedArgs WithSwitches(ParsedArgs args, const std::vector<std::string>& switches);

// Renders cells with args (its --set and the rest) in each format into sheetPath.
void RenderSheet(const ParsedArgs& args, const std::vector<Cell>& cells, const std::vector<PF_PixelFormat>& formats,
                 Size cellSize, const std::string& sheetPath, Report& report);

} // namespace krvhost
