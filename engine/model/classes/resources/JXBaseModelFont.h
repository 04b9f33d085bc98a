#pragma once
// Generated half of the font model: a bitmap font file.
#include "JXModel.h"

#include <string>

class JXBaseModelFont : public JXModel {
public:
    // data folder + "/fonts/JXModelFont_ID" + id + ".fnt".
    virtual std::string getPath() const;

protected:
    explicit JXBaseModelFont(const std::string& name) : JXModel(name) {}
    JXBaseModelFont(const JXBaseModelFont& source) : JXModel(source) {}
};
