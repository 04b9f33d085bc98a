#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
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
    static std::shared_ptr<TableComponent> create() { return std::shared_ptr<TableComponent>(new TableComponent("")); }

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
TableComponent::TableComponent(const TableComponent& source) : JXModelComponent(source) { bindAttributes(*this, kAttributes); }

TEST(AttributeTable, RowsCreateAttributesWithDefaultsRangesKindsAndPorts)
{
    JXModelController::getInstance()->clear();
    auto model = TableComponent::create();
    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : model->getAttributes()) {
        names.push_back(attribute->getName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Self", "Speed", "Count", "Enabled", "Mode", "Offset", "Tint",
                                               "Out"}));
    // Defaults are clamped into the range; the variable value too.
    EXPECT_FLOAT_EQ(model->speed->getValue(), 100.0f);
    EXPECT_FLOAT_EQ(model->speed->getVariableValue(), 0.5f);
    EXPECT_EQ(model->speed->getKind(), 1);
    EXPECT_EQ(model->count->getValue(), 0);
    EXPECT_EQ(model->count->getMax(), 20);
    EXPECT_TRUE(model->enabled->getValue());
    EXPECT_EQ(model->enabled->getKind(), 1);
    EXPECT_EQ(model->enabled->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_EQ(model->mode->getValue(), "kLinear");
    EXPECT_EQ(model->offset->getValue(), fw::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(model->tint->getValue(), JXBaseAttributeColor::kDefaultColor);
    EXPECT_EQ(model->out->getConnectionType(), JXBaseAttribute::kConnectionOutput);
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
    model->removeAttribute(mode);
    delete mode;
    new JXAttributeString("Mode", model.get());
    auto other = modelCastExact<TableComponent>(model->clone(false, false));
    EXPECT_EQ(other->mode, nullptr);
    EXPECT_EQ(attributeValue(other->mode), "");
    EXPECT_NE(other->tint, nullptr);
}

TEST(AttributeTable, TextMigrationsReplaceOnlyListedTexts)
{
    JXModelController::getInstance()->clear();
    auto model = TableComponent::create();
    constexpr JXTextMigration migrations[] = {{"kOld", "kNew"}, {"kNew", "kNewer"}};
    const std::pair<const char*, const char*> cases[] = {{"kOld", "kNew"}, {"kNew", "kNewer"}, {"kOther", "kOther"},
                                                         {"", ""}};
    for (const auto& [stored, migrated] : cases) {
        model->mode->setValue(stored, true);
        migrateText(model->mode, migrations);
        EXPECT_EQ(model->mode->getValue(), migrated) << stored;
    }
    migrateText(static_cast<JXAttributeStringList*>(nullptr), migrations);
}
