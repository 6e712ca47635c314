#include "designer/wizards/data_wizard.h"

#include <exception>
#include <functional>
#include <stdexcept>

#include "core/text_lines.h"
#include "data/field_types.h"
#include "data/table.h"
#include "designer/editing/selection.h"
#include "designer/wizards/sql_names.h"
#include "designer/wizards/wizard_objects.h"
#include "model/main_web_form.h"
#include "model/records/class_table.h"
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
  ButtonCommand command;
  bool pagesGrid;  // made only with the grid, and linked to it
};

struct ButtonRow {
  int32_t top;
  std::vector<ButtonSpec> buttons;
};

const std::vector<ButtonRow>& ButtonRows() {
  static const std::vector<ButtonRow> rows = {
      {20,
       {{B::First, "|<First", ButtonCommand::cmdDataSetFirst, false},
        {B::PriorPage, "<<Prior Page", ButtonCommand::cmdDBGridPriorPage, true},
        {B::Prior, "<Prior", ButtonCommand::cmdDataSetPrior, false},
        {B::Next, "Next>", ButtonCommand::cmdDataSetNext, false},
        {B::NextPage, "Next Page>>", ButtonCommand::cmdDBGridNextPage, true},
        {B::Last, "Last>|", ButtonCommand::cmdDataSetLast, false}}},
      {50,
       {{B::Edit, "Edit", ButtonCommand::cmdDataSetEdit, false},
        {B::Insert, "Insert", ButtonCommand::cmdDataSetInsert, false},
        {B::Delete, "Delete", ButtonCommand::cmdDataSetDelete, false},
        {B::Post, "Post", ButtonCommand::cmdDataSetPost, false},
        {B::Cancel, "Cancel", ButtonCommand::cmdDataSetCancel, false},
        {B::Refresh, "Refresh", ButtonCommand::cmdDataSetRefresh, false}}}};
  return rows;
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

// A class's own height, as the palette makes it.
int32_t DefaultHeight(const std::string& className) {
  const PageRecordClass* cls = FindPageRecordClass(className);
  const ClassTableRow* row = cls ? FindClassTableRow(cls->code) : nullptr;
  if (!row) throw std::logic_error("The class " + className + " has no size.");
  return row->height;
}

// The label in front of an editor, on the editor's row.
void CreateLabel(TMainWebForm& page, const std::string& text, int32_t top) {
  auto* label = CreateWizardObject<WebLabel>(page, "WebLabel", 20, top);
  label->Caption = text;
  label->Width = 100;
}

// A data-aware control on the editors' column, linked to the field.
template <class T>
T* CreateEditor(TMainWebForm& page, const std::string& className, const NewDataSet& d, const Field& f, int32_t top) {
  auto* editor = CreateWizardObject<T>(page, className, 130, top);
  editor->DataSource.Set(d.source);
  editor->DataField = f.FieldName();
  editor->Width = 150;
  return editor;
}

void CreateEditors(TMainWebForm& page, const NewDataSet& d, const std::vector<std::string>& names) {
  int32_t top = 100;
  for (const std::string& name : names) {
    Field* f = d.dataSet->FindField(name);
    if (!f) continue;
    switch (WizardEditorFor(f->DataType())) {
      case WizardEditor::CheckBox:
        // Labelled like the others: a page file keeps no caption for the
        // check box, so it shows none on the surface either.
        CreateLabel(page, f->FieldName(), top);
        CreateEditor<WebDBCheckBox>(page, "WebDBCheckBox", d, *f, top)->Caption.clear();
        break;
      case WizardEditor::Edit:
        CreateLabel(page, f->FieldName(), top);
        CreateEditor<WebDBEdit>(page, "WebDBEdit", d, *f, top);
        break;
      case WizardEditor::Memo:
        CreateLabel(page, f->FieldName(), top);
        // One row high, like the edits around it.
        CreateEditor<WebDBMemo>(page, "WebDBMemo", d, *f, top)->Height = DefaultHeight("WebDBEdit");
        break;
      case WizardEditor::None: continue;
    }
    top += 25;
  }
}

// A grid row as the browser shows it: a line of its own font in a cell with a
// border (about 19 pixels), and a little more for larger fonts.
constexpr int32_t kGridRowHeight = 21;

WebDBGrid* CreateGrid(TMainWebForm& page, const NewDataSet& d, const DataWizardChoices& c) {
  auto* grid = CreateWizardObject<WebDBGrid>(page, "WebDBGrid", c.editable ? 300 : 20, 100);
  grid->DataSource.Set(d.source);
  grid->RowLimit = 10;
  // The titles, every row of a page and a row's room for a scroll bar: the
  // browser cuts none off.
  grid->Height = (grid->RowLimit + 2) * kGridRowHeight;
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
    col.Title.Text = f->FieldName();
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

WizardEditor WizardEditorFor(uint8_t type) {
  switch (static_cast<FieldType>(type)) {
    case FieldType::Boolean: return WizardEditor::CheckBox;
    case FieldType::String: case FieldType::Smallint: case FieldType::Integer: case FieldType::Word:
    case FieldType::Float: case FieldType::Currency: case FieldType::BCD: case FieldType::Date:
    case FieldType::Time: case FieldType::DateTime: case FieldType::AutoInc: case FieldType::WideString:
    case FieldType::Largeint: case FieldType::Guid: case FieldType::TimeStamp: case FieldType::FMTBcd:
      return WizardEditor::Edit;
    // The ordinary text column of the databases here: a text box keeps its line breaks.
    case FieldType::Memo: return WizardEditor::Memo;
    default: return WizardEditor::None;
  }
}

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
  ShowSelection(page);
  return effects;
}

std::vector<std::string> WizardTableNames(DbConnection& connection) { return connection.GetTableNames(); }

std::vector<std::string> WizardFieldNames(DbConnection& connection, const std::string& table) {
  return connection.GetFieldNames(std::string(Trim(table)));
}

std::vector<WizardField> WizardFields(DbConnection& connection, const std::string& table) {
  DbTable probe;
  probe.SetConnection(&connection);
  probe.SetTableName(ResolveWizardTable(connection, std::string(Trim(table))).name);
  std::vector<WizardField> fields;
  for (const FieldDef& def : probe.GetFieldDefs())
    fields.push_back({def.name, WizardEditorFor(def.dataType) != WizardEditor::None});
  return fields;
}

}  // namespace mardelle
