/*
 * Checks reference counts, the autorelease pool and weak handles with objects that bump a counter
 * of the test when destroyed. The pool is one shared instance, so the tests that use it drain it
 * first and then count deaths drain by drain.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "base/Ref.h"

using namespace fw;

namespace {

struct CountedRef : Ref {
    explicit CountedRef(int* deaths) : deaths(deaths) {}
    ~CountedRef() override { ++*deaths; }
    int* deaths;
};

}  // namespace

TEST(RefTest, PoolReleasesOncePerAutoreleaseAndSparesRetainedObjects) {
    AutoreleasePool& pool = AutoreleasePool::getInstance();
    pool.clear();
    int deaths = 0;
    auto* dropped = new CountedRef(&deaths);
    dropped->autorelease();
    auto* kept = new CountedRef(&deaths);
    kept->autorelease();
    kept->retain();
    auto* twice = new CountedRef(&deaths);
    twice->retain();
    // With a count of 2 and two pool entries, one drain takes this object 2, 1, 0. A pool that
    // stored each object once would leave it alive, and deaths would be 1.
    twice->autorelease();
    twice->autorelease();
    EXPECT_TRUE(pool.contains(dropped));
    EXPECT_EQ(kept->getReferenceCount(), 2u);

    pool.clear();
    EXPECT_EQ(deaths, 2);  // dropped and twice
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool.size(), 0u);
    kept->release();
    EXPECT_EQ(deaths, 3);
}

TEST(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    AutoreleasePool& pool = AutoreleasePool::getInstance();
    pool.clear();
    int deaths = 0;
    struct Spawner : Ref {
        Spawner(int* d, Ref* child) : deaths(d), child(child) {}
        ~Spawner() override {
            ++*deaths;
            // This destructor runs inside the first clear(), so the child enters the pool during a
            // drain. It must stay there, hence one death and a pool size of 1 afterwards.
            child->autorelease();
        }
        int* deaths;
        Ref* child;
    };
    auto* child = new CountedRef(&deaths);
    (new Spawner(&deaths, child))->autorelease();
    pool.clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(pool.size(), 1u);
    pool.clear();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, WeakHandleReadsTheObjectUntilItIsFreedThenNull) {
    int deaths = 0;
    auto* object = new CountedRef(&deaths);
    WeakRef<CountedRef> first(object);
    WeakRef<CountedRef> second(object);
    object->retain();
    object->release();
    EXPECT_EQ(first.get(), object);
    EXPECT_EQ(object->getReferenceCount(), 1u);  // the handles do not count

    object->release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(WeakRef<CountedRef>().get(), nullptr);
    EXPECT_EQ(WeakRef<CountedRef>(nullptr).get(), nullptr);
}
