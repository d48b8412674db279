// The program's version, one number everywhere: --version, the usage text, the log and the launcher.
#pragma once

#ifndef TL_VERSION
#error "TL_VERSION comes from the project's version: a file that includes this one is listed for it in CMakeLists.txt"
#endif

constexpr const char* HOST_VERSION = TL_VERSION;
