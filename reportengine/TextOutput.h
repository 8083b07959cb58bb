#pragma once
// The plain-text form of a composed document: the text-file destination.

#include "reportengine/Template.h"

namespace reportengine {

QString renderText(const Document& document);

}  // namespace reportengine
