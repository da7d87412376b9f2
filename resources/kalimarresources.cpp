#include "resources/kalimarresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initRes()
{
    Q_INIT_RESOURCE(res);
}

namespace KalimarResources {

void init()
{
    static const bool done = (initRes(), true);
    Q_UNUSED(done);
}

} // namespace KalimarResources
