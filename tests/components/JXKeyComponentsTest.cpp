// The key button and key move components, fed through the view's key entry point.
#include "components/fixtures/JXInputComponentScreen.h"

#include "JXAttributeKey.h"
#include "JXAttributeStringList.h"
#include "JXComponentKeyButton.h"
#include "JXComponentKeyMove.h"
#include "JXModelComponentKeyButton.h"
#include "JXModelComponentKeyMove.h"
#include "input/EventKeyboard.h"

#include <string>
#include <vector>

namespace {

using namespace componenttest;
using physicstest::set;

TEST(EditorKeyTable, HoldsExactlyTheEditorKeysAKeyButtonMayName)
{
    // The size is checked along with the rows below, because an extra entry at an id that no row
    // asks for would otherwise go unnoticed.
    EXPECT_EQ(editorKeyToKeyCode.size(), 84u);
    struct Row {
        int id;
        int code;  // -1: not in the table
    };
    // Many rows sit at the ends of a run or just beside one. From 0x30 to 0x39 the codes go from
    // 76 to 85, and from 0x41 to 0x5A from 124 to 149, so a shifted run shows at its ends.
    const Row rows[] = {
        {0x1F, -1},         {0x20, 59},         {0x21, -1},         {0x27, 67},         {0x2B, 71},
        {0x2F, 75},         {0x30, 76},         {0x39, 85},         {0x3A, 86},         {0x3C, -1},
        {0x3D, 89},         {0x40, -1},         {0x41, 124},        {0x5A, 149},        {0x5B, 119},
        {0x5E, -1},         {0x5F, 122},        {0x60, -1},         {0x61, -1},         {0x7B, 150},
        {0x7C, -1},         {0x7D, 152},        {0x7E, -1},         {0x01000000, 6},    {0x01000002, -1},
        {0x01000003, 7},    {0x01000005, 164},  {0x01000009, 3},    {0x0100000A, -1},   {0x01000010, 21},
        {0x01000013, 28},   {0x01000017, 25},   {0x01000018, -1},   {0x01000024, 11},   {0x01000026, 2},
        {0x01000027, -1},   {0x01000030, 47},   {0x0100003B, 58},   {0x0100003C, -1},   {0x01000055, 18},
        {0x01000056, -1},
    };
    for (const Row& row : rows) {
        // Looked up with find, so a missing id is reported as -1 and the lookup does not add it to
        // the table.
        const auto found = editorKeyToKeyCode.find(row.id);
        const int code = found != editorKeyToKeyCode.end() ? found->second : -1;
        EXPECT_EQ(code, row.code) << std::hex << "id 0x" << row.id;
    }
}

class KeyButton : public InputComponentScreen {
protected:
    // Hides the build() of the base class, so the base version is called by its qualified name
    // below, after the attribute and the listeners are in place.
    void build(int editorKey)
    {
        model = add<JXModelComponentKeyButton>();
        set<JXAttributeKey>(model, "Button", editorKey);
        listen(model->getAttribute("Pressed"), "Pressed");
        listen(model->getAttribute("Released"), "Released");
        ComponentGraphScreen::build();
        ASSERT_NE(runtime<JXComponentKeyButton>(model), nullptr);
    }
    // Sends a framework key code straight to the dispatcher, past the view and its translation
    // from GLFW keys, so a test can send any code it likes.
    void dispatchKey(int frameworkCode, bool pressed)
    {
        fw::EventKeyboard event(static_cast<fw::EventKeyboard::KeyCode>(frameworkCode), pressed);
        dispatch(&event);
    }

    std::shared_ptr<JXModelComponentKeyButton> model;
};

TEST_F(KeyButton, ALetterIdHearsTheLowerCaseLetterCodeAndReleasesInOrder)
{
    // The table turns 0x41 into 124, so neither code 93 nor the B key may set the button off.
    build(0x41);
    dispatchKey(93, true);  // the framework's capital A
    dispatchKey(93, false);
    tap(GLFW_KEY_B);
    EXPECT_TRUE(received().empty());

    key(GLFW_KEY_A, GLFW_PRESS);
    EXPECT_EQ(received(), (Log{"bool Pressed true"}));
    key(GLFW_KEY_A, GLFW_REPEAT);  // the platform drops auto-repeat
    EXPECT_TRUE(received().empty());
    key(GLFW_KEY_A, GLFW_RELEASE);
    // On release the level on "Pressed" drops before the pulse on "Released" is sent, and
    // receivers see them in that order.
    EXPECT_EQ(received(), (Log{"bool Pressed false", "bool Released true"}));
}

TEST_F(KeyButton, AnIdOutsideTheTableNeverReacts)
{
    build(0x40);  // '@' has no row
    // The sweep goes beyond 164, the highest code in the table rows checked above, so a button
    // without a code must stay silent for each of those as well.
    for (int code = 0; code <= 170; ++code) {
        dispatchKey(code, true);
        dispatchKey(code, false);
    }
    EXPECT_TRUE(received().empty());
}

TEST_F(KeyButton, TheButtonIsReadAtEveryEvent)
{
    build(0x01000013);  // Up
    tap(GLFW_KEY_UP);
    // One tap gives three signals: pressed true, pressed false and released true.
    EXPECT_EQ(received().size(), 3u);
    // The running component is not built again, so the new key can only take effect if the
    // attribute is read when the event comes.
    set<JXAttributeKey>(model, "Button", 0x20);
    tap(GLFW_KEY_UP);
    EXPECT_TRUE(received().empty());
    tap(GLFW_KEY_SPACE);
    EXPECT_EQ(received(), (Log{"bool Pressed true", "bool Pressed false", "bool Released true"}));
}

class KeyMove : public InputComponentScreen {
protected:
    void build(const std::string& keyType)
    {
        model = add<JXModelComponentKeyMove>();
        set<JXAttributeStringList>(model, "Key Type", keyType);
        listen(model->getAttribute("X"), "X");
        listen(model->getAttribute("Y"), "Y");
        ComponentGraphScreen::build();
        ASSERT_NE(runtime<JXComponentKeyMove>(model), nullptr);
    }

    std::shared_ptr<JXModelComponentKeyMove> model;
};

TEST_F(KeyMove, PressingWSendsUpAndReleasingItSendsRest)
{
    build("kWASD");
    key(GLFW_KEY_W, GLFW_PRESS);
    // Up is negative Y. Both axes are sent at each change, even the one that kept its value.
    EXPECT_EQ(received(), (Log{"float X 0", "float Y -1"}));
    key(GLFW_KEY_W, GLFW_RELEASE);
    EXPECT_EQ(received(), (Log{"float X 0", "float Y 0"}));
}

struct SchemeCase {
    const char* keyType;
    std::vector<int> held;  // GLFW keys pressed in order and kept down
    float x;
    float y;
    // Each key the scheme accepts sends X and Y, so three accepted keys give 6 signals and an
    // ignored key adds none.
    std::size_t signals;  // float signals sent while pressing them
};

class KeyMoveSchemes : public KeyMove, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(KeyMoveSchemes, OnlyTheChosenSchemesMoveAndTheirStepsAddUp)
{
    const SchemeCase& c = GetParam();
    build(c.keyType);
    for (int glfwKey : c.held) key(glfwKey, GLFW_PRESS);
    const Log log = received();
    EXPECT_EQ(log.size(), c.signals);
    const fw::Vec2 vector = runtime<JXComponentKeyMove>(model)->getMoveVector();
    EXPECT_EQ(vector, fw::Vec2(c.x, c.y));
    if (!log.empty()) {
        std::ostringstream last;
        // The stream writes a whole float without decimals, such as "float Y -1", which is how the
        // log writes it too.
        last << "float Y " << c.y;
        EXPECT_EQ(log.back(), last.str());
    }
    // Letting go takes back the step of each accepted key, so the vector must end at exactly zero,
    // also where steps had cancelled or doubled.
    for (int glfwKey : c.held) key(glfwKey, GLFW_RELEASE);
    EXPECT_EQ(runtime<JXComponentKeyMove>(model)->getMoveVector(), fw::Vec2(0, 0));
}

// Steps are summed without a limit: W and Up together give -2. A, D and Right give -1 + 1 + 1 = 1
// on X.
INSTANTIATE_TEST_SUITE_P(
    KeyTypes, KeyMoveSchemes,
    ::testing::Values(SchemeCase{"kWASD", {GLFW_KEY_UP, GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_DOWN}, 0, 0, 0},
                      SchemeCase{"kWASD", {GLFW_KEY_A, GLFW_KEY_S}, -1, 1, 4},
                      SchemeCase{"kArrow", {GLFW_KEY_W, GLFW_KEY_A, GLFW_KEY_S, GLFW_KEY_D}, 0, 0, 0},
                      SchemeCase{"kArrow", {GLFW_KEY_RIGHT, GLFW_KEY_UP}, 1, -1, 4},
                      SchemeCase{"kAll", {GLFW_KEY_W, GLFW_KEY_UP}, 0, -2, 4},
                      SchemeCase{"kAll", {GLFW_KEY_A, GLFW_KEY_D, GLFW_KEY_RIGHT}, 1, 0, 6},
                      SchemeCase{"kNone", {GLFW_KEY_W, GLFW_KEY_UP}, 0, 0, 0}));

// A key held before the component existed (pressed on the screen before, or through a restart
// that made the component again) is let go without a word: the vector never points away from
// the keys held, and the button sends no release it never pressed.
TEST_F(KeyMove, AReleaseWithoutItsPressChangesNothing)
{
    build("kArrow");
    // If the release were taken back blindly, 0 - (-1) would leave X at 1 and the mover going
    // right with no key down.
    key(GLFW_KEY_LEFT, GLFW_RELEASE);
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(runtime<JXComponentKeyMove>(model)->getMoveVector(), fw::Vec2(0, 0));
    key(GLFW_KEY_LEFT, GLFW_PRESS);
    EXPECT_EQ(received(), (Log{"float X -1", "float Y 0"}));
    key(GLFW_KEY_LEFT, GLFW_RELEASE);
    EXPECT_EQ(received(), (Log{"float X 0", "float Y 0"}));
}

TEST_F(KeyButton, AReleaseWithoutItsPressSendsNothing)
{
    build(0x41);
    key(GLFW_KEY_A, GLFW_RELEASE);
    EXPECT_TRUE(received().empty());
    // The ignored release must leave no trace: the next full tap sends its usual three signals.
    tap(GLFW_KEY_A);
    EXPECT_EQ(received(), (Log{"bool Pressed true", "bool Pressed false", "bool Released true"}));
}

}  // namespace
