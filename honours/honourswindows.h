#pragma once
// Makes the windows of this folder known to the navigation by their names.
void RegisterHonoursWindows();
