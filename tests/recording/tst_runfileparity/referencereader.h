/*
 * Declares a second parser, reference::parse, mapping run file bytes to RunFileData.
 */
#pragma once

#include "recording/runfilereader.h"

namespace reference {
RunFileData parse(QByteArrayView bytes);
}
