#include "designer/wizards/data_wizard.h"

#include <exception>
#include <functional>

#include "core/text_lines.h"
#include "data/field_types.h"
#include "data/table.h"
#include "designer/editing/selection.h"
#include "designer/wizards/sql_names.h"
#include "designer/wizards/wizard_objects.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/text_input_objects.h"

namespace mardelle {

const std::array<const char*, kWizardButtonCount> kWizardButtonBoxes = {
    "First", "Prior", "Next", "Last", "Prior Page", "Next Page",
    "Edit", "Insert", "Delete", "Post", "Cancel", "Refresh"};

namespace {

using B = WizardButton;

struct ButtonSpec {
  WizardButton box;
  const char* caption;
  uint8_t command;
  bool pagesGrid;  // made only with the grid, and linked to it
};

struct ButtonRow {
  int32_t top;
  std::vector<ButtonSpec> buttons;
};

const std::vector<ButtonRow>& ButtonRows() {
  static const std::vector<ButtonRow> rows = {
      {20,
       {{B::First, "|<First", cmdDataSetFirst, false},
        {B::PriorPage, "<<Prior Page", cmdDBGridPriorPage, true},
        {B::Prior, "<Prior", cmdDataSetPrior, false},
        {B::Next, "Next>", cmdDataSetNext, false},
        {B::NextPage, "Next Page>>", cmdDBGridNextPage, true},
        {B::Last, "Last>|", cmdDataSetLast, false}}},
      {50,
       {{B::Edit, "Edit", cmdDataSetEdit, false},
        {B::Insert, "Insert", cmdDataSetInsert, false},
        {B::Delete, "Delete", cmdDataSetDelete, false},
        {B::Post, "Post", cmdDataSetPost, false},
        {B::Cancel, "Cancel", cmdDataSetCancel, false},
        {B::Refresh, "Refresh", cmdDataSetRefresh, false}}}};
  return rows;
}

enum class EditorKind { None, CheckBox, Edit };

EditorKind EditorFor(uint8_t type) {
  switch (static_cast<FieldType>(type)) {
    case FieldType::Boolean: return EditorKind::CheckBox;
    case FieldType::String: case FieldType::Smallint: case FieldType::Integer: case FieldType::Word:
    case FieldType::Float: case FieldType::Currency: case FieldType::Date: case FieldType::Time:
    case FieldType::DateTime: case FieldType::WideString: case FieldType::Largeint:
      return EditorKind::Edit;
    default: return EditorKind::None;
  }
}

// The new data set, whichever class it is.
struct NewDataSet {
  DataSet* dataSet = nullptr;
  WebDataSource* source = nullptr;
  std::function<void(uint8_t, const std::string&)> addField;
};

NewDataSet CreateDataSet(TMainWebForm& page, WebDBConnection& connection, const WizardTable& table, bool query) {
  NewDataSet d;
  if (query) {
    auto* q = CreateWizardObject<WebQuery>(page, "WebQuery", 0, 0);
    q->SetConnection(&connection);
    q->SetSQLText("select * from " + table.sqlName);
    d = {q, q->OwnDataSource(), [q](uint8_t t, const std::string& n) { q->AddField(t, n); }};
  } else {
    auto* t = CreateWizardObject<WebTable>(page, "WebTable", 0, 0);
    t->SetConnection(&connection);
    t->SetTableName(table.name);
    d = {t, t->OwnDataSource(), [t](uint8_t type, const std::string& n) { t->AddField(type, n); }};
  }
  return d;
}

void AddPersistentFields(WebDBConnection& connection, const WizardTable& table, const std::vector<std::string>& chosen,
                         NewDataSet& d) {
  DbTable probe;
  probe.SetConnection(&connection);
  probe.SetTableName(table.name);
  std::vector<FieldDef> defs = probe.GetFieldDefs();
  for (const std::string& name : chosen) {
    const FieldDef* def = nullptr;
    for (const FieldDef& f : defs)
      if (f.name == name) def = &f;
    // A column without a field class gets nothing at all.
    if (!def || !FieldTypeHasClass(def->dataType) || d.dataSet->FindField(def->name)) continue;
    d.addField(def->dataType, def->name);
  }
}

void CreateEditors(TMainWebForm& page, const NewDataSet& d, const std::vector<std::string>& names) {
  int32_t top = 100;
  for (const std::string& name : names) {
    Field* f = d.dataSet->FindField(name);
    if (!f) continue;
    switch (EditorFor(f->DataType())) {
      case EditorKind::CheckBox: {
        auto* box = CreateWizardObject<WebDBCheckBox>(page, "WebDBCheckBox", 130, top);
        box->DataSource.Set(d.source);
        box->DataField = f->FieldName();
        box->Caption = f->FieldName();
        box->Width = 150;
        top += 25;
        break;
      }
      case EditorKind::Edit: {
        auto* label = CreateWizardObject<WebLabel>(page, "WebLabel", 20, top);
        label->Caption = f->FieldName();
        label->Width = 100;
        auto* edit = CreateWizardObject<WebDBEdit>(page, "WebDBEdit", 130, top);
        edit->DataSource.Set(d.source);
        edit->DataField = f->FieldName();
        edit->Width = 150;
        top += 25;
        break;
      }
      case EditorKind::None: break;
    }
  }
}

WebDBGrid* CreateGrid(TMainWebForm& page, const NewDataSet& d, const DataWizardChoices& c) {
  auto* grid = CreateWizardObject<WebDBGrid>(page, "WebDBGrid", c.editable ? 300 : 20, 100);
  grid->DataSource.Set(d.source);
  grid->RowLimit = 10;
  grid->RowCurrentColor = kInfoBackground;
  grid->RowAlternateColor = kAlternateRowGrey;
  grid->FromStart = false;
  grid->UseFrame = false;
  bool linked = c.hotTrack && !c.hotTrackColumn.empty() && !c.linkField.empty();
  for (const std::string& name : c.gridFields) {
    Field* f = d.dataSet->FindField(name);
    if (!f) continue;
    TIWDBGridColumn& col = grid->Columns.Add();
    col.DataField = f->FieldName();
    col.Title.BGColor = kButtonFace;
    if (linked && col.DataField == c.hotTrackColumn) col.LinkField = c.linkField;
  }
  return grid;
}

void CreateButtons(TMainWebForm& page, const DataSet& dataSet, const WebDBGrid* grid, const DataWizardChoices& c) {
  for (const ButtonRow& row : ButtonRows()) {
    int32_t left = 20;
    for (const ButtonSpec& spec : row.buttons) {
      if (!c.buttons[static_cast<int>(spec.box)] || (spec.pagesGrid && !grid)) continue;
      auto* button = CreateWizardObject<WebButton>(page, "WebButton", left, row.top);
      button->Caption = spec.caption;
      button->Command = spec.command;
      button->LinkComponent = spec.pagesGrid ? grid->Name() : dataSet.Name();
      left += 80;
    }
  }
}

}  // namespace

SurfaceEffects GenerateDataPage(TMainWebForm& page, WebDBConnection& connection, const DataWizardChoices& c) {
  SurfaceEffects effects;
  try {
    WizardTable table = ResolveWizardTable(connection, std::string(Trim(c.tableName)));
    NewDataSet d = CreateDataSet(page, connection, table, c.query);
    AddPersistentFields(connection, table, c.fields, d);
    if (c.editable) CreateEditors(page, d, c.editableFields);
    WebDBGrid* grid = c.showGrid ? CreateGrid(page, d, c) : nullptr;
    CreateButtons(page, *d.dataSet, grid, c);
    d.dataSet->Open();
  } catch (const std::exception& ex) {
    effects.error = ex.what();
  }
  effects.Add(ShowSelectedInInspector(page));
  effects.repaint = true;
  effects.reloadObjectList = true;
  return effects;
}

std::vector<std::string> WizardTableNames(DbConnection& connection) { return connection.GetTableNames(); }

std::vector<std::string> WizardFieldNames(DbConnection& connection, const std::string& table) {
  return connection.GetFieldNames(std::string(Trim(table)));
}

}  // namespace mardelle
