// The persistent-field editor's logic over SQLite and the tests' PostgreSQL
// server: fields come from describing the statement, never from running it.
#include <gtest/gtest.h>

#include "data/field_types.h"
#include "editor_db_fixture.h"
#include "model/field_type_names.h"
#include "model/properties/editors/fields_editor.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {

std::vector<std::string> Names(const FieldsEditor& e) {
  std::vector<std::string> out;
  for (auto& item : e.Items()) out.push_back(item.name);
  return out;
}

TEST(FieldTypeForColumn, EveryTypeBecomesOneWithAFieldClass) {
  for (int t = 0; t <= 40; ++t) EXPECT_TRUE(FieldTypeHasClass(FieldTypeForColumn(static_cast<uint8_t>(t)))) << t;
  EXPECT_EQ(FieldTypeForColumn(uint8_t(FieldType::FixedChar)), uint8_t(FieldType::String));
  EXPECT_EQ(FieldTypeForColumn(uint8_t(FieldType::Unknown)), uint8_t(FieldType::String));
  EXPECT_EQ(FieldTypeForColumn(uint8_t(FieldType::Integer)), uint8_t(FieldType::Integer));
  EXPECT_EQ(FieldTypeForColumn(uint8_t(FieldType::FMTBcd)), uint8_t(FieldType::FMTBcd));
}

class FieldsEditorDb : public EditorDb {};

TEST_P(FieldsEditorDb, ColumnTypesOfTheDatabaseBecomeFieldTypesWithAClass) {
  struct Case {
    const char* sqlite;
    const char* postgres;
    FieldType expected;
  };
  const Case cases[] = {
      {"CHAR(6)", "CHAR(6)", FieldType::String},
      {"NCHAR(3)", "CHARACTER(3)", FieldType::String},
      {"VARCHAR(20)", "VARCHAR(20)", FieldType::String},
      {"TEXT", "TEXT", FieldType::Memo},
      {"INTEGER", "INTEGER", FieldType::Integer},
      {"SMALLINT", "SMALLINT", FieldType::Smallint},
      {"BIGINT", "BIGINT", FieldType::Largeint},
      {"BOOLEAN", "BOOLEAN", FieldType::Boolean},
      {"DATE", "DATE", FieldType::Date},
      {"TIMESTAMP", "TIMESTAMP", FieldType::DateTime},
      {"DOUBLE", "DOUBLE PRECISION", FieldType::Float},
      {"GEOMETRY", "POINT", FieldType::String},
      {"", "INTERVAL", FieldType::String},
  };
  std::string create = "CREATE TABLE wide (";
  for (size_t i = 0; i < std::size(cases); ++i)
    create += (i ? ", c" : "c") + std::to_string(i) + " " + (pg ? cases[i].postgres : cases[i].sqlite);
  Exec(create + ")");
  auto* t = Add<WebTable>("Wide");
  t->SetTableName("wide");
  FieldsEditor editor(*t);
  std::string offer = editor.OfferList();
  editor.AddFields(offer);
  ASSERT_EQ(t->Fields().Count(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    uint8_t type = t->Fields().Items(static_cast<int>(i))->DataType();
    EXPECT_TRUE(FieldTypeHasClass(type)) << cases[i].sqlite;
    EXPECT_EQ(type, uint8_t(cases[i].expected)) << (pg ? cases[i].postgres : cases[i].sqlite);
  }
  EXPECT_TRUE(editor.Changed());
}

TEST_P(FieldsEditorDb, AddingFieldsToADeleteStatementDeletesNothing) {
  auto* q = Add<WebQuery>("Purge");
  q->SetSQLText("delete from books");
  FieldsEditor editor(*q);
  EXPECT_EQ(editor.OfferList(), "");
  editor.AddFields("id\r\n");
  EXPECT_EQ(q->Fields().Count(), 0);
  EXPECT_FALSE(editor.Changed());
  EXPECT_EQ(Count("books"), 3);
}

TEST_P(FieldsEditorDb, AJoinOffersEachColumnNameOnce) {
  auto* q = Add<WebQuery>("Joined");
  q->SetSQLText("SELECT b.id, b.title, l.id, l.title, l.book_id FROM books b JOIN loans l ON l.book_id = b.id");
  FieldsEditor editor(*q);
  std::string offer = editor.OfferList();
  EXPECT_EQ(offer, "id\r\ntitle\r\nbook_id\r\n");
  editor.AddFields(offer);
  EXPECT_EQ(Names(editor), (std::vector<std::string>{"id", "title", "book_id"}));
  EXPECT_EQ(editor.StatusText(), "Fields: 3");
}

TEST_P(FieldsEditorDb, TheOfferLeavesOutColumnsThatHaveFields) {
  auto* t = Add<WebTable>("Books");
  t->SetTableName("books");
  FieldsEditor editor(*t);
  EXPECT_EQ(editor.OfferList(), "id\r\ntitle\r\ncode\r\nprice\r\n");
  editor.AddFields("title\r\nprice\r\n");
  EXPECT_EQ(Names(editor), (std::vector<std::string>{"title", "price"}));
  EXPECT_EQ(editor.OfferList(), "id\r\ncode\r\n");
  // A cancelled choice adds nothing.
  FieldsEditor again(*t);
  again.OfferList();
  again.AddFields("");
  EXPECT_FALSE(again.Changed());
}

TEST_P(FieldsEditorDb, DeletingAFieldOfAnOpenDataSetClosesItFirst) {
  auto* t = Add<WebTable>("Books");
  t->SetTableName("books");
  FieldsEditor editor(*t);
  editor.AddFields(editor.OfferList());
  t->Open();
  ASSERT_TRUE(t->Active());
  editor.DeleteFields({0, 2});
  EXPECT_FALSE(t->Active());
  EXPECT_EQ(Names(editor), (std::vector<std::string>{"title", "price"}));
  t->Open();
  EXPECT_EQ(t->FieldByName("title")->AsString(), "Alpha");
}

TEST_P(FieldsEditorDb, AnOpenDataSetWithAutomaticFieldsListsNoneAndTakesNewOnes) {
  auto* t = Add<WebTable>("Books");
  t->SetTableName("books");
  t->Open();
  ASSERT_TRUE(t->DefaultFields());
  FieldsEditor editor(*t);
  EXPECT_TRUE(editor.Items().empty());
  EXPECT_EQ(editor.StatusText(), "");
  EXPECT_EQ(editor.OfferList(), "id\r\ntitle\r\ncode\r\nprice\r\n");
  editor.AddFields("code\r\n");
  EXPECT_EQ(Names(editor), std::vector<std::string>{"code"});
  EXPECT_EQ(editor.StatusText(), "Fields: 1");
  t->Open();
  EXPECT_EQ(t->Fields().Count(), 1);
  EXPECT_EQ(t->FieldByName("code")->AsString(), pg ? "A1    " : "A1");
}

INSTANTIATE_TEST_SUITE_P(Providers, FieldsEditorDb, ::testing::Values("SQLite", "PostgreSQL"), ProviderName);

// ---- Moving, listing and lookup fields, without a database ----------------

class FieldsEditorPage : public ::testing::Test {
 protected:
  TMainWebForm page;
  WebTable* books = nullptr;
  WebTable* authors = nullptr;
  void SetUp() override {
    books = new WebTable(&page);
    books->SetName("Books");
    for (const char* n : {"id", "author", "title"}) books->AddField(uint8_t(FieldType::Integer), n);
    authors = new WebTable(&page);
    authors->SetName("Authors");
    for (const char* n : {"aid", "name"}) authors->AddField(uint8_t(FieldType::String), n);
  }
};

TEST_F(FieldsEditorPage, MovesAtTheEndsChangeNothing) {
  FieldsEditor e(*books);
  EXPECT_EQ(e.MoveUp(0), -1);
  EXPECT_EQ(e.MoveDown(2), -1);
  EXPECT_EQ(e.Drop(1, 1), -1);
  EXPECT_EQ(e.Drop(-1, 1), -1);
  EXPECT_FALSE(e.Changed());
  EXPECT_EQ(e.MoveDown(0), 1);
  EXPECT_EQ(Names(e), (std::vector<std::string>{"author", "id", "title"}));
  EXPECT_EQ(e.Drop(2, 0), 0);
  EXPECT_EQ(Names(e), (std::vector<std::string>{"title", "author", "id"}));
  EXPECT_TRUE(e.Changed());
}

TEST_F(FieldsEditorPage, ItemsShowTypeAndKind) {
  InitFieldTypeNames();
  books->Fields().Items(1)->SetFieldKind(FieldKind::Lookup);
  FieldsEditor e(*books);
  auto items = e.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].dataType, "Integer");
  EXPECT_EQ(items[0].kind, "Data");
  EXPECT_EQ(items[1].kind, "Lookup");
  EXPECT_FALSE(items[1].isData);
  EXPECT_EQ(e.StatusText(), "Fields: 3");
}

TEST_F(FieldsEditorPage, LookupChecksRunInOrderAndKeepTheDialogOpen) {
  LookupFieldEditor e(&page, *books);
  const LookupFieldInput full{"AuthorName", "String", "author", "Authors", "aid", "name"};
  struct Case {
    std::string LookupFieldInput::*input;
    const char* message;
    LookupFieldEditor::Focus focus;
  };
  const Case cases[] = {
      {&LookupFieldInput::name, "Name must be specified", LookupFieldEditor::Focus::Name},
      {&LookupFieldInput::typeName, "Type must be specified", LookupFieldEditor::Focus::Type},
      {&LookupFieldInput::keyFields, "Key Fields must be specified", LookupFieldEditor::Focus::KeyFields},
      {&LookupFieldInput::lookupDataSet, "Lookup DataSet must be specified", LookupFieldEditor::Focus::LookupDataSet},
      {&LookupFieldInput::lookupKeys, "Lookup Keys must be specified", LookupFieldEditor::Focus::LookupKeys},
      {&LookupFieldInput::resultField, "Result Field must be specified", LookupFieldEditor::Focus::ResultField},
  };
  for (const Case& c : cases) {
    LookupFieldInput in = full;
    in.*(c.input) = c.input == &LookupFieldInput::keyFields ? " \t" : "";
    auto out = e.Ok(in, true);
    EXPECT_EQ(out.error, c.message);
    EXPECT_EQ(out.focus, c.focus);
    EXPECT_FALSE(out.close);
  }
  EXPECT_EQ(books->Fields().Count(), 3);
  EXPECT_EQ(e.LookupDataSetChoices(), std::vector<std::string>{"Authors"});
  EXPECT_EQ(e.LookupFieldChoices("Authors"), (std::vector<std::string>{"aid", "name"}));
  EXPECT_EQ(LookupFieldEditor::TypeNames().size(), 37u);
  EXPECT_EQ(LookupFieldEditor::TypeNames().back(), "TimeStamp");
}

TEST_F(FieldsEditorPage, ALookupTypeWithoutAFieldClassIsAnErrorAndTheDialogStaysOpen) {
  LookupFieldEditor e(&page, *books);
  for (const char* type : {"FixedChar", "Unknown"}) {
    auto out = e.Ok({"AuthorName", type, "author", "Authors", "aid", "name"}, true);
    EXPECT_FALSE(out.close) << type;
    EXPECT_FALSE(out.error.empty()) << type;
    EXPECT_EQ(out.focus, LookupFieldEditor::Focus::Type);
  }
  EXPECT_EQ(books->Fields().Count(), 3);
  auto out = e.Ok({" AuthorName ", "String", "author", "Authors", "aid", "name"}, true);
  EXPECT_TRUE(out.close && out.result);
  Field* f = books->FindField("AuthorName");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FieldKind(), FieldKind::Lookup);
  EXPECT_EQ(f->LookupDataSet(), authors);
  EXPECT_EQ(f->LookupResultField(), "name");
}

TEST_F(FieldsEditorPage, EditingALookupFieldAppliesOnlyWhenSomethingChanged) {
  Field* f = books->AddField(uint8_t(FieldType::String), "AuthorName");
  f->SetFieldKind(FieldKind::Lookup);
  f->SetKeyFields("author");
  f->SetLookupDataSet(authors);
  f->SetLookupKeyFields("aid");
  f->SetLookupResultField("name");
  LookupFieldEditor e(&page, *f);
  LookupFieldInput in = e.Initial();
  EXPECT_EQ(in.typeName, "String");
  EXPECT_EQ(in.lookupDataSet, "Authors");
  auto unchanged = e.Ok(in, false);
  EXPECT_TRUE(unchanged.close);
  EXPECT_FALSE(unchanged.result);
  in.resultField = "aid";
  auto changed = e.Ok(in, true);
  EXPECT_TRUE(changed.result);
  EXPECT_EQ(f->LookupResultField(), "aid");
}

}  // namespace
