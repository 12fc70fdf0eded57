// The plain byte form of a set of preferences, before encryption and after
// decryption. Little-endian, length-prefixed, so strings may hold any byte
// (commas, newlines, NULs, any UTF-8) and floats keep their exact bits:
//   u32 count, then per entry in key order:
//   u8 kind (0 int, 1 float, 2 string), u32 key length, key bytes,
//   value: int as i32, float as its u32 bit pattern, string as u32 length + bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PrefsValue.h"

namespace engine {

class PrefsCodec {
public:
    /// The byte form of `entries`.
    static std::string Encode(const PrefsEntries& entries);
    /// The entries of `bytes`; nullopt when the bytes are not exactly one well-formed
    /// encoding (short, trailing bytes, unknown kind, repeated key).
    static std::optional<PrefsEntries> Decode(std::string_view bytes);
};

}  // namespace engine
