// A headless title whose game server is a script: each request is recorded (endpoint
// and decoded form fields) and answered by the test's function, at once or when the
// test lets the held ones go. The dialog's objects are reached by their paths.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/MyWebRequest.h"
#include "game/online/WebTransport.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/title/LBRow.h"
#include "game/title/LeaderBoardDialog.h"
#include "game/title/TitleController.h"
#include "tests/game/play/GameSceneFixture.h"

namespace lbtest {

// Boots a headless game in a temporary folder and replaces its web transport with one that answers
// from a test's function. A request is parsed and recorded when it is posted, but its answer is
// worked out only when the game polls for it, so a test can change the script in between. The app
// owns the transport, which writes to the fixture's list of posts through a pointer. Data and
// respond are set first, then ToTitle is called, then Press, Key or Frames move the game on.
struct Post {
    std::string endpoint;
    std::map<std::string, std::string> fields;
};

// Undoes form encoding byte by byte, so a UTF-8 character comes back from several escapes:
// %E3%81%84 becomes い. A percent sign with fewer than two characters after it is kept as it is.
inline std::string FormDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Requests are only ever added, so a handle's index stays valid for the life of the transport.
class ScriptedServer : public game::WebTransport {
public:
    /// The answer body for a request; nullopt: the transport fails it.
    std::function<std::optional<std::string>(const Post&)> respond;
    std::vector<Post>* posts = nullptr;  ///< outlives the transport
    bool hold = false;                   ///< new requests wait for Release

    // Takes the endpoint from behind the last slash and splits the body at each &, so
    // diu=42&score=4321 gives two fields. A field without = gets an empty value, and a repeated
    // one keeps its last value.
    game::WebRequestHandle PostForm(const std::string& url, const std::string& body, double) override {
        Post p;
        p.endpoint = url.substr(url.rfind('/') + 1);
        size_t start = 0;
        while (start < body.size()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            const std::string field = body.substr(start, end - start);
            const size_t eq = field.find('=');
            p.fields[field.substr(0, eq)] = FormDecode(eq == std::string::npos ? "" : field.substr(eq + 1));
            start = end + 1;
        }
        if (posts) posts->push_back(p);
        // The request keeps the value hold has now; changing hold later affects new requests only.
        requests_.push_back({p, hold});
        return {static_cast<uint32_t>(requests_.size() - 1), 1};
    }
    game::WebRequestHandle GetFile(const std::string& url, double t) override { return PostForm(url, "", t); }
    // A held request reports nothing yet. Otherwise respond runs here, so it sees the test's flags
    // as they are at this poll, and a missing function counts as a failed transport.
    std::optional<game::WebResponse> Poll(game::WebRequestHandle h) override {
        Request& r = requests_[h.index];
        if (r.held) return std::nullopt;
        const std::optional<std::string> body = respond ? respond(r.post) : std::nullopt;
        if (!body) return game::WebResponse{false, {}, "scripted failure"};
        return game::WebResponse{true, *body, {}};
    }
    // Forgets nothing: a cancelled request still answers if it is polled.
    void Cancel(game::WebRequestHandle) override {}
    /// Lets every held request answer at its next poll.
    void Release() {
        for (Request& r : requests_) r.held = false;
    }

private:
    struct Request {
        Post post;
        bool held;
    };
    std::vector<Request> requests_;
};

struct Title {
    // Declared before app, so the folder outlives it; a second Start finds the data the first one
    // saved.
    playtest::TempDir dir;
    std::unique_ptr<boot::Game> app;
    std::vector<Post> posts;
    // Not owned, and replaced by each Start; it must not be used once app has been reset.
    ScriptedServer* server = nullptr;

    explicit Title(const char* lang = "en") { Start(lang); }
    // Also serves as a restart. Reset app first: the new game is built before the assignment would
    // destroy the old one, and both would use the same folder.
    void Start(const char* lang = "en") {
        boot::BootOptions o = playtest::HeadlessIn(dir.path() / "data");
        o.platform.lang = lang;
        app = std::make_unique<boot::Game>(o);
        EXPECT_TRUE(app->Start()) << app->error();
        auto transport = std::make_unique<ScriptedServer>();
        transport->posts = &posts;
        // Taken before the move below gives the transport away.
        server = transport.get();
        game::MyWebRequest& web = *game::AppManager::Instance(world())->WebRequest;
        web.SetSettings(game::WebRequestSettings{"https://lb.test", "hd01", "tl234567"});
        web.SetTransport(std::move(transport));
    }
    engine::World& world() { return app->world(); }
    game::Data& data() { return *game::AppManager::Instance(world())->Data; }
    game::TitleController* title() { return world().FindObjectOfType<game::TitleController>(); }
    game::LeaderBoardDialog& lb() { return *title()->lbDialog; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // The title does not exist right after Base loads, so this runs up to 600 frames until its
    // controller appears, then 30 more for the title's own requests to be answered.
    void ToTitle() {
        ASSERT_TRUE(world().LoadSceneImmediate("Base"));
        for (int i = 0; i < 600 && title() == nullptr; ++i) Frames(1);
        ASSERT_NE(title(), nullptr);
        Frames(30);
    }
    engine::GameObject* Find(const std::string& path) { return world().Find("TitleUI/SafeArea/" + path); }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        const engine::Text* t = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->text : "<none>";
    }
    // A missing object counts as hidden, so a false result does not show that the path is right.
    bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go != nullptr && go->activeInHierarchy();
    }
    // Calls the button directly, without pointer input, then runs three frames so that the effects
    // can start.
    void Press(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<engine::Button>()->Press();
        Frames(3);
    }
    void OpenLeaderBoard() {
        Press("TitleDecoration/ButtonLeaderBoard");
        Frames(20);
    }
    // Returns copies in the order posted, held requests included; later posts do not appear in
    // them.
    std::vector<Post> PostsTo(const std::string& endpoint) const {
        std::vector<Post> out;
        for (const Post& p : posts) {
            if (p.endpoint == endpoint) out.push_back(p);
        }
        return out;
    }
    /// The rows' three texts, in order.
    std::vector<std::vector<std::string>> RowTexts() {
        std::vector<std::vector<std::string>> out;
        for (game::LBRow* r : lb().Rows()) out.push_back({r->textRank->text, r->textName->text, r->textScore->text});
        return out;
    }
    // Press and release get a frame each, so the game sees the key go down before it comes up.
    void Key(engine::Key k) {
        engine::Input& in = *world().GetSystem<engine::Input>();
        in.QueueKey(k, true);
        Frames(1);
        in.QueueKey(k, false);
        Frames(1);
    }
};

/// A page answer as the server writes it.
inline std::string PageJson(int page, int userrank, const std::vector<int>& ids, const std::vector<int>& scores,
                            const std::vector<std::string>& names, int errcd = 0) {
    // Strings are quoted but not escaped, so a test writes JSON escapes itself and can also send
    // broken ones.
    auto list = [](const auto& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ",";
            if constexpr (std::is_same_v<std::decay_t<decltype(v[i])>, std::string>) {
                s += "\"" + v[i] + "\"";
            } else {
                s += std::to_string(v[i]);
            }
        }
        return s + "]";
    };
    return "{\"errcd\":" + std::to_string(errcd) + ",\"page\":" + std::to_string(page) +
           ",\"userrank\":" + std::to_string(userrank) + ",\"list_userid\":" + list(ids) +
           ",\"list_score\":" + list(scores) + ",\"list_username\":" + list(names) + "}";
}

}  // namespace lbtest
