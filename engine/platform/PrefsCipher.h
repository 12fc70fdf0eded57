// AES-256-GCM sealing of the preference file. A sealed blob is
//   header (8 bytes: "KVPF", format version, three zero bytes) |
//   nonce (12 random bytes, fresh for every seal) | ciphertext | tag (16 bytes)
// and the header is authenticated with the contents, so a blob that was cut
// short, edited, or sealed with another key fails to open as a whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrefsCipher {
public:
    static constexpr size_t KeySize = 32;
    static constexpr size_t NonceSize = 12;
    static constexpr size_t TagSize = 16;
    static constexpr size_t HeaderSize = 8;
    using Key = std::array<uint8_t, KeySize>;

    /// A new key from the system's secure random source; nullopt (and a log line) if it has none.
    static std::optional<Key> GenerateKey();
    /// The sealed blob of `plaintext`; nullopt (and a log line) when the cipher fails.
    static std::optional<std::string> Seal(const Key& key, std::string_view plaintext);
    /// The plaintext of `sealed`; nullopt when the blob is short, of another format or
    /// fails authentication (wrong key, any changed byte).
    static std::optional<std::string> Open(const Key& key, std::string_view sealed);
};

}  // namespace engine
