#include "designer/painting/object_painters.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "designer/painting/object_text.h"
#include "designer/painting/surface_canvas.h"
#include "designer/painting/surface_pictures.h"
#include "model/objects/container_objects.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_records.h"
#include "qt_shared/qt_colors.h"
#include "qt_shared/qt_fonts.h"

namespace mardelle {

namespace {

// The bounds of a visual object: L, T, R = L + Width, B = T + Height.
struct Bounds {
  int64_t L, T, R, B;
  int64_t W() const { return R - L; }
  int64_t H() const { return B - T; }
  SurfaceRect Rect() const { return {L, T, R, B}; }
};

Bounds BoundsOf(const TIWControl& c) {
  return {c.Left, c.Top, int64_t{c.Left} + c.Width, int64_t{c.Top} + c.Height};
}

std::string Bracketed(const Component& c) { return "[" + c.Name() + "]"; }
std::string OrBracketed(const std::string& text, const Component& c) { return text.empty() ? Bracketed(c) : text; }

void UseObjectFont(SurfaceCanvas& canvas, const TIWControl& c, uint8_t extraStyle = 0) {
  canvas.SetFont(ObjectSurfaceFont(c.Font, extraStyle));
}

// Where text centred in the bounds starts (div truncates toward zero).
SurfacePoint Centred(const SurfaceCanvas& canvas, const Bounds& b, const std::string& text) {
  return {b.L + (b.W() - canvas.TextWidth(text)) / 2, b.T + (b.H() - canvas.TextHeight()) / 2};
}
void CentredText(SurfaceCanvas& canvas, const Bounds& b, const std::string& text) {
  canvas.Text(Centred(canvas, b, text), b.Rect(), text);
}

// The decorations the routines share.

void DottedFrameOutside(SurfaceCanvas& canvas, const Bounds& b) {
  canvas.Outline({b.L - 2, b.T - 2, b.R + 2, b.B + 2}, kSilver, PenStyle::Dotted);
}

void DottedOutline(SurfaceCanvas& canvas, const Bounds& b) {
  canvas.Outline(b.Rect(), kSilver, PenStyle::Dotted);
}

void SunkenFrame(SurfaceCanvas& canvas, const Bounds& b, int64_t bottom) {
  canvas.Polyline({{b.L, bottom}, {b.L, b.T}, {b.R, b.T}}, kGray);
  canvas.Polyline({{b.L + 1, bottom - 1}, {b.L + 1, b.T + 1}, {b.R - 1, b.T + 1}}, kBlack);
  canvas.Polyline({{b.L + 1, bottom}, {b.R - 1, bottom}, {b.R - 1, b.T}}, kSilver);
}

void SunkenFrameOutside(SurfaceCanvas& canvas, const Bounds& b) {
  canvas.Polyline({{b.L - 1, b.B}, {b.L - 1, b.T - 1}, {b.R + 1, b.T - 1}}, kGray);
  canvas.Polyline({{b.L, b.B - 1}, {b.L, b.T}, {b.R, b.T}}, kBlack);
  canvas.Polyline({{b.L, b.B}, {b.R, b.B}, {b.R, b.T - 1}}, kSilver);
}

// A strip of scroll-bar colour with an up and a down button; x0 is its left
// edge and top the row it starts on.
void ScrollStrip(SurfaceCanvas& canvas, const Bounds& b, int64_t x0, int64_t top) {
  canvas.Fill({x0, top, x0 + 15, b.B}, kScrollBarColor);
  canvas.Picture({x0, top}, SmallPictureOf(SmallPicture::ScrollUp));
  canvas.Picture({x0, std::max(b.B - 16, top)}, SmallPictureOf(SmallPicture::ScrollDown));
}
void ScrollStripOutside(SurfaceCanvas& canvas, const Bounds& b) {
  ScrollStrip(canvas, b, std::max(b.R - 15, b.L - 1), b.T + 1);
}
void ScrollStripInside(SurfaceCanvas& canvas, const Bounds& b) {
  ScrollStrip(canvas, b, std::max(b.R - 16, b.L), b.T + 2);
}

// Filled silver, outlined gray, the text centred in the reset font.
void PlaceholderBox(SurfaceCanvas& canvas, const Bounds& b, const std::string& text) {
  canvas.Fill(b.Rect(), kSilver);
  canvas.Outline(b.Rect(), kGray);
  CentredText(canvas, b, text);
}

void RaisedEdges(SurfaceCanvas& canvas, const Bounds& b) {
  canvas.Polyline({{b.L, b.B}, {b.L, b.T}, {b.R, b.T}}, kWhite);
  canvas.Polyline({{b.L, b.B}, {b.R, b.B}, {b.R, b.T}}, kBlack);
}

// The routines, by class. Each gets an object of its own class: the table
// below pairs them through the class's type code.

template <class C>
const C& As(const Component& c) {
  return static_cast<const C&>(c);
}

// A label-like text at the top left corner, in the object's font.
void LabelText(SurfaceCanvas& canvas, const TIWControl& c, const std::string& text) {
  Bounds b = BoundsOf(c);
  canvas.Text({b.L, b.T}, b.Rect(), text);
  DottedFrameOutside(canvas, b);
}

void PaintWebLabel(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebLabel>(o);
  UseObjectFont(canvas, c);
  LabelText(canvas, c, OrBracketed(c.Caption, c));
}

void PaintWebDBLabel(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebDBLabel>(o);
  UseObjectFont(canvas, c);
  LabelText(canvas, c, Bracketed(c));
}

void PaintWebLink(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebLink>(o);
  SurfaceFont f = ObjectSurfaceFont(c.Font, fsUnderline);
  f.color = SurfaceColor(c.Color, ResetSurfaceFont().color);
  canvas.SetFont(f);
  LabelText(canvas, c, OrBracketed(c.Caption, c));
}

void PaintWebURL(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebURL>(o);
  UseObjectFont(canvas, c, fsUnderline);
  LabelText(canvas, c, OrBracketed(c.Caption, c));
}

void PaintWebText(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebText>(o);
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  if (c.Lines.empty())
    DrawTextLines(canvas, b.Rect(), std::vector<std::string>{Bracketed(c)});
  else
    DrawTextLines(canvas, b.Rect(), c.Lines);
  DottedFrameOutside(canvas, b);
}

void PaintWebDBText(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebDBText>(o);
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  CentredText(canvas, b, c.Name());
  DottedFrameOutside(canvas, b);
}

void CheckBoxLike(SurfaceCanvas& canvas, const TIWControl& c, bool checked, const std::string& caption) {
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  canvas.Picture({b.L, b.T}, SmallPictureOf(checked ? SmallPicture::CheckBoxTicked : SmallPicture::CheckBoxEmpty));
  canvas.Text({b.L + 20, b.T}, b.Rect(), OrBracketed(caption, c));
  DottedFrameOutside(canvas, b);
}

void PaintWebCheckBox(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebCheckBox>(o);
  CheckBoxLike(canvas, c, c.Checked, c.Caption);
}

void PaintWebDBCheckBox(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebDBCheckBox>(o);
  CheckBoxLike(canvas, c, c.Checked(), c.Caption);
}

Bounds WithSize(const TIWControl& c, FittedSize size) {
  return {c.Left, c.Top, int64_t{c.Left} + size.width, int64_t{c.Top} + size.height};
}

void PaintWebList(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebList>(o);
  UseObjectFont(canvas, c);
  Bounds b = WithSize(c, FittedListSize(c));
  DrawListLines(canvas, b.Rect(), c);
  DottedFrameOutside(canvas, b);
}

void PaintWebRadioGroup(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebRadioGroup>(o);
  UseObjectFont(canvas, c);
  // No items show one line, "<none text>", beside one button.
  const size_t lines = std::max<size_t>(c.Items().size(), 1);
  int64_t y = 0, h = canvas.TextHeight();
  for (size_t i = 0; i < lines; ++i) {
    if (int64_t{c.Top} + y >= canvas.Height()) break;  // the rest lies below the picture
    bool selected = static_cast<int64_t>(i) == c.ItemIndex();
    canvas.Picture({c.Left, int64_t{c.Top} + y},
                   SmallPictureOf(selected ? SmallPicture::RadioSelected : SmallPicture::RadioUnselected));
    y += h;
  }
  Bounds b = WithSize(c, FittedRadioGroupSize(c));
  DrawRadioGroupLines(canvas, {b.L + kRadioPictureWidth, b.T, b.R, b.B}, c);
  DottedFrameOutside(canvas, b);
}

// An edit box: filled, text near its top left, a sunken frame.
void EditBox(SurfaceCanvas& canvas, const TIWControl& c, int32_t bgColor, const std::string& text) {
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  canvas.Fill(b.Rect(), SurfaceColor(bgColor, SystemSurfaceColor(clWindow)));
  canvas.Text({b.L + 3, b.T + 2}, b.Rect(), text);
  SunkenFrame(canvas, b, b.B);
}

void PaintWebEdit(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebEdit>(o);
  EditBox(canvas, c, c.BGColor, OrBracketed(c.Text, c));
}

void PaintWebDBEdit(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebDBEdit>(o);
  EditBox(canvas, c, c.BGColor, Bracketed(c));
}

void BrowseButton(SurfaceCanvas& canvas, const TIWControl& c) {
  Bounds b = BoundsOf(c);
  canvas.Picture({b.R + 5, b.T}, BrowseButtonPicture());
}

void PaintWebFile(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebFile>(o);
  EditBox(canvas, c, c.BGColor, Bracketed(c));
  BrowseButton(canvas, c);
}

void PaintWebDBFile(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebDBFile>(o);
  EditBox(canvas, c, c.BGColor, Bracketed(c));
  BrowseButton(canvas, c);
}

// A combo box: its text and drop button in a 20-pixel band at the top.
void ComboBox(SurfaceCanvas& canvas, const TIWControl& c, const std::string& text) {
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  DottedOutline(canvas, b);
  SurfaceRect band{b.L, b.T, b.R, b.T + 20};
  canvas.Fill(band, SystemSurfaceColor(clWindow));
  canvas.Text({b.L + 4, b.T + 2}, band, text);
  SunkenFrame(canvas, b, b.T + 20);
  canvas.Picture({std::max(b.R - 17, b.L), b.T}, DropButtonPicture());
}

void PaintWebComboBox(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebComboBox>(o);
  // Items may have been shortened after the index was set: past the end
  // counts as no item selected.
  int32_t i = c.ItemIndex();
  bool selected = i >= 0 && static_cast<size_t>(i) < c.Items().size();
  ComboBox(canvas, c, selected ? std::string(c.Items()[static_cast<size_t>(i)]) : Bracketed(c));
}

template <class C>
void PaintNamedComboBox(SurfaceCanvas& canvas, const Component& o) {
  ComboBox(canvas, As<C>(o), Bracketed(o));
}

// A memo or list box: its lines on a window fill, framed outside, with a
// scroll strip along the right.
template <class Lines>
void LinesBox(SurfaceCanvas& canvas, const TIWControl& c, const Lines& lines) {
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  canvas.Fill(b.Rect(), SystemSurfaceColor(clWindow));
  if (lines.empty())
    DrawTextLines(canvas, b.Rect(), std::vector<std::string>{Bracketed(c)});
  else
    DrawTextLines(canvas, b.Rect(), lines);
  SunkenFrameOutside(canvas, b);
  ScrollStripOutside(canvas, b);
}

void PaintWebMemo(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebMemo>(o);
  LinesBox(canvas, c, c.Lines);
}

void PaintWebListBox(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebListBox>(o);
  LinesBox(canvas, c, c.Items());
}

// A data-aware list or memo: its name centred, framed, scroll strip inside.
void NamedScrollBox(SurfaceCanvas& canvas, const TIWControl& c, const QColor& fill) {
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  canvas.Fill(b.Rect(), fill);
  CentredText(canvas, b, Bracketed(c));
  SunkenFrame(canvas, b, b.B);
  ScrollStripInside(canvas, b);
}

template <class C>
void PaintDBListBox(SurfaceCanvas& canvas, const Component& o) {
  NamedScrollBox(canvas, As<C>(o), SystemSurfaceColor(clWindow));
}

void PaintWebDBMemo(SurfaceCanvas& canvas, const Component& o) { NamedScrollBox(canvas, As<WebDBMemo>(o), kWhite); }

void PaintWebButton(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebButton>(o);
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  int64_t x = std::max(b.L + (b.R - b.L - canvas.TextWidth(c.Caption)) / 2, b.L + 4);
  int64_t y = std::max(b.T + (b.B - b.T - canvas.TextHeight()) / 2, b.T + 5);
  canvas.Fill(b.Rect(), SurfaceColor(c.Color, SystemSurfaceColor(clBtnFace)));
  canvas.Text({x, y}, b.Rect(), c.Caption);
  RaisedEdges(canvas, b);
  canvas.Polyline({{b.L + 1, b.B - 1}, {b.R - 1, b.B - 1}, {b.R - 1, b.T + 1}}, kGray);
}

void PaintWebDBNavigator(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebDBNavigator>(o);
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  canvas.Fill(b.Rect(), kSilver);
  CentredText(canvas, b, c.Name());
  RaisedEdges(canvas, b);
}

void PaintWebHRule(SurfaceCanvas& canvas, const Component& o) {
  Bounds b = BoundsOf(As<WebHRule>(o));
  DottedFrameOutside(canvas, b);
  canvas.Line({b.L, b.T}, {b.R, b.T}, kGray);
  canvas.Line({b.L, b.T + 1}, {b.R, b.T + 1}, kSilver);
}

void PaintWebRectangle(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebRectangle>(o);
  UseObjectFont(canvas, c);
  Bounds b = BoundsOf(c);
  if (c.Color != clNone) canvas.Fill(b.Rect(), SurfaceColor(c.Color, SystemSurfaceColor(clWindow)));
  int64_t w = canvas.TextWidth(c.Text), h = canvas.TextHeight();
  int64_t x = b.L, y = b.T;
  switch (c.Alignment) {
    case TRectangleAlignment::taLeftJustify: x = b.L; break;
    case TRectangleAlignment::taRightJustify: x = b.R - w; break;
    case TRectangleAlignment::taCenter: x = b.L + (b.R - b.L - w) / 2; break;
  }
  switch (c.VAlign) {
    case TRectangleVAlign::vaMiddle: y = b.T + (b.B - b.T - h) / 2; break;
    case TRectangleVAlign::vaTop: y = b.T; break;
    case TRectangleVAlign::vaBottom: y = b.B - h; break;
    case TRectangleVAlign::vaBaseline: y = b.T; break;
  }
  canvas.Text({x, y}, b.Rect(), c.Text);
  DottedOutline(canvas, b);
}

template <class C>
void PaintNamedPlaceholder(SurfaceCanvas& canvas, const Component& o) {
  PlaceholderBox(canvas, BoundsOf(As<C>(o)), o.Name());
}

void PaintWebDBImage(SurfaceCanvas& canvas, const Component& o) {
  PlaceholderBox(canvas, BoundsOf(As<WebDBImage>(o)), Bracketed(o));
}

template <class C>
void PaintOutlineOnly(SurfaceCanvas& canvas, const Component& o) {
  DottedOutline(canvas, BoundsOf(As<C>(o)));
}

void PaintWebTimer(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebTimer>(o);
  canvas.Picture({c.Left, c.Top}, IconPictureOf(IconPicture::Timer, true));
}

void PaintWebDBConnection(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebDBConnection>(o);
  canvas.Picture({c.Left, c.Top}, IconPictureOf(IconPicture::Connection, c.Connected()));
}

void PaintWebTable(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebTable>(o);
  canvas.Picture({c.Left, c.Top}, IconPictureOf(IconPicture::Table, c.Active()));
}

void PaintWebQuery(SurfaceCanvas& canvas, const Component& o) {
  auto& c = As<WebQuery>(o);
  canvas.Picture({c.Left, c.Top}, IconPictureOf(IconPicture::Query, c.Active()));
}

// Places and fitting.

template <class C>
ObjectPlace BoxPlace(const Component& o) {
  auto& c = As<C>(o);
  return {c.Left, c.Top, c.Width, c.Height, false};
}

// A database object has only the position of its icon.
template <class C>
ObjectPlace IconPosition(const Component& o) {
  auto& c = As<C>(o);
  return {c.Left, c.Top, 0, 0, false};
}

ObjectPlace ListPlace(const Component& o) {
  auto& c = As<WebList>(o);
  FittedSize s = FittedListSize(c);
  return {c.Left, c.Top, s.width, s.height, false};
}

ObjectPlace RadioGroupPlace(const Component& o) {
  auto& c = As<WebRadioGroup>(o);
  FittedSize s = FittedRadioGroupSize(c);
  return {c.Left, c.Top, s.width, s.height, false};
}

void FitList(Component& o) {
  auto& c = static_cast<WebList&>(o);
  FittedSize s = FittedListSize(c);
  c.Width = s.width;
  c.Height = s.height;
}

void FitRadioGroup(Component& o) {
  auto& c = static_cast<WebRadioGroup&>(o);
  FittedSize s = FittedRadioGroupSize(c);
  c.Width = s.width;
  c.Height = s.height;
}

void FitTimer(Component& o) {
  auto& c = static_cast<WebTimer&>(o);
  c.Width = static_cast<int32_t>(kIconSize);
  c.Height = static_cast<int32_t>(kIconSize);
}

template <class C>
ObjectPainter Box(void (*paint)(SurfaceCanvas&, const Component&)) {
  return {C(nullptr).ClassName(), paint, &BoxPlace<C>, nullptr};
}

template <class C>
ObjectPainter Icon(void (*paint)(SurfaceCanvas&, const Component&)) {
  return {C(nullptr).ClassName(), paint, &IconPosition<C>, nullptr};
}

// Every class the surface draws, by class name.
std::vector<ObjectPainter> PainterTable() {
  return {
      Box<WebLabel>(&PaintWebLabel),
      Box<WebText>(&PaintWebText),
      Box<WebMemo>(&PaintWebMemo),
      Box<WebEdit>(&PaintWebEdit),
      Box<WebComboBox>(&PaintWebComboBox),
      Box<WebButton>(&PaintWebButton),
      Box<WebHRule>(&PaintWebHRule),
      Box<WebImageFile>(&PaintNamedPlaceholder<WebImageFile>),
      Box<WebFlash>(&PaintNamedPlaceholder<WebFlash>),
      Box<WebRectangle>(&PaintWebRectangle),
      Box<WebLink>(&PaintWebLink),
      Box<WebURL>(&PaintWebURL),
      Box<WebApplet>(&PaintNamedPlaceholder<WebApplet>),
      Box<WebCheckBox>(&PaintWebCheckBox),
      Box<WebFile>(&PaintWebFile),
      {"WebList", &PaintWebList, &ListPlace, &FitList},
      Box<WebListBox>(&PaintWebListBox),
      Box<WebMenu>(&PaintOutlineOnly<WebMenu>),
      {"WebRadioGroup", &PaintWebRadioGroup, &RadioGroupPlace, &FitRadioGroup},
      Box<WebRegion>(&PaintOutlineOnly<WebRegion>),
      {"WebTimer", &PaintWebTimer, &BoxPlace<WebTimer>, &FitTimer},
      Box<WebGrid>(&PaintNamedPlaceholder<WebGrid>),
      Box<WebTreeView>(&PaintOutlineOnly<WebTreeView>),
      Box<WebDBCheckBox>(&PaintWebDBCheckBox),
      Box<WebDBComboBox>(&PaintNamedComboBox<WebDBComboBox>),
      Box<WebDBEdit>(&PaintWebDBEdit),
      Box<WebDBGrid>(&PaintNamedPlaceholder<WebDBGrid>),
      Box<WebDBImage>(&PaintWebDBImage),
      Box<WebDBLabel>(&PaintWebDBLabel),
      Box<WebDBListBox>(&PaintDBListBox<WebDBListBox>),
      Box<WebDBLookupListBox>(&PaintDBListBox<WebDBLookupListBox>),
      Box<WebDBLookupComboBox>(&PaintNamedComboBox<WebDBLookupComboBox>),
      Box<WebDBFile>(&PaintWebDBFile),
      Box<WebDBMemo>(&PaintWebDBMemo),
      Box<WebDBNavigator>(&PaintWebDBNavigator),
      Box<WebDBText>(&PaintWebDBText),
      Icon<WebDBConnection>(&PaintWebDBConnection),
      Icon<WebTable>(&PaintWebTable),
      Icon<WebQuery>(&PaintWebQuery),
  };
}

// The painters by type code, matched to the page classes once by name.
using PaintersByCode = std::array<std::optional<ObjectPainter>, kLastPageTypeCode + 1>;

PaintersByCode MakePaintersByCode() {
  PaintersByCode byCode;
  std::vector<ObjectPainter> table = PainterTable();
  for (int32_t code = kFirstPageTypeCode; code <= kLastPageTypeCode; ++code) {
    const PageRecordClass* cls = FindPageRecordClass(code);
    if (!cls) continue;
    for (const ObjectPainter& p : table) {
      if (p.className != cls->className) continue;
      byCode[static_cast<size_t>(code)] = p;
      byCode[static_cast<size_t>(code)]->icon = cls->iconOnSurface;
    }
  }
  return byCode;
}

}  // namespace

ObjectPlace PlaceOf(const ObjectPainter& painter, const Component& object) {
  ObjectPlace p = painter.place(object);
  if (painter.icon) p = {p.left, p.top, kIconSize, kIconSize, true};
  return p;
}

const ObjectPainter* PainterOf(const Component& object) {
  static const PaintersByCode byCode = MakePaintersByCode();
  const PageRecordClass* cls = PageRecordClassOf(object);
  if (!cls || !IsPageTypeCode(cls->code)) return nullptr;
  const auto& p = byCode[static_cast<size_t>(cls->code)];
  // A class registered in place of a built-in one is not the class painted here.
  if (!p || p->className != cls->className) return nullptr;
  return &*p;
}

}  // namespace mardelle
