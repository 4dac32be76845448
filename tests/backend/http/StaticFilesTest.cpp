// umbrak-server's --web folder through a real server on a loopback port: which path gets
// which file, type and encoding, and that nothing outside the folder is ever sent.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "backend/http/HttpServer.h"
#include "backend/http/StaticFiles.h"
#include "tests/backend/BackendFixture.h"
#include "tests/backend/TestDirectory.h"

namespace Backend::Testing {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class StaticFilesTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        web = files.Path() / "web";
        Write(web / "index.html", "<html>page</html>");
        Write(web / "umbrak.wasm", "wasm-raw");
        Write(web / "umbrak.wasm.br", "wasm-br");
        Write(web / "umbrak.wasm.gz", "wasm-gz");
        Write(web / "umbrak.js", "js-raw");
        Write(web / "umbrak.js.gz", "js-gz");
        Write(web / "sub" / "index.html", "sub-index");
        Write(web / "sub" / "a file.txt", "spaced");
        Write(files.Path() / "secret.txt", "secret");
        fs::create_symlink(files.Path() / "secret.txt", web / "link-out.txt");
        fs::create_symlink(web / "umbrak.js", web / "link-in.js");

        Http::HttpServerSettings http;
        http.Port = 0;
        http.Threads = 4;
        http.AccessLog = false;
        http.WebDir = web.string();
        server = std::make_unique<Http::HttpServer>(*host, http);
        ASSERT_TRUE(server->Bind());
        runner = std::thread([this] { server->Run(); });
    }
    void TearDown() override {
        server->Stop();
        runner.join();
    }

    TestDirectory files;
    fs::path web;
    std::unique_ptr<Http::HttpServer> server;
    std::thread runner;
};

TEST_F(StaticFilesTest, PathsGetTheirFileTypeAndEncoding) {
    struct Case {
        const char* path;
        const char* acceptEncoding;
        int status;
        const char* body;
        const char* type;
        const char* encoding;
    };
    const Case cases[] = {
        {"/", "", 200, "<html>page</html>", "text/html; charset=utf-8", ""},
        {"/index.html?x=1", "", 200, "<html>page</html>", "text/html; charset=utf-8", ""},
        {"/umbrak.wasm", "", 200, "wasm-raw", "application/wasm", ""},
        {"/umbrak.wasm", "gzip, deflate, br", 200, "wasm-br", "application/wasm", "br"},
        {"/umbrak.wasm", "gzip", 200, "wasm-gz", "application/wasm", "gzip"},
        {"/umbrak.wasm", "br;q=0, gzip", 200, "wasm-gz", "application/wasm", "gzip"},
        {"/umbrak.js", "identity", 200, "js-raw", "text/javascript; charset=utf-8", ""},
        {"/umbrak.js", "br, gzip", 200, "js-gz", "text/javascript; charset=utf-8", "gzip"},
        {"/sub/", "", 200, "sub-index", "text/html; charset=utf-8", ""},
        {"/sub", "", 200, "sub-index", "text/html; charset=utf-8", ""},
        {"/sub/a%20file.txt", "", 200, "spaced", "text/plain; charset=utf-8", ""},
        {"//umbrak.js", "", 200, "js-raw", "text/javascript; charset=utf-8", ""},
        {"/link-in.js", "", 200, "js-raw", "text/javascript; charset=utf-8", ""},
        {"/missing.js", "", 404, nullptr, nullptr, nullptr},
        // Nothing outside the folder, however the path is spelled.
        {"/../secret.txt", "", 404, nullptr, nullptr, nullptr},
        {"/sub/../../secret.txt", "", 404, nullptr, nullptr, nullptr},
        {"/%2e%2e/secret.txt", "", 404, nullptr, nullptr, nullptr},
        {"/%2E%2E%2Fsecret.txt", "", 404, nullptr, nullptr, nullptr},
        {"/..%5csecret.txt", "", 404, nullptr, nullptr, nullptr},
        {"/link-out.txt", "", 404, nullptr, nullptr, nullptr},
    };
    httplib::Client client("127.0.0.1", server->BoundPort());
    client.set_decompress(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " accepting '" + c.acceptEncoding + "'");
        httplib::Headers headers;
        if (*c.acceptEncoding != '\0') headers.emplace("Accept-Encoding", c.acceptEncoding);
        auto res = client.Get(c.path, headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
        EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
        EXPECT_EQ(res->body.find("secret"), std::string::npos);
        if (c.status != 200) continue;
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding);
    }
}

TEST_F(StaticFilesTest, TheApiAndHealthStayBesideTheFiles) {
    httplib::Client client("127.0.0.1", server->BoundPort());
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_NE(health->body.find("ok"), std::string::npos);
    auto api = client.Post("/Client/GetTime", "{}", "application/json");
    ASSERT_TRUE(api);
    // The API's own answer (no session: refused with its envelope), not a file.
    EXPECT_EQ(api->status, 401);
    EXPECT_EQ(api->get_header_value("Content-Type").rfind("application/json", 0), 0u);
    // A GET of an API path is not a file: no envelope-less 200.
    auto wrongMethod = client.Get("/Client/GetTime");
    ASSERT_TRUE(wrongMethod);
    EXPECT_EQ(wrongMethod->status, 404);
}

TEST(StaticFilesTypes, KnownExtensionsAndTheRest) {
    EXPECT_EQ(Http::StaticFiles::ContentTypeFor("a/umbrak.WASM"), "application/wasm");
    EXPECT_EQ(Http::StaticFiles::ContentTypeFor("x.data"), "application/octet-stream");
    EXPECT_EQ(Http::StaticFiles::ContentTypeFor("x.svg"), "image/svg+xml");
    EXPECT_EQ(Http::StaticFiles::ContentTypeFor("noextension"), "application/octet-stream");
}

}  // namespace
}  // namespace Backend::Testing
