// The shared multipart/form-data parser of the module hosts.
#include "web/multipart.h"

#include <gtest/gtest.h>

#include <random>

using namespace mardelle;

namespace {

const std::string kType = "multipart/form-data; boundary=XyZ";

std::string Part(const std::string& disposition, const std::string& content, const std::string& extra = "") {
  return "--XyZ\r\nContent-Disposition: form-data; " + disposition + "\r\n" + extra + "\r\n" + content + "\r\n";
}

TEST(Multipart, SplitsFieldsAndFiles) {
  struct Case {
    const char* what;
    std::string type, body;
    FormValues fields;
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> files;
  } cases[] = {
      {"field and file", kType,
       Part("name=\"a\"", "1") + Part("name=\"f\"; filename=\"x.txt\"", "hi", "Content-Type: text/plain\r\n") +
           "--XyZ--\r\n",
       {{"a", "1"}},
       {{"f", "x.txt", "text/plain", "hi"}}},
      {"quoted boundary, preamble, epilogue and padding", "multipart/form-data; boundary=\"a b\"",
       "preamble\r\n--a b  \r\nContent-Disposition: form-data; name=\"v\"\r\n\r\nx\r\n--a b--\r\nepilogue",
       {{"v", "x"}},
       {}},
      {"unquoted name, header case, empty file name", kType,
       Part("name=plain", "p") + "--XyZ\r\ncontent-disposition: FORM-DATA; filename=\"\"; name=\"up\"\r\n\r\n\r\n--XyZ--",
       {{"plain", "p"}},
       {{"up", "", "", ""}}},
      {"semicolons and backslashes inside quotes", kType,
       Part("name=\"n;1\"; filename=\"C:\\dir\\a;b.txt\"", "z") + "--XyZ--",
       {},
       {{"n;1", "C:\\dir\\a;b.txt", "", "z"}}},
      {"content that resembles a delimiter", kType, Part("name=\"a\"", "--XyZ is not at a line start\r\n-XyZ") + "--XyZ--",
       {{"a", "--XyZ is not at a line start\r\n-XyZ"}},
       {}},
      {"no parts", kType, "--XyZ--\r\n", {}, {}},
  };
  for (const auto& c : cases) {
    FormValues fields;
    std::vector<UploadedFile> files;
    ASSERT_NO_THROW(ParseMultipart(c.type, c.body, fields, files)) << c.what;
    EXPECT_EQ(fields, c.fields) << c.what;
    ASSERT_EQ(files.size(), c.files.size()) << c.what;
    for (size_t i = 0; i < files.size(); ++i) {
      auto& [name, fileName, type, bytes] = c.files[i];
      EXPECT_EQ(files[i].fieldName, name) << c.what;
      EXPECT_EQ(files[i].fileName, fileName) << c.what;
      EXPECT_EQ(files[i].contentType, type) << c.what;
      EXPECT_EQ(files[i].bytes, bytes) << c.what;
    }
  }
}

TEST(Multipart, RefusesMalformedOrOversizedBodies) {
  struct Case {
    const char* what;
    std::string type, body;
    MultipartLimits limits;
  } cases[] = {
      {"no boundary parameter", "multipart/form-data", Part("name=\"a\"", "1") + "--XyZ--", {}},
      {"boundary over 70 characters", "multipart/form-data; boundary=" + std::string(71, 'b'), "", {}},
      {"another boundary in the body", kType, "--Other\r\n\r\n--Other--", {}},
      {"truncated inside the content", kType, Part("name=\"a\"", "12345").substr(0, 50), {}},
      {"truncated inside the headers", kType, "--XyZ\r\nContent-Disposition: form-data; name=\"a\"", {}},
      {"no closing delimiter", kType, "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nabc", {}},
      {"part without a name", kType, Part("filename=\"x\"", "1") + "--XyZ--", {}},
      {"part without headers", kType, "--XyZ\r\n\r\nabc\r\n--XyZ--", {}},
      {"unterminated quote", kType, Part("name=\"a", "1") + "--XyZ--", {}},
      {"header line without colon", kType, "--XyZ\r\nbroken\r\n\r\nx\r\n--XyZ--", {}},
      {"garbage after a delimiter", kType, "--XyZgarbage\r\n", {}},
      {"over the byte limit", kType, Part("name=\"a\"", "12345") + "--XyZ--", {4, 10}},
      {"over the part limit", kType, Part("name=\"a\"", "1") + Part("name=\"b\"", "2") + "--XyZ--", {100, 1}},
  };
  for (const auto& c : cases) {
    FormValues fields{{"kept", "yes"}};
    std::vector<UploadedFile> files;
    EXPECT_THROW(ParseMultipart(c.type, c.body, fields, files, c.limits), MultipartError) << c.what;
    EXPECT_EQ(fields.size(), 1u) << c.what;
    EXPECT_TRUE(files.empty()) << c.what;
  }
}

TEST(Multipart, ABinaryFileComesThroughByteIdentical) {
  std::string bytes(200 * 1024, '\0');
  std::mt19937 gen(42);
  for (auto& c : bytes) c = static_cast<char>(gen());
  bytes.replace(5000, 8, "\r\n--Xy\r\n");  // almost a delimiter
  std::string body = Part("name=\"up\"; filename=\"blob.bin\"", bytes, "Content-Type: application/octet-stream\r\n") +
                     "--XyZ--\r\n";
  FormValues fields;
  std::vector<UploadedFile> files;
  ParseMultipart(kType, body, fields, files);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].bytes == bytes);
  EXPECT_EQ(files[0].fileName, "blob.bin");
}

TEST(Multipart, OnlyMultipartPostsAreParsedIntoTheRequest) {
  WebRequest post;
  post.method = "POST";
  post.contentType = "Multipart/Form-Data; boundary=XyZ";
  post.body = Part("name=\"a\"", "1") + "--XyZ--";
  ParseMultipartRequest(post);
  EXPECT_EQ(FirstValue(post.multipartFields, "a"), "1");

  for (const char* type : {"multipart/form-data;boundary=XyZ", " MULTIPART/FORM-DATA\t; boundary=XyZ"}) {
    WebRequest again = post;
    again.multipartFields.clear();
    again.contentType = type;
    ParseMultipartRequest(again);
    EXPECT_EQ(FirstValue(again.multipartFields, "a"), "1") << type;
  }
  for (const char* type : {"application/x-www-form-urlencoded", "multipart/form-datax; boundary=XyZ",
                           "multipart/form; boundary=XyZ", ""}) {
    WebRequest form = post;
    form.multipartFields.clear();
    form.contentType = type;
    ParseMultipartRequest(form);
    EXPECT_TRUE(form.multipartFields.empty()) << type;
  }
}

}  // namespace
