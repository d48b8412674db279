// Program entry.
#include "host/runtime.h"

int main(int argc, char** argv) {
    // Hands the arguments to host_main and returns its result.
    return host_main(argc, argv);
}
