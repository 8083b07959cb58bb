#pragma once
// The plain-text form of a composed document: the text-file destination.

#include "reportengine/Template.h"

class QIODevice;

namespace reportengine {

QString renderText(const Document& document);
// Writes the text as it is made, a block at a time; false when the device refused a write.
bool writeText(const Document& document, QIODevice* device);

}  // namespace reportengine
