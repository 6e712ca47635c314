#pragma once
// The one list model behind the page list and the "Current Page" combo box:
// each page's name with its icon, " [Default]" after the default page.
#include <QAbstractListModel>
#include <QIcon>
#include <QStyledItemDelegate>

namespace mardelle {

class PageCommands;

class PageListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit PageListModel(const PageCommands& pages, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The pages changed: every view reads the rows again.
  void Reload();

 private:
  const PageCommands& pages_;
  QIcon pageIcon_;
  QIcon defaultIcon_;
};

// Rows of a fixed height.
class PageItemDelegate : public QStyledItemDelegate {
 public:
  PageItemDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int height_;
};

}  // namespace mardelle
