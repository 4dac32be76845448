// The umbrak-server program: its commands and exit codes, shutdown, and durability of
// acknowledged writes when the process is killed mid-load.
#include <httplib.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "tests/backend/TestDirectory.h"
#include "tests/backend/server/ServerProcess.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Db() builds its path from the fixture's directory, so each call within a test names the same
// file. That is how a server started later in a test finds what an import or an earlier server
// wrote.
class ServerProcessTest : public ::testing::Test {
protected:
    std::string Db() const { return "sqlite:" + directory.File("server.db"); }
    // serve exits with 1 on a database that has not been migrated, so tests call this before
    // Start. A failed ASSERT here leaves only this helper; the test is marked as failed but runs
    // on.
    void Migrate() { ASSERT_EQ(RunProgram({"migrate", "--db", Db()}).ExitCode, 0); }

    // Returns nullopt when no reply arrives or its body is not JSON. The HTTP status is not looked
    // at, so an error reply with a JSON body is returned like any other and callers must check its
    // contents.
    static std::optional<json> Post(httplib::Client& client, const std::string& path, const json& body,
                                    const std::string& ticket = "") {
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
        auto res = client.Post(path.c_str(), headers, body.dump(), "application/json");
        if (!res) return std::nullopt;
        // The false turns parse exceptions off; bad input then gives a discarded value, tested on
        // the next line.
        json parsed = json::parse(res->body, nullptr, false);
        if (parsed.is_discarded()) return std::nullopt;
        return parsed;
    }

    TestDirectory directory;
};

TEST_F(ServerProcessTest, CommandsReportWhatIsWrongWithTheirExitCode) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string mentions;
    };
    const std::string db = Db();
    // The rows run in order on one database file: "database not migrated" has to come before
    // "migrate", and "migrate again" after it. In these rows, 2 goes with missing or malformed
    // arguments and 1 with a database or content folder that cannot be used.
    const Case cases[] = {
        {"no command", {}, 2, "subcommand"},
        {"serve without --db", {"serve"}, 2, "--db"},
        {"unreadable database path", {"migrate", "--db", "sqlite:/nonexistent/dir/x.db"}, 1, "/nonexistent/dir/x.db"},
        {"unknown database kind", {"migrate", "--db", "mysql://x"}, 1, "sqlite:PATH"},
        {"bad listen address", {"serve", "--db", db, "--listen", "localhost"}, 2, "--listen"},
        {"database not migrated", {"serve", "--db", db, "--listen", "127.0.0.1:0"}, 1, "umbrak-server migrate"},
        {"bad schedule start", {"import", "--db", db, "--content", ".", "--schedule-start", "tomorrow"}, 2,
         "--schedule-start"},
        {"migrate", {"migrate", "--db", db}, 0, "schema is current"},
        {"migrate again", {"migrate", "--db", db}, 0, "0 migration(s) applied now"},
        {"missing content folder", {"import", "--db", db, "--content", directory.File("none")}, 1, "none"},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunProgram(c.args);
        // EXPECT rather than ASSERT, so one wrong row does not hide the results of the rows after
        // it.
        EXPECT_EQ(r.ExitCode, c.exitCode) << c.what << "\n" << r.Output;
        EXPECT_NE(r.Output.find(c.mentions), std::string::npos) << c.what << "\n" << r.Output;
    }
}

TEST_F(ServerProcessTest, ASecondServerOnAPortInUseFailsToStart) {
    Migrate();
    ServerProcess first;
    ASSERT_TRUE(first.Start({"--db", Db()}));
    // Start asked for port 0 and read the chosen port from the server's output, so this address is
    // known to be taken by now.
    const std::string address = "127.0.0.1:" + std::to_string(first.Port());

    // Another database, so a second server that starts anyway would split the players.
    const std::string otherDb = "sqlite:" + directory.File("other.db");
    ASSERT_EQ(RunProgram({"migrate", "--db", otherDb}).ExitCode, 0);
    // A second server that wrongly starts is ended by the timeout, so the test fails instead of
    // hanging.
    ProgramResult second = RunProgram({"serve", "--no-access-log", "--db", otherDb, "--listen", address}, {}, 10);
    const std::string& output = second.Output;
    // A run ended by the timeout would return 124, so 1 shows that the program gave up by itself.
    EXPECT_EQ(second.ExitCode, 1) << output;
    EXPECT_NE(output.find("cannot listen on " + address), std::string::npos) << output;
    EXPECT_NE(output.find("already in use"), std::string::npos) << output;
    EXPECT_EQ(output.find("listening on"), std::string::npos) << output;

    // The first server still answers.
    httplib::Client client("127.0.0.1", first.Port());
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    first.Signal(SIGTERM);
    // Wait returns 128 + 15 = 143 if SIGTERM itself ends the process; 0 means the server handled
    // the signal and exited normally.
    EXPECT_EQ(first.Wait(), 0);
}

TEST_F(ServerProcessTest, ImportLoadsTitleDataThatTheServerThenServes) {
    Migrate();
    const std::filesystem::path content = directory.Path() / "content";
    // The source path is relative, so the test must run from a directory that contains content.
    std::filesystem::copy("content", content, std::filesystem::copy_options::recursive);
    ProgramResult imported =
        RunProgram({"import", "--db", Db(), "--content", content.string(), "--schedule-start", "202602010000"});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
    EXPECT_NE(imported.Output.find("title data: goh"), std::string::npos) << imported.Output;

    ServerProcess server;
    ASSERT_TRUE(server.Start({"--db", Db()}));
    httplib::Client client("127.0.0.1", server.Port());
    auto login = Post(client, "/Client/LoginWithCustomID", {{"CustomId", "c"}, {"CreateAccount", true}});
    ASSERT_TRUE(login);
    auto data = Post(client, "/Client/GetTitleData", {{"Keys", {"goh"}}}, (*login)["data"]["SessionTicket"]);
    ASSERT_TRUE(data);
    // The title data value is a string that itself holds JSON, hence the second parse.
    json goh = json::parse((*data)["data"]["Data"]["goh"].get<std::string>());
    // The first entry opens at exactly the --schedule-start value, which shows that the import
    // applied it and the server reads the imported rows.
    EXPECT_EQ(goh["goh"][0]["timeOpen"], "202602010000");
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

// Content every client would then fail to load is refused with exit code 1, naming the file
// and the field, and leaves the database empty.
TEST_F(ServerProcessTest, ImportRefusesBrokenContentAndWritesNothing) {
    Migrate();
    struct Case {
        const char* field;
        json value;
    };
    // One value has the right type but a day part of 32; the other is the text "1000" where the
    // field is not meant to hold a string.
    const Case cases[] = {{"timeOpen", "202601320000"}, {"heatCap", "1000"}};
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the change made for one field cannot cause the
        // refusal expected for the next.
        const std::filesystem::path content = directory.Path() / (std::string("content-") + c.field);
        std::filesystem::copy("content", content, std::filesystem::copy_options::recursive);
        std::ifstream in(content / "title" / "goh.json");
        // ordered_json keeps the keys in file order, so the file written back differs only in
        // layout and in the one changed value.
        nlohmann::ordered_json goh = nlohmann::ordered_json::parse(in);
        in.close();
        goh["goh"][0][c.field] = c.value;
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before the import reads it.
        std::ofstream(content / "title" / "goh.json") << goh.dump();
        ProgramResult r = RunProgram({"import", "--db", Db(), "--content", content.string(), "--schedule-start", "now"});
        EXPECT_EQ(r.ExitCode, 1) << c.field << "\n" << r.Output;
        EXPECT_NE(r.Output.find("goh"), std::string::npos) << r.Output;
        // The field is named by its JSON path, for example /goh/0/timeOpen.
        EXPECT_NE(r.Output.find(std::string("/goh/0/") + c.field), std::string::npos) << r.Output;
    }

    // Both refused imports used this database, so whatever either had written before failing would
    // show up in the two listings below.
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--db", Db()}, {"UMBRAK_SECRET_KEY=k"}));
    httplib::Client client("127.0.0.1", server.Port());
    auto title = client.Post("/Admin/GetTitleData", {{"X-SecretKey", "k"}}, "{}", "application/json");
    ASSERT_TRUE(title);
    EXPECT_EQ(json::parse(title->body)["data"]["Data"], json::object()) << title->body;
    auto currencies = client.Post("/Admin/ListVirtualCurrencyTypes", {{"X-SecretKey", "k"}}, "{}", "application/json");
    ASSERT_TRUE(currencies);
    // value() supplies an empty array when the reply leaves the key out, so an absent list and an
    // empty one both pass.
    EXPECT_TRUE(json::parse(currencies->body)["data"].value("VirtualCurrencies", json::array()).empty()) << currencies->body;
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

// dev-keys makes the keys a self-hosted test setup needs (nothing is built in): a new set each
// time, and a receipt signing key whose public half the server's verifier accepts.
TEST_F(ServerProcessTest, DevKeysPrintsANewMatchingSetEachTime) {
    // The lambda returns a map, and ASSERT works only in functions returning void, so a failed run
    // is reported with EXPECT.
    auto keys = [] {
        ProgramResult r = RunProgram({"dev-keys"});
        EXPECT_EQ(r.ExitCode, 0) << r.Output;
        std::map<std::string, std::string> values;
        std::istringstream lines(r.Output);
        // Comment lines and lines without = are skipped. The split is at the first =, so a value
        // may contain more of them: A=b=c gives A the value b=c.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != '#' && line.find('=') != std::string::npos)
                values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        return values;
    };
    auto first = keys();
    auto second = keys();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first["UMBRAK_DEV_IDENTITY_KEY"].size(), 64u);
    EXPECT_EQ(first["UMBRAK_DEV_RECEIPT_PUBLIC_KEY"].size(), 64u);
    EXPECT_EQ(first["UMBRAK_DEV_STORE_KEY"].size(), 128u);
    for (const auto& [name, value] : first) EXPECT_NE(second[name], value) << name;
    const std::string receipt = R"({"orderId":"GPA.1","productId":"ru_0","purchaseState":0})";
    // Signed with the first set's private half. The first public key must accept the signature and
    // the second must refuse it, which shows that the halves match within a set and that the
    // verifier tells sets apart.
    const std::string signature = Economy::DevelopmentReceiptVerifier::Sign(first["UMBRAK_DEV_STORE_KEY"], receipt);
    EXPECT_TRUE(Economy::DevelopmentReceiptVerifier(first["UMBRAK_DEV_RECEIPT_PUBLIC_KEY"]).Verify(receipt, signature).Ok());
    EXPECT_FALSE(Economy::DevelopmentReceiptVerifier(second["UMBRAK_DEV_RECEIPT_PUBLIC_KEY"]).Verify(receipt, signature).Ok());
}

TEST_F(ServerProcessTest, SecretKeyComesFromTheEnvironmentOnly) {
    Migrate();
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--db", Db()}, {"UMBRAK_SECRET_KEY=from-env"}));
    httplib::Client client("127.0.0.1", server.Port());
    auto ok = client.Post("/Admin/GetTitleData", {{"X-SecretKey", "from-env"}}, "{}", "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    auto wrong = client.Post("/Admin/GetTitleData", {{"X-SecretKey", "guess"}}, "{}", "application/json");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 403);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);

    // This server gets no signal from the test; the ServerProcess destructor kills and reaps it.
    ServerProcess unset;
    ASSERT_TRUE(unset.Start({"--db", Db()}, {"UMBRAK_SECRET_KEY="}));
    httplib::Client other("127.0.0.1", unset.Port());
    auto refused = other.Post("/Admin/GetTitleData", {{"X-SecretKey", ""}}, "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->status, 200) << "no built-in key";
}

TEST_F(ServerProcessTest, AClientHangingUpMidReplyDoesNotEndTheServer) {
    Migrate();
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--db", Db()}));
    httplib::Client client("127.0.0.1", server.Port());
    auto login = Post(client, "/Client/LoginWithCustomID", {{"CustomId", "big"}, {"CreateAccount", true}});
    ASSERT_TRUE(login);
    std::string ticket = (*login)["data"]["SessionTicket"];
    json data = json::object();
    // 32 values of 128 KiB make 32 * 131072 = 4194304 bytes. A reply of that size is unlikely to
    // fit in the socket buffers, so the server should still be writing when the connection is
    // reset.
    for (int k = 0; k < 32; ++k) data["k" + std::to_string(k)] = std::string(128 * 1024, 'x');
    ASSERT_TRUE(Post(client, "/Client/UpdateUserData", {{"Data", data}}, ticket));

    // Ask for the 4 MiB of data on a raw socket and close it without reading the reply.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Written by hand because an HTTP client would read the whole reply. Content-Length is 2
        // for the body {}.
        std::string request = "POST /Client/GetUserData HTTP/1.1\r\nHost: x\r\nX-Authorization: " + ticket +
                              "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
        // MSG_NOSIGNAL makes a broken connection an error return instead of a SIGPIPE that would
        // end the test process.
        ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        char first[16];
        ASSERT_GT(::recv(fd, first, sizeof first, 0), 0);  // the reply has started
        // Lingering switched on with a time of 0 makes close drop the connection with a reset. The
        // server's later writes then fail, and on a closed socket they can raise SIGPIPE, which
        // ends a process that does not deal with it.
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);  // reset, not a polite close
        ::close(fd);
    }
    // A new client has to open a new connection, so this also checks that the server still accepts
    // them.
    httplib::Client after("127.0.0.1", server.Port());
    auto health = after.Get("/health");
    ASSERT_TRUE(health) << "the server died";
    EXPECT_EQ(health->status, 200);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

// Several writers update five keys per call; the server is killed with SIGKILL mid-load. After
// a restart every acknowledged update is there, and no update is half there.
TEST_F(ServerProcessTest, AcknowledgedUpdatesSurviveAKillAndNoUpdateIsPartial) {
    std::signal(SIGPIPE, SIG_IGN);  // the writers' connections break when the server dies
    Migrate();
    auto server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->Start({"--db", Db()}));

    constexpr int writers = 4;
    constexpr int keysPerUpdate = 5;
    // The text depends only on writer and seq, so the expected value can be rebuilt later from a
    // version number. Writer 1 with seq 30 gives "w1:30:" followed by 2000 + 30 = 2030 letters 'e'
    // (30 % 26 = 4).
    auto payload = [](int writer, int seq) {
        std::string text = "w" + std::to_string(writer) + ":" + std::to_string(seq) + ":";
        text.append(2000 + seq % 97, static_cast<char>('a' + seq % 26));
        return text;
    };
    std::vector<std::string> tickets(writers);
    // Sized once, because atomics cannot be moved when a vector grows. Each writer stores only to
    // its own entry.
    std::vector<std::atomic<int>> acknowledged(writers);
    {
        httplib::Client client("127.0.0.1", server->Port());
        for (int w = 0; w < writers; ++w) {
            auto login = Post(client, "/Client/LoginWithCustomID", {{"CustomId", "writer" + std::to_string(w)}, {"CreateAccount", true}});
            ASSERT_TRUE(login);
            tickets[w] = (*login)["data"]["SessionTicket"];
        }
    }
    // Counts acknowledged updates of all writers together. The kill waits for 400 of them, while
    // the writers keep sending without a limit of their own.
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        // w is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", server->Port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Starts at 1 so that seq equals the DataVersion expected after that update; the check
            // after the restart depends on this.
            for (int seq = 1;; ++seq) {
                json data = json::object();
                for (int k = 0; k < keysPerUpdate; ++k) data["k" + std::to_string(k)] = payload(w, seq);
                auto reply = Post(client, "/Client/UpdateUserData", {{"Data", data}}, tickets[w]);
                if (!reply) return;  // the server is gone
                if ((*reply)["code"] != 200) return;
                // Stored only after a reply with code 200, so it never runs ahead of what the
                // server has confirmed.
                acknowledged[w] = seq;
                ++total;
            }
        });
    }
    while (total.load() < 400) std::this_thread::yield();
    // SIGKILL cannot be caught, so no shutdown code gets to flush or finish anything.
    server->Signal(SIGKILL);
    EXPECT_EQ(server->Wait(), 128 + SIGKILL);
    // After the joins the acknowledged numbers are final and can be compared.
    for (auto& t : threads) t.join();

    // The old object's process was already reaped by Wait, so destroying it only closes its output
    // pipe.
    server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->Start({"--db", Db()}));
    // The restarted server picks its own port again, so the earlier clients' address may no longer
    // hold.
    httplib::Client client("127.0.0.1", server->Port());
    for (int w = 0; w < writers; ++w) {
        // No CreateAccount this time: the account itself has to have survived the kill.
        auto login = Post(client, "/Client/LoginWithCustomID", {{"CustomId", "writer" + std::to_string(w)}});
        ASSERT_TRUE(login);
        auto stored = Post(client, "/Client/GetUserData", json::object(), (*login)["data"]["SessionTicket"]);
        ASSERT_TRUE(stored);
        const json& d = (*stored)["data"];
        // With 120 acknowledged, 120 or 121 is accepted. A lower version would mean a lost update,
        // a higher one more than a single write in flight.
        int version = d["DataVersion"];
        // The write in flight at the kill may or may not have committed, but never in part.
        EXPECT_TRUE(version == acknowledged[w] || version == acknowledged[w] + 1)
            << "writer " << w << ": version " << version << ", acknowledged " << acknowledged[w];
        // Checked with ASSERT before the lookups, since d is const and [] on a const object must
        // not be given a missing key.
        ASSERT_EQ(d["Data"].size(), static_cast<size_t>(keysPerUpdate)) << w;
        // All five values must be the text of this one version, so a mix of old and new keys fails
        // here.
        for (int k = 0; k < keysPerUpdate; ++k)
            EXPECT_EQ(d["Data"]["k" + std::to_string(k)]["Value"], payload(w, version)) << "writer " << w << " key " << k;
    }
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);
}

}  // namespace
}  // namespace Backend::Testing
