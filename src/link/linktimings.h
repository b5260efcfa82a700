#pragma once

// Every timing of the link in one place; tests pass shorter ones.
struct LinkTimings {
    int pollMs = 500;                // one request per tick
    int suspendPauseMs = 200;        // lets a poll under way finish before a transfer writes
    int preReceivePauseMs = 300;     // before the first read request of a receive
    int answerWaitMs = 1000;         // per send
    int postSuccessMs = 400;         // after a transfer that succeeded
    int postInternalReceiveMs = 300; // the internal menu's receive closes a little sooner
    int trayPauseMs = 100;           // between the trays of a recipe receive
    int interCharGapMs = 20;         // silence that ends a received burst
    int maxBurst = 4096;             // a line that never falls silent still yields bursts
    int reopenMs = 2000;             // between two tries to reopen a lost line
};
