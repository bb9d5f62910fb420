/*
 * Checks a queue that carries work from other threads to the one that drains it. Steps are posted
 * from anywhere, wait in order, and run inside the next call to drain, which returns how many it
 * ran. A step posted during a drain or left behind by a throwing one stays queued for the
 * following call. The last test puts the same queue inside a world, whose frame does the draining
 * and turns a step's exception into a log line.
 */
#include "engine/services/main_thread_queue.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/runtime/world.hpp"

using engine::MainThreadQueue;

namespace {

TEST(MainThreadQueue, StepFromAnotherThreadRunsOnTheMainThreadAtTheNextDrain) {
    MainThreadQueue queue;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int value = 0;

    std::thread worker([&queue, &ranOn, &value] {
        int delivered = 42;  // as a reward callback would hand it over
        // The delivered value is captured by copy because the worker's local is gone by the time
        // the step runs; the references point at locals of the test, which outlive the drain.
        queue.post([&ranOn, &value, delivered] {
            ranOn = std::this_thread::get_id();
            value = delivered;
        });
    });
    // Joining first shows that the step is still waiting although its thread has ended, and lets
    // the checks below read the variables without a race.
    worker.join();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(queue.pending(), 1u);

    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueue, StepPostedDuringADrainWaitsForTheNextOne) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("first");
        // Posting from inside a running step must neither hang nor lengthen the current drain;
        // otherwise a step that reposts itself would keep one frame busy forever.
        queue.post([&] { ran.push_back("posted by first"); });
    });
    queue.post([&] { ran.push_back("second"); });

    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(ran.back(), "posted by first");
}

TEST(MainThreadQueue, ConcurrentProducersLoseNothingAndKeepTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 2000;
    MainThreadQueue queue;
    // One list per producer, filled only by steps running on the draining thread, so the lists
    // need no lock of their own.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&queue, &seen, t] {
            for (int i = 0; i < kSteps; ++i) {
                queue.post([&seen, t, i] { seen[static_cast<std::size_t>(t)].push_back(i); });
            }
        });
    }
    std::size_t ran = 0;
    for (int frame = 0; frame < 200; ++frame) {  // frames drawn while the workers still post
        ran += queue.drain();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // After the joins nothing more can be posted, so this call collects whatever the 200
    // overlapping drains missed and the total must reach 4 * 2000 = 8000.
    ran += queue.drain();

    EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kSteps));
    std::vector<int> expected(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    for (const auto& steps : seen) {
        // Order is promised per producer only: each list must read 0 to 1999, however the four
        // threads interleaved.
        EXPECT_EQ(steps, expected);
    }
}

TEST(MainThreadQueue, StepsAfterAThrowingStepRunAtTheNextDrainBeforeNewerOnes) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.post([&] { ran.push_back("a"); });
    queue.post([] { throw std::runtime_error("missing object"); });
    queue.post([&] { ran.push_back("c"); });

    // The exception leaves drain at once. The throwing step is used up and not retried, while "c"
    // stays queued ahead of "d", so the next drain runs 2.
    EXPECT_THROW(queue.drain(), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));

    queue.post([&] { ran.push_back("d"); });
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c", "d"}));
}

TEST(MainThreadQueue, DispatchRunsEachStepInsideTheCallersBoundary) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    std::vector<std::string> errors;
    queue.post([&] { ran.push_back("a"); });
    queue.post([] { throw std::runtime_error("missing object"); });
    queue.post([&] { ran.push_back("c"); });

    // The boundary gets each step uncalled and decides how to run it. As it catches the exception
    // itself, the drain goes on to "c" and counts the failed step too, giving 3.
    const auto boundary = [&errors](const MainThreadQueue::Step& step) {
        try {
            step();
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    };
    EXPECT_EQ(queue.drain(boundary), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"missing object"}));
}

// The world drains its queue once per frame, after the late per-frame calls, inside its boundary.
class LateWitness : public engine::Component {
public:
    // Must be set before the first late call, which dereferences it unchecked.
    std::vector<std::string>* order = nullptr;
    void onLateUpdate() override { order->push_back("late"); }
};

TEST(MainThreadQueue, WorldRunsAStepFromAnotherThreadInItsNextFrameAfterTheLateCalls) {
    engine::World world;
    auto capture = std::make_shared<engine::CaptureSink>();
    world.log().addSink(capture);
    std::vector<std::string> order;
    world.createObject("witness").addComponent<LateWitness>().order = &order;
    // A first frame gets the new object started; clearing the list afterwards leaves only what the
    // frame under test records.
    world.step();
    order.clear();

    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] {
        world.mainThread().post([&] {
            ranOn = std::this_thread::get_id();
            order.push_back("step");
        });
        // The failing step is posted second, so it cannot keep the first from running. The world
        // catches its error, and step returns normally.
        world.mainThread().post([] { throw engine::SceneDataError("the SDK said no"); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());

    world.step();
    EXPECT_EQ(order, (std::vector<std::string>{"late", "step"}));
    EXPECT_EQ(ranOn, mainThread);
    ASSERT_EQ(capture->lines().size(), 1u);
    // A queued step belongs to no scene object, so the message says so where an object's name
    // would stand.
    EXPECT_EQ(capture->lines()[0].text, "(no object) main-thread step: the SDK said no");
}

}  // namespace
