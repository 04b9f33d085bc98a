/*
 * Checks reference ownership in the array and dictionary classes, and the parsing of numbers,
 * booleans and points from text. Objects made with new start with one reference held by the test,
 * while those from the create functions belong to the autorelease pool until it is cleared.
 * Counting destructor calls shows at which step the last reference goes.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "base/__Array.h"
#include "base/__Dictionary.h"
#include "base/__String.h"

using namespace fw;

namespace {

struct Counted : Ref {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

}  // namespace

TEST(LegacyContainersTest, ArrayKeepsOrderAndOwnsOneReferencePerEntry) {
    int deaths = 0;
    __Array* array = __Array::createWithCapacity(4);
    // The pool owns the new array, so without this reference the clear below would destroy it.
    array->retain();
    auto* a = new Counted(&deaths);
    auto* b = new Counted(&deaths);
    array->addObject(a);
    array->addObject(b);
    array->addObject(a);
    // After these two releases only the array holds the objects: two references to a, one for each
    // entry, and one to b.
    a->release();
    b->release();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 0);
    ASSERT_EQ(array->count(), 3u);
    EXPECT_EQ(array->getObjectAtIndex(1), b);
    EXPECT_EQ(array->getObjectAtIndex(3), nullptr);
    EXPECT_TRUE(array->containsObject(b));
    array->removeObject(a);  // the first of two
    EXPECT_EQ(array->getObjectAtIndex(0), b);
    EXPECT_EQ(deaths, 0);
    // The array now holds b and then a, so this drops the last reference to b.
    array->removeObjectAtIndex(0);
    EXPECT_EQ(deaths, 1);
    array->removeObjectAtIndex(7);  // out of range: nothing
    array->release();
    EXPECT_EQ(deaths, 2);
}

TEST(LegacyContainersTest, DictionaryReplacesAndAnswersMissingKeys) {
    int deaths = 0;
    // Created with new, so the dictionary is not in the pool and needs the release at the end.
    auto* dict = new __Dictionary();
    auto* first = new Counted(&deaths);
    dict->setObject(first, "Windows");
    first->release();
    dict->setObject(__String::create("hello"), "Windows");  // replaces and releases the first
    EXPECT_EQ(deaths, 1);
    EXPECT_STREQ(dict->valueForKey("Windows")->getCString(), "hello");
    // A missing key gives an empty string here, so the result can be used without a null check,
    // whereas objectForKey returns null.
    EXPECT_STREQ(dict->valueForKey("absent")->getCString(), "");
    EXPECT_EQ(dict->objectForKey("absent"), nullptr);
    dict->setObject(new Counted(&deaths), "x");
    dict->objectForKey("x")->release();  // the dictionary's reference is now the only one
    dict->removeAllObjects();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(dict->count(), 0u);
    dict->release();
    AutoreleasePool::getInstance().clear();
}

TEST(LegacyContainersTest, StringConversionsAndPointParsing) {
    const struct {
        // Numbers are read from the leading part of the text, and -3.75 as an integer is cut
        // toward zero. As a boolean, text is true unless it is empty, "0" or "false", so "true" is
        // true although its integer value is 0.
        const char* text;
        int i;
        float f;
        bool b;
    } cases[] = {{"", 0, 0, false},    {"0", 0, 0, false},       {"false", 0, 0, false},
                 {"12abc", 12, 12, true}, {"-3.75", -3, -3.75f, true}, {"true", 0, 0, true}};
    for (const auto& c : cases) {
        __String s(c.text);
        EXPECT_EQ(s.intValue(), c.i) << c.text;
        EXPECT_EQ(s.floatValue(), c.f) << c.text;
        EXPECT_EQ(s.boolValue(), c.b) << c.text;
    }
    EXPECT_STREQ(__String::createWithFormat("%s-%03d", "id", 7)->getCString(), "id-007");
    AutoreleasePool::getInstance().clear();

    EXPECT_EQ(PointFromString("{1.5,-2}"), Vec2(1.5f, -2));
    EXPECT_EQ(PointFromString("{ 3 , 4 }"), Vec2(3, 4));
    // Anything but exactly two numbers in one pair of braces gives the zero point, including a
    // nested pair.
    for (const char* bad : {"", "{}", "1,2", "{1,2", "{1;2}", "{a,b}", "{1,2,3}", "{{1,2}}"}) {
        EXPECT_EQ(PointFromString(bad), Vec2::ZERO) << bad;
    }
}
