#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 of a text, for the page's Content-Security-Policy, which names
// its one style sheet by the digest in base64.
class Sha256 {
public:
    static std::array<std::uint8_t, 32> digest(std::string_view data);
    // The digest in base64 with padding, as a 'sha256-…' source takes it.
    static std::string base64Digest(std::string_view data);
};
