#include "link/console.h"

namespace morvel {

void PrepareConsole()
{
}

} // namespace morvel
