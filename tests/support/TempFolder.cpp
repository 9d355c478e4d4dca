/*
 * Makes the folder with mkdtemp, which fills in the X's in place, so the path is copied
 * afterwards; removal errors are swallowed because a destructor must not throw.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace krvtest {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "krvtest-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  mPath = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

}  // namespace krvtest
