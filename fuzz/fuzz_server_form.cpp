// Feeds arbitrary bytes to the game server's form parser and request handlers, on
// a real (in-memory) SQLite store. The first byte picks the endpoint; the second
// says whether to sign the parsed form with the right check value, so the fuzzer
// reaches past the check into every handler. Whatever the input: an answer is a
// JSON object with an integer errcd, success only with HTTP 200, a body that
// serialises, and a stored name that comes back through the game's decoder as stored.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/online/CheckValue.h"
#include "game/player/EscapedText.h"
#include "server/api/GameApi.h"
#include "server/http/FormParser.h"
#include "server/storage/SqliteStorage.h"

namespace {

constexpr const char* kHead = "HEAD";
constexpr const char* kTail = "TAILTAIL";

struct Harness {
    std::unique_ptr<server::SqliteStorage> storage;
    std::unique_ptr<server::GameApi> api;
    int64_t nowMs = 0;

    Harness() {
        std::string error;
        storage = server::SqliteStorage::Open("file:kelvarin-fuzz-server?mode=memory&cache=shared", error);
        if (!storage) std::abort();
        server::ApiSettings s;
        s.keyForHashHead = kHead;
        s.keyForHashTail = kTail;
        s.addressPerMinute = 0;
        s.userPerMinute = 0;
        api = std::make_unique<server::GameApi>(*storage, s, [this] { return nowMs; });
        for (int i = 0; i < 20; ++i) {
            const auto id = storage->CreateUser({});
            if (!id) std::abort();
            storage->SubmitScore(*id, 1000 * (i % 7) + i);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    if (size < 2) return 0;
    const auto& names = server::GameApi::Endpoints();
    const std::string endpoint = data[0] % 8 < names.size() ? names[data[0] % 8] : std::string("nothing.php");
    const bool sign = data[1] & 1;
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);

    std::string error;
    auto fields = server::FormParser::Parse(body, error);
    if (!fields) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (sign) {
        std::vector<game::ParamsKeyAndValue> signedFields;
        for (auto& f : *fields) {
            if (f.key != "ck") signedFields.push_back(f);
        }
        signedFields.push_back({"ck", game::CheckValue::Compute(signedFields, kHead, kTail)});
        fields = std::move(signedFields);
    }
    h.nowMs += 1000;  // keeps the replay window small
    const server::ApiAnswer a = h.api->Handle(endpoint, *fields, "127.0.0.1");
    if (!a.body.is_object() || !a.body.contains("errcd") || !a.body["errcd"].is_number_integer()) std::abort();
    if (a.errcd() == 0 && a.status != 200) std::abort();
    (void)a.body.dump();  // throws (and so fails) on text that is not UTF-8

    if (a.errcd() == 0 && endpoint == "updatelbname.php") {
        const std::string* diu = server::FormParser::Find(*fields, "diu");
        const auto user = h.storage->GetUser(std::stoll(*diu));
        const auto decoded = game::EscapedText::Unescape(a.body["lbname"].get<std::string>());
        if (!user || !decoded || *decoded != user->name) std::abort();
    }
    if (a.errcd() == 0 && endpoint == "newuid.php") {
        // Keeps the in-memory store from growing without end over millions of runs.
        const int64_t id = std::stoll(a.body["userid"].get<std::string>());
        if (id > 40) h.storage->DeleteUser(id);
    }
    return 0;
}
