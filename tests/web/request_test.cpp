// What requests and responses share across the hosts.
#include "web/request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace mardelle;

namespace {

// Every status the web layer and its hosts send has its phrase; any other
// code still gets its class's.
TEST(ReasonPhraseTest, EveryStatusSentHasItsPhrase) {
  const std::pair<int, const char*> cases[] = {
      {200, "OK"},
      {302, "Found"},
      {400, "Bad Request"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {413, "Payload Too Large"},
      {431, "Request Header Fields Too Large"},
      {500, "Internal Server Error"},
      {503, "Service Unavailable"},
      {299, "Success"},
      {499, "Client Error"},
      {599, "Server Error"},
  };
  for (const auto& [status, phrase] : cases) EXPECT_STREQ(ReasonPhrase(status), phrase) << status;
}

}  // namespace

// Every way a name or value can be encoded, and every broken escape, which is
// kept as it came.
TEST(FormValuesTest, NamesAndValuesAreDecodedAsBrowsersEncodeThem) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a=1", {"a=1"}},
      {"a=x+y+", {"a=x y "}},
      {"a=%41%62%2b%2B%20", {"a=Ab++ "}},
      {"a=%4", {"a=%4"}},
      {"a=%", {"a=%"}},
      {"a=%%41", {"a=%A"}},
      {"a=%zz%4g%g4", {"a=%zz%4g%g4"}},
      {"a=100%", {"a=100%"}},
      {"a=%00b", {std::string("a=\0b", 4)}},
      {"a=%e2%82%ac", {"a=\xe2\x82\xac"}},
      {"a+b%3D=c%26d=e", {"a b==c&d=e"}},
      {"=v", {"=v"}},
      {"n=", {"n="}},
      {"&&a&&b=&", {"a=", "b="}},
      {"", {}},
      {"&", {}},
      {"long+name+over+sixteen+bytes=and+a+long+value+too%21", {"long name over sixteen bytes=and a long value too!"}},
  };
  for (const auto& [text, expected] : cases) {
    FormValues v;
    ParseUrlEncoded(text, v);
    std::vector<std::string> got;
    for (const auto& [name, value] : v) got.push_back(std::string(name) + "=" + std::string(value));
    EXPECT_EQ(got, expected) << text;
  }
}

// Long posts are decoded in blocks: wherever an encoded or ending character
// falls in a block, the pairs are those of a plain decoder.
TEST(FormValuesTest, LongPostsDecodeAsAByteAtATime) {
  const auto reference = [](std::string_view text) {
    std::vector<std::string> pairs;
    size_t at = 0;
    while (at <= text.size()) {
      size_t amp = text.find('&', at);
      if (amp == std::string_view::npos) amp = text.size();
      std::string_view part = text.substr(at, amp - at);
      at = amp + 1;
      if (part.empty()) continue;
      std::string pair;
      bool named = false;
      for (size_t i = 0; i < part.size(); ++i) {
        char c = part[i];
        if (c == '=' && !named) {
          named = true;
          pair += '\x01';
          continue;
        }
        if (c == '+') c = ' ';
        if (c == '%' && i + 2 < part.size() && std::isxdigit(static_cast<unsigned char>(part[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(part[i + 2]))) {
          c = static_cast<char>(std::stoi(std::string(part.substr(i + 1, 2)), nullptr, 16));
          i += 2;
        }
        pair += c;
      }
      if (!named) pair += '\x01';
      pairs.push_back(pair);
    }
    return pairs;
  };
  const std::string alphabet = "abXY09=&+%%4F2g";
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 80, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    FormValues v;
    ParseUrlEncoded(text, v);
    std::vector<std::string> got;
    for (const auto& [name, value] : v) got.push_back(std::string(name) + '\x01' + std::string(value));
    std::vector<std::string> expected = reference(text);
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
      return a.substr(0, a.find('\x01')) < b.substr(0, b.find('\x01'));
    });
    ASSERT_EQ(got, expected) << text;
  }
}

// Pairs in name order but for a few, and in no order at all: either way
// they go by name, equal names in the order they came.
TEST(FormValuesTest, PairsGoByNameHoweverFewOrManyCameOutOfOrder) {
  for (int outOfOrder : {0, 3, 7, 16, 17, 60, 200}) {
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("field" + std::to_string(1000 + i));
    for (int i = 0; i < outOfOrder; ++i) std::swap(names[(i * 37) % 200], names[(i * 91 + 13) % 200]);
    FormValues v;
    for (size_t i = 0; i < names.size(); ++i) v.emplace(names[i], std::to_string(i));
    v.emplace(names[0], "again");
    std::vector<std::pair<std::string, std::string>> expected(v.size());
    for (size_t i = 0; i < names.size(); ++i) expected[i] = {names[i], std::to_string(i)};
    expected.back() = {names[0], "again"};
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::string, std::string>> got(v.begin(), v.end());
    EXPECT_EQ(got, expected) << outOfOrder;
    EXPECT_EQ(FirstValue(v, names[0]), "0") << outOfOrder;
  }
}

TEST(FormValuesTest, TheFirstValueOfANameWinsWhateverOrderTheFieldsCameIn) {
  FormValues v;
  ParseUrlEncoded("b=2&a=x+y&b=3&%41=up&c&a=second", v);
  EXPECT_EQ(v.size(), 6u);
  EXPECT_EQ(FirstValue(v, "a"), "x y");
  EXPECT_EQ(FirstValue(v, "b"), "2");
  EXPECT_EQ(FirstValue(v, "A"), "up");
  EXPECT_EQ(v.count("b"), 2u);
  EXPECT_EQ(v.count("c"), 1u);
  EXPECT_EQ(v.count("d"), 0u);
  EXPECT_EQ(v.find("d"), v.end());
  std::vector<std::string> order;
  for (const auto& [name, value] : v) order.push_back(std::string(name) + "=" + std::string(value));
  EXPECT_EQ(order, (std::vector<std::string>{"A=up", "a=x y", "a=second", "b=2", "b=3", "c="}));
  // Looked up in order, out of order and again: always the first of each name.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(FirstValue(v, "A"), "up");
    EXPECT_EQ(FirstValue(v, "a"), "x y");
    EXPECT_EQ(FirstValue(v, "a"), "x y");
    EXPECT_EQ(FirstValue(v, "b"), "2");
    EXPECT_EQ(FirstValue(v, "c"), "");
    EXPECT_EQ(v.find("c")->first, "c");
    EXPECT_EQ(FirstValue(v, "b"), "2");
    EXPECT_EQ(v.find("bb"), v.end());
  }
  // Names alike in their first eight bytes are told apart by the rest.
  FormValues long_;
  ParseUrlEncoded("fieldnamezz=1&fieldname=2&fieldnamea=3&fieldname%00=4&fieldnamea=5", long_);
  std::vector<std::string> longOrder;
  for (const auto& [name, value] : long_) longOrder.emplace_back(value);
  EXPECT_EQ(longOrder, (std::vector<std::string>{"2", "4", "3", "5", "1"}));
  EXPECT_EQ(FirstValue(long_, "fieldnamea"), "3");
  EXPECT_EQ(FirstValue(long_, std::string("fieldname\0", 10)), "4");
  // An addition after a lookup is found too.
  v.emplace("0", "zero");
  v.emplace("a", "third");
  EXPECT_EQ(FirstValue(v, "0"), "zero");
  EXPECT_EQ(v.count("a"), 3u);
  EXPECT_EQ(FirstValue(v, "a"), "x y");
}
