// The connection string editor's logic: data link files of the data link
// folder, and a builder that reads any string back without loss.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/component.h"
#include "data/connection_string.h"
#include "data/data_error.h"
#include "model/properties/editors/connection_string_editor.h"

using namespace mardelle;

namespace {

namespace fs = std::filesystem;

bool IsPg(const ConnectionFields& f) { return SameTextNoCase(f.provider, "PostgreSQL"); }

// The string's pairs as the data layer reads them (keys in lower case), sorted.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text) {
  auto pairs = ParseConnectionString(text);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

class ConnectionEditor : public ::testing::Test {
 protected:
  fs::path sys = fs::temp_directory_path() / ("mard-conn-" + std::to_string(getpid()));
  std::string folder;
  void SetUp() override {
    fs::remove_all(sys);
    fs::create_directories(sys / "datalinks");
    folder = (sys / "datalinks").string();
  }
  void TearDown() override {
    fs::remove_all(sys);
  }
};

TEST_F(ConnectionEditor, DataLinkFilesOfTheFolderAreShownByName) {
  std::ofstream(folder + "/shop.udl") << "Provider=SQLite;Data Source=/tmp/x.db\n";
  std::ofstream(folder + "/Old.UDL") << "x";
  std::ofstream(folder + "/notes.txt") << "x";
  fs::create_directories(folder + "/dir.udl");
  EXPECT_EQ(DataLinkFileNames(folder), (std::vector<std::string>{"Old.UDL", "shop.udl"}));

  std::string initial = "FILE NAME=" + folder + "/shop.udl";
  ConnectionSource s = LoadConnectionSource(initial, folder);
  EXPECT_TRUE(s.useDataLinkFile);
  EXPECT_EQ(s.dataLinkFile, "shop.udl");
  EXPECT_EQ(ConnectionSourceResult(s, folder), initial);
}

TEST_F(ConnectionEditor, InitialTextsAndTheirResults) {
  const std::string longPath = "/srv/" + std::string(400, 'd') + "/links/far.udl";
  struct Case {
    std::string initial;
    bool useFile;
    std::string shown;
  };
  const Case cases[] = {
      {"FILE NAME=/elsewhere/a.udl", true, "/elsewhere/a.udl"},
      {"FILE NAME=" + longPath, true, longPath},  // never cut
      {"file name=a.udl", false, "file name=a.udl"},
      {"Provider=SQLite;Data Source=/tmp/a.db", false, "Provider=SQLite;Data Source=/tmp/a.db"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    ConnectionSource s = LoadConnectionSource(c.initial, folder);
    EXPECT_EQ(s.useDataLinkFile, c.useFile) << c.initial;
    EXPECT_EQ(c.useFile ? s.dataLinkFile : s.connectionString, c.shown) << c.initial;
    EXPECT_EQ(ConnectionSourceResult(s, folder), c.initial);
  }
}

TEST_F(ConnectionEditor, ABareFileNameIsCompletedWithTheFolderAndAnEmptyOneGivesNothing) {
  ConnectionSource s;
  s.dataLinkFile = "typed.udl";
  EXPECT_EQ(ConnectionSourceResult(s, folder), "FILE NAME=" + folder + "/typed.udl");
  s.dataLinkFile = "";
  EXPECT_EQ(ConnectionSourceResult(s, folder), "");
  s.useDataLinkFile = false;
  s.connectionString = "Provider=SQLite;Data Source=a";
  EXPECT_EQ(ConnectionSourceResult(s, folder), "Provider=SQLite;Data Source=a");
}

TEST_F(ConnectionEditor, BuilderWritesTheDataLayersFormat) {
  ConnectionFields f;
  f.provider = "PostgreSQL";
  f.host = "db.local";
  f.port = "5433";
  f.database = "shop";
  f.userId = "ann";
  f.password = "p;w=\"x\"";
  f.advanced = {{"SSL Mode", "require"}};
  std::string text = BuildConnectionString(f);
  EXPECT_EQ(text,
            "Provider=PostgreSQL;Host=db.local;Port=5433;Database=shop;User ID=ann;Password=\"p;w=\"\"x\"\"\";"
            "SSL Mode=require");
  ConnectionSpec spec = ResolveConnectionString(text, folder);
  EXPECT_EQ(spec.provider, "PostgreSQL");
  EXPECT_EQ(spec.Get({"password"}), "p;w=\"x\"");
  EXPECT_EQ(spec.Get({"ssl mode"}), "require");

  f.advanced = {{"bad;key", "v"}};
  EXPECT_THROW(BuildConnectionString(f), DataError);
}

TEST_F(ConnectionEditor, AnyStringIsReadBackWithoutLoss) {
  const char* texts[] = {
      "Provider=SQLite;Data Source=/tmp/a b/shop.db",
      "Provider=SQLite;Data Source=\"/tmp/semi;colon=eq.db\";Journal=WAL",
      "provider=postgresql;host=h;uid=ann;pwd='it''s';Application Name= padded ",
      "Provider=Other;Data Source=server1;Catalog=x;Trusted=yes",
      "Data Source=/tmp/a.db",
      "File Name=shop.udl",
      "Provider=PostgreSQL;Password=\" lead and trail \";Port=1",
  };
  for (const char* text : texts) {
    ConnectionFields f = ParseConnectionFields(text);
    std::string built = BuildConnectionString(f);
    EXPECT_EQ(Pairs(built), Pairs(text)) << text << " -> " << built;
    // Reading the written string again gives the same fields.
    EXPECT_EQ(BuildConnectionString(ParseConnectionFields(built)), built) << text;
  }
  ConnectionFields f = ParseConnectionFields(texts[2]);
  EXPECT_EQ(f.host, "h");
  EXPECT_EQ(f.userId, "ann");
  EXPECT_EQ(f.password, "it's");
  ASSERT_EQ(f.advanced.size(), 1u);
  EXPECT_EQ(f.advanced[0], (std::pair<std::string, std::string>{"Application Name", "padded"}));
}

// The builder's fields hold what the data layer reads, whichever accepted
// spelling holds it, and the string keeps its keys.
TEST_F(ConnectionEditor, FieldsHoldWhatTheDataLayerReadsInAnySpelling) {
  const char* texts[] = {
      "Provider=PostgreSQL;Server=db1;Username=ann;Pwd=x;dbname=shop",
      "Provider=PostgreSQL;Data Source=db1;UID=ann;Initial Catalog=shop;Port=5433",
      "Provider=PostgreSQL;user=ann;Host=a;Server=b;database=d;dbname=e",
      "provider=postgresql;SERVER=h;USER ID=u;PASSWORD=p",
      "Provider=SQLite;Database=/tmp/shop.db",
      "Provider=SQLite;File=/tmp/a.db;Data Source=/tmp/b.db",
  };
  for (const char* text : texts) {
    ConnectionFields f = ParseConnectionFields(text);
    ConnectionSpec spec;
    spec.values = Pairs(text);
    EXPECT_EQ(f.dataSource, IsPg(f) ? "" : spec.Get(kSqliteFileKeys)) << text;
    EXPECT_EQ(f.host, IsPg(f) ? spec.Get(kHostKeys) : "") << text;
    EXPECT_EQ(f.port, IsPg(f) ? spec.Get(kPortKeys) : "") << text;
    EXPECT_EQ(f.database, IsPg(f) ? spec.Get(kDatabaseKeys) : "") << text;
    EXPECT_EQ(f.userId, IsPg(f) ? spec.Get(kUserKeys) : "") << text;
    EXPECT_EQ(f.password, IsPg(f) ? spec.Get(kPasswordKeys) : "") << text;
    // Written back, the same keys give the same values.
    EXPECT_EQ(Pairs(BuildConnectionString(f)), spec.values) << text;
  }
  EXPECT_EQ(ParseConnectionFields(texts[0]).host, "db1");
  EXPECT_EQ(BuildConnectionString(ParseConnectionFields(texts[0])),
            "Provider=PostgreSQL;Server=db1;dbname=shop;Username=ann;Pwd=x");
}

TEST_F(ConnectionEditor, OnlyDataLinkFilesOfTheFolderAreTaken) {
  fs::create_directories(sys / "links");
  std::ofstream(folder + "/far.udl") << "Provider=SQLite;Data Source=/in/the/folder.db\n";
  std::ofstream((sys / "links" / "far.udl").string()) << "Provider=SQLite;Data Source=/elsewhere.db\n";
  struct Case {
    std::string path;
    bool taken;
  };
  const Case cases[] = {
      {"far.udl", true},
      {folder + "/far.udl", true},
      {folder + "/../datalinks/far.udl", true},
      {(sys / "links" / "far.udl").string(), false},
      {"/home/user/links/far.udl", false},
  };
  for (const Case& c : cases) {
    std::string refusal = DataLinkFileRefusal(c.path, folder);
    EXPECT_EQ(refusal.empty(), c.taken) << c.path;
    if (!c.taken) {
      EXPECT_NE(refusal.find(c.path), std::string::npos) << refusal;
      EXPECT_NE(refusal.find(folder), std::string::npos) << refusal;
      continue;
    }
    // What the editor writes for a taken file reaches that very file.
    ConnectionSource s;
    s.dataLinkFile = c.path;
    EXPECT_EQ(ResolveConnectionString(ConnectionSourceResult(s, folder), folder).Get({"data source"}), "/in/the/folder.db")
        << c.path;
  }
}

TEST_F(ConnectionEditor, TestConnectionReportsTheDataLayersMessage) {
  std::string db = (sys / "t.db").string();
  std::ofstream(db).flush();
  EXPECT_EQ(TestConnection("Provider=SQLite;Data Source=" + db, folder), "");
  EXPECT_NE(TestConnection("Provider=SQLite;Data Source=" + (sys / "missing.db").string(), folder).find("does not exist"),
            std::string::npos);
  EXPECT_NE(TestConnection("Provider=Other", folder).find("\"Other\""), std::string::npos);
  std::ofstream(folder + "/t.udl") << "Provider=SQLite;Data Source=" << db << "\n";
  EXPECT_EQ(TestConnection("FILE NAME=" + folder + "/t.udl", folder), "");
}

}  // namespace
