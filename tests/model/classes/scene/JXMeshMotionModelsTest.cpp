/*
 * Checks the mesh, animation, physics, movement and trail component models against tables of
 * expected layouts and default values, then by single cases for ranges, enumerated texts, copies
 * and loading. The table tests create each model by class name through the controller's factories
 * and turn its attributes into text, so a whole model compares as a list of strings. The other
 * tests create their models directly and read through the getters, which shows that the members
 * behind them are bound. The loading test packs values and links separately and unpacks them in
 * that order, with a consumer counting the changes reported.
 */
#include "model/classes/resources/JXModelFileFixture.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeMesh.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXModelAnimation.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentAttraction.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentCollision.h"
#include "JXModelComponentDistance.h"
#include "JXModelComponentFollow.h"
#include "JXModelComponentLevelPath.h"
#include "JXModelComponentMove3D.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelComponentPhysics3DMove.h"
#include "JXModelComponentShape.h"
#include "JXModelComponentTrail.h"
#include "JXModelConsumer.h"
#include "JXModelMesh.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using MeshMotionModels = JXModelFileTest;

// Creates a model as loading by class name would, without naming its C++ type. An unknown name
// gives null instead of a call through an empty function.
std::shared_ptr<JXModel> makeMeshMotion(const std::string& className)
{
    const JXModelController::Factory factory = JXModelController::getInstance()->getFactory(className);
    return factory ? factory() : nullptr;
}

// The value of a plain attribute as text: true/false, numbers, 'texts', (vectors).
std::string valueText(const JXBaseAttribute* attribute)
{
    // The branches go by dynamic class, and string lists are caught by the string branch, as the
    // table's "Material" entry shows. Numbers use the stream's default six digits, so the float
    // nearest to 0.1 prints as "0.1" and can be compared with a literal.
    std::ostringstream text;
    if (const auto* flag = dynamic_cast<const JXAttributeBool*>(attribute)) {
        text << (flag->getValue() ? "true" : "false");
    } else if (const auto* number = dynamic_cast<const JXAttributeFloat*>(attribute)) {
        text << number->getValue();
    } else if (const auto* integer = dynamic_cast<const JXAttributeInt*>(attribute)) {
        text << integer->getValue();
    } else if (const auto* string = dynamic_cast<const JXAttributeString*>(attribute)) {
        // The quotes make an empty text visible as '' and keep a text that looks like a number
        // apart from a number.
        text << "'" << string->getValue() << "'";
    } else if (const auto* vector = dynamic_cast<const JXAttributeVector3D*>(attribute)) {
        const fw::Vec3 v = vector->getValue();
        text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    } else if (const auto* point = dynamic_cast<const JXAttributePoint*>(attribute)) {
        const fw::Vec2 v = point->getValue();
        text << "(" << v.x << ", " << v.y << ")";
    } else if (const auto* color = dynamic_cast<const JXAttributeColor*>(attribute)) {
        const fw::Color4F c = color->getValue();
        text << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    } else {
        // Also reached for a null pointer, since casting null gives null in each branch. A
        // misspelt attribute name therefore fails the comparison with "?" instead of crashing.
        text << "?";
    }
    return text.str();
}

// Each attribute after "Name" and "Self" in list order, marked with its port type and the
// overridable flag.
std::vector<std::string> ownAttributes(const JXModel& model)
{
    std::vector<std::string> names;
    // Starts behind "Name" and "Self", which the layouts do not repeat. With fewer than two
    // attributes the loop does not run and the list is empty.
    for (std::size_t i = 2; i < model.attributeCount(); ++i) {
        const JXBaseAttribute* attribute = model.getAttributeAt(i);
        std::string entry = attribute->getName();
        if (attribute->getConnectionType() == JXBaseAttribute::kConnectionInput) {
            entry += " [in]";
        } else if (attribute->getConnectionType() == JXBaseAttribute::kConnectionOutput) {
            entry += " [out]";
        }
        // The overridable mark comes after the port mark, so the expected texts must keep that
        // order too. "Texture [ovr]" is an overridable attribute without a port, "Collide [out]"
        // an output that is not overridable.
        if (attribute->isOverridable()) {
            entry += " [ovr]";
        }
        names.push_back(entry);
    }
    return names;
}

// One expected class. The attribute texts are in the form ownAttributes() produces, marks
// included.
struct ClassLayout {
    const char* className;
    const char* defaultName;
    std::vector<std::string> attributes;
};

// The attributes that the shape class passes on to physics and collision. It has to stay above the
// layout table: objects in one source file are initialised in order of definition, and the table
// copies this vector while it is being built.
const std::vector<std::string> kShape = {"Collision Shape", "Collision Mesh", "Position", "Rotation", "Scale",
                                         "Shape Always Visible"};

// Puts the inherited attributes first, as the base class creates its own before the derived class
// does. Physics lists 6 + 11 = 17 entries this way, collision 6 + 4 = 10.
std::vector<std::string> afterShape(std::vector<std::string> own)
{
    std::vector<std::string> all = kShape;
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// Default names need not be unique: two of the movement classes are both called "Move", so the
// class name is what identifies a row.
const ClassLayout kMeshMotionLayouts[] = {
    {"JXModelComponentAnimation3D", "3D Model",
     {"Texture [ovr]", "Texture Scale [ovr]", "Texture Offset [ovr]", "Subscene Component", "Assigned Texture Name",
      "Color", "Enabled [in]", "Mesh [ovr]", "Material", "Blending", "Cast Shadow", "Receive Shadow", "2 Sided",
      "Alpha Test", "Alpha Test Threshold", "Incandescence", "Specular Intensity", "Specular Hardness", "Position",
      "Rotation", "Scale"}},
    {"JXModelComponentAnimation", "Animation",
     {"Enabled [in]", "Animation", "Color", "End [out]", "Additive Blending", "3D Mode", "Depth Order",
      "Billboard Mode", "2 Sided", "Position 3D", "Rotation 3D", "Scale 3D", "Looped"}},
    {"JXModelComponentShape", "Shape", kShape},
    {"JXModelComponentPhysics3D", "Physics",
     afterShape({"Object Type [ovr]", "Created [out]", "Affected Asset [ovr]", "Friction", "Restitution", "Mass",
                 "Position Factor", "Rotation Factor", "Always Active", "Collide [out]", "Friction Cutoff"})},
    {"JXModelComponentPhysics3DMove", "Move",
     {"Enabled [in]", "Affected Direction", "Linear Velocity [in]", "Angular Velocity [in]", "Duration"}},
    {"JXModelComponentMove3D", "Move", {"Force", "Position [in]", "Rotation [in]", "Affected Direction"}},
    {"JXModelComponentCollision", "If Collide",
     afterShape({"Enabled [in]", "Affected Asset [ovr]", "Collide [out]", "Fixed Rotation"})},
    {"JXModelComponentAttraction", "Attraction", {"Enabled [in]", "Magnitude", "Speed", "Target [in]"}},
    {"JXModelComponentLevelPath", "Move Path", {"Position [in]", "Rotation [in]", "Position Out [out]", "Rotation Out [out]"}},
    {"JXModelComponentDistance", "Distance", {"Reached [out]", "Target"}},
    {"JXModelComponentFollow", "Follow", {"Model To Copy", "Copies [in]", "Space"}},
    {"JXModelComponentTrail", "Trail",
     {"Enabled [in]", "Position", "Color", "Texture", "Fade", "Width", "Blending"}},
    {"JXModelComponentBrainEvent", "", {"Priority", "Self-Interruptible", " [out]"}},
};

// One expected default, with the value written as valueText() prints it.
struct DefaultValue {
    const char* className;
    const char* attribute;
    const char* text;
};

// The text also shows the kind of attribute: "Scale 3D" of the animation is a point with two
// components, while "Scale" of the mesh component is a vector with three. Scales and factors start
// at 1, since 0 would flatten or cancel whatever they multiply.
const DefaultValue kDefaults[] = {
    {"JXModelComponentAnimation3D", "Cast Shadow", "true"},
    {"JXModelComponentAnimation3D", "Receive Shadow", "true"},
    {"JXModelComponentAnimation3D", "Alpha Test Threshold", "0.5"},
    {"JXModelComponentAnimation3D", "Scale", "(1, 1, 1)"},
    {"JXModelComponentAnimation3D", "Texture Scale", "(1, 1)"},
    {"JXModelComponentAnimation3D", "Color", "(255, 255, 255, 255)"},
    {"JXModelComponentAnimation3D", "Material", "''"},
    {"JXModelComponentAnimation", "Scale 3D", "(1, 1)"},
    {"JXModelComponentAnimation", "Color", "(255, 255, 255, 255)"},
    {"JXModelComponentAnimation", "Depth Order", "0"},
    {"JXModelComponentPhysics3D", "Friction", "0.5"},
    {"JXModelComponentPhysics3D", "Restitution", "0.1"},
    {"JXModelComponentPhysics3D", "Mass", "1"},
    {"JXModelComponentPhysics3D", "Position Factor", "(1, 1, 1)"},
    {"JXModelComponentPhysics3D", "Rotation Factor", "(1, 1, 1)"},
    {"JXModelComponentPhysics3D", "Scale", "(1, 1, 1)"},
    {"JXModelComponentPhysics3D", "Object Type", "''"},
    {"JXModelComponentMove3D", "Force", "10"},
    {"JXModelComponentPhysics3DMove", "Duration", "0"},
    {"JXModelComponentTrail", "Width", "30"},
    {"JXModelComponentTrail", "Fade", "1"},
    {"JXModelComponentTrail", "Blending", "''"},
    {"JXModelComponentTrail", "Color", "(255, 255, 255, 255)"},
    {"JXModelComponentFollow", "Model To Copy", "''"},
    {"JXModelComponentFollow", "Copies", "0"},
    {"JXModelComponentFollow", "Space", "0"},
    {"JXModelComponentLevelPath", "Position", "(0, 0, 0)"},
    {"JXModelComponentLevelPath", "Rotation", "(0, 0, 0)"},
    {"JXModelComponentLevelPath", "Position Out", "(0, 0, 0)"},
    {"JXModelComponentLevelPath", "Rotation Out", "(0, 0, 0)"},
    {"JXModelComponentAttraction", "Magnitude", "0.5"},
    {"JXModelComponentAttraction", "Speed", "1"},
    {"JXModelComponentCollision", "Scale", "(1, 1, 1)"},
    {"JXModelComponentDistance", "Target", "0"},
    {"JXModelComponentBrainEvent", "Priority", "0"},
    {"JXModelComponentBrainEvent", "Self-Interruptible", "false"},
};

}  // namespace

// Every class is registered under its name with its default name, and lists its attributes in
// creation order (the order of the sub-maps in a packed model), each port and overridable
// attribute marked; all are of kind 0.
TEST_F(MeshMotionModels, RegisteredClassesListTheirAttributesInOrder)
{
    for (const ClassLayout& layout : kMeshMotionLayouts) {
        SCOPED_TRACE(layout.className);
        const std::shared_ptr<JXModel> model = makeMeshMotion(layout.className);
        // Fatal, because the checks below follow the pointer; the trace set above names the class
        // that could not be created.
        ASSERT_TRUE(model);
        EXPECT_STREQ(model->className(), layout.className);
        EXPECT_TRUE(model->isKindOf(JXModelComponent::staticTypeId()));
        EXPECT_EQ(model->getName(), layout.defaultName);
        EXPECT_EQ(ownAttributes(*model), layout.attributes);
        for (const JXBaseAttribute* attribute : model->getAttributes()) {
            // Walks the full list, so "Name" and "Self" are covered as well. The kind is not 0
            // everywhere: the "Timer" attribute of the timer component has kind 1.
            EXPECT_EQ(attribute->getKind(), 0) << attribute->getName();
        }
    }
    const std::shared_ptr<JXModel> physics = makeMeshMotion("JXModelComponentPhysics3D");
    const std::shared_ptr<JXModel> collision = makeMeshMotion("JXModelComponentCollision");
    // Physics and collision both derive from the shape class but are siblings, so code that
    // handles physics bodies by isKindOf() does not pick up collision components.
    EXPECT_TRUE(physics->isKindOf(JXModelComponentShape::staticTypeId()));
    EXPECT_TRUE(collision->isKindOf(JXModelComponentShape::staticTypeId()));
    EXPECT_FALSE(collision->isKindOf(JXModelComponentPhysics3D::staticTypeId()));
    // The textures stay out of the sprite atlases.
    EXPECT_TRUE(makeMeshMotion("JXModelComponentAnimation3D")->getAttribute<JXAttributeSprite>("Texture")->getExcludedFromAtlasState());
    EXPECT_TRUE(makeMeshMotion("JXModelComponentTrail")->getAttribute<JXAttributeSprite>("Texture")->getExcludedFromAtlasState());
}

TEST_F(MeshMotionModels, DefaultsOfNewModels)
{
    for (const DefaultValue& expected : kDefaults) {
        SCOPED_TRACE(std::string(expected.className) + " \"" + expected.attribute + "\"");
        const std::shared_ptr<JXModel> model = makeMeshMotion(expected.className);
        ASSERT_TRUE(model);
        // A single text comparison covers value and attribute class together, so a number that
        // turned into a string would fail because of its quotes.
        EXPECT_EQ(valueText(model->getAttribute(expected.attribute)), expected.text);
    }
    auto mesh = JXModelComponentAnimation3D::create();
    EXPECT_EQ(mesh->getScale(), fw::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(mesh->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    // getMesh() returns the attribute, not the mesh, so it takes a further getValue() to see that
    // no mesh is referred to yet.
    EXPECT_FALSE(mesh->getMesh()->getValue());
    auto animation = JXModelComponentAnimation::create();
    EXPECT_FALSE(animation->getAnimation());
    EXPECT_EQ(animation->getBillboardMode(), JXModelComponentAnimation::kBillboardNone);
    EXPECT_EQ(JXModelComponentTrail::create()->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
}

TEST_F(MeshMotionModels, RangesClampStoredValues)
{
    auto mesh = JXModelComponentAnimation3D::create();
    auto* threshold = mesh->getAttribute<JXAttributeFloat>("Alpha Test Threshold");
    // The value is read back from the attribute itself, so the limits of 0 and 1 apply to what is
    // stored: 2 becomes 1 and -1 becomes 0.
    threshold->setValue(2.0f);
    EXPECT_FLOAT_EQ(threshold->getValue(), 1.0f);
    threshold->setValue(-1.0f);
    EXPECT_FLOAT_EQ(threshold->getValue(), 0.0f);
    auto physics = JXModelComponentPhysics3D::create();
    // Negative input ends at 0 for all three. Their defaults are 1, 0.5 and 0.1, so a 0 here comes
    // from the lower limit and not from a value left unchanged.
    for (const char* name : {"Mass", "Friction", "Restitution"}) {
        auto* value = physics->getAttribute<JXAttributeFloat>(name);
        value->setValue(-2.0f);
        EXPECT_FLOAT_EQ(value->getValue(), 0.0f) << name;
    }
}

// Enumerated texts are compared exactly: another letter case is no choice at all.
TEST_F(MeshMotionModels, ChoicesReadFromExactTexts)
{
    auto animation = JXModelComponentAnimation::create();
    auto* billboard = animation->getAttribute<JXAttributeStringList>("Billboard Mode");
    // The unknown texts come after "kPlane" on purpose or not, they must yield 0 and not the 2
    // read before: the mode follows the present text and remembers nothing.
    const std::pair<const char*, int> billboards[] = {{"kPoint", 1}, {"kPlane", 2}, {"kpoint", 0}, {"KPOINT", 0}, {"", 0}};
    for (const auto& [text, mode] : billboards) {
        billboard->setValue(text);
        EXPECT_EQ(animation->getBillboardMode(), mode) << text;
    }

    struct ObjectType {
        const char* text;
        int type;
        bool body;
    };
    auto physics = JXModelComponentPhysics3D::create();
    // A new physics component has an empty type text, which reads as type 0 and means no body.
    EXPECT_EQ(physics->getObjectType(), 0);
    EXPECT_FALSE(physics->hasBody());
    auto* objectType = physics->getAttribute<JXAttributeStringList>("Object Type");
    // Types 1 to 3 have a body and 0 has none. "kNone" gives the same result as an unrecognised
    // text, so "kdynamic", with one letter in the wrong case, leaves the object without a body.
    const ObjectType types[] = {{"kKinematic", 3, true}, {"kDynamic", 2, true}, {"kStatic", 1, true},
                                {"kNone", 0, false},     {"kdynamic", 0, false}, {"dynamic", 0, false}};
    for (const ObjectType& type : types) {
        objectType->setValue(type.text);
        EXPECT_EQ(physics->getObjectType(), type.type) << type.text;
        EXPECT_EQ(physics->hasBody(), type.body) << type.text;
    }
}

// Copies bind every member the getters read.
TEST_F(MeshMotionModels, GettersReadThroughCopies)
{
    auto meshModel = JXModelMesh::create();
    auto mesh = JXModelComponentAnimation3D::create();
    // The numbers 1 to 9 all differ within each group and from the defaults, so a copy that mixed
    // up channels, axes or two of the vectors would be noticed.
    mesh->getAttribute<JXAttributeColor>("Color")->setValue(fw::Color4F(1.0f, 2.0f, 3.0f, 4.0f));
    mesh->getAttribute<JXAttributeStringList>("Material")->setValue("kDefault");
    mesh->getAttribute<JXAttributeVector3D>("Position")->setValue(fw::Vec3(1.0f, 2.0f, 3.0f));
    mesh->getAttribute<JXAttributeVector3D>("Rotation")->setValue(fw::Vec3(4.0f, 5.0f, 6.0f));
    mesh->getAttribute<JXAttributeVector3D>("Scale")->setValue(fw::Vec3(7.0f, 8.0f, 9.0f));
    mesh->getMesh()->setValue(meshModel);
    auto meshCopy = modelCastExact<JXModelComponentAnimation3D>(mesh->clone(false, false));
    ASSERT_TRUE(meshCopy);
    EXPECT_EQ(meshCopy->getColor(), fw::Color4F(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(meshCopy->getMaterial(), "kDefault");
    EXPECT_EQ(meshCopy->getPosition(), fw::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(meshCopy->getRotation(), fw::Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(meshCopy->getScale(), fw::Vec3(7.0f, 8.0f, 9.0f));
    // The copy refers to the same mesh object. Cloning the component duplicates the reference, not
    // the mesh behind it.
    EXPECT_EQ(meshCopy->getMesh()->getValue(), meshModel);

    auto animation = JXModelComponentAnimation::create();
    // Negative depth orders are kept as they are, and -4 cannot be mistaken for the default 0.
    animation->getAttribute<JXAttributeInt>("Depth Order")->setValue(-4);
    animation->getAttribute<JXAttributeStringList>("Billboard Mode")->setValue("kPlane");
    auto animationCopy = modelCastExact<JXModelComponentAnimation>(animation->clone(false, false));
    ASSERT_TRUE(animationCopy);
    EXPECT_EQ(animationCopy->getDepthOrder(), -4);
    EXPECT_EQ(animationCopy->getBillboardMode(), JXModelComponentAnimation::kBillboardPlane);

    auto physics = JXModelComponentPhysics3D::create();
    physics->getAttribute<JXAttributeStringList>("Object Type")->setValue("kDynamic");
    // "Scale" belongs to the shape base class, so this also shows that the inherited members are
    // bound in a copy of the derived class.
    physics->getAttribute<JXAttributeVector3D>("Scale")->setValue(fw::Vec3(2.0f, 2.0f, 2.0f));
    auto physicsCopy = modelCastExact<JXModelComponentPhysics3D>(physics->clone(false, false));
    ASSERT_TRUE(physicsCopy);
    // The getter works the type out from the copied text, so "kDynamic" has to arrive unchanged
    // for the enumerator to match.
    EXPECT_EQ(physicsCopy->getObjectType(), JXModelComponentPhysics3D::kDynamic);
    EXPECT_EQ(physicsCopy->getScale(), fw::Vec3(2.0f, 2.0f, 2.0f));

    auto move = JXModelComponentPhysics3DMove::create();
    move->getAttribute<JXAttributeVector3D>("Linear Velocity")->setValue(fw::Vec3(0.0f, 1.0f, 0.0f));
    // The exact cast is needed to reach the getter, since clone() returns the general model type.
    EXPECT_EQ(modelCastExact<JXModelComponentPhysics3DMove>(move->clone(false, false))->getLinearVelocity(),
              fw::Vec3(0.0f, 1.0f, 0.0f));

    auto follow = JXModelComponentFollow::create();
    follow->getAttribute<JXAttributeStringList>("Model To Copy")->setValue("3D Model");
    // Here the text is a plain name handed back as it stands, not one of a fixed set that is
    // turned into a number.
    EXPECT_EQ(modelCastExact<JXModelComponentFollow>(follow->clone(false, false))->getModelToCopy(), "3D Model");

    auto trail = JXModelComponentTrail::create();
    trail->getAttribute<JXAttributeVector3D>("Position")->setValue(fw::Vec3(0.0f, 0.0f, -1.0f));
    trail->getAttribute<JXAttributeColor>("Color")->setValue(fw::Color4F(0.0f, 128.0f, 0.0f, 255.0f));
    auto trailCopy = modelCastExact<JXModelComponentTrail>(trail->clone(false, false));
    ASSERT_TRUE(trailCopy);
    EXPECT_EQ(trailCopy->getPosition(), fw::Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(trailCopy->getColor(), fw::Color4F(0.0f, 128.0f, 0.0f, 255.0f));
}

// Older data kept the shown mesh as a child of the 3D mesh component: loading moves the first
// mesh child into "Mesh", over the mesh it referred to, and reports both changes; a second mesh
// child stays a child.
TEST_F(MeshMotionModels, LoadingMovesTheFirstMeshChildIntoMesh)
{
    auto* store = JXModelController::getInstance();
    auto referenced = JXModelMesh::create();
    auto first = JXModelMesh::create();
    auto second = JXModelMesh::create();
    auto other = JXModelAnimation::create();
    auto source = JXModelComponentAnimation3D::create();
    // All five are in the store before packing, so that the packed links to the mesh and the
    // children can be resolved when they are read back.
    for (const std::shared_ptr<JXModel>& model : std::vector<std::shared_ptr<JXModel>>{referenced, first, second, other, source}) {
        store->addModel(model);
    }
    source->getMesh()->setValue(referenced);
    // The animation goes in ahead of the meshes, so the first child is not a mesh. This separates
    // taking the first mesh child from simply taking the first child.
    source->addChild(other);
    source->addChild(first);
    source->addChild(second);
    installKeys({source.get()});
    const JXMessagePackMap values = packed(*source);
    // The second argument selects the links instead of the values, so one model is packed into two
    // maps.
    const JXMessagePackMap links = packed(*source, true);

    auto loaded = JXModelComponentAnimation3D::create();
    // Reports of the mesh reference and of the child list.
    struct Reports : JXModelConsumer {
        JXBaseAttribute* mesh = nullptr;
        int meshChanges = 0;
        int modelChanges = 0;
        void attributeChanged(JXBaseAttribute* attribute, int kind) override
        {
            // Counts a change only for the watched attribute and only when its value changed, so
            // reports about other attributes or of other kinds do not disturb the result.
            meshChanges += attribute == mesh && kind == JXBaseAttribute::kChangeValue ? 1 : 0;
        }
        void modelChanged(const std::shared_ptr<JXModel>&) override { ++modelChanges; }
    } reports;
    // Set before the consumer is registered, because attributeChanged() compares against this
    // pointer from the first report on.
    reports.mesh = loaded->getMesh();
    loaded->addConsumer(&reports);
    // Values first, then links: the mesh reference and the children are not there until the second
    // call, so the move into "Mesh" can only follow it.
    loaded->unpack(values);
    loaded->unpackConnections(links);
    // The consumer is a local object and is destroyed before the model, being declared after it.
    // Removing it here keeps the model from holding a pointer to something already gone.
    loaded->removeConsumer(&reports);

    EXPECT_EQ(loaded->getMesh()->getValue(), first);
    // The animation and the second mesh remain, in their old order, with just the first mesh taken
    // out from between them.
    EXPECT_EQ(loaded->getChildren(), (std::vector<std::shared_ptr<JXModel>>{other, second}));
    EXPECT_FALSE(first->hasParent(loaded.get()));
    // The back references have to agree with the move. The first mesh is now referred to by the
    // loaded attribute alone, and the mesh it replaced is left with the source's reference only,
    // so the loaded model let go of it.
    EXPECT_EQ(first->getReferencingAttributes(), (std::vector<JXBaseAttribute*>{loaded->getMesh()}));
    EXPECT_EQ(referenced->getReferencingAttributes(), std::vector<JXBaseAttribute*>{source->getMesh()});
    // One report each, however many steps loading takes inside; a consumer that redraws on a
    // change is not called twice for one move.
    EXPECT_EQ(reports.meshChanges, 1);
    EXPECT_EQ(reports.modelChanges, 1);

    // Without a mesh child nothing moves.
    auto plain = JXModelComponentAnimation3D::create();
    store->addModel(plain);
    // The links come from a new component with neither mesh nor children, so the search for a mesh
    // child finds nothing and the reference stays empty.
    plain->unpackConnections(packed(*JXModelComponentAnimation3D::create(), true));
    EXPECT_FALSE(plain->getMesh()->getValue());
}
