#pragma once
// The pages folder: where the settings name it, and the file in it that names
// the page every new session starts on. Servers, modules and the designer all
// find them through here.
#include <optional>
#include <string>
#include <vector>

namespace mardelle {

inline constexpr char kPagesDirKey[] = "PagesDir";
inline constexpr char kDefaultPageFile[] = "DefaultPage.ini";

// The pages folder the settings lines name; empty when they name none.
std::string PagesDirOf(const std::vector<std::string>& settingsLines);
// The pages folder the settings file names: nothing when the settings file
// cannot be read, empty when it names none.
std::optional<std::string> SettingsPagesDir(const std::string& settingsFile);
// The settings line a new settings file names its pages folder with:
// the folder Pages beside the program.
std::string DefaultPagesDirLine(const std::string& appDir);

// pagesDir/DefaultPage.ini
std::string DefaultPagePath(const std::string& pagesDir);
// The default page's file name (the first line of DefaultPage.ini): nothing
// when the file cannot be read, empty when it names no page.
std::optional<std::string> ReadDefaultPageName(const std::string& pagesDir);
// Makes fileName the default page, written atomically. Throws on failure.
void WriteDefaultPageName(const std::string& pagesDir, const std::string& fileName);
// Whether a file name is the default-page file's, in any letter case.
bool IsDefaultPageFile(const std::string& name);

}  // namespace mardelle
