/*
 * Turns the settings of a text label into a display node and gives access to the settings
 * themselves. createLabel looks up the font model by the id in "Font", lets it build the node,
 * then sets the anchor from the alignment and the first text from the action. Custom text and the
 * start scene's name are filled in here; for other actions the node keeps the text the font gave
 * it.
 */
#include "JXBaseModelObjectLabel.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSize.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXModelLevelSection.h"
#include "JXStartSceneSource.h"
#include "JXStringUtils.h"
#include "label/LabelBMFont.h"

#include <optional>

namespace {

const std::string kLabelEmpty;

// The text a new node shows for the label's action; none to keep the font's initial "0".
std::optional<std::string> initialText(const JXBaseModelObjectLabel& label)
{
    if (label.getAction() == "kCustomVector") {
        // Text from the data may hold a NUL character; what follows it is not shown.
        const std::string& text = label.getText();
        // Without a NUL, find returns npos and substr keeps the whole text; "AB", NUL, "CD"
        // becomes "AB". An empty "Text" gives an empty string rather than no value, so it does
        // replace the initial "0".
        return text.substr(0, text.find('\0'));
    }
    if (label.getAction() == "kStartSceneName") {
        const std::int32_t startId = JXStartSceneSource::startSceneId();
        // An id of 0 means there is no start scene to look up. In that case, or when no level
        // section has the id, control falls through to the return of no text.
        if (startId != 0) {
            if (auto section = JXModelController::getInstance()->getModel<JXModelLevelSection>(startId)) {
                return section->getName();
            }
        }
    }
    return std::nullopt;
}

}  // namespace

using JXBaseModelObjectLabelRow = JXAttributeRow<JXBaseModelObjectLabel>;

constinit const JXBaseModelObjectLabelRow JXBaseModelObjectLabel::kAttributes[] = {
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_action>("Action"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_world>("World"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_scoreType>("Score Type"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_amount>("Amount"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_alignment>("Alignment"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_text>("Text"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_font>("Font"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_tracking>("Tracking"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_stickToEdge>("Stick To Edge"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_autohide>("Autohide"),
    JXBaseModelObjectLabelRow::of<&JXBaseModelObjectLabel::m_calculatedSize>("Calculated Size", fw::Size(100.0f, 100.0f)),
};

JXBaseModelObjectLabel::JXBaseModelObjectLabel(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectLabel::JXBaseModelObjectLabel(const JXBaseModelObjectLabel& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

const std::string& JXBaseModelObjectLabel::getAction() const { return m_action ? m_action->getValue() : kLabelEmpty; }
const std::string& JXBaseModelObjectLabel::getWorld() const { return m_world ? m_world->getValue() : kLabelEmpty; }
const std::string& JXBaseModelObjectLabel::getScoreType() const
{
    return m_scoreType ? m_scoreType->getValue() : kLabelEmpty;
}
const std::string& JXBaseModelObjectLabel::getAmount() const { return m_amount ? m_amount->getValue() : kLabelEmpty; }
const std::string& JXBaseModelObjectLabel::getAlignmentText() const
{
    return m_alignment ? m_alignment->getValue() : kLabelEmpty;
}
const std::string& JXBaseModelObjectLabel::getText() const { return m_text ? m_text->getValue() : kLabelEmpty; }
// A "Font" of "7" gives 7; an unbound field or a text without a leading number gives 0.
int JXBaseModelObjectLabel::getFontId() const { return m_font ? parseLeadingInt(m_font->getValue()) : 0; }
float JXBaseModelObjectLabel::getTracking() const { return attributeValue(m_tracking); }
bool JXBaseModelObjectLabel::isStickToEdge() const { return attributeValue(m_stickToEdge); }
float JXBaseModelObjectLabel::getAutohide() const { return attributeValue(m_autohide); }

// Custom text is centred whatever "Alignment" says; getAlignmentText still returns the stored
// setting. The result is a value because one branch builds a new string.
std::string JXBaseModelObjectLabel::getAlignment() const
{
    return getAction() == "kCustomVector" ? std::string("kCCTextAlignmentCenter") : getAlignmentText();
}

// The size is the stored attribute, the same for every time and not measured from the text here; a
// new label reports 100 by 100 until the attribute changes.
fw::Size JXBaseModelObjectLabel::getContentSize(float time) const
{
    (void)time;
    return attributeValue(m_calculatedSize);
}

// Returns null when the id finds no font model or the font makes no label, so callers must check
// the result.
fw::LabelBMFont* JXBaseModelObjectLabel::createLabel() const
{
    const std::shared_ptr<JXModelFont> font = JXModelController::getInstance()->getFont(getFontId());
    if (!font) {
        // The flag limits the message to one per label object, however often a node is requested
        // while the font is missing.
        if (!m_missingFontLogged) {
            m_missingFontLogged = true;
            debugLog("[JXModelObjectLabel] label %d \"%s\": \"Font\" \"%s\" names no font model (it takes a font "
                     "model's id)",
                     getId(), getName().c_str(), m_font ? m_font->getValue().c_str() : "");
        }
        return nullptr;
    }
    fw::LabelBMFont* label = font->createLabel();
    if (!label) {
        return nullptr;
    }
    // The anchor decides which point of the text stays at the label's position. For an unscaled
    // text 200 wide at x 300, left covers 300 to 500, right 100 to 300 and centre 200 to 400. An
    // empty or unknown alignment is treated as centre.
    const std::string alignment = getAlignment();
    if (alignment == "kCCTextAlignmentLeft") {
        label->setAnchorPoint(fw::Vec2(0.0f, 0.5f));
    } else if (alignment == "kCCTextAlignmentRight") {
        label->setAnchorPoint(fw::Vec2(1.0f, 0.5f));
    } else {
        label->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
    }
    if (const std::optional<std::string> text = initialText(*this)) {
        label->setString(*text);
    }
    return label;
}
