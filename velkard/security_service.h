#pragma once

// Loads the security product's library and calls its start entry once. The
// library stays loaded; a missing library or entry is logged and ignored.
void load_security_service();
