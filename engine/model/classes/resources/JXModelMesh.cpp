/*
 * Reads the mesh's stored extension text, giving an empty string when the attribute pointer is
 * null.
 */
#include "JXModelMesh.h"

#include "JXAttributeString.h"

std::string JXModelMesh::getExtension() const { return m_extension ? m_extension->getValue() : std::string(); }
