// Coalesced strip refreshes: marks per receiver, one drain message at a time,
// nothing lost when requests race a drain.

#include "devices/StripRefreshQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(StripRefreshQueue, RequestsCoalescePerReceiverAndAskForOneDrain) {
    StripRefreshQueue queue;
    EXPECT_TRUE(queue.Request(5, StripRefreshQueue::REFRESH_LEVELS));
    EXPECT_FALSE(queue.Request(5, StripRefreshQueue::REFRESH_LEVELS));
    EXPECT_FALSE(queue.Request(5, StripRefreshQueue::REFRESH_INDICATOR));
    EXPECT_FALSE(queue.Request(9, StripRefreshQueue::REFRESH_ALL));
    EXPECT_FALSE(queue.Request(64, StripRefreshQueue::REFRESH_ALL));  // dropped
    EXPECT_FALSE(queue.Request(-1, StripRefreshQueue::REFRESH_ALL));

    std::vector<std::pair<int, std::uint32_t>> drained;
    queue.Drain([&](int rxid, const StripRefreshQueue::Order& order) { drained.emplace_back(rxid, order.Mask()); });
    ASSERT_EQ(drained.size(), 2u);
    EXPECT_EQ(drained[0], std::make_pair(5, std::uint32_t{StripRefreshQueue::REFRESH_LEVELS |
                                                          StripRefreshQueue::REFRESH_INDICATOR}));
    EXPECT_EQ(drained[1], std::make_pair(9, std::uint32_t{StripRefreshQueue::REFRESH_ALL}));

    // After a drain the next request asks for a drain again.
    EXPECT_TRUE(queue.Request(5, StripRefreshQueue::REFRESH_LEVELS));
    queue.Clear();
    int calls = 0;
    queue.Drain([&](int, const StripRefreshQueue::Order&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// Each receiver's marks come out in the order of their last requests, so a
// status refresh asked after a level refresh runs after it, and the other way round.
TEST(StripRefreshQueue, MarksOfOneReceiverKeepTheOrderOfTheirLastRequests) {
    using R = StripRefreshQueue::Refresh;
    const struct {
        const char* what;
        std::vector<std::uint32_t> requests;
        std::vector<R> order;
    } cases[] = {
        {"levels, then status", {R::REFRESH_LEVELS, R::REFRESH_ALL}, {R::REFRESH_LEVELS, R::REFRESH_ALL}},
        {"status, then levels", {R::REFRESH_ALL, R::REFRESH_LEVELS}, {R::REFRESH_ALL, R::REFRESH_LEVELS}},
        {"a repeat counts where it came last",
         {R::REFRESH_ALL, R::REFRESH_LEVELS, R::REFRESH_INDICATOR, R::REFRESH_ALL},
         {R::REFRESH_LEVELS, R::REFRESH_INDICATOR, R::REFRESH_ALL}},
        {"all four kinds", {R::UPDATE_NAME, R::REFRESH_INDICATOR, R::REFRESH_LEVELS, R::REFRESH_ALL},
         {R::UPDATE_NAME, R::REFRESH_INDICATOR, R::REFRESH_LEVELS, R::REFRESH_ALL}},
        {"two in one request, in bit order", {R::REFRESH_INDICATOR | R::REFRESH_ALL},
         {R::REFRESH_ALL, R::REFRESH_INDICATOR}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StripRefreshQueue queue;
        for (const std::uint32_t request : c.requests) queue.Request(7, request);
        std::vector<R> drained;
        queue.Drain([&](int rxid, const StripRefreshQueue::Order& order) {
            EXPECT_EQ(rxid, 7);
            drained.assign(order.begin(), order.end());
        });
        EXPECT_EQ(drained, c.order);
    }
}

// A writer marks receivers while the reader drains only when asked to: once
// the writer is done and every asked drain has run, no mark is left behind.
TEST(StripRefreshQueue, NoRequestIsLostAgainstConcurrentDrains) {
    StripRefreshQueue queue;
    std::atomic<int> drainsAsked{0};
    std::atomic<bool> writing{true};
    constexpr int kRounds = 2000;

    std::thread writer([&] {
        for (int round = 0; round < kRounds; ++round) {
            for (int rxid = 0; rxid < RXID_LIMIT; ++rxid) {
                if (queue.Request(rxid, StripRefreshQueue::REFRESH_LEVELS)) ++drainsAsked;
            }
        }
        writing = false;
    });
    int drainsDone = 0;
    while (writing || drainsDone < drainsAsked) {
        if (drainsDone < drainsAsked) {
            ++drainsDone;
            queue.Drain([](int, const StripRefreshQueue::Order&) {});
        } else {
            std::this_thread::yield();
        }
    }
    writer.join();
    int pendingCalls = 0;
    queue.Drain([&](int, const StripRefreshQueue::Order&) { ++pendingCalls; });
    EXPECT_EQ(pendingCalls, 0);
    EXPECT_GT(drainsAsked.load(), 0);
}

}  // namespace
