// The procedures the module exports by name (host/sorane.def), made known to
// the layer so that GetProcAddress finds them.
#pragma once

// Once, before the program runs.
void RegisterSaverExports();
