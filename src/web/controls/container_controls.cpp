#include "web/controls/container_controls.h"

#include <algorithm>
#include <stdexcept>

#include "web/app_form.h"
#include "web/control_render.h"

namespace mardelle {

TMenuItem* TMenuItemList::Items(int index) const { return static_cast<TMenuItem*>(Components(index)); }

TMenuItem* TMenuItemList::Add() { return new TMenuItem(this); }

void TIWGrid::SetColumnCount(int32_t count) {
  if (count < 0) throw std::invalid_argument("A grid cannot have " + std::to_string(count) + " columns.");
  columnCount_ = count;
  DropCellsOutside();
}

void TIWGrid::SetRowCount(int32_t count) {
  if (count < 0) throw std::invalid_argument("A grid cannot have " + std::to_string(count) + " rows.");
  rowCount_ = count;
  DropCellsOutside();
}

void TIWGrid::DropCellsOutside() {
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (it->first.first >= rowCount_ || it->first.second >= columnCount_)
      it = cells_.erase(it);
    else
      ++it;
  }
}

TIWGridCell& TIWGrid::Cell(int32_t row, int32_t column) {
  if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount_)
    throw std::out_of_range("No grid cell at row " + std::to_string(row) + ", column " + std::to_string(column) + ".");
  return cells_[{row, column}];
}

TIWTreeViewItem& TIWTreeView::Item(int32_t index) {
  if (index < 0 || index >= ItemCount())
    throw std::out_of_range("The tree view has no item " + std::to_string(index) + ".");
  return *items_[static_cast<size_t>(index)];
}

const TIWTreeViewItem& TIWTreeView::Item(int32_t index) const {
  return const_cast<TIWTreeView*>(this)->Item(index);
}

TIWTreeViewItem& TIWTreeView::AddItem(const std::string& caption) {
  items_.push_back(std::make_unique<TIWTreeViewItem>(TIWTreeViewItem{caption}));
  return *items_.back();
}

namespace {

// The entry of a table of names for an enumeration value; the first for a
// value past the table.
template <class E, size_t N>
const char* NameOf(const char* const (&table)[N], E value) {
  auto i = static_cast<size_t>(value);
  return i < N ? table[i] : table[0];
}

// A menu caption as shown: "&" marks the hot key and "&&" stands for "&".
std::string MenuCaption(const std::string& caption) {
  std::string s;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == '&') continue;
    s += caption[i];
  }
  return s;
}

// The look of one menu style as CSS: colour, font, height, border, alignment.
std::string MenuStyleCss(const TIWMenuStyle& st) {
  static const char* const kAlign[] = {"left", "right", "left", "left", "center"};
  std::string s = BackgroundStyle(st.Color) + FontStyle(st.Font);
  if (st.Height > 0) s += "height:" + std::to_string(st.Height) + "px;line-height:" + std::to_string(st.Height) + "px;";
  if (st.Border) s += "border:1px solid;";
  return s + "text-align:" + NameOf(kAlign, st.Alignment) + ";white-space:nowrap;";
}

std::string HighlightCss(const TIWMenuStyle& st) {
  std::string s = BackgroundStyle(st.HighlightColor);
  std::string text = ColorToCss(st.HighLightTextColor);
  if (!text.empty()) s += "color:" + text + ";";
  return s;
}

bool Overlap(const TIWControl& a, const TIWControl& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

// A grid draws at most this many cells, so a page whose counts were set out
// of all measure cannot exhaust the server.
constexpr int64_t kMaxRenderedCells = 1'000'000;

}  // namespace

void TIWMenu::Render(RenderContext& ctx) const {
  // Sub-menus open when the pointer rests on their item; the rules are scoped
  // to this menu by its name (letters and digits only).
  const std::string sel = "#" + Name();
  const bool vertical = Orientation == TIWMenuOrientation::iwOVertical;
  std::string css = sel + " ul{list-style:none;margin:0;padding:0}" + sel + " li{position:relative;cursor:default}" +
                    sel + ">ul>li{" + (vertical ? "display:block;" : "display:inline-block;padding:0 8px;") + MenuStyleCss(MenuStyle);
  if (vertical && MenuStyle.Width > 0) css += "width:" + std::to_string(MenuStyle.Width) + "px;";
  css += "}" + sel + " li ul{display:none;position:absolute;z-index:1;" + (vertical ? "left:100%;top:0;" : "left:0;top:100%;") +
         "}" + sel + " li li ul{left:100%;top:0}" + sel + " li:hover>ul{display:block}" + sel + " li li{display:block;" +
         MenuStyleCss(MenuItemStyle);
  if (MenuItemStyle.Width > 0) css += "width:" + std::to_string(MenuItemStyle.Width) + "px;";
  css += "}" + sel + ">ul>li:hover{" + HighlightCss(MenuStyle) + "}" + sel + " li li:hover{" + HighlightCss(MenuItemStyle) +
         "}";
  if (ItemSpacing == TIWMenuItemSpacing::itsEvenlySpaced)
    css += sel + ">ul{display:flex;" + (vertical ? "flex-direction:column;" : "") + "}" + sel + ">ul>li{flex:1}";
  ctx.out.Raw("<style>");
  ctx.out.Raw(css);
  ctx.out.Raw("</style>");

  // The menu has no height of its own: its items give it one.
  std::string box = AutoSize == TIWMenuAutoSize::mnaFullWidth ? std::string("width:100%;")
                                                              : "width:" + std::to_string(Width) + "px;";
  if (AutoSize == TIWMenuAutoSize::mnaFullHeight) box += "height:100%;";
  OpenElement(ctx, *this, "div", box + BackgroundStyle(MenuStyle.Color), false);
  ctx.out.Raw(">");

  // Depth first without recursion: a stored tree may be deep.
  struct Level {
    const TMenuItemList* list;
    int next;
  };
  std::vector<Level> stack;
  if (const TMainMenu* menu = AttachedMenu()) {
    ctx.out.Raw("<ul>");
    stack.push_back({menu, 0});
  }
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.list->Count()) {
      stack.pop_back();
      ctx.out.Raw(stack.empty() ? "</ul>" : "</ul></li>");
      continue;
    }
    const TMenuItem* item = level.list->Items(level.next++);
    if (!item->Visible) continue;
    ctx.out.Raw("<li><span");
    if (!item->Hint.empty()) ctx.out.Attr("title", item->Hint);
    if (!item->Enabled) ctx.out.Raw(" aria-disabled=\"true\" style=\"color:#808080\"");
    ctx.out.Raw(">");
    ctx.out.Text(MenuCaption(item->Caption));
    ctx.out.Raw("</span>");
    // A disabled item does not open its sub-menu.
    if (item->Enabled && item->Count() > 0) {
      ctx.out.Raw("<ul>");
      stack.push_back({item, 0});
    } else {
      ctx.out.Raw("</li>");
    }
  }
  ctx.out.Raw("</div>");
}

void TIWRegion::Render(RenderContext& ctx) const {
  // Behind every other control that overlaps it, whatever their z-indexes;
  // regions do not push each other down.
  int64_t z = ZIndex;
  // The page hands its controls over; a region drawn on its own finds them.
  std::vector<const TIWControl*> found;
  const std::vector<const TIWControl*>* controls = ctx.pageControls;
  if (!controls && Parent()) controls = &(found = Parent()->OwnControls());
  if (controls) {
    for (const TIWControl* c : *controls) {
      if (c != this && c->Visible && Overlap(*this, *c) && !dynamic_cast<const TIWRegion*>(c))
        z = std::min<int64_t>(z, static_cast<int64_t>(c->ZIndex) - 1);
    }
  }
  std::string style = BackgroundStyle(Color == clNone ? rectangle_->Color : Color);
  style += std::string("overflow-x:") + (HorzScrollBar.Visible ? "auto" : "hidden") + ";";
  style += std::string("overflow-y:") + (VertScrollBar.Visible ? "auto" : "hidden") + ";";
  // A later z-index in the same style wins over the box's own.
  if (z != ZIndex) style += "z-index:" + std::to_string(std::max<int64_t>(z, INT32_MIN)) + ";";
  OpenElement(ctx, *this, "div", style);
  ctx.out.Raw(">");
  if (rectangle_->Visible && !rectangle_->Text.empty()) rectangle_->Render(ctx);
  ctx.out.Raw("</div>");
}

void TIWGrid::Render(RenderContext& ctx) const {
  static const char* const kFrame[] = {"", "void", "above", "below", "hsides", "vsides", "lhs", "rhs"};
  static const char* const kRules[] = {"all", "none", "rows", "cols"};
  std::string style = BackgroundStyle(BGColor);
  std::string border = ColorToCss(BorderColors.Color);
  if (!border.empty()) style += "border-color:" + border + ";";
  if (UseWidth) style += "width:100%;";
  // The grid keeps its size: its table scrolls within the box.
  OpenElement(ctx, *this, "div", "overflow:auto;");
  ctx.out.Raw("><style>");
  ctx.out.Raw(OneLineCellsCss("#" + CssIdent(Name()) + " td", Width));
  ctx.out.Raw("</style><table");
  if (!style.empty()) ctx.out.Attr("style", style);
  ctx.out.Attr("border", std::to_string(UseFrame ? BorderSize : 0));
  if (*NameOf(kFrame, BorderStyle)) ctx.out.Attr("frame", NameOf(kFrame, BorderStyle));
  ctx.out.Attr("rules", NameOf(kRules, Lines));
  ctx.out.Attr("cellpadding", std::to_string(CellPadding));
  ctx.out.Attr("cellspacing", std::to_string(CellSpacing));
  if (!Summary.empty()) ctx.out.Attr("summary", Summary);
  ctx.out.Raw(">");
  if (!Caption.empty()) {
    ctx.out.Raw("<caption>");
    ctx.out.Text(Caption);
    ctx.out.Raw("</caption>");
  }
  const int64_t columns = std::min<int64_t>(columnCount_, kMaxRenderedCells);
  const int64_t rows = columns ? std::min<int64_t>(rowCount_, kMaxRenderedCells / columns) : 0;
  for (int32_t r = 0; r < rows; ++r) {
    ctx.out.Raw("<tr>");
    for (int32_t c = 0; c < columns; ++c) {
      ctx.out.Raw("<td>");
      auto it = cells_.find({r, c});
      if (it != cells_.end()) ctx.out.Text(it->second.Text);
      ctx.out.Raw("</td>");
    }
    ctx.out.Raw("</tr>");
  }
  ctx.out.Raw("</table></div>");
}

void TIWTreeView::Render(RenderContext& ctx) const {
  std::string style = std::string("overflow-x:") + (HorScrollBarVisible ? "auto" : "hidden") + ";overflow-y:" +
                      (VertScrollBarVisible ? "auto" : "hidden") + ";";
  OpenElement(ctx, *this, "div", style);
  ctx.out.Raw("><ul style=\"list-style:none;margin:0;padding:0\">");
  const std::string image = SafeUrl(TreeViewImages.DocumentImage.Location(ctx.prefix));
  for (const auto& item : items_) {
    ctx.out.Raw("<li>");
    if (!image.empty()) {
      ctx.out.Raw("<img alt=\"\"");
      ctx.out.Attr("src", image);
      ctx.out.Raw("> ");
    }
    ctx.out.Text(item->Caption);
    ctx.out.Raw("</li>");
  }
  ctx.out.Raw("</ul></div>");
}

}  // namespace mardelle
