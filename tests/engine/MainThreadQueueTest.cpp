/*
 * Checks the queue that carries work from other threads to the main one: Post may be called from a
 * worker, and the callbacks run on the thread that calls Drain. The last test lets the
 * application's own frame do the draining.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/headless/HeadlessDriver.h"

namespace {

TEST(MainThreadQueue, PostsFromWorkersRunOnTheMainThreadInPostingOrderPerWorker) {
    Engine::MainThreadQueue queue;
    constexpr int Workers = 4;
    constexpr int PerWorker = 500;
    // One list per worker, as order is promised within a worker but not between workers. The lists
    // need no lock because they are filled during Drain, on one thread.
    std::vector<std::vector<int>> seen(Workers);
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int w = 0; w < Workers; ++w)
        threads.emplace_back([&, w] {
            for (int i = 0; i < PerWorker; ++i)
                queue.Post([&, w, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen[static_cast<std::size_t>(w)].push_back(i);
                });
        });
    // Joining first ensures that all 4 * 500 = 2000 posts are queued, so a single Drain must
    // return exactly that number.
    for (auto& t : threads) t.join();
    EXPECT_EQ(queue.Drain(), static_cast<std::size_t>(Workers * PerWorker));
    EXPECT_TRUE(allOnMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(PerWorker));
        for (int i = 0; i < PerWorker; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
    }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    Engine::MainThreadQueue queue;
    int ran = 0;
    queue.Post([&] {
        ++ran;
        queue.Post([&] { ++ran; });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, 1);
    // The callback posted from inside the first one is left queued, so work that keeps reposting
    // itself cannot hold Drain forever.
    EXPECT_EQ(queue.Pending(), 1u);
    queue.Drain();
    EXPECT_EQ(ran, 2);
}

TEST(MainThreadQueue, AThrowingCompletionIsLoggedAndTheRestStillRun) {
    Engine::ScopedLogCapture log;
    Engine::MainThreadQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("bad answer"); });
    queue.Post([&] { ++ran; });
    queue.Drain();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.Count("Exception in a main-thread completion: bad answer"), 1u);
}

TEST(MainThreadQueue, TheFrameDrainsBeforeUpdatesRun) {
    struct Reader : Engine::Component {
        int* value = nullptr;
        int seenInUpdate = -1;
        void Update() override { seenInUpdate = *value; }
    };
    Engine::Application app;
    Engine::HeadlessDriver driver(app);
    int value = 0;
    Reader* reader = nullptr;
    app.Scenes().AddScene("s", [&](Engine::Scene& s) {
        reader = &s.CreateObject("r").AddComponent<Reader>();
        reader->value = &value;
    });
    app.Boot(0);
    // Joining the thread completes the post before the frame begins. Reading 42 and not 0 in
    // Update then shows that the drain came first.
    std::thread([&] { app.MainThread().Post([&] { value = 42; }); }).join();
    driver.Frame();
    EXPECT_EQ(reader->seenInUpdate, 42);
}

}  // namespace
