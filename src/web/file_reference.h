#pragma once
#include <string>

namespace mardelle {

// A file that a page refers to: a URL, or a file name under the "files" folder.
struct TIWFileReference {
  std::string Filename;
  std::string URL;
  bool operator==(const TIWFileReference&) const = default;
  // Naming a file drops the URL and naming a URL drops the file, so the
  // reference never holds two places; an empty text clears only its own part.
  void SetFilename(const std::string& name) {
    Filename = name;
    if (!name.empty()) URL.clear();
  }
  void SetURL(const std::string& url) {
    URL = url;
    if (!url.empty()) Filename.clear();
  }
  // The address to render: URL as it stands when set, else prefix (the
  // address the application is served under, "" at the root), "/files/" and
  // the file name; "" for none.
  std::string Location(const std::string& prefix) const;
};

}  // namespace mardelle
