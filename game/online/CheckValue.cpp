/*
 * Joins all the text into one buffer, hashes it in a single OpenSSL call and spells the digest out
 * as hex.
 */
#include "game/online/CheckValue.h"

#include <openssl/evp.h>

namespace game {

std::string CheckValue::Compute(const std::vector<ParamsKeyAndValue>& listParams, std::string_view head,
                                std::string_view tail) {
    std::string joined(head);
    // Only the values enter the hash, with no separator and without their keys.
    for (const ParamsKeyAndValue& p : listParams) joined += p.value;
    joined += tail;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(joined.data(), joined.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0x3a gives "3", then "a".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace game
