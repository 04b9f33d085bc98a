// The script classes "Label" (a text object of a screen) and "Component" (the default wrapper of
// every component).
#include "script/fixtures/ScriptTestSupport.h"

#include "JXComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXComponentFactory.h"
#include "JXPObject.h"
#include "JXScriptLabel.h"
#include "label/LabelProtocol.h"
#include "scene/Node.h"

#include <string>

namespace {

// What a text object holds as its label child: a node that shows a text.
class TextNode : public fw::Node, public fw::LabelProtocol {
public:
    void setString(const std::string& text) override { m_text = text; }
    const std::string& getString() const override { return m_text; }

private:
    std::string m_text;
};

class LabelComponentTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Has to be set before the first context() call, which creates the context the flag
        // selects.
        usePlayerContext = true;
        context();
    }
};

TEST_F(LabelComponentTest, LabelMovesFadesAndRetextsItsTextObject)
{
    auto* object = new JXPObject(JXModelObjectLabel::create());
    object->createJsObject(labelScriptClass());
    auto* text = new TextNode();
    object->addChild(text, 0, 123);
    // The parent holds its own reference after addChild, so this gives up only the creator's; the
    // pointer stays usable for as long as the parent lives.
    text->release();
    // dimensions() reports this size in model units, 50 to one: 200 x 100 becomes 4 x 2. Positions
    // are not scaled, so 100, 40 reads back unchanged.
    object->setContentSize(fw::Size(200, 100));
    withGlobal("label", object->getJsObject());

    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"label.dimensions()", R"({"min":{"x":0,"y":0,"z":0},"max":{"x":4,"y":2,"z":0}})"},
        {"label.setPosition({x: 100, y: 40})", "undefined"},
        {"label.position()", R"({"x":100,"y":40})"},
        {"label.setText('Score 10')", "undefined"},
        {"label.setOpacity(0.25)", "undefined"},
        {"label.setText(10)", "throws: expecting string argument"},
        {"label.setText()", "throws: expecting 1 argument - text"},
        {"label.setOpacity('a')", "throws: expecting number argument"},
        {"label.setOpacity()", "throws: expecting 1 argument - alpha"},
        {"label.setPosition(5)", "throws: expecting Vec2 argument"},
        {"label.setPosition()", "throws: expecting 1 argument - position"},
        {"label.position(1)", "throws: expecting 0 arguments"},
        {"label.dimensions(1)", "throws: expecting 0 arguments"},
    };
    // The cases share one label and depend on their order: position() reads what the setPosition
    // before it stored, and the rejected calls come after the valid ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(outcome(c.expression), c.expected);
    }
    // Read from the native side, these values also show that the rejected calls changed nothing:
    // setText(10) is not converted to a string, and the opacity survives setOpacity('a').
    EXPECT_EQ(object->getPosition(), fw::Vec2(100, 40));
    EXPECT_EQ(text->getString(), "Score 10");
    EXPECT_FLOAT_EQ(object->getObjectOpacity(), 0.25f);

    // Without its text object: "dimensions" succeeds with undefined, the others report.
    object->release();
    // The global keeps the script object alive after its native object is gone. The text node went
    // with its parent, so neither C++ pointer may be used from here on.
    EXPECT_EQ(outcome("label.dimensions()"), "undefined");
    EXPECT_EQ(outcome("label.position()"), "throws: null reference");
    EXPECT_EQ(outcome("label.setText('a')"), "throws: null reference");
}

TEST_F(LabelComponentTest, AComponentWithoutAClassOfItsOwnAnswersOnlyName)
{
    auto model = JXRecordingModel::create();
    model->setName("Waiter");
    JXComponent* component = createRuntimeComponent(model);
    withGlobal("waiter", component->getJsObject());
    // Sorting makes the check independent of definition order. JavaScript prototypes normally
    // carry "constructor", so "name" is the one function the default class adds.
    EXPECT_EQ(json("[waiter.name(), Object.getOwnPropertyNames(Object.getPrototypeOf(waiter)).sort()]"),
              R"(["Waiter",["constructor","name"]])");
    // The argument count is tested while the component is still alive, so this error cannot be
    // confused with the null reference below.
    EXPECT_EQ(outcome("waiter.name(1)"), "throws: expecting 0 arguments");
    component->release();
    // The name is not remembered by the script object: once the component is released, the call
    // throws instead of answering "Waiter".
    EXPECT_EQ(outcome("waiter.name()"), "throws: null reference");
}

}  // namespace
