#include "sha256.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Case {
    std::string data;
    const char* base64;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.data.size() << " bytes";
}

class Sha256Test : public ::testing::TestWithParam<Case> {};

// Digests as `openssl dgst -sha256 -binary | base64` gives them: the empty
// text, one block, a text that needs a second block for its length, and
// one longer than a block.
TEST_P(Sha256Test, GivesTheDigestInBase64) {
    EXPECT_EQ(Sha256::base64Digest(GetParam().data), GetParam().base64);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Sha256Test,
    ::testing::Values(Case{"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
                      Case{"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
                      Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                           "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
                      Case{std::string(200, 'x'), "qiDCPjIBg0BQZ54diJQbmm/tBVfJpwXLLDFeLmP9SG0="}));

} // namespace
