#pragma once
// What one edit did to a page: the record every change of the page form
// reports, so that whoever shows the page follows it. A record names the
// kinds of change and the objects touched, which is what an undo history
// would keep beside the values before.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mardelle {

namespace page_change {
enum Kind : uint32_t {
  kObjectsAdded = 1u << 0,
  kObjectsRemoved = 1u << 1,
  kGeometry = 1u << 2,      // positions and sizes
  kProperties = 1u << 3,    // any other value of an object or of the page
  kOrder = 1u << 4,         // the stacking order
  kSelection = 1u << 5,     // selection marks
  kLocks = 1u << 6,         // lock marks
  kPageSize = 1u << 7,      // the page's own size: the surface is sized again
  kTitle = 1u << 8,         // the page's title
  kPageSwitched = 1u << 9,  // the page form holds another page, or none
  kSaved = 1u << 10,        // the page matches its file again (saved, or thrown away)
};
}  // namespace page_change

struct PageChange {
  PageChange() = default;
  PageChange(uint32_t changeKinds, bool modifiesPage = false, bool followsSelection = false,
             std::vector<std::string> touched = {})
      : kinds(changeKinds), modifies(modifiesPage), showSelection(followsSelection), objects(std::move(touched)) {}

  uint32_t kinds = 0;
  // The page now differs from its file.
  bool modifies = false;
  // What is shown of the selection follows it now: the one selected object,
  // or the page when none or several are selected.
  bool showSelection = false;
  // The names of the objects touched, in component order; empty when the
  // kind says it all (a switch, a save, a whole-page value).
  std::vector<std::string> objects;

  bool Has(uint32_t kind) const { return (kinds & kind) != 0; }
};

// Told of every change of one page form.
class PageEditListener {
 public:
  virtual ~PageEditListener() = default;
  virtual void PageEdited(const PageChange& change) = 0;
};

}  // namespace mardelle
