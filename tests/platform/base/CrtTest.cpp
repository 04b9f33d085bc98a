/*
 * Checks replacements for C runtime functions, a shared random engine, a Base64 decoder and a
 * clock that can be faked. The random sequences and the fake clock are state shared by the whole
 * process, so each test seeds or sets what it needs before reading it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "base/Base64.h"
#include "base/Clock.h"
#include "base/Crt.h"
#include "base/RandomHelper.h"

using namespace fw;

TEST(CrtRandTest, MatchesTheOriginalRuntimeSequence) {
    // Known first values of that runtime's rand() after srand(1) and srand(0).
    fw::srand(1);
    const int seed1[] = {41, 18467, 6334, 26500, 19169};
    for (int expected : seed1) EXPECT_EQ(fw::rand(), expected);
    fw::srand(0);
    EXPECT_EQ(fw::rand(), 38);
    EXPECT_EQ(fw::rand(), 7719);
    fw::srand(12345);
    for (int i = 0; i < 1000; ++i) {
        const int r = fw::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kCrtRandMax);
    }
}

// The state is not kept per thread: the other thread takes the first value of the sequence and
// this one the second. The join fixes that order.
TEST(CrtRandTest, OneStateSharedAcrossThreads) {
    fw::srand(1);
    std::vector<int> values;
    std::thread other([&] { values.push_back(fw::rand()); });
    other.join();
    values.push_back(fw::rand());
    EXPECT_EQ(values[0], 41);
    EXPECT_EQ(values[1], 18467);
}

TEST(CrtTest, Atol32ClampsLikeA32BitLong) {
    EXPECT_EQ(crt::atol32("  42abc"), 42);
    EXPECT_EQ(crt::atol32("-7"), -7);
    EXPECT_EQ(crt::atol32("x"), 0);
    // 4294967295 does not fit in 32 signed bits; it is clamped to the maximum rather than wrapped
    // to -1.
    EXPECT_EQ(crt::atol32("4294967295"), INT32_MAX);
    EXPECT_EQ(crt::atol32(nullptr), 0);
}

TEST(RandomHelperTest, SharedEngineIsReseedable) {
    RandomHelper::seed(5);
    const auto a = RandomHelper::getEngine()();
    RandomHelper::seed(5);
    EXPECT_EQ(RandomHelper::getEngine()(), a);
    EXPECT_EQ(&RandomHelper::getEngine(), &RandomHelper::getEngine());
}

TEST(Base64Test, DecodesSkippingForeignCharactersAndStoppingAtPad) {
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"aGVsbG8=", "hello"},
        {"aGVs\nbG8", "hello"},
        {"aGVsbG8%%%%%%%%", "hello"},  // padding outside the alphabet is ignored
        {"aGVsbG8=QUJD", "hello"},     // "=" ends the data
        {"", ""},
        {"QQ", "A"},
        {"AP8A", std::string("\0\xff\0", 3)},
    };
    for (const auto& c : cases) {
        unsigned char* out = nullptr;
        const int n = base64Decode(reinterpret_cast<const unsigned char*>(c.in),
                                   static_cast<unsigned>(strlen(c.in)), &out);
        // Even empty input yields a buffer, which the caller must release with free.
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.out) << c.in;
        std::free(out);
    }
}

TEST(ClockTest, TicksOf100NanosecondsFollowTheFakeClock) {
    Clock::setFake(1'000'000'000, 1'700'000'000'123'456'789);
    const int64_t start = steadyTicks100ns();
    Clock::advance(500'000'000);
    EXPECT_EQ(steadyTicks100ns() - start, 5'000'000);
    // The wall clock now stands at 1'700'000'000'623'456'789 ns; dividing by 100 drops the last
    // two digits. The microseconds below are cut in the same way, to 623'456.
    EXPECT_EQ(wallTicks100ns(), 17'000'000'006'234'567);
    timeval tv{};
    fw::gettimeofday(&tv, nullptr);
    EXPECT_EQ(tv.tv_sec, 1'700'000'000);
    EXPECT_EQ(tv.tv_usec, 623'456);
    EXPECT_EQ(time64(), 1'700'000'000);
    // The fake time would otherwise stay in force for whatever runs later in this process.
    Clock::useSystem();
    EXPECT_GT(time64(), 1'700'000'000);
    const int64_t a = perfCounterNs();
    EXPECT_GE(perfCounterNs(), a);
}
