#include "engine/platform/PrefsCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr char kHeader[PrefsCipher::HeaderSize] = {'K', 'V', 'P', 'F', 1, 0, 0, 0};

// Frees the context on every return path, including the early ones after a failed step.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const unsigned char* U(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
unsigned char* U(char* p) { return reinterpret_cast<unsigned char*>(p); }

}  // namespace

std::optional<PrefsCipher::Key> PrefsCipher::GenerateKey() {
    Key key{};
    if (RAND_priv_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        Log::Line("prefs", "no secure random source for a new key");
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> PrefsCipher::Seal(const Key& key, std::string_view plaintext) {
    std::string out(HeaderSize + NonceSize + plaintext.size() + TagSize, '\0');
    std::memcpy(out.data(), kHeader, HeaderSize);
    char* nonce = out.data() + HeaderSize;
    char* body = nonce + NonceSize;
    if (RAND_bytes(U(nonce), static_cast<int>(NonceSize)) != 1) {
        Log::Line("prefs", "no random source for a nonce");
        return std::nullopt;
    }
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), U(nonce)) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, U(kHeader), static_cast<int>(HeaderSize)) == 1;
    ok =
        ok && EVP_EncryptUpdate(ctx.get(), U(body), &len, U(plaintext.data()), static_cast<int>(plaintext.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), U(body) + len, &len) == 1;
    ok = ok &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize), body + plaintext.size()) == 1;
    if (!ok) {
        Log::Line("prefs", "encryption failed");
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> PrefsCipher::Open(const Key& key, std::string_view sealed) {
    // Anything under 36 bytes would make the unsigned bodySize below wrap around. Exactly 36 bytes
    // is a sealed empty string.
    if (sealed.size() < HeaderSize + NonceSize + TagSize) return std::nullopt;
    if (std::memcmp(sealed.data(), kHeader, HeaderSize) != 0) return std::nullopt;
    const char* nonce = sealed.data() + HeaderSize;
    const char* body = nonce + NonceSize;
    const size_t bodySize = sealed.size() - HeaderSize - NonceSize - TagSize;
    // Copied because the control call below takes a non-const pointer.
    std::string tag(sealed.substr(sealed.size() - TagSize));
    std::string out(bodySize, '\0');
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), U(nonce)) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, U(kHeader), static_cast<int>(HeaderSize)) == 1;
    ok = ok && EVP_DecryptUpdate(ctx.get(), U(out.data()), &len, U(body), static_cast<int>(bodySize)) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag.data()) == 1;
    // The tag is checked here; until it passes nothing of `out` may be trusted.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), U(out.data()) + len, &len) == 1;
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace engine
