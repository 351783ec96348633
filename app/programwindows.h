#pragma once
// Registers the windows of every folder by name, as the program starts with them.
void RegisterProgramWindows();
