/*
 * Checks that a component can declare its attributes as rows of a constant table instead of
 * building them by hand. Two test components each own such a table: the normal constructor creates
 * the attributes from it, while the copy constructor only points the members at the attributes
 * brought over by the base copy. The tests build a component with create(), compare attribute
 * order, values and ports, then clone it and look at what the copied members refer to. One further
 * test covers replacing stored texts in a string-list attribute. All of them share one controller
 * instance, so each clears it first.
 */
#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeFrameEdgeState.h"
#include "JXAttributeInt.h"
#include "JXAttributeRect.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXModelComponent.h"
#include "JXModelController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A component declaring one row of every form a table offers.
class TableComponent : public JXModelComponent {
    JX_MODEL_IDENTITY(TableComponent, JXModelComponent)
    JX_MODEL_CLONE(TableComponent)

public:
    // The constructors are protected, which rules out std::make_shared; the object is allocated
    // here, inside the class.
    static std::shared_ptr<TableComponent> create() { return std::shared_ptr<TableComponent>(new TableComponent("")); }

    // The null initializers matter for copies: the copy constructor does not list these members,
    // so they start as null rather than as the source's pointers, and a row that finds no match
    // leaves its member null.
    JXAttributeFloat* speed = nullptr;
    JXAttributeInt* count = nullptr;
    JXAttributeBool* enabled = nullptr;
    JXAttributeStringList* mode = nullptr;
    JXAttributeVector3D* offset = nullptr;
    JXAttributeColor* tint = nullptr;
    JXAttribute* out = nullptr;

protected:
    explicit TableComponent(const std::string& name);
    TableComponent(const TableComponent& source);

private:
    static const JXAttributeRow<TableComponent> kAttributes[];
};

using Row = JXAttributeRow<TableComponent>;

}  // namespace

// Each row names its member as a template argument, not an address, so one table serves every
// instance. With constinit the table is built at compile time and is ready before any dynamic
// initialization could create a component.
constinit const Row TableComponent::kAttributes[] = {
    Row::of<&TableComponent::speed>("Speed", 250.0f, 0.5f, 100.0f).variance(),
    Row::of<&TableComponent::count>("Count", -3, 0, 20),
    Row::of<&TableComponent::enabled>("Enabled", true).input().variance(),
    Row::of<&TableComponent::mode>("Mode", "kLinear"),
    Row::of<&TableComponent::offset>("Offset", fw::Vec3(1.0f, 2.0f, 3.0f)),
    Row::of<&TableComponent::tint>("Tint"),
    Row::of<&TableComponent::out>("Out").output(),
};

// After the table: its length is known only from here on.
TableComponent::TableComponent(const std::string& name) : JXModelComponent(name) { createAttributes(*this, kAttributes); }
// Binding replaces creation here, because the base copy already carries the attributes, including
// any that were swapped or added after construction.
TableComponent::TableComponent(const TableComponent& source) : JXModelComponent(source) { bindAttributes(*this, kAttributes); }

namespace {

// A component declaring the rows that place, keep in arrays or keep nowhere.
class PlacedComponent : public JXModelComponent {
    JX_MODEL_IDENTITY(PlacedComponent, JXModelComponent)
    JX_MODEL_CLONE(PlacedComponent)

public:
    static std::shared_ptr<PlacedComponent> create() { return std::shared_ptr<PlacedComponent>(new PlacedComponent("")); }

    // An array member needs one row per element, each giving its index.
    JXAttributeInt* limits[2] = {};
    // Declared with the base type, so the row alone does not fix a class; a new component gets a
    // JXAttribute here.
    JXBaseAttribute* port = nullptr;
    JXAttributeRect* frame = nullptr;
    JXAttributeFrameEdgeState* edge = nullptr;
    JXAttributeBool* first = nullptr;
    JXAttributeBool* beside = nullptr;
    JXAttributeBool* last = nullptr;

protected:
    explicit PlacedComponent(const std::string& name);
    PlacedComponent(const PlacedComponent& source);

private:
    static const JXAttributeRow<PlacedComponent> kAttributes[];
};

using PlacedRow = JXAttributeRow<PlacedComponent>;

}  // namespace

// Row order counts, since a row can only be placed next to an attribute that already exists.
// "Beside" goes in after "Spare" and so pushes "Port", "Frame" and "Edge" back by one.
constinit const PlacedRow PlacedComponent::kAttributes[] = {
    PlacedRow::element<&PlacedComponent::limits, 0>("Low", 12, 0, 10),
    PlacedRow::element<&PlacedComponent::limits, 1>("High"),
    PlacedRow::named<JXAttributeFloat>("Spare", 2.5f),
    PlacedRow::of<&PlacedComponent::port>("Port").output().singleLink(),
    PlacedRow::of<&PlacedComponent::frame>("Frame", fw::Rect(1.0f, 2.0f, 3.0f, 4.0f)),
    PlacedRow::of<&PlacedComponent::edge>("Edge", JXObjectFrameEdgeState(2)),
    PlacedRow::of<&PlacedComponent::first>("First").before("Name"),
    PlacedRow::of<&PlacedComponent::beside>("Beside").after("Spare"),
    PlacedRow::of<&PlacedComponent::last>("Last").after("Missing"),
};

PlacedComponent::PlacedComponent(const std::string& name) : JXModelComponent(name) { createAttributes(*this, kAttributes); }
// "Spare" has no member to bind, so on a copy it can be reached only by name.
PlacedComponent::PlacedComponent(const PlacedComponent& source) : JXModelComponent(source) { bindAttributes(*this, kAttributes); }

TEST(AttributeTable, RowsCreateAttributesWithDefaultsRangesKindsAndPorts)
{
    JXModelController::getInstance()->clear();
    auto model = TableComponent::create();
    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : model->getAttributes()) {
        names.push_back(attribute->getName());
    }
    // "Name" and "Self" come first because the base constructor runs before createAttributes; the
    // rows then follow in table order.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Self", "Speed", "Count", "Enabled", "Mode", "Offset", "Tint",
                                               "Out"}));
    // Defaults are clamped into the range; the variable value too.
    EXPECT_FLOAT_EQ(model->speed->getValue(), 100.0f);
    EXPECT_FLOAT_EQ(model->speed->getVariableValue(), 0.5f);
    // Rows marked variance() report kind 1, and the unmarked rows checked below report 0.
    EXPECT_EQ(model->speed->getKind(), 1);
    EXPECT_EQ(model->count->getValue(), 0);
    EXPECT_EQ(model->count->getMax(), 20);
    EXPECT_TRUE(model->enabled->getValue());
    EXPECT_EQ(model->enabled->getKind(), 1);
    EXPECT_EQ(model->enabled->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_EQ(model->mode->getValue(), "kLinear");
    EXPECT_EQ(model->offset->getValue(), fw::Vec3(1.0f, 2.0f, 3.0f));
    // The row gives no default, so the attribute keeps the default colour of its own class.
    EXPECT_EQ(model->tint->getValue(), JXBaseAttributeColor::kDefaultColor);
    EXPECT_EQ(model->out->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    // The casts give the two different pointer types one common type, which the braced list needs.
    for (const JXBaseAttribute* attribute : {static_cast<JXBaseAttribute*>(model->count), static_cast<JXBaseAttribute*>(model->mode)}) {
        EXPECT_EQ(attribute->getKind(), 0);
        EXPECT_EQ(attribute->getConnectionType(), JXBaseAttribute::kConnectionNone);
    }

    // Copies bind each member by name and exact class.
    auto copy = modelCastExact<TableComponent>(model->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->speed, copy->getAttribute("Speed"));
    EXPECT_EQ(copy->out, copy->getAttribute("Out"));
    JXBaseAttribute* mode = model->getAttribute("Mode");
    // Removing only detaches the attribute, so it is deleted separately. From here on model->mode
    // dangles, and only the clone's member may be read.
    model->removeAttribute(mode);
    delete mode;
    new JXAttributeString("Mode", model.get());
    auto other = modelCastExact<TableComponent>(model->clone(false, false));
    // The clone does have a "Mode", but as a JXAttributeString, so the string-list member stays
    // null. The rows after it are still bound, as the tint check shows.
    EXPECT_EQ(other->mode, nullptr);
    // attributeValue accepts a null attribute and yields an empty value.
    EXPECT_EQ(attributeValue(other->mode), "");
    EXPECT_NE(other->tint, nullptr);
}

TEST(AttributeTable, TextMigrationsReplaceOnlyListedTexts)
{
    JXModelController::getInstance()->clear();
    auto model = TableComponent::create();
    // The pairs form a chain on purpose: "kOld" must stop at "kNew" and not run on to "kNewer", so
    // one call applies at most one pair.
    constexpr JXTextMigration migrations[] = {{"kOld", "kNew"}, {"kNew", "kNewer"}};
    const std::pair<const char*, const char*> cases[] = {{"kOld", "kNew"}, {"kNew", "kNewer"}, {"kOther", "kOther"},
                                                         {"", ""}};
    for (const auto& [stored, migrated] : cases) {
        model->mode->setValue(stored, true);
        migrateText(model->mode, migrations);
        EXPECT_EQ(model->mode->getValue(), migrated) << stored;
    }
    // A null attribute must be accepted, as a copied member is null when its row found no match.
    migrateText(static_cast<JXAttributeStringList*>(nullptr), migrations);
}

TEST(AttributeTable, RowsPlaceAttributesAndKeepThemInArraysOrNowhere)
{
    JXModelController::getInstance()->clear();
    auto model = PlacedComponent::create();
    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : model->getAttributes()) {
        names.push_back(attribute->getName());
    }
    // Placed before "Name", right after "Spare", and appended for a neighbour that is missing.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Name", "Self", "Low", "High", "Spare", "Beside", "Port",
                                               "Frame", "Edge", "Last"}));
    // The default 12 lies above the range 0 to 10, so the upper bound is stored.
    EXPECT_EQ(model->limits[0]->getValue(), 10);
    EXPECT_EQ(model->limits[0]->getMax(), 10);
    EXPECT_EQ(model->limits[1], model->getAttribute("High"));
    auto* spare = model->getAttribute<JXAttributeFloat>("Spare");
    ASSERT_NE(spare, nullptr);
    EXPECT_FLOAT_EQ(spare->getValue(), 2.5f);
    EXPECT_EQ(model->frame->getValue(), fw::Rect(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(model->edge->getValue(), JXObjectFrameEdgeState(2));
    EXPECT_EQ(model->first->getModel(), model.get());
    EXPECT_EQ(model->last, model->getAttribute("Last"));

    // A single-link port: a second partner takes the place of the first.
    ASSERT_NE(dynamic_cast<JXAttribute*>(model->port), nullptr);
    EXPECT_EQ(model->port->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    auto partners = TableComponent::create();
    auto others = TableComponent::create();
    JXBaseAttribute* in = partners->getAttribute("Enabled");
    JXBaseAttribute* otherIn = others->getAttribute("Enabled");
    model->port->connect(in);
    model->port->connect(otherIn);
    EXPECT_EQ(model->port->getLinks(), std::vector<JXBaseAttribute*>{otherIn});
    // Replacing a link must clear it at both ends, so the dropped partner's own list is checked
    // too.
    EXPECT_TRUE(in->getLinks().empty());

    // Copies bind array elements by name and class; a JXBaseAttribute member by name alone.
    JXBaseAttribute* port = model->port;
    model->removeAttribute(port);
    delete port;
    // The same swap as for "Mode" in the first test, with the opposite result: this member's type
    // accepts any attribute class.
    new JXAttributeString("Port", model.get());
    auto copy = modelCastExact<PlacedComponent>(model->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->limits[0], copy->getAttribute("Low"));
    EXPECT_EQ(copy->limits[1], copy->getAttribute("High"));
    EXPECT_EQ(copy->port, copy->getAttribute<JXAttributeString>("Port"));
    // Without this check the comparison above would also pass if both sides were null.
    EXPECT_NE(copy->port, nullptr);
    EXPECT_NE(copy->getAttribute<JXAttributeFloat>("Spare"), nullptr);
    // The copy keeps the placed order, with "First" still ahead of "Name".
    EXPECT_EQ(copy->first, copy->getAttributes().front());
}
