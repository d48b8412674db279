// The command line of the small tools: --help (or -h) prints the usage and ends with 0; a missing
// argument, one too many, or an unknown option prints it on standard error and ends with 2.
#pragma once

#include <cstdio>
#include <cstring>

// -1 when the words are fine, else the exit code to end with. `usage` is the usage line's text after
// "usage: ", `words_min` and `words_max` count the words after the program's name.
inline int tool_args_check(int argc, char** argv, const char* usage, int words_min, int words_max) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: %s\n", usage);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        // A word starting with '-' is an option, and these tools have none: a file name starting
        // with '-' is written "./-name".
        if (argv[i][0] == '-' && argv[i][1] != 0) {
            std::fprintf(stderr, "unknown option %s\nusage: %s\n", argv[i], usage);
            return 2;
        }
    }
    if (argc - 1 < words_min || argc - 1 > words_max) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    return -1;
}
