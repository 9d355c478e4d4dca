#pragma once
// The layering check: every quoted include that resolves into another room must run down the
// floors of the room table (cmake/Rooms.txt), never up and never sideways unless the table
// allows it.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace layering {

struct RoomTable {
  std::map<std::string, int> mFloorOf;                        // room -> floor, 0 at the bottom
  std::set<std::pair<std::string, std::string>> mAllowed;     // same-floor includes allowed
  std::map<std::string, std::set<std::string>> mReach;        // rooms that reach only these
  std::set<std::pair<std::string, std::string>> mExceptions;  // (file, room) allowed anyway
};

// Reads the table's text; on a malformed line, a room named twice, a sideways allowance
// between floors or a circle of allowances, returns false with the reason in error.
bool ParseRoomTable(const std::string& text, RoomTable& table, std::string& error);

struct Offence {
  std::string mFile;  // relative to the tree's root
  int mLine = 0;
  std::string mInclude;
  std::string mFromRoom;
  std::string mToRoom;
  std::string mWhy;

  std::string Describe() const;
};

// The room a path relative to the tree's root belongs to: src/<room>/... or <room>/...
std::string RoomOfPath(const std::filesystem::path& relative);

// Scans every source below the given top folders of root (src/, tools/, ...).
std::vector<Offence> CheckTree(const std::filesystem::path& root,
                               const std::vector<std::string>& topFolders, const RoomTable& table);

}  // namespace layering
