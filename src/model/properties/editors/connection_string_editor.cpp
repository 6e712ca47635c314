#include "model/properties/editors/connection_string_editor.h"

#include <algorithm>
#include <filesystem>

#include "core/component.h"
#include "core/paths.h"
#include "data/connection_string.h"
#include "data/data_error.h"
#include "data/provider.h"

namespace mardelle {

namespace {

const std::string kFilePrefix = "FILE NAME=";

size_t FolderEnd(const std::string& path) { return path.find_last_of("/\\"); }

}  // namespace

std::string DataLinkFolder() { return JoinPath(SystemDirectory(), "datalinks"); }

std::vector<std::string> DataLinkFileNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(DataLinkFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || name.size() < 4 || !SameTextNoCase(name.substr(name.size() - 4), ".udl")) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

ConnectionSource LoadConnectionSource(const std::string& initial) {
  ConnectionSource s;
  if (initial.compare(0, kFilePrefix.size(), kFilePrefix) != 0) {
    s.useDataLinkFile = false;
    s.connectionString = initial;
    return s;
  }
  std::string path = initial.substr(kFilePrefix.size());
  size_t end = FolderEnd(path);
  bool inFolder = end != std::string::npos && path.substr(0, end) == DataLinkFolder();
  s.dataLinkFile = inFolder ? path.substr(end + 1) : path;
  return s;
}

std::string ConnectionSourceResult(const ConnectionSource& s) {
  if (!s.useDataLinkFile) return s.connectionString;
  if (s.dataLinkFile.empty()) return "";
  if (FolderEnd(s.dataLinkFile) != std::string::npos) return kFilePrefix + s.dataLinkFile;
  return kFilePrefix + JoinPath(DataLinkFolder(), s.dataLinkFile);
}

const std::vector<std::string>& BuilderProviders() {
  static const std::vector<std::string> providers = {"SQLite", "PostgreSQL"};
  return providers;
}

namespace {

// The builder's own keys, in the order it writes them.
struct KnownKey {
  const char* key;
  std::string ConnectionFields::*field;
  bool postgres;
};
const KnownKey kKnown[] = {
    {"Data Source", &ConnectionFields::dataSource, false}, {"Host", &ConnectionFields::host, true},
    {"Port", &ConnectionFields::port, true},               {"Database", &ConnectionFields::database, true},
    {"User ID", &ConnectionFields::userId, true},          {"Password", &ConnectionFields::password, true},
};

bool IsPostgres(const std::string& provider) { return SameTextNoCase(provider, "PostgreSQL"); }

}  // namespace

ConnectionFields ParseConnectionFields(const std::string& text) {
  ConnectionFields f;
  bool pg = false;
  for (auto& [k, v] : ParseConnectionString(text, true))
    if (SameTextNoCase(k, "provider")) pg = IsPostgres(v);
  for (auto& [k, v] : ParseConnectionString(text, true)) {
    if (SameTextNoCase(k, "provider")) {
      f.provider = v;
      continue;
    }
    // A key that only the other provider's fields hold stays in the advanced table.
    const KnownKey* known = nullptr;
    for (const KnownKey& kk : kKnown)
      if (SameTextNoCase(kk.key, k) && kk.postgres == pg) known = &kk;
    if (known)
      f.*(known->field) = v;
    else
      f.advanced.emplace_back(k, v);
  }
  return f;
}

std::string BuildConnectionString(const ConnectionFields& f) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!f.provider.empty()) pairs.emplace_back("Provider", f.provider);
  bool pg = IsPostgres(f.provider);
  for (const KnownKey& kk : kKnown)
    if (kk.postgres == pg && !(f.*(kk.field)).empty()) pairs.emplace_back(kk.key, f.*(kk.field));
  for (auto& [k, v] : f.advanced) {
    std::string key = k;
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    if (key.empty() && v.empty()) continue;
    if (key.empty() || key.find_first_of(";=") != std::string::npos)
      throw DataError("The key \"" + k + "\" cannot be used in a connection string.");
    pairs.emplace_back(key, v);
  }
  return FormatConnectionString(pairs);
}

std::string TestConnection(const std::string& connectionString) {
  try {
    OpenPhysicalConnection(ResolveConnectionString(connectionString), 15);
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace mardelle
