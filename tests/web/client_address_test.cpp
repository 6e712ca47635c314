// Who a request comes from: canonical addresses, the groups a limit per
// client counts under, and the client a trusted proxy names.
#include "web/client_address.h"

#include <gtest/gtest.h>

using namespace mardelle;

TEST(ClientAddress, GroupsCountAnIPv6SubscriberOnce) {
  struct Case {
    const char* address;
    const char* group;
  } cases[] = {
      {"203.0.113.9", "203.0.113.9"},
      {"::ffff:203.0.113.9", "203.0.113.9"},
      {"2001:db8:0:7::1", "2001:db8:0:7::/64"},
      {"2001:db8:0:7:ffff:1:2:3", "2001:db8:0:7::/64"},
      {"2001:db8:0:8::1", "2001:db8:0:8::/64"},
      {"::1", "::/64"},
      {"not an address", "not an address"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressGroup(c.address), c.group) << c.address;
  EXPECT_EQ(CanonicalAddress(" 2001:DB8:0:0:0:0:0:1 "), "2001:db8::1");
  EXPECT_EQ(CanonicalAddress("203.0.113.9:8080"), "");
}

TEST(ClientAddress, OnlyATrustedProxyNamesTheClient) {
  const std::vector<std::string> trusted{"127.0.0.1", "10.0.0.2"};
  struct Case {
    const char* peer;
    std::vector<std::string_view> lines;  // of the header, as they came
    const char* client;
  } cases[] = {
      {"127.0.0.1", {"198.51.100.7"}, "198.51.100.7"},
      {"127.0.0.1", {""}, "127.0.0.1"},
      {"127.0.0.1", {}, "127.0.0.1"},
      {"::ffff:127.0.0.1", {"198.51.100.7"}, "198.51.100.7"},
      // The proxy appends what it saw: what the client wrote before it is not believed.
      {"127.0.0.1", {"1.2.3.4, 198.51.100.7"}, "198.51.100.7"},
      // The same when the proxy adds a line of its own after the client's.
      {"127.0.0.1", {"1.2.3.4", "198.51.100.7"}, "198.51.100.7"},
      {"127.0.0.1", {"10.0.0.9", "1.2.3.4, 5.6.7.8", "198.51.100.7"}, "198.51.100.7"},
      // Through two trusted proxies.
      {"127.0.0.1", {"1.2.3.4, 198.51.100.7, 10.0.0.2"}, "198.51.100.7"},
      {"127.0.0.1", {"1.2.3.4, 198.51.100.7", "10.0.0.2"}, "198.51.100.7"},
      {"127.0.0.1", {"1.2.3.4", "198.51.100.7, 10.0.0.2"}, "198.51.100.7"},
      {"127.0.0.1", {"unknown"}, "127.0.0.1"},
      {"127.0.0.1", {"1.2.3.4, garbage, 10.0.0.2"}, "10.0.0.2"},
      {"127.0.0.1", {"1.2.3.4", "garbage", "10.0.0.2"}, "10.0.0.2"},
      {"127.0.0.1", {" 2001:DB8::5 "}, "2001:db8::5"},
      // Not a proxy of ours: its header is the client's own.
      {"198.51.100.9", {"1.2.3.4"}, "198.51.100.9"},
      {"198.51.100.9", {"1.2.3.4", "5.6.7.8"}, "198.51.100.9"},
  };
  for (const Case& c : cases) {
    std::string lines;
    for (std::string_view l : c.lines) lines += "[" + std::string(l) + "]";
    EXPECT_EQ(ClientAddressOf(c.peer, c.lines, trusted), c.client) << c.peer << " " << lines;
  }
}

TEST(ClientAddress, AddressListsAreReadWholeOrNotAtAll) {
  std::vector<std::string> list{"kept"};
  EXPECT_FALSE(ParseAddressList("10.0.0.1, proxy", list));
  EXPECT_EQ(list, std::vector<std::string>{"kept"});
  EXPECT_TRUE(ParseAddressList("10.0.0.1, ::1 10.0.0.1,,0:0::1", list));
  EXPECT_EQ(list, (std::vector<std::string>{"10.0.0.1", "::1"}));
  EXPECT_EQ(AddressListText(list), "10.0.0.1,::1");
}
