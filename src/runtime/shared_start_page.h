#pragma once
// Start pages built once per version of their file and shown by every new
// session until it posts: a visitor who only looks costs no page of its own.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/settings_file.h"

namespace mardelle {

class SharedForm;
struct PageModelContext;

// The start pages of one program, kept by file path while its context
// lives: a context that ends takes its pages with it.
class SharedStartPages {
 public:
  SharedStartPages();
  ~SharedStartPages();
  SharedStartPages(const SharedStartPages&) = delete;
  SharedStartPages& operator=(const SharedStartPages&) = delete;

  // The page file at path as a form new sessions can share, built once for
  // each version of the file (its identity, size and times). None when the
  // page cannot be shared: it cannot be read, it has an access level, or it
  // holds database objects or data-aware controls, whose state is a
  // session's own. Such a page is loaded for each session as before. Its
  // forms get the context, which must outlive this.
  std::shared_ptr<const SharedForm> Get(const PageModelContext* context, const std::string& pagesDir,
                                        const std::string& path) const;

 private:
  struct Kept {
    FileVersion version;
    std::string pagesDir;
    const PageModelContext* context = nullptr;
    std::shared_ptr<const SharedForm> page;  // none: not shareable
  };
  mutable std::mutex lock_;
  mutable std::unordered_map<std::string, Kept> kept_;  // by page file path
};

}  // namespace mardelle
