#pragma once

// The built-in resources (res.qrc) live in a static library, and the linker
// drops an unreferenced resource object: whoever opens a ":/" path first calls
// this. Cheap to call again.
namespace KalimarResources {
void init();
}
