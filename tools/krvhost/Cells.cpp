/*
 * Turns text into the cells of a sheet, either from a cells file or from one --vary argument. Both
 * parsers empty the output first, cut the text with Split and Trim, and stop at the first mistake
 * with a message and false. Cells read before the mistake stay in the output, so it is of use only
 * after true.
 */
#include "tools/krvhost/Cells.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace krvhost {

namespace {

// The casts matter: isspace is undefined for a negative char, as bytes above 127 can be.
std::string Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// Gives one part more than there are separators, so never an empty list: "1,,2" gives "1", "" and
// "2", and empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, at == std::string_view::npos ? at : at - start)));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

} // namespace

bool ParseCells(std::string_view text, std::vector<Cell>* cells, std::string* error, std::vector<std::string>* switches)
{
    cells->clear();
    if (switches) switches->clear();
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string line = Trim(text.substr(0, newline));
        // The last line may lack its newline; then the rest of the text is taken and the loop
        // ends.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = "cells line " + std::to_string(lineNumber) + ": ";
        // The options end in a space and the line is trimmed, so "--time" without a value does not
        // match and is refused below for want of a bar.
        const bool valueOption = std::any_of(std::begin(kCellsFileValueOptions), std::end(kCellsFileValueOptions),
                                             [&line](std::string_view option) { return line.starts_with(option); });
        if ((line == kCellsFileSwitch || valueOption) && switches) {
            switches->push_back(line);
            continue;
        }
        // Only the first bar divides the line; later ones belong to the values.
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos) {
            *error = where + "expected \"label | Name=value; Name=value\"";
            return false;
        }
        Cell cell;
        cell.mLabel = Trim(std::string_view(line).substr(0, bar));
        for (const std::string& set : Split(std::string_view(line).substr(bar + 1), ';')) {
            // Allows a closing ';' and a cell with nothing set, such as "plain |".
            if (set.empty()) continue;
            // The name must not be empty, but the value may be: "Name=" passes.
            if (set.find('=') == std::string::npos || set.front() == '=') {
                *error = where + "expected Name=value, got \"" + set + "\"";
                return false;
            }
            cell.mSets.push_back(set);
        }
        // Checked before adding, so 64 cells pass and the 65th is refused.
        if (cells->size() == kMostCells) {
            *error = where + "more than " + std::to_string(kMostCells) + " cells";
            return false;
        }
        cells->push_back(std::move(cell));
    }
    if (cells->empty()) {
        *error = "no cells";
        return false;
    }
    return true;
}

bool VaryCells(std::string_view text, std::vector<Cell>* cells, std::string* error)
{
    cells->clear();
    // The first '=' ends the name; any later one is part of a value.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        *error = "--vary: expected Name=v1,v2,..., got \"" + std::string(text) + "\"";
        return false;
    }
    const std::string name = Trim(text.substr(0, equals));
    for (const std::string& value : Split(text.substr(equals + 1), ',')) {
        if (cells->size() == kMostCells) {
            *error = "--vary: more than " + std::to_string(kMostCells) + " values";
            return false;
        }
        // The same text is label and setting: "Size=1,2" gives the cells "Size=1" and "Size=2",
        // and "Size=" gives one cell with an empty value.
        cells->push_back({name + "=" + value, {name + "=" + value}});
    }
    return true;
}

} // namespace krvhost
