// The wire form: reading page messages, and batches that the page function reads back intact.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <variant>

#include "bridge/wire.h"

using nlohmann::json;
using namespace torvo;

// Each text is parsed; when it is rejected, has_id says whether an answer can be sent, and the
// message must contain in_message. Null args are accepted. The id must be a non-negative integer,
// not a string. 9007199254740992 is accepted but one more is refused. A missing or non-string cmd,
// or non-object args, is refused with the id kept.
TEST(ParseRequest, Shapes) {
    struct Case {
        std::string text;
        bool ok;
        bool answerable;  // when not ok: does the rejection carry an id?
        std::string in_message;
    };
    const std::vector<Case> cases = {
        {R"({"id":1,"cmd":"list_shells"})", true, true, ""},
        {R"({"id":2,"cmd":"list_shells","args":null})", true, true, ""},
        {R"({"id":3,"cmd":"pty_write","args":{"id":"a","data":"x"}})", true, true, ""},
        {R"({"id":9007199254740992,"cmd":"x"})", true, true, ""},
        {"not json", false, false, "not JSON"},
        {"", false, false, "not JSON"},
        {R"([1,"list_shells"])", false, false, "not an object"},
        {R"({"cmd":"list_shells"})", false, false, "id"},
        {R"({"id":-1,"cmd":"list_shells"})", false, false, "id"},
        {R"({"id":1.5,"cmd":"list_shells"})", false, false, "id"},
        {R"({"id":"1","cmd":"list_shells"})", false, false, "id"},
        {R"({"id":9007199254740993,"cmd":"x"})", false, false, "id"},
        {R"({"id":4})", false, true, "command name"},
        {R"({"id":5,"cmd":7})", false, true, "command name"},
        {R"({"id":6,"cmd":"pty_write","args":[1,2]})", false, true, "pty_write"},
        {R"({"id":7,"cmd":"pty_write","args":"x"})", false, true, "must be an object"},
    };
    for (const auto& c : cases) {
        auto r = wire::parse_request(c.text);
        // An ASSERT, because the std::get below would throw on the wrong alternative.
        ASSERT_EQ(std::holds_alternative<wire::Request>(r), c.ok) << c.text;
        if (c.ok) continue;
        const auto& bad = std::get<wire::BadRequest>(r);
        EXPECT_EQ(bad.has_id, c.answerable) << c.text;
        EXPECT_NE(bad.message.find(c.in_message), std::string::npos) << c.text << " -> " << bad.message;
    }
}

TEST(ParseRequest, KeepsIdNameAndArgs) {
    // The id is kept as an unsigned number, and the command name and args object are kept
    // unchanged.
    auto r = wire::parse_request(R"({"id":42,"cmd":"pty_resize","args":{"cols":80,"rows":24}})");
    auto& req = std::get<wire::Request>(r);
    EXPECT_EQ(req.id, 42u);
    EXPECT_EQ(req.cmd, "pty_resize");
    EXPECT_EQ(req.args, (json{{"cols", 80}, {"rows", 24}}));
}

// Each literal is placed into a pty_write message that must still parse. Every unpaired surrogate
// escape becomes fffd, while a proper high-low pair still combines, in upper-case hex as well. An
// escaped backslash before u makes the rest plain text; with three backslashes the third one
// starts a real escape.
TEST(ParseRequest, LoneSurrogatesBecomeReplacementCharacters) {
    // JSON.stringify writes a lone surrogate as an escape; the strict parser refused the whole
    // message over it, and the pane's write never settled.
    const std::string fffd = "\xEF\xBF\xBD";
    const std::string pair = "\xF0\x9F\x98\x80";  // U+1F600, from the pair d83d de00
    struct Case {
        std::string data_json;  // the JSON string literal of `data`
        std::string data;
    };
    const std::vector<Case> cases = {
        {R"("a\ud800b")", "a" + fffd + "b"},
        {R"("\udc00")", fffd},
        {R"("x\ud83d")", "x" + fffd},
        {R"("\ud83d\ude00")", pair},
        {R"("\ud83d\ud83d\ude00")", fffd + pair},
        {R"("\ude00\ud83d")", fffd + fffd},
        {R"("\ud83d\u0041")", fffd + "A"},
        {R"("\\ud800")", "\\ud800"},        // an escaped backslash, then plain text
        {R"("\\\ud800")", "\\" + fffd},
        {R"("\uD800\uDC00")", "\xF0\x90\x80\x80"},
    };
    for (const auto& c : cases) {
        std::string text = R"({"id":1,"cmd":"pty_write","args":{"id":"s","data":)" + c.data_json + "}}";
        auto r = wire::parse_request(text);
        ASSERT_TRUE(std::holds_alternative<wire::Request>(r)) << text;
        EXPECT_EQ(std::get<wire::Request>(r).args["data"], c.data) << text;
    }
    // With nothing to replace (a valid pair, a newline escape, and a backslash-escaped u),
    // replace_lone_surrogates gives an empty result.
    EXPECT_FALSE(wire::replace_lone_surrogates(R"({"a":"\ud83d\ude00 \n \\u"})"));
}

// leading_id reads the id from the head of a text that need not be valid JSON, so even an
// undecodable message can be answered. The cases expect id as the first key, spaces allowed.
// Leading zeros, fractions, negatives, strings and ids past the limit give nothing. A digit run
// with nothing after it gives nothing too, since it may continue.
TEST(ParseRequest, UndecodableMessagesKeepTheirLeadingId) {
    struct Case {
        std::string text;
        std::optional<std::uint64_t> id;
    };
    const std::vector<Case> cases = {
        {"{\"id\":12,\"cmd\":\"pty_write\",\"args\":{\"data\":\"\xff\"}}", 12},  // invalid UTF-8
        {R"({"id":13,"cmd":"pty_write","args":{"data":"unterminated)", 13},
        {R"( { "id" : 14 , "cmd")", 14},
        {R"({"id":0})", 0},
        {R"({"id":9007199254740992,)", 9007199254740992u},
        {R"({"id":9007199254740993,)", std::nullopt},
        {R"({"id":12345678901234567890,)", std::nullopt},
        {R"({"id":012,)", std::nullopt},
        {R"({"id":1.5,)", std::nullopt},
        {R"({"id":-1,)", std::nullopt},
        {R"({"id":"1",)", std::nullopt},
        {R"({"id":15)", std::nullopt},  // cut after the digits: the number may go on
        {R"({"cmd":"x","id":16,)", std::nullopt},
        {R"(["id",17])", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wire::leading_id(c.text), c.id) << c.text;
        auto r = wire::parse_request(c.text);
        if (std::holds_alternative<wire::Request>(r)) continue;  // {"id":0} parses; its missing cmd is answered
        const auto& bad = std::get<wire::BadRequest>(r);
        // A rejection carries an id exactly when leading_id found one, and it is the same id.
        EXPECT_EQ(bad.has_id, c.id.has_value()) << c.text;
        if (c.id) {
            EXPECT_EQ(bad.id, *c.id) << c.text;
        }
    }
}

// The data alone is kMaxMessageBytes long, so the whole message is over the limit. The test
// expects it refused as too large, still carrying id 77.
TEST(ParseRequest, OversizedMessagesAreRefusedWithTheirId) {
    std::string text = R"({"id":77,"cmd":"pty_write","args":{"id":"s","data":")";
    text.append(wire::kMaxMessageBytes, 'x');
    text += "\"}}";
    auto r = wire::parse_request(text);
    ASSERT_TRUE(std::holds_alternative<wire::BadRequest>(r));
    const auto& bad = std::get<wire::BadRequest>(r);
    EXPECT_TRUE(bad.has_id);
    EXPECT_EQ(bad.id, 77u);
    EXPECT_NE(bad.message.find("too large"), std::string::npos) << bad.message;
    // Just under the limit is read as usual.
    text.resize(wire::kMaxMessageBytes - 3);
    text += "\"}}";
    EXPECT_TRUE(std::holds_alternative<wire::Request>(wire::parse_request(text)));
}

// Each invalid byte is replaced with fffd rather than throwing, so the two bad bytes give two
// replacements.
TEST(JsonText, InvalidUtf8IsReplacedNotThrown) {
    std::string bad = "ok\xff\xfe";
    std::string text;
    ASSERT_NO_THROW(text = wire::to_json_text(bad));
    EXPECT_EQ(json::parse(text).get<std::string>(), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

namespace {

// Keys the texts "0", "1", and so on, matching how the receiver looks a text up with an item's
// index.
json texts_object(const std::vector<std::string>& texts) {
    json out = json::object();
    for (std::size_t i = 0; i < texts.size(); ++i) out[std::to_string(i)] = texts[i];
    return out;
}

// Calls the page function with the batch as its argument `b` and `texts` as `t` (an object keyed
// by index), the way the web view does; the receiver records items with their texts resolved.
std::optional<json> run_in_node(const std::string& batch, bool with_receiver = true,
                                const std::vector<std::string>& texts = {}) {
    // Returns nullopt when node is not on PATH or the temp file cannot be made, so the calling
    // test skips. A failed node run instead returns the string "node failed", so the comparison
    // fails visibly.
    if (std::system("node --version >/dev/null 2>&1") != 0) return std::nullopt;
    char path[] = "/tmp/torvo-wire-XXXXXX";
    // mkstemp creates the file to reserve its name. It is closed at once because the ofstream
    // reopens it by path.
    int fd = mkstemp(path);
    if (fd < 0) return std::nullopt;
    close(fd);
    {
        std::ofstream js(path);
        // The script makes window the global object and, if asked, installs a receiver that swaps
        // each t item's index for its text. It then builds the page function from
        // batch_function_body, dumped as a JS string literal, and calls it with the batch file
        // read as UTF-8.
        js << "globalThis.window = globalThis; const got = [];\n"
           << (with_receiver ? "window.__torvoBridge = { receive(b, t) {"
                               " for (const i of b) got.push(i[0] === 't' ? ['t', i[1], t[i[2]]] : i); } };\n"
                             : "")
           << "const fn = new Function('b', 't', " << json(wire::batch_function_body()).dump() << ");\n"
           << "const texts = " << json(texts_object(texts)).dump() << ";\n"
              "const result = fn(require('fs').readFileSync(process.argv[2] + '.batch', 'utf8'), texts);\n"
              "if (result !== undefined) throw new Error('the function has a value');\n"
              "process.stdout.write(JSON.stringify(got));\n";
        // The batch is written in binary mode so its bytes reach node unchanged.
        std::ofstream(std::string(path) + ".batch", std::ios::binary) << batch;
    }
    // The path is passed twice: once as the script and once as argv[2], to which the script
    // appends ".batch".
    std::string cmd = std::string("node ") + path + " " + path;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // A nonzero status means node failed, for example because the page function threw or returned
    // a value.
    int status = pclose(p);
    std::remove(path);
    std::remove((std::string(path) + ".batch").c_str());
    if (status != 0) return json("node failed");
    return json::parse(out);
}

}  // namespace

TEST(Batch, ThePageFunctionReadsEveryItemBackIntact) {
    // Only the first 36 bytes of the literal are kept. The string then has a four-byte character
    // appended, so the batch must carry quotes, backslashes, "</script>" and line or paragraph
    // separators intact.
    const std::string awkward = std::string("quote\" back\\slash </script> \u2028 \u2029 \x1b[31m \0 nul", 36) +
                                "\xf0\x9f\x98\x80";
    std::vector<std::string> items = {
        wire::event_item("pty:data:abc", awkward),
        wire::resolve_item(7, json{{"id", "zsh"}, {"name", "Zsh"}}),
        wire::reject_item(8, "command nope not found"),
        wire::event_item("pty:exit:abc", nullptr),
        wire::resolve_item(9, nullptr),
        wire::text_item("pty:data:abc", 1),
        wire::text_item("pty:data:abc", 0),
    };
    // The text items below use index 1 before index 0, showing that texts are found by index, not
    // by position.
    const std::vector<std::string> texts = {"beside \x1b[0m \xf0\x9f\x98\x80", "quote\" \u2028 </script>"};
    auto got = run_in_node(wire::batch_json(items), true, texts);
    if (!got) GTEST_SKIP() << "node is not installed";
    json expected = json::array({
        {"e", "pty:data:abc", awkward},
        {"r", 7, {{"id", "zsh"}, {"name", "Zsh"}}},
        {"j", 8, "command nope not found"},
        {"e", "pty:exit:abc", nullptr},
        {"r", 9, nullptr},
        {"t", "pty:data:abc", texts[1]},
        {"t", "pty:data:abc", texts[0]},
    });
    EXPECT_EQ(*got, expected);
}

TEST(Batch, WithoutAReceiverTheBatchIsDroppedQuietly) {
    // Before the page's script has loaded there is no receiver; the call must not throw.
    auto got = run_in_node(wire::batch_json({wire::event_item("x", 1)}), /*with_receiver=*/false);
    if (!got) GTEST_SKIP() << "node is not installed";
    EXPECT_EQ(*got, json::array());
}
