#pragma once
// Generated half of the label: a placed text of a UI screen. "Action" says what it shows:
// "kCustomVector" the text of "Text", "kStartSceneName" the name of the level section the run
// started with, "kScoreVector" a score value and "kLoadingCounter" the loading progress (the last
// two filled in every frame by the text widget, which reads "World", "Score Type" and "Amount").
// "Font" holds the id of a font model as decimal text. Its content size is "Calculated Size" at
// every time; it has no display model and no collision shape.
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSize;
class JXAttributeString;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

namespace fw {
class LabelBMFont;
}  // namespace fw

class JXBaseModelObjectLabel : public JXModelObject {
public:
    const std::string& getAction() const;
    const std::string& getWorld() const;
    const std::string& getScoreType() const;
    const std::string& getAmount() const;
    const std::string& getAlignmentText() const;
    const std::string& getText() const;
    // "Font" read as a decimal integer; 0 when the text does not begin with a number.
    int getFontId() const;
    float getTracking() const;
    bool isStickToEdge() const;
    float getAutohide() const;

    // "kCCTextAlignmentCenter" for a "kCustomVector" label (its text is always centred), else the
    // text of "Alignment".
    std::string getAlignment() const;
    fw::Size getContentSize(float time) const override;

    // The label's text node made with its font model's bitmap font (autoreleased), anchored by
    // the alignment, showing what "Action" asks for that is known now ("0" otherwise); null when
    // "Font" names no font model (said in one line, once per label) or the font cannot be read.
    fw::LabelBMFont* createLabel() const;

protected:
    explicit JXBaseModelObjectLabel(const std::string& name);
    JXBaseModelObjectLabel(const JXBaseModelObjectLabel& source);

private:
    static const JXAttributeRow<JXBaseModelObjectLabel> kAttributes[];

    JXAttributeStringList* m_action = nullptr;
    JXAttributeStringList* m_world = nullptr;
    JXAttributeStringList* m_scoreType = nullptr;
    JXAttributeStringList* m_amount = nullptr;
    JXAttributeStringList* m_alignment = nullptr;
    JXAttributeString* m_text = nullptr;
    JXAttributeStringList* m_font = nullptr;
    JXAttributeFloat* m_tracking = nullptr;
    JXAttributeBool* m_stickToEdge = nullptr;
    JXAttributeFloat* m_autohide = nullptr;
    JXAttributeSize* m_calculatedSize = nullptr;
    // The missing font was logged (main thread only).
    mutable bool m_missingFontLogged = false;
};
