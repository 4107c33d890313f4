// Read first by every precompiled header. fmt switches its own code to -Og by a pragma that g++ 12 does
// not switch back after a precompiled header, which would leave the rest of an unoptimised file at -Og
// (and break intrinsics that need a constant there); fmt's code simply builds as its file does.
#pragma once
#define FMT_GCC_PRAGMA(arg)
