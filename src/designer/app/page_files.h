#pragma once
// The pages folder on disk: which files are pages, what a page may be called,
// and renaming without overwriting.
#include <optional>
#include <string>
#include <vector>

namespace mardelle {

// Said when a page command needs the pages folder and none is set.
inline constexpr const char* kNoPagesDir = "No pages folder is set: PagesDir in the server settings is empty";

// The page names of the folder's "*.pag" files (the extension in any letter
// case), each file name cut at its first ".", sorted by file name without
// regard to letter case. Nothing when the folder cannot be listed, and then
// why (naming the folder) in *why.
std::optional<std::vector<std::string>> ListPageNames(const std::string& pagesDir, std::string* why = nullptr);

// The file of the page name: pagesDir/name.pag, or the existing file whose
// extension is ".pag" in another letter case. The name itself is matched
// exactly.
std::string PageFilePath(const std::string& pagesDir, const std::string& name);

// Why a typed page name is refused, as the message shown; empty when it is a
// fair name. Beyond the "." that ends a page name, a name must stay in its
// folder and be printable.
std::string PageNameFault(const std::string& name);

// Renames from to to unless to exists; false (errno set) when refused.
bool RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace mardelle
