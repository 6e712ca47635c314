#include "web/controls/db_grid_controls.h"

#include <algorithm>

#include "web/control_render.h"

namespace mardelle {

TIWDBGridColumn& TIWDBGridColumns::Add() {
  columns_.push_back(std::make_unique<TIWDBGridColumn>(grid_));
  return *columns_.back();
}

void TIWDBGrid::ColumnClick(int index, const std::string& value) {
  if (index < 0 || index >= Columns.Count()) return;
  TIWDBGridColumn& column = Columns[index];
  if (!column.OnClick) return;
  // Cleared also when the handler throws; the framework reports the exception.
  struct Clicked {
    TIWDBGridColumn*& slot;
    ~Clicked() { slot = nullptr; }
  } clicked{clicked_};
  clicked_ = &column;
  column.OnClick(*this, value);
}

namespace {

std::string Css(const char* property, int32_t color) {
  std::string css = ColorToCss(color);
  return css.empty() ? std::string() : std::string(property) + ":" + css + ";";
}

// An HTML length as stored ("20", "10%"): digits get "px", anything unsafe is dropped.
std::string Length(const std::string& stored) {
  std::string v = CssIdent(stored);
  if (v.empty()) return v;
  return v.find_first_not_of("0123456789") == std::string::npos ? v + "px" : v;
}

// The style of a cell: alignment, colour, font and measures.
std::string CellStyle(const TIWDBGridCell& cell) {
  static const char* const kAlign[] = {"left", "right", "center"};
  static const char* const kVAlign[] = {"middle", "top", "bottom", "baseline"};
  std::string s = std::string("text-align:") + kAlign[static_cast<int>(cell.Alignment) % 3] +
                  ";vertical-align:" + kVAlign[static_cast<int>(cell.VAlign) % 4] + ";";
  s += Css("background-color", cell.BGColor);
  s += FontStyle(cell.Font);
  if (std::string w = Length(cell.Width); !w.empty()) s += "width:" + w + ";";
  if (std::string h = Length(cell.Height); !h.empty()) s += "height:" + h + ";";
  if (!cell.Wrap) s += "white-space:nowrap;";
  return s;
}

bool IsNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

bool Highlighted(const TIWDBGridColumn& c, const std::string& value) {
  double a, b;
  const bool numbers = IsNumber(value, a) && IsNumber(c.CompareValue, b);
  switch (c.CompareHighlight) {
    case TIWDBHighlightCompare::hcNone: return false;
    case TIWDBHighlightCompare::hcEqualTo: return numbers ? a == b : value == c.CompareValue;
    case TIWDBHighlightCompare::hcNotEqualTo: return numbers ? a != b : value != c.CompareValue;
    case TIWDBHighlightCompare::hcContains: return value.find(c.CompareValue) != std::string::npos;
    case TIWDBHighlightCompare::hcDoesNotContain: return value.find(c.CompareValue) == std::string::npos;
    case TIWDBHighlightCompare::hcGreaterThan: return numbers ? a > b : value > c.CompareValue;
    case TIWDBHighlightCompare::hcLessThan: return numbers ? a < b : value < c.CompareValue;
  }
  return false;
}

// At most limit characters of a UTF-8 text.
std::string Clip(const std::string& s, int32_t limit) {
  if (limit <= 0) return s;
  size_t i = 0;
  for (int32_t n = 0; i < s.size() && n < limit; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

bool ParseIndex(const std::string& text, int& out) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(text);
  return true;
}

}  // namespace

TIWDBGrid::Window TIWDBGrid::RowWindow() const {
  DataLinkTarget* t = DataSource.Get();
  if (!t || !t->IsOpen()) return {};
  const int recNo = std::max(1, t->RecNo());
  if (t->IsEditing()) return {recNo, 1};
  const int total = t->RecordCount();
  int first = FromStart ? 1 : recNo;
  if (RowLimit > 0 && FromStart) first = (recNo - 1) / RowLimit * RowLimit + 1;
  int count = std::max(0, total - first + 1);
  if (RowLimit > 0) count = std::min(count, RowLimit);
  return {first, count};
}

bool TIWDBGrid::HasEvent() const {
  if (!DataSource) return false;
  for (int i = 0; i < Columns.Count(); ++i)
    if (Columns[i].OnClick && !Columns[i].LinkField.empty()) return true;
  return false;
}

void TIWDBGrid::FireEvent(const std::string& argument) {
  size_t colon = argument.find(':');
  int index;
  if (colon == std::string::npos || !ParseIndex(argument.substr(0, colon), index) || index >= Columns.Count() ||
      Columns[index].LinkField.empty())
    return;
  ColumnClick(index, argument.substr(colon + 1));
}

void TIWDBGrid::Render(RenderContext& ctx) const {
  DataLinkTarget* t = DataSource.Get();
  const bool open = t && t->IsOpen();
  // A grid without columns shows every field of its data set.
  struct Shown {
    const TIWDBGridColumn* column;  // none for a field shown by default
    std::string field, title;
    int valueAt = -1, linkAt = -1;  // places in the fetched row
  };
  std::vector<Shown> shown;
  std::vector<std::string> fetch;
  auto place = [&fetch](const std::string& field) {
    fetch.push_back(field);
    return static_cast<int>(fetch.size()) - 1;
  };
  if (Columns.Count() > 0) {
    for (int i = 0; i < Columns.Count(); ++i) {
      const TIWDBGridColumn& c = Columns[i];
      Shown s{&c, c.DataField, c.Title.Text};
      if (!c.DataField.empty()) s.valueAt = place(c.DataField);
      if (c.OnClick && !c.LinkField.empty() && Enabled) s.linkAt = place(c.LinkField);
      shown.push_back(std::move(s));
    }
  } else if (open) {
    for (const std::string& f : t->FieldNames()) {
      Shown s{nullptr, f, f};
      s.valueAt = place(f);
      shown.push_back(std::move(s));
    }
  }

  const std::string lineColor = ColorToCss(BorderColors.Color).empty() ? "#c0c0c0" : ColorToCss(BorderColors.Color);
  std::string cellCss = "padding:" + std::to_string(std::max(0, CellPadding)) + "px;";
  switch (Lines) {
    case TIWDBGridLines::tlAll: cellCss += "border:1px solid " + lineColor + ";"; break;
    case TIWDBGridLines::tlRows: cellCss += "border-bottom:1px solid " + lineColor + ";"; break;
    case TIWDBGridLines::tlCols: cellCss += "border-right:1px solid " + lineColor + ";"; break;
    case TIWDBGridLines::tlNone: break;
  }

  OpenElement(ctx, *this, "div", "overflow:auto;");
  ctx.out.Raw(">");
  if (RollOver && !ColorToCss(RollOverColor).empty())
    ctx.out.Raw("<style>#" + CssIdent(Name()) + " tbody tr:hover td{background-color:" + ColorToCss(RollOverColor) +
                "}</style>");
  std::string tableCss = CellSpacing > 0 ? "border-spacing:" + std::to_string(CellSpacing) + "px;"
                                         : std::string("border-collapse:collapse;");
  tableCss += Css("background-color", BGColor);
  if (UseFrame) tableCss += "border:" + std::to_string(std::max(0, BorderSize)) + "px solid " + lineColor + ";";
  if (UseWidth) tableCss += "width:100%;";
  ctx.out.Raw("<table");
  ctx.out.Attr("style", tableCss);
  if (!Summary.empty()) ctx.out.Attr("summary", Summary);
  ctx.out.Raw(">");
  if (!Caption.empty()) {
    ctx.out.Raw("<caption>");
    ctx.out.Text(Caption);
    ctx.out.Raw("</caption>");
  }
  const bool indicator = (Options & dgIndicator) != 0;
  if (Options & dgShowTitles) {
    ctx.out.Raw("<thead><tr");
    ctx.out.Attr("style", Css("background-color", RowHeaderColor));
    ctx.out.Raw(">");
    if (indicator) ctx.out.Raw("<th" + std::string(" style=\"") + HtmlAttr(cellCss) + "\"></th>");
    for (const Shown& s : shown) {
      ctx.out.Raw("<th");
      ctx.out.Attr("style", cellCss + (s.column ? CellStyle(s.column->Title) : std::string()));
      ctx.out.Raw(">");
      if (!s.column || s.column->Title.Visible) ctx.out.Text(s.title);
      ctx.out.Raw("</th>");
    }
    ctx.out.Raw("</tr></thead>");
  }
  ctx.out.Raw("<tbody>");
  if (open && !shown.empty()) {
    const Window w = RowWindow();
    const int current = t->RecNo();
    const auto rows = w.count > 0 ? t->RowTexts(w.first, w.count, fetch) : std::vector<std::vector<std::string>>{};
    // A column's cell style is the same on every row: escaped once per page.
    std::vector<std::string> columnCss(shown.size());
    for (size_t k = 0; k < shown.size(); ++k)
      columnCss[k] = HtmlAttr(cellCss + (shown[k].column ? CellStyle(*shown[k].column) : std::string()));
    const std::string highlightCss = HtmlAttr(Css("background-color", HighlightColor));
    for (size_t r = 0; r < rows.size(); ++r) {
      const bool isCurrent = w.first + static_cast<int>(r) == current || t->IsEditing();
      ctx.out.Raw("<tr");
      std::string rowCss = isCurrent ? Css("background-color", RowCurrentColor) : std::string();
      if (rowCss.empty() && r % 2 == 1) rowCss = Css("background-color", RowAlternateColor);
      if (!rowCss.empty()) ctx.out.Attr("style", rowCss);
      ctx.out.Raw(">");
      if (indicator) ctx.out.Raw("<td style=\"" + HtmlAttr(cellCss) + "\">" + (isCurrent ? "&#9654;" : "") + "</td>");
      for (size_t k = 0; k < shown.size(); ++k) {
        const Shown& s = shown[k];
        const TIWDBGridColumn* c = s.column;
        std::string text = s.valueAt >= 0 ? rows[r][static_cast<size_t>(s.valueAt)] : c ? c->Text : std::string();
        if (c) text = Clip(text, c->BlobCharLimit);
        const char* tag = c && c->Header ? "th" : "td";
        ctx.out.Raw("<");
        ctx.out.Raw(tag);
        ctx.out.Raw(" style=\"");
        ctx.out.Raw(columnCss[k]);
        if (c && Highlighted(*c, text)) ctx.out.Raw(highlightCss);
        ctx.out.Raw("\">");
        if (s.linkAt >= 0) {
          ctx.out.Raw("<a href=\"#\"");
          ctx.out.Attr("data-event", Name());
          ctx.out.Attr("data-arg", std::to_string(k) + ":" + rows[r][static_cast<size_t>(s.linkAt)]);
          if (c->DoSubmitValidation) ctx.out.Raw(" data-validate=\"1\"");
          ctx.out.Raw(" onclick=\"return MardClick(this)\">");
          ctx.out.Text(text);
          ctx.out.Raw("</a>");
        } else {
          ctx.out.Text(text);
        }
        ctx.out.Raw("</");
        ctx.out.Raw(tag);
        ctx.out.Raw(">");
      }
      ctx.out.Raw("</tr>");
    }
  }
  ctx.out.Raw("</tbody></table></div>");
}

namespace {

struct NavButtonInfo {
  TIWDBNavButton button;
  const char* name;
  const char* caption;
  std::string TIWDBNavConfirmations::*confirmation;
  TIWFileReference TIWDBNavImages::*enabledImage;
  TIWFileReference TIWDBNavImages::*disabledImage;
};

const NavButtonInfo kNavButtons[] = {
    {nbFirst, "First", "|<", &TIWDBNavConfirmations::First, &TIWDBNavImages::First_Enabled,
     &TIWDBNavImages::First_Disabled},
    {nbPrior, "Prior", "<", &TIWDBNavConfirmations::Prior, &TIWDBNavImages::Prior_Enabled,
     &TIWDBNavImages::Prior_Disabled},
    {nbNext, "Next", ">", &TIWDBNavConfirmations::Next, &TIWDBNavImages::Next_Enabled, &TIWDBNavImages::Next_Disabled},
    {nbLast, "Last", ">|", &TIWDBNavConfirmations::Last, &TIWDBNavImages::Last_Enabled, &TIWDBNavImages::Last_Disabled},
    {nbInsert, "Insert", "+", &TIWDBNavConfirmations::Insert, &TIWDBNavImages::Insert_Enabled,
     &TIWDBNavImages::Insert_Disabled},
    {nbDelete, "Delete", "-", &TIWDBNavConfirmations::Delete, &TIWDBNavImages::Delete_Enabled,
     &TIWDBNavImages::Delete_Disabled},
    {nbEdit, "Edit", "Edit", &TIWDBNavConfirmations::Edit, &TIWDBNavImages::Edit_Enabled,
     &TIWDBNavImages::Edit_Disabled},
    {nbPost, "Post", "Post", &TIWDBNavConfirmations::Post, &TIWDBNavImages::Post_Enabled,
     &TIWDBNavImages::Post_Disabled},
    {nbCancel, "Cancel", "Cancel", &TIWDBNavConfirmations::Cancel, &TIWDBNavImages::Cancel_Enabled,
     &TIWDBNavImages::Cancel_Disabled},
    {nbRefresh, "Refresh", "Refresh", &TIWDBNavConfirmations::Refresh, &TIWDBNavImages::Refresh_Enabled,
     &TIWDBNavImages::Refresh_Disabled},
};

}  // namespace

namespace {

// What the buttons depend on, read from the data set once.
struct NavState {
  bool open = false, editing = false;
  int recNo = 0, count = 0;
};

NavState ReadNavState(const DataLink& link) {
  NavState st;
  DataLinkTarget* t = link.Get();
  if (!t || !t->IsOpen()) return st;
  st.open = true;
  st.editing = t->IsEditing();
  if (!st.editing) {
    st.recNo = t->RecNo();
    st.count = t->RecordCount();
  }
  return st;
}

bool ButtonCanAct(const NavState& st, TIWDBNavButton button) {
  if (!st.open) return false;
  if (st.editing) return button == nbPost || button == nbCancel;
  switch (button) {
    case nbFirst:
    case nbPrior: return st.recNo > 1;
    case nbNext:
    case nbLast: return st.recNo < st.count;
    case nbDelete:
    case nbEdit: return st.count > 0;
    case nbPost:
    case nbCancel: return false;
    case nbInsert:
    case nbRefresh: return true;
  }
  return false;
}

}  // namespace

bool TIWDBNavigator::ButtonEnabled(TIWDBNavButton button) const { return ButtonCanAct(ReadNavState(DataSource), button); }

void TIWDBNavigator::Render(RenderContext& ctx) const {
  OpenElement(ctx, *this, "div", "white-space:nowrap;");
  ctx.out.Raw(">");
  const std::string size = "width:" + std::to_string(ImageWidth) + "px;height:" + std::to_string(ImageHeight) +
                           "px;padding:0;" +
                           (Orientation == TIWDBNavOrientation::orVertical ? "display:block;" : "");
  const NavState state = ReadNavState(DataSource);
  for (const NavButtonInfo& b : kNavButtons) {
    if (!(VisibleButtons & (1u << b.button))) continue;
    const bool enabled = Enabled && ButtonCanAct(state, b.button);
    // An address that is not a web address is dropped: the button keeps its caption.
    const TIWFileReference& ref = CustomImages.*(enabled ? b.enabledImage : b.disabledImage);
    const std::string image = ref.Filename.empty() && ref.URL.empty() ? std::string() : SafeUrl(ref.Location());
    ctx.out.Raw(image.empty() ? "<input type=\"button\"" : "<button type=\"button\"");
    ctx.out.Attr("id", Name() + "-" + b.name);
    ctx.out.Attr("style", size);
    ctx.out.Attr("title", b.name);
    if (image.empty()) ctx.out.Attr("value", b.caption);
    if (!enabled) {
      ctx.out.Raw(" disabled");
    } else if (HasEvent()) {
      ctx.out.Attr("data-event", Name());
      ctx.out.Attr("data-arg", b.name);
      const std::string& confirmation = Confirmations.*b.confirmation;
      if (!confirmation.empty()) ctx.out.Attr("data-confirm", confirmation);
      ctx.out.Raw(" onclick=\"return MardClick(this)\"");
    }
    ctx.out.Raw(">");
    if (!image.empty()) {
      ctx.out.Raw("<img");
      ctx.out.Attr("src", image);
      ctx.out.Attr("alt", b.name);
      ctx.out.Raw(" style=\"width:100%;height:100%\"></button>");
    }
  }
  ctx.out.Raw("</div>");
}

void TIWDBNavigator::FireEvent(const std::string& argument) {
  for (const NavButtonInfo& b : kNavButtons) {
    if (argument != b.name) continue;
    // Checked again now: a forged or stale click of a button that cannot act does nothing.
    if (!(VisibleButtons & (1u << b.button)) || !ButtonEnabled(b.button)) return;
    DataSource->Act(static_cast<DataLinkAction>(b.button));
    return;
  }
}

}  // namespace mardelle
