/*
 * Turns an XML menu description into menu objects and connects their items to the commander
 * target. Reader callbacks gather a Collected value, whose entries move into menuDictionary only
 * once the description has been read without a parse error. An id's entry starts as plain
 * description data; buildMenu replaces it with the finished menu on first request, and later
 * requests return that same object. Chosen items come back through dispatchToPPAction, which sends
 * the item's tag to LCommander::sTarget or, for filter pop-ups, records the choice in LMenu
 * statics.
 */
#include "platform/dialogs/TVQCocoaMenuLoader.h"

#include <dlfcn.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/dialogs/CocoaStrings.h"
#include "platform/dialogs/MenuCommander.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlStreams.h"

namespace {

struct FunctionKeyName {
  const char* mName;
  char32_t mCharacter;
};

// Names are stored in lower case because keyEquivalentFor lowers the key before comparing.
constexpr FunctionKeyName kFunctionKeys[] = {
    {"nshomefunctionkey", 0xF729},
    {"nsendfunctionkey", 0xF72B},
    {"nspageupfunctionkey", 0xF72C},
    {"nspagedownfunctionkey", 0xF72D},
};

std::string LowerAscii(std::string text) {
  // The unsigned char cast matters: std::tolower is undefined for negative values, which bytes of
  // UTF-8 text can be where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Holds for codes from 0x800 to 0xFFFF only. For example, 0xF729 becomes the bytes EF 9C A9.
std::string Utf8Of(char32_t code) {
  // Function keys sit in the private-use area: always three bytes.
  return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Reads the leading number of an id and gives 0 when there is none or it does not fit 16 bits:
// "128" gives 128, "12a" gives 12, "File" and "40000" give 0. The menu is still found by its
// string id.
int16_t MenuIDOf(const std::string& id) {
  int32_t value = 0;
  const std::string text = Trimmed(id);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return 0;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return 0;
  return static_cast<int16_t>(value);
}

// What the reader collects: the first MBAR and every MENU, in document order.
struct Collected {
  bool mHasBar = false;
  MenuBarElement mBar;
  std::vector<std::pair<std::string, MenuElement>> mMenus;
};

void ReadMenuID(XML::Element& element, void* context) {
  char text[256];
  const size_t length = element.ReadData(text, sizeof text);
  static_cast<MenuBarElement*>(context)->mMenuIDs.push_back(Trimmed(std::string_view(text, length)));
}

void ReadMenuItem(XML::Element& element, void* context) {
  MenuItemElement item;
  item.mTitle = element.GetAttribute("Title", "");
  item.mKey = element.GetAttribute("Key", "");
  // Trimmed just as ReadMenu trims a menu's id, so the two compare equal as dictionary keys.
  item.mSubMenuID = Trimmed(element.GetAttribute("SubMenuID", ""));
  // A missing CommandID or ModKey stays 0, which buildMenu treats as "not given".
  element.GetAttribute("CommandID", &item.mCommandID, 0);
  element.GetAttribute("ModKey", &item.mModKey, 0);
  static_cast<MenuElement*>(context)->mItems.push_back(std::move(item));
}

void ReadMenuBar(XML::Element& element, void* context) {
  auto* collected = static_cast<Collected*>(context);
  MenuBarElement bar;
  const XML::Handler ids[] = {XML::Handler("MENUID", ReadMenuID, &bar), XML::Handler::END};
  element.Process(ids, &bar);
  // A later bar is still read through, but its ids are dropped.
  if (!collected->mHasBar) {
    collected->mHasBar = true;
    collected->mBar = std::move(bar);
  }
}

void ReadMenu(XML::Element& element, void* context) {
  auto* collected = static_cast<Collected*>(context);
  std::string id = Trimmed(element.GetAttribute("id", ""));
  MenuElement menu;
  menu.mTitle = element.GetAttribute("Title", "");
  const XML::Handler items[] = {XML::Handler("MENUITEM", ReadMenuItem, &menu), XML::Handler::END};
  element.Process(items, &menu);
  collected->mMenus.emplace_back(std::move(id), std::move(menu));
}

void ReadRoot(XML::Element& element, void* context) {
  const XML::Handler children[] = {XML::Handler("MBAR", ReadMenuBar, context), XML::Handler("MENU", ReadMenu, context),
                                   XML::Handler::END};
  element.Process(children, context);
}

// On false, collected may be partly filled, so callers must discard it. Only parse errors are
// caught here; a FileException passes through to loadMenusFromFile.
bool ReadDescription(XML::InputStream& stream, Collected& collected) {
  try {
    XML::Input input(stream);
    const XML::Handler top[] = {XML::Handler(nullptr, ReadRoot, &collected), XML::Handler::END};
    input.Process(top, &collected);
    return true;
  } catch (const XML::ParseException&) {
    return false;
  }
}

TVQCocoaMenuLoader* sSharedLoader = nullptr;

}  // namespace

TVQCocoaMenuLoader* TVQCocoaMenuLoader::tvqMenuLoader() {
  if (sSharedLoader == nullptr) {
    sSharedLoader = new TVQCocoaMenuLoader;
    // The load result is not kept: after a failed load the empty loader stays shared, and reading
    // is tried again only after an unload.
    sSharedLoader->loadAllMenus();
  }
  return sSharedLoader;
}

// Built items hold a raw mTarget pointer to the loader, so menus obtained from it must not
// dispatch or validate after this call.
void TVQCocoaMenuLoader::unloadTVQMenuLoader() {
  delete sSharedLoader;
  sSharedLoader = nullptr;
}

void TVQCocoaMenuLoader::loadAllMenus() {
  const std::string folder = TVQResourceManager::GetCurrentBundle();
  if (folder.empty()) return;
  loadMenusFromFile((std::filesystem::path(folder) / "Menus.xml").string());
}

bool TVQCocoaMenuLoader::loadMenusFromFile(const std::string& path) {
  std::error_code error;
  // The error_code overload reports a missing or unreachable path as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  try {
    XML::FileInputStream stream(path.c_str());
    Collected collected;
    if (!ReadDescription(stream, collected)) return false;
    if (collected.mHasBar) menuDictionary["MBAR"] = std::move(collected.mBar);
    // Assignment lets the last menu with a given id win, and replaces a menu built from an earlier
    // load. Holders of the earlier menu keep it alive through their shared_ptr.
    for (auto& [id, menu] : collected.mMenus) menuDictionary[id] = std::move(menu);
    return true;
  } catch (const XML::FileException&) {
    return false;
  }
}

bool TVQCocoaMenuLoader::loadMenusFromText(std::string_view text) {
  XML::MemoryInputStream stream(text.data(), text.size());
  Collected collected;
  if (!ReadDescription(stream, collected)) return false;
  if (collected.mHasBar) menuDictionary["MBAR"] = std::move(collected.mBar);
  for (auto& [id, menu] : collected.mMenus) menuDictionary[id] = std::move(menu);
  return true;
}

std::vector<std::string> TVQCocoaMenuLoader::initializeMainMenu() const {
  const auto found = menuDictionary.find("MBAR");
  if (found == menuDictionary.end()) return {};
  // The bar shares the dictionary with the menus, so an entry stored under "MBAR" may hold another
  // type; that gives an empty list.
  const auto* bar = std::get_if<MenuBarElement>(&found->second);
  return bar != nullptr ? bar->mMenuIDs : std::vector<std::string>{};
}

std::shared_ptr<TVQMenu> TVQCocoaMenuLoader::getMenuWithStringID(const std::string& id) { return buildMenu(id, 0); }

// Returns the finished menu for an id, or builds it from its description, recursing into submenus.
// Null means an unknown id, an entry that is not a menu, too deep a nesting, or a menu already
// under construction further up the call chain.
std::shared_ptr<TVQMenu> TVQCocoaMenuLoader::buildMenu(const std::string& id, int depth) {
  const auto found = menuDictionary.find(id);
  if (found == menuDictionary.end()) return nullptr;
  if (const auto* built = std::get_if<std::shared_ptr<TVQMenu>>(&found->second)) return *built;
  const auto* element = std::get_if<MenuElement>(&found->second);
  // A menu that is being built is asked for again only through a cycle of submenus.
  if (element == nullptr || depth > kMaxSubmenuDepth || mBuilding.count(id) != 0) return nullptr;

  mBuilding.insert(id);
  // Works on a copy, so nothing below depends on the dictionary entry, which is overwritten at the
  // end.
  const MenuElement description = *element;
  auto menu = std::make_shared<TVQMenu>(description.mTitle);
  for (const MenuItemElement& entry : description.mItems) {
    const std::string key = keyEquivalentFor(entry.mKey);
    // An entry with both a submenu id and a key skips this branch and becomes an ordinary item
    // without a submenu.
    if (!entry.mSubMenuID.empty() && key.empty()) {
      // The reference is valid only until the next item is added to this menu. The recursive call
      // below adds to other menus, so it does not disturb it.
      TVQMenuItem& item = menu->addItem(entry.mTitle, "");
      item.mDispatches = true;
      item.mTarget = this;
      if (entry.mCommandID != 0) item.mTag = entry.mCommandID;
      // Guarded because getCocoaModifier(0) yields Command; a submenu entry without a ModKey keeps
      // an empty mask.
      if (entry.mModKey != 0) item.mModifierMask = getCocoaModifier(entry.mModKey);
      // A copy gives each parent its own items and state, since one submenu may be named by
      // several parents while the dictionary keeps the original.
      if (const auto submenu = buildMenu(entry.mSubMenuID, depth + 1)) item.mSubmenu = submenu->copy();
    } else if (entry.mCommandID == 0 && (entry.mTitle == "Separator" || entry.mTitle == "Seperator")) {
      // Reached only without a command id; an item titled "Separator" that has a command stays an
      // ordinary item.
      menu->addSeparator();
    } else {
      TVQMenuItem& item = menu->addItem(entry.mTitle, key);
      item.mDispatches = true;
      item.mTarget = this;
      if (entry.mCommandID != 0) item.mTag = entry.mCommandID;
      // Unlike the submenu branch this is unconditional, so an item without a ModKey gets Command.
      item.mModifierMask = getCocoaModifier(entry.mModKey);
    }
  }
  mBuilding.erase(id);
  menu->setMenuID(MenuIDOf(id));
  // Replaces the description with the menu, so the next request returns this same object.
  menuDictionary[id] = menu;
  return menu;
}

void TVQCocoaMenuLoader::addToListMenu(std::shared_ptr<TVQMenu> menu, const std::string& id) {
  menuDictionary[id] = std::move(menu);
}

// Entries come in order of id, not document order, and include the bar and descriptions not built
// yet.
std::vector<TVQCocoaMenuLoader::Entry> TVQCocoaMenuLoader::allMenus() const {
  std::vector<Entry> entries;
  entries.reserve(menuDictionary.size());
  for (const auto& [id, entry] : menuDictionary) entries.push_back(entry);
  return entries;
}

// For example, 0 gives Command alone, 5 gives Shift, Control and Command, and 9 gives Shift alone.
uint32_t TVQCocoaMenuLoader::getCocoaModifier(int32_t modKey) {
  uint32_t mask = 0;
  if (modKey & 1) mask |= kMenuShiftKey;
  if (modKey & 2) mask |= kMenuOptionKey;
  if (modKey & 4) mask |= kMenuControlKey;
  if (!(modKey & 8)) mask |= kMenuCommandKey;
  return mask;
}

std::string TVQCocoaMenuLoader::keyEquivalentFor(const std::string& key) {
  const std::string lower = LowerAscii(key);
  // "NSHomeFunctionKey" matches after lowering and yields its one character; "S" matches nothing
  // and comes back as "s".
  for (const FunctionKeyName& name : kFunctionKeys) {
    if (lower == name.mName) return Utf8Of(name.mCharacter);
  }
  return lower;
}

namespace {

struct CommandStatus {
  bool mEnabled = false;
  bool mUsesMark = false;
  uint16_t mMark = 0;
  std::string mName;
};

// The caller must have checked that sTarget is not null. A name that cannot be converted becomes
// empty, which both validators take as "keep the title".
CommandStatus AskCommander(int32_t command) {
  CommandStatus status;
  Str255 name = {0};
  LCommander::sTarget->FindCommandStatus(command, status.mEnabled, status.mUsesMark, status.mMark, name);
  status.mName = NSStringStringWithPascalString(name).value_or(std::string());
  return status;
}

// Marks: 0 unchecked; the check marks 18 and 19 on; the radio marks on with the radio image;
// anything else mixed with the radio image.
void ApplyMark(TVQMenuItem& item, uint16_t mark, bool radioIncludes165) {
  if (mark == 0) {
    item.mState = MenuItemState::kOff;
  } else if (mark == 17 || mark == 20 || (radioIncludes165 && mark == 165)) {
    item.mRadioImage = true;
    item.mState = MenuItemState::kOn;
  } else if (mark == 18 || mark == 19) {
    item.mState = MenuItemState::kOn;
  } else {
    item.mRadioImage = true;
    item.mState = MenuItemState::kMixed;
  }
}

}  // namespace

void TVQCocoaMenuLoader::dispatchToPPAction(const TVQMenuItem& sender) {
  if (LCommander::sTarget != nullptr) LCommander::sTarget->ObeyCommand(sender.mTag, nullptr);
}

bool TVQCocoaMenuLoader::validateMenuItem(TVQMenuItem& item) {
  if (LCommander::sTarget == nullptr) return false;
  const CommandStatus status = AskCommander(item.mTag);
  // The target's name replaces the title even when the command is disabled; the filter helper does
  // so only for enabled items.
  if (!status.mName.empty()) item.mTitle = status.mName;
  // Without a mark in use, the item keeps the state it had.
  if (status.mUsesMark) ApplyMark(item, status.mMark, true);
  return status.mEnabled;
}

// The sender must be the item stored in the menu, not a copy, because indexOfItem compares
// addresses; a copy would record index 0. An item without a menu leaves the last recorded choice
// as it was.
void TVQFilterMenuHelper::dispatchToPPAction(const TVQMenuItem& sender) {
  if (sender.mMenu == nullptr) return;
  LMenu::sLastMenuID = sender.mMenu->menuID();
  LMenu::sLastMenuIndex = sender.mMenu->indexOfItem(sender);
}

bool TVQFilterMenuHelper::validateMenuItem(TVQMenuItem& item) {
  if (LCommander::sTarget == nullptr) return false;
  const CommandStatus status = AskCommander(item.mTag);
  if (status.mEnabled && !status.mName.empty() && status.mName != item.mTitle) item.mTitle = status.mName;
  if (status.mUsesMark) ApplyMark(item, status.mMark, false);
  return status.mEnabled;
}

const char* const TVQResourceManager::kBundleIdentifier = "krv_ae_8bit";
std::map<std::string, std::string> TVQResourceManager::mStringsDict;
std::vector<std::vector<uint8_t>> TVQResourceManager::mHandles;

std::string TVQResourceManager::GetCurrentBundle() {
  // A relative path is ignored, and the module's location decides instead.
  if (const char* folder = std::getenv("KRV_RESOURCE_DIR"); folder != nullptr && folder[0] == '/') return folder;
  Dl_info info{};
  // Passing this function's own address makes dladdr report the module that contains it, which
  // need not be the main program.
  if (dladdr(reinterpret_cast<void*>(&TVQResourceManager::GetCurrentBundle), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return (std::filesystem::path(info.dli_fname).parent_path() / "KRV7_AE_8Bit_64.bundle" / "Contents" / "Resources")
      .string();
}
