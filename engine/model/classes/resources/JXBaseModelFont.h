#pragma once
// Generated half of the font model: a bitmap font file.
#include "JXModel.h"

#include <string>

namespace fw { class LabelBMFont; }

class JXBaseModelFont : public JXModel {
public:
    // data folder + "/fonts/JXModelFont_ID" + id + ".fnt".
    virtual std::string getPath() const;
    // A label showing "0" in this font, left-aligned, anchored at (0, 0.5); autoreleased. Null
    // when the font file cannot be read. Making one loads the font into the framework's cache.
    fw::LabelBMFont* createLabel() const;

protected:
    explicit JXBaseModelFont(const std::string& name) : JXModel(name) {}
    JXBaseModelFont(const JXBaseModelFont& source) : JXModel(source) {}
};
