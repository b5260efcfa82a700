#pragma once

#include <QByteArray>

// Two trays and a product on a full-size controller at level 3, every 30 s, with nothing
// recorded from 08:01:00 to 08:03:00. The figures below are worked out by hand from it.
inline const QByteArray batchRunFile =
    "Hist\xf3rico Liofilizador KV2101 - 13/12/26_08:00:00 - *F-V3\r\n"
    " 2  1\r\n"
    "13/12/26 08:00:00 1000 -40.0 -30.0 10.0 1.1 -1.0 0.0 0.0 0.0 0.0 "
    "0.0 0.0 0.0 50 0\r\n"
    "13/12/26 08:00:30 800 -45.5 -30.0 5.5 1.2 -1.0 0.0 0.0 0.0 0.0 "
    "0.0 0.0 0.0 60 0\r\n"
    "13/12/26 08:01:00 600 -50.0 -30.0 0.0 1.3 -1.0 0.0 0.0 0.0 0.0 "
    "0.0 0.0 0.0 70 0\r\n"
    "13/12/26 08:03:00 400 -50.0 -30.0 -5.0 1.4 -1.0 0.0 0.0 0.0 0.0 "
    "0.0 0.0 0.0 80 0\r\n"
    "13/12/26 08:03:30 400 -48.2 -30.0 -10.5 1.5 -1.0 0.0 0.0 0.0 0.0 "
    "0.0 0.0 0.0 90 100\r\n";
