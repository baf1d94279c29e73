#pragma once

// Registers the administration pages with the main window and installs the
// control rights every list page applies. Called once at start.
void registerAdminPages();
