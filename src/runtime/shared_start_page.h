#pragma once
// Start pages built once per version of their file and shown by every new
// session until it posts: a visitor who only looks costs no page of its own.
#include <memory>
#include <string>

namespace mardelle {

class SharedForm;
struct PageModelContext;

// The page file at path as a form new sessions can share, built once for
// each version of the file (its identity, size and times). None when the
// page cannot be shared: it cannot be read, it has an access level, or it
// holds database objects or data-aware controls, whose state is a session's
// own. Such a page is loaded for each session as before. Its forms get the
// context, which must outlive them.
std::shared_ptr<const SharedForm> SharedStartPage(const PageModelContext* context, const std::string& pagesDir,
                                                  const std::string& path);

// Forgets every kept page (tests).
void ForgetSharedStartPages();

}  // namespace mardelle
