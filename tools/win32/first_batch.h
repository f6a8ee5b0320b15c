// The time ledgerly.exe takes from its start to the first batch in its text box.
#pragma once

// Starts EXE with FOLDER as its working directory and polls its text box until it holds the
// first batch; prints the milliseconds to the window and to the batch, and the working set the
// process then has. 0, 1 when no batch comes within a minute, 2 when EXE does not start.
int MeasureFirstBatch(const char* exe, const char* folder);
