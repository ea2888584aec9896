#pragma once

// Fills the slots of aperturas.h with the windows of other subsystems that
// exist: the parcel-code dialog, the parcel search, the options, the unit
// conversion, the credits and the intro window's credits page. frmMain calls
// it once when it is built; a subsystem that adds a window adds its slot
// here. The parent of each dialog is the active window.
void InstalaAperturas();
