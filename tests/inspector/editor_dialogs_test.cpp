// The font, colour and text editors: what each answers and what it gives back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

#include "inspector/memo_editor.h"
#include "inspector/memo_lines.h"
#include "inspector/property_editors.h"
#include "inspector/web_color_dialog.h"
#include "inspector/web_font_dialog.h"
#include "web/color.h"
#include "web/font.h"

using namespace mardelle;

namespace {

TIWFont SampleFont() {
  TIWFont f;
  f.SetFontName("Arial");
  f.SetColor(0x0000FF);
  f.SetSize(12);
  f.SetStyle(fsBold);
  f.CSSStyle = "title";
  f.Enabled = true;
  return f;
}

// ---- Font dialog -------------------------------------------------------------

struct FontCase {
  const char* what;
  std::function<void(TWebFontBoxForm&)> act;
  bool answer;
  std::function<void(TIWFont&)> expect;  // applied to the sample, then compared
};

TEST(WebFontDialog, AnswersAndStoresByTheBoxes) {
  const std::vector<FontCase> cases = {
      {"untouched", [](TWebFontBoxForm&) {}, false, [](TIWFont&) {}},
      {"Italic alone on a plain font",
       [](TWebFontBoxForm& d) {
         d.CheckBox2->setChecked(false);
         QTest::mouseClick(d.CheckBox3, Qt::LeftButton);
       },
       true, [](TIWFont& f) { f.SetStyle(fsItalic); }},
      {"a face that is not installed, as typed",
       [](TWebFontBoxForm& d) { d.ComboBox1->setEditText("No Such Face 42"); }, true,
       [](TIWFont& f) { f.SetFontName("No Such Face 42"); }},
      {"size, style sheet class and enabled",
       [](TWebFontBoxForm& d) {
         d.SpinEdit1->setValue(-3);
         d.Edit1->setText("big");
         d.CheckBox1->setChecked(false);
       },
       true,
       [](TIWFont& f) {
         f.SetSize(-3);
         f.CSSStyle = "big";
         f.Enabled = false;
       }},
      {"a change put back is still a change", [](TWebFontBoxForm& d) {
         d.CheckBox4->setChecked(true);
         d.CheckBox4->setChecked(false);
       },
       true, [](TIWFont&) {}},
  };
  for (const FontCase& c : cases) {
    TIWFont font = SampleFont();
    TWebFontBoxForm dialog;
    dialog.Load(font);
    c.act(dialog);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    TIWFont expected = SampleFont();
    c.expect(expected);
    EXPECT_EQ(dialog.Answer(font), c.answer) << c.what;
    EXPECT_EQ(font, expected) << c.what;
  }
}

TEST(WebFontDialog, CancelAndNoFontLeaveEverything) {
  TIWFont font = SampleFont();
  TWebFontBoxForm dialog;
  dialog.Load(font);
  dialog.CheckBox5->setChecked(true);
  QTest::mouseClick(dialog.Button2, Qt::LeftButton);
  EXPECT_FALSE(dialog.Answer(font));
  EXPECT_EQ(font, SampleFont());
  EXPECT_FALSE(EditWebFont(nullptr));
}

// Tick boxes, labels and buttons are given at least the room their captions
// ask for, inside the dialog's fixed client area.
TEST(WebFontDialog, EveryCaptionFits) {
  TWebFontBoxForm dialog;
  dialog.Load(SampleFont());
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.size(), QSize(458, 219));
  int captions = 0;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    QString text;
    if (auto* box = qobject_cast<QCheckBox*>(w)) text = box->text();
    if (auto* button = qobject_cast<QPushButton*>(w)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(w); label && label != dialog.Panel1) text = label->text();
    if (text.isEmpty() || !w->isVisible()) continue;
    ++captions;
    EXPECT_GE(w->width(), w->sizeHint().width()) << text.toStdString();
    EXPECT_GE(w->height(), w->sizeHint().height()) << text.toStdString();
    const QRect inDialog(w->mapTo(&dialog, QPoint(0, 0)), w->size());
    EXPECT_TRUE(dialog.rect().contains(inDialog)) << text.toStdString();
  }
  EXPECT_EQ(captions, 5 + 5 + 2);
}

TEST(WebFontDialog, ColourOutsideTheListIsTheCustomEntry) {
  TIWFont font = SampleFont();
  font.SetColor(0x123456);
  TWebFontBoxForm dialog;
  dialog.Load(font);
  EXPECT_EQ(dialog.ColorBox1->currentIndex(), 0);
  EXPECT_EQ(dialog.ColorBox1->currentText(), "Custom...");
  EXPECT_EQ(dialog.ColorBox1->Color(), 0x123456);
}

// ---- Colour dialog -----------------------------------------------------------

struct ColorCase {
  const char* what;
  int32_t given;
  std::optional<int32_t> picker;  // what the colour picker answers
  std::function<void(TWebColorBoxForm&)> act;
  bool answer;
  int32_t result;
  const char* panel;
};

TEST(WebColorDialog, AnswersOnlyForAnotherColour) {
  const std::vector<ColorCase> cases = {
      {"untouched", 0x0000FF, std::nullopt, [](TWebColorBoxForm&) {}, false, 0x0000FF, "000000FF"},
      {"None on red", 0x0000FF, std::nullopt,
       [](TWebColorBoxForm& d) { QTest::mouseClick(d.Button1, Qt::LeftButton); }, true, clNone, "1FFFFFFF"},
      {"the given colour chosen again", 0x0000FF, std::nullopt,
       [](TWebColorBoxForm& d) { QTest::mouseClick(d.ColorGrid1[9], Qt::LeftButton); }, false, 0x0000FF,
       "000000FF"},
      {"navy from the grid", 0x0000FF, std::nullopt,
       [](TWebColorBoxForm& d) { QTest::mouseClick(d.ColorGrid1[4], Qt::LeftButton); }, true, 0x800000,
       "00800000"},
      {"a cancelled picker", 0x0000FF, std::nullopt,
       [](TWebColorBoxForm& d) { QTest::mouseClick(d.Button2, Qt::LeftButton); }, false, 0x0000FF, "000000FF"},
      {"a confirmed picker", 0x0000FF, 0x123456,
       [](TWebColorBoxForm& d) { QTest::mouseClick(d.Button2, Qt::LeftButton); }, true, 0x123456, "00123456"},
      {"the list's Custom... entry", clNone, 0x00ABCDEF,
       [](TWebColorBoxForm& d) { d.ColorBox1->activated(0); }, true, 0x00ABCDEF, "00ABCDEF"},
      {"a system colour", clNone, std::nullopt,
       [](TWebColorBoxForm& d) {
         const int i = d.ColorBox1->findText("Window Background");
         d.ColorBox1->setCurrentIndex(i);
         d.ColorBox1->activated(i);
       },
       true, static_cast<int32_t>(0xFF000005u), "FF000005"},
  };
  for (const ColorCase& c : cases) {
    TWebColorBoxForm dialog;
    std::optional<int32_t> picker = c.picker;
    dialog.SetPicker([picker](int32_t) { return picker; });
    dialog.Load(c.given);
    c.act(dialog);
    EXPECT_EQ(dialog.Panel1->text(), c.panel) << c.what;
    QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    int32_t color = c.given;
    EXPECT_EQ(dialog.Answer(color), c.answer) << c.what;
    EXPECT_EQ(color, c.result) << c.what;
  }
}

TEST(WebColorDialog, CancelAnswersFalse) {
  TWebColorBoxForm dialog;
  dialog.Load(0x0000FF);
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  QTest::mouseClick(dialog.Button4, Qt::LeftButton);
  int32_t color = 0x0000FF;
  EXPECT_FALSE(dialog.Answer(color));
  EXPECT_EQ(color, 0x0000FF);
}

TEST(WebColorDialog, ListsStandardSystemAndNoneButNoExtended) {
  TWebColorBoxForm dialog;
  EXPECT_EQ(dialog.ColorBox1->itemText(0), "Custom...");
  EXPECT_EQ(dialog.ColorBox1->itemText(1), "Black");
  EXPECT_EQ(dialog.ColorBox1->findText("Money Green"), -1);
  EXPECT_GE(dialog.ColorBox1->findText("None"), 0);
  EXPECT_EQ(dialog.ColorBox1->count(), 1 + 51 - 4);
  TWebFontBoxForm font;
  EXPECT_GE(font.ColorBox1->findText("Money Green"), 0);
  EXPECT_EQ(font.ColorBox1->count(), 1 + 51);
}

// ---- Memo editor -------------------------------------------------------------

struct MemoCase {
  const char* what;
  std::string given;
  std::optional<std::string> typed;  // the memo's whole text, '\n' between lines; none: untouched
  bool answer;
  std::string result;
};

TEST(MemoEditor, LineRules) {
  const std::vector<MemoCase> cases = {
      {"one line without a line end, unchanged", "a", std::nullopt, true, "a\r\n"},
      {"one line with its line end, unchanged", "a\r\n", std::nullopt, false, "a\r\n"},
      {"empty lines at the end go", "x\r\ny\r\n", std::string("x\ny\n\n\n"), true, "x\r\ny\r\n"},
      {"a last line of blanks stays", "x\r\n", std::string("x\n  "), true, "x\r\n  \r\n"},
      {"everything deleted", "a\r\nb\r\n", std::string(""), true, ""},
      {"empty stays empty", "", std::nullopt, false, ""},
      {"lines split at CR, LF or both", "a\rb\nc\r\n", std::nullopt, true, "a\r\nb\r\nc\r\n"},
      {"text in UTF-8", "caf\xc3\xa9\r\n", std::nullopt, false, "caf\xc3\xa9\r\n"},
  };
  for (const MemoCase& c : cases) {
    TMemoForm form;
    form.Load(c.given);
    if (c.typed) form.Memo1->setPlainText(QString::fromUtf8(c.typed->c_str()));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    std::string text = c.given;
    EXPECT_EQ(form.Answer(text), c.answer) << c.what;
    EXPECT_EQ(text, c.result) << c.what;
  }
}

TEST(MemoEditor, CancelKeepsTheText) {
  TMemoForm form;
  form.Load("a");
  form.Memo1->setPlainText("b");
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  std::string text = "a";
  EXPECT_FALSE(form.Answer(text));
  EXPECT_EQ(text, "a");
  EXPECT_FALSE(MemoResult("a\r\n", {"a"}).has_value());
}

TEST(FileDialogFilter, RowFilterBecomesTheDialogs) {
  EXPECT_EQ(FileDialogFilter("Image Files(*.gif;*.jpg)|*.gif;*.jpg|All Files(*.*)|*.*"),
            "Image Files(*.gif;*.jpg) (*.gif *.jpg);;All Files(*.*) (*)");
  EXPECT_EQ(FileDialogFilter(""), "");
  EXPECT_EQ(FileDialogFilter("odd"), "");
}

}  // namespace
