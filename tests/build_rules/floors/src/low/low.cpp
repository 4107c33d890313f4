/*
 * Passes on the value of High() unchanged, so the result is 1.
 */
#include "high/high.h"

int Low() { return High(); }
