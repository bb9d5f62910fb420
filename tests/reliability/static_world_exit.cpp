// A world held in a static, whose objects take the first handles of the program: it is destroyed at
// exit, after main, and must still find the handle table to release its objects' handles. Under the
// address sanitizer a table destroyed first shows as a use after free.
#include "engine/runtime/world.hpp"

int main() {
    static engine::World world;
    world.createObject("Root");
    world.createObject("Child", &world.createObject("Parent"));
    return 0;
}
