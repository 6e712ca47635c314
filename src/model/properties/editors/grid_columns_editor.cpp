#include "model/properties/editors/grid_columns_editor.h"

#include <algorithm>
#include <charconv>

#include "core/text_lines.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/properties/page_lists.h"

namespace mardelle {

namespace {

constexpr int32_t kSilver = 0xC0C0C0;

std::string AlignmentName(TIWDBCellAlignment a) {
  switch (a) {
    case TIWDBCellAlignment::taLeftJustify: return "Left";
    case TIWDBCellAlignment::taRightJustify: return "Right";
    case TIWDBCellAlignment::taCenter: return "Center";
  }
  return "";
}

}  // namespace

int32_t ColumnWidthValue(const std::string& width) {
  std::string t(Trim(width));
  int32_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty() || v < 0 || v > 20000) return 0;
  return v;
}

std::vector<ColumnItem> GridColumnsEditor::Items() const {
  std::vector<ColumnItem> items;
  for (int i = 0; i < grid_.Columns.Count(); ++i) {
    const TIWDBGridColumn& c = grid_.Columns[i];
    items.push_back({c.Title.Text, c.DataField, c.LinkField, c.Width});
  }
  return items;
}

std::string GridColumnsEditor::StatusText() const { return "Columns: " + std::to_string(grid_.Columns.Count()); }

DataSet* GridColumnsEditor::GridDataSet() const {
  auto* source = dynamic_cast<WebDataSource*>(grid_.DataSource.Get());
  return source ? source->DataSet() : nullptr;
}

bool GridColumnsEditor::SelectOffer(std::string& offer) const {
  offer.clear();
  DataSet* ds = GridDataSet();
  if (!ds) return false;
  for (int i = 0; i < ds->Fields().Count(); ++i) offer += ds->Fields().Items(i)->FieldName() + "\r\n";
  return true;
}

void GridColumnsEditor::AddColumns(const std::string& chosen) {
  for (const std::string& name : SplitLines(chosen)) {
    TIWDBGridColumn& c = grid_.Columns.Add();
    c.Title.Text = name;
    c.Title.BGColor = kSilver;
    c.DataField = name;
    c.LinkField.clear();
    c.BGColor = clNone;
    c.Alignment = TIWDBCellAlignment::taLeftJustify;
    c.Title.Alignment = TIWDBCellAlignment::taLeftJustify;
    c.Width = "0";
    changed_ = true;
  }
}

void GridColumnsEditor::DeleteColumns(std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    if (*it < 0 || *it >= grid_.Columns.Count()) continue;
    grid_.Columns.Delete(*it);
    changed_ = true;
  }
}

int GridColumnsEditor::MoveUp(int index) {
  if (index <= 0 || index >= grid_.Columns.Count()) return -1;
  grid_.Columns.Move(index, index - 1);
  changed_ = true;
  return index - 1;
}

int GridColumnsEditor::MoveDown(int index) {
  if (index < 0 || index >= grid_.Columns.Count() - 1) return -1;
  grid_.Columns.Move(index, index + 1);
  changed_ = true;
  return index + 1;
}

int GridColumnsEditor::Drop(int from, int onto) {
  int count = grid_.Columns.Count();
  if (from < 0 || onto < 0 || from >= count || onto >= count || from == onto) return -1;
  grid_.Columns.Move(from, onto);
  changed_ = true;
  return onto;
}

ColumnSettings GridColumnEditor::Initial() const {
  ColumnSettings s;
  if (!column_) return s;
  const TIWDBGridColumn& c = *column_;
  s.title = c.Title.Text;
  s.titleColor = c.Title.BGColor;
  s.titleFont = c.Title.Font;
  s.dataField = c.DataField;
  s.linkField = c.LinkField;
  s.color = c.BGColor;
  s.font = c.Font;
  s.alignment = AlignmentName(c.Alignment);
  s.width = ColumnWidthValue(c.Width);
  return s;
}

std::vector<std::string> GridColumnEditor::FieldChoices(const TMainWebForm* page) const {
  auto* source = dynamic_cast<WebDataSource*>(grid_.DataSource.Get());
  DataSet* ds = source ? source->DataSet() : nullptr;
  if (!ds) return {};
  return SplitLines(GetDataSetFieldNames(page, ds->Name()));
}

bool GridColumnEditor::Ok(const ColumnSettings& s, bool modified) {
  if (!IsNew() && !modified) return false;
  TIWDBGridColumn& c = IsNew() ? grid_.Columns.Add() : *column_;
  c.Title.Text = s.title;
  c.Title.BGColor = s.titleColor;
  c.Title.Font = s.titleFont;
  c.DataField = s.dataField;
  c.LinkField = s.linkField;
  c.BGColor = s.color;
  c.Font = s.font;
  if (s.alignment == "Center") c.Alignment = TIWDBCellAlignment::taCenter;
  else if (s.alignment == "Left") c.Alignment = TIWDBCellAlignment::taLeftJustify;
  else if (s.alignment == "Right") c.Alignment = TIWDBCellAlignment::taRightJustify;
  c.Title.Alignment = c.Alignment;
  // A width that was not a number is kept as it was unless the user set one.
  if (IsNew() || s.widthTouched)
    c.Width = std::to_string(s.width);
  return true;
}

}  // namespace mardelle
