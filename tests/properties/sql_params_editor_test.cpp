// The SQL and parameter editors' logic.
#include <gtest/gtest.h>

#include "data/field_types.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/properties/editors/sql_params_editor.h"

using namespace mardelle;

namespace {

std::vector<std::string> Listed(SqlParamsEditor& e) {
  std::vector<std::string> out;
  for (auto& i : e.Items()) out.push_back(i.name + ":" + i.dataType);
  return out;
}

TEST(SqlParamsEditor, TypingDerivesTheParametersAsString) {
  WebQuery q(nullptr);
  SqlParamsEditor e(q);
  EXPECT_TRUE(e.Items().empty());
  e.TextChanged("SELECT * FROM t WHERE a = :A AND b = :B");
  EXPECT_EQ(Listed(e), (std::vector<std::string>{"A:String", "B:String"}));
  EXPECT_TRUE(e.Changed());
  e.TextChanged("");
  EXPECT_TRUE(Listed(e).empty());
  EXPECT_TRUE(e.Changed());
}

TEST(SqlParamsEditor, RederivingWhileTypingKeepsTypeAndValueOfSurvivingNames) {
  WebQuery q(nullptr);
  q.SetSQLText("SELECT * FROM t WHERE a = :A AND b = :B");
  SqlParamsEditor e(q);
  e.Items();
  SqlParamEditor pa(*e.ParamAt(0));
  ASSERT_TRUE(pa.Ok("Integer", "42"));
  // Typing goes through every intermediate text, where B is ":" then ":B".
  std::string typed = "SELECT * FROM t WHERE b = ";
  for (const char* step : {"", ":", ":B", ":B AND a = :", ":B AND a = :A"}) e.TextChanged(typed + step);
  EXPECT_EQ(Listed(e), (std::vector<std::string>{"B:String", "A:Integer"}));
  EXPECT_EQ(q.Parameters().FindParam("A")->AsString(), "42");
}

TEST(SqlParamsEditor, OpeningAndClosingWithoutTouchingReportsNoChange) {
  WebQuery q(nullptr);
  q.SetSQLText("SELECT :X\r\nFROM t");
  SqlParamsEditor e(q);
  EXPECT_EQ(e.InitialText(), "SELECT :X\r\nFROM t");
  EXPECT_EQ(Listed(e), std::vector<std::string>{"X:String"});
  EXPECT_EQ(q.Parameters().Items(0)->DataType(), uint8_t(FieldType::String));
  EXPECT_FALSE(e.Changed());
}

TEST(SqlParamEditor, TypeListValueAndOk) {
  EXPECT_EQ(SqlParamEditor::TypeNames(),
            (std::vector<std::string>{"String", "Integer", "Smallint", "Word", "Boolean", "Float", "Currency", "Date",
                                      "Time", "DateTime", "Memo"}));
  Parameter p("P");
  p.SetDataType(uint8_t(FieldType::Largeint));
  p.SetValue(Variant(std::string("7")));
  SqlParamEditor e(p);
  EXPECT_EQ(e.Name(), "P");
  EXPECT_EQ(e.InitialType(), "");
  EXPECT_EQ(e.InitialValue(), "7");
  EXPECT_FALSE(e.Ok("", "9"));
  EXPECT_FALSE(e.Ok(" \t", "9"));
  EXPECT_EQ(p.DataType(), uint8_t(FieldType::Largeint));
  // An empty test value keeps the old value; the type still changes.
  EXPECT_TRUE(e.Ok("Memo", ""));
  EXPECT_EQ(p.DataType(), uint8_t(FieldType::Memo));
  EXPECT_EQ(p.AsString(), "7");
  EXPECT_TRUE(e.Ok("Date", "2024-01-02"));
  EXPECT_EQ(p.AsString(), "2024-01-02");
  EXPECT_EQ(SqlParamEditor(p).InitialType(), "Date");
}

}  // namespace
