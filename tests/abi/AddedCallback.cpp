// The definition of the virtual function that the broken sprite library's
// copy of KzSprite.h adds (tests/abi/CMakeLists.txt).
#include "KzSprite.h"

void KzSprite::added_callback()
{
}
