#pragma once

// Enters the popups of this folder that the popup manager makes on request (the credits,
// settings and exit popups) into its table of kinds. Once at start; calling it again changes
// nothing. The screens that own other kinds (pause, update coming soon) register theirs.
void registerCommonPopups();
