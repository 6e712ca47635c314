#pragma once
// The page's data-aware objects: framework controls with a few fields of
// their own. A link to data travels in a page as the name of the data set
// that owns the data source; a read name waits in DataSourceName (or
// ListSourceName) until the page's links are resolved.
#include <cstdint>
#include <string>

#include "web/controls/db_controls.h"
#include "web/controls/db_grid_controls.h"

namespace mardelle {

class PageReader;
class PageWriter;

// The name a record stores for a link. While the link is unset it is the
// name read with the page, so a page read and written again without its
// links resolved keeps them.
inline std::string StoredLinkName(const DataLink& link, const std::string& readName) {
  return link ? link->LinkName() : readName;
}

class WebDBCheckBox : public TIWDBCheckBox {
 public:
  using TIWDBCheckBox::TIWDBCheckBox;
  std::string ClassName() const override { return "WebDBCheckBox"; }
  int32_t SavedTabOrder = 0;
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBComboBox : public TIWDBComboBox {
 public:
  using TIWDBComboBox::TIWDBComboBox;
  std::string ClassName() const override { return "WebDBComboBox"; }
  int32_t SavedTabOrder = 0;
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBEdit : public TIWDBEdit {
 public:
  using TIWDBEdit::TIWDBEdit;
  std::string ClassName() const override { return "WebDBEdit"; }
  int32_t SavedTabOrder = 0;
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBGrid : public TIWDBGrid {
 public:
  using TIWDBGrid::TIWDBGrid;
  std::string ClassName() const override { return "WebDBGrid"; }
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBImage : public TIWDBImage {
 public:
  using TIWDBImage::TIWDBImage;
  std::string ClassName() const override { return "WebDBImage"; }
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBLabel : public TIWDBLabel {
 public:
  using TIWDBLabel::TIWDBLabel;
  std::string ClassName() const override { return "WebDBLabel"; }
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBListBox : public TIWDBListbox {
 public:
  using TIWDBListbox::TIWDBListbox;
  std::string ClassName() const override { return "WebDBListBox"; }
  int32_t SavedTabOrder = 0;
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBLookupListBox : public TIWDBLookupListBox {
 public:
  using TIWDBLookupListBox::TIWDBLookupListBox;
  std::string ClassName() const override { return "WebDBLookupListBox"; }
  int32_t SavedTabOrder = 0;
  std::string DataSourceName;
  std::string ListSourceName;
  std::string ReservedString;
};

class WebDBLookupComboBox : public TIWDBLookupComboBox {
 public:
  using TIWDBLookupComboBox::TIWDBLookupComboBox;
  std::string ClassName() const override { return "WebDBLookupComboBox"; }
  int32_t SavedTabOrder = 0;
  std::string DataSourceName;
  std::string ListSourceName;
  std::string ReservedString;
};

class WebDBFile : public TIWDBFile {
 public:
  using TIWDBFile::TIWDBFile;
  std::string ClassName() const override { return "WebDBFile"; }
  int32_t SavedTabOrder = 0;
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBMemo : public TIWDBMemo {
 public:
  using TIWDBMemo::TIWDBMemo;
  std::string ClassName() const override { return "WebDBMemo"; }
  int32_t SavedTabOrder = 0;
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBNavigator : public TIWDBNavigator {
 public:
  using TIWDBNavigator::TIWDBNavigator;
  std::string ClassName() const override { return "WebDBNavigator"; }
  std::string DataSourceName;
  std::string ReservedString;
};

class WebDBText : public TIWDBText {
 public:
  using TIWDBText::TIWDBText;
  std::string ClassName() const override { return "WebDBText"; }
  std::string DataSourceName;
  std::string ReservedString;
};

// One grid column's record, used by the grid's record once per column; both
// throw PageStreamError on failure. The reader fills an existing column.
void WriteGridColumn(PageWriter& w, const TIWDBGridColumn& column);
void ReadGridColumn(PageReader& r, TIWDBGridColumn& column);

}  // namespace mardelle
