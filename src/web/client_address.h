#pragma once
// Who a request comes from, as the limits per client and RestrictIPs see it:
// the socket's address, or behind a trusted proxy the address the proxy
// names in a header of its own.
#include <string>
#include <string_view>
#include <vector>

namespace mardelle {

// An address in its one written form ("::ffff:10.0.0.1" as "10.0.0.1"); ""
// when the text is no address.
std::string CanonicalAddress(std::string_view text);

// The key a limit per client counts under: an IPv4 address itself, an IPv6
// address by its /64 network (one subscriber holds a whole /64); anything
// else as it stands.
std::string AddressGroup(std::string_view address);

// Reads a list of addresses separated by commas or blanks into their
// canonical forms; false (and out untouched) when one is no address.
bool ParseAddressList(std::string_view text, std::vector<std::string>& out);
std::string AddressListText(const std::vector<std::string>& list);

// The client of a request that came from peer with forwarded as the values
// of every line of the proxy's header, in the order they came (one list, as
// if joined by commas): when peer is one of the trusted proxies, the
// rightmost address that is not itself a trusted proxy (each proxy appends
// the address it saw, to the last line or on a line of its own); otherwise,
// or when the header holds no address there, the peer.
std::string ClientAddressOf(std::string peer, const std::vector<std::string_view>& forwarded,
                            const std::vector<std::string>& trusted);

}  // namespace mardelle
