/*
 * Checks that the quoted includes of a source tree respect a table of rooms stacked on floors.
 * ParseRoomTable turns the table's text into floor numbers, allowed pairs, reach lists and
 * exceptions, and refuses text that breaks its rules. CheckTree then walks the chosen folders,
 * works out with RoomOfPath which room a file and its include belong to, and returns an Offence
 * for an include that breaks the table. The table has to be parsed first, as CheckTree reports a
 * room it finds on no floor.
 */
#include "layout/LayeringCheck.h"

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {

namespace {

// Without a # find returns npos and substr keeps the whole line. A line holding just a comment
// gives no words, which the parser skips.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool HasCircle(const std::set<std::pair<std::string, std::string>>& edges) {
  std::map<std::string, std::vector<std::string>> next;
  for (const auto& [from, to] : edges) next[from].push_back(to);
  std::map<std::string, int> state;  // 1 on the path, 2 done
  // Depth-first search: meeting a room still on the current path means a circle, so a -> b -> a is
  // found, and so is a -> a. Rooms marked 2 are not walked again. References into the maps stay
  // valid while the recursion inserts entries, since std::map does not move its nodes.
  std::function<bool(const std::string&)> visit = [&](const std::string& room) {
    int& s = state[room];
    if (s == 1) return true;
    if (s == 2) return false;
    s = 1;
    for (const auto& to : next[room])
      if (visit(to)) return true;
    state[room] = 2;
    return false;
  };
  for (const auto& [from, to] : edges)
    if (visit(from)) return true;
  return false;
}

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c" || ext == ".inc";
}

}  // namespace

bool ParseRoomTable(const std::string& text, RoomTable& table, std::string& error) {
  table = RoomTable{};
  std::istringstream in(text);
  int floor = 0;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  struct Pending { int line; std::vector<std::string> words; };
  // Rules wait here until the floors are read, so they may stand above the floor lines they refer
  // to.
  std::vector<Pending> rules;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const auto words = Words(line);
    if (words.empty()) continue;
    if (words[0] == "floor") {
      if (words.size() < 2) return fail("a floor names no room");
      for (size_t i = 1; i < words.size(); ++i)
        if (!table.mFloorOf.emplace(words[i], floor).second)
          return fail("room " + words[i] + " stands on two floors");
      // The first floor line is 0 and the lowest; rooms may include from lower numbers, not from
      // higher ones.
      ++floor;
    } else if (words[0] == "allow" || words[0] == "reach" || words[0] == "except") {
      rules.push_back({lineNumber, words});
    } else {
      return fail("unknown word " + words[0]);
    }
  }
  for (const auto& rule : rules) {
    // Puts fail back on the line the rule came from.
    lineNumber = rule.line;
    const auto& w = rule.words;
    auto known = [&](const std::string& room) { return table.mFloorOf.count(room) != 0; };
    if (w[0] == "allow") {
      if (w.size() != 3) return fail("allow takes two rooms");
      if (!known(w[1]) || !known(w[2])) return fail("allow names a room not on a floor");
      if (table.mFloorOf[w[1]] != table.mFloorOf[w[2]])
        return fail("allow " + w[1] + " " + w[2] + ": the rooms stand on different floors");
      table.mAllowed.emplace(w[1], w[2]);
    } else if (w[0] == "reach") {
      if (w.size() < 2 || !known(w[1])) return fail("reach names no room on a floor");
      // Creates the entry even when no rooms follow, so "reach a" alone bars a from including
      // other rooms, short of an exception. Further reach lines for a add to the set.
      auto& reach = table.mReach[w[1]];
      for (size_t i = 2; i < w.size(); ++i) {
        if (!known(w[i])) return fail("reach names room " + w[i] + ", which is on no floor");
        reach.insert(w[i]);
      }
    } else {
      if (w.size() != 3 || !known(w[2])) return fail("except takes a file and a room");
      table.mExceptions.emplace(w[1], w[2]);
    }
  }
  if (HasCircle(table.mAllowed)) return fail("the allow lines form a circle");
  return true;
}

std::string Offence::Describe() const {
  return mFile + ":" + std::to_string(mLine) + ": " + mFromRoom + " includes \"" + mInclude +
         "\" from " + mToRoom + ": " + mWhy;
}

std::string RoomOfPath(const fs::path& relative) {
  auto it = relative.begin();
  if (it == relative.end()) return {};
  std::string first = it->string();
  // "src/image/x.h" gives image, while "tests/image/x.cpp" gives tests.
  if (first == "src" && ++it != relative.end()) return it->string();
  return first;
}

std::vector<Offence> CheckTree(const fs::path& root, const std::vector<std::string>& topFolders,
                               const RoomTable& table) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Offence> offences;
  std::vector<fs::path> files;
  for (const auto& top : topFolders) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top))
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const fs::path relative = file.lexically_relative(root);
    const std::string fileName = relative.generic_string();
    const std::string fromRoom = RoomOfPath(relative);
    const auto fromFloor = table.mFloorOf.find(fromRoom);
    std::ifstream in(file);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string include = m[1];
      // Resolved as the compiler does: beside the file first, then from the include roots.
      fs::path target;
      for (const fs::path& base : {file.parent_path(), root, root / "src"}) {
        if (fs::is_regular_file(base / include)) {
          // Normalising folds "../" away, so the room follows from where the header lies, not from
          // how the include is spelt.
          target = (base / include).lexically_normal().lexically_relative(root);
          break;
        }
      }
      if (target.empty()) continue;  // a system or generated header
      const std::string toRoom = RoomOfPath(target);
      if (toRoom == fromRoom) continue;
      Offence offence{fileName, lineNumber, include, fromRoom, toRoom, {}};
      const auto toFloor = table.mFloorOf.find(toRoom);
      // The order of the cases matters: rooms on no floor are reported even for an excepted file,
      // while an exception waives the floor, allow and reach rules together. An allow pair works
      // one way, from the including room to the included one.
      if (fromFloor == table.mFloorOf.end()) {
        offence.mWhy = "room " + fromRoom + " is on no floor of the table";
      } else if (toFloor == table.mFloorOf.end()) {
        offence.mWhy = "room " + toRoom + " is on no floor of the table";
      } else if (table.mExceptions.count({fileName, toRoom})) {
        continue;
      } else if (toFloor->second > fromFloor->second) {
        offence.mWhy = toRoom + " stands above " + fromRoom;
      } else if (toFloor->second == fromFloor->second && !table.mAllowed.count({fromRoom, toRoom})) {
        offence.mWhy = toRoom + " and " + fromRoom + " stand on one floor";
      } else if (const auto reach = table.mReach.find(fromRoom);
                 reach != table.mReach.end() && !reach->second.count(toRoom)) {
        offence.mWhy = fromRoom + " reaches only its own listed rooms";
      } else {
        continue;
      }
      offences.push_back(offence);
    }
  }
  return offences;
}

}  // namespace layering
