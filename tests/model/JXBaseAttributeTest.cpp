/*
 * Checks what attributes share whatever their value: links between ports, copying, override state,
 * keys that name a model, and the reports that reach the owner's consumers. The fixture gives a
 * test three models with one recorder each, so it can see which side of a link was told. Recorded
 * events read "attr:", the attribute's name and a number for the kind of change. Tests call
 * clearLogs after their setup, because creating an attribute on a model is reported too.
 */
#include "JXAttribute.h"
#include "JXAttributeString.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

namespace {

class JXBaseAttributeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is a single instance shared by the tests, so it is emptied before and after
        // each one to keep models and ids from leaking across.
        JXModelController::getInstance()->clear();
        a = JXTestModel::create("A");
        b = JXTestModel::create("B");
        c = JXTestModel::create("C");
        for (auto& [model, log] : {std::pair{a.get(), &aLog}, std::pair{b.get(), &bLog}, std::pair{c.get(), &cLog}}) {
            model->addConsumer(log);
        }
    }
    void TearDown() override
    {
        // The recorders are declared after the models and so are destroyed before them. Unhooking
        // them here keeps a dying model from reporting to a recorder that is already gone.
        a->removeConsumer(&aLog);
        b->removeConsumer(&bLog);
        c->removeConsumer(&cLog);
        JXModelController::getInstance()->clear();
    }

    static JXAttribute* port(JXModel& owner, const std::string& name, int type)
    {
        auto* attribute = new JXAttribute(name, &owner);
        // Set silently, so the type change adds no report. The returned pointer belongs to the
        // owner and must not be deleted along with it.
        attribute->setConnectionType(type, true);
        return attribute;
    }
    void clearLogs()
    {
        aLog.events.clear();
        bLog.events.clear();
        cLog.events.clear();
    }

    std::shared_ptr<JXTestModel> a, b, c;
    JXRecordingConsumer aLog, bLog, cLog;
};

struct LinkCase {
    int first;
    int second;
    bool linked;
};

TEST_F(JXBaseAttributeTest, ConnectionTypesDecideWhetherALinkIsMade)
{
    // A link needs one side of type 1 and one of type 2, in either order. Equal types refuse each
    // other, and 0 links with nothing.
    const LinkCase cases[] = {
        {2, 1, true}, {1, 2, true}, {2, 2, false}, {1, 1, false}, {0, 1, false}, {2, 0, false}, {0, 0, false},
    };
    int n = 0;
    for (const auto& k : cases) {
        auto* x = port(*a, "x" + std::to_string(n), k.first);
        auto* y = port(*b, "y" + std::to_string(n), k.second);
        ++n;
        x->connect(y);
        EXPECT_EQ(x->isLinkedWith(y), k.linked) << k.first << "-" << k.second;
        EXPECT_EQ(y->isLinkedWith(x), k.linked) << k.first << "-" << k.second;
    }
    EXPECT_FALSE(port(*a, "null", 2)->isLinkedWith(nullptr));
    a->getAttribute("null")->connect(nullptr);
    EXPECT_TRUE(a->getAttribute("null")->getLinks().empty());
}

TEST_F(JXBaseAttributeTest, LinksAreTwoWayAndReportedOnBothSides)
{
    auto* out = port(*a, "Out", 2);
    auto* in = port(*b, "Load", 1);
    clearLogs();

    out->connect(in);
    out->connect(in);
    EXPECT_EQ(out->getLinks(), std::vector<JXBaseAttribute*>{in});
    EXPECT_EQ(in->getLinks(), std::vector<JXBaseAttribute*>{out});
    // One event although connect ran twice: the second call finds the link in place, so it neither
    // doubles it nor reports it.
    EXPECT_EQ(aLog.events, std::vector<std::string>{"attr:Out:1"});
    EXPECT_EQ(bLog.events, std::vector<std::string>{"attr:Load:1"});

    in->disconnect(out);
    EXPECT_TRUE(out->getLinks().empty());
    EXPECT_TRUE(in->getLinks().empty());
}

TEST_F(JXBaseAttributeTest, SingleLinkPortReplacesItsLinkSilently)
{
    auto* x = port(*a, "X", 2);
    auto* y = port(*c, "Y", 2);
    auto* in = port(*b, "In", 1);
    in->setSeveralLinks(false);
    x->connect(in);
    clearLogs();

    y->connect(in);
    EXPECT_EQ(in->getLinks(), std::vector<JXBaseAttribute*>{y});
    EXPECT_TRUE(x->getLinks().empty());
    // The port pushed out is not reported to its model, although it has lost its link. Just the
    // new partner on c hears of the change.
    EXPECT_TRUE(aLog.events.empty());
    EXPECT_EQ(cLog.events, std::vector<std::string>{"attr:Y:1"});
}

TEST_F(JXBaseAttributeTest, ChangingTheConnectionTypeDropsLinks)
{
    auto* out = port(*a, "Out", 2);
    auto* in = port(*b, "In", 1);
    out->connect(in);
    out->setConnectionType(2);
    // Setting the type it already has must not count as a change, or the link would be dropped
    // here.
    EXPECT_TRUE(out->isLinkedWith(in));
    out->setConnectionType(0);
    EXPECT_TRUE(out->getLinks().empty());
    EXPECT_TRUE(in->getLinks().empty());
}

TEST_F(JXBaseAttributeTest, DyingAttributeOrModelBreaksLinksOnBothSides)
{
    auto* out = port(*a, "Out", 2);
    auto* in = port(*b, "In", 1);
    out->connect(in);
    clearLogs();
    // The destructor works on three places: it removes the link from the partner, has the
    // partner's model told, and takes the attribute out of a.
    delete out;
    EXPECT_TRUE(in->getLinks().empty());
    EXPECT_EQ(bLog.events, std::vector<std::string>{"attr:In:1"});
    EXPECT_EQ(a->getAttribute("Out"), nullptr);

    {
        auto doomed = JXTestModel::create();
        auto* other = port(*doomed, "Out", 2);
        other->connect(in);
        other->connect(port(*c, "In", 1));
        // The deleted port no longer counts, so the one link is that of the short-lived model.
        // Leaving this block destroys that model and frees both partners.
        EXPECT_EQ(in->getLinks().size(), 1u);
    }
    EXPECT_TRUE(in->getLinks().empty());
    EXPECT_TRUE(c->getAttribute("In")->getLinks().empty());
}

TEST_F(JXBaseAttributeTest, CopyKeepsOnlySeveralLinksPartners)
{
    auto* source = port(*a, "Out", 2);
    auto* shared = port(*b, "Shared", 1);
    auto* single = port(*c, "Single", 1);
    single->setSeveralLinks(false);
    source->connect(shared);
    // The single-link port is now taken by the source. A copy that also connected to it would push
    // the source out, so the copy skips it.
    source->connect(single);

    JXBaseAttribute* copy = source->clone("Copy");
    EXPECT_EQ(copy->getModel(), a.get());
    EXPECT_EQ(copy->getConnectionType(), 2);
    EXPECT_EQ(copy->getLinks(), std::vector<JXBaseAttribute*>{shared});
    EXPECT_EQ(single->getLinks(), std::vector<JXBaseAttribute*>{source});
    EXPECT_EQ(shared->getLinks(), (std::vector<JXBaseAttribute*>{source, copy}));
}

TEST_F(JXBaseAttributeTest, CopyTakesTheEffectiveOverrideState)
{
    auto* source = new JXAttribute("Speed", a.get(), 1);
    source->setOverridable(true);
    source->setOverridden(true);
    source->setSilentOverride(true);
    clearLogs();

    JXBaseAttribute* copy = source->clone(b.get());
    EXPECT_EQ(copy->getName(), "Speed");
    EXPECT_EQ(copy->getKind(), 1);
    EXPECT_TRUE(copy->isOverridden());
    EXPECT_TRUE(copy->isSilentOverride());
    // Attached to a shared owner (4), then the override state taken over (3).
    EXPECT_EQ(bLog.events, (std::vector<std::string>{"attr:Speed:4", "attr:Speed:3"}));

    source->setOverridable(false);
    JXBaseAttribute* plain = source->clone("Other", c.get());
    // The source's overridden flag was set, but it counts only while the attribute is overridable,
    // so the copy starts without it.
    EXPECT_FALSE(plain->isOverridden());
}

TEST_F(JXBaseAttributeTest, QualifyingModelFollowsTheScopedKey)
{
    auto* store = JXModelController::getInstance();
    auto target = JXTestModel::create();
    // A fixed id lets the keys below be written out as literals.
    target->setId(12);
    store->addModel(target);
    EXPECT_EQ(makeModelScopedKey(*target, "x"), "jx_12_x");

    const struct {
        const char* name;
        bool qualifies;
    } cases[] = {
        {"jx_12_x", true}, {"jx_12", true}, {"jx_12_with_more", true}, {"x", false},
        {"jx", false}, {"jx_", false}, {"jx_abc_x", false}, {"jx_99_x", false}, {"jxx_12_x", false},
    };
    for (const auto& k : cases) {
        JXAttribute attribute(k.name, nullptr);
        EXPECT_EQ(attribute.getQualifyingModel(), k.qualifies ? target : nullptr) << k.name;
    }
}

TEST_F(JXBaseAttributeTest, StringValueReportsOnlyRealChanges)
{
    auto* text = new JXAttributeString("Text", a.get());
    clearLogs();
    text->setValue("hello");
    text->setValue("hello");
    // Stored without a report, which is why the log below holds just the one event from "hello".
    text->setValue("quiet", true);
    EXPECT_EQ(aLog.events, std::vector<std::string>{"attr:Text:0"});
    text->setMaxLength(3);
    // Lowering the limit cuts the text already stored: "quiet" becomes "qui".
    EXPECT_EQ(text->getValue(), "qui");
    text->setValue("abcdef");
    EXPECT_EQ(text->getValue(), "abc");

    auto* copy = static_cast<JXAttributeString*>(text->clone("Copy"));
    EXPECT_EQ(copy->getValue(), "abc");
    EXPECT_EQ(copy->getMaxLength(), 3u);
}

} // namespace
