#pragma once
// The dialogs of the database objects' pkDialog rows, as the inspector
// window installs them for the property wrappers.
#include "model/properties/inspector_host.h"

class QWidget;

namespace mardelle {

class DialogServices;

class QtPropertyDialogs : public PropertyDialogs {
 public:
  QtPropertyDialogs(TMainWebForm* page, DialogServices& services, QWidget* parent = nullptr)
      : page_(page), services_(services), parent_(parent) {}
  void SetPage(TMainWebForm* page) { page_ = page; }
  void SetParent(QWidget* parent) { parent_ = parent; }

  bool EditGridColumns(WebDBGrid& grid) override;
  bool EditFields(DataSet& dataSet) override;
  bool EditSQLParams(WebQuery& query) override;
  bool EditConnectionString(WebDBConnection& connection) override;

 private:
  TMainWebForm* page_;
  DialogServices& services_;
  QWidget* parent_;
};

}  // namespace mardelle
