// Shared between the script harness files.
#pragma once

// Starts the runner at the first command (after parsing).
void script_runner_start();
// Frees the commands.
void script_parse_reset();
// Puts the runner back to its start.
void script_run_reset();
// Closes the recordings and forgets the menu test's position.
void script_capture_reset();
