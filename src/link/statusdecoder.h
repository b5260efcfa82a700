#pragma once

#include "link/equipment.h"

#include <QByteArray>

// Decoders of the two answers that polling receives. Each takes the body (after type,
// before trailer) and stores what it can read into the entry; a field that is not a number
// leaves its target as it was.

// Identification "01": model, version, "E" mark, trays, probes; then the family letter.
void DecodeIdentification(aparelho &e, const QByteArray &body, int *modelVariant);

// Status "02", page "0" or "1", by the entry's family. Returns false when nothing could be
// decoded (unknown family or page).
bool DecodeStatusPage(aparelho &e, const QByteArray &body);
