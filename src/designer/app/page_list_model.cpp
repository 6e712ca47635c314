#include "designer/app/page_list_model.h"

#include "designer/app/icons.h"
#include "designer/app/page_list_commands.h"
#include "qt_shared/qt_strings.h"

namespace mardelle {

PageListModel::PageListModel(const PageCommands& pages, QObject* parent)
    : QAbstractListModel(parent), pages_(pages), pageIcon_(PageIcon(false)), defaultIcon_(PageIcon(true)) {}

int PageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(pages_.Pages().size());
}

QVariant PageListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PageEntry& page = pages_.Pages()[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: {
      QString text = qt::ToQString(page.Name);
      if (page.IsDefault) text += " [Default]";
      return text;
    }
    case Qt::DecorationRole:
      return page.IsDefault ? defaultIcon_ : pageIcon_;
    default:
      return {};
  }
}

void PageListModel::Reload() {
  beginResetModel();
  endResetModel();
}

QSize PageItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  s.setHeight(height_);
  return s;
}

}  // namespace mardelle
